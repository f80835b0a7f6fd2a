/*
 * Collects the settings of a prism run in one modal dialog and lists the finished result texts in
 * another. The settings dialog works on its own copy of the settings: OnInitDialog spreads the
 * copy over int members, DoDataExchange moves these to and from the controls, and run() writes
 * them back once its checks have passed. A request for an element pick ends the dialog with a code
 * of its own, so that the caller can pick in the drawing and show a new dialog. Both dialogs share
 * the handling of help and logo clicks.
 */
#include "terrain/earthworks/PrismDialogs.h"

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/ListBox.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

// The font request of the result list: the ANSI character set, fixed pitch
// (1) in the modern family (0x30); default precision and quality.
constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kFixedPitchModern = 0x31;
constexpr const char* kPrismTitle = "Prismenberechnung";
constexpr const char* kPrismFileFilter = "Prismen-Datei (*.txt)|*.txt| Alle Dateien (*.*)|*.*||";

// The help button and the logo, alike in both dialogs; false for other ids.
bool help_or_home_page(int id) {
  if (id == CPrismaDialog::kHelp) {
    show_help();
    return true;
  }
  if (id == CPrismaDialog::kLogo) {
    open_home_page();
    return true;
  }
  return false;
}

}  // namespace

// Built at the first call and handed out by reference, so a change made through it is what the
// next caller sees.
PrismSettings& prism_settings() {
  static PrismSettings settings;
  return settings;
}

// ---- CPrismaDialog ---------------------------------------------------------------------

CPrismaDialog::CPrismaDialog(const PrismSettings& settings, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), values(settings) {
  SetTemplate("Volumenberechnung nach Prismen", 300, 236);
  AddControl(-1, "Button", "Abrechnungsfläche", WS_VISIBLE | BS_GROUPBOX, 7, 7, 286, 32);
  AddControl(kSurface, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 19, 200, 80);
  AddControl(kPickSurface, "Button", "Element >>", kTab, 222, 18, 64, 14);
  AddControl(-1, "Button", "Bezug", WS_VISIBLE | BS_GROUPBOX, 7, 44, 286, 64);
  // WS_GROUP opens the radio group that DDX_Radio counts through: this button is index 0 and the
  // horizon button index 1, the same numbers as reference_kind. Swapping the two buttons would
  // swap the meaning of the stored setting.
  AddControl(kKindSurface, "Button", "Fläche", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 14, 56, 50, 12);
  AddControl(kReference, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 70, 55, 144, 80);
  AddControl(kPickReference, "Button", "Element >>", kTab, 222, 54, 64, 14);
  AddControl(kKindHorizon, "Button", "Horizont", kTab | BS_AUTORADIOBUTTON, 14, 78, 50, 12);
  // WS_GROUP here closes the radio group begun at the surface button.
  AddControl(kHorizon, "Edit", "", kTab | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 70, 77, 80, 12);
  AddControl(-1, "Static", "m", WS_VISIBLE, 154, 79, 12, 10);
  AddControl(kWriteFile, "Button", "Datei", kTab | BS_AUTOCHECKBOX, 14, 116, 50, 12);
  AddControl(kFileName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 115, 144, 12);
  AddControl(kBrowse, "Button", "Datei..", kTab, 222, 114, 64, 14);
  AddControl(kShowDialog, "Button", "Anzeigedialog", kTab | BS_AUTOCHECKBOX, 14, 134, 120, 12);
  AddControl(kDrawPlan, "Button", "Auf- / Abtragsplan zeichnen", kTab | BS_AUTOCHECKBOX, 14, 150, 150, 12);
  AddControl(kSuppress, "Button", "Kleine Volumen ignorieren ab:", kTab | BS_AUTOCHECKBOX, 14, 166, 130, 12);
  AddControl(kThreshold, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 150, 165, 64, 12);
  // The default button has its own id instead of IDOK, so that run() decides whether the dialog
  // may close.
  AddControl(kRun, "Button", "Durchführen", kTab | BS_DEFPUSHBUTTON, 7, 212, 64, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 78, 212, 64, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 149, 212, 64, 14);
  // A static control reports clicks only with SS_NOTIFY; without it the logo's id would not reach
  // OnCommand.
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_NOTIFY, 240, 190, 50, 36);
}

BOOL CPrismaDialog::OnInitDialog() {
  // These copies must come before CDialog::OnInitDialog, which calls UpdateData(FALSE) and so
  // fills the controls from the members.
  kind_ = values.reference_kind;
  write_file_ = values.write_file;
  show_dialog_ = values.show_dialog;
  draw_plan_ = values.draw_plan;
  suppress_ = values.suppress;
  file_name_ = ansi_to_wide(values.file_name).c_str();
  CDialog::OnInitDialog();
  // The lists are not part of DoDataExchange, so they are filled by hand with the surfaces the
  // caller set before DoModal.
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kSurface)), surface);
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kReference)), reference);
  return TRUE;
}

void CPrismaDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, kKindSurface, kind_);
  // Horizon and threshold go straight into values, whereas the flags and the file name pass
  // through members of their own. The range checks do not look at the radio button or the check
  // box: a horizon of 2e6 stops the run even when a reference surface is chosen.
  DDX_Text(dx, kHorizon, values.horizon);
  // A horizon so far off that the volumes above or below it are no longer
  // finite is no height a surface is compared with.
  DDV_MinMaxDouble(dx, values.horizon, -1e6, 1e6);
  DDX_Check(dx, kWriteFile, write_file_);
  DDX_Text(dx, kFileName, file_name_);
  DDX_Check(dx, kShowDialog, show_dialog_);
  DDX_Check(dx, kDrawPlan, draw_plan_);
  DDX_Check(dx, kSuppress, suppress_);
  DDX_Text(dx, kThreshold, values.threshold);
  // A DDV call has to follow the DDX call of its own field, because a failed check returns the
  // focus to the field exchanged last.
  DDV_MinMaxDouble(dx, values.threshold, 0.0, 1e7);
}

DtmSurface* CPrismaDialog::chosen(int combo) const {
  return surface_of_combo(static_cast<const CComboBox*>(GetDlgItem(combo)));
}

// Checks first and stores afterwards: each early return leaves the dialog open with surface and
// reference as they were. When UpdateData fails, the exchange has already told the user why.
void CPrismaDialog::run() {
  if (!UpdateData(TRUE)) return;
  DtmSurface* first = chosen(kSurface);
  DtmSurface* second = chosen(kReference);
  if (!first) {
    message_box("Keine Fläche gewählt !", kPrismTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // Equal surfaces matter only for a surface reference. Against a horizon the second list is not
  // used, and it may well show the same entry, since both lists fall back to the first surface.
  if (kind_ == 0 && first == second) {
    message_box("Abrechnungs- und Bezugsfläche können nicht gleich sein !", kPrismTitle,
                MB_OK | MB_ICONWARNING);
    return;
  }
  surface = first;
  reference = second;
  // Any index other than 0, also the -1 of a group with no button set, counts as the horizon.
  values.reference_kind = kind_ == 0 ? 0 : 1;
  values.write_file = write_file_ != 0;
  values.show_dialog = show_dialog_ != 0;
  values.draw_plan = draw_plan_ != 0;
  values.suppress = suppress_ != 0;
  values.file_name = wide_to_ansi(file_name_.GetString());
  EndDialog(IDOK);
}

// The chosen path goes into the edit field and not into file_name_; the UpdateData in run() picks
// it up from there. Cancelling leaves the field as it is.
void CPrismaDialog::browse() {
  const std::string filter = ansi_to_wide(kPrismFileFilter);
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  SetDlgItemText(kFileName, dialog.GetPathName().GetString());
}

BOOL CPrismaDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kPickSurface:
      EndDialog(kPickSurfaceResult);
      return TRUE;
    case kPickReference:
      EndDialog(kPickReferenceResult);
      return TRUE;
    case kBrowse:
      browse();
      return TRUE;
    case kRun:
      run();
      return TRUE;
    default:
      // The base class sees the ids that neither the switch nor the shared helper took, among them
      // IDCANCEL, which closes the dialog.
      return help_or_home_page(LOWORD(wParam)) || CDialog::OnCommand(wParam, lParam);
  }
}

// ---- CPrismaResult ---------------------------------------------------------------------

CPrismaResult::CPrismaResult(PrismResultTexts texts, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), texts_(std::move(texts)) {
  SetTemplate("Prismenberechnung", 400, 260);
  AddControl(kHeading, "Static", "", WS_VISIBLE, 7, 7, 386, 10);
  AddControl(kColumns, "Static", "", WS_VISIBLE, 7, 20, 386, 10);
  AddControl(kList, "ListBox", "", kTab | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 7, 32, 386, 196);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 238, 60, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 74, 238, 60, 14);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_NOTIFY, 340, 232, 50, 24);
}

BOOL CPrismaResult::OnInitDialog() {
  CDialog::OnInitDialog();
  // Columns of numbers line up only in a fixed-pitch font.
  fixed_font_.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, kAnsiCharset, 0, 0, 0,
                         kFixedPitchModern, "Courier New");
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  // SetFont hands the control a font handle and not a copy, so the font is a member that lives as
  // long as the dialog.
  list->SetFont(&fixed_font_);
  // The column heads need the same font as the list, or they would not stand above their columns.
  GetDlgItem(kColumns)->SetFont(&fixed_font_);
  SetDlgItemText(kHeading, ansi_to_wide(texts_.heading).c_str());
  SetDlgItemText(kColumns, ansi_to_wide(texts_.columns).c_str());
  for (const std::string& line : texts_.lines) list->AddString(ansi_to_wide(line).c_str());
  return TRUE;
}

BOOL CPrismaResult::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The OK button needs no case here: the base class ends the dialog for IDOK.
  return help_or_home_page(LOWORD(wParam)) || CDialog::OnCommand(wParam, lParam);
}

}  // namespace ov::terrain

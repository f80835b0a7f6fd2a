// The dialog of relief-vrmlout (136) and the pick of a raster net.
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/FileDialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/transfer/VrmlExport.h"

namespace ov::terrain {
namespace {

// A text member through an edit, in the module's character set.
void exchange_text(CDataExchange* dx, int id, std::string& value) {
  // The local string starts with the member's value, and DDX_Text moves it to or from the edit. It
  // is converted back only when saving, so merely showing the dialog does not alter the member.
  CString text(ansi_to_wide(value).c_str());
  DDX_Text(dx, id, text);
  if (dx->m_bSaveAndValidate) value = wide_to_ansi(text.GetString());
}

// A path from a file dialog, or empty when it was cancelled.
std::string ask_path(CWnd* parent, bool open, const char* extension, DWORD flags, const char* filter) {
  const std::string wide_filter = ansi_to_wide(filter);
  CFileDialog dialog(open ? TRUE : FALSE, extension, nullptr, flags, wide_filter.c_str(), parent);
  // Both browse methods take the empty result as "keep the path there is".
  if (dialog.DoModal() != IDOK) return {};
  return wide_to_ansi(dialog.GetPathName().GetString());
}

}  // namespace

CVrmlDlg::CVrmlDlg(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("VRML-Ausgabe", 260, 214);
  AddControl(-1, "Button", "Ausgabeart", WS_VISIBLE | BS_GROUPBOX, 7, 7, 246, 62);
  // WS_GROUP opens the group that DDX_Radio counts through: this button is index 0 and the raster
  // net's is 1, the values of kind. Changing the order of the two would swap their meaning.
  AddControl(kKindTin, "Button", "", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 14, 20, 12, 12);
  AddControl(kChooseSurface, "Button", "TIN aus RELIEF ..", kTab, 28, 19, 90, 14);
  AddControl(kKindRasterNet, "Button", "", kTab | BS_AUTORADIOBUTTON, 14, 38, 12, 12);
  AddControl(kPickRasterNet, "Button", "Rasternetz ..", kTab, 28, 37, 90, 14);
  AddControl(kChoice, "Static", "", WS_VISIBLE, 124, 21, 124, 40);
  AddControl(-1, "Button", "Textur", WS_VISIBLE | BS_GROUPBOX, 7, 74, 246, 46);
  AddControl(kUseTexture, "Button", "Bilddatei zuordnen", kTab | BS_AUTOCHECKBOX, 14, 86, 120, 12);
  AddControl(kTextureFile, "Edit", "", kEdit, 14, 101, 180, 12);
  AddControl(kBrowseTexture, "Button", "Datei..", kTab, 198, 100, 50, 14);
  AddControl(-1, "Button", "Ausgabedatei", WS_VISIBLE | BS_GROUPBOX, 7, 125, 246, 32);
  AddControl(kOutputFile, "Edit", "", kEdit, 14, 138, 180, 12);
  AddControl(kBrowseOutput, "Button", "Datei..", kTab, 198, 137, 50, 14);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 190, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 62, 190, 50, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 117, 190, 50, 14);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 200, 168, 50, 36);
}

void CVrmlDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, kKindTin, kind);
  exchange_text(dx, kOutputFile, output_file);
  exchange_text(dx, kTextureFile, texture_file);
  DDX_Check(dx, kUseTexture, use_texture);
  // Runs after the members are exchanged, in both directions, so the text and the enabled state
  // follow kind and use_texture at every UpdateData.
  show_choice();
}

void CVrmlDlg::show_choice() {
  if (kind == 1) {
    set_item_text(this, kChoice,
                  has_raster_net() ? "(gewähltes Rasternetz)." : "Bitte wählen Sie ein Rasternetz ..");
  } else if (!surface_name.empty()) {
    hint = surface_name;
    set_item_text(this, kChoice, hint);
  } else {
    set_item_text(this, kChoice, "Bitte wählen Sie eine RELIEF Fläche..");
  }
  for (int id : {kTextureFile, kBrowseTexture})
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(use_texture ? TRUE : FALSE);
}

void CVrmlDlg::browse_output() {
  const std::string path = ask_path(this, false, "wrl", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                    "VRML-Datei (*.wrl)|*.wrl| Alle Dateien (*.*)|*.*||");
  if (!path.empty()) output_file = path;
}

void CVrmlDlg::browse_texture() {
  const std::string path =
      ask_path(this, true, "*", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
               "Bild-Datei (*.jpg;*.tga;*.bmp);*.gif|*.jpg;*.tga;*bmp;*.gif| Alle Dateien (*.*)|*.*||");
  if (!path.empty()) texture_file = path;
}

BOOL CVrmlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control's id and the high word its notification code. The logo gets here
  // because its static control has SS_NOTIFY.
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kLogo && code == STN_CLICKED) {
    open_home_page();
    return TRUE;
  }
  // Other notifications, such as those of the edits while the user types, are left to the base
  // class.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  // Every handler below shows the members again: what was typed into the
  // edits is taken first, so that it survives.
  switch (id) {
    case kBrowseOutput:
      UpdateData(TRUE);
      browse_output();
      UpdateData(FALSE);
      return TRUE;
    case kBrowseTexture:
      UpdateData(TRUE);
      browse_texture();
      UpdateData(FALSE);
      return TRUE;
    case kPickRasterNet:
      UpdateData(TRUE);
      // EndDialog only tells the modal loop to stop. The window exists until this handler has
      // returned, so UpdateData below still finds its controls. kPickResult makes cmd_vrml_out
      // show the dialog again.
      EndDialog(kPickResult);
      // Set after UpdateData(TRUE), which would otherwise overwrite it with the state of the radio
      // buttons.
      kind = 1;
      // Clears an earlier choice, so that a cancelled pick does not leave the old net selected.
      raster_net[0] = raster_net[1] = 0;
      pick_raster_net(raster_net);
      UpdateData(FALSE);
      return TRUE;
    case kChooseSurface:
      UpdateData(TRUE);
      hint = "TIN wählen..";
      EndDialog(kPickResult);
      kind = 0;
      cmd_select_surface();
      // The name serves for display and for the check in OnOK. What cmd_vrml_out exports is the
      // current surface itself, read again after OK.
      if (const DtmSurface* current = working_surfaces().current) surface_name = current->name;
      UpdateData(FALSE);
      return TRUE;
    case kKindTin:
    case kKindRasterNet:
      UpdateData(TRUE);
      kind = id == kKindTin ? 0 : 1;
      UpdateData(FALSE);
      return TRUE;
    case kUseTexture:
      // Taking the check box in is enough: the exchange ends in show_choice, which enables or
      // disables the texture controls.
      UpdateData(TRUE);
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CVrmlDlg::OnOK() {
  // The checks look at what the controls hold now.
  if (!UpdateData(TRUE)) return;
  const char* missing = nullptr;
  // The first gap found is the one reported, in the order output file, source, image. The dialog
  // stays open, so several gaps show up one OK at a time.
  if (output_file.empty())
    missing = "Bitte wählen Sie ein Ausgabedatei !";
  else if (kind == 0 && surface_name.empty())
    missing = "Bitte wählen Sie eine RELIEF-Fläche !";
  else if (kind == 1 && !has_raster_net())
    missing = "Bitte wählen Sie ein Rasternetz !";
  else if (use_texture && texture_file.empty())
    missing = "Bitte wählen Sie eine Texturdatei !";
  if (missing) {
    message_box(missing, "VRML-Ausgabe", MB_OK);
    return;
  }
  // Reached only with complete input; the base class then closes the dialog with IDOK, which ends
  // the loop in cmd_vrml_out.
  CDialog::OnOK();
}

int pick_raster_net(ads_name net) {
  ads_point at;
  // Shared exit for all refusals. It zeroes the name because ads_entsel has already filled it when
  // the picked object turns out to be of the wrong kind.
  const auto refuse = [&](const char* text, bool box) {
    if (box)
      message_box(text, "VRML-Ausgabe", MB_OK);
    else
      ads_printf("%s", text);
    net[0] = net[1] = 0;
    return 0;
  };
  if (ads_entsel("\nPolynetz wählen", net, at) != RTNORM) return refuse("Nichts gewählt", true);
  ResBufPtr list(ads_entget(net));
  if (!list || type_of(list.get()) != "POLYLINE") return refuse("Element ist kein Rasternetz", true);
  const resbuf* flags = rb_find(70, list.get());
  // The same exact test as in read_raster_net. Row and column counts and the vertices are not
  // looked at here, so a net accepted now can still be refused when the command reads it.
  if (!flags || flags->resval.rint != 16) return refuse("\nDas gewählte Element ist kein Rasternetz", false);
  return 1;
}

}  // namespace ov::terrain

/*
 * Runs one pass of a slope dialog over a state that belongs to the caller. Angles live in the
 * state as radians; the edits hold only their texts in the chosen unit, and a text becomes an
 * angle when its edit loses focus. The pick, show and draw buttons end the dialog with their own
 * result codes once the values are taken, so the caller can act and open it again. Derived dialogs
 * hook in through surface_chosen, copy_end, can_build and refresh_previews.
 */
#include "terrain/bodies/SlopeDialog.h"

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "terrain/bodies/core/SlopeUnits.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {}  // namespace

// Only a reference to the state is kept, so it must outlive the dialog.
CSlopeDialog::CSlopeDialog(UINT template_id, int unit_combo, SlopeDialogState& state, CWnd* parent)
    : TerrainDialog(template_id, parent), state_(state), unit_combo_(unit_combo) {}

void CSlopeDialog::add_angle_groups(int x, int y) {
  const char* groups[2] = {"Startprofil", "Endprofil"};
  for (int g = 0; g < 2; ++g) {
    const int gx = x + g * 150;
    AddControl(-1, "Button", groups[g], WS_VISIBLE | BS_GROUPBOX, gx, y, 140, 110);
    AddControl(g == 0 ? kStartPreview : kEndPreview, "Static", "", WS_VISIBLE, gx + 35, y + 12, 70, 50);
    for (int k = 0; k < 4; ++k) {
      const int column = k / 2;  // 0 left, 1 right
      const int row = k % 2;     // 0 cut (top), 1 fill (bottom)
      // The edits follow the angle order: g = 1 and k = 3 give index 7, the right fill at the end,
      // in column 1 and row 1.
      AddControl(kAngleEdits[4 * g + k], "Edit", "", kEdit, gx + 6 + column * 102, y + 20 + row * 30, 30, 12);
    }
  }
  // The groups are 140 wide and 150 apart, so these buttons straddle the gap between them.
  AddControl(kToEnd, "Button", ">>", kTab, x + 130, y + 75, 28, 14);
  AddControl(kToStart, "Button", "<<", kTab, x + 130, y + 92, 28, 14);
}

void CSlopeDialog::add_common_controls(int y) {
  AddControl(-1, "Static", "Schrittweite[m]", WS_VISIBLE, 7, y + 2, 60, 10);
  AddControl(kSegmentStep, "Edit", "", kEdit, 70, y, 40, 12);
  AddControl(-1, "Static", "Schrittwinkel[°]", WS_VISIBLE, 120, y + 2, 60, 10);
  AddControl(kAngleStep, "Edit", "", kEdit, 185, y, 40, 12);
  AddControl(kHatch, "Button", "Böschungsschraffur", kTab | BS_AUTOCHECKBOX, 7, y + 18, 90, 12);
  AddControl(kShow, "Button", "Anzeigen", kTab, 7, y + 40, 60, 14);
  AddControl(kDraw, "Button", "Zeichnen", kTab, 72, y + 40, 60, 14);
  AddControl(IDOK, "Button", "Beenden", kTab | BS_DEFPUSHBUTTON, 137, y + 40, 60, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 202, y + 40, 60, 14);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_NOTIFY, 270, y + 20, 30, 30);
}

BOOL CSlopeDialog::OnInitDialog() {
  format_texts();
  // This already runs DoDataExchange and with it refresh_previews, before the preview windows
  // exist; the previews then store the angles and skip the redraw.
  CDialog::OnInitDialog();
  start_preview_.create_over(GetDlgItem(kStartPreview));
  end_preview_.create_over(GetDlgItem(kEndPreview));
  auto* units = static_cast<CComboBox*>(GetDlgItem(unit_combo_));
  // The index in this list is stored as the unit, so the order has to match SlopeUnit.
  for (const char* unit : {"Grad", "1:n", "%"}) units->AddString(unit);
  units->SetCurSel(state_.unit);

  ensure_surfaces_read();
  const auto& surfaces = working_surfaces().surfaces;
  auto* list = static_cast<CComboBox*>(GetDlgItem(kSurfaces));
  // The surface kept in the state wins, then the current one if it is in the list, then the first.
  DtmSurface* chosen = state_.surface;
  if (!chosen && !surfaces.empty()) chosen = surfaces.front().get();
  if (!state_.surface)
    for (const auto& s : surfaces)
      if (s.get() == working_surfaces().current) chosen = s.get();
  int index = 0;
  // The entries are added in the order of the surfaces, because OnCommand uses the list index to
  // find the surface.
  for (const auto& s : surfaces) {
    list->AddString(ansi_to_wide(s->name).c_str());
    if (s.get() == chosen) list->SetCurSel(index);
    ++index;
  }
  // A default picked here goes through the virtual call, so that a derived dialog learns of it
  // too.
  if (chosen != state_.surface) surface_chosen(chosen);
  refresh_previews();
  update_buttons();
  return TRUE;
}

void CSlopeDialog::format_texts() {
  for (int i = 0; i < 8; ++i)
    texts_[i] = ansi_to_wide(slope_angle_to_text(state_.unit, state_.angles[i])).c_str();
}

void CSlopeDialog::DoDataExchange(CDataExchange* dx) {
  if (!dx->m_bSaveAndValidate) format_texts();
  // On saving, this reads only the texts; the angles are taken in angle_edited.
  for (int i = 0; i < 8; ++i) DDX_Text(dx, kAngleEdits[i], texts_[i]);
  DDX_Text(dx, kSegmentStep, state_.segment_step);
  DDV_MinMaxDouble(dx, state_.segment_step, kShortestSegmentStep, kLongestSegmentStep);
  DDX_Text(dx, kAngleStep, state_.angle_step);
  DDV_MinMaxDouble(dx, state_.angle_step, kSmallestAngleStep, kLargestAngleStep);
  DDX_Check(dx, kHatch, state_.hatch);
  refresh_previews();
}

void CSlopeDialog::refresh_previews() {
  const SlopeAngleSet& a = state_.angles;
  start_preview_.set_angles(a[0], a[1], a[2], a[3]);
  end_preview_.set_angles(a[4], a[5], a[6], a[7]);
}

void CSlopeDialog::surface_chosen(DtmSurface* surface) { state_.surface = surface; }

void CSlopeDialog::copy_end(bool start_to_end) {
  SlopeAngleSet& a = state_.angles;
  for (int k = 0; k < 4; ++k) {
    if (start_to_end)
      a[4 + k] = a[k];
    else
      a[k] = a[4 + k];
  }
  format_texts();
  // Writing only the angle edits leaves step values that are typed but not yet taken as they are.
  for (int i = 0; i < 8; ++i) SetDlgItemText(kAngleEdits[i], texts_[i]);
  refresh_previews();
}

void CSlopeDialog::angle_edited(int index) {
  // A refused or unreadable text keeps the angle there was.
  const std::optional<double> angle =
      slope_text_to_angle(state_.unit, item_text(this, kAngleEdits[index]).c_str());
  if (angle && slope_angle_allowed(*angle)) state_.angles[index] = *angle;
  // The text is formatted anew from the angle, so a refused entry gives way to the old value.
  texts_[index] = ansi_to_wide(slope_angle_to_text(state_.unit, state_.angles[index])).c_str();
  SetDlgItemText(kAngleEdits[index], texts_[index]);
  refresh_previews();
}

void CSlopeDialog::update_buttons() {
  const bool ready = can_build();
  for (int id : {kShow, kDraw})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(ready);
}

void CSlopeDialog::end_pass(int code) {
  // UpdateData fails when a step is out of range, and the dialog then stays open.
  if (!UpdateData(TRUE)) return;
  EndDialog(code);
}

BOOL CSlopeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    for (int i = 0; i < 8; ++i)
      if (kAngleEdits[i] == id) angle_edited(i);
    return TRUE;
  }
  if (code == CBN_SELCHANGE) {
    if (id == unit_combo_) {
      state_.unit = static_cast<CComboBox*>(GetDlgItem(unit_combo_))->GetCurSel();
      // The angles stay in radians, so a new unit changes only their texts.
      format_texts();
      for (int i = 0; i < 8; ++i) SetDlgItemText(kAngleEdits[i], texts_[i]);
    } else if (id == kSurfaces) {
      const int index = static_cast<CComboBox*>(GetDlgItem(kSurfaces))->GetCurSel();
      const auto& surfaces = working_surfaces().surfaces;
      if (index >= 0 && static_cast<std::size_t>(index) < surfaces.size())
        surface_chosen(surfaces[static_cast<std::size_t>(index)].get());
      update_buttons();
    }
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kPickAxis:
      end_pass(kPickAxisResult);
      return TRUE;
    case kShow:
      end_pass(kShowResult);
      return TRUE;
    case kDraw:
      end_pass(kDrawResult);
      return TRUE;
    case kToEnd:
    case kToStart:
      copy_end(id == kToEnd);
      update_buttons();
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    case kLogo:
      open_home_page();
      return TRUE;
    default:
      // IDOK and Escape arrive here, and the base class ends the dialog.
      return CDialog::OnCommand(wParam, lParam);
  }
}

}  // namespace ov::terrain

/*
 * Runs the two profile commands: a modal dialog gathers axis, surfaces and options, computes the
 * profiles, previews them and passes them to plotting or file output. Picking and plotting happen
 * in the drawing, so the dialog ends with a result of its own, the command does the work and opens
 * a new dialog on the same state object. Results therefore live in that state, and the preview
 * keeps a mere pointer into it. Both commands edit a working copy of their plot settings, which
 * replaces the session's settings on OK.
 */
#include "terrain/profiles/ProfileDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/profiles/AxisPick.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileFileOutput.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kEdit = kTab | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kCheck = kTab | BS_AUTOCHECKBOX;
constexpr const char* kCaption = "RELIEF";
// These two results must differ from IDOK and IDCANCEL, since the command loops tell by them
// whether to go on or to finish.
constexpr int kActionResult = 4660;  // the dialog ends for a pick in the drawing
constexpr int kDrawResult = 4661;    // ... for drawing the cross profiles

void enable(CWnd* dialog, int id, bool on) {
  if (CWnd* item = dialog->GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

void tell(const std::string& text) { message_box(text.c_str(), kCaption, MB_OK); }

// A number typed into an edit; false (with the range message) outside it.
bool number_in_range(const CWnd* dialog, int id, double low, double high, double& value) {
  char* end = nullptr;
  const std::string text = item_text(dialog, id);
  const double v = std::strtod(text.c_str(), &end);
  // The first test catches text without a number, and the negated range test also catches a value
  // that is not a number. Text after the number is ignored, so "12 m" reads as 12. On failure the
  // caller's value is untouched.
  if (end == text.c_str() || !(v >= low && v <= high)) {
    tell(format_text("Bitte geben Sie eine Zahl zwischen %g und %g ein.", low, high));
    return false;
  }
  value = v;
  return true;
}

void add_label(CDialog& d, const char* text, int x, int y, int w = 60) {
  // The label sits 2 units lower than its row so that its text lines up with the text inside the
  // bordered edit.
  d.AddControl(-1, "Static", ansi_to_wide(text).c_str(), WS_VISIBLE, x, y + 2, w, 10);
}

// The chosen surfaces still in the drawing's list.
bool all_known(const std::vector<DtmSurface*>& surfaces) {
  const SurfaceState& state = working_surfaces();
  // Compares addresses without following them, so a pointer to a surface no longer in the list can
  // be tested. An empty selection passes.
  for (DtmSurface* s : surfaces) {
    const bool known = std::any_of(state.surfaces.begin(), state.surfaces.end(),
                                   [&](const std::unique_ptr<DtmSurface>& own) { return own.get() == s; });
    if (!known) return false;
  }
  return true;
}

// "Flächen": the multiple selection replaces the list on OK.
void choose_surfaces(CWnd* parent, std::vector<DtmSurface*>& surfaces) {
  CSfMSel dialog(parent);
  if (dialog.DoModal() == IDOK) surfaces = dialog.chosen;
}

bool ask_frame_corner(double point[3]) {
  ads_point p;
  // Any answer but a point, a cancel for one, leaves the caller's point unchanged.
  if (ads_getpoint(nullptr, "\nWählen Sie den unteren linken Rahmenpunkt:", p) != RTNORM) return false;
  std::copy(p, p + 3, point);
  return true;
}

// The stations of the axis shared by both profile dialogs, with the rules
// of their three edits.
struct AxisStations {
  ads_name axis = {0, 0};
  bool has_axis = false;
  double length = 0.0;
  double zero = 0.0, start = 0.0, end = 0.0;

  // A new axis: its stations run over the whole length.
  void take(const PickedAxis& picked) {
    axis[0] = picked.entity[0];
    axis[1] = picked.entity[1];
    has_axis = true;
    length = picked.length;
    // The zero station goes back to 0, so stations typed for the former axis do not carry over.
    zero = 0.0, start = 0.0, end = picked.length;
  }
  void show(CWnd* d) const {
    if (!has_axis) {
      for (int id : {1047, 1271, 1272, 1251}) set_item_text(d, id, "-");
      return;
    }
    set_item_text(d, 1047, format_station(zero));
    set_item_text(d, 1271, format_station(start));
    set_item_text(d, 1272, format_station(end));
    set_item_text(d, 1251, format_text("%.3lf", length));
  }
  // A station edit left; true when it was one of the three.
  bool edited(CWnd* d, int id) {
    if (id != 1047 && id != 1271 && id != 1272) return false;
    // The fields show dashes without an axis; the edit counts as handled and nothing is read from
    // it.
    if (!has_axis) return true;
    const double value = parse_station(item_text(d, id).c_str());
    if (id == 1047) {
      // Start and end move by the same amount as the zero station, so the stretch stays in place
      // on the axis: a zero changed from 0 to 100 turns 20 and 80 into 120 and 180.
      start += value - zero;
      end += value - zero;
      zero = value;
    } else if (id == 1271) {
      // Both limits are allowed, so a stretch may shrink to a single station.
      if (value < zero || value > end)
        tell("Ungültiger Wert  Profilstart");
      else
        start = value;
    } else {
      const double axis_end = zero + length;
      if (value < start || value > axis_end - 0.0009)
        tell(format_text("Ungültig Profilende:%lf Achsende:%lf", value, axis_end));
      else
        end = value;
    }
    // Writes the accepted value in the station format, or puts the former one back after a
    // refusal.
    show(d);
    return true;
  }
};

void add_station_controls(CDialog& d) {
  add_label(d, "Nullstation", 7, 7);
  d.AddControl(1047, "Edit", "-", kEdit, 70, 7, 60, 12);
  add_label(d, "Profil von", 7, 22);
  d.AddControl(1271, "Edit", "-", kEdit, 70, 22, 60, 12);
  add_label(d, "Profil bis", 7, 37);
  d.AddControl(1272, "Edit", "-", kEdit, 70, 37, 60, 12);
  add_label(d, "Achslänge", 7, 52);
  d.AddControl(1251, "Static", "-", WS_VISIBLE, 70, 54, 60, 10);
  add_label(d, "Bogenabw. max:", 7, 67);
}

// The height y places the row with close, help and logo; the column of actions and the preview
// area are fixed. The logo needs SS_NOTIFY because a static control reports no clicks without it.
void add_action_buttons(CDialog& d, int y) {
  d.AddControl(1268, "Button", ansi_to_wide("Flächen").c_str(), kTab, 140, 7, 60, 14);
  d.AddControl(1269, "Button", "Achse ->", kTab, 140, 24, 60, 14);
  d.AddControl(1275, "Button", "..berechnen..", kTab, 140, 41, 60, 14);
  d.AddControl(1276, "Button", "Einstellungen", kTab, 140, 58, 60, 14);
  d.AddControl(1277, "Button", "Zeichnen", kTab, 140, 75, 60, 14);
  d.AddControl(1278, "Button", "Dateiausgabe", kTab, 140, 92, 60, 14);
  d.AddControl(IDOK, "Button", "beenden", kTab | BS_DEFPUSHBUTTON, 7, y, 50, 14);
  d.AddControl(1002, "Button", "Hilfe", kTab, 62, y, 50, 14);
  d.AddControl(1376, "Static", "", WS_VISIBLE | SS_NOTIFY, 117, y, 20, 14);
  d.AddControl(1267, "Static", "", WS_VISIBLE, 210, 7, 200, 120);
}

bool help_buttons(int id) {
  if (id == 1002) {
    show_help(nullptr, "RELIEF?");
    return true;
  }
  if (id == 1376) {
    open_home_page();
    return true;
  }
  return false;
}

}  // namespace

// ---- preview ------------------------------------------------------------------------------

BOOL CProfCtrl::create_over(CWnd* placeholder, CWnd* parent) {
  // Puts the preview where the dialog's placeholder stands. The window class named below has to be
  // registered beforehand, or the creation fails.
  if (!placeholder || !parent) return FALSE;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  // GetWindowRect answers in screen coordinates, while a child window is placed in those of its
  // parent.
  parent->ScreenToClient(&rect);
  rect.InflateRect(3, 3);
  // The new window gets the placeholder's id plus 10000, so 1267 becomes 11267 and the two never
  // share an id in the dialog.
  const UINT id = static_cast<UINT>(placeholder->GetDlgCtrlID());
  placeholder->ShowWindow(SW_HIDE);
  return CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, "RlfProfCtrl", "", WS_CHILD | WS_VISIBLE, rect, parent,
                  id + 10000);
}

// Keeps the pointer without copying, so the list has to outlive its use here, and a changed list
// must be set again to renew range and scale. Null or a list without vertices leaves the minimum
// above the maximum, which paint takes as nothing to draw.
void CProfCtrl::set_profiles(const ProfileList* profiles) {
  profiles_ = profiles;
  min_station = min_height = 1e10;
  max_station = max_height = -1e10;
  if (profiles) {
    for (const ProfileNode& node : *profiles) {
      for (const StationVertex* v = node.vertices.get(); v; v = v->next) {
        min_station = std::min(min_station, v->x), max_station = std::max(max_station, v->x);
        min_height = std::min(min_height, v->y), max_height = std::max(max_height, v->y);
      }
    }
  }
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // A profile without length or without rise must not divide by zero.
  const double stations = max_station > min_station ? max_station - min_station : 1.0;
  const double heights = max_height > min_height ? max_height - min_height : 1.0;
  // One scale serves both directions, so the profile is not distorted: 400 by 200 pixels for 100
  // of length and 20 of rise give the smaller of 4 and 10, which is 4.
  scale = std::min(client.Width() / stations, client.Height() / heights);
  // A window without area would give a scale of 0; 1 takes its place.
  if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
  if (GetSafeHwnd()) Invalidate();
}

LRESULT CProfCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // CPaintDC also validates the window's update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    paint(dc);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CProfCtrl::paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  CPen frame(PS_SOLID, 1, RGB(0xfa, 0xfa, 0xfa));
  CPen* old = dc.SelectObject(&frame);
  // The range is inverted when no vertex was found, and the window then stays black.
  if (profiles_ && min_station <= max_station) {
    const double centre = client.Height() / 2.0;
    const double mean = (min_height + max_height) / 2.0;
    // The margin of 2.5 percent on both sides goes with the factor 0.95 below: at a width of 400,
    // a profile that fills it runs from 10 to 390.
    const double margin = client.Width() * 0.025;
    for (const ProfileNode& node : *profiles_) {
      double r, g, b;
      aci_to_rgb(node.colour, r, g, b);
      CPen pen(PS_SOLID, 1,
               RGB(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255)));
      dc.SelectObject(&pen);
      bool first = true;
      for (const StationVertex* v = node.vertices.get(); v; v = v->next) {
        const int x = static_cast<int>(0.95 * scale * (v->x - min_station) + margin);
        // Window coordinates grow downward, hence the subtraction. With centre 100, mean height
        // 110 and scale 4, a height of 115 lands at 80.
        const int y = static_cast<int>(centre - (v->y - mean) * scale);
        if (first)
          dc.MoveTo(x, y);
        else
          dc.LineTo(x, y);
        first = false;
      }
      // The node's pen is about to be destroyed, and a pen must not be selected in a device
      // context at that moment; the frame pen takes its place.
      dc.SelectObject(&frame);
    }
  }
  dc.SelectObject(old);
}

// ---- options --------------------------------------------------------------------------------

ProfilePlotSettings& long_profile_settings() {
  // One object for the whole session, created at the first call. The command works on a copy and
  // writes it back on OK.
  static ProfilePlotSettings settings;
  return settings;
}

// Separate from the longitudinal settings, so changes to one kind of plot do not affect the other.
ProfilePlotSettings& cross_profile_settings() {
  static ProfilePlotSettings settings;
  return settings;
}

namespace {

// Ties a check box to a setting through a member pointer, so that filling the dialog and reading
// it back are one loop over the same table.
struct FlagControl {
  int id;
  bool ProfilePlotSettings::*flag;
};
// The constructor's array of labels is matched to this table by position: a new entry here needs
// its label at the same place there. Check box 1307 is not listed because it exists in the cross
// profile dialog alone.
constexpr FlagControl kFlags[] = {
    {1287, &ProfilePlotSettings::frame},           {1289, &ProfilePlotSettings::separation},
    {1303, &ProfilePlotSettings::surface_label},   {1304, &ProfilePlotSettings::horizon_label},
    {1305, &ProfilePlotSettings::point_numbers},   {1300, &ProfilePlotSettings::vertical_lines},
    {1301, &ProfilePlotSettings::distance_labels}, {1302, &ProfilePlotSettings::height_labels},
    {1306, &ProfilePlotSettings::centre},
};
struct ValueControl {
  int id;
  double ProfilePlotSettings::*value;
  const char* label;
};
// The order gives the rows from top to bottom. All these values are shown with two decimals and
// read back by OnOK.
constexpr ValueControl kValues[] = {
    {1062, &ProfilePlotSettings::horizon, "Horizont"},
    {1056, &ProfilePlotSettings::exaggeration, "Überhöhung"},
    {1310, &ProfilePlotSettings::annotation_height, "Textgröße Bemaßung"},
    {1049, &ProfilePlotSettings::surface_text_height, "Textgröße Flächen"},
    {1052, &ProfilePlotSettings::horizon_text_height, "Textgröße Horizont"},
    {1054, &ProfilePlotSettings::point_number_height, "Textgröße Punktnr."},
    {1064, &ProfilePlotSettings::total_width, "Gesamtbreite"},
    {1065, &ProfilePlotSettings::total_height, "Gesamthöhe"},
    {1058, &ProfilePlotSettings::profile_width, "Breite Profil"},
    {1060, &ProfilePlotSettings::profile_height, "Höhe Profil"},
};
// OnOK compares the chosen text with this one, leading blank included, to recognise the choice of
// no block.
constexpr const char* kNoBlock = " -kein-";

}  // namespace

// Builds the template in code for both kinds. The settings are held by reference and change in
// OnOK alone, so a cancelled dialog leaves them as they were.
CProfOptDlg::CProfOptDlg(bool cross, ProfilePlotSettings& settings, CWnd* parent)
    : CDialog(cross ? kCrossTemplate : kLongTemplate, parent), cross_(cross), settings_(settings) {
  SetTemplate(ansi_to_wide(cross ? "Querprofil Einstellungen" : "Längsprofil Einstellungen").c_str(), 300,
              230);
  const char* flag_labels[] = {"Rahmen",      "Abtrennung links", "Flächenbezeichnung",
                               "Horizont",    "Punktnummern",     "vertikale Linien",
                               "Bem Abstand", "Bem Höhen",        "zentrieren"};
  int y = 7;
  for (std::size_t i = 0; i < std::size(kFlags); ++i, y += 14)
    AddControl(kFlags[i].id, "Button", ansi_to_wide(flag_labels[i]).c_str(), kCheck, 7, y, 90, 12);
  // The loop leaves y just below the last flag, at 7 + 9 * 14 = 133.
  if (cross) AddControl(1307, "Button", "Stationierung", kCheck, 7, y, 90, 12);
  y = 7;
  for (const ValueControl& v : kValues) {
    add_label(*this, v.label, 110, y, 90);
    AddControl(v.id, "Edit", "", kEdit, 205, y, 60, 12);
    y += 15;
  }
  // Ten value rows of 15 units have moved y from 7 to 157, the row for the block choice.
  add_label(*this, "Benutzerblock", 110, y, 90);
  AddControl(1311, "ComboBox", "", kTab | CBS_DROPDOWNLIST, 205, y, 80, 80);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 205, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbruch", kTab, 62, 205, 50, 14);
}

// Text that does not start with a number counts as 0; no message appears.
double CProfOptDlg::value(int id) const { return std::strtod(item_text(this, id).c_str(), nullptr); }

// Two decimals are what OnOK reads back, so a setting of 1.234 becomes 1.23 once the dialog is
// confirmed.
void CProfOptDlg::show(int id, double value) { set_item_text(this, id, format_text("%.2lf", value)); }

// Adds ten annotation text heights per band for each of the two checked label options. A profile
// height of 50, text height 2 and two bands give 50 + 40 + 40 = 130 with both checked. It reads
// the controls, not the settings, so it follows unsaved input.
void CProfOptDlg::total_height() {
  const double annotation = value(1310);
  double height = value(1060);
  for (int id : {1301, 1302})
    if (IsDlgButtonChecked(id)) height += 10.0 * settings_.band_count * annotation;
  show(1065, height);
}

BOOL CProfOptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const FlagControl& f : kFlags) CheckDlgButton(f.id, settings_.*f.flag ? BST_CHECKED : BST_UNCHECKED);
  if (cross_) CheckDlgButton(1307, settings_.title_flag ? BST_CHECKED : BST_UNCHECKED);
  for (const ValueControl& v : kValues) show(v.id, settings_.*v.value);
  // A centred plot takes no typed horizon, so the edit is open only while centring is off.
  enable(this, 1062, !settings_.centre);
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(1311));
  blocks->AddString(ansi_to_wide(kNoBlock).c_str());
  // Entry 0 is the choice of no block; it stays selected when the stored name is not found in the
  // drawing.
  int chosen = 0;
  // The argument 1 starts the block table from its beginning and 0 goes on to the next entry; a
  // null result ends the loop. The pointer frees each entry as it takes the next.
  for (ResBufPtr block(ads_tblnext("BLOCK", 1)); block; block.reset(ads_tblnext("BLOCK", 0))) {
    const resbuf* name = rb_find(2, block.get());
    if (!name || !name->resval.rstring) continue;
    const std::string text = name->resval.rstring;
    // Names with an asterisk belong to anonymous blocks and to layouts, which are no choice for
    // the user.
    if (text.find('*') != std::string::npos || text == kDefinitionBlock) continue;
    const int index = blocks->AddString(ansi_to_wide(text).c_str());
    if (text == settings_.block_name) chosen = index;
  }
  blocks->SetCurSel(chosen);
  return TRUE;
}

BOOL CProfOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // By the time of the click message an automatic check box has already changed, so this reads the
  // new state.
  if (id == 1306 && code == BN_CLICKED) enable(this, 1062, !IsDlgButtonChecked(1306));
  // The total width follows the profile width with 5 percent added: 200 gives 210.
  if (code == EN_KILLFOCUS && id == 1058) show(1064, value(1058) * 1.05);
  if (code == EN_KILLFOCUS && id == 1056) {
    // Multiplies the height held in the settings, not the one in the edit, so repeated changes do
    // not pile up: from 50, an exaggeration of 2 gives 100 and a later 3 gives 150. The total
    // comes afterwards because it reads the edit just written.
    show(1060, settings_.profile_height * value(1056));
    total_height();
  }
  if ((code == EN_KILLFOCUS && (id == 1060 || id == 1310)) ||
      (code == BN_CLICKED && (id == 1301 || id == 1302)))
    total_height();
  // The base class still has to see the message, since it turns the two bottom buttons into OnOK
  // and OnCancel.
  return CDialog::OnCommand(wParam, lParam);
}

void CProfOptDlg::OnOK() {
  for (const FlagControl& f : kFlags) settings_.*f.flag = IsDlgButtonChecked(f.id) == BST_CHECKED;
  if (cross_) settings_.title_flag = IsDlgButtonChecked(1307) == BST_CHECKED;
  for (const ValueControl& v : kValues) settings_.*v.value = value(v.id);
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(1311));
  CString chosen;
  // GetCurSel is negative when nothing is selected; the name then stays empty and counts as no
  // block.
  if (blocks->GetCurSel() >= 0) blocks->GetLBText(blocks->GetCurSel(), chosen);
  const std::string name = wide_to_ansi(chosen.GetString());
  if (name.empty() || name == kNoBlock) {
    settings_.use_block = false;
  } else {
    // The stored name holds at most 31 characters.
    settings_.block_name = name.substr(0, 31);
    settings_.use_block = true;
  }
  CDialog::OnOK();
}

// A kind starting with Q opens the cross profile options; any other, null included, opens the
// longitudinal ones. Gives 1 when the settings were confirmed and 0 otherwise.
int run_profile_options(const char* kind, ProfilePlotSettings& settings) {
  CProfOptDlg dialog(kind && kind[0] == 'Q', settings, acad_main_wnd());
  return dialog.DoModal() == IDOK ? 1 : 0;
}

// ---- longitudinal profile ----------------------------------------------------------------------

namespace {

// Belongs to one run of the command and outlasts its dialogs, so surfaces, axis and computed
// profiles are still there when the dialog reopens after a pick or a plot. The pending action
// tells the command why the dialog ended.
struct LongProfileState {
  AxisStations stations;
  std::vector<DtmSurface*> surfaces;
  ProfileList profiles;
  double arc_deviation = 0.1;
  bool main_points = true;
  bool crossings = true;
  enum class Action { None, PickAxis, Draw } pending = Action::None;
};

// Kept for the session apart from the plot settings; the command stores it at its end, however the
// dialog was closed.
double& stored_long_arc_deviation() {
  static double value = 0.1;
  return value;
}

// Edits the state it is given by reference and keeps no results of its own. Where work in the
// drawing is wanted, it notes the action in the state and ends.
class CPrfLdialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 133;
  CPrfLdialog(LongProfileState& state, ProfilePlotSettings& settings, CWnd* parent)
      : CDialog(kTemplateId, parent), state_(state), settings_(settings) {
    SetTemplate(ansi_to_wide("Profilinterpolation Längsprofil").c_str(), 420, 160);
    add_station_controls(*this);
    AddControl(1032, "Edit", "", kEdit, 70, 67, 60, 12);
    AddControl(1273, "Button", "Hauptpunkte", kCheck, 7, 84, 80, 12);
    AddControl(1274, "Button", "Schnittpunkte", kCheck, 7, 98, 80, 12);
    add_action_buttons(*this, 135);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The preview window has to exist before set_profiles, which takes the scale from its client
    // area.
    preview_.create_over(GetDlgItem(1267), this);
    state_.stations.show(this);
    set_item_text(this, 1032, format_text("%g", state_.arc_deviation));
    CheckDlgButton(1273, state_.main_points ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1274, state_.crossings ? BST_CHECKED : BST_UNCHECKED);
    preview_.set_profiles(state_.profiles.empty() ? nullptr : &state_.profiles);
    update_buttons();
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == EN_KILLFOCUS) {
      // The station fields get the first look at the edit. A refused arc deviation is replaced by
      // the stored one, which number_in_range has left alone.
      if (!state_.stations.edited(this, id) && id == 1032 &&
          !number_in_range(this, 1032, 0.01, 100.0, state_.arc_deviation))
        set_item_text(this, 1032, format_text("%g", state_.arc_deviation));
      return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    // Both check boxes are read ahead of the switch, so every action, including those that end the
    // dialog, works with their current state.
    state_.main_points = IsDlgButtonChecked(1273) == BST_CHECKED;
    state_.crossings = IsDlgButtonChecked(1274) == BST_CHECKED;
    switch (id) {
      case 1268:
        choose_surfaces(this, state_.surfaces);
        break;
      case 1269:
        state_.pending = LongProfileState::Action::PickAxis;
        EndDialog(kActionResult);
        return TRUE;
      case 1275:
        compute();
        break;
      case 1276:
        run_profile_options("L", settings_);
        break;
      case 1277:
        // Main points count 1 and crossings 2, so both together give 3 and neither gives 0.
        settings_.kind_mask = (state_.main_points ? 1 : 0) | (state_.crossings ? 2 : 0);
        state_.pending = LongProfileState::Action::Draw;
        EndDialog(kActionResult);
        return TRUE;
      case 1278:
        write_long_profile_file(state_.profiles);
        break;
      default:
        if (help_buttons(id)) return TRUE;
        return CDialog::OnCommand(wParam, lParam);
    }
    // Reached by the actions that keep the dialog open; surfaces or profiles may have changed, and
    // the buttons depend on both.
    update_buttons();
    return TRUE;
  }

 private:
  void update_buttons() {
    // Computing needs surfaces and an axis, while options, drawing and file output wait for a
    // computed profile.
    enable(this, 1275, !state_.surfaces.empty() && state_.stations.has_axis);
    const bool computed = !state_.profiles.empty();
    for (int id : {1276, 1277, 1278}) enable(this, id, computed);
  }

  void compute() {
    if (!state_.stations.has_axis) return;
    const AxisStations& s = state_.stations;
    ProfileExtents extents;
    compute_long_profiles(s.axis, state_.surfaces, s.zero, s.start, s.end, state_.profiles, extents);
    if (extents.empty()) {
      // Nothing to scale a plot by: neither drawing nor a file.
      state_.profiles.clear();
      tell("Die Achse liegt auf keiner der gewählten Flächen.");
    } else {
      size_plot(settings_, extents, static_cast<int>(state_.surfaces.size()));
    }
    // Set again even though the list may be the same object, because range and scale are worked
    // out in set_profiles.
    preview_.set_profiles(state_.profiles.empty() ? nullptr : &state_.profiles);
  }

  LongProfileState& state_;
  ProfilePlotSettings& settings_;
  CProfCtrl preview_;
};

}  // namespace

int cmd_long_profile() {
  // Options changed in the dialog go into this copy and reach the session's settings at the end,
  // on OK.
  ProfilePlotSettings working = long_profile_settings();
  LongProfileState state;
  state.arc_deviation = stored_long_arc_deviation();
  INT_PTR result = 0;
  for (;;) {
    // Reset for every round; otherwise the action of the round before would still be waiting.
    state.pending = LongProfileState::Action::None;
    CPrfLdialog dialog(state, working, acad_main_wnd());
    result = dialog.DoModal();
    if (result != kActionResult || state.pending == LongProfileState::Action::None) break;
    if (state.pending == LongProfileState::Action::PickAxis) {
      if (auto axis = pick_axis("\nPolylinie wählen:", AxisDirection::AsDrawn)) {
        // The profiles belong to the former axis. A cancelled pick skips this and leaves axis and
        // profiles in place.
        state.profiles.clear();
        state.stations.take(*axis);
      }
      continue;
    }
    if (ask_frame_corner(working.insertion)) {
      plot_profiles(state.profiles, working);
      acedRedraw(nullptr, 0);
    }
    // Holds the dialog back until the user has seen the plot.
    wait_for_return();
  }
  if (result == IDOK) long_profile_settings() = working;
  stored_long_arc_deviation() = state.arc_deviation;
  return 0;
}

// ---- cross profiles ---------------------------------------------------------------------------

namespace {

// Lasts for one run of the command, like its longitudinal counterpart. The number shown counts
// from 1 and indexes the records less 1, so it goes back to 0 whenever they are cleared.
struct CrossProfileState {
  AxisStations stations;
  std::vector<DtmSurface*> surfaces;
  VertexList axis_list;
  std::vector<CrossProfileRecord> records;
  int shown = 0;  // from 1; 0 for none
  int planned = 0;
  double interval = 10.0, width = 10.0;
  bool station_marks = false, mirrored = false;
};

double& stored_cross_arc_deviation() {
  static double value = 0.1;
  return value;
}

// The dialog writes straight to this value, so the choice survives a cancelled command.
bool& stored_at_vertices() {
  static bool value = false;
  return value;
}

// Works like the longitudinal dialog but holds a series of records and steps through them. Its end
// result alone tells the command whether to pick an axis or to draw.
class CPrfQdialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 134;
  CPrfQdialog(CrossProfileState& state, ProfilePlotSettings& settings, CWnd* parent)
      : CDialog(kTemplateId, parent), state_(state), settings_(settings) {
    SetTemplate("Querprofile", 420, 200);
    add_station_controls(*this);
    AddControl(1032, "Edit", "", kEdit, 70, 67, 60, 12);
    add_label(*this, "Intervall", 7, 82);
    AddControl(1018, "Edit", "", kEdit, 70, 82, 60, 12);
    add_label(*this, "Breite", 7, 97);
    AddControl(1037, "Edit", "", kEdit, 70, 97, 60, 12);
    AddControl(1318, "Button", "Stationierung im Plan", kCheck, 7, 112, 120, 12);
    AddControl(1490, "Button", "Profile an Hauptpunkten", kCheck, 7, 125, 120, 12);
    AddControl(1491, "Button", "Profile gespiegelt", kCheck, 7, 138, 120, 12);
    add_label(*this, "Station", 210, 132, 40);
    AddControl(1313, "Edit", "", kTab | WS_BORDER | ES_READONLY, 250, 132, 70, 12);
    add_label(*this, "Anzahl Profile", 210, 147, 50);
    AddControl(1312, "Edit", "", kTab | WS_BORDER | ES_READONLY, 265, 147, 40, 12);
    AddControl(1317, "Button", " << ", kTab, 330, 132, 18, 12);
    AddControl(1316, "Button", " < ", kTab, 350, 132, 18, 12);
    AddControl(1314, "Button", " > ", kTab, 370, 132, 18, 12);
    AddControl(1315, "Button", " >> ", kTab, 390, 132, 18, 12);
    add_action_buttons(*this, 175);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    preview_.create_over(GetDlgItem(1267), this);
    state_.stations.show(this);
    set_item_text(this, 1032, format_text("%g", stored_cross_arc_deviation()));
    set_item_text(this, 1018, format_text("%g", state_.interval));
    set_item_text(this, 1037, format_text("%g", state_.width));
    CheckDlgButton(1318, state_.station_marks ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1490, stored_at_vertices() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1491, state_.mirrored ? BST_CHECKED : BST_UNCHECKED);
    if (state_.planned) set_item_text(this, 1312, format_text("%d", state_.planned));
    // Sets preview, station text and buttons together, so a reopened dialog shows the record that
    // was on display before.
    show_record();
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == EN_KILLFOCUS) {
      if (state_.stations.edited(this, id)) return TRUE;
      // A refused number leaves the stored value as it is. The field is then rewritten in either
      // case, with the new number or the old one.
      double value = 0.0;
      if (id == 1032 && number_in_range(this, id, 0.001, 100.0, value)) stored_cross_arc_deviation() = value;
      if (id == 1018 && number_in_range(this, id, 0.01, 100000.0, value)) state_.interval = value;
      if (id == 1037 && number_in_range(this, id, 0.01, 100000.0, value)) state_.width = value;
      if (id == 1032) set_item_text(this, 1032, format_text("%g", stored_cross_arc_deviation()));
      if (id == 1018) set_item_text(this, 1018, format_text("%g", state_.interval));
      if (id == 1037) set_item_text(this, 1037, format_text("%g", state_.width));
      return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    state_.station_marks = IsDlgButtonChecked(1318) == BST_CHECKED;
    stored_at_vertices() = IsDlgButtonChecked(1490) == BST_CHECKED;
    state_.mirrored = IsDlgButtonChecked(1491) == BST_CHECKED;
    // Taken before the switch for the browsing buttons; compute sets the shown record itself.
    const int count = static_cast<int>(state_.records.size());
    switch (id) {
      case 1268:
        choose_surfaces(this, state_.surfaces);
        break;
      case 1269:
        EndDialog(kActionResult);
        return TRUE;
      case 1275:
        compute();
        break;
      case 1276:
        run_profile_options("Q", settings_);
        break;
      case 1277:
        EndDialog(kDrawResult);
        return TRUE;
      case 1278:
        write_cross_profile_file(state_.records);
        break;
      case 1317:
        if (count) state_.shown = 1;
        break;
      case 1316:
        // Stepping stops at the first and the last record. With no records the number stays 0.
        if (state_.shown > 1) --state_.shown;
        break;
      case 1314:
        if (state_.shown < count) ++state_.shown;
        break;
      case 1315:
        if (count) state_.shown = count;
        break;
      default:
        if (help_buttons(id)) return TRUE;
        return CDialog::OnCommand(wParam, lParam);
    }
    // The preview points into the records, so after an action that may have replaced them it is
    // given its list anew.
    show_record();
    return TRUE;
  }

 private:
  const ProfileList* shown_list() const {
    // Null stands for no valid number as well as for a record without profiles; the caller then
    // clears the station and disables the output.
    if (state_.shown < 1 || state_.shown > static_cast<int>(state_.records.size())) return nullptr;
    const ProfileList& list = state_.records[static_cast<std::size_t>(state_.shown - 1)].profiles;
    return list.empty() ? nullptr : &list;
  }

  void show_record() {
    const ProfileList* list = shown_list();
    preview_.set_profiles(list);
    set_item_text(
        this, 1313,
        list ? format_station(state_.records[static_cast<std::size_t>(state_.shown - 1)].station) : "");
    enable(this, 1275, !state_.surfaces.empty() && state_.stations.has_axis);
    for (int id : {1276, 1277, 1278}) enable(this, id, list != nullptr);
  }

  void compute() {
    if (state_.surfaces.empty() || !state_.stations.has_axis) return;
    // Comes before the loading below, which follows the pointers: a surface may have left the
    // drawing's list since it was chosen.
    if (!all_known(state_.surfaces)) {
      tell("Fehler QP303");
      return;
    }
    for (DtmSurface* surface : state_.surfaces) load_tin_for_section(*surface);
    // Old records go before the axis is read, so a failure from here on leaves an empty display
    // and not results of an earlier run.
    state_.records.clear();
    state_.shown = 0;
    state_.axis_list = read_polyline_vertices(state_.stations.axis, "DTM0001", nullptr, nullptr, nullptr);
    if (!state_.axis_list) {
      tell("Profil nicht lesbar");
      return;
    }
    CrossProfileRequest request;
    request.zero_station = state_.stations.zero;
    request.start = state_.stations.start;
    request.end = state_.stations.end;
    request.interval = state_.interval;
    request.width = state_.width;
    request.at_vertices = stored_at_vertices();
    request.mirrored = state_.mirrored;
    // Limits the end to the axis length, and also gives 0 when the start lies an interval or more
    // beyond the end.
    state_.planned = planned_cross_profiles(request, state_.stations.length);
    ads_printf("\n%d Profile zu berechnen\n", state_.planned);
    // A planned count below 1 computes nothing.
    if (state_.planned < 1) return;
    if (request.mirrored) tell("Hinweis:\nProfile werden gespiegelt berechnet !");
    ProfileExtents extents;
    state_.records =
        compute_cross_profiles(state_.axis_list.get(), state_.surfaces, request, state_.planned, extents);
    ads_printf("\n%d Profile berechnet..", static_cast<int>(state_.records.size()));
    if (extents.empty()) {
      state_.records.clear();
      tell("Die Achse liegt auf keiner der gewählten Flächen.");
      return;
    }
    size_plot(settings_, extents, static_cast<int>(state_.surfaces.size()));
    // The first record is shown if it has profiles. A surface missed by the axis still has an
    // empty entry there, so this does not mean that a surface was hit.
    state_.shown = !state_.records.empty() && !state_.records.front().profiles.empty() ? 1 : 0;
    ads_printf("\n%d Profile berechnet.\n", static_cast<int>(state_.records.size()));
    set_item_text(this, 1312, format_text("%d", state_.planned));
  }

  CrossProfileState& state_;
  ProfilePlotSettings& settings_;
  CProfCtrl preview_;
};

// Plots the records one above the other from a picked corner. Moving on changes the insertion
// point in the working settings, which is asked for anew at the next drawing.
void draw_cross_profiles(CrossProfileState& state, ProfilePlotSettings& settings) {
  if (state.records.empty()) {
    tell("Keine Profile zu Zeichnen!");
    return;
  }
  if (!ask_frame_corner(settings.insertion)) return;
  std::string layer;
  read_text_variable("CLAYER", layer);
  for (CrossProfileRecord& record : state.records) {
    if (record.profiles.empty()) break;
    const std::string station = format_station(record.station);
    // The title goes to the front profile, which is that of the last surface chosen, since the
    // list is filled from the front. It takes at most 30 characters.
    record.profiles.front().title = station.substr(0, 30);
    if (state.station_marks) {
      ResBufPtr line(acutBuildList(RTDXF0, "LINE", 8, layer.c_str(), 10, record.left, 11, record.right, 0));
      ads_entmake(line.get());
      // The text runs from left to right along the profile line: left (0,10) and right (0,-10)
      // give -90 degrees, and mirrored profiles turn it by 180.
      const double rotation = std::atan2(record.right[1] - record.left[1], record.right[0] - record.left[0]);
      const std::string text = "  " + station;
      ResBufPtr label(acutBuildList(RTDXF0, "TEXT", 8, layer.c_str(), 10, record.axis, 40, 1.0, 50, rotation,
                                    1, text.c_str(), 0));
      ads_entmake(label.get());
    }
    plot_profiles(record.profiles, settings);
    // With a total height of 80 and a gap of 10, the frames start 0, 90 and 180 above the picked
    // corner.
    settings.insertion[1] += settings.total_height + settings.plot_gap;
    // The user can break off between two profiles; those already plotted stay in the drawing.
    if (acedUsrBrk()) break;
  }
  acedRedraw(nullptr, 0);
  wait_for_return();
}

}  // namespace

int cmd_cross_profiles() {
  ProfilePlotSettings working = cross_profile_settings();
  CrossProfileState state;
  INT_PTR result = 0;
  for (;;) {
    CPrfQdialog dialog(state, working, acad_main_wnd());
    result = dialog.DoModal();
    if (result == kActionResult) {
      if (auto axis = pick_axis("\nPolylinie wählen:", AxisDirection::AsDrawn)) {
        // The records were computed for the former axis, so they go together with the number
        // shown. A cancelled pick keeps them.
        state.records.clear();
        state.shown = 0;
        state.stations.take(*axis);
      }
      continue;
    }
    if (result == kDrawResult) {
      draw_cross_profiles(state, working);
      continue;
    }
    break;
  }
  // Reached with the dialog closed for good; anything but OK drops the edited plot settings.
  if (result == IDOK) cross_profile_settings() = working;
  return 0;
}

}  // namespace ov::terrain

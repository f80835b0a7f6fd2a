/*
 * Colours the triangles of a surface by the angle between their normal and a chosen direction. The
 * command collects a normal per triangle, loads the colour series, lets the dialog change settings
 * and classes, then gives each triangle a class number and draws it as a flat filled triangle in
 * one block. A series is a pair of parallel vectors, the upper bounds and the colours, which must
 * stay equally long with the bounds ascending. Angles are radians in the settings and bounds, and
 * degrees in the dialog fields and on screen. Class numbers start at 1, and 0 means not drawn.
 */
#include "terrain/analysis/Exposition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/base/Printf.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/analysis/ViewDirection.h"
#include "terrain/exchange/colortable/ColorSeries.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kExpoSection = "RELIEF ColorSQ3";

// Inserts the class before the first higher bound; refuses a 256th.
bool insert_class(ExpoColorSeries& s, double bound, std::uint8_t colour) {
  // The limit also keeps class numbers within the one byte they are stored in, where 0 is taken
  // for "no class".
  if (s.colours.size() >= kMaxExpoClasses) {
    message_box("Eine Farbreihe hat höchstens 255 Klassen.", nullptr, MB_OK);
    return false;
  }
  std::size_t at = 0;
  while (at < s.bounds.size() && !(s.bounds[at] > bound)) ++at;
  // Both vectors get the new entry at the same index. A bound equal to an existing one goes behind
  // it: 20 put into 10, 20, 30 lands at index 2.
  s.bounds.insert(s.bounds.begin() + static_cast<std::ptrdiff_t>(at), bound);
  s.colours.insert(s.colours.begin() + static_cast<std::ptrdiff_t>(at), colour);
  return true;
}

// The classes of a series as the list editor shows and changes them: the
// bounds in degrees; a negative bound brings colour 255.
class ExpoClassRows : public ClassRows {
 public:
  explicit ExpoClassRows(ExpoColorSeries& series) : s_(series) {}
  std::size_t count() const override { return s_.colours.size(); }
  std::string value_text(std::size_t row) const override {
    return formatPrintf("%6.2lf", s_.bounds[row] * kDegreesPerRadian);
  }
  std::string colour_text(std::size_t row) const override { return std::to_string(s_.colours[row]); }
  int colour(std::size_t row) const override { return s_.colours[row]; }
  int star_colour() const override { return 255; }
  // Asked as "not below zero", so text that atof reads as 0 still needs a colour.
  bool colour_needed(const std::string& value, bool) const override { return !(bound_of(value) < 0); }
  // Angles between two directions; a negative bound is the class of
  // colour 255.
  bool value_range(const std::string&, double& low, double& high) const override {
    low = -180.0, high = 180.0;
    return true;
  }
  void add(const std::string& value, int colour) override {
    const double bound = bound_of(value);
    // A bound that is already there is left alone without a message; changing its colour goes
    // through assign.
    if (std::find(s_.bounds.begin(), s_.bounds.end(), bound) != s_.bounds.end()) return;
    insert_class(s_, bound, static_cast<std::uint8_t>(colour));
  }
  // The first class stays.
  void remove(std::size_t row) override {
    // Since this row cannot be removed, editing never empties a series.
    if (row == 0) return;
    s_.bounds.erase(s_.bounds.begin() + static_cast<std::ptrdiff_t>(row));
    s_.colours.erase(s_.colours.begin() + static_cast<std::ptrdiff_t>(row));
  }
  // Takes the class out and inserts it anew, so it may move to another row: setting row 0 of 10,
  // 20, 30 to 25 gives 20, 25, 30. The removal first makes room, so the limit in insert_class
  // cannot refuse a full series.
  void assign(std::size_t row, const std::string& value, int colour) override {
    s_.bounds.erase(s_.bounds.begin() + static_cast<std::ptrdiff_t>(row));
    s_.colours.erase(s_.colours.begin() + static_cast<std::ptrdiff_t>(row));
    insert_class(s_, bound_of(value), static_cast<std::uint8_t>(colour));
  }

 private:
  // Typed degrees become radians here. atof gives 0 for text that does not start with a number.
  static double bound_of(const std::string& value) { return std::atof(value.c_str()) / kDegreesPerRadian; }
  ExpoColorSeries& s_;
};

}  // namespace

ExpoSettings& expo_settings() {
  // One instance for the whole module, so the direction, range and distribution chosen in one run
  // are the start values of the next.
  static ExpoSettings settings;
  return settings;
}

// Reads a comma-separated list of numbers. Fields without a number are skipped, so "3, 5,,7" gives
// 3, 5, 7, and text behind a number is ignored up to the next comma.
std::vector<std::uint8_t> parse_expo_colours(const std::string& value, bool& cut, std::optional<long>& bad) {
  std::vector<std::uint8_t> colours;
  cut = false;
  bad.reset();
  std::size_t at = 0;
  for (;;) {
    const char* start = value.c_str() + at;
    char* end = nullptr;
    const long number = std::strtol(start, &end, 10);
    if (end != start) {
      // Tested before the colour itself, so with 255 colours stored a further number only sets
      // cut, even if it is out of range.
      if (colours.size() == kMaxExpoClasses) {
        cut = true;
        break;
      }
      if (!is_series_colour(number)) {
        // One bad colour discards the whole list; the caller tells this from an empty value by bad
        // being set.
        bad = number;
        return {};
      }
      colours.push_back(static_cast<std::uint8_t>(number));
    }
    const std::size_t comma = value.find(',', at);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return colours;
}

// Spreads the upper bounds of each series over 0 to range, replacing bounds the user has typed.
// With range 180 and two colours the first bound is 90 degrees for distribution 0, 2 * asin(0.5) =
// 60 for 1, and 2 * asin(sqrt(0.5)) = 90 for 2.
void expo_class_bounds(std::vector<ExpoColorSeries>& list, double range, int distribution) {
  const double r = range / kDegreesPerRadian;
  for (ExpoColorSeries& s : list) {
    const std::size_t n = s.colours.size();
    s.bounds.assign(n, 0.0);
    // Runs to n inclusive, so the last x is 1 and the last bound equals the range in all three
    // distributions, as asin(1) is half of pi.
    for (std::size_t i = 1; i <= n; ++i) {
      const double x = static_cast<double>(i) / static_cast<double>(n);
      double bound = x * r;
      if (distribution == 1) bound = 2.0 * std::asin(x) * r / kPi;
      if (distribution == 2) bound = 2.0 * std::asin(std::sqrt(x)) * r / kPi;
      s.bounds[i - 1] = bound;
    }
  }
}

std::vector<ExpoColorSeries> load_expo_series(const ExpoSettings& settings) {
  // The built-in series comes first, so the list is never empty and index 0, where the command
  // starts, is valid.
  std::vector<ExpoColorSeries> list{ExpoColorSeries{"Benutzer", {255}, {}}};
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kExpoSection});
  if (IniSection* section = ini_find_section(ini.get(), kExpoSection)) {
    for (const IniLine& line : section->lines) {
      const std::size_t equals = line.text.find('=');
      std::string value = line.text.substr(equals + 1);
      value = value.substr(0, value.find_first_of("\r\n"));
      bool cut = false;
      std::optional<long> bad;
      std::vector<std::uint8_t> colours = parse_expo_colours(value, cut, bad);
      if (bad) {
        ads_printf("\nFarbreihe %s übergangen: die Farbe %ld liegt außerhalb 1 bis 255.", line.key.c_str(),
                   *bad);
        continue;
      }
      // The bounds stay empty until expo_class_bounds below fills them; a series must not be
      // classified before that.
      list.push_back(ExpoColorSeries{line.key, std::move(colours), {}});
      if (cut)
        ads_printf("\nFarbreihe %s: mehr als 255 Farben, die weiteren bleiben unbeachtet.", line.key.c_str());
    }
  }
  expo_class_bounds(list, settings.range, settings.distribution);
  return list;
}

// Azimuth 0 points along +y and grows towards +x. In the horizontal mode with azimuth 0, a normal
// of (1, 0, 0) gives a cosine of 0 and so 90 degrees.
double expo_angle(const ExpoSettings& s, const Vec3& n) {
  if (s.horizontal) {
    // Dividing by the plan length makes the tilt of the face irrelevant here. For a level triangle
    // it is 0 and the quotient is NaN, which expo_class puts into class 1.
    const double h = std::sqrt(n[0] * n[0] + n[1] * n[1]);
    const double cosine = (std::sin(s.azimuth) * n[0] + std::cos(s.azimuth) * n[1]) / h;
    return std::acos(std::clamp(cosine, -1.0, 1.0));  // NaN stays NaN: no plan direction
  }
  // A direction of length 1. The cosine below is not divided by any length, so it relies on the
  // normal having length 1 too.
  const double d[3] = {std::sin(s.azimuth) * std::cos(s.elevation),
                       std::cos(s.azimuth) * std::cos(s.elevation), std::sin(s.elevation)};
  const double cosine = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
  // A zero normal (a degenerate triangle) forms no angle.
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) return NAN;
  // Rounding can push the product slightly past 1, where acos would give NaN; the clamp prevents
  // that.
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// Finds the first class whose bound lies above the angle. With bounds of 30, 60 and 90 degrees, 30
// belongs to class 2 because a bound is exclusive, and 95 passes them all and gives 0. Angles of 0
// and NaN fail the first test and give class 1, whatever the first bound is. A series without
// colours gives 0.
int expo_class(const ExpoColorSeries& series, double angle) {
  const int n = static_cast<int>(series.colours.size());
  int i = 1;
  while (angle > 0 && i <= n && series.bounds[static_cast<std::size_t>(i - 1)] <= angle) ++i;
  return i <= n ? i : 0;
}

void classify_expo_triangles(const ExpoSettings& settings, const ExpoColorSeries& series,
                             std::vector<ExpoTriangle>& triangles) {
  // The bounds are printed as the exclusive upper limits that expo_class applies.
  for (std::size_t i = 0; i < series.colours.size(); ++i)
    ads_printf("\nFarbe: %d für w< %lf", series.colours[i], series.bounds[i] * kDegreesPerRadian);
  for (ExpoTriangle& t : triangles)
    t.class_number = static_cast<std::uint8_t>(expo_class(series, expo_angle(settings, t.normal)));
}

void draw_expo_solids(const ExpoColorSeries& series, const std::vector<ExpoTriangle>& triangles) {
  undo_mark();
  // The solids made from here to end_block_insert are gathered into one block, so the result is a
  // single insert in the drawing.
  begin_anonymous_block();
  for (const ExpoTriangle& t : triangles) {
    // Must come before the colour lookup: class 0 would otherwise index in front of the first
    // colour.
    if (t.class_number == 0 || !t.triangle) continue;
    const DtmPoint* const* c = t.triangle->corners.data();
    if (!c[0] || !c[1] || !c[2]) continue;
    // Heights are set to 0, so the picture is a plan view whatever the relief of the surface.
    const double a[3] = {c[0]->x, c[0]->y, 0}, b[3] = {c[1]->x, c[1]->y, 0}, d[3] = {c[2]->x, c[2]->y, 0};
    // A solid has four corners; giving the third one twice makes it a triangle. The class number
    // less one is the index of the colour.
    ResBufPtr solid(acutBuildList(RTDXF0, "SOLID", 62, static_cast<int>(series.colours[t.class_number - 1u]),
                                  10, a, 11, b, 12, d, 13, d, 0));
    ads_entmake(solid.get());
  }
  const double origin[3] = {0, 0, 0};
  // Inserting at the origin leaves the solids at the coordinates they were built with.
  end_block_insert(origin);
}

// ---- CExpo3dDlg ---------------------------------------------------------------------------------

CExpo3dDlg::CExpo3dDlg(std::vector<ExpoColorSeries>& list, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), list_(list) {
  register_palette_bitmap();
  SetTemplate("Auswertung Expositionsneigung", 330, 240);
  AddControl(kList, "SysListView32", "", kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
             12, 10, 160, 90);
  AddControl(kBound, "Edit", "", kTab | WS_BORDER, 12, 104, 50, 12);
  AddControl(kColour, "Edit", "", kTab | WS_BORDER, 66, 104, 50, 12);
  AddControl(kAdd, "Button", "hinzu", kTab, 12, 120, 50, 14);
  AddControl(kRemove, "Button", "entfernen", kTab, 66, 120, 50, 14);
  AddControl(kAssign, "Button", "zuweisen", kTab, 120, 120, 52, 14);
  AddControl(kPaletteControl, "Static", "#107", WS_VISIBLE | SS_BITMAP, 186, 10, 105, 78);
  AddControl(kPreviewControl, "Static", "", WS_VISIBLE, 295, 14, 24, 24);
  AddControl(kColourTextControl, "Edit", "", kTab | WS_BORDER, 295, 42, 24, 12);
  AddControl(-1, "Static", "Farbreihe", WS_VISIBLE, 12, 142, 60, 10);
  AddControl(kSeriesCombo, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 12, 154, 110, 100);
  AddControl(-1, "Static", "Verteilungsfunktion", WS_VISIBLE, 130, 142, 80, 10);
  AddControl(kDistribution, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 130, 154, 80, 100);
  AddControl(-1, "Static", "Winkelbereich 0 -", WS_VISIBLE, 12, 174, 70, 10);
  AddControl(kRange, "Edit", "", kTab | WS_BORDER, 84, 172, 40, 12);
  AddControl(-1, "Button", "Bereich", WS_VISIBLE | BS_GROUPBOX, 186, 92, 137, 70);
  // WS_GROUP opens the radio group that DDX_Radio reads from kNorth on, so the button order sets
  // mode_radio: 0 for "Nord", 1 for "Raum".
  AddControl(kNorth, "Button", "Nord", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 192, 104, 50, 10);
  AddControl(kSpace, "Button", "Raum", WS_VISIBLE | BS_AUTORADIOBUTTON, 192, 118, 50, 10);
  AddControl(-1, "Static", "H", WS_VISIBLE, 192, 134, 10, 10);
  AddControl(kAzimuth, "Edit", "", kTab | WS_BORDER, 204, 132, 40, 12);
  AddControl(-1, "Static", "V", WS_VISIBLE, 250, 134, 10, 10);
  AddControl(kElevation, "Edit", "", kTab | WS_BORDER, 262, 132, 40, 12);
  AddControl(kDirection, "Button", "3D-Winkel..", kTab, 192, 148, 60, 12);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 270, 170, 50, 20);
  AddControl(kRun, "Button", "Durchführen", kTab | BS_DEFPUSHBUTTON, 7, 218, 70, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 82, 218, 70, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 157, 218, 70, 14);
}

void CExpo3dDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // The angle between a face's normal and the direction is 0 to 180
  // degrees: the classes spread over a positive part of it. The direction
  // turns once around (either way) and up or down at most to the vertical.
  DDX_Text(dx, kRange, range);
  // Each range check directly follows the exchange of its field, because a failed check puts the
  // focus on the control exchanged last.
  DDV_MinMaxDouble(dx, range, 0.01, 180.0);
  DDX_Text(dx, kAzimuth, azimuth);
  DDV_MinMaxDouble(dx, azimuth, -360.0, 360.0);
  DDX_Text(dx, kElevation, elevation);
  DDV_MinMaxDouble(dx, elevation, -90.0, 90.0);
  DDX_Radio(dx, kNorth, mode_radio);
}

ExpoColorSeries* CExpo3dDlg::current_series() {
  // Guards the -1 of an empty selection as well as an index past the end; callers treat null as
  // "no series".
  if (current < 0 || current >= static_cast<int>(list_.size())) return nullptr;
  return &list_[static_cast<std::size_t>(current)];
}

BOOL CExpo3dDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  classes_.init("Abst. Winkel", 70, 140);
  classes_.palette().SetColor(0);
  fill_list();
  auto* series = static_cast<CComboBox*>(GetDlgItem(kSeriesCombo));
  // The combo box has no sort style, so its indices match the list and can be used as current
  // directly.
  for (const ExpoColorSeries& s : list_) series->AddString(ansi_to_wide(s.name).c_str());
  series->SetCurSel(current);
  auto* functions = static_cast<CComboBox*>(GetDlgItem(kDistribution));
  // The order is fixed by expo_class_bounds, which takes the index as 0 linear, 1 sine and 2
  // squared sine.
  for (const char* name : {"Linear", "Sinus", "Sinus²"}) functions->AddString(ansi_to_wide(name).c_str());
  functions->SetCurSel(distribution);
  return TRUE;
}

void CExpo3dDlg::fill_list() {
  ExpoColorSeries* s = current_series();
  if (!s) {
    classes_.fill(nullptr);
    return;
  }
  ExpoClassRows rows(*s);
  classes_.fill(&rows);
}

// The fields into the members; typed angles that are no finite numbers are
// refused with a message.
bool CExpo3dDlg::read_fields() {
  // UpdateData has already shown its own message when a field is refused, so nothing more is said
  // here.
  if (!UpdateData(TRUE)) return false;
  if (std::isfinite(range) && std::isfinite(azimuth) && std::isfinite(elevation)) return true;
  message_box("Ungültige Werte", nullptr, MB_OK);
  return false;
}

void CExpo3dDlg::recompute() {
  // Resets the bounds of every series in the list, not just the one shown, then refreshes the rows
  // and the fields from the members.
  expo_class_bounds(list_, range, distribution);
  fill_list();
  UpdateData(FALSE);
}

void CExpo3dDlg::choose_direction() {
  // The typed values are taken over first; otherwise the refresh at the end would overwrite them
  // with the older members.
  if (!read_fields()) return;
  CViewDirDialog dialog;
  // The direction dialog works in radians, the fields here in degrees, so both angles are
  // converted on the way in and back.
  dialog.azimuth = azimuth / kDegreesPerRadian;
  dialog.elevation = elevation / kDegreesPerRadian;
  if (dialog.DoModal() != IDOK) return;
  azimuth = dialog.azimuth * kDegreesPerRadian;
  elevation = dialog.elevation * kDegreesPerRadian;
  UpdateData(FALSE);
}

BOOL CExpo3dDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == kDistribution) {
    // If a field is refused, distribution keeps its old value and the bounds are not recomputed.
    if (read_fields()) {
      distribution = static_cast<CComboBox*>(GetDlgItem(kDistribution))->GetCurSel();
      recompute();
    }
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == kSeriesCombo) {
    const int chosen = static_cast<CComboBox*>(GetDlgItem(kSeriesCombo))->GetCurSel();
    // Picking the same series again does nothing, so its typed bounds survive; picking another one
    // recomputes the bounds of the whole list.
    if (chosen >= 0 && chosen != current) {
      current = chosen;
      if (read_fields()) recompute();
      // Also needed when the fields were refused, since current has already changed and the rows
      // must show the new series.
      fill_list();
    }
    return TRUE;
  }
  if (code == STN_CLICKED && id == kLogo) {
    open_home_page();
    return TRUE;
  }
  // The adapter is built anew for each message because current may have changed since the last
  // one; without a series the editor gets null.
  std::optional<ExpoClassRows> rows;
  if (ExpoColorSeries* s = current_series()) rows.emplace(*s);
  if (classes_.command(id, code, rows ? &*rows : nullptr)) return TRUE;
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kDirection:
      choose_direction();
      return TRUE;
    case kRun:
      // The dialog closes only with accepted fields, so the caller can copy the members without
      // checking them again.
      if (read_fields()) EndDialog(IDOK);
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CExpo3dDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  ExpoColorSeries* s = current_series();
  std::optional<ExpoClassRows> rows;
  if (s) rows.emplace(*s);
  if (classes_.notify(header, rows ? &*rows : nullptr)) return TRUE;
  return CDialog::OnNotify(wParam, lParam, result);
}

int run_expo_dialog(std::vector<ExpoColorSeries>* list, int* current, int* distribution, bool* horizontal,
                    double* range, double* azimuth, double* elevation) {
  // Each pointer is read before the dialog opens and written after it, so a single null refuses
  // the call.
  if (!list || !current || !distribution || !horizontal || !range || !azimuth || !elevation) {
    message_box("Dialogstart Fehler: ungültige Eingangswerte ", nullptr, MB_OK);
    return 0;
  }
  CExpo3dDlg dialog(*list, acad_main_wnd());
  // Works on copies of the settings, with the angles turned into degrees; the caller's values
  // change only after the dialog was confirmed.
  dialog.current = *current;
  dialog.distribution = *distribution;
  dialog.mode_radio = *horizontal ? 0 : 1;
  dialog.range = *range;
  dialog.azimuth = *azimuth * kDegreesPerRadian;
  dialog.elevation = *elevation * kDegreesPerRadian;
  // IDOK is 1, the value that kRun ends the dialog with.
  if (dialog.DoModal() != 1) return 0;
  *current = dialog.current;
  *distribution = dialog.distribution;
  *horizontal = dialog.mode_radio == 0;
  *range = dialog.range;
  *azimuth = dialog.azimuth / kDegreesPerRadian;
  *elevation = dialog.elevation / kDegreesPerRadian;
  return 1;
}

int cmd_exposition_3d() {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_printf("\nKeine RELIEF-Flächen vorhanden. Abbruch.");
    return 0;
  }
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return 0;
  }
  // The result is judged by the triangle pointer below, not by the returned bits.
  load_surface_data(surface, kLoadPoints | kLoadTriangles);
  if (!surface->triangles) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return 0;
  }
  undo_mark();
  if (surface->triangles->count() == 0) return 0;
  ads_printf("\nBerechne Flächennormalen...");
  std::vector<ExpoTriangle> triangles;
  triangles.reserve(surface->triangles->count());
  for (const DtmTriangle& t : surface->triangles->triangles()) {
    ExpoTriangle e;
    // Points into the surface's own triangles, so these must not be changed or reloaded before the
    // solids are drawn.
    e.triangle = &t;
    triangle_normal(&t, e.normal);
    triangles.push_back(e);
  }
  ads_printf("\n%d Flächennormalen berechnet.\n", static_cast<int>(triangles.size()));
  ExpoSettings& s = expo_settings();
  // Uses the range and distribution of the previous run, so the dialog opens with bounds that fit
  // its fields.
  std::vector<ExpoColorSeries> list = load_expo_series(s);
  int current = 0;
  const int result =
      run_expo_dialog(&list, &current, &s.distribution, &s.horizontal, &s.range, &s.azimuth, &s.elevation);
  // Printed after a cancelled dialog too, then with the unchanged settings; the angles appear in
  // radians.
  if (s.horizontal)
    ads_printf("\nNordrichtung:%lf", s.azimuth);
  else
    ads_printf("\nNordrichtung:%lf Z-Achse:%lf", s.azimuth, s.elevation);
  if (result == 1) {
    // Classes have to be assigned before drawing, and both steps must use the same series, as a
    // class number is an index into its colours.
    classify_expo_triangles(s, list[static_cast<std::size_t>(current)], triangles);
    draw_expo_solids(list[static_cast<std::size_t>(current)], triangles);
  }
  return result;
}

}  // namespace ov::terrain

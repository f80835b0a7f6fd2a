/*
 * Computes the volume between two surfaces from cross profiles set at a fixed spacing along a
 * picked axis. The dialog loop gathers surfaces, axis and options; the command then checks them,
 * loads both TINs and clips the axis to the two hulls. For each station along the clipped axis a
 * line square to it is cut through both surfaces, and the pairs of sections feed the volume sums,
 * the report file and the stacked plots. The settings live in one shared object that the dialog
 * loop writes and volume_from_profiles reads, so the dialog has to finish first.
 */
#include "terrain/earthworks/VolumeProfileCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/FileDialog.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileComputation.h"
#include "terrain/profiles/ProfileDialogs.h"
#include "terrain/profiles/ProfilePlot.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr const char* kVolumeProfileTitle = "Volumenberechnung aus Querprofilen";
constexpr const char* kVolumeFileFilter = "Volumen-Datei (*.txt)|*.txt| Alle Dateien (*.*)|*.*||";
constexpr int kScreenColour = 3;
// How far inside both hulls a profile line ends.
constexpr double kProfileInset = 0.001;

// The dialog's pick of a surface by an entity on its layer; the old choice
// after Esc.
DtmSurface* pick_surface_or_keep(DtmSurface* old) {
  // The pick writes to its argument only on success, so after Esc the copy still holds the old
  // surface.
  DtmSurface* picked = old;
  pick_surface_by_element(picked, nullptr, kVolumeProfileTitle);
  return picked;
}

// Draws a temporary vector on the screen; nothing is added to the drawing.
void grdraw(const double a[3], const double b[3], int colour) {
  const double from[3] = {a[0], a[1], a[2]};
  const double to[3] = {b[0], b[1], b[2]};
  acedGrDraw(from, to, colour, 0);
}

// The section of one surface along the profile line from e1 to e2 (stations
// from -tl to -tr), in profile coordinates: x the station, y the height, z
// the former plan x. Null when the section fails.
VertexList section_of(DtmSurface& surface, const double e1[3], const double e2[3], double tl, double tr,
                      bool draw_3d) {
  // Begins with a line of just two vertices, the ends of the profile, and lets section_through_tin
  // work the surface into it. Offsets count positive to the left of the axis and stations positive
  // to the right, hence the minus signs: an end 10 to the left gets station -10.
  StationVertex* a = new_vertex();
  a->x = e1[0];
  a->y = e1[1];
  a->station = -tl;
  a->kind = kSourceVertex;
  StationVertex* b = new_vertex();
  b->x = e2[0];
  b->y = e2[1];
  b->station = -tr;
  b->kind = kSourceVertex;
  a->next = b;
  VertexList line(a);
  if (!section_through_tin(line.get(), &surface)) return nullptr;
  // The 3D line has to be drawn before the loop below, while the vertices still hold plan
  // coordinates and heights.
  if (draw_3d) {
    ads_name made;
    draw_profile_polyline(line.get(), made);
  }
  // The order of the assignments matters, as each one overwrites the source of another. A vertex
  // at plan (100, 50) with height 312.4 and station -5 becomes (-5, 312.4, 100); the plan y is
  // given up.
  for (StationVertex* v = line.get(); v; v = v->next) {
    const double plan_x = v->x;
    v->x = v->station;
    v->y = v->z;
    v->z = plan_x;
  }
  return line;
}

// The stations and heights the recorded profiles cover, for their plots.
struct PlotRange {
  // The limits start inside out, so that the first profile taken replaces all four.
  double min_left = 1e99;
  double max_right = -1e99;
  double min_height = 1e99;
  double max_height = -1e99;
  void take(double left, double right, const ProfileRecord& record) {
    min_left = std::min(min_left, left);
    max_right = std::max(max_right, right);
    // The heights are read from y because section_of has already turned the vertices into profile
    // coordinates.
    for (const StationVertex* line : {record.computed.get(), record.reference.get()})
      for (const StationVertex* v = line; v; v = v->next) {
        min_height = std::min(min_height, v->y);
        max_height = std::max(max_height, v->y);
      }
  }
};

// Declared ahead because volume_from_profiles calls it, while its body stands further down.
void plot_profile_pairs(const std::vector<ProfileRecord>& profiles, const PlotRange& range,
                        DtmSurface& computed, DtmSurface& reference);

// The plot settings of this command, kept while the module is loaded.
ProfilePlotSettings& volume_plot_settings() {
  // The lambda runs once, at the first call. Later changes through the reference stay, including
  // the insertion point and sizes that each plotting run sets anew.
  static ProfilePlotSettings settings = [] {
    ProfilePlotSettings s;
    s.title = " ";
    s.block_name = " ";
    s.plot_gap = 1.0;  // here the gap between two stacked plots
    return s;
  }();
  return settings;
}

}  // namespace

// One object for the whole module: the command passes it to the dialog loop, and
// volume_from_profiles fetches it again by this call.
VolumeProfileSettings& volume_profile_settings() {
  static VolumeProfileSettings settings;
  return settings;
}

// ---- CVolProfDialog -------------------------------------------------------------------

CVolProfDialog::CVolProfDialog(const VolumeProfileSettings& settings, const VolumeProfileInput& in,
                               CWnd* parent)
    : TerrainDialog(kTemplateId, parent), values(settings), input(in) {
  SetTemplate("Volumenberechnung aus Querprofilen", 300, 210);
  AddControl(-1, "Button", "Abrechnungsfläche", WS_VISIBLE | BS_GROUPBOX, 7, 7, 286, 32);
  AddControl(kComputed, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 19, 200, 80);
  AddControl(kPickComputed, "Button", "Element >>", kTab, 222, 18, 64, 14);
  AddControl(-1, "Button", "Bezug", WS_VISIBLE | BS_GROUPBOX, 7, 44, 286, 32);
  AddControl(kReference, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 56, 200, 80);
  AddControl(kPickReference, "Button", "Element >>", kTab, 222, 55, 64, 14);
  AddControl(kAxis, "Button", "<< Achse", kTab, 14, 84, 64, 14);
  AddControl(-1, "Static", "Profilabstand", WS_VISIBLE, 90, 86, 60, 10);
  AddControl(kSpacing, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 150, 84, 64, 12);
  AddControl(kPlots, "Button", "Profilpläne", kTab | BS_AUTOCHECKBOX, 14, 106, 90, 12);
  AddControl(kBaseLines, "Button", "2D-Grundlinien", kTab | BS_AUTOCHECKBOX, 14, 120, 90, 12);
  AddControl(kLines3d, "Button", "3D-Profillinien", kTab | BS_AUTOCHECKBOX, 14, 134, 90, 12);
  AddControl(kWriteFile, "Button", "Datei", kTab | BS_AUTOCHECKBOX, 14, 152, 50, 12);
  AddControl(kFileName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 151, 144, 12);
  AddControl(kBrowse, "Button", "Datei..", kTab, 222, 150, 64, 14);
  // Its own id instead of IDOK keeps the dialog open until start() has accepted the entries.
  AddControl(kStart, "Button", "Start", kTab | BS_DEFPUSHBUTTON, 7, 188, 64, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 78, 188, 64, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 149, 188, 64, 14);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_NOTIFY, 240, 166, 50, 36);
}

BOOL CVolProfDialog::OnInitDialog() {
  // The members must be set before the base class call, which transfers them to the controls.
  plots_ = values.plots;
  base_lines_ = values.base_lines;
  lines_3d_ = values.lines_3d;
  write_file_ = values.write_file;
  file_name_ = ansi_to_wide(values.file_name).c_str();
  CDialog::OnInitDialog();
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kComputed)), input.computed);
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kReference)), input.reference);
  return TRUE;
}

void CVolProfDialog::DoDataExchange(CDataExchange* dx) {
  // Spacing is exchanged directly with values. The lower limit of 0.1 keeps it positive, as
  // stepping along the axis requires.
  DDX_Text(dx, kSpacing, values.spacing);
  DDV_MinMaxDouble(dx, values.spacing, 0.1, 1e10);
  DDX_Check(dx, kPlots, plots_);
  DDX_Check(dx, kBaseLines, base_lines_);
  DDX_Check(dx, kLines3d, lines_3d_);
  DDX_Check(dx, kWriteFile, write_file_);
  DDX_Text(dx, kFileName, file_name_);
}

DtmSurface* CVolProfDialog::chosen(int combo) const {
  return surface_of_combo(static_cast<const CComboBox*>(GetDlgItem(combo)));
}

// Copies the two list selections into input. It reads the controls, so it has to run before
// EndDialog.
void CVolProfDialog::take_surfaces() {
  input.computed = chosen(kComputed);
  input.reference = chosen(kReference);
}

// Checks just the entries and the first surface. A missing reference, two equal surfaces or a
// missing axis are found by the command after the dialog has closed.
void CVolProfDialog::start() {
  if (!UpdateData(TRUE)) return;
  if (!chosen(kComputed)) {
    message_box("Keine Fläche gewählt !", kVolumeProfileTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  take_surfaces();
  values.plots = plots_ != 0;
  values.base_lines = base_lines_ != 0;
  values.lines_3d = lines_3d_ != 0;
  values.write_file = write_file_ != 0;
  values.file_name = wide_to_ansi(file_name_.GetString());
  EndDialog(IDOK);
}

void CVolProfDialog::browse() {
  const std::string filter = ansi_to_wide(kVolumeFileFilter);
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  // Only the edit field changes here; file_name_ follows with the next UpdateData(TRUE).
  SetDlgItemText(kFileName, dialog.GetPathName().GetString());
}

BOOL CVolProfDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kPickComputed:
      EndDialog(kPickComputedResult);
      return TRUE;
    case kPickReference:
      EndDialog(kPickReferenceResult);
      return TRUE;
    case kAxis:
      // The axis is picked with the dialog closed, so the list selections are saved first and the
      // next showing can preselect them.
      take_surfaces();
      EndDialog(kPickAxisResult);
      return TRUE;
    case kBrowse:
      browse();
      return TRUE;
    case kStart:
      start();
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    case kLogo:
      open_home_page();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// ---- the command ----------------------------------------------------------------------

int run_volume_profile_dialog(VolumeProfileSettings& settings, VolumeProfileInput& input) {
  // Works on a copy, so that a cancel leaves the shared settings alone. The surfaces and axis in
  // input, by contrast, are updated pick by pick.
  VolumeProfileSettings values = settings;
  for (;;) {
    // Each round builds a new dialog from the values and input gathered so far, because an element
    // or axis pick has ended the one before.
    CVolProfDialog dialog(values, input, acad_main_wnd());
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
      settings = dialog.values;
      input = dialog.input;
      return 1;
    }
    values = dialog.values;
    switch (result) {
      case CVolProfDialog::kPickComputedResult:
        input.computed = pick_surface_or_keep(input.computed);
        break;
      case CVolProfDialog::kPickReferenceResult:
        input.reference = pick_surface_or_keep(input.reference);
        break;
      case CVolProfDialog::kPickAxisResult: {
        input.computed = dialog.input.computed;
        input.reference = dialog.input.reference;
        ads_point start, target;
        // The axis is stored after both points are known; giving up at either prompt keeps an axis
        // picked earlier. The first point serves as base for the second prompt.
        if (ads_getpoint(nullptr, "\nStartpunkt:", start) != RTNORM) break;
        if (ads_getpoint(start, "\nZielpunkt:", target) != RTNORM) break;
        input.start[0] = start[0];
        input.start[1] = start[1];
        // The axis is a line in plan, so its heights are set to 0 whatever the picked points had.
        input.start[2] = 0.0;
        input.target[0] = target[0];
        input.target[1] = target[1];
        input.target[2] = 0.0;
        input.axis_picked = true;
        break;
      }
      // Any other end code, such as that of the cancel button, ends the loop without touching the
      // settings.
      default:
        return 0;
    }
  }
}

void volume_from_profiles(DtmSurface& computed, DtmSurface& reference, const double start[3],
                          const double end[3], double spacing) {
  // Expects both surfaces with their TIN loaded and their hull present, since the hulls are
  // dereferenced without a test; the command checks this before the call.
  const VolumeProfileSettings& settings = volume_profile_settings();
  const double length = std::hypot(end[0] - start[0], end[1] - start[1]);
  // Written as a negated comparison so that a length that is not a number is turned away too,
  // before it is divided by.
  if (!(length > 0.0)) return;
  // u points along the axis and left is u turned by 90 degrees counter-clockwise. An axis from (0,
  // 0) to (30, 40) has length 50, u (0.6, 0.8) and left (-0.8, 0.6).
  const PlanXY u{(end[0] - start[0]) / length, (end[1] - start[1]) / length};
  const PlanXY left{-u.y, u.x};
  std::string layer;
  read_text_variable("CLAYER", layer);
  std::vector<ProfileRecord> profiles;
  PlotRange range;
  for (double s : profile_stations(length, spacing)) {
    const PlanXY p{start[0] + s * u.x, start[1] + s * u.y};
    // The crossings are offsets from p along left, with positive values on the left side of the
    // axis.
    const HullCrossing c1 = profile_hull_crossing(*computed.hull, p, u);
    const HullCrossing c2 = profile_hull_crossing(*reference.hull, p, u);
    // A profile line that misses a side of either hull has no ends to draw.
    if (!c1.first || !c1.second || !c2.first || !c2.second) continue;
    // Takes the nearer crossing on each side, so that the profile lies within both hulls. With
    // left crossings at 12 and 10 and right ones at -15 and -8, tl is 10 and tr is -8: the profile
    // runs from station -10 to 8.
    const double tl = std::min(*c1.first, *c2.first);
    const double tr = std::max(*c1.second, *c2.second);
    // The inset pulls both ends towards the axis, to offsets 9.999 and -7.999 in that example. It
    // is subtracted on the left and added on the right because the right offsets run the other
    // way.
    const double e1[3] = {p.x + (tl - kProfileInset) * left.x, p.y + (tl - kProfileInset) * left.y, 0.0};
    const double e2[3] = {p.x + (tr + kProfileInset) * left.x, p.y + (tr + kProfileInset) * left.y, 0.0};
    grdraw(e1, e2, kScreenColour);
    // Unlike the screen vector above, this line becomes an entity of the drawing, on the current
    // layer.
    if (settings.base_lines)
      ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "LINE", 8, layer.c_str(), 10, e1, 11, e2, 0)).get());
    ProfileRecord record;
    record.station = s;
    // Both sections get the same ends and the same station range, so their heights can be compared
    // station by station.
    record.computed = section_of(computed, e1, e2, tl, tr, settings.lines_3d);
    record.reference = section_of(reference, e1, e2, tl, tr, settings.lines_3d);
    // A profile counts only as a pair: if one section fails, the station is left out of the
    // volumes, the report and the plots.
    if (!record.computed || !record.reference) continue;
    // The range must be taken before the move in the next line, which empties the record's lists.
    range.take(-tl, -tr, record);
    profiles.push_back(std::move(record));
  }
  const ProfileVolumeTotals totals = profile_volumes(profiles);
  ads_printf("\nVges:%12.3lf Vauf:%12.3lf Vab:%12.3lf", totals.v, totals.vd, totals.ve);
  // A failed write is reported and no more; the totals are already printed and the plots still
  // follow.
  if (settings.write_file) {
    const std::string bytes = to_text_mode(profile_volume_report(profiles, computed.name, reference.name));
    if (!ansi_write_file(settings.file_name.c_str(), bytes))
      ads_printf("\nDie Datei %s ist nicht geschrieben: %s.", settings.file_name.c_str(),
                 ansi_write_failure(settings.file_name.c_str()).c_str());
  }
  if (settings.plots) plot_profile_pairs(profiles, range, computed, reference);
}

namespace {

// One plot per profile, the computed surface's line and the reference's,
// stacked upwards from the point the user gives.
void plot_profile_pairs(const std::vector<ProfileRecord>& profiles, const PlotRange& range,
                        DtmSurface& computed, DtmSurface& reference) {
  // Without profiles the range still holds its inside-out start values, and the sizes below would
  // be meaningless.
  if (profiles.empty()) return;
  ProfilePlotSettings& plot = volume_plot_settings();
  ads_point at;
  if (ads_getpoint(nullptr, "\nEinfügepunkt für die Profile:", at) != RTNORM) return;
  copy_point3(plot.insertion, at);
  // Width and height get a tenth more than the profiles cover: stations from -10 to 8 span 18 and
  // give a width of 19.8. One size for all plots keeps the stack even.
  plot.profile_width = (range.max_right - range.min_left) * 1.1;
  plot.profile_height = (range.max_height - range.min_height) * 1.1;
  // The lowest height of all profiles becomes the common horizon, so no line falls below it.
  plot.horizon = range.min_height;
  plot.total_width = plot.profile_width + (plot.separation ? 10.0 * plot.surface_text_height : 0.0);
  // Each kind of label adds 2 to k. With both kinds and an annotation height of 0.2 the plot grows
  // by 8 * 0.2 * 4 = 6.4.
  const int k = (plot.distance_labels ? 2 : 0) + (plot.height_labels ? 2 : 0);
  plot.total_height = plot.profile_height + 8.0 * plot.annotation_height * k;
  // Runs after the sizes are worked out, so that the options start from them, and before the loop,
  // which plots with the resulting settings.
  run_profile_options("Qprof_options", plot);
  for (const ProfileRecord& record : profiles) {
    ProfileList pair(2);
    pair[0].surface = &computed;
    // The records are const here, so each plot gets its own copies of the two lines.
    pair[0].vertices = copy_vertex_list(record.computed.get());
    pair[0].colour = layer_colour(computed.layer);
    pair[1].colour = layer_colour(reference.layer);
    pair[0].title = format_text("Station %s", format_station(record.station).c_str());
    pair[1].surface = &reference;
    pair[1].vertices = copy_vertex_list(record.reference.get());
    plot_profiles(pair, plot);
    // Moves the insertion point up for the next plot: a total height of 26.4 with a gap of 1 puts
    // it 27.4 higher.
    plot.insertion[1] += plot.total_height + plot.plot_gap;
    // Tested after each plot, so a break by the user leaves whole plots behind.
    if (acedUsrBrk()) break;
  }
}

}  // namespace

int cmd_volume_from_profiles() {
  // The surface list is read in before the test below, which would otherwise judge a list not yet
  // filled.
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_printf("\nKeine RELIEF Flächen definiert.Abbruch.");
    return RTNORM;
  }
  VolumeProfileInput input;
  VolumeProfileSettings& settings = volume_profile_settings();
  if (!run_volume_profile_dialog(settings, input)) {
    ads_printf("**ABBRUCH");
    return RTNORM;
  }
  if (!input.computed) {
    ads_printf("\nKeine Fläche 1 gewählt !");
    return RTNORM;
  }
  if (!input.reference) {
    ads_printf("\nKeine Fläche 2 gewählt !");
    return RTNORM;
  }
  // The volume comes from the difference between two surfaces, so the same surface twice is turned
  // away before anything is loaded.
  if (input.computed == input.reference) {
    ads_printf("\nAus gleichen Flächen kann kein Profil abgeleitet werden!");
    return RTNORM;
  }
  if (!input.axis_picked) {
    ads_printf("\nKeine Achse gewählt !");
    return RTNORM;
  }
  ads_printf("\nOberfläche   :%s", input.computed->name.c_str());
  ads_printf("\nBezugsfläche :%s", input.reference->name.c_str());
  ads_printf("\nAchse von: %lf %lf %lf", input.start[0], input.start[1], input.start[2]);
  ads_printf("\nAchse bis: %lf %lf %lf", input.target[0], input.target[1], input.target[2]);
  ads_printf("\nAbstand Profile: %lf", settings.spacing);
  // Both surfaces are loaded before either result is tested. Of the parts asked for, the triangle
  // bit is the one that decides.
  const std::uint32_t loaded1 = load_surface_data(input.computed, kLoadTin);
  const std::uint32_t loaded2 = load_surface_data(input.reference, kLoadTin);
  if (!(loaded1 & kLoadTriangles)) {
    ads_alert("\nFür Fläche 1 noch kein TIN erzeugt! ** Abbruch **");
    return RTNORM;
  }
  if (!(loaded2 & kLoadTriangles)) {
    ads_alert("\nFür Fläche 2 noch kein TIN erzeugt! ** Abbruch **");
    return RTNORM;
  }
  // The hulls are needed twice, for clipping the axis and for the ends of each profile, and both
  // places dereference them.
  if (!input.computed->hull || !input.reference->hull) {
    ads_printf("\nKeine Umringsinformation");
    return RTNORM;
  }
  const PlanXY a{input.start[0], input.start[1]};
  const PlanXY b{input.target[0], input.target[1]};
  // Limits the axis to the stretch that both hulls allow. The result is given as distances from
  // the picked start point; none means there is nothing to measure.
  const auto stretch = clip_axis_to_hulls(a, b, *input.computed->hull, *input.reference->hull);
  if (!stretch) {
    ads_printf("\nKeine Achse gewählt !");
    return RTNORM;
  }
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const PlanXY u{(b.x - a.x) / length, (b.y - a.y) / length};
  ads_printf("\n%lf %lf", stretch->start, stretch->end);
  // An axis from (0, 0) to (100, 0) with a stretch from 12.5 to 80 yields the end points (12.5, 0)
  // and (80, 0). Stations are counted from this clipped start and not from the picked one.
  const double from[3] = {a.x + stretch->start * u.x, a.y + stretch->start * u.y, 0.0};
  const double to[3] = {a.x + stretch->end * u.x, a.y + stretch->end * u.y, 0.0};
  grdraw(from, to, kScreenColour);
  volume_from_profiles(*input.computed, *input.reference, from, to, settings.spacing);
  return RTNORM;
}

}  // namespace ov::terrain

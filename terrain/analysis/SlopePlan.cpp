/*
 * Sorts the triangles of a surface into slope classes, draws each classed one as a filled triangle
 * or an arrow, and adds up plan areas per class. One parameter record, kept between runs, carries
 * the class list, mode, arrow size and last areas from the dialog to the command and on to the
 * legend. The dialog changes the class list in that record directly, through a small adapter over
 * the plain add, remove and assign functions, while mode and arrow size are copied back only on
 * confirmation. The legend must come after the triangle loop, since it reads the areas stored
 * there.
 */
#include "terrain/analysis/SlopePlan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Printf.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/exchange/colortable/ColorSeries.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr const char* kArrowBlock = "DTM_GPLG";

// A star anywhere in the text counts, so "5*" is read as "*" and not as 5.
bool has_star(const std::string& text) { return text.find('*') != std::string::npos; }

// Percent: a million is a slope of 89.99 degrees.
constexpr double kLargestSlopeBound = 1e6;

// The bound of the fields as "hinzu" and "zuweisen" read it.
double bound_from_text(const std::string& text) {
  // Only a star can yield -1, because typed negatives are raised to 0; that keeps the negative
  // value free as the mark for "*". Text without a leading number also gives 0, as atof does.
  if (has_star(text)) return -1.0;
  const double bound = std::atof(text.c_str());
  return bound < 0.0 ? 0.0 : bound;
}

// Above `bound` for ordering: a "*" entry lies above every bound.
bool lies_above(const SlopeClass& entry, double bound) { return entry.bound < 0.0 || entry.bound > bound; }

std::string colour_argument(int colour) { return colour < 0 ? "*" : std::to_string(colour); }

// The class list as the list editor shows and changes it.
class SlopeClassRows : public ClassRows {
 public:
  // Keeps a reference, so each edit reaches the caller's vector at once; the vector must outlive
  // the adapter.
  explicit SlopeClassRows(std::vector<SlopeClass>& classes) : classes_(classes) {}
  std::size_t count() const override { return classes_.size(); }
  std::string value_text(std::size_t row) const override { return slope_bound_text(classes_[row].bound); }
  std::string colour_text(std::size_t row) const override { return slope_colour_text(classes_[row].colour); }
  int colour(std::size_t row) const override { return classes_[row].colour; }
  int star_colour() const override { return -1; }
  // A "*" bound added brings the "*" colour with it; assigned, it keeps the typed one.
  bool colour_needed(const std::string& value, bool adding) const override {
    // add_slope_class never reads the colour of a "*" bound, whereas assign_slope_class reads it
    // for every bound and refuses the change if it is invalid.
    return !(adding && has_star(value));
  }
  // A slope in percent; "*" stands above every bound.
  bool value_range(const std::string& value, double& low, double& high) const override {
    // The limits are filled in either way; false tells that a "*" has no number to hold against
    // them.
    low = 0.0, high = kLargestSlopeBound;
    return !has_star(value);
  }
  void add(const std::string& value, int colour) override {
    add_slope_class(classes_, value, colour_argument(colour));
  }
  void remove(std::size_t row) override { remove_slope_class(classes_, static_cast<int>(row)); }
  void assign(std::size_t row, const std::string& value, int colour) override {
    assign_slope_class(classes_, static_cast<int>(row), value, colour_argument(colour));
  }

 private:
  std::vector<SlopeClass>& classes_;
};

}  // namespace

// The record starts empty and is created on first use. It is handed out by reference so that
// choose_slope_classes can fill it or empty it again.
std::optional<SlopePlanParams>& slope_plan_params() {
  static std::optional<SlopePlanParams> params;
  return params;
}

std::string slope_bound_text(double bound) {
  if (bound < 0.0) return "*";
  char text[64];
  std::snprintf(text, sizeof text, "%6.2lf", bound);
  return text;
}

std::string slope_colour_text(int colour) { return colour < 0 ? "*" : std::to_string(colour); }

bool add_slope_class(std::vector<SlopeClass>& classes, const std::string& bound_text,
                     const std::string& colour_text) {
  const double bound = bound_from_text(bound_text);
  int colour = -1;
  // The colour text matters only for a numeric bound; with "*" the colour stays -1 whatever was
  // typed.
  if (bound >= 0.0 && !read_typed_colour(colour_text, -1, colour)) return false;
  // The comparison is exact: "10" and "10.00" are the same bound, but 10.001 is a separate entry
  // although the list shows it as 10.00. A second "*" is refused as well, since both are stored as
  // -1.
  for (const SlopeClass& c : classes)
    if (c.bound == bound) return false;
  // A new bound goes before the first entry above it, which keeps an ascending list ascending.
  // With 0, 10, * a new 5 stops at 10 and gives 0, 5, 10, *. A "*" goes to the end.
  auto at = classes.end();
  if (bound >= 0.0)
    for (auto it = classes.begin(); it != classes.end(); ++it)
      if (lies_above(*it, bound)) {
        at = it;
        break;
      }
  classes.insert(at, SlopeClass{bound, static_cast<short>(colour), 0.0});
  return true;
}

bool remove_slope_class(std::vector<SlopeClass>& classes, int row) {
  // Row 0 stays, so removing can never empty the list. A row of -1 is refused too.
  if (row <= 0 || row >= static_cast<int>(classes.size())) return false;
  classes.erase(classes.begin() + row);
  return true;
}

bool assign_slope_class(std::vector<SlopeClass>& classes, int row, const std::string& bound_text,
                        const std::string& colour_text) {
  int colour = -1;
  // Row and colour are both checked before anything is written, so a refused call leaves the old
  // bound and colour together.
  if (row < 0 || row >= static_cast<int>(classes.size()) || !read_typed_colour(colour_text, -1, colour))
    return false;
  SlopeClass& c = classes[static_cast<std::size_t>(row)];
  c.bound = bound_from_text(bound_text);
  c.colour = static_cast<short>(colour);
  return true;
}

// Takes the first entry that fits. With 0, 10, * a slope of 7 lies above 0 and below 10 and gives
// entry 0; a slope of 15 fails there because 10 is not above it, then gives entry 1, whose next
// entry is "*". With only 0 and 10 in the list, 15 finds no entry above it and the result is -1.
int slope_class_of(const std::vector<SlopeClass>& classes, double slope) {
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const SlopeClass& c = classes[i];
    if (c.bound < 0.0) return static_cast<int>(i);
    if (slope > c.bound && i + 1 < classes.size() && lies_above(classes[i + 1], slope))
      return static_cast<int>(i);
  }
  return -1;
}

// ---- CGflDialog -----------------------------------------------------------------------------

CGflDialog::CGflDialog(SlopePlanParams& params, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), params_(params) {
  register_palette_bitmap();
  SetTemplate("Auswertung Gefälle", 330, 200);
  AddControl(-1, "Button", "Intervalle", WS_VISIBLE | BS_GROUPBOX, 7, 5, 170, 150);
  AddControl(kList, "SysListView32", "", kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
             12, 15, 160, 90);
  AddControl(kBound, "Edit", "", kTab | WS_BORDER, 12, 110, 50, 12);
  AddControl(kColour, "Edit", "", kTab | WS_BORDER, 66, 110, 50, 12);
  AddControl(kAdd, "Button", "hinzu", kTab, 12, 128, 50, 14);
  AddControl(kRemove, "Button", "entfernen", kTab, 66, 128, 50, 14);
  AddControl(kAssign, "Button", "zuweisen", kTab, 120, 128, 52, 14);
  AddControl(-1, "Button", "Farbe", WS_VISIBLE | BS_GROUPBOX, 182, 5, 141, 84);
  AddControl(kPaletteControl, "Static", "#107", WS_VISIBLE | SS_BITMAP, 186, 11, 105, 78);
  AddControl(kPreviewControl, "Static", "", WS_VISIBLE, 295, 15, 24, 24);
  AddControl(kColourTextControl, "Edit", "", kTab | WS_BORDER, 295, 43, 24, 12);
  AddControl(-1, "Button", "Erzeugen", WS_VISIBLE | BS_GROUPBOX, 182, 92, 141, 63);
  // WS_GROUP here and its absence on the next button make the two one radio group. DDX_Radio
  // numbers the buttons in creation order, so swapping these lines would swap the meaning of
  // mode_radio.
  AddControl(kArrows, "Button", "Pfeile", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 188, 104, 60, 10);
  AddControl(kFilled, "Button", "Flächen", WS_VISIBLE | BS_AUTORADIOBUTTON, 188, 118, 60, 10);
  AddControl(-1, "Static", "Pfeilgröße", WS_VISIBLE, 188, 136, 50, 10);
  AddControl(kArrowSize, "Edit", "", kTab | WS_BORDER, 240, 134, 50, 12);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 270, 160, 50, 20);
  AddControl(kRun, "Button", "Durchführen", kTab | BS_DEFPUSHBUTTON, 7, 178, 70, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 82, 178, 70, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 157, 178, 70, 14);
  // The radio index runs opposite to the stored mode: arrows are index 0 but a mode other than 0.
  // choose_slope_classes turns it back.
  mode_radio = params.mode != 0 ? 0 : 1;
  arrow_size = params.arrow_size;
}

void CGflDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, kArrows, mode_radio);
  DDX_Text(dx, kArrowSize, arrow_size);
  // The arrows' block is scaled by the size: when arrows are drawn, one so
  // large (either way) that the arrows leave any drawing is refused; one
  // that is not positive draws size 1.
  if (mode_radio == 0) DDV_MinMaxDouble(dx, arrow_size, -1e6, 1e6);
}

BOOL CGflDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The columns are set up before the rows are filled in.
  classes_.init("Neigungswert [%]", 70, 140);
  fill_list();
  return TRUE;
}

void CGflDialog::fill_list() {
  SlopeClassRows rows(params_.classes);
  classes_.fill(&rows);
}

BOOL CGflDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // STN_CLICKED and BN_CLICKED have the same value, 0, so the control id is what tells the logo
  // from a button.
  if (code == STN_CLICKED && id == kLogo) {
    open_home_page();
    return TRUE;
  }
  SlopeClassRows rows(params_.classes);
  // The list editor gets each command first; the buttons for adding, removing and assigning
  // therefore have no case in the switch below.
  if (classes_.command(id, code, &rows)) return TRUE;
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kRun:
      // UpdateData fails when the arrow size is no number or, with arrows chosen, out of range;
      // the dialog then stays open with its entries.
      if (UpdateData(TRUE)) EndDialog(IDOK);
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CGflDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  SlopeClassRows rows(params_.classes);
  if (classes_.notify(reinterpret_cast<const NMHDR*>(lParam), &rows)) return TRUE;
  return CDialog::OnNotify(wParam, lParam, result);
}

int choose_slope_classes(std::optional<SlopePlanParams>& params) {
  const bool made = !params;
  // A new record starts with the default entries 0 and "*", which give the dialog one class to
  // show.
  if (made) params.emplace();
  // The dialog works on the record itself. After a cancel, class edits in an older record
  // therefore remain, while its mode and arrow size keep their former values.
  CGflDialog dialog(*params, acad_main_wnd());
  if (dialog.DoModal() != IDOK) {
    if (made) params.reset();
    return 0;
  }
  params->mode = static_cast<short>(dialog.mode_radio == 0 ? 1 : 0);
  params->arrow_size = dialog.arrow_size;
  return 1;
}

// ---- the plan ---------------------------------------------------------------------------------

namespace {

void make_arrow_block() {
  // An existing definition is used as it stands, so the block is made at most once per drawing.
  ResBufPtr found(ads_tblsearch("BLOCK", kArrowBlock, 0));
  if (found) return;
  // The arrow is one unit long and points along +X from its origin. An insert's scale is thus the
  // arrow's length in drawing units, and its rotation is the arrow's heading.
  const double origin[3] = {0, 0, 0}, tip[3] = {1, 0, 0}, left[3] = {0.5, -0.1, 0}, right[3] = {0.5, 0.1, 0};
  const double up[3] = {0, 0, 1};
  ResBufPtr block(acutBuildList(RTDXF0, "BLOCK", 2, kArrowBlock, 8, "0", 70, 66, 10, origin, 0));
  // Colour 0 means BYBLOCK: line and head take the colour of each insert, so one definition serves
  // all classes.
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 8, "0", 62, 0, 10, origin, 11, tip, 0));
  ResBufPtr head(
      acutBuildList(RTDXF0, "SOLID", 8, "0", 62, 0, 10, tip, 11, left, 12, right, 13, right, 210, up, 0));
  ResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", 0));
  // ads_entmake builds a block from consecutive calls, so the header must come first and ENDBLK
  // last.
  for (const ResBufPtr* part : {&block, &line, &head, &end}) ads_entmake(part->get());
}

void draw_legend(const SlopePlanParams& params) {
  ads_printf("\nLegende zeichnen");
  ads_point at;
  if (ads_getpoint(nullptr, "\nLegende Einfügepunkt:", at) != RTNORM) return;
  const double h = read_real_variable("TEXTSIZE");
  begin_anonymous_block();
  // Positions are relative to the block's origin, as the picked point is used only for the insert.
  // Rows stack upwards by 1.7 text heights and the total goes below them: with a height of 2.5 the
  // rows lie at 0, 4.25 and 8.5, their texts start at x = 4, and the total lies at -4.25.
  double y = 0.0;
  const auto& classes = params.classes;
  for (std::size_t i = 0; i + 1 < classes.size(); ++i) {
    const SlopeClass& c = classes[i];
    const double next = classes[i + 1].bound;
    const std::string text =
        next >= 0.0 ? formatPrintf("%5.1lf%% - %5.1lf%% :%.4lf ha", c.bound, next, c.area / 10000)
                    : formatPrintf("%5.1lf%% -    * %% :%.4lf ha", c.bound, c.area / 10000);
    const double text_at[3] = {1.6 * h, y, 0.0};
    ResBufPtr label(acutBuildList(RTDXF0, "TEXT", 10, text_at, 40, h, 1, text.c_str(), 50, 0.0, 72, 0, 0));
    ads_entmake(label.get());
    // A SOLID takes its third and fourth corners in the same direction as the first two; going
    // round the square instead would draw a bow tie.
    const double p1[3] = {0, y, 0}, p2[3] = {h, y, 0}, p3[3] = {0, y + h, 0}, p4[3] = {h, y + h, 0};
    ResBufPtr square(
        acutBuildList(RTDXF0, "SOLID", 62, c.colour < 0 ? 255 : c.colour, 10, p1, 11, p2, 12, p3, 13, p4, 0));
    ads_entmake(square.get());
    y += 1.7 * h;
  }
  const double total_at[3] = {0.0, -1.7 * h, 0.0};
  const std::string total = formatPrintf("Gesamtfläche  %13.4lf ha", params.total_area / 10000);
  ResBufPtr label(acutBuildList(RTDXF0, "TEXT", 10, total_at, 40, h, 1, total.c_str(), 50, 0.0, 72, 0, 0));
  ads_entmake(label.get());
  if (!end_block_insert(at)) ads_printf("\nFehler bei Erzeugung des Blocks für die Legende");
}

}  // namespace

int cmd_slope_plan() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiviert.");
    return RTNORM;
  }
  if (!(load_surface_data(surface, kLoadTriangles) & kLoadTriangles) || !surface->triangles) {
    ads_printf("\nKein TIN auf der aktivierten Fläche.");
    return RTNORM;
  }
  if (surface->triangles->count() == 0) return RTNORM;
  std::optional<SlopePlanParams>& record = slope_plan_params();
  if (!choose_slope_classes(record)) {
    ads_printf("\nAbbruch");
    return RTNORM;
  }
  SlopePlanParams& params = *record;
  undo_mark();
  // The record still holds the areas of the last run, which would otherwise be added to.
  for (SlopeClass& c : params.classes) c.area = 0.0;
  double total = 0.0;
  const bool arrows = params.mode != 0;
  if (arrows) make_arrow_block();
  // Written to the record, so the next dialog shows the corrected size. The negated test also
  // catches a NaN.
  if (!(params.arrow_size > 0.0)) params.arrow_size = 1.0;
  for (const DtmTriangle& t : surface->triangles->triangles()) {
    Vec3 n{};
    // A triangle without a plane (corners on a line) counts as flat.
    const bool has_plane = triangle_normal(&t, n) && n[2] != 0.0;
    // Slope is the horizontal part of the normal over its vertical part, so the normal's length
    // cancels out: (0.6, 0, 0.8) gives 100 * 0.6 / 0.8 = 75 percent. A vertical triangle would
    // divide by zero and is given 0 instead.
    const double slope = has_plane ? 100.0 * std::sqrt(n[0] * n[0] + n[1] * n[1]) / n[2] : 0.0;
    const int index = slope_class_of(params.classes, slope);
    const double area = std::fabs(triangle_area2d(&t));
    // Counted before the class test, so the total can exceed the sum of the classes when a
    // triangle fits none of them.
    total += area;
    if (index < 0) continue;
    SlopeClass& c = params.classes[static_cast<std::size_t>(index)];
    c.area += area;
    const int colour = c.colour < 0 ? 255 : c.colour;
    const DtmPoint* p[3] = {t.corners[0], t.corners[1], t.corners[2]};
    if (!p[0] || !p[1] || !p[2]) continue;
    if (!arrows) {
      // Heights are dropped so that the filled triangles lie flat in the plan; the third corner is
      // given twice because a SOLID takes four.
      const double a[3] = {p[0]->x, p[0]->y, 0}, b[3] = {p[1]->x, p[1]->y, 0}, d[3] = {p[2]->x, p[2]->y, 0};
      ResBufPtr solid(acutBuildList(RTDXF0, "SOLID", 62, colour, 10, a, 11, b, 12, d, 13, d, 0));
      ads_entmake(solid.get());
      continue;
    }
    // A level triangle has no downhill direction for an arrow, though its area has been counted.
    if (slope == 0.0) continue;
    const double centre[3] = {(p[0]->x + p[1]->x + p[2]->x) / 3, (p[0]->y + p[1]->y + p[2]->y) / 3,
                              (p[0]->z + p[1]->z + p[2]->z) / 3};
    // The horizontal part of an upward normal points downhill, so its angle, in radians, is the
    // arrow's rotation. A normal of (0.6, 0, 0.8) gives 0, an arrow along +X for ground falling
    // that way. The arrow starts at the triangle's centroid.
    ResBufPtr arrow(acutBuildList(RTDXF0, "INSERT", 2, kArrowBlock, 62, colour, 10, centre, 41,
                                  params.arrow_size, 42, params.arrow_size, 50, std::atan2(n[1], n[0]), 0));
    ads_entmake(arrow.get());
  }
  params.total_area = total;
  // A single entry has no following bound to close a class, so the loop below prints nothing.
  if (params.classes.size() == 1) ads_printf("\nGesamtfläche:%lf", total);
  for (std::size_t i = 0; i + 1 < params.classes.size(); ++i) {
    const SlopeClass& c = params.classes[i];
    const double next = params.classes[i + 1].bound;
    if (next >= 0.0)
      ads_printf("\nGefälleklasse %8.1lf%% - %8.1lf%%  :%13.4lf ha", c.bound, next, c.area / 10000);
    else
      ads_printf("\nGefälleklasse %8.1lf%% -       * %%  :%13.4lf ha", c.bound, c.area / 10000);
  }
  ads_printf("\nGesamtfläche TIN (2D)         %13.4lf", total / 10000);
  draw_legend(params);
  return RTNORM;
}

}  // namespace ov::terrain

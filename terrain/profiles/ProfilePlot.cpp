/*
 * Sizes a profile plot and draws it as lines, texts and polylines inside an anonymous block. The
 * sizes in the settings must be there before drawing, since plot_profiles takes them as given and
 * computes only the position of the curves. Its coordinates start at the frame's lower left
 * corner: the profile area lies at the upper right, the label column to its left and the label
 * bands below. Whatever is made between begin_anonymous_block and end_block_insert becomes part of
 * the block.
 */
#include "terrain/profiles/ProfilePlot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

struct Pen {
  std::string layer;

  void line(double x1, double y1, double x2, double y2) const {
    const double a[3] = {x1, y1, 0.0}, b[3] = {x2, y2, 0.0};
    ResBufPtr list(acutBuildList(RTDXF0, "LINE", 8, layer.c_str(), 10, a, 11, b, 0));
    ads_entmake(list.get());
  }
  // The rotation is in radians, as ads_entmake expects for group 50; upright labels pass pi / 2.
  void text(double x, double y, double height, double rotation, const std::string& text) const {
    const double at[3] = {x, y, 0.0};
    ResBufPtr list(acutBuildList(RTDXF0, "TEXT", 8, layer.c_str(), 10, at, 40, height, 50, rotation, 1,
                                 text.c_str(), 0));
    ads_entmake(list.get());
  }
  // A polyline through the points; closed as a 2D frame, else a 3D line.
  void polyline(const std::vector<std::array<double, 2>>& points, bool closed_frame) const {
    const double origin[3] = {0, 0, 0};
    // Flag 8 marks a 3D polyline, whose vertices must then carry 32; flag 1 closes a 2D one with
    // plain vertices. If the head fails, no vertices may follow, and only the SEQEND completes the
    // entity.
    ResBufPtr head(
        acutBuildList(RTDXF0, "POLYLINE", 8, layer.c_str(), 66, 1, 10, origin, 70, closed_frame ? 1 : 8, 0));
    if (ads_entmake(head.get()) != RTNORM) return;
    for (const auto& p : points) {
      const double at[3] = {p[0], p[1], 0.0};
      ResBufPtr v(acutBuildList(RTDXF0, "VERTEX", 8, layer.c_str(), 10, at, 70, closed_frame ? 0 : 32, 0));
      ads_entmake(v.get());
    }
    ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 8, layer.c_str(), 0));
    ads_entmake(end.get());
  }
};

// A vertex off the surface has no label. Kinds 4 and 8 are labelled whatever the mask says; the
// others need their bit, so mask 1 leaves out a vertex of kind 2.
bool labelled(const StationVertex& v, int mask) {
  return v.triangle && ((v.kind & mask) || (v.kind & 4) || (v.kind & 8));
}

}  // namespace

// The extents must not be empty, or their 1e99 limits end up in the sizes. Stations 0 to 100 and
// heights 200 to 210 at exaggeration 2 give a width of 110, a height of 22 and horizon 200. With
// separation, text heights of 0.2, both labels and one profile, the totals are 112 and 25.2.
void size_plot(ProfilePlotSettings& settings, const ProfileExtents& extents, int labelled_profiles) {
  settings.horizontal_scale = 1.0;
  settings.profile_width = (extents.max_station - extents.min_station) * 1.1;
  settings.profile_height = 1.1 * settings.exaggeration * (extents.max_height - extents.min_height);
  settings.horizon = extents.min_height;
  settings.total_width =
      settings.profile_width + (settings.separation ? 10.0 * settings.surface_text_height : 0.0);
  const int bands = (settings.distance_labels ? 1 : 0) + (settings.height_labels ? 1 : 0);
  settings.total_height =
      8.0 * settings.annotation_height * bands * labelled_profiles + settings.profile_height;
}

void plot_profiles(const ProfileList& profiles, const ProfilePlotSettings& s) {
  std::string current;
  read_text_variable("CLAYER", current);
  const Pen pen{current};
  const double W = s.total_width, H = s.total_height, PW = s.profile_width, PH = s.profile_height;
  // The exaggeration is a divisor further down, so 0 is drawn as 1.
  const double ex = s.exaggeration != 0.0 ? s.exaggeration : 1.0;
  begin_anonymous_block();

  if (s.frame) {
    pen.polyline({{0, 0}, {0, H}, {W, H}, {W, 0}}, true);
    if (s.separation) pen.line(W - PW, 0, W - PW, H);
  }
  const int n = static_cast<int>(profiles.size());
  const bool both = s.distance_labels && s.height_labels;
  const bool any = s.distance_labels || s.height_labels;
  // The space below the profile area is shared equally by the profiles; an empty list gets 0
  // instead of a division by zero.
  const double b = n > 0 ? (H - PH) / n : 0.0;
  if (any) {
    for (int k = 1; k <= n; ++k) {
      pen.line(0, k * b, W, k * b);
      // With both kinds of label each band is halved: stations stand in the lower half, heights in
      // the upper.
      if (both) pen.line(W - PW, k * b - b / 2, W, k * b - b / 2);
    }
  }

  resbuf precision;
  const int p = ads_getvar("LUPREC", &precision) == RTNORM ? precision.resval.rint : 3;
  // Builds a format from the drawing's precision: 3 decimals give "%7.3lf".
  const std::string number_format = format_text("%%%d.%dlf", 10 - p, p);
  double min_s = 1e99, max_s = -1e99, min_z = 1e99, max_z = -1e99;
  for (const ProfileNode& node : profiles) {
    for (const StationVertex* v = node.vertices.get(); v; v = v->next) {
      min_s = std::min(min_s, v->x), max_s = std::max(max_s, v->x);
      // Vertices off the surface widen the station range but have no surface height to count.
      if (!v->triangle) continue;
      min_z = std::min(min_z, v->y), max_z = std::max(max_z, v->y);
    }
  }
  if (min_z > max_z) min_z = max_z = 0.0;
  const double x0 = W - PW / 2, y0 = H - PH / 2;
  const double s0 = (min_s + max_s) / 2;
  // zr is the height drawn at the middle of the profile area. With horizon 200, PH 22 and
  // exaggeration 2 it is 205.5, so that height 200 falls exactly on the area's lower edge.
  const double zr = s.centre ? (min_z + max_z) / 2 : s.horizon + PH / (2 * ex);
  auto X = [&](double station) { return station - s0 + x0; };
  auto Y = [&](double z) { return (z - zr) * ex + y0; };

  for (int i = 0; i < n; ++i) {
    const ProfileNode& node = profiles[static_cast<std::size_t>(i)];
    const Pen surface_pen{node.surface ? node.surface->layer : current};
    const double foot = any ? i * b : 0.0;
    const double heights_at = both ? i * b + b / 2 : foot;
    std::vector<std::array<double, 2>> line;
    for (const StationVertex* v = node.vertices.get(); v; v = v->next) {
      // A gap marker pulls the line down to the lowest height, which makes the gap visible. Other
      // vertices off the surface are left out, and their neighbours are joined directly.
      if (v->kind == kGapMarker)
        line.push_back({X(v->x), Y(min_z)});
      else if (v->triangle)
        line.push_back({X(v->x), Y(v->y)});
    }
    if (!line.empty()) surface_pen.polyline(line, false);
    int index = 0;
    // The index counts every vertex from 0, labelled or not, so the printed numbers can skip but
    // still give the position in the list.
    for (const StationVertex* v = node.vertices.get(); v; v = v->next, ++index) {
      if (!labelled(*v, s.kind_mask)) continue;
      const double x = X(v->x), y = Y(v->y);
      if (s.vertical_lines || v->x == 0.0) surface_pen.line(x, y, x, foot);
      const double hp = s.point_number_height;
      if (s.point_numbers) surface_pen.text(x + hp / 2, y + hp / 2, hp, 0.0, format_text("%d", index));
      if (s.distance_labels)
        surface_pen.text(x - 0.1 * hp, foot, s.annotation_height, std::numbers::pi / 2,
                         format_text(number_format.c_str(), v->x));
      if (s.height_labels)
        surface_pen.text(x - 0.1 * hp, heights_at, s.annotation_height, std::numbers::pi / 2,
                         format_text(number_format.c_str(), v->y));
    }
    if (s.surface_label && node.surface) {
      const double h = s.surface_text_height;
      surface_pen.text(h, i * b + h / 2, h, 0.0, node.surface->name);
    }
  }

  if (s.horizon_label) {
    const double h = s.horizon_text_height;
    // The height at the area's lower edge. When centred it follows from zr: 205 with PH 22 and
    // exaggeration 2 gives 199.50.
    const double lower = s.centre ? zr - PH / (2 * ex) : s.horizon;
    pen.text(h, H - PH + h / 2, h, 0.0, format_text("Horizont:%8.2lf", lower));
  }
  if (s.title_flag && !profiles.empty()) {
    const double t = s.title_position;
    pen.text(t, H - 1.5 * t, s.surface_text_height, 0.0, profiles.front().title);
  }
  if (s.use_block && !s.block_name.empty()) {
    const double at[3] = {0.0, H, 0.0};
    ResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 8, current.c_str(), 2, s.block_name.c_str(), 10, at, 41,
                                   1.0, 42, 1.0, 43, 1.0, 50, 0.0, 0));
    ads_entmake(insert.get());
  }
  end_block_insert(s.insertion);
}

}  // namespace ov::terrain

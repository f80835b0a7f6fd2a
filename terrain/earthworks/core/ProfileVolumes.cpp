/*
 * Turns pairs of profile lines into cut and fill volumes and their report, with helpers that lay
 * out the axis, its stations and the hull crossings. The helpers keep no state, while the volume
 * part works in place on linked vertex lists. profile_volumes lets profile_pair_areas insert
 * crossing vertices and store the areas in each record, then combines neighbouring records.
 * profile_volume_report only reads those stored areas, so it has to run after profile_volumes, and
 * its vertex listings include the inserted crossings.
 */
#include "terrain/earthworks/core/ProfileVolumes.h"

#include <algorithm>
#include <cmath>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// How far inside the common stretch the clipped axis starts and ends.
constexpr double kAxisInset = 0.01;
// Below this the two segments count as parallel.
constexpr double kParallel = 1e-8;

// The sign follows the mean height and the direction in x. Heights 2 and 4 over a width of 3 give
// 9.
double trapezoid(const StationVertex& a, const StationVertex& b) { return (a.y + b.y) / 2.0 * (b.x - a.x); }

double area_under(const StationVertex* line) {
  double sum = 0.0;
  for (const StationVertex* v = line; v && v->next; v = v->next) sum += trapezoid(*v, *v->next);
  return sum;
}

// A crossing vertex: the point, all else zero.
StationVertex* crossing_after(StationVertex* after, double x, double y) {
  StationVertex crossing;
  crossing.x = x;
  crossing.y = y;
  return insert_copy_after(after, crossing);
}

}  // namespace

std::optional<AxisStretch> clip_axis_to_hulls(PlanXY a, PlanXY b, const DtmHull& hull1,
                                              const DtmHull& hull2) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // The negated test also turns away a length that is not a number, and a zero length never
  // reaches the division below.
  if (!(length > 0.0) || hull1.empty() || hull2.empty()) return std::nullopt;
  const PlanXY u{(b.x - a.x) / length, (b.y - a.y) / length};
  auto extent = [&](const DtmHull& hull, double& low, double& high) {
    // A hull whose nodes all lack a point keeps these reversed limits, so the stretch comes out
    // empty and the final test rejects it.
    low = 1e300;
    high = -1e300;
    for (const DtmHullNode& node : hull) {
      if (!node.point) continue;
      const double along = (node.point->x - a.x) * u.x + (node.point->y - a.y) * u.y;
      low = std::min(low, along);
      high = std::max(high, along);
    }
  };
  double low1, high1, low2, high2;
  extent(hull1, low1, high1);
  extent(hull2, low2, high2);
  // Hulls reaching from 0 to 10 and from 4 to 20 along the axis give 4.01 to 9.99.
  AxisStretch stretch{std::max(low1, low2) + kAxisInset, std::min(high1, high2) - kAxisInset};
  if (!(stretch.end > stretch.start)) return std::nullopt;
  return stretch;
}

std::vector<double> profile_stations(double length, double spacing) {
  std::vector<double> stations;
  if (!(spacing > 0.0) || !(length >= 0.0)) return stations;
  for (long k = 0;; ++k) {
    // Multiplying instead of adding up the spacing keeps rounding errors from accumulating over a
    // long axis.
    const double s = static_cast<double>(k) * spacing;
    // Stopping at equality keeps the length from being listed twice: length 20 with spacing 10
    // gives 0, 10, 20, and length 25 gives 0, 10, 20, 25.
    if (s >= length) break;
    stations.push_back(s);
  }
  stations.push_back(length);
  return stations;
}

HullCrossing profile_hull_crossing(const DtmHull& hull, PlanXY p, PlanXY u) {
  HullCrossing crossing;
  const PlanXY left{-u.y, u.x};
  const std::size_t n = hull.size();
  for (std::size_t i = 0; i < n; ++i) {
    const DtmPoint* v = hull[i].point;
    const DtmPoint* w = hull[i + 1 == n ? 0 : i + 1].point;
    if (!v || !w) continue;
    // f is the signed distance ahead of the profile line, g below the offset to its left; an edge
    // crosses where f changes sign.
    const double fv = (v->x - p.x) * u.x + (v->y - p.y) * u.y;
    const double fw = (w->x - p.x) * u.x + (w->y - p.y) * u.y;
    if (fv * fw > 0.0 || fw == fv) continue;  // misses the line, or lies on it
    const double gv = (v->x - p.x) * left.x + (v->y - p.y) * left.y;
    const double gw = (w->x - p.x) * left.x + (w->y - p.y) * left.y;
    // Linear interpolation of g to f = 0: fv = -1, fw = 3, gv = 2, gw = 6 give (6 + 6) / 4 = 3.
    const double t = (gv * fw - gw * fv) / (fw - fv);
    if (fv <= 0.0 && fw > 0.0) crossing.first = t;
    // Half open on both sides alike, so that a hull point on the line counts
    // once, and the edges next to an edge along the line give its crossings.
    if (fv > 0.0 && fw <= 0.0) crossing.second = t;
  }
  return crossing;
}

bool profile_pair_areas(StationVertex* line1, StationVertex* line2, ProfileAreas& areas) {
  areas = ProfileAreas{};
  if (!line1 || !line2) return false;
  areas.f1 = area_under(line1);
  areas.f2 = area_under(line2);
  areas.f = areas.f1 - areas.f2;

  // Crossings: each segment a of line 1 against the segments b of line 2
  // that overlap it in x.
  StationVertex* b_from = line2;
  for (StationVertex* a = line1; a && a->next; a = a->next) {
    while (b_from->next && b_from->next->x <= a->x) b_from = b_from->next;
    for (StationVertex* b = b_from; b && b->next; b = b->next) {
      StationVertex* a_end = a->next;
      StationVertex* b_end = b->next;
      const double d1x = a_end->x - a->x, d1y = a_end->y - a->y;
      const double d2x = b_end->x - b->x, d2y = b_end->y - b->y;
      const double wx = b->x - a->x, wy = b->y - a->y;
      const double den = d1y * d2x - d1x * d2y;
      if (std::fabs(den) > kParallel) {
        // Solves a + sigma * d1 = b + tau * d2. For (0,0)-(2,2) against (0,2)-(2,0), den is 8 and
        // both parameters are 0.5, so the lines cross at (1,1).
        const double sigma = (wy * d2x - wx * d2y) / den;
        const double tau = (wy * d1x - wx * d1y) / den;
        if (sigma >= 0.0 && sigma <= 1.0 && tau >= 0.0 && tau <= 1.0) {
          const double x = a->x + sigma * d1x;
          const double y = a->y + sigma * d1y;
          // Only a segment crossed strictly inside gets a new vertex. When both do, they receive
          // the identical x, which the exact comparison in the slice loop relies on.
          const bool inside_a = sigma > 0.0 && sigma < 1.0;
          const bool inside_b = tau > 0.0 && tau < 1.0;
          if (inside_b) crossing_after(b, x, y);
          if (inside_a) {
            crossing_after(a, x, y);
            break;  // a now ends at the crossing; its rest is the next segment
          }
        }
      }
      if (a->next->x <= b->next->x) break;
    }
  }

  // Fill and cut slice by slice between the points where both lines meet.
  double a1 = 0.0, a2 = 0.0;
  // Within a slice the lines do not change sides, so its net difference is wholly fill or wholly
  // cut. Over all slices fd - fe equals f up to rounding.
  auto close_slice = [&] {
    if (a1 > a2)
      areas.fd += a1 - a2;
    else
      areas.fe += a2 - a1;
    a1 = a2 = 0.0;
  };
  StationVertex* b = line2;
  for (StationVertex* a = line1; a->next; a = a->next) {
    a1 += trapezoid(*a, *a->next);
    while (b->next && b->next->x <= a->next->x) {
      a2 += trapezoid(*b, *b->next);
      b = b->next;
      // Equal x closes the slice even where the heights differ; the extra split leaves the sums as
      // they are.
      if (b->x == a->next->x) close_slice();
    }
  }
  for (; b->next; b = b->next) a2 += trapezoid(*b, *b->next);
  close_slice();
  areas.valid = true;
  return true;
}

ProfileVolumeTotals profile_volumes(std::vector<ProfileRecord>& profiles) {
  ProfileVolumeTotals totals;
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    ProfileRecord& p = profiles[i];
    // With a line missing the areas are reset to zero, and the profile still enters the averages
    // with its neighbours.
    profile_pair_areas(p.computed.get(), p.reference.get(), p.areas);
    if (i == 0) continue;
    const ProfileRecord& q = profiles[i - 1];
    // Half the distance, signed, so records must be in ascending station order. Areas 10 and 20 at
    // stations 0 and 5 give 30 * 2.5 = 75.
    const double h = (p.station - q.station) / 2.0;
    totals.v += (q.areas.f + p.areas.f) * h;
    totals.vd += (q.areas.fd + p.areas.fd) * h;
    totals.ve += (q.areas.fe + p.areas.fe) * h;
  }
  return totals;
}

std::string profile_volume_report(const std::vector<ProfileRecord>& profiles,
                                  const std::string& computed_name, const std::string& reference_name) {
  std::string out = "Massenberechnung aus Querprofilen";
  ProfileVolumeTotals totals;
  auto line = [&](const std::string& name, const StationVertex* first) {
    out += format_text("\nHorizont:%s", name.c_str());
    for (const StationVertex* v = first; v; v = v->next) out += format_text("\n%12.3lf %12.3lf", v->x, v->y);
  };
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const ProfileRecord& p = profiles[i];
    out += format_text("\n\nStation :%12.3lf", p.station);
    line(computed_name, p.computed.get());
    line(reference_name, p.reference.get());
    out += format_text("\nF1 %12.3lf F2 %12.3lf", p.areas.f1, p.areas.f2);
    out += format_text("\nF %12.3lf FD %12.3lf FE %12.3lf", p.areas.f, p.areas.fd, p.areas.fe);
    // A volume belongs to the interval before a profile, so the first one has none.
    if (i == 0) continue;
    const ProfileRecord& q = profiles[i - 1];
    const double s = p.station - q.station;
    const double v = (q.areas.f + p.areas.f) * s / 2.0;
    const double vd = (q.areas.fd + p.areas.fd) * s / 2.0;
    const double ve = (q.areas.fe + p.areas.fe) * s / 2.0;
    totals.v += v;
    totals.vd += vd;
    totals.ve += ve;
    out += format_text("\nV %12.3lf VD %12.3lf VE %12.3lf S %12.3lf", v, vd, ve, s);
  }
  out += "\n" + std::string(51, '-');
  out += format_text("\nV  %12.3lf VD %12.3lf VE %12.3lf", totals.v, totals.vd, totals.ve);
  out += "\n" + std::string(51, '=');
  return out;
}

}  // namespace ov::terrain

/*
 * Sweeps a cross-section along an axis into the lines of a body, then adds its foot lines on the
 * terrain and its outline ring. The three steps work on one BodyLines list in a fixed order:
 * body_parallel_lines leaves an empty slot at each end, body_foot_lines fills both, and
 * close_body_outline turns the first into the ring and drops the last. The first two place their
 * points through axis_frames and edge_point, so with the same inputs the foot rays start exactly
 * on the outer longitudinal lines.
 */
#include "terrain/bodies/core/BodyLines.h"

#include <cmath>

#include "terrain/bodies/core/SlopeRay.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr int kBodyLineColour = 2;
constexpr int kBodyFootLineColour = 1;
constexpr int kFillSlopeColour = 3;
constexpr int kLevelSlopeColour = 5;
constexpr int kCutSlopeColour = 6;

// An axis sample with the unit normal to the right of the axis there and
// the interpolation parameter along the axis.
struct AxisFrame {
  double x, y, z;
  double station;
  double right_x, right_y;
  double t;
};

void unit_plan(double& dx, double& dy) {
  const double length = std::hypot(dx, dy);
  if (length == 0.0) {
    dx = dy = 0.0;
    return;
  }
  dx /= length;
  dy /= length;
}

// The frames of the samples: the normal halves the bend between the
// incoming and the outgoing segment and is not lengthened there.
std::vector<AxisFrame> axis_frames(const StationVertex* axis) {
  std::vector<const StationVertex*> samples;
  for (const StationVertex* v = axis; v; v = successor(v, axis)) samples.push_back(v);
  std::vector<AxisFrame> frames;
  const std::size_t n = samples.size();
  const double last_station = n > 0 ? samples.back()->station : 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const StationVertex& p = *samples[i];
    double in_x = 0.0, in_y = 0.0, out_x = 0.0, out_y = 0.0;
    if (n > 1) {
      // The first sample has no incoming segment and takes the one from sample 0 to 1 for both
      // directions; the last one repeats its incoming segment. Their normals thus stand square to
      // the end segments.
      const StationVertex& before = i > 0 ? *samples[i - 1] : p;
      const StationVertex& after = i > 0 ? p : *samples[1];
      in_x = after.x - before.x;
      in_y = after.y - before.y;
      if (i + 1 < n) {
        out_x = samples[i + 1]->x - p.x;
        out_y = samples[i + 1]->y - p.y;
      } else {
        out_x = in_x;
        out_y = in_y;
      }
    }
    unit_plan(in_x, in_y);
    unit_plan(out_x, out_y);
    // The sum of both unit directions points along the bisector, and this angle turns it 90° to
    // the right: for an axis along +x the sum is (2, 0), a is pi and the normal (sin a, cos a) is
    // (0, -1). A zero sum, as with a single sample, gives the same normal.
    const double a = std::atan2(in_y + out_y, -(in_x + out_x));
    // Stations must start at 0 for t to run from 0 to 1. A last station of 0 would divide by zero,
    // so t stays 0 and the start section applies.
    const double t = last_station != 0.0 ? p.station / last_station : 0.0;
    frames.push_back({p.x, p.y, p.z, p.station, std::sin(a), std::cos(a), t});
  }
  return frames;
}

// The body vertex of the section vertices s and e at the frame.
void edge_point(const AxisFrame& f, const StationVertex& s, const StationVertex& e, double out[3]) {
  const double offset = lerp(s.x, e.x, f.t);
  out[0] = f.x + offset * f.right_x;
  out[1] = f.y + offset * f.right_y;
  out[2] = f.z + lerp(s.y, e.y, f.t);
}

StationVertex* append_source_point(VertexList& line, StationVertex*& tail, const double p[3],
                                   double station) {
  StationVertex* v = new_vertex();
  v->x = p[0];
  v->y = p[1];
  v->z = p[2];
  v->station = station;
  v->kind = kSourceVertex;
  if (tail)
    tail->next = v;
  else
    line.reset(v);
  tail = v;
  return v;
}

bool inputs_missing(const StationVertex* axis, const StationVertex* start, const StationVertex* end) {
  return !axis || !start || !end;
}

}  // namespace

BodySlopeAngles normalised_angles(const BodySlopeAngles& a) {
  // The initialiser goes by position, so its order must match the fields of BodySlopeAngles.
  // body_foot_lines does not call this and takes the signs as they come: a positive angle rises
  // outward, a negative one falls.
  return {std::fabs(a.start_right_cut), -std::fabs(a.start_right_fill), std::fabs(a.end_right_cut),
          -std::fabs(a.end_right_fill), std::fabs(a.start_left_cut),    -std::fabs(a.start_left_fill),
          std::fabs(a.end_left_cut),    -std::fabs(a.end_left_fill)};
}

std::optional<BodyLines> body_parallel_lines(const StationVertex* axis, const StationVertex* start_section,
                                             const StationVertex* end_section, TinLog& log) {
  if (inputs_missing(axis, start_section, end_section)) {
    log.message("\nFehler in Profilkörperberechnung.Achse oder Profile nicht eingelesen.");
    return std::nullopt;
  }
  if (vertex_count(start_section) != vertex_count(end_section)) {
    log.message("\nFehler in Profilkörperberechnung. Ungleiche Stützpunktzahl");
    return std::nullopt;
  }
  const std::vector<AxisFrame> frames = axis_frames(axis);
  BodyLines lines;
  lines.emplace_back();
  const StationVertex* e = end_section;
  for (const StationVertex* s = start_section; s && e;
       s = successor(s, start_section), e = successor(e, end_section)) {
    VertexList line;
    StationVertex* tail = nullptr;
    for (const AxisFrame& f : frames) {
      double p[3];
      edge_point(f, *s, *e, p);
      if (tail) {
        const double from[3] = {tail->x, tail->y, tail->z};
        log.vector3(from, p, kBodyLineColour);
      }
      append_source_point(line, tail, p, f.station);
    }
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
  return lines;
}

bool body_foot_lines(BodyLines& lines, const StationVertex* axis, const StationVertex* start_section,
                     const StationVertex* end_section, const DtmSurface& terrain,
                     const BodySlopeAngles& angles, TinLog& log) {
  // Two entries are the least that keep the left and right slot apart. After close_body_outline
  // the last entry is no longer a foot slot, and a call here would overwrite it.
  if (lines.size() < 2 || inputs_missing(axis, start_section, end_section)) return false;
  if (!terrain.points || !terrain.triangles || !terrain.hull) return false;
  if (vertex_count(start_section) != vertex_count(end_section)) return false;
  const std::vector<AxisFrame> frames = axis_frames(axis);
  const StationVertex* start_last = last_vertex(const_cast<StationVertex*>(start_section));
  const StationVertex* end_last = last_vertex(const_cast<StationVertex*>(end_section));
  for (const bool right : {false, true}) {
    const StationVertex& s = right ? *start_last : *start_section;
    const StationVertex& e = right ? *end_last : *end_section;
    const double cut_start = right ? angles.start_right_cut : angles.start_left_cut;
    const double cut_end = right ? angles.end_right_cut : angles.end_left_cut;
    const double fill_start = right ? angles.start_right_fill : angles.start_left_fill;
    const double fill_end = right ? angles.end_right_fill : angles.end_left_fill;
    const double outward = right ? 1.0 : -1.0;
    VertexList foot;
    StationVertex* tail = nullptr;
    const DtmTriangle* hint = nullptr;
    for (const AxisFrame& f : frames) {
      double edge[3];
      edge_point(f, s, e, edge);
      double at[3] = {edge[0], edge[1], edge[2]};
      int state = 0;
      DtmTriangle* under = find_triangle_on_surface(*terrain.hull, edge[0], edge[1], hint);
      if (under) {
        hint = under;
        double ground = edge[2];
        triangle_height(*under, edge[0], edge[1], ground);
        // An edge at 10 over ground at 8 gives state 1 and the fill angle; below or level with the
        // ground the cut angle applies.
        state = edge[2] > ground ? 1 : edge[2] < ground ? -1 : 0;
        const double angle = state <= 0 ? lerp(cut_start, cut_end, f.t) : lerp(fill_start, fill_end, f.t);
        // The plan part has length 1, so the tangent is the rise per unit outward: a fill angle of
        // -45° falls by 1. For the left side the right normal is reversed.
        const double direction[3] = {outward * f.right_x, outward * f.right_y, std::tan(angle)};
        double hit[3];
        if (slope_ray_to_tin(edge, direction, under, hit, nullptr, log)) copy_point3(at, hit);
      }
      if (tail) {
        const double from[3] = {tail->x, tail->y, tail->z};
        log.vector3(from, at, kBodyFootLineColour);
      }
      append_source_point(foot, tail, at, f.station);
      log.vector3(edge, at, state > 0 ? kFillSlopeColour : state == 0 ? kLevelSlopeColour : kCutSlopeColour);
    }
    (right ? lines.back() : lines.front()) = std::move(foot);
  }
  return true;
}

bool close_body_outline(BodyLines& lines) {
  if (lines.empty() || !lines.front()) return false;
  StationVertex* head = lines.front().get();
  StationVertex* tail = last_vertex(head);
  // The ring gets copies, so the inner lines that stay in the list keep their own end vertices.
  auto append_copy = [&](const StationVertex& v) { tail = insert_copy_after(tail, v); };
  const std::size_t n = lines.size();
  if (n > 1) {
    for (std::size_t k = 1; k + 1 < n; ++k)
      if (lines[k]) append_copy(*last_vertex(lines[k].get()));
    std::vector<const StationVertex*> back;
    // Gathered first because the ring runs back along the right foot line, from its end to its
    // start. The copies must be made before pop_back frees that line.
    for (const StationVertex* v = lines.back().get(); v; v = v->next) back.push_back(v);
    for (auto it = back.rbegin(); it != back.rend(); ++it) append_copy(**it);
    lines.pop_back();
    // Prepending reverses the order, so the start section is crossed from right to left. With feet
    // F and G, inner lines A and B and ends 0 and 1, the ring reads B0 A0 F0 F1 A1 B1 G1 G0.
    for (std::size_t k = 1; k < lines.size(); ++k) {
      if (!lines[k]) continue;
      StationVertex* front = copy_vertex(*lines[k]);
      front->next = head;
      head = front;
    }
  }
  tail->next = head;
  // The old head now sits inside the ring, so ownership is given up before the new head is taken;
  // reset alone would delete vertices the ring still uses.
  lines.front().release();
  lines.front().reset(head);
  return true;
}

}  // namespace ov::terrain

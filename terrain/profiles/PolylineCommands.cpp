/*
 * Interactive commands that divide, split, grade, join, reverse and tilt polylines in the drawing.
 * They work either on a StationVertex list read from the entity or on the chain of its records:
 * header, vertices, SEQEND. New polylines are made record by record in that same order. Where a
 * command replaces a polyline, the source is deleted only after the new one has been made, so a
 * cancelled prompt or a refused record leaves it in place. Every command returns 0, whether it
 * finished or gave up.
 */
#include "terrain/profiles/PolylineCommands.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr const char* kPolylineTypes = "POLYLINE;LWPOLYLINE";

// An entity list without what names the entity it came from, ready to make
// a new entity from.
ResBufPtr without_identity(const resbuf* list) {
  // Works on a duplicate, because callers still need the entity names in the original list.
  ResBufPtr copy(rbDuplicate(list));
  // Entity name (-1), handle (5), the links 330 and 360 and the 102 brackets of control groups
  // belong to the existing entity and must not be handed to ads_entmake.
  auto identity = [](const resbuf* rb) {
    return rb->restype == -1 || rb->restype == 5 || rb->restype == 330 || rb->restype == 360 ||
           rb->restype == 102;
  };
  // Leading cells have no predecessor to relink, so they get a loop of their own. The link is cut
  // first, because releasing a result buffer frees everything chained after it.
  while (copy && identity(copy.get())) {
    resbuf* rest = copy->rbnext;
    copy->rbnext = nullptr;
    copy.reset(rest);
  }
  // After a removal rb stays where it is, so neighbouring identity cells all go: with 0, 5, 330, 8
  // it drops 5 and 330 while standing on 0, then steps to 8.
  for (resbuf* rb = copy.get(); rb && rb->rbnext;) {
    if (!identity(rb->rbnext)) {
      rb = rb->rbnext;
      continue;
    }
    resbuf* gone = rb->rbnext;
    rb->rbnext = gone->rbnext;
    gone->rbnext = nullptr;
    acutRelRb(gone);
  }
  return copy;
}

bool make(const resbuf* list) { return ads_entmake(list) == RTNORM; }

// A list without group 10 yields the origin instead of an error.
void point_of(const resbuf* list, double p[3]) {
  const resbuf* rb = rb_find(10, list);
  p[0] = rb ? rb->resval.rpoint[0] : 0.0;
  p[1] = rb ? rb->resval.rpoint[1] : 0.0;
  p[2] = rb ? rb->resval.rpoint[2] : 0.0;
}

ResBufPtr all_applications() { return ResBufPtr(acutBuildList(RTSTR, "*", 0)); }

// The vertex lists of a POLYLINE's chain, header first.
std::vector<ResBufPtr> vertices_of(std::vector<ResBufPtr>& chain) {
  // The records are moved out and leave null places in the chain, so a caller that needs the
  // header or SEQEND must copy them before this call.
  std::vector<ResBufPtr> vertices;
  for (ResBufPtr& e : chain)
    if (type_of(e.get()) == "VERTEX") vertices.push_back(std::move(e));
  return vertices;
}

void grdraw(const double a[3], const double b[3], int colour) {
  ads_point from = {a[0], a[1], a[2]}, to = {b[0], b[1], b[2]};
  acedGrDraw(from, to, colour, 0);
}

}  // namespace

// Reads the line into a list, adds vertices at the given interval, writes the result as a new
// polyline and then offers to delete the source and to label the stations.
int cmd_station_polyline() {
  ads_printf("\nPolylinie verdichten / stationieren");
  ads_name entity;
  if (select_entity_of_type("\nWählen Sie eine Polylinie:", kPolylineTypes, nullptr, entity) != RTNORM)
    return 0;
  double length = 0.0;
  // The zeros matter: the reader sets is_3d only for a POLYLINE, so an LWPOLYLINE keeps 0 and is
  // written as a 2D polyline.
  int is_3d = 0, closed = 0;
  VertexList list = read_polyline_vertices(entity, nullptr, &length, &is_3d, &closed);
  if (!list) return 0;
  double step = 0.0;
  if (ads_getdist(nullptr, "\nStationierungsintervall:", &step) != RTNORM) return 0;
  if (!insert_station_vertices(step, list.get())) return 0;
  // A closed polyline closes itself: its closing copy is not written.
  StationVertex* before_copy = nullptr;
  // Finds the vertex before the last one: for A B C A' the loop ends with before_copy at C, and A'
  // is the closing copy.
  if (closed)
    for (StationVertex* v = list.get(); v->next; v = v->next) before_copy = v;
  StationVertex* copy = before_copy ? before_copy->next : nullptr;
  if (before_copy) before_copy->next = nullptr;
  const int written = is_3d ? write_polyline_3d(list.get(), closed) : write_polyline_2d(list.get(), closed);
  // Linked back before the result is tested, so the list owns the copy again on each way out and
  // the labelling below sees the whole line.
  if (before_copy) before_copy->next = copy;
  if (written != RTNORM) return 0;
  if (ask_yes_no("\nUrsprüngliche Linie(n) löschen ? <J>a /Nein :", YesNo::Yes) == YesNo::Yes)
    acdbEntDel(entity);
  if (ask_yes_no("\nStationierung beschriften ? <J>a /Nein :", YesNo::Yes) != YesNo::Yes) return 0;
  std::string layer;
  read_text_variable("CLAYER", layer);
  resbuf size;
  const double height = ads_getvar("TEXTSIZE", &size) == RTNORM ? size.resval.rreal : 2.5;
  // A line that closes on its start (a closed polyline's closing copy, or
  // an open one drawn back to its first point) ends where station 0 is
  // labelled already: its end label would lie on that one.
  const StationVertex* end = last_vertex(list.get());
  // Compared in plan only, so a different height at the end does not count. The first test keeps a
  // list of one vertex from losing its only label.
  const bool ends_at_start =
      end != list.get() && std::hypot(end->x - list->x, end->y - list->y) <= kMinimumSegment;
  for (const StationVertex* v = list.get(); v; v = v->next) {
    if (ends_at_start && v == end) break;
    const double at[3] = {v->x, v->y, v->z};
    // Padding to ten characters holds the figures off the vertex: station 12.5 becomes four blanks
    // and "12.500".
    const std::string text = format_text("%10.3lf", v->station);
    // The text is turned a quarter circle clockwise from the line's direction: where the line runs
    // along +x (tangent 0) the label runs along -y, starting at the vertex.
    ResBufPtr label(acutBuildList(RTDXF0, "TEXT", 8, layer.c_str(), 10, at, 40, height, 50,
                                  v->tangent - std::numbers::pi / 2.0, 1, text.c_str(), 0));
    ads_entmake(label.get());
  }
  return 0;
}

// Splits a POLYLINE at the picked point into two new ones that share the break point, then deletes
// the source. The picked segment is described by its start vertex, which also holds its bulge.
int cmd_break_polyline() {
  ads_printf("\nPolylinie aufbrechen");
  ads_name vertex;
  ads_point pick, xform[4];
  resbuf* containers = nullptr;
  // On a POLYLINE this returns the vertex that starts the picked segment; an LWPOLYLINE has no
  // vertex entities and is turned away by the type test below.
  if (ads_nentsel("\nPolylinie wählen:", vertex, pick, xform, &containers) != RTNORM) return 0;
  acutRelRb(containers);
  ResBufPtr apps = all_applications();
  // Asked for with all applications, since group -3 appears only for applications that are named
  // in the request.
  ResBufPtr p1(ads_entgetx(vertex, apps.get()));
  if (type_of(p1.get()) != "VERTEX") {
    ads_printf("\nElement ist kein Polyline-Element!");
    return 0;
  }
  if (rb_find(-3, p1.get()))
    ads_alert("\nPolylinie besitzt EED Datensätze,\n die durch den Bruch verloren gehen.");
  ads_name next;
  ResBufPtr p2;
  // After the last vertex comes SEQEND, so a pick there, including the closing segment of a closed
  // polyline, ends the command.
  if (acdbEntNext(vertex, next) == RTNORM) p2.reset(ads_entget(next));
  if (type_of(p2.get()) != "VERTEX") {
    ads_printf("\nElementendpunkt!");
    return 0;
  }
  const resbuf* owner = rb_find(330, p1.get());
  if (!owner) return 0;
  ads_name polyline = {owner->resval.rlname[0], owner->resval.rlname[1]};

  double a[3], b[3];
  point_of(p1.get(), a);
  point_of(p2.get(), b);
  const double bulge = real_of(p1.get(), 42);
  double at[3];
  double k = 0.0, b1 = 0.0, b2 = 0.0;
  if (bulge == 0.0) {
    const double whole = std::hypot(b[0] - a[0], b[1] - a[1]);
    // k is the share of the segment before the break, and the point is put on the chord even if
    // the pick lies beside it. With a segment 10 long, a pick 4 from its start and heights 100 and
    // 110, k is 0.4 and the height 104.
    k = whole > 0.0 ? std::hypot(pick[0] - a[0], pick[1] - a[1]) / whole : 0.0;
    for (int i = 0; i < 3; ++i) at[i] = a[i] + k * (b[i] - a[i]);
  } else {
    double centre[3], radius;
    bulge_arc(a, b, bulge, centre, &radius);
    const double a1 = std::atan2(a[1] - centre[1], a[0] - centre[0]);
    const double a2 = std::atan2(b[1] - centre[1], b[0] - centre[0]);
    const double aq = std::atan2(pick[1] - centre[1], pick[0] - centre[0]);
    // A positive bulge runs counter-clockwise, a negative one clockwise. Swapping the arguments
    // measures both sweeps in the direction of the arc, so that their ratio is the share before
    // the break.
    const double to_pick = bulge > 0.0 ? angle_delta(a1, aq) : angle_delta(aq, a1);
    const double to_end = bulge > 0.0 ? angle_delta(a1, a2) : angle_delta(a2, a1);
    k = to_end != 0.0 ? std::fabs(to_pick / to_end) : 0.0;
    at[0] = centre[0] + std::fabs(radius) * std::cos(aq);
    at[1] = centre[1] + std::fabs(radius) * std::sin(aq);
    at[2] = a[2] + k * (b[2] - a[2]);
    // A bulge is the tangent of a quarter of the arc's angle, so the angle, not the bulge, is
    // divided by k. A half circle (bulge 1) broken at its middle gives tan(pi/8), about 0.414, for
    // each part.
    b1 = std::tan(k * std::atan(bulge));
    b2 = std::tan((1.0 - k) * std::atan(bulge));
  }

  std::vector<ResBufPtr> chain = entity_chain(polyline, "*", "SEQEND");
  if (chain.empty()) return 0;
  const ResBufPtr header = without_identity(chain.front().get());
  ResBufPtr seqend = without_identity(chain.back().get());
  std::vector<ResBufPtr> vertices = vertices_of(chain);
  // Starts as "not found". The test after the loop rejects that as well as the last vertex, which
  // has no segment after it.
  std::size_t picked = vertices.size();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const resbuf* name = rb_find(-1, vertices[i].get());
    if (name && name->resval.rlname[0] == vertex[0] && name->resval.rlname[1] == vertex[1]) picked = i;
  }
  if (picked + 1 >= vertices.size()) return 0;

  // The first polyline: up to the picked vertex, then the break point.
  bool ok = make(header.get());
  for (std::size_t i = 0; ok && i <= picked; ++i) {
    ResBufPtr copy = without_identity(vertices[i].get());
    // The picked vertex now starts the shortened segment, so it takes the bulge of the first part;
    // straight segments have 0 here.
    if (i == picked) set_real(copy.get(), 42, b1);
    ok = make(copy.get());
  }
  // The break vertex inherits the other data of the picked vertex. It is written twice: with bulge
  // 0 as the end of the first polyline, then with b2 as the start of the second.
  ResBufPtr break_vertex = without_identity(vertices[picked].get());
  set_point(break_vertex.get(), 10, at);
  set_real(break_vertex.get(), 42, 0.0);
  ok = ok && make(break_vertex.get()) && make(seqend.get());
  // The second: from the break point on.
  set_real(break_vertex.get(), 42, b2);
  ok = ok && make(header.get()) && make(break_vertex.get());
  for (std::size_t i = picked + 1; ok && i < vertices.size(); ++i) {
    ResBufPtr copy = without_identity(vertices[i].get());
    ok = make(copy.get());
  }
  ok = ok && make(seqend.get());
  if (!ok) return 0;
  acdbEntDel(polyline);
  return 0;
}

// Lets the user draw a 3D polyline, then keeps its end heights and spreads the difference evenly
// over its length in plan.
int cmd_valley_line() {
  ads_printf("\n3D-Lineare Kehle zeichnen");
  // Remembered to tell a new entity from an old one; in an empty drawing it stays 0, 0.
  ads_name before = {0, 0};
  acdbEntLast(before);
  run_command_wait("_3DPOLY");
  ads_name made = {0, 0};
  // Nothing drawn: the last entity is an older one, which stays as it is.
  if (acdbEntLast(made) != RTNORM || (made[0] == before[0] && made[1] == before[1])) return 0;
  std::vector<ResBufPtr> chain = entity_chain(made, nullptr, "SEQEND");
  if (chain.empty() || type_of(chain.front().get()) != "POLYLINE") return 0;
  std::vector<ResBufPtr> vertices = vertices_of(chain);
  if (vertices.size() < 2) return 0;
  std::vector<double> along(vertices.size(), 0.0);
  double p[3], q[3];
  point_of(vertices[0].get(), p);
  const double z0 = p[2];
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    // Running length in plan up to each vertex. The bulge comes from the previous vertex, because
    // a segment's bulge is stored at its start.
    point_of(vertices[i].get(), q);
    along[i] = along[i - 1] +
               segment_length(std::hypot(q[0] - p[0], q[1] - p[1]), real_of(vertices[i - 1].get(), 42));
    std::copy(q, q + 3, p);
  }
  const double z1 = p[2];
  const double length = along.back();
  // Guards the division below.
  if (!(length > 0.0)) return 0;
  ads_printf("\nHöhe von %lf bis %lf", z0, z1);
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    point_of(vertices[i].get(), q);
    // With heights 100 and 110, a vertex 30 along a line of 40 gets 107.5; the last vertex comes
    // back to z1.
    q[2] = z0 + (z1 - z0) * along[i] / length;
    set_point(vertices[i].get(), 10, q);
    ads_entmod(vertices[i].get());
  }
  acdbEntUpd(made);
  return 0;
}

// Builds one polyline from the first one's header, the vertices of both in their drawn order and
// the second one's SEQEND. Neither line is reversed, so the end of the first is joined to the
// start of the second.
int cmd_join_polylines() {
  ads_printf("\n3D-Polylinien verbinden");
  ads_name first, second;
  if (select_entity_of_type("\n1.Polylinie:", "POLYLINE", nullptr, first) != RTNORM) return 0;
  if (select_entity_of_type("\n2.Polylinie:", "POLYLINE", nullptr, second) != RTNORM) return 0;
  undo_mark();
  std::vector<ResBufPtr> one = entity_chain(first, "*", "SEQEND");
  std::vector<ResBufPtr> two = entity_chain(second, "*", "SEQEND");
  if (one.empty() || two.empty()) return 0;
  const ResBufPtr header = without_identity(one.front().get());
  const ResBufPtr seqend = without_identity(two.back().get());
  std::vector<ResBufPtr> head_vertices = vertices_of(one);
  std::vector<ResBufPtr> tail_vertices = vertices_of(two);
  if (tail_vertices.empty()) return 0;
  double start[3];
  point_of(tail_vertices.front().get(), start);
  bool ok = make(header.get());
  for (std::size_t i = 0; ok && i < head_vertices.size(); ++i) {
    double at[3];
    // The comparison is exact and includes the height: ends at (10, 0, 5) and (10, 0, 6) are both
    // kept and give a vertical step.
    point_of(head_vertices[i].get(), at);
    // Only the first line's end may give way to the second line's start.
    if (i + 1 == head_vertices.size() && at[0] == start[0] && at[1] == start[1] && at[2] == start[2]) {
      ads_printf("\nPunkt entfernt, da Endpunkt Linie 1 gleich Startpunkt Linie 2");
      break;
    }
    ResBufPtr copy = without_identity(head_vertices[i].get());
    ok = make(copy.get());
  }
  for (std::size_t i = 0; ok && i < tail_vertices.size(); ++i) {
    ResBufPtr copy = without_identity(tail_vertices[i].get());
    ok = make(copy.get());
  }
  if (!ok || !make(seqend.get())) return 0;
  acdbEntDel(first);
  acdbEntDel(second);
  ads_name made;
  if (acdbEntLast(made) == RTNORM) acdbEntUpd(made);
  return 0;
}

int cmd_show_polyline_direction() {
  ads_name entity;
  ads_point pick;
  if (select_entity_of_type("\nWählen Sie ein Polylinie:", kPolylineTypes, pick, entity) != RTNORM) return 0;
  show_polyline_direction(entity, pick, 1);
  return 0;
}

int cmd_reverse_polyline() {
  ads_name entity;
  ads_point pick;
  if (select_entity_of_type("\nPolylinie umdrehen:", kPolylineTypes, pick, entity) != RTNORM) return 0;
  show_polyline_direction(entity, pick, 1);
  // Escape keeps the line as it is, like any answer but yes.
  if (ask_yes_no("\nRichtung umkehren ? <J>a /Nein :", YesNo::Yes) != YesNo::Yes) return 0;
  // Has to come before the reversal: afterwards the arrow would be computed for the new direction
  // and no longer cover the lines of the first one.
  show_polyline_direction(entity, pick, 0);
  reverse_polyline_entity(entity);
  show_polyline_direction(entity, pick, 1);
  return 0;
}

// Takes the plane through the first three usable vertices, turns it about a picked point to one or
// two given grades and draws the line again with each vertex moved vertically onto the new plane.
int cmd_polyline_to_slope_plane() {
  ads_printf("\nPolylinie in Gefälle-Ebene ausrichten");
  ads_name entity;
  if (select_entity_of_type("\nWählen Sie ein Polylinie:", "POLYLINE", nullptr, entity) != RTNORM) return 0;
  VertexList list = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
  if (!list) return 0;
  profile_params_read();
  // The new line is drawn without bulges, so arcs must be dealt with before the vertices are
  // counted and used for the plane.
  densify_arcs(list.get());
  if (vertex_count(list.get()) < 3) {
    ads_alert("Mindestens 3 Stützpunkte notwendig");
    return 0;
  }
  const StationVertex* p0 = list.get();
  const double origin[3] = {p0->x, p0->y, p0->z};
  auto unit_from_origin = [&](const StationVertex* v, double out[3]) {
    const double d[3] = {v->x - origin[0], v->y - origin[1], v->z - origin[2]};
    return unit3(d, out) != 0;
  };
  double a[3], b[3];
  if (!unit_from_origin(p0->next, a)) {
    ads_alert("Punkte liegen auf einer Geraden!");
    return 0;
  }
  bool found = false;
  // The tested value is the z part of the cross product taken below. A third point is accepted
  // only if the directions differ in plan, which rules out a vertical plane and the divisions by
  // n[2] = 0 that it would cause.
  for (const StationVertex* v = p0->next->next; v && !found; v = v->next)
    found = unit_from_origin(v, b) && std::fabs(a[0] * b[1] - a[1] * b[0]) > 0.01;
  if (!found) {
    ads_alert("Punkte liegen auf einer Geraden!");
    return 0;
  }
  double n[3];
  cross3_plain(a, b, n);
  normalize3(n);
  // The normal is made to point upward, so the formulas below can count on a positive n[2].
  if (n[2] < 0.0)
    for (double& c : n) c = -c;
  double d = dot3(origin, n);
  for (const StationVertex* v = list.get(); v; v = v->next) {
    const double p[3] = {v->x, v->y, v->z};
    // Only reported; the vertex is still moved onto the new plane later.
    if (std::fabs(dot3(p, n) - d) > 1e-5)
      ads_printf("\nPunkt %lf %lf %lf nicht in der Ebene!", v->x, v->y, v->z);
  }
  ads_printf("\nAktuelles Gefälle:%g %%", std::hypot(n[0], n[1]) / n[2] * 100.0);

  ads_point pivot;
  if (ads_getpoint(nullptr, "\nDrehpunkt wählen:", pivot) != RTNORM) return 0;
  // The height of the pivot is solved from the plane; the picked one is not used.
  pivot[Z] = (d - n[0] * pivot[X] - n[1] * pivot[Y]) / n[2];
  double fall[3] = {n[0], n[1], (n[0] * n[0] + n[1] * n[1]) / n[2]};
  if (unit3(fall, fall)) {
    const double end[3] = {pivot[X] + 100.0 * fall[0], pivot[Y] + 100.0 * fall[1],
                           pivot[Z] + 100.0 * fall[2]};
    grdraw(pivot, end, 1);
  }
  ads_point q1;
  if (ads_getpoint(pivot, "\n1. Steigungsrichtung wählen:", q1) != RTNORM) return 0;
  double p = 0.0;
  if (ads_getreal("\nNeigung in %:", &p) != RTNORM) return 0;
  const double run1 = std::hypot(q1[X] - pivot[X], q1[Y] - pivot[Y]);
  // A grade of 0, or a direction point straight above or on the pivot, gives a level plane.
  if (p == 0.0 || run1 == 0.0) {
    n[0] = 0.0, n[1] = 0.0, n[2] = 1.0;
  } else {
    const double s[2] = {(q1[X] - pivot[X]) / run1, (q1[Y] - pivot[Y]) / run1};
    // Normal of a plane that changes by p per 100 along s, kept upward for either sign. Along +x,
    // 10 % gives (-1, 0, 10), a rise of 0.1 per unit; -10 % gives (1, 0, 10), a fall of 0.1.
    n[0] = p > 0.0 ? -s[0] : s[0];
    n[1] = p > 0.0 ? -s[1] : s[1];
    n[2] = p > 0.0 ? 100.0 / p : -100.0 / p;
    normalize3(n);
  }
  ads_point q2;
  if (ads_getpoint(pivot, "\n2. Steigungsrichtung wählen:", q2) == RTNORM) {
    double p2 = 0.0;
    // A cancelled second grade counts as 0 %, while a cancelled second point leaves the plane of
    // the first grade.
    if (ads_getreal("\n2. Neigung in %:", &p2) != RTNORM) p2 = 0.0;
    // Two vectors from the pivot that lie in the new plane. Runs of 10 along x at 10 % and along y
    // at 5 % give the normal (-10, -5, 100), a total grade of about 11.2 %.
    const double u[3] = {q1[X] - pivot[X], q1[Y] - pivot[Y], run1 * p / 100.0};
    const double v[3] = {q2[X] - pivot[X], q2[Y] - pivot[Y],
                         std::hypot(q2[X] - pivot[X], q2[Y] - pivot[Y]) * p2 / 100.0};
    double m[3];
    cross3_plain(u, v, m);
    if (normalize3(m) == kVectorOk) {
      if (m[2] < 0.0)
        for (double& c : m) c = -c;
      // Both directions on one line in plan give no upward normal; the plane of the first grade
      // then stays.
      if (m[2] > 0.0) std::copy(m, m + 3, n);
    }
    ads_printf("\nNeues Gesamtgefälle:%lg", std::hypot(n[0], n[1]) / n[2] * 100.0);
  }
  // Recomputed because the plane was turned: it still passes through the pivot, and x and y of the
  // vertices do not change.
  d = dot3(pivot, n);
  for (StationVertex* v = list.get(); v; v = v->next) v->z = (d - n[0] * v->x - n[1] * v->y) / n[2];
  ads_name made;
  // These vertices were read from an entity and lie on no triangle, so the writer is told to take
  // each one.
  if (draw_profile_polyline(list.get(), made, true) != RTNORM) return 0;
  const YesNo answer = ask_yes_no("\nUrsprüngliche Linie löschen ? <J>a /Nein :", YesNo::Yes);
  if (answer == YesNo::Cancelled) return 0;
  if (answer == YesNo::Yes) acdbEntDel(entity);
  acdbEntUpd(made);
  return 0;
}

}  // namespace ov::terrain

/*
 * Takes drawing lines over as breaklines of a surface and works out a boundary ring from a
 * triangulation of its points. For the take-over, the selection is read into one work object, a
 * chain of steps cleans it, and only then are points and lines added to the surface, so an early
 * end leaves the drawing unchanged. Element ids come from one counter per surface, which has to be
 * stored after the points and before the lines are written. The boundary command triangulates a
 * copy of the points, walks the outer edge and cuts flat triangles off it. The break angle and the
 * last number outlive a call.
 */
#include "terrain/commands/BreaklineTakeoverCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <list>
#include <numbers>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/ErrorLog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/BreaklineTakeover.h"
#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {
namespace {

constexpr int kBoundaryColour = 3;
// acedInitGet: arbitrary input is an answer too.
constexpr int kAnyInput = 128;
// The answer of show_log for "Abbrechen".
constexpr int kLogCancelled = 2;

// Module state of relief-blhol and relief-blgen.
int g_last_number = 0;
double g_break_angle_degrees = 30.0;

// Prints the notes from index from onwards. Their text goes through "%s", so a percent sign in a
// note is not read as a format.
void show(const std::vector<TakeoverNote>& notes, std::size_t from) {
  for (std::size_t i = from; i < notes.size(); ++i) {
    if (!notes[i].command_line.empty()) ads_printf("%s", notes[i].command_line.c_str());
    if (!notes[i].log.empty()) log_message("%s", notes[i].log.c_str());
  }
}

// A missing group and a null string both give "", so callers compare the result without a check of
// their own.
std::string text_group(const resbuf* list, int code) {
  const resbuf* rb = rb_find(code, list);
  return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

// A missing group reads as the origin and not as an error; a caller that must tell the two apart
// has to look the group up itself.
std::array<double, 3> point_group(const resbuf* list, int code) {
  const resbuf* rb = rb_find(code, list);
  if (!rb) return {0, 0, 0};
  return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
}

// Reads the selection into the work: false after "Fehler 6556" when a
// member cannot be read.
bool read_selection(const DtmSurface& surface, const ads_name selection, BreaklineTakeover& work) {
  std::int32_t length = 0;
  acedSSLength(selection, &length);
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name ent;
    ResBufPtr list;
    // When the name cannot be had the list stays empty, so both kinds of failure end in the branch
    // below.
    if (acedSSName(selection, i, ent) == RTNORM) list = entget_dtm(ent);
    if (!list) {
      ads_printf("\nFehler 6556");
      return false;
    }
    const std::string type = text_group(list.get(), 0);
    if (type == "LINE") {
      work.add_line({point_group(list.get(), 10), point_group(list.get(), 11)}, false);
      continue;
    }
    // Other types are passed over without a message, LWPOLYLINE among them.
    if (type != "POLYLINE") continue;
    // A polyline of this surface already is no new line.
    if (text_group(list.get(), 8) == surface.layer && has_dtm_data(list.get())) continue;
    // Bit 1 of a POLYLINE's group 70 marks it closed. Without the group the line counts as open.
    const resbuf* flags = rb_find(70, list.get());
    std::vector<std::array<double, 3>> positions;
    std::vector<ResBufPtr> chain = entity_chain(ent, nullptr, "SEQEND");
    // Entry 0 of the chain is the POLYLINE itself, so the vertices start at 1.
    for (std::size_t k = 1; k < chain.size(); ++k) {
      if (text_group(chain[k].get(), 0) != "VERTEX") break;
      positions.push_back(point_group(chain[k].get(), 10));
    }
    work.add_line(positions, flags && (flags->resval.rint & 1));
  }
  return true;
}

// The take-over's computation, each step's notes shown as it ends.
void run_steps(BreaklineTakeover& work, const DtmSurface& surface) {
  // Index of the first note not yet printed. Moving it on after each step keeps a note from being
  // shown twice.
  std::size_t shown = 0;
  auto step = [&](auto&& run) {
    run();
    show(work.notes, shown);
    shown = work.notes.size();
  };
  // The steps share the one work object, each going on from what the one before left in it, so
  // their order is part of the result. The last step is skipped for a surface without points, as
  // there is nothing to meet.
  step([&] { drop_repeated_vertices(work); });
  step([&] { merge_coinciding_points(work); });
  step([&] { find_duplicate_segments(work); });
  step([&] { cut_dropped_segments(work); });
  step([&] {
    if (surface.points) meet_existing_points(work, surface.points->points());
  });
}

}  // namespace

// Ids are counted up before use: with a stored counter of 41, three lines get 42, 43 and 44, and
// 44 is stored. A line that fails to be written still uses up its id, so ids may have gaps but do
// not repeat.
int write_taken_lines(std::vector<std::unique_ptr<DtmLine>>& lines, DtmSurface& surface) {
  // AutoCAD accepts extended data only under an application name that is registered in the
  // drawing.
  ads_regapp(kDtmApp);
  std::uint32_t counter = surface_id(surface, 0);
  int written = 0;
  for (auto& line : lines) {
    line->kind = kBreakline;
    line->element_id = ++counter;
    line->polyline_entity = write_line_polyline(*line, surface.layer, kBreakline, line->element_id);
    if (line->polyline_entity) ++written;
  }
  surface_id(surface, counter);
  return written;
}

int take_breaklines(DtmSurface* surface, const ads_name selection, bool /*move*/, int start_number) {
  ads_printf("\nHole Bruchlinien....");
  if (!surface) return 0;
  // Written anew, so the viewer shows this run.
  ErrorLogSession log("wt");
  if (log.open()) log_message("\nLogdatei:%s\nBruchlinien holen.", log_path().c_str());
  std::int32_t length = 0;
  if (acedSSLength(selection, &length) != RTNORM || length < 1) return 0;
  // Needed before run_steps: without the surface's points meet_existing_points is not run, and a
  // vertex on an existing point would become a second point there.
  if (!surface->points) load_surface_data(surface, kLoadForce | kLoadPoints);
  unlock_layer(surface->layer.c_str());

  BreaklineTakeover work;
  if (!read_selection(*surface, selection, work)) return 0;
  if (work.lines.empty()) {
    ads_printf("\nEs wurden keine Daten übernommen. Bitte wählen Sie 3D-Polylinien oder Linienobjekte.");
    return 0;
  }
  run_steps(work, *surface);

  if (work.duplicate_segments != 0) {
    log_message("\nEs sind einige Warnungen oder Fehler aufgetreten.");
    log_message("\nDie Hinweise wurden in der Datei %s gespeichert.", log_path().c_str());
    // Closed before the dialog, so that the lines just logged are in the file when it is shown.
    close_log();
    if (show_log() == kLogCancelled) {
      ads_printf("\nAbbruch - Keine Änderungen durchgeführt.");
      return 0;
    }
  }

  // The new points join the surface, numbered from the start number.
  const int added = static_cast<int>(work.points.count());
  std::uint32_t counter = surface_id(*surface, 0);
  std::int32_t number = start_number;
  // Numbers and ids run side by side: from start number 100 and a counter of 10, three points get
  // the numbers 100 to 102 and the ids 11 to 13.
  for (DtmPoint* p : work.points.points()) {
    p->set_integer_number(number++);
    p->element_id = ++counter;
  }
  if (!surface->points) surface->points = std::make_unique<DtmPointArray>();
  surface->points->append(std::move(work.points));
  ads_printf("\n%d neue Punkte werden der Fläche hinzugefügt", added);
  log_message("\nHinweis: %d neue Punkte werden der Fläche hinzugefügt", added);
  ads_printf("\nZeichne Punkte...");
  draw_points(*surface->points, surface->layer, true);
  sort_points_yx(surface->points->order());
  // Must come before write_taken_lines, which reads the counter from the surface again. Otherwise
  // the first lines would get the ids just given to the points.
  surface_id(*surface, counter);

  ads_printf("\nZeichne Linien ...");
  const int lines = write_taken_lines(work.lines, *surface);
  ads_printf("\n%d Bruchlinien und %d Punkte wurden hinzugefügt.", lines, added);
  return added;
}

namespace {

// The number proposed for the first new point: after the highest whole
// point number of the surface and after the last one given this session,
// so that the new points never repeat a number the surface has.
int next_free_point_number(const DtmSurface& surface) {
  // Held in 64 bits, so that adding 1 can be tested against the 32-bit limit first. With 40 as the
  // last number and 57 as the surface's highest, 58 is proposed.
  std::int64_t highest = g_last_number;
  if (surface.points)
    for (const DtmPoint* p : surface.points->points())
      if (p->number_kind() == PointNumberKind::Integer)
        highest = std::max<std::int64_t>(highest, p->integer_number());
  return highest < std::numeric_limits<std::int32_t>::max() ? static_cast<int>(highest + 1)
                                                            : g_last_number + 1;
}

}  // namespace

// Runs in two ways: with arguments it is the LISP call and asks nothing, without them it prompts
// for the selection, the mode and the start number. Both end in take_breaklines and a reload.
int cmd_take_breaklines() {
  undo_mark();
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  // Forced, so that the run starts from what the drawing holds now and not from data read earlier.
  const std::uint32_t reload = kLoadForce | kLoadPoints | kLoadLines;
  load_surface_data(surface, reload);

  const resbuf* args = ads_getargs();
  if (args) {
    if (args->restype != RTPICKS) return RTNORM;
    // This selection set belongs to the LISP caller and is not released here, unlike the one
    // picked below.
    ads_name selection = {args->resval.rlname[0], args->resval.rlname[1]};
    std::int32_t length = 0;
    if (acedSSLength(selection, &length) != RTNORM || length == 0) {
      ads_printf("\nsl=0 !");
      return RTNORM;
    }
    ads_printf("\nLispaufruf relief-blhol: %d Objekte gewählt", static_cast<int>(length));
    // Defaults for the optional arguments. The start number is looked for in the first argument
    // not yet used, so (relief-blhol ss 500) works as well as (relief-blhol ss "S" 500).
    char mode = 'K';
    int start = 1;
    const resbuf* rb = args->rbnext;
    if (rb && rb->restype == RTSTR && rb->resval.rstring && rb->resval.rstring[0]) {
      // The cast to unsigned char matters: toupper is undefined for the negative values that
      // umlauts can have as char.
      mode = static_cast<char>(std::toupper(static_cast<unsigned char>(rb->resval.rstring[0])));
      rb = rb->rbnext;
    }
    if (rb && (rb->restype == RTSHORT || rb->restype == RTLONG))
      start = rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong);
    // With start 100 and 3 new points, these carry 100 to 102 and 103 is kept for
    // next_free_point_number.
    g_last_number = take_breaklines(surface, selection, mode == 'S', start) + start;
    load_surface_data(surface, reload);
    return RTNORM;
  }

  ads_name selection;
  if (ads_ssget(nullptr, nullptr, nullptr, nullptr, selection) != RTNORM) return RTNORM;
  SelectionSetScope release(selection);
  // Any text is taken, so that a wrong one can be refused with the message.
  ads_initget(kAnyInput, "Schieben Kopieren");
  std::string answer;
  const int rc = ads_getkword("\nElemente /Schieben oder /<K>opieren :", answer);
  // RTKWORD is one of the keywords, RTNORM any other text and RTNONE a bare Return. Every other
  // result, such as Escape, ends the command with nothing changed.
  if (rc != RTNORM && rc != RTKWORD && rc != RTNONE) return RTNORM;
  if (rc == RTNONE) answer.clear();
  // The first letter decides, for keywords and free text alike. Return alone means copying.
  const char mode =
      answer.empty() ? 'K' : static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  if (mode != 'K' && mode != 'S') {
    ads_printf("\nUngültige Eingabe.Abbruch");
    return RTNORM;
  }
  ads_printf("\nElemente werden %s.", mode == 'S' ? " geschoben:" : " kopiert.");
  int start = next_free_point_number(*surface);
  ads_printf("\nPunktnummer ab <%d>:", start);
  // Return and Escape both take the number the prompt shows.
  std::string number;
  if (ads_getstring(0, "", number) == RTNORM && !number.empty()) start = std::atoi(number.c_str());
  take_breaklines(surface, selection, mode == 'S', start);
  close_log();
  // The next relief-tin uses the new lines.
  load_surface_data(surface, reload);
  return RTNORM;
}

namespace {

// One point of the ring with the triangle behind the ring edge that runs from it to the next
// entry's point. Walk and cutting both keep this pairing.
struct RingEntry {
  DtmPoint* point;
  DtmTriangle* triangle;
};

// The boundary of the triangulation, clockwise (the walk runs
// anticlockwise and each entry goes to the head). The walk stops on coming
// back to its start edge; a walk longer than three entries per triangle is
// broken off (only damaged links make one).
std::list<RingEntry> walk_boundary(DtmTriangleArray& triangles) {
  std::list<RingEntry> ring;
  DtmTriangle* start = nullptr;
  int s = 0;
  for (DtmTriangle& t : triangles.triangles()) {
    // Any edge without a neighbour lies on the boundary; the first one found serves as the start.
    // Edge k runs from corner k to the corner after it.
    for (int k = 0; k < 3 && !start; ++k)
      if (!t.neighbours[k]) {
        start = &t;
        s = k;
      }
    if (start) break;
  }
  // No triangles, or none with a free edge: the empty ring tells the caller that there is no
  // boundary.
  if (!start) return ring;
  DtmTriangle* t = start;
  int e = next_corner(s);
  // One budget for both loops below, so neither can run on for ever. Ten triangles allow 33 steps.
  std::size_t steps = 3 * triangles.count() + 3;
  do {
    DtmPoint* p = t->corners[e];
    ring.push_front({p, t});
    int index = e;
    // Turns about p from triangle to triangle until no neighbour is left. The last triangle holds
    // the next boundary edge, which starts at p.
    while (steps > 0) {
      DtmTriangle* next = next_R_T(t, p, &index);
      if (!next) break;
      t = next;
      --steps;
    }
    // index is now the corner of p in the last triangle, so the corner after it is the far end of
    // the next boundary edge.
    e = next_corner(index);
  } while (!(t == start && e == next_corner(s)) && steps-- > 0);
  return ring;
}

// Cuts away the boundary triangles whose angle at the inner corner J is
// flatter than the break angle allows (u.w > cos). A triangle that lacks
// either neighbour needed is kept.
void cut_flat_triangles(std::list<RingEntry>& ring, double angle, std::size_t triangle_count) {
  // The turn from PJ to JK is compared, not the corner angle itself: 30° cuts corners wider than
  // 150°. For P (0,0), J (5,-1), K (10,0) the cosine is 24/26 = 0.92, above cos 30° = 0.87, so the
  // triangle is cut.
  const double c = std::cos(angle);
  std::size_t cuts = 0;
  for (auto it = ring.begin(); it != ring.end();) {
    DtmTriangle* t = it->triangle;
    const int i = corner_index(it->point, t);
    // Each cut takes one triangle away, so there can be no more cuts than triangles. The limit
    // ends the loop even where the links run in a circle.
    if (i < 0 || cuts >= triangle_count) {
      ++it;
      continue;
    }
    const DtmPoint& p = *t->corners[i];
    const DtmPoint& j = *t->corners[next_corner(i)];
    const DtmPoint& k = *t->corners[next_corner(next_corner(i))];
    double u[3] = {j.x - p.x, j.y - p.y, 0}, w[3] = {k.x - j.x, k.y - j.y, 0};
    const double lu = std::hypot(u[0], u[1]), lw = std::hypot(w[0], w[1]);
    DtmTriangle* across_pj = t->neighbours[i];
    DtmTriangle* across_jk = t->neighbours[next_corner(i)];
    // The lengths are tested first, as two points on one spot would lead to a division by zero.
    const bool flat = lu > 0 && lw > 0 && (u[0] * w[0] + u[1] * w[1]) / (lu * lw) > c;
    // Both neighbours are needed because they become the triangles behind the two new ring edges.
    if (!flat || !across_pj || !across_jk) {
      ++it;
      continue;
    }
    // The ring edge PK becomes PJ and JK. The iterator stays put, so the new triangle behind PJ is
    // tested at once and the inserted J after it; a cut can thus lead to further ones inwards.
    it->triangle = across_pj;
    ring.insert(std::next(it), {t->corners[next_corner(i)], across_jk});
    ++cuts;
  }
}

// The ring as a closed 3D polyline on the current layer, without data.
void draw_boundary_polyline(const std::list<RingEntry>& ring) {
  const double origin[3] = {0, 0, 0};
  // Group 66 announces the vertices, and group 70 with 8 | 1 makes a closed 3D polyline. AutoCAD
  // builds the entity only once the SEQEND is in, so a return before that leaves no partial line.
  ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, origin, 70, 8 | 1, 0));
  if (ads_entmake(head.get()) != RTNORM) return;
  for (const RingEntry& entry : ring) {
    double at[3];
    position_of(*entry.point, at);
    ResBufPtr v(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 32, 0));
    if (ads_entmake(v.get()) != RTNORM) return;
  }
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
  ads_entmake(end.get());
}

}  // namespace

int cmd_generate_boundary() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return RTNORM;
  load_surface_data(surface, kLoadPoints | kLoadTriangles);
  if (!surface->points || surface->points->count() == 0) {
    ads_printf("\nKeine Punkte vorhanden.\n- Abbruch-\n");
    return RTNORM;
  }
  const std::string prompt =
      format_text("\nMaximaler Brechungswinkel ( 0 - 90°): %.3lf°", g_break_angle_degrees);
  double angle = g_break_angle_degrees * std::numbers::pi / 180.0;
  double entered = 0;
  // Any other result, such as Return, keeps the angle shown in the prompt. Degrees are stored and
  // shown, radians are used for the work.
  if (ads_getangle(nullptr, prompt.c_str(), &entered) == RTNORM) angle = entered;
  // 90° entered in the drawing's angle units may come back a bit above pi/2.
  if (angle < 0 || angle > std::numbers::pi / 2 + 1e-12) {
    ads_printf("\nUngültige Eingabe. Abbruch.");
    return RTNORM;
  }
  // Stored only after the range check, so a refused entry does not become the next default.
  g_break_angle_degrees = angle * 180.0 / std::numbers::pi;
  ads_printf("\nGewählter Winkel:%.3lf°", g_break_angle_degrees);

  // A copy of the pointers is sorted and triangulated, which leaves the surface's own point order
  // and triangles as they are.
  std::vector<DtmPoint*> copy(surface->points->points().begin(), surface->points->points().end());
  if (!is_sorted_yx(copy)) sort_points_yx(copy);
  TinLog log;
  std::optional<DtmTriangleArray> triangles = triangulate_points(copy, log);
  if (!triangles || triangles->count() == 0) {
    ads_printf("\nEs konnte kein TIN generiert werden.\n- Abbruch-\n");
    return RTNORM;
  }
  std::list<RingEntry> ring = walk_boundary(*triangles);
  if (ring.empty()) {
    ads_alert("Kein Randdreieck gefunden.\n-Abbruch-\n");
    return RTNORM;
  }
  cut_flat_triangles(ring, angle, triangles->count());

  acedRedraw(nullptr, 0);
  // The last point is joined to the first, which closes the ring on the screen.
  for (auto it = ring.begin(); it != ring.end(); ++it) {
    auto next = std::next(it) == ring.end() ? ring.begin() : std::next(it);
    double a[3], b[3];
    position_of(*it->point, a);
    position_of(*next->point, b);
    draw_vector(a, b, kBoundaryColour);
  }
  std::string answer;
  // The text typed is not looked at: any normal end of the prompt draws the polyline, and a cancel
  // leaves it out.
  if (ads_getstring(0, "\nUmring als Polylinie Zeichnen ? <J>/ESC :", answer) == RTNORM)
    draw_boundary_polyline(ring);
  acedRedraw(nullptr, 0);
  return RTNORM;
}

}  // namespace ov::terrain

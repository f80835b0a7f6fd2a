/*
 * Turns the polylines handed to add_line into breaklines that share points and carry no segment
 * twice. The steps run in sequence on one BreaklineTakeover, whose vertices hold pointers to its
 * points: filtering leaves one point per vertex, merging makes touching vertices share a pointer,
 * and the search for duplicate segments can then compare pointers instead of coordinates. The
 * marks it sets are what the cutting step reads. Steps that need a table by point renumber the
 * points first, since the numbers hold only until the array's order changes. What happened is
 * collected as notes.
 */
#include "terrain/tin/BreaklineTakeover.h"

#include <cmath>

#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// add_line marks every vertex kKeep; kDrop is set only by find_duplicate_segments and read by
// cut_dropped_segments.
constexpr std::uint16_t kKeep = 1;
constexpr std::uint16_t kDrop = 0;

void note(BreaklineTakeover& work, std::string command_line, std::string log) {
  work.notes.push_back({std::move(command_line), std::move(log)});
}

// Numbers the points of the array 1..n in their order, so that tables can
// be indexed by point while the take-over runs (the ids are handed out
// for real when the points join the surface).
void index_points(BreaklineTakeover& work) {
  // Counting starts at 1, so the id 0 stays free for "not numbered" and a table entry sits at id -
  // 1.
  std::uint32_t i = 0;
  for (DtmPoint* p : work.points.points()) p->element_id = ++i;
}

// Points every vertex at the point that replaces its own (by the index of
// index_points; null keeps it), and keeps in the array only the points that
// are still their own replacement.
void apply_replacements(BreaklineTakeover& work, const std::vector<DtmPoint*>& replacement) {
  // The lookup takes a single step and follows no chain, so a replacement must not be replaced
  // itself. Each vertex is looked up once, while it still holds its old point; the id its new
  // point carries is not used as an index.
  auto replaced = [&](const DtmPoint* p) -> DtmPoint* {
    if (!p || p->element_id == 0 || p->element_id > replacement.size()) return nullptr;
    return replacement[p->element_id - 1];
  };
  for (auto& line : work.lines)
    for (DtmLineVertex& v : line->vertices)
      if (DtmPoint* to = replaced(v.point)) v.point = to;
  // Only the order is rebuilt; the vertices were re-pointed above, so none refers to a point left
  // out here.
  std::vector<DtmPoint*> kept;
  kept.reserve(work.points.count());
  for (DtmPoint* p : work.points.points())
    if (!replaced(p)) kept.push_back(p);
  work.points.order() = std::move(kept);
}

}  // namespace

// Each position gets a point of its own, even where two coincide; sharing starts in
// merge_coinciding_points. The pointers stay valid while more points are added, because the array
// hands out records from blocks that do not move.
void BreaklineTakeover::add_line(const std::vector<std::array<double, 3>>& positions, bool closed) {
  auto line = std::make_unique<DtmLine>();
  line->closed = closed;
  line->kind = kBreakline;
  line->vertices.reserve(positions.size());
  for (const auto& at : positions) {
    DtmPoint& p = points.add();
    p.x = at[0];
    p.y = at[1];
    p.z = at[2];
    DtmLineVertex v;
    v.point = &p;
    v.vertex_word = kKeep;
    line->vertices.push_back(v);
  }
  // Being at the head matters later: of two lines sharing a segment, the one nearer the head,
  // added last, keeps it.
  lines.insert(lines.begin(), std::move(line));
  ++lines_read;
}

std::size_t BreaklineTakeover::vertex_count() const {
  std::size_t n = 0;
  for (const auto& line : lines) n += line->vertices.size();
  return n;
}

void drop_repeated_vertices(BreaklineTakeover& work) {
  int dropped = 0;
  for (auto& line : work.lines) {
    std::vector<DtmLineVertex>& in = line->vertices;
    if (in.empty()) continue;
    std::vector<DtmLineVertex> out;
    out.reserve(in.size());
    std::size_t i = 0;
    out.push_back(in[0]);
    // in[i] is the vertex last put into out. With vertices at x = 0, 0.005, 0.008 and 1, the
    // second goes, 0.008 is taken without a test, and 1 is far enough from it: 0, 0.008 and 1
    // remain.
    while (i + 1 < in.size()) {
      if (plan_distance(*in[i].point, *in[i + 1].point) < kVertexTolerance) {
        // The later one goes; the walk goes on with the one after it,
        // without comparing that with the vertex before.
        ++dropped;
        i += 2;
        if (i < in.size()) out.push_back(in[i]);
        continue;
      }
      ++i;
      out.push_back(in[i]);
    }
    // A closed square drawn with its start repeated at the end has five vertices; the first goes,
    // and the ring now starts at the second corner. A line left with one vertex here is removed
    // below.
    if (line->closed && out.size() > 1 &&
        plan_distance(*out.back().point, *out.front().point) < kVertexTolerance) {
      out.erase(out.begin());
      ++dropped;
    }
    in = std::move(out);
  }
  if (dropped) note(work, format_text("\n%d doppelte Stützpunkte ausgefiltert\n", dropped), {});
  std::vector<std::unique_ptr<DtmLine>> kept;
  for (auto& line : work.lines) {
    if (line->vertices.size() < 2) {
      note(work, "\nPolylinie mit nur einem Punkt wurde entfernt.", {});
      continue;
    }
    kept.push_back(std::move(line));
  }
  work.lines = std::move(kept);
  const int vertices = static_cast<int>(work.vertex_count());
  note(work,
       format_text("\n%d Stützpunkte aus %d Liniensegmenten wurden eingelesen...", vertices, work.lines_read),
       format_text("\nHinweis: %d Stützpunkte aus %d Liniensegmenten wurden eingelesen...", vertices,
                   work.lines_read));
  // The array holds the points of the vertices left, lines in list order.
  std::vector<DtmPoint*> gathered;
  // Points of dropped vertices and removed lines leave the array here, so the merge does not see
  // them.
  gathered.reserve(static_cast<std::size_t>(vertices));
  for (auto& line : work.lines)
    for (DtmLineVertex& v : line->vertices) gathered.push_back(v.point);
  work.points.order() = std::move(gathered);
}

void merge_coinciding_points(BreaklineTakeover& work) {
  const int vertices = static_cast<int>(work.vertex_count());
  sort_points_yx(work.points.order());
  index_points(work);
  std::vector<DtmPoint*> replacement(work.points.count(), nullptr);
  int merged = 0;
  DtmPoint* kept = nullptr;
  // Each point is compared with the last one kept, not with the one before it, so merging cannot
  // creep along a row: at equal y, x = 0, 0.0006 and 0.0012 give two points, as 0.0012 is too far
  // from 0. The kept point's height stands for the merged ones.
  for (DtmPoint* p : work.points.points()) {
    if (kept && plan_distance(*kept, *p) < kPointTolerance) {
      replacement[p->element_id - 1] = kept;
      ++merged;
      continue;
    }
    kept = p;
  }
  apply_replacements(work, replacement);
  note(work, format_text("\n%d Punkte von %d wurden konsolidiert.", merged, vertices),
       format_text("\nHinweis: %d Knotenpunkte von %d wurden konsolidiert.", merged, vertices));
}

// Segments are equal when their end points are the same pointers, so the points must have been
// merged before, and every vertex's point must be in the array to have a valid index.
void find_duplicate_segments(BreaklineTakeover& work) {
  note(work, "\nPrüfe doppelte Segmente in den Bruchlinien..\n", {});
  index_points(work);
  // Each point's vertices, as (line, vertex) in one flat table.
  struct VertexRef {
    DtmLine* line;
    std::size_t index;
  };
  const std::size_t n = work.points.count();
  // Counts become offsets: points 1, 2 and 3 with 2, 1 and 1 vertices give 0, 2, 3, 4, so point 2
  // owns the entries from start[1] = 2 up to start[2] = 3.
  std::vector<std::size_t> start(n + 1, 0);
  for (auto& line : work.lines)
    for (DtmLineVertex& v : line->vertices) ++start[v.point->element_id];
  for (std::size_t i = 1; i <= n; ++i) start[i] += start[i - 1];
  std::vector<VertexRef> refs(start[n]);
  // A separate write position per point, since vertices_of still needs the offsets in start
  // unchanged.
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  for (auto& line : work.lines)
    for (std::size_t k = 0; k < line->vertices.size(); ++k)
      refs[fill[line->vertices[k].point->element_id - 1]++] = {line.get(), k};
  auto vertices_of = [&](const DtmPoint* p) {
    return std::span<VertexRef>(refs.data() + start[p->element_id - 1], refs.data() + start[p->element_id]);
  };
  // The point of the vertex after r in its line (the closing segment is no
  // segment here), or null.
  auto followed_by = [](const VertexRef& r) -> const DtmPoint* {
    return r.index + 1 < r.line->vertices.size() ? r.line->vertices[r.index + 1].point : nullptr;
  };

  for (auto& line : work.lines) {
    for (std::size_t k = 0; k + 1 < line->vertices.size(); ++k) {
      const DtmPoint* a = line->vertices[k].point;
      const DtmPoint* b = line->vertices[k + 1].point;
      auto found = [&](const VertexRef& other, const char* direction, const char* log_prefix) {
        note(work,
             format_text("\nDoppeltes Segment %s an %8.2lf %8.2lf - %8.2lf %8.2lf", direction, a->x, a->y,
                         b->x, b->y),
             format_text("\n%sDoppeltes Segment %s an %8.2lf %8.2lf - %8.2lf %8.2lf", log_prefix, direction,
                         a->x, a->y, b->x, b->y));
        ++work.duplicate_segments;
        // A segment shared by two lines is met twice, once from each, and both meetings are noted
        // and counted. The first marks the other segment; at the second the current segment is
        // already dropped and marks nothing, without which both would go.
        if (line->vertices[k].vertex_word == kKeep) other.line->vertices[other.index].vertex_word = kDrop;
      };
      // The segment under test is in its own start point's list and must be skipped, or it would
      // match itself.
      for (const VertexRef& other : vertices_of(a))
        if (!(other.line == line.get() && other.index == k) && followed_by(other) == b)
          found(other, "AB", "Warnung: ");
      for (const VertexRef& other : vertices_of(b))
        if (!(other.line == line.get() && other.index == k + 1) && followed_by(other) == a)
          found(other, "BA", "Warnung:");
    }
  }
  if (work.duplicate_segments)
    note(work,
         format_text("\nPrüfung auf doppelte Segmente ergab %d doppelte Segmente.", work.duplicate_segments),
         format_text("\nPrüfung auf doppelte Segmente ergab %d doppelte Segmente.\n",
                     work.duplicate_segments));
  else
    note(work, "\nPrüfung auf doppelte Segmente: keine doppelten Segmente gefunden.\n",
         "\nPrüfung auf doppelte Segmente: keine doppelten Segmente gefunden.\n");
  for (auto& line : work.lines)
    for (std::size_t k = 0; k + 1 < line->vertices.size(); ++k) {
      if (line->vertices[k].vertex_word != kDrop) continue;
      const DtmPoint* a = line->vertices[k].point;
      const DtmPoint* b = line->vertices[k + 1].point;
      note(work, format_text("\nSegment %8.2lf %8.2lf - %8.2lf %8.2lf wird entfernt", a->x, a->y, b->x, b->y),
           format_text("\nHinweis: Segment %8.2lf %8.2lf - %8.2lf %8.2lf wird entfernt", a->x, a->y, b->x,
                       b->y));
    }
}

void cut_dropped_segments(BreaklineTakeover& work) {
  int split = 0, shortened = 0, deleted = 0;
  std::vector<std::unique_ptr<DtmLine>> out;
  // Filled from the back of the list, so that lines leave the stack, and reach out, in list order.
  std::vector<std::unique_ptr<DtmLine>> pending;  // lines still to walk, the next at the back
  for (auto it = work.lines.rbegin(); it != work.lines.rend(); ++it) pending.push_back(std::move(*it));
  while (!pending.empty()) {
    std::unique_ptr<DtmLine> line = std::move(pending.back());
    pending.pop_back();
    std::vector<DtmLineVertex>& v = line->vertices;
    std::size_t at = 0;
    while (at < v.size() && v[at].vertex_word != kDrop) ++at;
    // The second test matters for a part cut below: its last vertex still carries kDrop, but no
    // segment starts there.
    if (at == v.size() || at + 1 >= v.size()) {  // no segment dropped
      out.push_back(std::move(line));
      continue;
    }
    // The next kept segment after the dropped one at `at`.
    std::size_t w = at + 1;
    while (w + 1 < v.size() && v[w].vertex_word != kKeep) ++w;
    const bool has_w = w + 1 < v.size();
    line->closed = false;
    // A drop inside the line: with A B C D E marked 1, 0, 0, 1, at is 1 and w is 3, giving A-B and
    // D-E. The rest is copied before the resize discards it, and goes on the stack with its marks,
    // as it may hold further drops.
    if (has_w && at > 0) {
      auto rest = std::make_unique<DtmLine>();
      rest->kind = kBreakline;
      rest->vertices.assign(v.begin() + static_cast<std::ptrdiff_t>(w), v.end());
      v.resize(at + 1);
      ++split;
      pending.push_back(std::move(rest));
      pending.push_back(std::move(line));  // the part before has no drop left: kept at once
      continue;
    }
    // The drops are at the start; the line now begins with a kept segment and is walked again for
    // later ones.
    if (has_w) {
      v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(w));
      ++shortened;
      pending.push_back(std::move(line));
      continue;
    }
    // The first segment is dropped and no kept one follows, so nothing of the line remains.
    if (at == 0) {
      ++deleted;
      continue;
    }
    // Only the tail is dropped. All segments before at are kept, because at is the first drop, so
    // the line needs no further walk.
    v.resize(at + 1);
    ++shortened;
    out.push_back(std::move(line));
  }
  work.lines = std::move(out);
  note(work,
       format_text("\nEs wurden\n %d Linien geteilt\n %d Linien gekürzt\n %d Linien gelöscht", split,
                   shortened, deleted),
       format_text("\nEs wurden: %d Linien geteilt, %d Linien gekürzt, %d Linien gelöscht.", split, shortened,
                   deleted));
  note(work, "\nLinienprüfung abgeschlossen.\n", "\nLinienprüfung abgeschlossen.");
}

void meet_existing_points(BreaklineTakeover& work, std::span<DtmPoint* const> existing) {
  // With nothing to meet, the points stay as they are and no note is written.
  if (existing.empty()) return;
  index_points(work);
  std::vector<DtmPoint*> replacement(work.points.count(), nullptr);
  int met = 0;
  for (DtmPoint* p : work.points.points()) {
    DtmPoint* q = find_nearest_point(existing, p->x, p->y);
    if (!q || plan_distance(*p, *q) >= kPointTolerance) continue;
    // Several new points may take the same existing point. Replaced points leave the work's array,
    // which then holds only points new to the surface.
    replacement[p->element_id - 1] = q;
    ++met;
    // A height difference only warns. A new point at height 12.5 over an existing one at 12.0 is
    // still replaced, and the line runs through 12.0.
    if (std::fabs(p->z - q->z) > kPointTolerance) {
      note(work, {},
           "\nWarnung: vorhandener Punkt und neuer Punkt mit gleicher XY-Koordinate aber zu großer "
           "Z-Abweichung:");
      note(work, {}, format_text("\n %8.3lf %8.3lf %8.3lf  <%8.3lf>", q->x, q->y, q->z, p->z));
    }
  }
  apply_replacements(work, replacement);
  work.existing_met = met;
  note(work, format_text("\n%d Punkte wurden als vorhanden erkannt.\n", met),
       format_text("\nHinweis: %d Punkte wurden als vorhanden erkannt.", met));
}

}  // namespace ov::terrain

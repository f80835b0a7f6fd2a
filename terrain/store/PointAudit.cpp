#include "terrain/store/PointAudit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Arrays beyond this are not audited (no stored surface comes near).
constexpr std::size_t kMaxAuditedPoints = 1000000000;

bool close_in_plan(const DtmPoint& p, const DtmPoint& q, double tolerance) {
  return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance;
}

// Of a close pair (p before q) a point already in the drawing stays before
// one just taken in and not yet written (whatever the sort put first), then
// the point on a breakline; otherwise q goes.
int keep_rank(const DtmPoint& p) { return (p.point_entity.none() ? 0 : 2) + (p.on_line ? 1 : 0); }
bool drops_first(const DtmPoint& p, const DtmPoint& q) { return keep_rank(p) < keep_rank(q); }

// One duplicate's entry: line end first, as the log's header has none.
std::string log_entry(const DtmPoint& point, const char* action) {
  return format_text("\n%.8u %s %16.3lf %16.3lf %8.3lf%s", point.element_id,
                     format_point_number(point).c_str(), point.x, point.y, point.z, action);
}

void write_log(std::FILE* log, const std::string& text) {
  if (!log) return;
  const std::string bytes = to_text_mode(text);
  std::fwrite(bytes.data(), 1, bytes.size(), log);
}

void mark_point(const DtmPoint& point) {
  const double at[3] = {point.x, point.y, point.z};
  ResBufPtr circle(acutBuildList(RTDXF0, "CIRCLE", 10, at, 40, 1.0, 0));
  ads_entmake(circle.get());
}

// Points that left the array and the point of the pair that stayed.
class Survivors {
 public:
  void add(DtmPoint* dropped, DtmPoint* kept, bool erased) { links_[dropped] = {kept, erased}; }
  bool empty() const { return links_.empty(); }
  bool contains(const DtmPoint* point) const { return links_.count(point) != 0; }
  bool erased(const DtmPoint* point) const { return links_.at(point).erased; }
  // The point that finally stayed: a survivor may have gone later itself.
  DtmPoint* survivor(const DtmPoint* point) const {
    auto it = links_.find(point);
    DtmPoint* kept = nullptr;
    while (it != links_.end()) {
      kept = it->second.kept;
      it = links_.find(kept);
    }
    return kept;
  }

 private:
  struct Link {
    DtmPoint* kept;
    bool erased;
  };
  std::unordered_map<const DtmPoint*, Link> links_;
};

// Sets the point id (the first 1071 item) of a VERTEX's DTM0001 data.
void repoint_vertex_entity(const DtmEntityName& vertex, std::uint32_t id) {
  ResBufPtr list = entget_dtm(vertex);
  resbuf* item = list ? first_item_of(dtm_items(list.get()), 1071) : nullptr;
  if (!item) return;
  item->resval.rlong = static_cast<std::int32_t>(id);
  ads_entmod(list.get());
}

// Lines keep naming only points of the array; the TIN and hull go.
void follow_removals(DtmSurface& surface, const Survivors& survivors) {
  if (surface.lines) {
    for (const auto& line : surface.lines->lines) {
      for (DtmLineVertex& vertex : line->vertices) {
        if (!vertex.point || !survivors.contains(vertex.point)) continue;
        DtmPoint* kept = survivors.survivor(vertex.point);
        // The drawing's vertex names the erased point's id: the line would
        // lose its vertex on the next read.
        if (survivors.erased(vertex.point) && vertex.vertex_entity)
          repoint_vertex_entity(*vertex.vertex_entity, kept->element_id);
        vertex.point = kept;
        kept->on_line = true;
      }
    }
    if (surface.lines->inside)
      std::erase_if(*surface.lines->inside, [&](DtmPoint* p) { return survivors.contains(p); });
  }
  surface.hull.reset();
  surface.triangles.reset();
  surface.loaded_parts &= ~static_cast<std::uint32_t>(kLoadTriangles | kLoadHull);
}

}  // namespace

int audit_duplicate_points(DtmSurface& surface, double tolerance, bool handle, DuplicateAction action,
                           std::FILE* log) {
  if (!surface.points) return 0;
  std::vector<DtmPoint*>& order = surface.points->order();
  const std::size_t n = order.size();
  if (n < 2 || n > kMaxAuditedPoints) return 0;
  write_log(log, kDuplicateLogHeader);

  // Unlocked only once an entity is to go: a clean array costs no host call.
  std::optional<LayerEditScope> edit;
  std::vector<bool> removed(n, false);
  Survivors survivors;
  int count = 0;

  // Takes the point at slot `at` out (q kept); false when its entity cannot
  // be erased, so it stays in the array and in the drawing.
  auto drop = [&](std::size_t at, DtmPoint* kept) {
    DtmPoint& point = *order[at];
    if (!handle) {
      write_log(log, log_entry(point, ""));
      ++count;
      return false;
    }
    const bool erase = action != DuplicateAction::Mark;
    if (!edit) edit.emplace(surface.layer);
    if (erase && !point.point_entity.none() && !erase_entities({point.point_entity})) {
      ads_printf("\nPunkt %s kann nicht gelöscht werden.", format_point_number(point).c_str());
      return false;
    }
    const std::string entry = log_entry(point, erase ? " DEL" : " M");
    write_log(log, entry);
    if (action == DuplicateAction::EraseAndPrint) ads_printf("%s", entry.c_str());
    if (!erase) mark_point(point);
    removed[at] = true;
    survivors.add(&point, kept, erase);
    ++count;
    return true;
  };

  std::size_t i = 0;
  while (i + 1 < n) {
    std::size_t k = i + 1;
    while (k < n && close_in_plan(*order[i], *order[k], tolerance)) {
      if (drops_first(*order[i], *order[k])) {
        if (drop(i, order[k])) i = k;  // the kept point takes p's place
      } else {
        drop(k, order[i]);
      }
      ++k;
    }
    do ++i;
    while (i < n && removed[i]);
  }

  if (survivors.empty()) return count;
  follow_removals(surface, survivors);
  for (std::size_t at = 0; at < n; ++at) {
    if (!removed[at]) continue;
    order[at]->long_number.reset();
    order[at]->number_text.reset();
  }
  std::size_t kept = 0;
  for (std::size_t at = 0; at < n; ++at)
    if (!removed[at]) order[kept++] = order[at];
  order.resize(kept);
  return count;
}

int audit_points_quiet(DtmSurface& surface) {
  return audit_duplicate_points(surface, 1e-7, true, DuplicateAction::EraseQuietly, nullptr);
}

}  // namespace ov::terrain

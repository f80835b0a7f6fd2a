#include "terrain/analysis/core/BoundaryRuns.h"

#include <cmath>

namespace ov::terrain {

StationVertex* drop_close_vertices(StationVertex* first, double distance) {
  if (!first) return first;
  StationVertex* kept = first;
  while (kept->next && kept->next != first) {
    StationVertex* candidate = kept->next;
    if (std::hypot(candidate->x - kept->x, candidate->y - kept->y) < distance) {
      kept->next = candidate->next;
      candidate->next = nullptr;
      free_vertex_list(candidate);
      continue;
    }
    kept = candidate;
  }
  return first;
}

std::vector<LineRun> line_runs(const DtmLine& line, const std::function<bool(const DtmPoint&)>& inside) {
  std::vector<LineRun> runs;
  std::vector<DtmPoint*> run;
  std::vector<DtmPoint*> first_run;  // a closed line's run from its first vertex
  bool at_start = true;
  bool all_inside = !line.vertices.empty();
  const auto finish = [&](bool own_id) {
    if (run.size() >= 2) runs.push_back({run, own_id, false});
    run.clear();
  };
  for (const DtmLineVertex& v : line.vertices) {
    if (v.point && inside(*v.point)) {
      run.push_back(v.point);
      continue;
    }
    all_inside = false;
    if (line.closed && at_start) {
      first_run = std::move(run);
      run.clear();
    } else {
      finish(false);
    }
    at_start = false;
  }
  if (line.closed && all_inside) {
    if (run.size() >= 2) runs.push_back({run, true, true});
    return runs;
  }
  if (run.empty()) {
    // The walk ends outside: the first run was an ordinary one, written first.
    if (first_run.size() >= 2) runs.insert(runs.begin(), {first_run, false, false});
    return runs;
  }
  // The run open at the end goes on into the first run of a closed line.
  run.insert(run.end(), first_run.begin(), first_run.end());
  finish(true);
  return runs;
}

}  // namespace ov::terrain

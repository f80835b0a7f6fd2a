#include "terrain/bodies/core/MultiProfileBody.h"

#include <algorithm>
#include <cmath>

#include "terrain/profiles/core/Reb66Reader.h"
#include "terrain/profiles/core/VertexListTools.h"

namespace ov::terrain {
namespace {

// The longest line the import takes; the rest of a longer one is ignored.
constexpr std::size_t kLongestRebLine = 254;

// One axis vertex with the direction of its outgoing segment.
struct AxisPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double station = 0.0;
  double direction = 0.0;
};

std::vector<AxisPoint> axis_points(const StationVertex* axis, double step) {
  VertexList copy = copy_vertex_list(axis);
  if (step > 0.0) insert_station_vertices(step, copy.get());
  std::vector<AxisPoint> points;
  for (const StationVertex* v = copy.get(); v; v = v->next)
    points.push_back({v->x, v->y, v->z, v->station, 0.0});
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    points[i].direction = std::atan2(points[i + 1].y - points[i].y, points[i + 1].x - points[i].x);
  if (points.size() > 1) points.back().direction = points[points.size() - 2].direction;
  return points;
}

// A vertex at the entry's station where it lies strictly inside a
// segment; false for a segment without plan length.
bool insert_entry_station(std::vector<AxisPoint>& points, double station) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const AxisPoint& a = points[i];
    const AxisPoint& b = points[i + 1];
    if (!(a.station < station && station < b.station)) continue;
    if (std::hypot(b.x - a.x, b.y - a.y) == 0.0) return false;
    // By the share of the segment's length, so that an arc's chord is
    // walked from end to end.
    const double f = (station - a.station) / (b.station - a.station);
    const AxisPoint made{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z), station,
                         a.direction};
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, made);
    return true;
  }
  return true;
}

// The first axis vertex whose station is not below the station; the last
// index + 1 when none is.
std::size_t first_not_below(const std::vector<AxisPoint>& points, double station) {
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].station >= station) return i;
  return points.size();
}

std::vector<const StationVertex*> vertices_of(const StationVertex* first) {
  std::vector<const StationVertex*> vertices;
  for (const StationVertex* v = first; v; v = successor(v, first)) vertices.push_back(v);
  return vertices;
}

void append_point(VertexList& line, StationVertex*& tail, double x, double y, double z, double station) {
  StationVertex* v = new_vertex();
  v->x = x;
  v->y = y;
  v->z = z;
  v->station = station;
  append_vertex(line, tail, v);
}

}  // namespace

std::size_t insert_by_station(MultiProfileEntries& entries, MultiProfileEntry entry) {
  const auto at = std::find_if(entries.begin(), entries.end(),
                               [&](const MultiProfileEntry& e) { return e.station >= entry.station; });
  return static_cast<std::size_t>(entries.insert(at, std::move(entry)) - entries.begin());
}

bool station_taken(const MultiProfileEntries& entries, double station, const MultiProfileEntry* except) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const MultiProfileEntry& e) { return &e != except && e.station == station; });
}

MultiProfileEntry copy_entry(const MultiProfileEntry& entry) {
  return {copy_vertex_list(entry.profile.get()), entry.count, entry.station, entry.horizon};
}

MultiProfileEntries reb66_entries(std::string_view text) {
  MultiProfileEntries entries;
  StationVertex* tail = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Reb66Line parsed;
    const int pairs = parse_reb66_line(line.substr(0, kLongestRebLine), parsed);
    if (pairs == 0) continue;
    const bool continues = !entries.empty() && entries.back().horizon == parsed.horizon &&
                           entries.back().station == parsed.station;
    if (!continues) {
      entries.push_back({nullptr, 0, parsed.station, parsed.horizon});
      tail = nullptr;
    }
    MultiProfileEntry& entry = entries.back();
    for (int k = 0; k < pairs; ++k)
      append_point(entry.profile, tail, parsed.distance[k], parsed.height[k], 0.0, 0.0);
    entry.count += pairs;
  }
  // The body walks the sections by ascending station, whatever order the
  // file has them in.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const MultiProfileEntry& a, const MultiProfileEntry& b) { return a.station < b.station; });
  return entries;
}

std::vector<unsigned> entry_horizons(const MultiProfileEntries& entries) {
  std::vector<unsigned> horizons;
  for (const MultiProfileEntry& e : entries)
    if (std::find(horizons.begin(), horizons.end(), e.horizon) == horizons.end())
      horizons.push_back(e.horizon);
  return horizons;
}

void keep_horizon(MultiProfileEntries& entries, unsigned horizon) {
  std::erase_if(entries, [&](const MultiProfileEntry& e) { return e.horizon != horizon; });
}

MultiProfileLines multi_profile_lines(const StationVertex* axis, const MultiProfileEntries& entries,
                                      double step) {
  MultiProfileLines result;
  if (!axis || entries.empty()) return result;
  std::vector<AxisPoint> points = axis_points(axis, step);
  for (const MultiProfileEntry& e : entries) {
    if (insert_entry_station(points, e.station)) continue;
    result.zero_segment = true;
    return result;
  }

  // The offset direction at a vertex halves the angle between its two
  // segments; the factor keeps the offset lines parallel to both.
  std::vector<double> mean(points.size());
  std::vector<double> factor(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double a = points[i].direction;
    const double previous = i > 0 ? points[i - 1].direction : a;
    mean[i] = std::atan2(std::sin(previous) + std::sin(a), std::cos(previous) + std::cos(a));
    const double c = std::cos((previous - a) / 2.0);
    // An axis that turns right back has no mitre.
    factor[i] = std::fabs(c) < 1e-9 ? 1.0 : std::fabs(1.0 / c);
  }

  std::vector<std::vector<const StationVertex*>> sections;
  for (const MultiProfileEntry& e : entries) sections.push_back(vertices_of(e.profile.get()));
  const std::size_t n = sections.front().size();
  for (std::size_t i = 0; i < n; ++i) {
    VertexList line;
    StationVertex* tail = nullptr;
    std::size_t last = points.size();  // the axis vertex appended last
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const std::size_t next = std::min(e + 1, entries.size() - 1);
      if (i >= sections[e].size() || i >= sections[next].size()) break;
      const double sa = entries[e].station;
      const double sb = entries[next].station;
      const StationVertex& va = *sections[e][i];
      const StationVertex& vb = *sections[next][i];
      const std::size_t from = first_not_below(points, sa);
      const std::size_t to = std::min(first_not_below(points, sb), points.size() - 1);
      for (std::size_t k = from; k <= to && k < points.size(); ++k) {
        // The vertex at a station ends one stretch and starts the next.
        if (k == last) continue;
        const AxisPoint& p = points[k];
        const double t = sb == sa ? 1.0 : (p.station - sa) / (sb - sa);
        const double o = ((1.0 - t) * va.x + t * vb.x) * factor[k];
        append_point(line, tail, p.x + std::sin(mean[k]) * o, p.y - std::cos(mean[k]) * o,
                     p.z + (1.0 - t) * va.y + t * vb.y, p.station);
        last = k;
      }
    }
    result.lines.push_back(std::move(line));
  }
  return result;
}

}  // namespace ov::terrain

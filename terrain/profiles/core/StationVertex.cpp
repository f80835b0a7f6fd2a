/*
 * Makes, links, copies and frees the vertices of stationed lists, and converts stations to and
 * from text. The list walks go by successor, so a linear list and a ring take the same loop,
 * provided a ring leads back to the very vertex passed as first. For text, read_station is the
 * strict way in: it checks the form before it lets parse_station, which answers 0.0 for what it
 * cannot scan, work out a kilometre text.
 */
#include "terrain/profiles/core/StationVertex.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "terrain/tin/NumberText.h"

namespace ov::terrain {

StationVertex* new_vertex() { return new StationVertex{}; }

StationVertex* copy_vertex(const StationVertex& vertex) {
  StationVertex* copy = new StationVertex(vertex);
  copy->next = nullptr;
  return copy;
}

// The copy takes over the old link, so inserting after a ring's last vertex keeps the ring closed.
StationVertex* insert_copy_after(StationVertex* after, const StationVertex& vertex) {
  StationVertex* copy = copy_vertex(vertex);
  copy->next = after->next;
  after->next = copy;
  return copy;
}

void free_vertex_list(StationVertex* first) {
  StationVertex* v = first;
  while (v) {
    // Read before the delete; a ring ends where it would lead back to the first vertex, which is
    // already freed.
    StationVertex* next = v->next;
    delete v;
    v = next == first ? nullptr : next;
  }
}

// The list takes ownership of the vertex. The tail has to be the list's last vertex: with a null
// tail, reset frees whatever the list held.
void append_vertex(VertexList& list, StationVertex*& tail, StationVertex* vertex) {
  if (tail)
    tail->next = vertex;
  else
    list.reset(vertex);
  tail = vertex;
}

StationVertex* last_vertex(StationVertex* first) {
  if (!first) return nullptr;
  StationVertex* v = first;
  while (StationVertex* next = successor(v, first)) v = next;
  return v;
}

std::size_t vertex_count(const StationVertex* first) {
  std::size_t count = 0;
  for (const StationVertex* v = first; v; v = successor(v, first)) ++count;
  return count;
}

VertexList copy_vertex_list(const StationVertex* first) {
  VertexList copy;
  StationVertex* tail = nullptr;
  for (const StationVertex* v = first; v; v = successor(v, first)) {
    StationVertex* c = copy_vertex(*v);
    if (tail)
      tail->next = c;
    else
      copy.reset(c);
    tail = c;
  }
  return copy;
}

// The bulge is the tangent of a quarter of the arc's angle. Chord 2 and bulge 1 give atan(1) * 2 *
// 2 = 3.1416, the half circle of radius 1. A negative bulge turns the sign of both factors, so the
// length stays positive; zero has to leave early because of the division.
double segment_length(double chord, double bulge) {
  if (bulge == 0.0) return chord;
  return std::atan(bulge) * chord * (1.0 / bulge + bulge);
}

std::string format_station(double station) {
  // The cast cuts toward zero, so the metres count away from zero: -1500 gives kilometre -1 and
  // 500 metres, "-1+500.000".
  const int km = static_cast<int>(station / 1000.0);
  const double m = std::fabs(station - 1000.0 * km);
  // Between -1000 and 0 the kilometre is 0, which has no sign of its own.
  const char* sign = station < 0.0 && km == 0 ? "-" : "";
  const char* pad = m >= 100.0 ? "" : m >= 10.0 ? "0" : "00";
  char text[64];
  std::snprintf(text, sizeof text, "%s%d+%s%.3lf", sign, km, pad, m);
  return text;
}

double parse_station(const char* text) {
  if (!text) return 0.0;
  if (!std::strchr(text, '+')) return std::strtod(text, nullptr);
  int km = 0;
  double m = 0.0;
  if (std::sscanf(text, "%i+%lg", &km, &m) < 2) return 0.0;
  // The metres carry no sign and take that of the kilometre: "-1+500" is -1000 - 500 = -1500.
  if (km > 0) return 1000.0 * km + m;
  if (km < 0) return 1000.0 * km - m;
  // "-0+500" is the station -500.
  const char* start = text + std::strspn(text, " \t");
  return *start == '-' ? -m : m;
}

namespace {

// The whole part as one finite number; a part holds no blanks, which
// would split a station.
bool whole_finite(std::string_view part, double& value) {
  if (part.find_first_of(" \t\r\n") != std::string_view::npos) return false;
  const std::optional<double> read = read_whole_number(std::string(part).c_str());
  if (read) value = *read;
  return read.has_value();
}

}  // namespace

bool read_station(const char* text, double& station) {
  if (!text) return false;
  std::string_view t(text);
  const std::size_t first = t.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  t = t.substr(first, t.find_last_not_of(" \t") - first + 1);
  // A '+' after the first character parts kilometres and metres.
  const std::size_t plus = t.find('+', 1);
  double value = 0.0;
  if (plus == std::string_view::npos) {
    if (!whole_finite(t, value)) return false;
  } else {
    const std::string_view metres = t.substr(plus + 1);
    double km = 0.0, m = 0.0;
    // The bound of 10000 kilometres is tested here because parse_station reads them into an int.
    if (!whole_finite(t.substr(0, plus), km) || km != std::floor(km) || metres.empty() ||
        metres.front() == '-' || metres.front() == '+' || !whole_finite(metres, m) ||
        std::fabs(km) > kLargestAxisStation / 1000.0)
      return false;
    value = parse_station(std::string(t).c_str());
  }
  // Needed after the kilometre test too: "10000+1" passes that one but is 10000001. Written as a
  // negation so that a NaN would fail; the caller's station changes only on success.
  if (!(std::fabs(value) <= kLargestAxisStation)) return false;
  station = value;
  return true;
}

}  // namespace ov::terrain

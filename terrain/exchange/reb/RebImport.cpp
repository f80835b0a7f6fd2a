/*
 * Reads the point, line and triangle records of one or more files into index-based data and builds
 * surface parts from it. read_reb_records keeps the point numbers of lines and triangles as text,
 * so these may come before their points. resolve_reb_numbers turns the texts into indices into the
 * point array, link_reb_triangles orients the triangles and finds their neighbours, and
 * reb_surface_parts copies one horizon into structures joined by pointers. The steps must run in
 * this order, with every file read before the numbers are resolved; -1 marks a missing point or
 * neighbour.
 */
#include "terrain/exchange/reb/RebImport.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr std::int64_t kNoPoint = -1;

// A key that two points share exactly when equal_point_numbers calls them
// equal: the kind and the value as bytes.
std::string number_key(const DtmPoint& point) {
  // The kind comes first, so the integer 5 and the text 5 give different keys even where their
  // bytes would agree.
  std::string key(1, static_cast<char>('0' + static_cast<int>(point.number_kind())));
  switch (point.number_kind()) {
    case PointNumberKind::Integer: {
      const std::int32_t value = point.integer_number();
      key.append(reinterpret_cast<const char*>(&value), sizeof value);
      break;
    }
    case PointNumberKind::Real: {
      double value = point.real_number();
      if (value == 0.0) value = 0.0;  // -0 equals 0
      key.append(reinterpret_cast<const char*>(&value), sizeof value);
      break;
    }
    case PointNumberKind::ShortText:
      key.append(point.text_number().substr(0, kShortNumberLength));
      break;
    case PointNumberKind::LongText:
      key.append(point.text_number());
      break;
  }
  return key;
}

// Point numbers to the first point of the array that carries them, and the
// texts already looked up.
class NumberIndex {
 public:
  explicit NumberIndex(const DtmPointArray& points) {
    const auto all = points.points();
    first_.reserve(all.size());
    // try_emplace keeps an entry that exists: when points 3 and 8 carry the same number, it leads
    // to 3. Points added after this are not in the index.
    for (std::size_t i = 0; i < all.size(); ++i) first_.try_emplace(number_key(*all[i]), i);
  }

  struct Lookup {
    bool parsed = false;
    std::int64_t point = kNoPoint;
    std::string number;  // the parsed number as text
    int kind = -1;
  };

  // Parses a text once and serves repeats from texts_, failures included. The key is the untrimmed
  // text, so "12" and " 12" are parsed separately. The returned reference stays good through later
  // calls, because an unordered_map does not move its elements when it grows.
  const Lookup& find(std::string_view text) {
    auto [it, fresh] = texts_.try_emplace(std::string(text));
    if (!fresh) return it->second;
    // The field is trimmed first: a blank field is no number (the library
    // would read its blanks as the integer 0).
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    std::vector<char> buffer;
    if (first != std::string::npos)
      buffer.assign(text.begin() + static_cast<std::ptrdiff_t>(first),
                    text.begin() + static_cast<std::ptrdiff_t>(last + 1));
    buffer.push_back('\0');
    DtmPoint parsed;
    Lookup& lookup = it->second;
    lookup.kind = parse_point_number(&parsed, buffer.data());
    if (lookup.kind < 0) return lookup;
    lookup.parsed = true;
    lookup.number = format_point_number(parsed);
    const auto found = first_.find(number_key(parsed));
    if (found != first_.end()) lookup.point = static_cast<std::int64_t>(found->second);
    return lookup;
  }

 private:
  std::unordered_map<std::string, std::size_t> first_;
  std::unordered_map<std::string, Lookup> texts_;
};

void report_missing(TinLog& log, std::string_view text, const NumberIndex::Lookup& lookup) {
  log.message(format_text("\nPnr:%.*s nicht zugeordnet:PNR:%s  Typ:%d", static_cast<int>(text.size()),
                          text.data(), lookup.number.c_str(), lookup.kind));
}

// A long number is copied into a string of its own, as each point owns its text. `to` should be a
// new point: a long number it already had would stay when `from` has none.
void copy_point(const DtmPoint& from, DtmPoint& to) {
  to.number = from.number;
  if (from.long_number) to.long_number = std::make_unique<std::string>(*from.long_number);
  to.x = from.x;
  to.y = from.y;
  to.z = from.z;
  to.flags = from.flags;
}

// The direction is part of the key: 2 to 5 gives 2 * 2^32 + 5, while 5 to 2 gives 5 * 2^32 + 2.
std::uint64_t edge_key(std::uint32_t from, std::uint32_t to) { return (std::uint64_t{from} << 32) | to; }

// False for a triangle whose corners lie on one line in plan (two of them
// the same point or at the same place included).
bool has_area(std::span<DtmPoint* const> points, const RebTriangle& t) {
  const DtmPoint& a = *points[t.corners[0]];
  const DtmPoint& b = *points[t.corners[1]];
  const DtmPoint& c = *points[t.corners[2]];
  // Twice the signed area, compared with exactly zero: (0,0), (4,0), (0,3) give 4 * 3 - 0 * 0 =
  // 12, and (0,0), (2,0), (4,0) give 2 * 0 - 0 * 4 = 0.
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) != 0.0;
}

// The same for every order of the same three corners.
std::string corner_set_key(const RebTriangle& t) {
  std::array<std::uint32_t, 3> sorted = t.corners;
  std::sort(sorted.begin(), sorted.end());
  return std::string(reinterpret_cast<const char*>(sorted.data()), sizeof sorted);
}

// The records of one pass over a file.
class RecordReader {
 public:
  RecordReader(RebImportData& data, const std::string& name, unsigned types, TinLog& log)
      : data_(data), name_(name), types_(types), log_(log) {}

  // False when the data of the file ends (record 99).
  bool take(std::string_view line, int line_number) {
    const int type = reb_record_type(line);
    if (type == 99) return false;
    if (type == 45 && (types_ & kReb45)) take_points(line, line_number);
    if (line.size() >= 2 && line[0] == '4' && line[1] == '9' && (types_ & kReb49))
      take_line(line, line_number);
    if (type == 58 && (types_ & kReb58)) take_triangles(line);
    return true;
  }

 private:
  void take_points(std::string_view line, int line_number) {
    DtmPoint first, second;
    const int read = parse_reb45_line(line, first, second);
    if (read & kReb45NotFinite)
      log_.message(format_text("\nDatei:%s Zeile:%d DA45  Koordinate nan oder inf, Punkt übergangen.",
                               name_.c_str(), line_number));
    // Bit 1 stands for the first point and bit 2 for the second, so one can be kept without the
    // other. The order matters, as a repeated number resolves to the point added first.
    if (read & 1) copy_point(first, data_.points.add());
    if (read & 2) copy_point(second, data_.points.add());
  }

  void take_line(std::string_view line, int line_number) {
    Reb49Record record;
    const int filled = parse_reb49_line(line, record);
    if (filled == 0) {
      log_.message(
          format_text("\nDatei:%s Zeile:%d DA49  Warnung: Keine Stützpunkte!", name_.c_str(), line_number));
      return;
    }
    RebLineNumbers* target = nullptr;
    // A record continues the line before it when both have the same number. Number 0 never
    // continues, so each such record starts a line of its own. A continuation's horizon is not
    // looked at.
    if (record.line_number != 0 && record.line_number == last_number_ && last_line_) {
      target = last_line_;
    } else {
      // Horizons are list indices; a negative one names no surface.
      if (record.horizon < 0 || record.horizon >= kRebHorizons) {
        log_.message(format_text("\nDatei:%s Zeile:%d DA49  Horizont %d ungültig, Linie ignoriert.",
                                 name_.c_str(), line_number, record.horizon));
        last_number_ = -1;
        last_line_ = nullptr;
        return;
      }
      auto& lines = data_.lines[static_cast<std::size_t>(record.horizon)];
      lines.emplace_back();
      target = &lines.back();
      last_number_ = record.line_number;
    }
    for (int i = 0; i < filled; ++i) target->numbers.push_back(record.slots[static_cast<std::size_t>(i)]);
    // Only the line started last is continued, and it is the last of its
    // horizon's vector until another line starts: the pointer stays good.
    last_line_ = target;
  }

  void take_triangles(std::string_view line) {
    RebTriangleText first, second;
    int horizon = 0;
    const int read = parse_reb58_line(line, first, second, horizon);
    // Triangles need horizon 1 or higher, while take_line also accepts 0. Others are left out
    // without a message.
    if (horizon < 1 || horizon >= kRebHorizons) return;
    auto& triangles = data_.triangle_texts[static_cast<std::size_t>(horizon)];
    if (read & 1) triangles.push_back(std::move(first));
    if (read & 2) triangles.push_back(std::move(second));
  }

  RebImportData& data_;
  const std::string& name_;
  unsigned types_;
  TinLog& log_;
  int last_number_ = -1;
  RebLineNumbers* last_line_ = nullptr;
};

}  // namespace

std::size_t RebImportData::line_count() const {
  std::size_t count = 0;
  for (const auto& horizon : lines) count += horizon.size();
  return count;
}

std::size_t RebImportData::triangle_text_count() const {
  std::size_t count = 0;
  for (const auto& horizon : triangle_texts) count += horizon.size();
  return count;
}

bool read_reb_records(RebImportData& data, std::string_view bytes, const std::string& name, unsigned types,
                      TinLog& log, const std::function<bool()>& user_break) {
  RecordReader reader(data, name, types, log);
  int line_number = 0;
  while (!bytes.empty()) {
    // A line ends at CR LF, LF CR, LF or CR alone: files from every system
    // read alike, and a mixed file too.
    std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view line = bytes.substr(0, end);
    // The second character belongs to the same line end only if it differs from the first: CR LF
    // is one end, LF LF is two and gives an empty line, which is counted too.
    if (end != std::string_view::npos && end + 1 < bytes.size() &&
        (bytes[end + 1] == '\r' || bytes[end + 1] == '\n') && bytes[end + 1] != bytes[end])
      ++end;
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    ++line_number;
    // Asked once per 1024 lines. After a break the records read so far stay in `data`.
    if (user_break && line_number % 1024 == 0 && user_break()) return false;
    if (!reader.take(line, line_number)) break;
  }
  return true;
}

// Returns an error text at the first field that is no number, leaving what follows unresolved. A
// number that no point carries is logged instead: a line loses just that point, a triangle is
// dropped whole.
std::string resolve_reb_numbers(RebImportData& data, TinLog& log) {
  NumberIndex index(data.points);
  log.message("\nOrdne Linienpunkte zu....");
  long resolved = 0;
  for (auto& horizon : data.lines) {
    for (RebLineNumbers& line : horizon) {
      // Filled first, so a missing point keeps its place as kNoPoint and the points stay parallel
      // to the numbers.
      line.points.assign(line.numbers.size(), kNoPoint);
      for (std::size_t i = 0; i < line.numbers.size(); ++i) {
        const NumberIndex::Lookup& lookup = index.find(line.numbers[i]);
        if (!lookup.parsed) return "Fehler REB49-4";
        if (lookup.point == kNoPoint) {
          report_missing(log, line.numbers[i], lookup);
          continue;
        }
        line.points[i] = lookup.point;
        ++resolved;
      }
      // Indices 4, 7, 9, 4 make a closed line. The test for kNoPoint is needed because two missing
      // ends would compare equal.
      line.closed = line.points.size() > 1 && line.points.front() != kNoPoint &&
                    line.points.front() == line.points.back();
    }
  }
  log.message(format_text("\n%ld Linienpunkte zugeordnet.", resolved));

  log.message("\nOrdne Dreieckspunkte zu....");
  static const char* const kCornerErrors[3] = {"Fehler REB58-5", "Fehler REB58-6", "Fehler REB58-7"};
  long whole = 0, dropped = 0, degenerate = 0, repeated = 0;
  const auto points = data.points.points();
  std::unordered_set<std::string> seen;
  for (std::size_t h = 0; h < data.triangle_texts.size(); ++h) {
    std::vector<RebTriangle>& triangles = data.triangles[h];
    triangles.clear();
    for (const RebTriangleText& text : data.triangle_texts[h]) {
      RebTriangle triangle;
      bool complete = true;
      for (std::size_t c = 0; c < 3; ++c) {
        const NumberIndex::Lookup& lookup = index.find(text.corners[c].view());
        if (!lookup.parsed) return kCornerErrors[c];
        if (lookup.point == kNoPoint) {
          report_missing(log, text.corners[c].view(), lookup);
          complete = false;
          continue;
        }
        triangle.corners[c] = static_cast<std::uint32_t>(lookup.point);
      }
      // This must come before the area test, which reads the points by index: a missing corner has
      // none.
      if (!complete) {
        ++dropped;
        continue;
      }
      // A triangle without area, or one given twice, has no place in a
      // TIN: the surface would read as damaged.
      if (!has_area(points, triangle)) {
        ++degenerate;
        continue;
      }
      if (!seen.insert(corner_set_key(triangle)).second) {
        ++repeated;
        continue;
      }
      triangles.push_back(triangle);
      ++whole;
    }
    // Repeats are judged within one horizon; the same triangle may lie in two.
    seen.clear();
  }
  log.message(format_text("\n%ld Dreiecke wurden Punkten zugeordnet", whole));
  if (dropped > 0)
    log.message(format_text("\n%ld Dreiecke mit nicht zugeordnetem Eckpunkt wurden übergangen.", dropped));
  if (degenerate > 0)
    log.message(format_text("\n%ld Dreiecke ohne Fläche (Eckpunkte auf einer Geraden) wurden übergangen.",
                            degenerate));
  if (repeated > 0)
    log.message(format_text("\n%ld doppelt angegebene Dreiecke wurden übergangen.", repeated));
  return {};
}

void link_reb_triangles(RebImportData& data, TinLog& log) {
  const auto points = data.points.points();
  for (std::size_t h = 0; h < data.triangles.size(); ++h) {
    std::vector<RebTriangle>& triangles = data.triangles[h];
    if (triangles.empty()) continue;
    for (RebTriangle& t : triangles) {
      DtmTriangle oriented;
      for (std::size_t c = 0; c < 3; ++c) oriented.corners[c] = points[t.corners[c]];
      // A scratch triangle is oriented, and a changed corner 1 is carried over to the indices by
      // swapping corners 1 and 2. With all triangles counter-clockwise, two neighbours run their
      // shared edge in opposite directions, which the search below needs.
      orient_triangle_ccw(oriented);
      if (oriented.corners[1] != points[t.corners[1]]) std::swap(t.corners[1], t.corners[2]);
      t.neighbours = {-1, -1, -1};
    }
    log.message(format_text("\nVerbinde Fläche %zu: %zu Dreiecke:\n", h, triangles.size()));
    // Every directed edge (corner m to corner m + 1) by its ends, in triangle
    // order, so the first later triangle with the reversed edge is found by
    // bisection, as a search over the later triangles would find it.
    struct Edge {
      std::uint64_t key;
      std::uint64_t position;  // triangle * 3 + corner
    };
    std::vector<Edge> edges;
    edges.reserve(triangles.size() * 3);
    for (std::size_t i = 0; i < triangles.size(); ++i)
      for (int m = 0; m < 3; ++m)
        edges.push_back({edge_key(triangles[i].corners[static_cast<std::size_t>(m)],
                                  triangles[i].corners[static_cast<std::size_t>(next_corner(m))]),
                         i * 3 + static_cast<std::uint64_t>(m)});
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
      return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
    for (std::size_t i = 0; i < triangles.size(); ++i) {
      for (int j = 0; j < 3; ++j) {
        RebTriangle& t = triangles[i];
        if (t.neighbours[static_cast<std::size_t>(j)] >= 0) continue;
        const std::uint32_t a = t.corners[static_cast<std::size_t>(j)];
        const std::uint32_t b = t.corners[static_cast<std::size_t>(next_corner(j))];
        // Position i * 3 + 3 is corner 0 of the following triangle: for triangle 4 the search
        // starts at 15 and so passes over the edges of triangles 0 to 4.
        const Edge probe{edge_key(b, a), i * 3 + 3};
        const auto found =
            std::lower_bound(edges.begin(), edges.end(), probe, [](const Edge& x, const Edge& y) {
              return x.key != y.key ? x.key < y.key : x.position < y.position;
            });
        // The bound may be an entry with a greater key; then no later triangle has the reversed
        // edge, and this side keeps its -1.
        if (found == edges.end() || found->key != probe.key) continue;
        // Undoes the packing: position 14 is triangle 14 / 3 = 4, corner 14 % 3 = 2.
        const std::size_t k = found->position / 3;
        const std::size_t m = found->position % 3;
        t.neighbours[static_cast<std::size_t>(j)] = static_cast<std::int64_t>(k);
        triangles[k].neighbours[m] = static_cast<std::int64_t>(i);
      }
    }
  }
}

// Leaves `data` unchanged and copies every point, also those no line or triangle uses, so parts
// for several horizons can be built from one import, each owning its points. `horizon` must be a
// valid index of the lists.
RebSurfaceParts reb_surface_parts(const RebImportData& data, int horizon, bool with_lines,
                                  bool with_triangles) {
  RebSurfaceParts parts;
  parts.points = std::make_unique<DtmPointArray>();
  // copies[i] is the copy of point i and turns indices into pointers. The addresses are used after
  // further add calls, so the array must keep its points in place.
  std::vector<DtmPoint*> copies;
  copies.reserve(data.points.count());
  for (const DtmPoint* p : data.points.points()) {
    DtmPoint& copy = parts.points->add();
    copy_point(*p, copy);
    copies.push_back(&copy);
  }
  const auto h = static_cast<std::size_t>(horizon);
  if (with_lines) {
    // The list order: the last line read first, each line's numbers from
    // its last to its first.
    for (auto it = data.lines[h].rbegin(); it != data.lines[h].rend(); ++it) {
      DtmLine line;
      line.kind = kBreakline;
      line.closed = it->closed;
      std::size_t count = it->points.size();
      // A closed line names its first point again at its end; the polyline
      // closes by its flag and keeps no vertex twice.
      if (line.closed) --count;
      // Resolved points 4, 7, 9, 4 of a closed line give count 3 and the vertices 9, 7, 4. Testing
      // before the decrement ends the loop after index 0, though i is unsigned.
      for (std::size_t i = count; i-- > 0;) {
        const std::int64_t point = it->points[i];
        DtmLineVertex vertex;
        vertex.point = point >= 0 ? copies[static_cast<std::size_t>(point)] : nullptr;
        line.vertices.push_back(vertex);
      }
      parts.lines.push_back(std::move(line));
    }
  }
  const std::vector<RebTriangle>& triangles = data.triangles[h];
  if (with_triangles && !triangles.empty()) {
    // The array gets its full size at once, because neighbours point at records within it, also at
    // some not yet filled.
    parts.triangles = std::make_unique<DtmTriangleArray>(triangles.size());
    auto records = parts.triangles->triangles();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
      for (std::size_t c = 0; c < 3; ++c) {
        records[i].corners[c] = copies[triangles[i].corners[c]];
        const std::int64_t n = triangles[i].neighbours[c];
        records[i].neighbours[c] = n >= 0 ? &records[static_cast<std::size_t>(n)] : nullptr;
      }
    }
  }
  return parts;
}

}  // namespace ov::terrain

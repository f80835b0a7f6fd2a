/*
 * Turns a surface into record text appended to the caller's strings: points as type 45, lines as
 * 49, triangles as 58, each packed or in single-column form. write_reb_export runs the three
 * writers in that order. Its strings may be one and the same, so pointer comparisons keep a shared
 * one from getting a second header or end record. A coordinate that does not fit stops the export
 * before lines, triangles and end records; the text appended until then stays.
 */
#include "terrain/exchange/reb/RebExport.h"

#include <array>
#include <vector>

#include "terrain/exchange/reb/RebRecords.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Counted after a closed line's first point is repeated: a ring of 99 points has 100 entries and
// is divided into parts of 99 and 2.
constexpr std::size_t kMaxLinePoints = 99;
constexpr int kMaxLineNumber = 99;

// The x, y, z fields of a point; false, with the point named on the log,
// when one does not fit its 10 columns.
bool coordinate_fields(const DtmPoint& point, std::string fields[3], TinLog& log) {
  const double xyz[3] = {point.x, point.y, point.z};
  for (int i = 0; i < 3; ++i) {
    if (format_reb_coordinate(xyz[i], fields[i])) continue;
    log.message(format_text("\nDie Koordinaten von Punkt %s passen nicht in die REB-Felder. Abbruch.",
                            format_point_number(point).c_str()));
    return false;
  }
  return true;
}

// Packs two points into a record in array order; in single-column form, or for the last of an odd
// count, a record holds one. Five points give records of 2, 2 and 1.
bool write_points(const DtmPointArray& points, bool single_column, std::string& out, RebNumberCuts& cuts,
                  TinLog& log) {
  log.message("\nSchreibe Punktdaten:\n");
  const auto all = points.points();
  const std::size_t step = single_column ? 1 : 2;
  for (std::size_t i = 0; i < all.size(); i += step) {
    std::string first[3];
    if (!coordinate_fields(*all[i], first, log)) return false;
    const std::string number = format_reb_point_number(all[i], &cuts);
    if (step == 1 || i + 1 == all.size()) {
      out += reb45_record(number, first);
      continue;
    }
    std::string second[3];
    if (!coordinate_fields(*all[i + 1], second, log)) return false;
    out += reb45_record(number, first, format_reb_point_number(all[i + 1], &cuts), second);
  }
  if (single_column) log.message(format_text("\r%4zu (%4zu)", all.size(), all.size()));
  return true;
}

// The points of a line as written: a closed line names its first point
// again at its end; vertices without a point are left out.
std::vector<const DtmPoint*> line_points(const DtmLine& line) {
  // A closed line of three points returns four entries. A single remaining point is not repeated,
  // so the caller can still recognise it by the size 1.
  std::vector<const DtmPoint*> points;
  for (const DtmLineVertex& v : line.vertices)
    if (v.point) points.push_back(v.point);
  if (line.closed && points.size() > 1) points.push_back(points.front());
  return points;
}

// Called without the counter, so a number shortened here does not add to cut_numbers, which covers
// the point records.
std::string field(const DtmPoint* point) { return format_reb_point_number(point); }

// Spreads the points over records of seven slots: 16 points give 7, 7 and 2 with five blank slots.
// The first record also carries the total count, so the whole part must be known before writing
// starts.
void write_line_records(const std::vector<const DtmPoint*>& points, int line_number, std::string& out) {
  const std::string blank(7, ' ');
  int record = 0;
  for (std::size_t start = 0; start < points.size(); start += 7) {
    std::array<std::string, 7> slots;
    for (std::size_t s = 0; s < 7; ++s)
      slots[s] = start + s < points.size() ? field(points[start + s]) : blank;
    ++record;
    out += record == 1 ? reb49_first_record(line_number, static_cast<int>(points.size()), record, slots)
                       : reb49_next_record(line_number, record, slots);
  }
}

void write_lines(const DtmLineSet& lines, bool single_column, std::string& out, RebExportResult& result,
                 TinLog& log) {
  log.message("\nSchreibe Liniendaten\n");
  int number = 0;
  // Runs from 1 to 99, then starts at 1 again. Neighbouring lines, parts and segments thus differ
  // in number, which the import needs: it joins successive records that share one.
  auto next_number = [&number] { return number = number % kMaxLineNumber + 1; };
  int written = 0;
  for (const auto& line : lines.lines) {
    std::vector<const DtmPoint*> points = line_points(*line);
    if (single_column) {
      for (std::size_t i = 0; i + 1 < points.size(); ++i)
        out += reb49_segment_record(next_number(), field(points[i]), field(points[i + 1]));
      ++written;
      continue;
    }
    if (points.size() == 1) {
      log.message("\nBruchlinie mit nur einem Stützpunkt wurde ignoriert.");
      continue;
    }
    if (points.size() < 2) continue;
    if (points.size() > kMaxLinePoints) ++result.divided_lines;
    // A part ends at its 99th point; the next part starts again there.
    std::size_t start = 0;
    // With 200 points the parts are 0 to 98, 98 to 196 and 196 to 199. Stepping by 98 repeats the
    // joint, so no segment is lost, and at least two points remain for the last part.
    while (points.size() - start > kMaxLinePoints) {
      log.message("\nHinweis: Eine Linie mit mehr als 99 Stützpunkten wurde geteilt.");
      write_line_records({points.begin() + static_cast<std::ptrdiff_t>(start),
                          points.begin() + static_cast<std::ptrdiff_t>(start + kMaxLinePoints)},
                         next_number(), out);
      start += kMaxLinePoints - 1;
    }
    write_line_records({points.begin() + static_cast<std::ptrdiff_t>(start), points.end()}, next_number(),
                       out);
    ++written;
  }
  log.message(format_text("\r%4d Polylinie(n)", written));
}

// The edge of `triangle` across which `next` lies, or -1.
int shared_edge(const DtmTriangle& triangle, const DtmTriangle* next) {
  for (int k = 0; k < 3; ++k)
    if (triangle.neighbours[static_cast<std::size_t>(k)] == next) return k;
  return -1;
}

void write_triangles(const DtmTriangleArray& triangles, bool single_column, std::string& out, TinLog& log) {
  log.message("\nSchreibe Dreiecke:\n");
  const auto all = triangles.triangles();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const DtmTriangle& t = all[i];
    auto corner = [&t](int c) { return field(t.corners[static_cast<std::size_t>(c)]); };
    const long id = static_cast<long>(t.element_id);
    if (single_column) {
      out += reb58_record(id, corner(0), corner(1), corner(2));
      continue;
    }
    const DtmTriangle* next = i + 1 < all.size() ? &all[i + 1] : nullptr;
    const int k = next ? shared_edge(t, next) : -1;
    if (k < 0) {
      out += reb58_record(id, corner(1), corner(2), corner(0));
      continue;
    }
    // The fourth point follows, in the next triangle, this triangle's corner k.
    const DtmPoint* fourth = nullptr;
    // This relies on both triangles turning the same way: the shared edge runs from k to k + 1
    // here and backwards in `next`, so the corner after corner k there is the one off the edge.
    for (int q = 0; q < 3; ++q)
      if (next->corners[static_cast<std::size_t>(q)] == t.corners[static_cast<std::size_t>(k)])
        fourth = next->corners[static_cast<std::size_t>(next_corner(q))];
    // The first three run so that the pair shares the edge p2-p3.
    static const int kOrder[3][3] = {{2, 0, 1}, {0, 1, 2}, {1, 2, 0}};
    // For k = 0 the order is 2, 0, 1: the corner off the edge, then the edge's ends. Each row is a
    // rotation, so the turning sense is kept.
    const int* order = kOrder[k];
    out += reb58_record(id, corner(order[0]), corner(order[1]), corner(order[2]), field(fourth));
    ++i;
  }
  log.message(format_text("\r%4zu (%4zu)", all.size(), all.size()));
}

}  // namespace

RebExportResult write_reb_export(const DtmSurface& surface, const RebExportOptions& options,
                                 const RebExportFiles& files, TinLog& log) {
  RebExportResult result;
  *files.f45 += reb_header_record(surface.name);
  if (files.f58 != files.f45) *files.f58 += reb_header_record(surface.name);
  if (!surface.points || surface.points->count() == 0) return result;

  RebNumberCuts cuts{&log, 0};
  if (!write_points(*surface.points, options.single_column_45, *files.f45, cuts, log)) return result;
  result.cut_numbers = cuts.count;

  if (surface.lines && !surface.lines->lines.empty())
    write_lines(*surface.lines, options.single_column_49, *files.f49, result, log);
  else
    log.message("\nKeine Linien vorhanden.\n");

  if (has_triangles(surface)) write_triangles(*surface.triangles, options.single_column_58, *files.f58, log);

  *files.f45 += reb_end_record();
  if (files.f49 != files.f45) *files.f49 += reb_end_record();
  if (files.f58 != files.f45 && files.f58 != files.f49) *files.f58 += reb_end_record();
  result.complete = true;
  return result;
}

}  // namespace ov::terrain

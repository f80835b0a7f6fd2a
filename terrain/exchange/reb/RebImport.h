// The working data of a REB import and its steps without the host: reading
// the records of one or more files into points, lines per horizon and
// triangles per horizon; resolving the point numbers of lines and triangle
// corners; orienting and linking the triangles; and the parts of the
// surface of one horizon. Messages go to a TinLog for the command to show.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terrain/exchange/reb/RebRecords.h"
#include "terrain/tin/DtmLine.h"
#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

inline constexpr int kRebHorizons = 256;

// The record types a pass over one file takes.
enum RebTypes : unsigned {
  kReb45 = 1,
  kReb49 = 2,
  kReb58 = 4,
};

// A line as read: its point-number texts in file order (the import's list
// order is the reverse), and after resolution the point index of each
// (-1 for a number without a point).
struct RebLineNumbers {
  std::vector<std::string> numbers;
  std::vector<std::int64_t> points;
  bool closed = false;
};

// A resolved triangle: indices into the point array, and the neighbour
// across each edge (-1 for none), both in the horizon's triangle order.
struct RebTriangle {
  std::array<std::uint32_t, 3> corners{};
  std::array<std::int64_t, 3> neighbours{-1, -1, -1};
};

struct RebImportData {
  DtmPointArray points;  // in file order
  // Per horizon: lines in file order of their first record, and triangles.
  std::array<std::vector<RebLineNumbers>, kRebHorizons> lines;
  std::array<std::vector<RebTriangleText>, kRebHorizons> triangle_texts;
  std::array<std::vector<RebTriangle>, kRebHorizons> triangles;

  std::size_t line_count() const;
  std::size_t triangle_text_count() const;
};

// Reads the records of the types in `types` from a file's bytes (a line
// ends at CR LF, LF CR, LF or CR; a record 99 ends the data). A point with
// a coordinate nan or inf is not taken, and its line is named. Messages name the file by `name`. False when
// user_break answered true between lines (the data then holds what was
// read so far and is to be thrown away).
bool read_reb_records(RebImportData& data, std::string_view bytes, const std::string& name, unsigned types,
                      TinLog& log, const std::function<bool()>& user_break = {});

// Why a resolution stopped the import: the message box text.
struct RebResolveError {
  std::string text;
};

// Finds the first point of the array with an equal number for every number
// of every line ("Fehler REB49-4" when one does not parse) and every
// triangle corner ("Fehler REB58-5" to "-7"); triangles with a corner
// without a point, without area in plan, or with the corners of an earlier
// triangle of their horizon are dropped and counted. Fills `lines[h][i].points` and
// `triangles`; an empty text when all numbers parsed.
std::string resolve_reb_numbers(RebImportData& data, TinLog& log);

// Orients every triangle of every horizon counter-clockwise and links the
// neighbours: for triangle i and each edge j without a neighbour, the first
// later triangle that has the edge reversed becomes its neighbour j.
void link_reb_triangles(RebImportData& data, TinLog& log);

// The parts of the surface of one horizon: a copy of all points, the
// horizon's lines in list order (vertices with a null point where a number
// found none), and its triangles with neighbour links.
struct RebSurfaceParts {
  std::unique_ptr<DtmPointArray> points;
  std::vector<DtmLine> lines;
  std::unique_ptr<DtmTriangleArray> triangles;  // null without triangles
};
RebSurfaceParts reb_surface_parts(const RebImportData& data, int horizon, bool with_lines,
                                  bool with_triangles);

}  // namespace ov::terrain

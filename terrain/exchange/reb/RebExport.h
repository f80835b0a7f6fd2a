// Writing a surface's points, lines and triangles as REB records 45, 49
// and 58 into one, two or three files, in the two-column or single-column
// forms. Knows the records only: the command opens and closes the files.
#pragma once

#include <string>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class TinLog;

struct RebExportOptions {
  bool single_column_45 = false;
  bool single_column_49 = false;
  bool single_column_58 = false;
};

// The texts of the three files. The 49 and 58 texts may be the 45 text
// (one file shared by name), and the 58 text the 49 text.
struct RebExportFiles {
  std::string* f45 = nullptr;
  std::string* f49 = nullptr;
  std::string* f58 = nullptr;
};

struct RebExportResult {
  bool complete = false;  // false: a coordinate did not fit (the log names the point)
  int cut_numbers = 0;    // point numbers shortened while writing the points
  int divided_lines = 0;  // lines of more than 99 points written in parts
};

// Writes the header records, the points, the lines and the triangles of the
// surface and the end record of every file; messages go to the log. A
// surface without points gets the header records only.
RebExportResult write_reb_export(const DtmSurface& surface, const RebExportOptions& options,
                                 const RebExportFiles& files, TinLog& log);

}  // namespace ov::terrain

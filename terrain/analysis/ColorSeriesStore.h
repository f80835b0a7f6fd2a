// The stored colour series, one key each in the section "RELIEF ColorSQ"
// of the user's relief.ini, and the two commands that exchange them with
// colour-table files (.rlc).
#pragma once

#include <vector>

#include "terrain/exchange/colortable/ColorSeries.h"

namespace ov::terrain {

inline constexpr const char* kColorSeriesSection = "RELIEF ColorSQ";

// The stored series in file order. A value of fewer than three commas ends
// the reading there; a value without a step gives no series. Empty without
// file or section.
std::vector<ColorSeries> read_color_series();

// Sets the series' key line in the section (replaced where it stands, else
// added at its end) and writes the section back; the other stored series
// stay as they are, and the section is appended when the file has none.
void write_color_series(const ColorSeries& series);

int cmd_export_color_tables();  // relief-colsq-export
int cmd_import_color_tables();  // relief-colsq-import

}  // namespace ov::terrain

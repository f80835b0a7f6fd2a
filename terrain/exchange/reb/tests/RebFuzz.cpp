// The REB reader's fuzz entry: any bytes read as one combined file,
// resolved and linked, and every index the import hands on checked.
#include "terrain/exchange/reb/tests/RebFuzz.h"

#include <string_view>

#include "terrain/exchange/reb/RebImport.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

bool reb_file_fuzz(const std::uint8_t* bytes, std::size_t size) {
  RebImportData data;
  TinLog log;
  // The result can be ignored because no user_break is passed that could stop the reading.
  read_reb_records(data, std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz",
                   kReb45 | kReb49 | kReb58, log);
  // A number that does not parse is a proper refusal, so it counts as a pass and nothing is
  // linked.
  if (!resolve_reb_numbers(data, log).empty()) return true;
  link_reb_triangles(data, log);
  const std::size_t count = data.points.count();
  for (int h = 0; h < kRebHorizons; ++h) {
    // An index of -1 is allowed for a number without a point. The count is cast to signed because
    // an unsigned comparison would turn -1 into a huge value and fail it.
    for (const RebLineNumbers& line : data.lines[static_cast<std::size_t>(h)])
      for (std::int64_t p : line.points)
        if (p >= static_cast<std::int64_t>(count)) return false;
    for (const RebTriangle& t : data.triangles[static_cast<std::size_t>(h)])
      for (std::size_t c = 0; c < 3; ++c) {
        if (t.corners[c] >= count) return false;
        const std::int64_t n = t.neighbours[c];
        // Neighbours index the triangles of their own horizon, not of the whole file.
        if (n >= static_cast<std::int64_t>(data.triangles[static_cast<std::size_t>(h)].size())) return false;
      }
    // The parts are built only to run that code and are dropped at once.
    if (!data.lines[static_cast<std::size_t>(h)].empty() ||
        !data.triangles[static_cast<std::size_t>(h)].empty())
      reb_surface_parts(data, h, true, true);
  }
  return true;
}

}  // namespace ov::terrain

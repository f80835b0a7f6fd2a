/*
 * Reads the given bytes, writes the accepted entries, then reads and writes that output again, and
 * reports whether entries and bytes stayed the same.
 */
#include "terrain/exchange/colortable/tests/ColorTableFuzz.h"

#include <string>

#include "terrain/exchange/colortable/ColorTableFile.h"

namespace ov::terrain {

bool color_table_fuzz(const std::uint8_t* data, std::size_t size) {
  const ColorTableContent first = read_color_table({reinterpret_cast<const char*>(data), size});
  const std::string written = write_color_table(first.entries);
  const ColorTableContent again = read_color_table(written);
  // The first read may refuse lines; the second may not, as it sees only accepted entries.
  if (!again.skipped.empty() || again.entries.size() != first.entries.size()) return false;
  for (std::size_t i = 0; i < first.entries.size(); ++i)
    if (again.entries[i].name != first.entries[i].name || again.entries[i].line != first.entries[i].line)
      return false;
  return write_color_table(again.entries) == written;
}

}  // namespace ov::terrain

// The first entry of a zip archive held in memory (a zipped SRTM tile),
// read through minizip. The archive's declared sizes are not trusted: an
// entry is taken only up to a limit, with every byte read and its CRC good.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ov::terrain {

// The bytes of the archive's first entry; none when the archive cannot be
// opened, has no entry, the entry is empty or larger than the limit, or
// its bytes are short or fail their CRC.
std::optional<std::string> zip_read_first_entry(std::string_view archive, std::size_t limit);

// True when the archive's first entry is one whole tile: the size of a
// tile declared and read, and its CRC good. A download is kept only then.
bool zip_holds_tile(std::string_view archive);

}  // namespace ov::terrain

/*
 * Translates between a tile's position and its name, and turns the raw bytes of a tile file into
 * usable heights. The position comes from the path alone and the heights from the bytes alone, so
 * the two can be filled in either order. Both work on a tile the caller owns and report failure
 * through its fields.
 */
#include "terrain/exchange/srtm/SrtmTile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace ov::terrain {
namespace {

// The signed decimal number at position i of the text, when there is one.
bool number_at(std::string_view text, std::size_t i, int& value) {
  if (i >= text.size()) return false;
  // strtol needs a terminated string, which a view does not promise. It stops at the first
  // character that is no digit, so N47E011 read from position 1 gives 47.
  const std::string rest(text.substr(i));
  char* end = nullptr;
  const long parsed = std::strtol(rest.c_str(), &end, 10);
  if (end == rest.c_str()) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

std::string srtm_tile_name(int lat, int lon) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%.2d%c%.3d", lat >= 0 ? 'N' : 'S', std::abs(lat), lon >= 0 ? 'E' : 'W',
                std::abs(lon));
  return name;
}

void srtm_position_from_path(SrtmTile& tile, std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  // A bare file name without a separator leaves the position unknown.
  if (separator == std::string_view::npos) return;
  const std::string_view name = path.substr(separator + 1);
  int lat = 0;
  int lon = 0;
  if (name.size() < 4) return;
  const auto letter = [&](std::size_t i) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  };
  if ((letter(0) != 'N' && letter(0) != 'S') || !number_at(name, 1, lat)) return;
  // The second letter is expected at index 3, so the latitude must have exactly two digits.
  if ((letter(3) != 'E' && letter(3) != 'W') || !number_at(name, 4, lon)) return;
  tile.lat = letter(0) == 'S' ? -lat : lat;
  tile.lon = letter(3) == 'W' ? -lon : lon;
  tile.positionKnown = 1;
}

bool srtm_take_tile_bytes(SrtmTile& tile, std::string_view bytes) {
  // Cleared before the size check, so refused bytes leave no heights of an earlier tile behind.
  tile.heights.clear();
  tile.length = 0;
  if (bytes.size() != kSrtmTileBytes) {
    tile.status = kSrtmNotSrtm3;
    return false;
  }
  tile.report(20);
  tile.heights.resize(kSrtmSamples);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  // The high byte comes first: 0xFF 0x9C is 0xFF9C, which as a signed number is -100.
  for (std::size_t i = 0; i < kSrtmSamples; ++i)
    tile.heights[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((in[2 * i] << 8) | in[2 * i + 1]));
  tile.report(40);
  int previous = 0;
  int lowest = 32767;
  int highest = -32767;
  for (std::int16_t& h : tile.heights) {
    // The samples 120, -32768, 130 become 120, 120, 130. The value before carries over row ends,
    // and voids at the very start become 0.
    if (h < kSrtmLowestHeight || h > kSrtmHighestHeight) h = static_cast<std::int16_t>(previous);
    previous = h;
    if (h < lowest) lowest = h;
    if (h > highest) highest = h;
  }
  tile.minHeight = lowest;
  tile.maxHeight = highest;
  tile.length = static_cast<int>(kSrtmTileBytes);
  tile.report(100);
  return true;
}

}  // namespace ov::terrain

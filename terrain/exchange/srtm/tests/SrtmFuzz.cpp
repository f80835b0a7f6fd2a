/*
 * Feeds arbitrary bytes to the tile reader and the zip reader and returns false when a result
 * breaks its bounds. Refused input counts as a pass, provided it leaves no heights behind. An
 * entry unpacked from an archive goes through the same tile check as raw bytes.
 */
#include "terrain/exchange/srtm/tests/SrtmFuzz.h"

#include <string_view>

#include "terrain/exchange/srtm/SrtmPreview.h"
#include "terrain/exchange/srtm/SrtmTile.h"
#include "terrain/exchange/srtm/SrtmZip.h"

namespace ov::terrain {
namespace {

// A tile read from the bytes keeps every height inside the band and its
// picture the size of one tile.
bool check_tile(std::string_view bytes) {
  SrtmTile tile;
  if (!srtm_take_tile_bytes(tile, bytes)) return tile.heights.empty();
  if (tile.heights.size() != static_cast<std::size_t>(kSrtmSamples)) return false;
  for (std::int16_t h : tile.heights)
    if (h < kSrtmLowestHeight || h > kSrtmHighestHeight) return false;
  if (tile.minHeight > tile.maxHeight) return false;
  if (!srtm_alloc_image(tile)) return false;
  if (!srtm_colour_image(tile, srtm_ramp_colours(), srtm_ramp_bounds())) return false;
  if (!srtm_hill_shade(tile, 0, 30)) return false;
  // Three colour bytes for each sample, and the shading must leave its shade buffer empty.
  return tile.image.size() == static_cast<std::size_t>(kSrtmSamples) * 3 && tile.shade.empty();
}

}  // namespace

bool srtm_tile_fuzz(const std::uint8_t* bytes, std::size_t size) {
  return check_tile(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

bool srtm_zip_fuzz(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view archive(reinterpret_cast<const char*>(bytes), size);
  // Twice a tile, so entries somewhat too long also get through and reach check_tile.
  const auto entry = zip_read_first_entry(archive, kSrtmTileBytes * 2);
  if (entry && (entry->empty() || entry->size() > kSrtmTileBytes * 2)) return false;
  // Both readers must agree: an archive accepted as a tile must also yield an entry of exactly
  // that size.
  if (zip_holds_tile(archive) && (!entry || entry->size() != kSrtmTileBytes)) return false;
  return !entry || check_tile(*entry);
}

}  // namespace ov::terrain

// One SRTM-3 elevation tile in memory: the tile name of a south-west
// corner, the position a file name gives, and the reading of the tile's
// bytes (1201 x 1201 big-endian 16-bit samples, row 0 the northern edge)
// with the filling of voids. Works on bytes only; the files are opened by
// the commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ov::terrain {

inline constexpr int kSrtmSide = 1201;
inline constexpr int kSrtmSamples = kSrtmSide * kSrtmSide;
inline constexpr std::size_t kSrtmTileBytes = 2u * kSrtmSamples;

// Heights outside this band are voids and take the sample before them.
inline constexpr int kSrtmLowestHeight = -100;
inline constexpr int kSrtmHighestHeight = 10000;

inline constexpr int kSrtmCannotOpen = 1;
inline constexpr int kSrtmNotSrtm3 = 2;  // the data is not one SRTM-3 tile (SRTM-1, cut off, ...)

struct SrtmTile {
  int status = 0;  // kSrtmCannotOpen, kSrtmNotSrtm3 when reading failed for that reason
  std::string path;
  std::vector<std::int16_t> heights;  // file order, the machine's byte order
  int length = 0;                     // bytes of tile data read
  int minHeight = 0;
  int maxHeight = 0;
  std::vector<std::uint8_t> image;  // red, green, blue per sample (the preview)
  std::vector<std::uint8_t> shade;  // the shading's scratch buffer; empty outside it
  int lon = 0;
  int lat = 0;
  int positionKnown = 0;
  // Receives the progress of reading and colouring (0 to 100); may be empty.
  std::function<void(int)> progress;

  // Hands the percentage on when someone receives the progress.
  void report(int percent) const {
    if (progress) progress(percent);
  }
  bool has_heights() const { return !heights.empty() && length > 0; }
  // The sample of file row r (0 = north) and column c (0 = west).
  int sample(int r, int c) const { return heights[static_cast<std::size_t>(r) * kSrtmSide + c]; }
};

// "%c%.2d%c%.3d": N51E014, S03W070.
std::string srtm_tile_name(int lat, int lon);

// Takes the position from the last component of the path (N47E011.hgt,
// n47e011.hgt: the letters in either case): sets lat, lon and
// positionKnown only when both are found.
void srtm_position_from_path(SrtmTile& tile, std::string_view path);

// Takes the tile's samples from the bytes of a tile file (or of a zip
// entry): swaps them to the machine's order, fills the voids and finds the
// lowest and highest height. Anything but exactly one tile's bytes is
// refused (false, no heights, status kSrtmNotSrtm3): an SRTM-1 tile
// (3601 x 3601 samples) read as 1201-wide rows would draw a wrong terrain.
bool srtm_take_tile_bytes(SrtmTile& tile, std::string_view bytes);

}  // namespace ov::terrain

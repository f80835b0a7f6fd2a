// The surface file: a surface's points, lines, TIN and hull in one binary
// file (extension .rlf), little-endian, records referring to each other by
// 1-based index. A 1000-byte header, then the sections P, L, T and B, each
// behind a 12-byte section header (tag, 3 zero bytes, count, byte size).
// Also the surface's text listing. Nothing here talks to the host: messages
// are recorded in a TinLog for the caller to show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

inline constexpr const char* kSurfaceFileMagic = "RLF3.000";
inline constexpr std::uint32_t kSurfaceFileMark = 629;
inline constexpr std::size_t kSurfaceHeaderSize = 1000;
// What the import dialog reads of the header: every field it shows.
inline constexpr std::size_t kSurfaceHeaderPrefix = 892;
inline constexpr std::size_t kSectionHeaderSize = 12;
inline constexpr std::size_t kPointRecordSize = 56;
inline constexpr std::size_t kLineRecordSize = 12;
inline constexpr std::size_t kVertexRecordSize = 16;
inline constexpr std::size_t kTriangleRecordSize = 40;
inline constexpr std::size_t kHullRecordSize = 8;

// Header field offsets.
inline constexpr std::size_t kHeaderMagic = 0;
inline constexpr std::size_t kHeaderMark = 20;
inline constexpr std::size_t kHeaderPointCount = 40;
inline constexpr std::size_t kHeaderLineCount = 44;
inline constexpr std::size_t kHeaderTriangleCount = 48;
inline constexpr std::size_t kHeaderDate = 52;
inline constexpr std::size_t kHeaderName = 72;
inline constexpr std::size_t kHeaderLayer = 152;
inline constexpr std::size_t kHeaderTextWidth = 80;

// The fields of a header (at least kSurfaceHeaderPrefix bytes), each text
// read only within its field, so a name that fills its field whole ends
// there.
struct SurfaceFileHeader {
  std::string magic;
  std::string date;
  std::string name;
  std::string layer;
  std::uint32_t points = 0;
  std::uint32_t lines = 0;
  std::uint32_t triangles = 0;
};
SurfaceFileHeader parse_surface_header(std::span<const std::uint8_t> bytes);

// Writes the surface (its points, lines, triangles and hull as loaded) to
// the open file; the date is the header's "MM/DD/YY". The surface does not
// change. False when a write fails (the log says so).
bool write_surface_stream(const DtmSurface& surface, std::FILE* file, const char* date, TinLog& log);

// Reads a surface file from the open file or from bytes. On success the
// surface's points, lines, triangles and hull are those of the file (the
// earlier ones freed) and, when asked for, `header` holds the 1000 header
// bytes followed by 1000 zeros. On failure, a damaged or cut file, the
// surface is unchanged and the log says why. `path` is for the messages.
bool read_surface_stream(DtmSurface& surface, std::FILE* file, const char* path, TinLog& log,
                         std::vector<std::uint8_t>* header = nullptr);
bool read_surface_bytes(DtmSurface& surface, std::span<const std::uint8_t> bytes, const char* path,
                        TinLog& log, std::vector<std::uint8_t>* header = nullptr);

// The text listing: the surface's name, its points with `decimals`
// decimals, its lines by point number and its triangles by corner numbers;
// LF line ends.
std::string surface_text(const DtmSurface& surface, int decimals);

}  // namespace ov::terrain

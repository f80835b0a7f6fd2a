// Tiles and zip archives made in memory for the tests: a tile's bytes from
// a height function, and an archive of named entries, stored or deflated,
// written after the published zip layout.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ov::terrain::test {

// The bytes of a 1201 x 1201 tile, big-endian, row 0 first.
inline std::string tile_bytes(const std::function<int(int row, int column)>& height) {
  std::string bytes;
  bytes.reserve(2u * 1201 * 1201);
  for (int r = 0; r < 1201; ++r)
    for (int c = 0; c < 1201; ++c) {
      const auto h = static_cast<std::uint16_t>(static_cast<std::int16_t>(height(r, c)));
      bytes.push_back(static_cast<char>(h >> 8));
      bytes.push_back(static_cast<char>(h & 0xFF));
    }
  return bytes;
}

struct ZipEntry {
  std::string name;
  std::string bytes;
  bool deflate = true;
};

inline void put16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& out, unsigned long v) {
  put16(out, static_cast<unsigned>(v & 0xFFFF));
  put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// Raw deflate (no zlib header), as zip entries hold it.
inline std::string raw_deflate(const std::string& bytes) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// An archive of the entries; declared_size, when given, replaces the first
// entry's uncompressed size in both headers (a lying archive).
inline std::string zip_bytes(const std::vector<ZipEntry>& entries, long declared_size = -1) {
  std::string out;
  std::string central;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& e = entries[i];
    const std::string data = e.deflate ? raw_deflate(e.bytes) : e.bytes;
    const unsigned long crc =
        crc32(0, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size()));
    const unsigned long size =
        i == 0 && declared_size >= 0 ? static_cast<unsigned long>(declared_size) : e.bytes.size();
    const unsigned long offset = out.size();
    auto header = [&](std::string& h, bool isCentral) {
      put32(h, isCentral ? 0x02014b50 : 0x04034b50);
      if (isCentral) put16(h, 20);
      put16(h, 20);
      put16(h, 0);
      put16(h, e.deflate ? 8 : 0);
      put16(h, 0);
      put16(h, 0x21);
      put32(h, crc);
      put32(h, data.size());
      put32(h, size);
      put16(h, static_cast<unsigned>(e.name.size()));
      put16(h, 0);
      if (isCentral) {
        put16(h, 0);
        put16(h, 0);
        put16(h, 0);
        put32(h, 0);
        put32(h, offset);
      }
      h += e.name;
    };
    header(out, false);
    out += data;
    header(central, true);
  }
  const unsigned long centralOffset = out.size();
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<unsigned>(entries.size()));
  put16(out, static_cast<unsigned>(entries.size()));
  put32(out, central.size());
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}

}  // namespace ov::terrain::test

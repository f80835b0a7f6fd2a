#include "platform/cad/db/ImageFileSize.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/Path.h"

namespace ov::db {

namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t be16(const Bytes& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }
std::uint32_t be32(const Bytes& b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

bool positive(std::int64_t w, std::int64_t h, ImagePixelSize& size) {
  if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  size.width = static_cast<int>(w);
  size.height = static_cast<int>(h);
  return true;
}

bool png(const Bytes& b, ImagePixelSize& size) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  return positive(be32(b, 16), be32(b, 20), size);
}

bool bmp(const Bytes& b, ImagePixelSize& size) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
  const std::uint32_t header = le32(b, 14);
  if (header == 12) return positive(le16(b, 18), le16(b, 20), size);
  if (b.size() < 26 || header < 40) return false;
  const auto height = static_cast<std::int32_t>(le32(b, 22));  // negative: stored top-down
  return positive(static_cast<std::int32_t>(le32(b, 18)),
                  height < 0 ? -static_cast<std::int64_t>(height) : height, size);
}

bool jpeg(const Bytes& b, ImagePixelSize& size) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    const unsigned char marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::uint32_t length = be16(b, at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return false;
      return positive(be16(b, at + 7), be16(b, at + 5), size);
    }
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

bool targa(const Bytes& b, ImagePixelSize& size) {
  if (b.size() < 18) return false;
  const unsigned char type = b[2];
  const bool known = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const unsigned char depth = b[16];
  if (!known || (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)) return false;
  return positive(le16(b, 12), le16(b, 14), size);
}

bool tiff(const Bytes& b, ImagePixelSize& size) {
  if (b.size() < 8) return false;
  const bool little = b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0;
  const bool big = b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42;
  if (!little && !big) return false;
  const auto u16 = [&](std::size_t at) { return little ? le16(b, at) : be16(b, at); };
  const auto u32 = [&](std::size_t at) { return little ? le32(b, at) : be32(b, at); };
  const std::size_t dir = u32(4);
  if (dir + 2 > b.size()) return false;
  const std::size_t count = u16(dir);
  std::int64_t width = 0, height = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = dir + 2 + 12 * i;
    if (entry + 12 > b.size()) return false;
    const std::uint32_t tag = u16(entry), type = u16(entry + 2);
    const std::uint32_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
    if (tag == 256) width = value;
    if (tag == 257) height = value;
  }
  return positive(width, height, size);
}

}  // namespace

bool readImagePixelSize(std::string_view path, ImagePixelSize& size) {
  std::ifstream in(nativePath(path), std::ios::binary);
  if (!in) return false;
  // A TIFF file's directory may follow the pixels, so the whole file is read.
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return png(bytes, size) || bmp(bytes, size) || jpeg(bytes, size) || tiff(bytes, size) || targa(bytes, size);
}

}  // namespace ov::db

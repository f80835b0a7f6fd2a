// Little-endian binary streams with a buffer of their own: a writer onto an
// open C file and a reader from an open C file or from bytes in memory. The
// file sees one call per buffer, never one per field, and the reader knows
// how many bytes are left, so a count read from a file can be checked
// before anything is sized by it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace ov::terrain {

// Field access at explicit offsets of a record.
inline std::uint16_t le_u16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t le_u32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
inline std::uint64_t le_u64(const std::uint8_t* at) {
  return static_cast<std::uint64_t>(le_u32(at)) | (static_cast<std::uint64_t>(le_u32(at + 4)) << 32);
}
inline double le_f64(const std::uint8_t* at) {
  const std::uint64_t bits = le_u64(at);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline void put_le_u16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void put_le_u32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void put_le_f64(std::uint8_t* at, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put_le_u32(at, static_cast<std::uint32_t>(bits));
  put_le_u32(at + 4, static_cast<std::uint32_t>(bits >> 32));
}

class ByteWriter {
 public:
  explicit ByteWriter(std::FILE* file);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void write(const void* bytes, std::size_t size);
  // Writes what the buffer holds; false when any write so far failed.
  bool flush();

 private:
  std::FILE* file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

class ByteReader {
 public:
  // From the file's current position to its end.
  explicit ByteReader(std::FILE* file);
  explicit ByteReader(std::span<const std::uint8_t> bytes);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Reads size bytes; false, having read what there was, when fewer are left.
  bool read(void* bytes, std::size_t size);
  // Reads up to size bytes; the number read.
  std::size_t read_some(void* bytes, std::size_t size);
  std::uint64_t left() const { return left_; }

 private:
  bool refill();

  std::FILE* file_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* data_ = nullptr;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::uint64_t left_ = 0;
};

}  // namespace ov::terrain

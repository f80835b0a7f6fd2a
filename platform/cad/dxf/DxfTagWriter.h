// Writes DXF groups as ASCII lines the way the host's own files look: the
// group code right-aligned in three columns, 16-bit integers right-aligned in
// six, reals in their shortest exact form, handles in upper-case hex, text in
// Windows-1252 with \U+XXXX escapes (the AC1015 encoding). Appends to a
// string so a whole drawing is built in one buffer without copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cad/dxf/DxfTag.h"

namespace ov {

class DxfTagWriter {
 public:
  explicit DxfTagWriter(std::string& out) : out_(out) {}

  void write(const DxfTag& tag);
  void writeString(int code, std::string_view utf8);
  void writeReal(int code, double value);
  // x at code, y at code+10 and, for 3 dimensions, z at code+20.
  void writePoint(int code, double x, double y, double z, int dims = 3);
  void writeInt(int code, std::int64_t value);
  void writeHandle(int code, std::uint64_t handle);
  // Hex text of a binary chunk as it is.
  void writeBinary(int code, std::string_view hex);

  std::string& out() { return out_; }

 private:
  void code(int code);
  void line(std::string_view text);

  std::string& out_;
};

}  // namespace ov

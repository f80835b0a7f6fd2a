// Writes DXF groups as ASCII lines the way the host's own files look: the
// group code right-aligned in three columns, 16-bit integers right-aligned in
// six, reals in their shortest exact form, handles in upper-case hex, text in
// Windows-1252 with \U+XXXX escapes (the AC1015 encoding). Appends to a
// string so a whole drawing is built in one buffer without copies; or, with
// a spill, hands the buffer on whenever it holds a megabyte, so a large
// drawing is never held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/cad/dxf/DxfTag.h"

namespace ov {

class DxfTagWriter {
 public:
  // Takes the text written so far; false when it could not be kept.
  using Spill = std::function<bool(std::string_view)>;

  explicit DxfTagWriter(std::string& out) : out_(out) {}
  DxfTagWriter(std::string& out, Spill spill) : out_(out), spill_(std::move(spill)) {}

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
  // Hands the rest to the spill; false when any spill failed (what followed
  // a failed spill was dropped).
  bool finish();

 private:
  void code(int code);
  void line(std::string_view text);

  void spillWhenFull() {
    if (spill_ && out_.size() >= kSpillSize) spillNow();
  }
  void spillNow();

  static constexpr std::size_t kSpillSize = std::size_t{1} << 20;
  std::string& out_;
  Spill spill_;
  bool spillFailed_ = false;
};

}  // namespace ov

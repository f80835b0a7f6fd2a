// Writes DXF groups as ASCII lines the way the host's own files look: the
// group code right-aligned in three columns, 16-bit integers right-aligned in
// six, reals in their shortest exact form, handles in upper-case hex, text in
// Windows-1252 with \U+XXXX escapes (the AC1015 encoding). Either appends
// each group to a string as it is written, or, with a spill, hands the text
// on whenever 128 KB of it are ready, so a large drawing is never held
// whole. Groups are formatted in place in a block of the writer's own (a
// drawing's save writes tens of millions of them).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cad/dxf/DxfTag.h"

namespace ov {

class DxfTagWriter {
 public:
  // Takes the text written so far; false when it could not be kept.
  using Spill = std::function<bool(std::string_view)>;

  explicit DxfTagWriter(std::string& out);
  explicit DxfTagWriter(Spill spill);

  void write(const DxfTag& tag);
  void writeString(int code, std::string_view utf8);
  void writeReal(int code, double value);
  // x at code, y at code+10 and, for 3 dimensions, z at code+20.
  void writePoint(int code, double x, double y, double z, int dims = 3);
  void writeInt(int code, std::int64_t value);
  void writeHandle(int code, std::uint64_t handle);
  // Hex text of a binary chunk as it is.
  void writeBinary(int code, std::string_view hex);

  // Hands the rest to the spill; false when any spill failed (what followed
  // a failed spill was dropped).
  bool finish();

  // A real that is not finite has no text a reader takes back: it is
  // written as 0.0 and its group code noted here. Returns the code of the
  // first one since the last call (and forgets it), or -1 for none.
  int takeNonFiniteCode() {
    const int code = nonFiniteCode_;
    nonFiniteCode_ = -1;
    return code;
  }

 private:
  // At least n bytes of room at the returned position (n <= kSlack).
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) flush();
    return at_;
  }
  // A group ends at end: appended to the string at once, spilled when the
  // block is full.
  void done(char* end) {
    at_ = end;
    if (!spill_ || static_cast<std::size_t>(at_ - block_.get()) >= kSpillSize) flush();
  }
  // A real's group at out: code line and value line.
  char* putReal(char* out, int code, double value);
  void text(std::string_view bytes);
  void textLine(int code, std::string_view bytes);
  void flush();

  // Large enough that writing a piece costs little beside formatting it,
  // small enough that a small drawing's save adds little to its memory.
  static constexpr std::size_t kSpillSize = std::size_t{1} << 17;
  // Room kept at the block's end for one group of numbers formatted in place.
  static constexpr std::size_t kSlack = 4096;
  // The texts of reals written lately, by the value's bits: a mesh gives
  // each vertex's coordinates again for every face around it.
  struct RealText {
    std::uint64_t bits = 0;
    std::uint8_t length = 0;  // 0: empty
    char text[24];
  };
  static constexpr int kRealTextBits = 11;
  std::unique_ptr<RealText[]> realTexts_;
  std::string* out_ = nullptr;
  Spill spill_;
  std::unique_ptr<char[]> block_;
  char* at_ = nullptr;
  char* end_ = nullptr;
  bool spillFailed_ = false;
  int nonFiniteCode_ = -1;
};

}  // namespace ov

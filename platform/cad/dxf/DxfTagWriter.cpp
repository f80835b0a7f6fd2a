#include "platform/cad/dxf/DxfTagWriter.h"

#include <algorithm>
#include <charconv>

#include "platform/cad/dxf/DxfText.h"

namespace ov {

void DxfTagWriter::line(std::string_view text) {
  out_.append(text);
  out_ += '\n';
  spillWhenFull();
}

void DxfTagWriter::spillNow() {
  if (!spillFailed_ && !spill_(out_)) spillFailed_ = true;
  out_.clear();
}

bool DxfTagWriter::finish() {
  if (spill_ && !out_.empty()) spillNow();
  return !spillFailed_;
}

void DxfTagWriter::code(int code) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, code);
  (void)ec;
  const auto len = static_cast<std::size_t>(end - buf);
  if (len < 3) out_.append(3 - len, ' ');
  out_.append(buf, len);
  out_ += '\n';
}

void DxfTagWriter::write(const DxfTag& tag) {
  switch (tag.kind) {
    case DxfKind::String:
      writeString(tag.code, tag.text);
      return;
    case DxfKind::Binary:
      writeBinary(tag.code, tag.text);
      return;
    case DxfKind::Real:
      writeReal(tag.code, tag.v[0]);
      return;
    case DxfKind::Point:
      writePoint(tag.code, tag.v[0], tag.v[1], tag.v[2], tag.dims);
      return;
    case DxfKind::Int16:
    case DxfKind::Int32:
    case DxfKind::Int64:
      writeInt(tag.code, tag.integer);
      return;
    case DxfKind::Handle:
      writeHandle(tag.code, tag.handle());
      return;
  }
}

void DxfTagWriter::writeString(int c, std::string_view utf8) {
  code(c);
  // Most texts of a drawing are plain ASCII, the same in either encoding.
  const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x80 && byte != '\r' && byte != '\n';
  });
  if (plain)
    line(utf8);
  else
    line(dxfEncodeCp1252(utf8));
}

void DxfTagWriter::writeReal(int c, double value) {
  code(c);
  line(dxfFormatReal(value));
}

void DxfTagWriter::writePoint(int c, double x, double y, double z, int dims) {
  writeReal(c, x);
  writeReal(c + 10, y);
  if (dims != 2) writeReal(c + 20, z);
}

void DxfTagWriter::writeInt(int c, std::int64_t value) {
  code(c);
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  const auto len = static_cast<std::size_t>(end - buf);
  if (dxfKindOf(c) == DxfKind::Int16 && len < 6) out_.append(6 - len, ' ');
  out_.append(buf, len);
  out_ += '\n';
  spillWhenFull();
}

void DxfTagWriter::writeHandle(int c, std::uint64_t handle) {
  code(c);
  line(dxfFormatHandle(handle));
}

void DxfTagWriter::writeBinary(int c, std::string_view hex) {
  code(c);
  line(hex);
}

}  // namespace ov

/*
 * Builds font files in memory as byte strings, so tests can index, cut or damage them without
 * touching the disk. Both writers turn each shape into the same name-and-bytes block and differ in
 * the header and in where numbers and lengths go.
 */
#include "terrain/tin/tests/ShapeFontWriter.h"

#include <algorithm>
#include <cstdint>

namespace ov::terrain::test {

namespace {

void put_u16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

// The stored length covers the name and its NUL too: an unnamed shape with bytes {1, 0x20, 0}
// takes 4.
std::string definition_bytes(const ShapeDefinition& shape) {
  std::string out = shape.name;
  out += '\0';
  out.append(shape.bytes.begin(), shape.bytes.end());
  return out;
}

}  // namespace

ShapeDefinition font_information(const std::string& name, int above, int below, int modes) {
  return {0,
          name,
          {static_cast<unsigned char>(above), static_cast<unsigned char>(below),
           static_cast<unsigned char>(modes), 0}};
}

std::string shape_font_bytes(const std::vector<ShapeDefinition>& shapes) {
  std::string out = "AutoCAD-86 shapes 1.1\r\n\x1A";
  int first = 0xFFFF, last = 0;
  for (const ShapeDefinition& s : shapes) {
    first = std::min(first, s.number);
    last = std::max(last, s.number);
  }
  put_u16(out, static_cast<unsigned>(first));
  put_u16(out, static_cast<unsigned>(last));
  put_u16(out, static_cast<unsigned>(shapes.size()));
  // The index carries no offsets, so the definitions must follow in this same order.
  for (const ShapeDefinition& s : shapes) {
    put_u16(out, static_cast<unsigned>(s.number));
    put_u16(out, static_cast<unsigned>(definition_bytes(s).size()));
  }
  for (const ShapeDefinition& s : shapes) out += definition_bytes(s);
  return out + "EOF";
}

std::string unicode_font_bytes(const std::vector<ShapeDefinition>& shapes) {
  std::string out = "AutoCAD-86 unifont 1.0\r\n\x1A";
  put_u32(out, static_cast<std::uint32_t>(shapes.size()));
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const std::string bytes = definition_bytes(shapes[i]);
    // The first entry, the font information, is written without its number but still counts in the
    // total above.
    if (i > 0) put_u16(out, static_cast<unsigned>(shapes[i].number));
    put_u16(out, static_cast<unsigned>(bytes.size()));
    out += bytes;
  }
  return out;
}

}  // namespace ov::terrain::test

// Writes small compiled shape fonts for the tests, in the binary layout the
// host's compiler gives them: the header text with CR LF and 0x1A, then for
// a shape font the first and last shape number, the count, an index of
// (number, length) pairs and the definitions (name, NUL, bytes) followed by
// "EOF"; for a Unicode font the entry count, the font information and
// entries of number, length and definition. Integers are little-endian.
#pragma once

#include <string>
#include <vector>

namespace ov::terrain::test {

struct ShapeDefinition {
  int number = 0;
  std::string name;                  // empty for character shapes
  std::vector<unsigned char> bytes;  // the definition, its closing 0 included
};

// Shape 0: the font's name, above, below, modes and the closing 0.
ShapeDefinition font_information(const std::string& name, int above, int below = 2, int modes = 0);

std::string shape_font_bytes(const std::vector<ShapeDefinition>& shapes);
// The first shape must be the font information (number 0).
std::string unicode_font_bytes(const std::vector<ShapeDefinition>& shapes);

}  // namespace ov::terrain::test

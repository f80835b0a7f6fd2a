// Compiled shape fonts of the host (.shx): recognising the two kinds by
// their header text, indexing the definitions of character codes 1 to 254,
// and interpreting a definition's bytes as vectors.
//
// The file is outside input: every offset and byte read is checked against
// the file's size and the definition's recorded length, so a damaged or
// truncated file yields fewer (or no) vectors, never a read past the data.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ov::terrain {

// The header texts that name the two kinds of compiled font.
inline constexpr std::string_view kShapeFontHeader = "AutoCAD-86 shapes 1.1";
inline constexpr std::string_view kUnicodeFontHeader = "AutoCAD-86 unifont 1.0";

enum class ShapeFontKind { Shapes, Unicode };

class ShapeFont {
 public:
  // Highest character code the table holds.
  static constexpr int kMaxCode = 254;

  // Indexes the bytes of a compiled font; none when the header text is
  // neither of the two kinds or the font has no information shape with a
  // non-zero above value (text could not be scaled).
  static std::optional<ShapeFont> index(std::string bytes);

  ShapeFontKind kind() const { return kind_; }
  // The height of a capital in shape units.
  double above() const { return above_; }
  // The definition bytes of a character (after its name, up to the end of
  // its recorded length); empty when the code has no definition.
  std::span<const unsigned char> definition(int code) const;

 private:
  struct Entry {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;  // one past the definition's last byte
  };

  bool add_definition(int number, std::size_t at, std::size_t length);

  std::string bytes_;
  ShapeFontKind kind_ = ShapeFontKind::Shapes;
  std::array<Entry, kMaxCode + 1> table_{};
  double above_ = 0.0;
};

// Receives one drawn segment, in drawing units before any rotation.
using ShapeSegmentSink = std::function<void(double x0, double y0, double x1, double y1)>;

// Interprets the characters of text from the position (x, y) at the scale
// (drawing units per shape unit), handing every segment drawn with the pen
// down to the sink. Each character starts with the pen up at the scale and
// continues where the previous one ended; x and y end where the text ends.
// A character that with its subshapes runs more than 20000 commands and
// moves (a damaged font calling itself) is cut off there.
void interpret_shape_text(const ShapeFont& font, std::string_view text, double scale, double& x, double& y,
                          const ShapeSegmentSink& sink);

}  // namespace ov::terrain

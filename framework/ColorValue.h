// A colour as one 32-bit code, the form in which colours travel between
// dialogs, settings, the product core and the host's colour objects.
//
// Codes by their top byte:
//   below 0x01000000  colour index in the low 16 bits (0 by block, 256 by layer)
//   0x01RRGGBB        RGB colour (kind 255)
//   0x02RRGGBB        RGB colour (kind 1)
//   0x04RRGGBB        colour-book colour: RGB plus book and colour name (kind 2)
//   anything else     invalid
// Book and colour names exist only with a 0x04 code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinTypes.h"

class AcCmColor;

class cColorValue {
 public:
  // Valid, colour index 0.
  cColorValue() = default;
  static cColorValue FromCode(std::uint32_t code);

  // Keeps an index, 0x01, 0x02 or 0x04 code; anything else makes the value
  // invalid with code 0. Answers the validity. The names are cleared unless
  // the code is a book code.
  bool SetCode(std::uint32_t code);
  // Keeps the names for a book code and clears them otherwise; true.
  bool SetNames(const std::string& book, const std::string& color);
  std::uint32_t GetCode() const { return code_; }
  bool IsValid() const { return valid_; }
  const std::string& BookName() const { return book_; }
  const std::string& ColorName() const { return color_; }

  // Equal codes.
  bool Equals(const cColorValue& other) const { return code_ == other.code_; }
  // 0 index, 1 RGB (0x02), 2 book colour, 255 otherwise.
  int Kind() const;
  // The palette index of an index code (0 when it is none the host accepts).
  int ColorIndex() const;
  // "Farbindex %d", "RGB %d,%d,%d" or the book colour's name; empty for an
  // invalid code.
  std::string GetText() const;
  // The screen colour 0x00BBGGRR: RGB bytes turned into screen order, an
  // index through the host's palette; 0 otherwise.
  COLORREF ToColorRef() const;

  // Sets the host colour (an invalid value sets index 0 and answers false);
  // true when the value is valid and the host accepted it.
  bool Resolve(AcCmColor& color) const;
  // Takes the host colour: by layer, by block and index give the index, a
  // true colour 0x02 + RGB, or 0x04 + RGB with its book and colour name; any
  // other method makes the value invalid. Answers the validity.
  bool FromAcCmColor(const AcCmColor& color);

  // Copies validity and code when the other's code is a valid kind (an
  // invalid value with code 0 otherwise); the names are not copied.
  void CopyFrom(const cColorValue& other);
  // Copies everything.
  void Assign(const cColorValue& other) { *this = other; }

  // Prints the value on the command line under a caption.
  void Dump(const std::string& caption) const;

 private:
  bool valid_ = true;
  std::uint32_t code_ = 0;
  std::string book_;
  std::string color_;
};

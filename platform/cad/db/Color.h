// AcCmColor: an entity's or layer's colour: by layer, by block, an index of
// the host's 256-colour palette (ACI), or a true colour with an optional
// colour-book name. Group codes: 62 the index (for a true colour the
// nearest index), 420 the true colour as 0x00RRGGBB, 430 "BOOK$NAME".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace AcCm {
enum ColorMethod {
  kByLayer = 0xC0,
  kByBlock = 0xC1,
  kByColor = 0xC2,
  kByACI = 0xC3,
  kForeground = 0xC5,
  kNone = 0xC8,
};
}

class AcCmColor {
 public:
  AcCmColor() = default;
  AcCmColor(const AcCmColor& other);
  AcCmColor& operator=(const AcCmColor& other);
  AcCmColor(AcCmColor&&) noexcept = default;
  AcCmColor& operator=(AcCmColor&&) noexcept = default;

  AcCm::ColorMethod colorMethod() const { return static_cast<AcCm::ColorMethod>(method_); }
  bool isByLayer() const { return method_ == AcCm::kByLayer; }
  bool isByBlock() const { return method_ == AcCm::kByBlock; }
  bool isByACI() const { return method_ == AcCm::kByACI; }
  bool isByColor() const { return method_ == AcCm::kByColor; }
  bool isForeground() const { return method_ == AcCm::kForeground; }
  bool isNone() const { return method_ == AcCm::kNone; }

  void setByLayer();
  void setByBlock();
  void setForeground();
  // 0 by block, 256 by layer, 1-255 a palette colour, 257 none; others are refused.
  bool setColorIndex(int index);
  // The palette index: 256 by layer, 0 by block, the nearest index for a true colour.
  int colorIndex() const;
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  std::uint8_t red() const;
  std::uint8_t green() const;
  std::uint8_t blue() const;
  // 0x00RRGGBB of a true colour or of the palette colour.
  std::uint32_t rgb() const;
  // Colour book and colour name (true colours only; empty otherwise).
  bool setNames(const std::string& colorName, const std::string& bookName);
  const std::string& colorName() const;
  const std::string& bookName() const;
  // "BOOK$NAME", the form of group code 430; empty without a book.
  std::string bookAndName() const;

  bool operator==(const AcCmColor& o) const;
  bool operator!=(const AcCmColor& o) const { return !(*this == o); }

 private:
  // Every entity has a colour: method and index in the bytes they need.
  std::uint8_t method_ = AcCm::kByLayer;  // an AcCm::ColorMethod
  std::int16_t index_ = 256;              // 0 to 257
  std::uint32_t rgb_ = 0;
  // Colour-book names are rare; every entity has a colour.
  struct Names {
    std::string color;
    std::string book;
  };
  std::unique_ptr<Names> names_;
};

// The RGB value (0x00RRGGBB) of a palette index 1-255 (7 is white).
std::uint32_t acdbAciToRgb(int index);
// The palette index 1-255 nearest to an RGB value.
int acdbNearestAci(std::uint32_t rgb);

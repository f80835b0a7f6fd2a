#include "framework/ColorValue.h"

#include "framework/TextFormat.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/ed/Output.h"

namespace {

constexpr std::uint32_t kIndexLimit = 0x01000000;

std::uint8_t topByte(std::uint32_t code) { return static_cast<std::uint8_t>(code >> 24); }
bool isIndexCode(std::uint32_t code) { return code < kIndexLimit; }
bool isRgbCode(std::uint32_t code) { return topByte(code) == 0x01 || topByte(code) == 0x02; }
bool isBookCode(std::uint32_t code) { return topByte(code) == 0x04; }
bool isKnownCode(std::uint32_t code) { return isIndexCode(code) || isRgbCode(code) || isBookCode(code); }

std::uint8_t red(std::uint32_t code) { return static_cast<std::uint8_t>(code >> 16); }
std::uint8_t green(std::uint32_t code) { return static_cast<std::uint8_t>(code >> 8); }
std::uint8_t blue(std::uint32_t code) { return static_cast<std::uint8_t>(code); }

}  // namespace

cColorValue cColorValue::FromCode(std::uint32_t code) {
  cColorValue value;
  value.SetCode(code);
  return value;
}

bool cColorValue::SetCode(std::uint32_t code) {
  valid_ = isKnownCode(code);
  code_ = valid_ ? code : 0;
  if (!isBookCode(code_)) {
    book_.clear();
    color_.clear();
  }
  return valid_;
}

bool cColorValue::SetNames(const std::string& book, const std::string& color) {
  if (isBookCode(code_)) {
    book_ = book;
    color_ = color;
  } else {
    book_.clear();
    color_.clear();
  }
  return true;
}

int cColorValue::Kind() const {
  if (isIndexCode(code_)) return 0;
  if (topByte(code_) == 0x02) return 1;
  if (isBookCode(code_)) return 2;
  return 255;
}

int cColorValue::ColorIndex() const {
  AcCmColor color;
  if (!valid_ || !isIndexCode(code_) || !color.setColorIndex(static_cast<int>(code_))) return 0;
  return color.colorIndex();
}

std::string cColorValue::GetText() const {
  if (isBookCode(code_) && !color_.empty()) return color_;
  if (isRgbCode(code_) || isBookCode(code_)) {
    return ov::fw::formatText("RGB %d,%d,%d", red(code_), green(code_), blue(code_));
  }
  if (isIndexCode(code_)) return ov::fw::formatText("Farbindex %d", static_cast<int>(code_ & 0xFFFF));
  return {};
}

COLORREF cColorValue::ToColorRef() const {
  if (isRgbCode(code_) || isBookCode(code_)) return RGB(red(code_), green(code_), blue(code_));
  if (isIndexCode(code_)) {
    const int index = static_cast<int>(code_ & 0xFFFF);
    if (index < 1 || index > 255) return 0;
    const std::uint32_t rgb = acdbAciToRgb(index);
    return RGB(red(rgb), green(rgb), blue(rgb));
  }
  return 0;
}

bool cColorValue::Resolve(AcCmColor& color) const {
  if (!valid_) {
    color.setColorIndex(0);
    return false;
  }
  if (isRgbCode(code_) || isBookCode(code_)) {
    color.setRGB(red(code_), green(code_), blue(code_));
    // A book colour keeps its names only when the host takes them.
    if (isBookCode(code_)) return color.setNames(color_, book_);
    return true;
  }
  const int index = static_cast<int>(code_ & 0xFFFF);
  if (index == 0) {
    color.setByBlock();
    return true;
  }
  if (index == 256) {
    color.setByLayer();
    return true;
  }
  return color.setColorIndex(index);
}

bool cColorValue::FromAcCmColor(const AcCmColor& color) {
  book_.clear();
  color_.clear();
  switch (color.colorMethod()) {
    case AcCm::kByLayer:
    case AcCm::kByBlock:
    case AcCm::kByACI:
      valid_ = true;
      code_ = static_cast<std::uint32_t>(color.colorIndex()) & 0xFFFF;
      break;
    case AcCm::kByColor:
      valid_ = true;
      if (!color.bookName().empty() && !color.colorName().empty()) {
        code_ = 0x04000000u | (color.rgb() & 0xFFFFFF);
        book_ = color.bookName();
        color_ = color.colorName();
      } else {
        code_ = 0x02000000u | (color.rgb() & 0xFFFFFF);
      }
      break;
    default:
      valid_ = false;
      code_ = 0;
      break;
  }
  return valid_;
}

void cColorValue::CopyFrom(const cColorValue& other) {
  valid_ = other.valid_ && isKnownCode(other.code_);
  code_ = valid_ ? other.code_ : 0;
  if (!isBookCode(code_)) {
    book_.clear();
    color_.clear();
  }
}

void cColorValue::Dump(const std::string& caption) const {
  acutPrintf("%s\n", caption.c_str());
  acutPrintf("  Valid:%d\n", valid_ ? 1 : 0);
  acutPrintf("  Value:0x%08lx\n", static_cast<unsigned long>(code_));
  acutPrintf("  Book :'%s'\n", book_.c_str());
  acutPrintf("  Color:'%s'\n", color_.c_str());
}

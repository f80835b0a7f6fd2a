/*
 * Holds a colour as a method with a palette index or a 24-bit RGB value, and converts between the
 * two. Every successful change of method, index or RGB drops the colour and book names, so names
 * have to be set after the RGB value they belong to. acdbAciToRgb computes a palette entry, and
 * acdbNearestAci searches the palette for the way back.
 */
#include "platform/cad/db/Color.h"

#include <cmath>

AcCmColor::AcCmColor(const AcCmColor& o) : method_(o.method_), index_(o.index_), rgb_(o.rgb_) {
  if (o.names_) names_ = std::make_unique<Names>(*o.names_);
}

// The copy is complete before it is moved in, so a failed allocation of the names leaves this
// colour as it was.
AcCmColor& AcCmColor::operator=(const AcCmColor& o) {
  if (this != &o) *this = AcCmColor(o);
  return *this;
}

const std::string& AcCmColor::colorName() const {
  // Gives the returned reference something lasting to refer to when there are no names.
  static const std::string none;
  return names_ ? names_->color : none;
}

const std::string& AcCmColor::bookName() const {
  static const std::string none;
  return names_ ? names_->book : none;
}

void AcCmColor::setByLayer() {
  method_ = AcCm::kByLayer;
  index_ = 256;
  names_.reset();
}

void AcCmColor::setByBlock() {
  method_ = AcCm::kByBlock;
  index_ = 0;
  names_.reset();
}

// Shares index 7 with the palette colour but not its method, so it does not compare equal to
// setColorIndex(7).
void AcCmColor::setForeground() {
  method_ = AcCm::kForeground;
  index_ = 7;
  names_.reset();
}

bool AcCmColor::setColorIndex(int index) {
  // Tested before the names are dropped, so a refused index changes nothing.
  if (index < 0 || index > 257) return false;
  names_.reset();
  if (index == 256) {
    setByLayer();
  } else if (index == 0) {
    setByBlock();
  } else if (index == 257) {
    method_ = AcCm::kNone;
    index_ = 257;
  } else {
    method_ = AcCm::kByACI;
    index_ = static_cast<std::int16_t>(index);
  }
  return true;
}

int AcCmColor::colorIndex() const {
  if (method_ == AcCm::kByColor) return acdbNearestAci(rgb_);
  return index_;
}

void AcCmColor::setRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  method_ = AcCm::kByColor;
  // Packed as 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
  rgb_ = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
  index_ = static_cast<std::int16_t>(acdbNearestAci(rgb_));
  names_.reset();
}

std::uint32_t AcCmColor::rgb() const {
  if (method_ == AcCm::kByColor) return rgb_;
  // ByBlock (0), ByLayer (256) and none (257) have no colour of their own and give 0.
  if (index_ >= 1 && index_ <= 255) return acdbAciToRgb(index_);
  return 0;
}

std::uint8_t AcCmColor::red() const { return static_cast<std::uint8_t>(rgb() >> 16); }
std::uint8_t AcCmColor::green() const { return static_cast<std::uint8_t>(rgb() >> 8); }
std::uint8_t AcCmColor::blue() const { return static_cast<std::uint8_t>(rgb()); }

bool AcCmColor::setNames(const std::string& colorName, const std::string& bookName) {
  if (method_ != AcCm::kByColor) return false;
  if (colorName.empty() && bookName.empty())
    names_.reset();
  else
    names_ = std::make_unique<Names>(Names{colorName, bookName});
  return true;
}

std::string AcCmColor::bookAndName() const {
  if (!names_) return {};
  return names_->book + "$" + names_->color;
}

bool AcCmColor::operator==(const AcCmColor& o) const {
  if (method_ != o.method_) return false;
  // The index is left out because it follows from the RGB value; the names do count.
  if (method_ == AcCm::kByColor)
    return rgb_ == o.rgb_ && colorName() == o.colorName() && bookName() == o.bookName();
  return index_ == o.index_;
}

namespace {

std::uint32_t pack(double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v))); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

// The palette: 1-9 fixed colours; 10-249 24 hues of 15 degrees, each in
// five brightness steps with a full and a pale form; 250-255 greys.
std::uint32_t acdbAciToRgb(int index) {
  static const std::uint32_t fixed[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                          0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (index >= 1 && index <= 9) return fixed[index];
  if (index >= 250 && index <= 255) {
    static const int greys[6] = {51, 91, 132, 173, 214, 255};
    const int g = greys[index - 250];
    return pack(g, g, g);
  }
  if (index < 10 || index > 249) return 0;
  // Index 30 gives hue 30, so h is 0.5, sector 0 and f 0.5; t is 127.5, rounded to 128, and the
  // result is 0xFF8000.
  const double hue = (index / 10 - 1) * 15.0;
  const int step = index % 10;
  static const double values[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  // Digits pair up: 2 and 3 share 0.65, and the odd one is pale. Index 13 gives 166, 83, 83.
  const double value = values[step / 2] * 255.0;
  const double saturation = (step % 2) ? 0.5 : 1.0;
  // HSV to RGB.
  const double h = hue / 60.0;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - static_cast<int>(h);
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0:
      return pack(value, t, p);
    case 1:
      return pack(q, value, p);
    case 2:
      return pack(p, value, t);
    case 3:
      return pack(p, q, value);
    case 4:
      return pack(t, p, value);
    default:
      return pack(value, p, q);
  }
}

int acdbNearestAci(std::uint32_t rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  int best = 7;
  long bestDistance = -1;
  for (int i = 1; i <= 255; ++i) {
    const std::uint32_t c = acdbAciToRgb(i);
    const long dr = r - static_cast<int>((c >> 16) & 0xFF), dg = g - static_cast<int>((c >> 8) & 0xFF),
               db = b - static_cast<int>(c & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie: pure red gives 1, not 10, and white
    // gives 7, not 255. Black has no exact entry and gives 18.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

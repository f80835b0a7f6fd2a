#include "terrain/tin/ShapeFont.h"

#include <utility>

namespace ov::terrain {

namespace {

// The header text is followed by CR LF and the end-of-file mark 0x1A.
constexpr char kHeaderEnd = 0x1A;
constexpr std::size_t kHeaderEndSearch = 4;

// Subshape references nest at most this deep: a damaged font whose shape
// refers to itself must not recurse without end.
constexpr int kMaxSubshapeDepth = 16;
// A character, with all the subshapes it calls, runs at most this many
// commands and moves: a shape calling itself a few times per level within
// that depth would otherwise run for hours (4^16 calls). Real characters use
// a few hundred.
constexpr int kMaxStepsPerCharacter = 20000;

// Plan steps of the 16 vector directions, in half units: direction d moves
// by (DX, DY)[d mod 8], negated for d >= 8. The steps lie on a square, so
// direction 1 is (1, 0.5), not a point on the unit circle.
constexpr int kStepX[8] = {2, 2, 2, 1, 0, -1, -2, -2};
constexpr int kStepY[8] = {0, 1, 2, 2, 2, 2, 2, 1};

std::optional<std::uint16_t> read_u16(const std::string& bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(bytes[at]);
  const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::uint16_t>(b0 | (b1 << 8));
}

std::optional<std::uint32_t> read_u32(const std::string& bytes, std::size_t at) {
  const auto low = read_u16(bytes, at);
  const auto high = read_u16(bytes, at + 2);
  if (!low || !high) return std::nullopt;
  return static_cast<std::uint32_t>(*low) | (static_cast<std::uint32_t>(*high) << 16);
}

// Where the data behind the header text begins, or none when the bytes do
// not start with that text and its line end.
std::optional<std::size_t> after_header(const std::string& bytes, std::string_view header) {
  if (bytes.compare(0, header.size(), header) != 0) return std::nullopt;
  for (std::size_t i = header.size(); i < bytes.size() && i < header.size() + kHeaderEndSearch; ++i)
    if (bytes[i] == kHeaderEnd) return i + 1;
  return std::nullopt;
}

class Interpreter {
 public:
  Interpreter(const ShapeFont& font, const ShapeSegmentSink& sink) : font_(font), sink_(sink) {}

  void character(int code, double& x, double& y, double scale, int depth) {
    if (depth == 0) steps_left_ = kMaxStepsPerCharacter;
    const std::span<const unsigned char> def = font_.definition(code);
    State st{def, 0, x, y, scale};
    run(st, depth);
    x = st.x;
    y = st.y;
  }

 private:
  struct State {
    std::span<const unsigned char> def;
    std::size_t at;
    double x, y, scale;
    bool pen_down = false;
    bool saved = false;
    double saved_x = 0.0, saved_y = 0.0;

    std::optional<unsigned char> next() {
      if (at >= def.size()) return std::nullopt;
      return def[at++];
    }
    std::optional<int> next_signed() {
      const auto b = next();
      if (!b) return std::nullopt;
      return static_cast<signed char>(*b);
    }
  };

  void move(State& st, double dx, double dy) {
    const double x = st.x + dx;
    const double y = st.y + dy;
    if (st.pen_down) sink_(st.x, st.y, x, y);
    st.x = x;
    st.y = y;
  }

  // One (dx, dy) move of codes 8 and 9; false at the end of the data or,
  // when stop_at_zero, for the closing (0, 0).
  bool offset_move(State& st, bool stop_at_zero) {
    if (!take_step()) return false;
    const auto dx = st.next_signed();
    const auto dy = st.next_signed();
    if (!dx || !dy) return false;
    if (stop_at_zero && *dx == 0 && *dy == 0) return false;
    move(st, *dx * st.scale, *dy * st.scale);
    return true;
  }

  // Passes over the command at the reading position with its arguments.
  static void skip_command(State& st) {
    if (st.at >= st.def.size() || st.def[st.at] == 0) return;  // the end stays the end
    const unsigned char command = st.def[st.at++];
    if (command >> 4) return;
    switch (command) {
      case 3:
      case 4:
      case 7:
        st.next();
        break;
      case 8:
        st.next();
        st.next();
        break;
      case 9:
        while (true) {
          const auto dx = st.next();
          const auto dy = st.next();
          if (!dx || !dy || (*dx == 0 && *dy == 0)) break;
        }
        break;
      default:
        break;
    }
  }

  // Counts one command or move of the character; false once its steps are
  // used up (the rest of the character is left out).
  bool take_step() {
    if (steps_left_ == 0) return false;
    --steps_left_;
    return true;
  }

  void run(State& st, int depth) {
    while (take_step()) {
      const auto byte = st.next();
      if (!byte) return;
      const unsigned char b = *byte;
      if (b == 0) return;
      if (const int length = b >> 4) {
        const int direction = b & 0x0F;
        const int sign = direction >= 8 ? -1 : 1;
        const double unit = length * 0.5 * st.scale * sign;
        move(st, kStepX[direction % 8] * unit, kStepY[direction % 8] * unit);
        continue;
      }
      switch (b) {
        case 1:
          st.pen_down = true;
          break;
        case 2:
          st.pen_down = false;
          break;
        case 3:
        case 4: {
          // Factors are 1 to 255; a zero divisor is passed over.
          const auto factor = st.next();
          if (!factor) return;
          if (b == 4)
            st.scale *= *factor;
          else if (*factor != 0)
            st.scale /= *factor;
          break;
        }
        case 5:
          st.saved = true;
          st.saved_x = st.x;
          st.saved_y = st.y;
          break;
        case 6:
          if (st.saved) {
            st.x = st.saved_x;
            st.y = st.saved_y;
          }
          break;
        case 7: {
          const auto code = st.next();
          if (!code) return;
          if (depth < kMaxSubshapeDepth) character(*code, st.x, st.y, st.scale, depth + 1);
          break;
        }
        case 8:
          if (!offset_move(st, false)) return;
          break;
        case 9:
          while (offset_move(st, true)) {
          }
          break;
        case 14:
          skip_command(st);
          break;
        default:
          break;  // 10 to 13 and 15 are not interpreted
      }
    }
  }

  const ShapeFont& font_;
  const ShapeSegmentSink& sink_;
  int steps_left_ = kMaxStepsPerCharacter;
};

}  // namespace

bool ShapeFont::add_definition(int number, std::size_t at, std::size_t length) {
  if (at > bytes_.size() || bytes_.size() - at < length) return false;
  const std::size_t end = at + length;
  const std::size_t name_end = bytes_.find('\0', at);
  if (name_end == std::string::npos || name_end >= end) return false;
  const std::size_t begin = name_end + 1;
  if (number == 0) {
    // The font information: name, then above, below, modes ...
    if (begin < end) above_ = static_cast<unsigned char>(bytes_[begin]);
    return true;
  }
  if (number < 1 || number > kMaxCode) return true;
  table_[static_cast<std::size_t>(number)] = {static_cast<std::uint32_t>(begin),
                                              static_cast<std::uint32_t>(end)};
  return true;
}

std::optional<ShapeFont> ShapeFont::index(std::string bytes) {
  ShapeFont font;
  font.bytes_ = std::move(bytes);
  const std::string& data = font.bytes_;
  if (const auto start = after_header(data, kShapeFontHeader)) {
    // First and last shape number, the count, then (number, length) pairs
    // and the definitions in the same order.
    font.kind_ = ShapeFontKind::Shapes;
    const auto count = read_u16(data, *start + 4);
    if (!count) return std::nullopt;
    const std::size_t index_at = *start + 6;
    std::size_t definition_at = index_at + 4u * *count;
    for (std::size_t i = 0; i < *count; ++i) {
      const auto number = read_u16(data, index_at + 4 * i);
      const auto length = read_u16(data, index_at + 4 * i + 2);
      if (!number || !length || !font.add_definition(*number, definition_at, *length)) break;
      definition_at += *length;
    }
  } else if (const auto start = after_header(data, kUnicodeFontHeader)) {
    // The count of entries (font information included), the information's
    // length and bytes, then entries of number, length and definition.
    font.kind_ = ShapeFontKind::Unicode;
    const auto count = read_u32(data, *start);
    const auto info_length = read_u16(data, *start + 4);
    if (!count || !info_length || !font.add_definition(0, *start + 6, *info_length)) return std::nullopt;
    std::size_t at = *start + 6 + *info_length;
    for (std::uint32_t i = 1; i < *count; ++i) {
      const auto number = read_u16(data, at);
      const auto length = read_u16(data, at + 2);
      if (!number || !length || !font.add_definition(*number, at + 4, *length)) break;
      at += 4u + *length;
    }
  } else {
    return std::nullopt;
  }
  if (font.above_ <= 0.0) return std::nullopt;
  return font;
}

std::span<const unsigned char> ShapeFont::definition(int code) const {
  if (code < 1 || code > kMaxCode) return {};
  const Entry& e = table_[static_cast<std::size_t>(code)];
  if (e.end <= e.begin) return {};
  return {reinterpret_cast<const unsigned char*>(bytes_.data()) + e.begin, e.end - e.begin};
}

void interpret_shape_text(const ShapeFont& font, std::string_view text, double scale, double& x, double& y,
                          const ShapeSegmentSink& sink) {
  Interpreter interpreter(font, sink);
  for (const char c : text) {
    const int code = static_cast<unsigned char>(c);
    if (code < 1 || code > ShapeFont::kMaxCode) continue;
    interpreter.character(code, x, y, scale, 0);
  }
}

}  // namespace ov::terrain

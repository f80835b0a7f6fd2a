// Survey points of a surface: the point record with its number in one of
// four kinds and its code packed into the flags, the array that owns a
// surface's points, and the text form of a point number.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terrain/tin/TinAssert.h"

namespace ov::terrain {

// A host entity name: two words, both zero for none. A plain value, so the
// drawing layer fills it without the records knowing the host.
struct DtmEntityName {
  std::int64_t word[2] = {0, 0};

  bool none() const { return word[0] == 0 && word[1] == 0; }
  friend bool operator==(const DtmEntityName&, const DtmEntityName&) = default;
};

// How the 8 number bytes of a point are read (bits 0-1 of its flags).
enum class PointNumberKind : std::uint32_t {
  Integer = 0,    // int32 in the first four bytes
  Real = 1,       // a double
  ShortText = 2,  // at most 7 characters in place, NUL-terminated
  LongText = 3,   // 8 or more characters, kept in an owned copy
};

// Longest text that is stored in place.
inline constexpr std::size_t kShortNumberLength = 7;
// Point codes keep 14 bits.
inline constexpr std::uint32_t kMaxPointCode = 16383;

// One survey point. Coordinates are drawing units; the plan position is x, y.
struct DtmPoint {
  std::array<char, 8> number{};              // the number bytes, read by number_kind()
  std::unique_ptr<std::string> long_number;  // kind LongText only; may be null
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  // bits 0-1 number kind, bits 2-15 point code, bits 16-31 zero
  std::uint32_t flags = 0;
  std::uint32_t element_id = 0;
  DtmEntityName point_entity;                // the POINT entity, or none
  std::optional<DtmEntityName> number_text;  // the number TEXT entity, or none
  bool on_line = false;                      // a vertex of a line of the surface refers to it

  PointNumberKind number_kind() const { return static_cast<PointNumberKind>(flags & 3u); }
  std::uint32_t point_code() const { return (flags >> 2) & kMaxPointCode; }
  // Keeps the low 14 bits of code; the other flag bits stay.
  void set_point_code(std::uint32_t code);

  void set_integer_number(std::int32_t value);
  void set_real_number(double value);
  // Kind ShortText for up to 7 characters, LongText (an owned copy) above.
  void set_text_number(std::string_view text);

  std::int32_t integer_number() const;
  double real_number() const;
  // The text of kinds ShortText and LongText ("" for a missing long text).
  std::string_view text_number() const;

 private:
  void set_kind(PointNumberKind kind);
};

// Distance in plan from a point to (x, y), and between two points.
inline double plan_distance(const DtmPoint& p, double x, double y) { return std::hypot(p.x - x, p.y - y); }
inline double plan_distance(const DtmPoint& a, const DtmPoint& b) { return plan_distance(a, b.x, b.y); }
// The point's x, y and z as a point of three doubles.
inline void position_of(const DtmPoint& p, double out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// The point number as text: "%ld", "%-.14lg" or "%s" by kind, cut at the
// first character whose code, read as a signed byte, is below 33.
std::string format_point_number(const DtmPoint& point);

// The points of a surface. The array owns its records, which keep their
// address for the array's life; order() is the kept order (slot i is
// order()[i-1]), usually that of sort_points_yx.
class DtmPointArray {
 public:
  DtmPointArray() = default;
  DtmPointArray(const DtmPointArray&) = delete;
  DtmPointArray& operator=(const DtmPointArray&) = delete;
  DtmPointArray(DtmPointArray&&) = default;
  DtmPointArray& operator=(DtmPointArray&&) = default;

  // A new zero point appended at the end of the order.
  DtmPoint& add();
  // Takes the point out of the order and frees what it owns; false when the
  // point is not in the array.
  bool remove(const DtmPoint* point);
  // Takes over the other array's points at the end of the order; their
  // records keep their addresses and the other array is left empty. Room
  // for `spare` more slots is kept. All or nothing: when memory runs out,
  // both arrays stay as they were.
  void append(DtmPointArray&& other, std::size_t spare = 100);

  std::size_t count() const { return order_.size(); }
  // Slot i, 1-based as the stored form counts.
  DtmPoint* slot(std::size_t i) const {
    OV_TIN_CHECK(i >= 1 && i <= order_.size(), "point slots count from 1 to the count");
    return order_[i - 1];
  }
  std::span<DtmPoint* const> points() const { return order_; }
  std::vector<DtmPoint*>& order() { return order_; }

 private:
  // Records in blocks, so a million points cost a thousand allocations.
  static constexpr std::size_t kBlockSize = 1024;
  std::vector<std::unique_ptr<DtmPoint[]>> blocks_;
  std::size_t used_in_last_block_ = kBlockSize;
  std::vector<DtmPoint*> order_;
};

// y values closer than this count as equal: in the order of the points and
// where the sweep of the triangulation decides the owner of an edge by height.
inline constexpr double kEqualY = 1e-7;

// Orders the points by ascending y and, within a run of equal y, by
// ascending x. y values closer than kEqualY to the first point of their run
// are made equal to it (the point records change), so that the order and
// the geometry agree exactly: the sweep of the triangulation relies on it.
void sort_points_yx(std::vector<DtmPoint*>& points);
// True when the points are in the order sort_points_yx leaves.
bool is_sorted_yx(std::span<DtmPoint* const> points);

}  // namespace ov::terrain

// Triangles of a TIN: the triangle record, the array that owns a TIN's
// triangles, and the index conventions every walk over a TIN relies on:
// corners counter-clockwise in plan, edge i runs from corner i to corner
// i+1, neighbour i lies across edge i. Turning around corner i, neighbour i
// is the next triangle clockwise and neighbour i+2 the next counter-clockwise.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/TinAssert.h"

namespace ov::terrain {

// Edge codes: the kind of the line that runs along an edge.
enum EdgeCode : std::uint8_t {
  kPlainEdge = 0,
  kInterpolationEdge = 1,
  kBreaklineEdge = 2,
  kBoundaryEdge = 5,
};
// As an argument of link_triangles: take the code the other triangle has.
inline constexpr std::uint8_t kTakeOtherCode = 15;

// One triangle of a TIN. A plain record: copying it copies its links.
struct DtmTriangle {
  std::uint32_t element_id = 0;
  std::uint8_t reserved = 0;
  std::array<std::uint8_t, 3> codes{};       // code of edge 0, 1, 2
  std::array<DtmPoint*, 3> corners{};        // counter-clockwise in plan
  std::array<DtmTriangle*, 3> neighbours{};  // null on the hull
  DtmEntityName face_entity;                 // the 3DFACE, or none
};

// True when all three corners are set: a triangle being built or taken apart
// may lack one, and a walk that reads corners passes it by.
inline bool has_corners(const DtmTriangle& t) { return t.corners[0] && t.corners[1] && t.corners[2]; }

// --- Index conventions -----------------------------------------------------

// The corner after i going counter-clockwise.
constexpr int next_corner(int i) { return i == 2 ? 0 : i + 1; }
// The corner before i going counter-clockwise.
constexpr int prev_corner(int i) { return i == 0 ? 2 : i - 1; }
// Edge i runs from corner i to this corner.
constexpr int edge_end(int edge) { return next_corner(edge); }
// Turning around corner i: the neighbour next clockwise lies across this edge,
constexpr int right_edge_at(int corner) { return corner; }
// and the neighbour next counter-clockwise across this one.
constexpr int left_edge_at(int corner) { return prev_corner(corner); }
// The corner that faces edge i.
constexpr int corner_opposite(int edge) { return prev_corner(edge); }

// The three edge codes packed as the drawing keeps them: edge 0 times 256 +
// edge 1 times 16 + edge 2, each masked to 4 bits.
std::uint16_t pack_edge_codes(const DtmTriangle& triangle);
// Inline: a stored TIN's read unpacks the codes of every face.
inline void unpack_edge_codes(DtmTriangle& triangle, std::uint16_t packed) {
  triangle.codes[0] = static_cast<std::uint8_t>((packed >> 8) & 15);
  triangle.codes[1] = static_cast<std::uint8_t>((packed >> 4) & 15);
  triangle.codes[2] = static_cast<std::uint8_t>(packed & 15);
}

// --- The array -------------------------------------------------------------

// The triangles of one TIN, stored contiguously so a million of them cost no
// million allocations. Records keep their address for the array's life (the
// array never grows; moving the array keeps the records), so neighbour links
// stay valid; the count shrinks when triangles are removed.
class DtmTriangleArray {
 public:
  DtmTriangleArray() = default;
  // count zero triangles.
  explicit DtmTriangleArray(std::size_t count);
  // count records left unwritten, for a maker that writes every one of them.
  static DtmTriangleArray for_overwrite(std::size_t count);
  DtmTriangleArray(DtmTriangleArray&& other) noexcept;
  DtmTriangleArray& operator=(DtmTriangleArray&& other) noexcept;
  ~DtmTriangleArray();

  std::size_t count() const { return count_; }
  // The records the array holds in all; set_count may go up to it again.
  std::size_t capacity() const { return capacity_; }
  // Slot i, 1-based as the stored form counts.
  DtmTriangle* slot(std::size_t i) {
    OV_TIN_CHECK(i >= 1 && i <= count_, "triangle slots count from 1 to the count");
    return &records_[i - 1];
  }
  const DtmTriangle* slot(std::size_t i) const {
    OV_TIN_CHECK(i >= 1 && i <= count_, "triangle slots count from 1 to the count");
    return &records_[i - 1];
  }
  std::span<DtmTriangle> triangles() { return {records_, count_}; }
  std::span<const DtmTriangle> triangles() const { return {records_, count_}; }
  // 1-based slot of a record of this array (also one behind the count), 0
  // for any other.
  std::size_t slot_of(const DtmTriangle* triangle) const;
  // True for a record of this array within its count.
  bool holds(const DtmTriangle* triangle) const {
    std::size_t slot = slot_of(triangle);
    return slot != 0 && slot <= count_;
  }
  // Sets the count, at most the capacity: a smaller count leaves the records
  // behind it allocated, unused; a larger one takes them back as they are.
  void set_count(std::size_t count);

 private:
  DtmTriangle* records_ = nullptr;  // capacity_ records from allocate_large
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
};

// Element ids 1 to n in array order, as the triangulation command numbers a
// new TIN.
void number_triangles(DtmTriangleArray& triangles);

// Orders the records by element id; neighbour links follow their records.
void sort_triangles_by_id(DtmTriangleArray& triangles);
// The triangle with that id in an array sorted by id, or null.
DtmTriangle* find_triangle_by_id(DtmTriangleArray& triangles, std::uint32_t id);

// One line describing a triangle: its id, its neighbours' ids, its corners'
// point numbers and its edge codes (the record of the TIN text file).
std::string format_triangle_line(const DtmTriangle& triangle);

}  // namespace ov::terrain

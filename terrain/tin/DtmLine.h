// Lines of a surface (breaklines, interpolation lines, the boundary) with
// their vertices, and the line set that also holds the points inside the
// boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

// The kind of a line; the same numbers are the edge codes of its TIN edges.
enum DtmLineKind : std::uint8_t {
  kNoLineKind = 0,
  kInterpolationLine = 1,
  kBreakline = 2,
  kBoundaryLine = 5,
};

// The colour of a line's polyline: 7 for kind 0, the kind's own number for
// kinds 1 to 16.
int line_kind_colour(int kind);

// An optional per-vertex value block: form 1 keeps one raw 32-bit value,
// form 2 a pair of reals.
struct DtmOptionValue {
  std::uint8_t form = 0;
  std::uint32_t raw = 0;
  double pair[2] = {0.0, 0.0};
};

struct DtmLineVertex {
  DtmPoint* point = nullptr;                   // null when no point of the surface has its id
  std::optional<DtmEntityName> vertex_entity;  // the VERTEX entity, or none
  std::uint16_t vertex_word = 0;               // work mark (keep mark of the take-over)
  std::optional<DtmOptionValue> option_a;
  std::optional<DtmOptionValue> option_b;
};

// One line. Its vertices run in order; the last vertex of a closed line is
// followed by its first again (a ring), that of an open line by nothing.
struct DtmLine {
  std::vector<DtmLineVertex> vertices;
  bool closed = false;
  std::uint8_t kind = kNoLineKind;
  std::uint32_t element_id = 0;
  std::optional<DtmEntityName> polyline_entity;

  // Index of the vertex after vertex i, or npos at the end of an open line.
  std::size_t next_vertex(std::size_t i) const {
    if (i + 1 < vertices.size()) return i + 1;
    return closed ? 0 : npos;
  }
  // Segments from each vertex to the next: n - 1 for an open line, n for a
  // closed one (a closed line of one vertex has none).
  std::size_t segment_count() const {
    if (vertices.size() < 2) return 0;
    return closed ? vertices.size() : vertices.size() - 1;
  }
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

// The line data of a surface. When the surface has a boundary it is the
// first line, and `inside` holds the points inside it (pointers into the
// surface's point array; the array owns only itself).
struct DtmLineSet {
  std::optional<std::vector<DtmPoint*>> inside;
  std::vector<std::unique_ptr<DtmLine>> lines;

  const DtmLine* boundary() const {
    return !lines.empty() && lines.front()->kind == kBoundaryLine ? lines.front().get() : nullptr;
  }
};

}  // namespace ov::terrain

// A surface: the digital terrain model kept in the drawing, with its points,
// lines, TIN, hull and additional identifiers. The surface owns everything
// reachable from it; entity names only refer to drawing entities, which
// freeing a record never erases.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terrain/tin/DtmLine.h"
#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

// Parts of a surface: the argument of the loader and the bits of the
// surface's loaded-parts field.
enum DtmLoadFlag : std::uint32_t {
  kLoadForce = 1,
  kLoadDefinition = 2,
  kLoadPoints = 4,
  kLoadLines = 8,
  kLoadTriangles = 16,
  kLoadHull = 32,
  kLoadPointNumbers = 64,
};
// The parts a TIN is worked on with: points, lines, triangles and hull.
inline constexpr std::uint32_t kLoadTin = kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull;

// One node of the hull: the end point of a hull edge and the triangle on
// that edge. The hull lists the nodes clockwise around the TIN; node k's
// edge runs from node k's point to node k+1's (the last node's to the
// first's), the reverse of that triangle's hull edge.
struct DtmHullNode {
  DtmPoint* point = nullptr;
  DtmTriangle* triangle = nullptr;
};
using DtmHull = std::vector<DtmHullNode>;

// One additional identifier (an attribute of the definition insert).
struct DtmAttribute {
  std::string tag;    // at most 79 characters
  std::string value;  // at most 79 characters
  DtmEntityName attrib;
};

// One attribute definition of the definition block.
struct DtmAttributeTemplate {
  std::string tag;
  std::string prompt;
  std::string default_value;
};

inline constexpr std::size_t kMaxSurfaceNameLength = 255;

struct DtmSurface {
  DtmEntityName definition_insert;
  std::uint32_t element_id_counter = 0;
  std::string name;   // at most kMaxSurfaceNameLength characters
  std::string layer;  // at most kMaxSurfaceNameLength characters
  std::optional<std::string> file_reference;
  std::vector<DtmAttribute> attributes;
  // Declared before what refers to them, so they are freed last.
  std::unique_ptr<DtmPointArray> points;
  std::unique_ptr<DtmLineSet> lines;
  std::unique_ptr<DtmTriangleArray> triangles;
  std::optional<DtmHull> hull;
  // Stored faces the TIN was read without (their data cut short or naming
  // a missing point): the TIN is incomplete while there are any, and they
  // are erased with its faces when it is built again.
  std::vector<DtmEntityName> faces_left_out;
  std::uint32_t loaded_parts = 0;
};

// Whether the surface holds at least one triangle.
inline bool has_triangles(const DtmSurface& surface) {
  return surface.triangles && surface.triangles->count() > 0;
}

// Whether the surface holds a TIN: its points and at least one triangle.
inline bool has_tin(const DtmSurface& surface) { return surface.points && has_triangles(surface); }

}  // namespace ov::terrain

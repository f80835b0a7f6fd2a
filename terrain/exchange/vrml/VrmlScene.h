// VRML 2.0 scenes of a terrain: the main file (navigation, background, a
// start viewpoint and an inline reference to the geometry file) and the
// three geometry files (one coloured shape per triangle, one face set with
// a texture, an elevation grid from an M x N mesh). A drawing point
// (x, y, h) is written as (x, h, -y), so that the height is VRML's upward
// axis. The text goes to a sink in pieces; the line ends and the encoding
// on disk are the caller's. Knows the records only, not the host.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

// Takes the next piece of the file's text; false stops the writing.
using VrmlSink = std::function<bool(std::string_view)>;

// Smallest and largest x, y and z of a scene.
struct VrmlBounds {
  std::array<double, 3> min{1e99, 1e99, 1e99};
  std::array<double, 3> max{-1e99, -1e99, -1e99};
  void take(double x, double y, double z);
};

// The corners of every triangle; nullopt without points or triangles.
std::optional<VrmlBounds> tin_bounds(const DtmPointArray* points, const DtmTriangleArray* triangles);

// The text as the content of a VRML string: '"' and '\' escaped.
std::string vrml_string(std::string_view text);

// The main file of the scene `name` (its file name without folder and
// extension), whose geometry is "<name>01.wrl" beside it.
bool write_vrml_main(const std::string& name, const VrmlBounds& bounds, const VrmlSink& sink);

// One shape per triangle in array order; `colour` gives a triangle's red,
// green and blue (0 to 1). `path` is named in the header comment.
using VrmlTriangleColour = std::function<std::array<double, 3>(const DtmTriangle&)>;
bool write_vrml_tin_shapes(const DtmTriangleArray& triangles, const std::string& path,
                           const VrmlTriangleColour& colour, const VrmlSink& sink);

// One face set over all points (in array order) and triangles, with the
// texture image when a reference is given. Triangle corners that are not
// points of the array make the writing fail before anything is written.
bool write_vrml_tin_textured(const DtmPointArray& points, const DtmTriangleArray& triangles,
                             const std::string& path, const std::string* texture, const VrmlSink& sink);

// An M x N mesh: rows (M) of columns (N) vertices, row 0 first, as the
// mesh keeps them; rows are expected from south to north and columns from
// west to east.
struct VrmlMesh {
  int rows = 0;
  int columns = 0;
  std::vector<std::array<double, 3>> vertices;  // rows * columns, row by row
};

// The mesh as an elevation grid whose first row is the mesh's last (the
// northern) row, placed at the smallest x and the largest y.
bool write_vrml_elevation_grid(const VrmlMesh& mesh, const std::string& path, const std::string* texture,
                               const VrmlSink& sink);

}  // namespace ov::terrain

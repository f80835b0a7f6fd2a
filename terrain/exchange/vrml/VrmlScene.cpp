/*
 * Turns terrain records into VRML text and streams it to a sink supplied by the caller. The
 * geometry writers check their input first, so bad input returns false before the sink has seen
 * anything. After that each writer, the main file's included, puts its text through a VrmlText
 * buffer and returns the result of finish(), which is false once the sink has refused a piece.
 * Bounds gathered from the corners or mesh vertices place the start viewpoint and the elevation
 * grid.
 */
#include "terrain/exchange/vrml/VrmlScene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// The file's text in pieces of about this size, so that a large TIN is
// never held whole in memory.
constexpr std::size_t kPieceSize = 1 << 16;

// Collects the text and hands it to the sink piece by piece; after the sink
// refused once, nothing more reaches it.
class VrmlText {
 public:
  // Only a reference to the sink is kept, so the sink must outlive this object. The writers below
  // hold it as a local for the length of one call.
  explicit VrmlText(const VrmlSink& sink) : sink_(sink) {}

  // The size is checked after appending, so a piece may be longer than kPieceSize by part of the
  // last text. Text is never split within one put.
  void put(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kPieceSize) flush();
  }
  // Hands the rest over; false when the sink refused any piece.
  bool finish() {
    // Without this last flush the text gathered since the previous full piece would be lost, which
    // for a small file is the whole file.
    flush();
    return ok_;
  }

 private:
  void flush() {
    // The buffer is cleared even after a refusal. The writers do not look at ok_ and keep
    // formatting to the end, so otherwise the rest of the file would pile up in memory.
    if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_);
    buffer_.clear();
  }
  const VrmlSink& sink_;
  std::string buffer_;
  bool ok_ = true;
};

// The first two comment lines of a geometry file; the third differs
// between the writers.
void put_geometry_header(VrmlText& out, const std::string& path) {
  // VRML viewers recognise the format by this line, so it has to be the first text put.
  out.put("#VRML V2.0 utf8\n");
  out.put(format_text("#%s created by vrml 1 (Kelmo Software)\n", path.c_str()));
}

}  // namespace

// The bounds start reversed, at 1e99 and -1e99, so the first point taken sets both ends and no
// separate flag for "still empty" is needed.
void VrmlBounds::take(double x, double y, double z) {
  const double values[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    min[static_cast<std::size_t>(i)] = std::min(min[static_cast<std::size_t>(i)], values[i]);
    max[static_cast<std::size_t>(i)] = std::max(max[static_cast<std::size_t>(i)], values[i]);
  }
}

std::optional<VrmlBounds> tin_bounds(const DtmPointArray* points, const DtmTriangleArray* triangles) {
  // The point array only decides whether there is a scene at all. The extent comes from the
  // triangles' corners, so points that no triangle uses do not widen it.
  if (!points || !triangles || points->count() == 0 || triangles->count() == 0) return std::nullopt;
  VrmlBounds bounds;
  for (const DtmTriangle& triangle : triangles->triangles())
    for (const DtmPoint* corner : triangle.corners)
      if (corner) bounds.take(corner->x, corner->y, corner->z);
  return bounds;
}

std::string vrml_string(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Without the added backslash a quote would end the VRML string early. The text a"b becomes
    // a\"b.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

bool write_vrml_main(const std::string& name, const VrmlBounds& bounds, const VrmlSink& sink) {
  const double cx = (bounds.min[0] + bounds.max[0]) / 2;
  const double cy = (bounds.min[1] + bounds.max[1]) / 2;
  const double cz = (bounds.min[2] + bounds.max[2]) / 2;
  const double dx = bounds.max[0] - bounds.min[0];
  const double dy = bounds.max[1] - bounds.min[1];
  // The diagonal in plan serves as the measure of the scene's size. An extent of 300 by 400 gives
  // d = 500, hence a speed of 5 and a viewpoint 500 above the middle height.
  const double d = std::sqrt(dx * dx + dy * dy);
  VrmlText out(sink);
  out.put("#VRML V2.0 utf8\n");
  out.put(format_text("#%s created by Altivex III (Kelmo Software)\n\n", name.c_str()));
  out.put(format_text("\nNavigationInfo { type [ \"MOVE\",\"EXAMINE\", \"ANY\" ] speed %.0lf }\n", d / 100));
  out.put("\nBackground { groundColor 0. 0. 0. skyColor 0. 0.5 0.7 }\n\n");
  out.put("DEF Draufsicht Viewpoint\n");
  out.put("{\n");
  // A VRML viewpoint looks along -z by default. Turning it about the x axis by 4.7 radians, close
  // to 270 degrees, makes it look straight down with north at the top.
  out.put("  orientation 1 0 0 4.7\n");
  out.put(format_text("  position %lf %lf %lf\n", cx, cz + d, -cy));
  out.put("  description \"start\"\n");
  out.put("}\n");
  out.put("Transform {\n");
  // The leading # makes this line a VRML comment, so the inlined geometry is not moved. It has to
  // carry its own coordinates.
  out.put(format_text("  #translation %lf %lf %lf\n", cx - dx / 2, 0.0, -cy + dy / 2));
  out.put("  children\n");
  out.put("    Inline {\n");
  out.put(format_text("      url \"%s01.wrl\"\n", vrml_string(name).c_str()));
  out.put("    }\n");
  out.put("}\n");
  return out.finish();
}

bool write_vrml_tin_shapes(const DtmTriangleArray& triangles, const std::string& path,
                           const VrmlTriangleColour& colour, const VrmlSink& sink) {
  // All corners are checked before the first put, because the loop below uses them without a test
  // and text already handed to the sink cannot be taken back.
  for (const DtmTriangle& triangle : triangles.triangles())
    for (const DtmPoint* corner : triangle.corners)
      if (!corner) return false;
  VrmlText out(sink);
  put_geometry_header(out, path);
  out.put("#CAD x,y,z = x*,y*,h*   -> turned to ->   VRML: x',y',z' = x*,h*,-y*\n");
  // A prototype nothing instantiates; viewers that look for it find it.
  for (const char* line :
       {"\nPROTO B65406248", "\n[ exposedField SFColor colBlock 1.0 1.0 1.0",
        "\n  exposedField SFColor colLayer 1.0 1.0 1.0", "\n  exposedField SFInt32 ccwMode 0 ]", "\n{",
        "\nGroup {", "\n  children [", "\n  ]", "\n}", "\n}"})
    out.put(line);
  // Without triangles the group is left out, both its opening here and its closing after the loop.
  // The file then holds the header and the prototype and still counts as written.
  const bool any = triangles.count() > 0;
  if (any) out.put("\nGroup {\n  children [");
  for (const DtmTriangle& triangle : triangles.triangles()) {
    const std::array<double, 3> rgb = colour(triangle);
    out.put("\n    Shape {");
    out.put("\n      appearance Appearance {");
    out.put("\n\t\t material Material {");
    // Colours are rounded to one decimal, so 0.26 and 0.34 both come out as 0.3.
    out.put(format_text("\n\t\t\tdiffuseColor %.1lf %.1lf %.1lf } } ", rgb[0], rgb[1], rgb[2]));
    out.put("\n      geometry IndexedFaceSet {");
    out.put("\n        coord Coordinate { point [");
    // Every shape carries its own three points, so its index list is always 0 1 2, with -1 ending
    // the face. Corners shared by neighbouring triangles are written again for each of them.
    for (const DtmPoint* corner : triangle.corners)
      out.put(format_text("\n\t\t\t\t%.2lf %.2lf %.2lf", corner->x, corner->z, -corner->y));
    out.put("\n        ]}");
    out.put("\n        coordIndex [");
    out.put("\n         0  1  2  -1");
    out.put("\n\t\t\t\t\t]");
    out.put("\n\t\t}");
    out.put("\n    }");
  }
  if (any) out.put("\n  ]\n}");
  return out.finish();
}

bool write_vrml_tin_textured(const DtmPointArray& points, const DtmTriangleArray& triangles,
                             const std::string& path, const std::string* texture, const VrmlSink& sink) {
  // Unlike the writer of single shapes, this one refuses an empty terrain. The count - 1 further
  // down relies on that.
  if (points.count() == 0 || triangles.count() == 0) return false;
  // The corners are written by their position in the point list.
  std::unordered_map<const DtmPoint*, int> position;
  position.reserve(points.count());
  // The size before the insertion is the point's index: the first point gets 0, the second 1. This
  // needs each point to be listed once, since a repeated pointer would not be inserted and later
  // indices would fall behind the written list.
  for (const DtmPoint* point : points.points()) position.emplace(point, static_cast<int>(position.size()));
  // A corner that is null or from another array has no index. Finding that out here also means
  // that position.at() cannot throw halfway through the output.
  for (const DtmTriangle& triangle : triangles.triangles())
    for (const DtmPoint* corner : triangle.corners)
      if (!position.contains(corner)) return false;

  VrmlText out(sink);
  put_geometry_header(out, path);
  out.put("#CAD x,y,z = x*,y*,h*   turned to ->   VRML: x',y',z' = x*,h*,-y*\n");
  out.put("Shape\n");
  out.put("{\n");
  if (texture) {
    out.put("appearance Appearance\n");
    out.put("  {\n");
    out.put("    textureTransform TextureTransform { scale 1 -1 }\n");
    out.put("    texture ImageTexture\n");
    out.put("\t  {\n");
    out.put(format_text("      url [ \"%s\" ]\n", vrml_string(*texture).c_str()));
    out.put("    }\n");
    out.put("  }\n");
  }
  out.put("   geometry IndexedFaceSet\n");
  out.put("  {\n");
  out.put("   coord Coordinate \n");
  out.put("\t {\n");
  out.put(" point \n");
  out.put("\t   [\n");
  const std::size_t last_point = points.count() - 1;
  // The order must be the one in which the indices were given out above, because coordIndex refers
  // to these lines by position. The last line goes without a comma.
  for (std::size_t i = 0; i <= last_point; ++i) {
    const DtmPoint& p = *points.points()[i];
    out.put(format_text(i < last_point ? "    %lf %lf %lf,\n" : "    %lf %lf %lf\n", p.x, p.z, -p.y));
  }
  out.put("\t   ]\n");
  out.put("\t }\n");
  out.put("   coordIndex\n");
  out.put("    [\n");
  const std::span<const DtmTriangle> all = triangles.triangles();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const DtmTriangle& t = all[i];
    out.put(format_text(i + 1 < all.size() ? "     %d %d %d -1,\n" : "     %d %d %d -1\n",
                        position.at(t.corners[0]), position.at(t.corners[1]), position.at(t.corners[2])));
  }
  out.put("   ]\n");
  out.put("  }\n");
  out.put("}\n");
  return out.finish();
}

bool write_vrml_elevation_grid(const VrmlMesh& mesh, const std::string& path, const std::string* texture,
                               const VrmlSink& sink) {
  const int m = mesh.rows;
  const int n = mesh.columns;
  // The product is formed in size_t, so large dimensions do not overflow int. The test also
  // guarantees that vertex 0 and each row and column index used below exist.
  if (m < 1 || n < 1 || mesh.vertices.size() != static_cast<std::size_t>(m) * static_cast<std::size_t>(n))
    return false;
  VrmlBounds bounds;
  for (const auto& v : mesh.vertices) bounds.take(v[0], v[1], v[2]);
  // Distance in plan from the first vertex, leaving out the height so that a slope does not
  // stretch the grid.
  auto plan_distance = [&](std::size_t to) {
    if (to >= mesh.vertices.size()) return 0.0;
    const auto& a = mesh.vertices[0];
    const auto& b = mesh.vertices[to];
    return std::hypot(b[0] - a[0], b[1] - a[1]);
  };
  // An ElevationGrid has one spacing per direction, so the first step stands for all and the mesh
  // should be regular. With three columns, vertices 0, 1 and 3 at (0, 0), (10, 0) and (0, 5) give
  // spacings of 10 and 5.
  const double x_spacing = n > 1 ? plan_distance(1) : 0.0;
  const double z_spacing = m > 1 ? plan_distance(static_cast<std::size_t>(n)) : 0.0;

  VrmlText out(sink);
  put_geometry_header(out, path);
  out.put("#CAD x,y,z = x*,y*,h*   turned to ->   VRML: x',y',z' = x*,h*,-y*\n");
  out.put("\n  Transform");
  out.put("\n\t{");
  // The grid's own coordinates start at 0, so it is moved to the north-west corner. Since y
  // becomes -z, the largest y gives the smallest z.
  out.put(format_text("\n\t\ttranslation %lf %lf %lf", bounds.min[0], 0.0, -bounds.max[1]));
  out.put("\n");
  out.put("\n\t\tchildren Shape");
  out.put("\n\t\t{");
  out.put("\n\t\t\tappearance Appearance");
  out.put("\n\t\t\t{");
  out.put("\n\t\t\t\tmaterial Material");
  out.put("\n\t\t\t\t{ transparency 0.0");
  out.put(format_text("\n\t\t\t\t  diffuseColor %.1lf %.1lf %.1lf", 1.0, 1.0, 1.0));
  out.put("\n\t\t\t\t}");
  if (texture) {
    out.put("\n\t\t\t\ttextureTransform TextureTransform { scale 1 -1}");
    out.put("\n\t\t\t\ttexture  ImageTexture");
    out.put("\n\t\t\t\t{");
    out.put(format_text("\n\t\t\t\t\turl \"%s\"", vrml_string(*texture).c_str()));
    out.put("\n\t\t\t\t}");
  }
  out.put("\n\t\t\t}");
  out.put("\n\t\t\tgeometry ElevationGrid");
  out.put("\n\t\t\t{");
  out.put(format_text("\n\t\t\t\txDimension %d", n));
  out.put(format_text("\n\t\t\t\txSpacing %lf", x_spacing));
  out.put(format_text("\n\t\t\t\tzDimension %d", m));
  out.put(format_text("\n\t\t\t\tzSpacing %lf", z_spacing));
  out.put("\n\t\t\t\theight");
  out.put("\n\t\t\t [");
  // VRML's z runs southward from the grid's origin: its first row is the
  // mesh's northern, last row.
  for (int row = m - 1; row >= 0; --row) {
    out.put("\n");
    for (int column = 0; column < n; ++column)
      out.put(format_text("\t%lf", mesh.vertices[static_cast<std::size_t>(row) * static_cast<std::size_t>(n) +
                                                 static_cast<std::size_t>(column)][2]));
  }
  out.put("\n\t\t     ]");
  out.put("\n\t\t\t}");
  out.put("\n\t\t}");
  out.put("\n\t}");
  return out.finish();
}

}  // namespace ov::terrain

// The VRML writers' text, character for character on small fixtures: the
// axis change (x, h, -y), the elevation grid's row order, the main file's
// viewpoint and speed, the escaping of urls, and a refusing sink.
#include <gtest/gtest.h>

#include <string>

#include "terrain/exchange/vrml/VrmlScene.h"

namespace ov::terrain {
namespace {

// One triangle over three points, the first at (100, 200, 50).
struct OneTriangle {
  // Three points with x and y in plan and z as the height. All three heights differ (50, 51,
  // 52.5), so a swapped axis or corner changes the expected text.
  DtmPointArray points;
  // One triangle, reached as slot(1): slots count from 1, while the indices in the written files
  // count from 0.
  DtmTriangleArray triangles{1};
  OneTriangle() {
    const double xyz[3][3] = {{100, 200, 50}, {110, 200, 51}, {100, 210, 52.5}};
    for (const auto& c : xyz) {
      DtmPoint& p = points.add();
      p.x = c[0];
      p.y = c[1];
      p.z = c[2];
    }
    // Corners in another order than the points', so positions show.
    triangles.slot(1)->corners = {points.slot(2), points.slot(3), points.slot(1)};
  }
};

// The sink keeps a reference to text, so the string must outlive it. Pieces are appended in the
// order they arrive, and the answer true lets the writer go on.
VrmlSink into(std::string& text) {
  return [&text](std::string_view piece) {
    text += piece;
    return true;
  };
}

TEST(VrmlScene, ShapesWriteOneColouredFacePerTriangleWithTurnedAxes) {
  OneTriangle tin;
  std::string text;
  // The name holds backslashes on purpose: it lands in a VRML comment line, where it is expected
  // unescaped.
  ASSERT_TRUE(write_vrml_tin_shapes(
      tin.triangles, "C:\\daten\\/g01.wrl",
      [](const DtmTriangle&) {
        return std::array<double, 3>{1, 0.5, 0};
      },
      into(text)));
  // Each shape carries its own corner coordinates with two decimals, in the triangle's corner
  // order, so the indices simply run 0 1 2. The first corner is point 2: (110, 200, 51) becomes
  // 110.00 51.00 -200.00, the height moving to the middle and y changing its sign.
  EXPECT_EQ(text,
            "#VRML V2.0 utf8\n#C:\\daten\\/g01.wrl created by vrml 1 (Kelmo Software)\n"
            "#CAD x,y,z = x*,y*,h*   -> turned to ->   VRML: x',y',z' = x*,h*,-y*\n"
            "\nPROTO B65406248\n[ exposedField SFColor colBlock 1.0 1.0 1.0\n"
            "  exposedField SFColor colLayer 1.0 1.0 1.0\n  exposedField SFInt32 ccwMode 0 ]\n{\nGroup {\n"
            "  children [\n  ]\n}\n}"
            "\nGroup {\n  children ["
            "\n    Shape {\n      appearance Appearance {\n\t\t material Material {"
            "\n\t\t\tdiffuseColor 1.0 0.5 0.0 } } \n      geometry IndexedFaceSet {"
            "\n        coord Coordinate { point ["
            "\n\t\t\t\t110.00 51.00 -200.00\n\t\t\t\t100.00 52.50 -210.00\n\t\t\t\t100.00 50.00 -200.00"
            "\n        ]}\n        coordIndex [\n         0  1  2  -1\n\t\t\t\t\t]\n\t\t}\n    }"
            "\n  ]\n}");
}

TEST(VrmlScene, TexturedFaceSetIndexesCornersByPointPosition) {
  OneTriangle tin;
  // The path is C:\bilder\"x".jpg, with both characters that need a backslash inside a quoted VRML
  // string.
  const std::string texture = "C:\\bilder\\\"x\".jpg";
  std::string text;
  ASSERT_TRUE(write_vrml_tin_textured(tin.points, tin.triangles, "g01.wrl", &texture, into(text)));
  // Here all points are written once, in list order and with six decimals, and the face refers to
  // them by position from 0. The corners are slots 2, 3 and 1, hence 1 2 0, with -1 closing the
  // face.
  EXPECT_EQ(text,
            "#VRML V2.0 utf8\n#g01.wrl created by vrml 1 (Kelmo Software)\n"
            "#CAD x,y,z = x*,y*,h*   turned to ->   VRML: x',y',z' = x*,h*,-y*\n"
            "Shape\n{\nappearance Appearance\n  {\n    textureTransform TextureTransform { scale 1 -1 }\n"
            "    texture ImageTexture\n\t  {\n      url [ \"C:\\\\bilder\\\\\\\"x\\\".jpg\" ]\n    }\n  }\n"
            "   geometry IndexedFaceSet\n  {\n   coord Coordinate \n\t {\n point \n\t   [\n"
            "    100.000000 50.000000 -200.000000,\n    110.000000 51.000000 -200.000000,\n"
            "    100.000000 52.500000 -210.000000\n"
            "\t   ]\n\t }\n   coordIndex\n    [\n     1 2 0 -1\n   ]\n  }\n}\n");

  // Without a texture the appearance is left out; an empty surface or a
  // corner outside the point list writes nothing.
  text.clear();
  ASSERT_TRUE(write_vrml_tin_textured(tin.points, tin.triangles, "g01.wrl", nullptr, into(text)));
  EXPECT_EQ(text.find("appearance"), std::string::npos);
  text.clear();
  // A point that is in no list: the writer can find no position for its address, whatever its
  // coordinates are.
  DtmPoint stranger;
  tin.triangles.slot(1)->corners[1] = &stranger;
  EXPECT_FALSE(write_vrml_tin_textured(tin.points, tin.triangles, "g01.wrl", nullptr, into(text)));
  EXPECT_FALSE(write_vrml_tin_textured(DtmPointArray{}, tin.triangles, "g01.wrl", nullptr, into(text)));
  // The text was cleared before both refused calls, so this shows that the checks come before the
  // first piece reaches the sink.
  EXPECT_EQ(text, "");
}

TEST(VrmlScene, ElevationGridStartsWithTheNorthernRow) {
  // Two rows of three columns, row 0 at y = 0 (south), spacing 5 by 4.
  VrmlMesh mesh;
  mesh.rows = 2;
  mesh.columns = 3;
  // The vertices lie row by row, west to east, so the northern row (y = 4) is the second half of
  // the list with the heights 4, 5, 6.
  mesh.vertices = {{10, 0, 1}, {15, 0, 2}, {20, 0, 3}, {10, 4, 4}, {15, 4, 5}, {20, 4, 6}};
  const std::string texture = "bild.jpg";
  std::string text;
  ASSERT_TRUE(write_vrml_elevation_grid(mesh, "n01.wrl", &texture, into(text)));
  // The grid's z grows southwards because z is -y, so the row with the largest y has to come
  // first: 4 5 6, then 1 2 3.
  const std::string grid =
      "\n\t\t\tgeometry ElevationGrid\n\t\t\t{\n\t\t\t\txDimension 3\n\t\t\t\txSpacing 5.000000"
      "\n\t\t\t\tzDimension 2\n\t\t\t\tzSpacing 4.000000\n\t\t\t\theight\n\t\t\t ["
      "\n\t4.000000\t5.000000\t6.000000\n\t1.000000\t2.000000\t3.000000\n\t\t     ]\n\t\t\t}\n\t\t}\n\t}";
  ASSERT_GE(text.size(), grid.size());
  EXPECT_EQ(text.substr(text.size() - grid.size()), grid);
  // The grid's origin is its north-western corner (10, 4), turned to x = 10 and z = -4. The second
  // row then lies at -4 + 4 = 0, which is y = 0 again.
  EXPECT_NE(text.find("\n\t\ttranslation 10.000000 0.000000 -4.000000\n"), std::string::npos);
  EXPECT_NE(text.find("\n\t\t\t\ttexture  ImageTexture\n\t\t\t\t{\n\t\t\t\t\turl \"bild.jpg\""),
            std::string::npos);

  // Five vertices no longer fill two rows of three columns, and the writer refuses the mesh.
  mesh.vertices.pop_back();
  EXPECT_FALSE(write_vrml_elevation_grid(mesh, "n01.wrl", nullptr, into(text)));
}

TEST(VrmlScene, MainFileLooksDownFromTheDiagonalAboveTheCentre) {
  VrmlBounds bounds;
  bounds.take(0, 0, 40);
  bounds.take(1000, 1000, 60);
  std::string text;
  ASSERT_TRUE(write_vrml_main("gel\"ände", bounds, into(text)));
  // The plan diagonal of 1000 by 1000 is 1414.213562. Added to the middle height (40 + 60) / 2 =
  // 50 it gives the eye height 1464.213562 above the centre (500, 500). The speed 14 fits a
  // hundredth of the diagonal without its fraction. Turning by 4.7 radians, about three quarters
  // of a circle, around the x axis points the view down. The quote in the name is escaped in the
  // url but not in the comment line.
  EXPECT_EQ(text,
            "#VRML V2.0 utf8\n#gel\"ände created by Altivex III (Kelmo Software)\n\n"
            "\nNavigationInfo { type [ \"MOVE\",\"EXAMINE\", \"ANY\" ] speed 14 }\n"
            "\nBackground { groundColor 0. 0. 0. skyColor 0. 0.5 0.7 }\n\n"
            "DEF Draufsicht Viewpoint\n{\n  orientation 1 0 0 4.7\n"
            "  position 500.000000 1464.213562 -500.000000\n  description \"start\"\n}\n"
            "Transform {\n  #translation 0.000000 0.000000 0.000000\n  children\n    Inline {\n"
            "      url \"gel\\\"ände01.wrl\"\n    }\n}\n");
}

TEST(VrmlScene, TinBoundsAndARefusingSink) {
  OneTriangle tin;
  const auto bounds = tin_bounds(&tin.points, &tin.triangles);
  ASSERT_TRUE(bounds);
  // The bounds stay in the surface's own axes, not the turned ones, and each axis is taken by
  // itself: the maximum (110, 210, 52.5) is none of the three points.
  EXPECT_EQ(bounds->min, (std::array<double, 3>{100, 200, 50}));
  EXPECT_EQ(bounds->max, (std::array<double, 3>{110, 210, 52.5}));
  EXPECT_FALSE(tin_bounds(&tin.points, nullptr));

  int calls = 0;
  // The comma expression counts the call and then answers false, so a single call shows that
  // nothing more is offered after a refusal.
  const VrmlSink refuse = [&calls](std::string_view) { return ++calls, false; };
  EXPECT_FALSE(write_vrml_main("g", *bounds, refuse));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ov::terrain

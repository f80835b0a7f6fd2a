// relief-vrmlout through the console host on the sample hillside
// (examples/relief/vrml.scr): the scenes are read back with a small VRML 2.0
// tokenizer and held against the saved drawing: every face of the TIN with
// its corners turned to (x, h, -y), the face set's indices, the texture
// reference, and the elevation grid of a raster net starting with its
// northern row. Failures name the file and claim no success.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain {
namespace {

// A scene's tokens: braces and brackets alone, strings with their escapes
// resolved (kept with a leading '"'), words and numbers; blanks, commas and
// comments separate. Fails the test when the header is not VRML 2.0.
std::vector<std::string> vrml_tokens(const std::string& text) {
  EXPECT_EQ(text.rfind("#VRML V2.0 utf8", 0), 0u) << text.substr(0, 40);
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '#') {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++i;
    } else if (c == '{' || c == '}' || c == '[' || c == ']') {
      tokens.emplace_back(1, c);
      ++i;
    } else if (c == '"') {
      std::string value = "\"";
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
      }
      EXPECT_LT(i, text.size()) << "an unclosed string";
      ++i;
      tokens.push_back(value);
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string("{}[],#\"").find(text[end]) == std::string::npos)
        ++end;
      tokens.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

// The tokens between the bracket that follows tokens[at] and its partner.
std::vector<std::string> bracketed(const std::vector<std::string>& tokens, std::size_t at) {
  std::vector<std::string> inside;
  int depth = 0;
  for (std::size_t i = at + 1; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    if (t == "[" || t == "{") {
      if (depth++ > 0) inside.push_back(t);
    } else if (t == "]" || t == "}") {
      if (--depth == 0) return inside;
      inside.push_back(t);
    } else if (depth > 0) {
      inside.push_back(t);
    }
  }
  ADD_FAILURE() << "an unclosed bracket after " << tokens[at];
  return inside;
}

// Every position of a token.
std::vector<std::size_t> find_all(const std::vector<std::string>& tokens, const std::string& token) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i] == token) at.push_back(i);
  return at;
}

std::string turned(const double p[3], const char* format) {
  char text[128];
  std::snprintf(text, sizeof text, format, p[0], p[2], -p[1]);
  return text;
}

// The 3DFACEs of the layer as sets of their corners turned and printed as
// the writer prints them.
std::multiset<std::set<std::string>> faces_of(const std::string& layer, const char* format) {
  std::multiset<std::set<std::string>> faces;
  for (const ResBufPtr& list : test::entities_of("3DFACE")) {
    if (test::group_text(list.get(), 8) != layer) continue;
    std::set<std::string> face;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype >= 10 && rb->restype <= 12) face.insert(turned(rb->resval.rpoint, format));
    faces.insert(face);
  }
  return faces;
}

// The vertices of the drawing's one M x N mesh, row by row, and its rows.
std::vector<std::array<double, 3>> mesh_vertices(int& rows, int& columns) {
  std::vector<std::array<double, 3>> vertices;
  for (const ResBufPtr& list : test::entities_of("POLYLINE")) {
    const resbuf* flags = list.get();
    while (flags && flags->restype != 70) flags = flags->rbnext;
    if (!flags || flags->resval.rint != 16) continue;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      if (rb->restype == 71) rows = rb->resval.rint;
      if (rb->restype == 72) columns = rb->resval.rint;
    }
    ads_name at = {list->resval.rlname[0], list->resval.rlname[1]};
    for (ads_name next; acdbEntNext(at, next) == RTNORM; at[0] = next[0], at[1] = next[1]) {
      ResBufPtr vertex(acdbEntGet(next));
      if (test::group_text(vertex.get(), 0) != "VERTEX") break;
      for (const resbuf* rb = vertex.get(); rb; rb = rb->rbnext)
        if (rb->restype == 10)
          vertices.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
    }
  }
  return vertices;
}

class VrmlInOvhostTest : public test::SurfaceFixture {};

TEST_F(VrmlInOvhostTest, ScenesOfTheHillsideMatchTheSavedDrawing) {
  const std::string result = home_ / "vrml.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/vrml.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t successes = 0;
  for (std::size_t at = run.output.find("VRML-Dateien wurden erzeugt."); at != std::string::npos;
       at = run.output.find("VRML-Dateien wurden erzeugt.", at + 1))
    ++successes;
  EXPECT_EQ(successes, 3u) << run.output;
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;

  // Each main file's inline names its geometry beside it; line ends are
  // those of a text file.
  for (const char* name : {"hang", "hangbild", "netz"}) {
    const std::string main = test::readBytes(home_ / (std::string(name) + ".wrl"));
    EXPECT_NE(main.find("\r\n"), std::string::npos);
    const auto tokens = vrml_tokens(main);
    const auto url = find_all(tokens, "url");
    ASSERT_EQ(url.size(), 1u) << name;
    EXPECT_EQ(tokens[url[0] + 1], "\"" + std::string(name) + "01.wrl");
    EXPECT_TRUE(std::filesystem::exists(home_ / (std::string(name) + "01.wrl"))) << name;
  }

  // One shape per triangle, each one of the surface's faces.
  const auto shapes = vrml_tokens((test::readBytes(home_ / "hang01.wrl")));
  std::multiset<std::set<std::string>> written;
  for (std::size_t at : find_all(shapes, "point")) {
    const auto values = bracketed(shapes, at);
    ASSERT_EQ(values.size(), 9u);
    written.insert({values[0] + " " + values[1] + " " + values[2],
                    values[3] + " " + values[4] + " " + values[5],
                    values[6] + " " + values[7] + " " + values[8]});
  }
  const auto faces = faces_of("GELAENDE", "%.2f %.2f %.2f");
  EXPECT_GT(faces.size(), 6000u);
  EXPECT_EQ(written, faces);

  // The face set: every corner index names a point, the faces are the TIN's,
  // and the texture beside the main file is named alone.
  const auto set = vrml_tokens((test::readBytes(home_ / "hangbild01.wrl")));
  const auto url = find_all(set, "url");
  ASSERT_EQ(url.size(), 1u);
  EXPECT_EQ(bracketed(set, url[0]), std::vector<std::string>{"\"luftbild.jpg"});
  const auto points = bracketed(set, find_all(set, "point").at(0));
  const auto indices = bracketed(set, find_all(set, "coordIndex").at(0));
  ASSERT_EQ(points.size() % 3, 0u);
  ASSERT_EQ(indices.size() % 4, 0u);
  std::multiset<std::set<std::string>> indexed;
  for (std::size_t f = 0; f < indices.size(); f += 4) {
    ASSERT_EQ(indices[f + 3], "-1");
    std::set<std::string> face;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t p = std::stoul(indices[f + k]);
      ASSERT_LT(p * 3 + 2, points.size());
      face.insert(points[p * 3] + " " + points[p * 3 + 1] + " " + points[p * 3 + 2]);
    }
    indexed.insert(face);
  }
  EXPECT_EQ(indexed, faces_of("GELAENDE", "%f %f %f"));

  // The elevation grid: N columns, M rows, the first row the mesh's
  // northern one, the grid placed at the smallest x and largest y.
  int rows = 0, columns = 0;
  const auto vertices = mesh_vertices(rows, columns);
  ASSERT_EQ(rows, 6);
  ASSERT_EQ(columns, 11);
  ASSERT_EQ(vertices.size(), 66u);
  EXPECT_LT(vertices.front()[1], vertices.back()[1]) << "row 0 lies south";
  const auto grid = vrml_tokens((test::readBytes(home_ / "netz01.wrl")));
  auto after = [&](const char* field) { return grid.at(find_all(grid, field).at(0) + 1); };
  EXPECT_EQ(after("xDimension"), "11");
  EXPECT_EQ(after("zDimension"), "6");
  EXPECT_NEAR(std::stod(after("xSpacing")), 20.0, 1e-6);
  EXPECT_NEAR(std::stod(after("zSpacing")), 20.0, 1e-6);
  const std::size_t translation = find_all(grid, "translation").at(0);
  EXPECT_NEAR(std::stod(grid[translation + 1]), 100.0, 1e-6);
  EXPECT_NEAR(std::stod(grid[translation + 3]), -200.0, 1e-6);
  const auto heights = bracketed(grid, find_all(grid, "height").at(0));
  ASSERT_EQ(heights.size(), 66u);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      EXPECT_NEAR(std::stod(heights[static_cast<std::size_t>(r * columns + c)]),
                  vertices[static_cast<std::size_t>((rows - 1 - r) * columns + c)][2], 1e-6)
          << "grid row " << r << " column " << c;
}

TEST_F(VrmlInOvhostTest, RefusedChoicesAndFilesThatCannotBeWrittenClaimNoSuccess) {
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(ov::test::sampleFile("hillside.dxf"), drawing);
  // The geometry's name is taken by a folder: the main file is written, the
  // geometry cannot be.
  std::filesystem::create_directory(home_ / "hang01.wrl");
  // A scene written before under the main file's name: the main file names
  // its geometry file, so a scene is written whole or not at all.
  const std::string before = "#VRML V2.0 utf8\n# vorher\n";
  ov::test::writeBytes(home_ / "hang.wrl", before);
  const std::string texture = home_ / "bilder/a.jpg";
  const std::string script =
      "relief-tin\n@select 1071 #0\n@click OK\nJ\n"
      // A face is no raster net: the pick is refused and the dialog opens
      // again; OK without a raster net is refused too; Cancel writes nothing.
      "relief-vrmlout\n@click 1286\n200,150\n@box OK\n@set 1284 " +
      (home_ / "x.wrl") +
      "\n@click OK\n@box OK\n@click Cancel\n"
      // A texture in another folder, the output in a folder that is missing.
      "relief-vrmlout\n@click 1290\n@select 1071 #0\n@click OK\n@set 1279 on\n@set 1285 " +
      texture + "\n@set 1284 " + (home_ / "fehlt/y.wrl") +
      "\n@click OK\n"
      "relief-vrmlout\n@click 1290\n@select 1071 #0\n@click OK\n@set 1279 on\n@set 1285 " +
      texture + "\n@set 1284 " + (home_ / "hang.wrl") +
      "\n@click OK\n"
      "relief-vrmlout\n@click 1290\n@select 1071 #0\n@click OK\n@set 1279 on\n@set 1285 " +
      texture + "\n@set 1284 " + (home_ / "ok.wrl") + "\n@click OK\n";
  ov::test::writeBytes(home_ / "vrml.scr", script);
  const ov::test::ProgramRun run =
      ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                           " --load relief --script " + (home_ / "vrml.scr") + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Element ist kein Rasternetz"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Sie ein Rasternetz !"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(home_ / "x.wrl"));
  EXPECT_NE(run.output.find("Fehler beim Schreiben der Datei " + (home_ / "fehlt/y.wrl")), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Fehler beim Schreiben der Datei " + home_.path() + "//hang01.wrl"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(test::readBytes(home_ / "hang.wrl"), before);
  EXPECT_FALSE(std::filesystem::exists(home_ / "hang.wrl.alt"));
  EXPECT_FALSE(std::filesystem::exists(home_ / "y.wrl"));
  // Only the last run claims success; its texture in another folder is
  // named by its full path.
  const std::size_t success = run.output.find("VRML-Dateien wurden erzeugt.");
  EXPECT_GT(success, run.output.find("Fehler beim Schreiben der Datei " + home_.path() + "//hang01.wrl"));
  EXPECT_EQ(run.output.find("VRML-Dateien wurden erzeugt.", success + 1), std::string::npos) << run.output;
  const auto tokens = vrml_tokens(test::readBytes(home_ / "ok01.wrl"));
  EXPECT_EQ(bracketed(tokens, find_all(tokens, "url").at(0)), std::vector<std::string>{"\"" + texture});
}

}  // namespace
}  // namespace ov::terrain

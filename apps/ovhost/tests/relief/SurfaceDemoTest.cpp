// The surface-management demonstration examples/surfaces.scr run through the
// console host on a copy of the sample hillside: a surface made, renamed and
// moved in the surface dialog, then a command without a current surface that
// asks for one. The saved drawing is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {
namespace {

using test::u8s;

class SurfacesInOvhostTest : public test::SurfaceFixture {
 protected:
  void open(const std::string& file) {
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    std::string error;
    ASSERT_NE(acDocManager->ovOpenDocument(file, &error), nullptr) << error;
  }

  // The terrain entities (DTM0001 data) of a type on a layer (UTF-8 names).
  static int count(const char* type, const std::string& layer) {
    ResBufPtr filter(acutBuildList(RTDXF0, type, 8, layer.c_str(), -3, 1001, "DTM0001", 0));
    return test::count_selected(filter.get());
  }
};

TEST_F(SurfacesInOvhostTest, TheSurfaceScriptMakesRenamesMovesAndTriangulates) {
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(test::sampleFile("hillside.dxf"), drawing);
  open(drawing);
  const int points = count("POINT", "GELAENDE");
  ASSERT_GT(points, 1000);
  ASSERT_EQ(count("POLYLINE", "GELAENDE"), 2);
  acDocManager->ovCloseAll();

  const std::string result = home_ / "surfaces.dxf";
  const test::ProgramRun run =
      test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                       test::sampleFile("surfaces.scr") + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const std::string& line :
       {u8s(u8"Neue Fläche: Planung Layer:PLANUNG"), u8s(u8"Ändere Flächennamen von Hang in Hang Süd"),
        u8s(u8"Ändere Layerzuweisung Fläche Hang Süd von Layer GELAENDE zu GELAENDE_2024"),
        u8s(u8"Ändere Layerzuweisung Fläche Entwurf von Layer PLANUNG zu ENTWURF"),
        // No surface is current after relief-regen: relief-tin asks first.
        u8s(u8"Command: relief-tin\n[Dialog] open dialog 115 \"RELIEF Flächen\""),
        u8s(u8"Fläche Hang Süd aktiviert"), std::string("TIN Zeichnen ? <J>a /Nein :J")}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n---\n" << run.output;
  }
  const std::string made = u8s(u8"Fläche mit ");
  const std::size_t at = run.output.find(made);
  ASSERT_NE(at, std::string::npos) << run.output;
  const int triangles = std::atoi(run.output.c_str() + at + made.size());
  ASSERT_GT(triangles, 0);

  open(result);
  ensure_surfaces_read();
  std::vector<std::string> surfaces;
  for (const auto& s : working_surfaces().surfaces) surfaces.push_back(s->name + "|" + s->layer);
  std::sort(surfaces.begin(), surfaces.end());
  EXPECT_EQ(surfaces, (std::vector<std::string>{"Entwurf|ENTWURF",
                                                "Hang S\xFC"
                                                "d|GELAENDE_2024"}));
  // Every entity of the surface moved with it; nothing is left behind.
  EXPECT_EQ(count("*", "GELAENDE"), 0);
  EXPECT_EQ(count("POINT", "GELAENDE_2024"), points);
  EXPECT_EQ(count("POLYLINE", "GELAENDE_2024"), 2);
  EXPECT_EQ(count("3DFACE", "GELAENDE_2024"), triangles);
  EXPECT_EQ(count("INSERT", "GELAENDE_2024"), 1);
  EXPECT_EQ(count("INSERT", "ENTWURF"), 1);
  EXPECT_EQ(count("*", "PLANUNG"), 0);
  // The definition insert holds the new name.
  DtmSurface* hang = find_surface_by_name(
      "Hang S\xFC"
      "d");
  ASSERT_NE(hang, nullptr);
  ResBufPtr insert = definition_insert_entity(*hang);
  std::vector<std::string> texts;
  for (const resbuf* rb = insert.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 8 || rb->restype == 1000) texts.push_back(rb->resval.rstring);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"GELAENDE_2024",
                                             "Hang S\xFC"
                                             "d"}));
  // The new layers are made like the current layer "0" (on, unlocked,
  // colour 7); the layer lock, on for a new user, locks the surface's layer
  // again once relief-tin has written the faces.
  using Expected = std::pair<const char*, const char*>;
  for (const auto& [layer, list] : {Expected{"ENTWURF", "(70 . 0) (62 . 7) (6 . \"Continuous\")"},
                                    Expected{"GELAENDE_2024", "(70 . 4) (62 . 7) (6 . \"Continuous\")"}}) {
    ResBufPtr record(ads_tblsearch("LAYER", layer, 0));
    ASSERT_NE(record, nullptr) << layer;
    EXPECT_NE(rbToString(record.get()).find(list), std::string::npos) << rbToString(record.get());
  }
  // The TIN reads back whole.
  ASSERT_TRUE(load_surface_data(hang, kLoadPoints | kLoadTriangles) & kLoadTriangles);
  EXPECT_EQ(hang->triangles->count(), static_cast<std::size_t>(triangles));
}

// The TIN commands on the sample hillside: the TIN file's lines are the
// faces, triangle numbers come and go while the other texts stay, and after
// relief-tinlö a location finds no triangle.
TEST_F(SurfacesInOvhostTest, TheTinCommandsOnTheHillside) {
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(test::sampleFile("hillside.dxf"), drawing);
  open(drawing);
  const int texts = count("TEXT", "GELAENDE");
  acDocManager->ovCloseAll();

  const std::string tin_file = home_ / "hang.tin";
  const std::string script = home_ / "tin.scr";
  std::ofstream(script) << "relief-tin\n@select 1071 #0\n@click OK\nJ\nrelief-tinout\n"
                        << tin_file
                        << u8s(u8"\nrelief-tinnr\nrelief-tinnrlösch\nrelief-tinlö\nrelief-itp\n500,500\n");
  const std::string result = home_ / "tin.dxf";
  const test::ProgramRun run =
      test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                       script + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string made = u8s(u8"Fläche mit ");
  const std::size_t at = run.output.find(made);
  ASSERT_NE(at, std::string::npos) << run.output;
  const int triangles = std::atoi(run.output.c_str() + at + made.size());
  EXPECT_NE(run.output.find("Numeriere " + std::to_string(triangles) + " Dreiecke"), std::string::npos);
  EXPECT_NE(run.output.find(u8s(u8"Kein zugehöriges Dreieck gefunden")), std::string::npos) << run.output;
  std::ifstream in(tin_file);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, triangles);

  open(result);
  EXPECT_EQ(count("3DFACE", "GELAENDE"), 0);
  EXPECT_EQ(count("TEXT", "GELAENDE"), texts);
}

// relief-tinedit on the sample hillside: the TIN file written with the TIN
// holds one line per face, as the faces read back describe them; an edge
// inside a convex quadrilateral changes to the other diagonal (both faces
// written again, the TIN read back valid), one of a quadrilateral that is
// not convex is refused and its faces stay.
TEST_F(SurfacesInOvhostTest, TheTinEdgeFlipOnTheHillside) {
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(test::sampleFile("hillside.dxf"), drawing);
  auto run_script = [&](const std::string& name, const std::string& commands, const std::string& input) {
    const std::string script = home_ / (name + ".scr");
    std::ofstream(script) << commands;
    const std::string result = home_ / (name + ".dxf");
    const test::ProgramRun run =
        test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                         " --load relief --script " + script + " -o " + result + " " + input);
    EXPECT_EQ(run.status, 0) << run.output;
    return std::make_pair(result, run.output);
  };
  const std::string tin_file = home_ / "hang.tin";
  const auto [triangulated, made] = run_script(
      "tin", "relief-tin\n@select 1071 #0\n@click OK\nJ\nrelief-tinout\n" + tin_file + "\n", drawing);

  open(triangulated);
  ensure_surfaces_read();
  DtmSurface* hang = find_surface_by_layer("GELAENDE");
  ASSERT_NE(hang, nullptr);
  ASSERT_TRUE(load_surface_data(hang, kLoadPoints | kLoadTriangles) & kLoadTriangles) << made;
  std::multiset<std::string> faces, written;
  for (const DtmTriangle& t : hang->triangles->triangles()) faces.insert(format_triangle_line(t));
  std::ifstream in(tin_file);
  for (std::string line; std::getline(in, line);) written.insert(line.substr(0, line.find('\r')));
  EXPECT_EQ(written, faces);

  // An inner edge of each kind, away from degenerate shapes, picked near its
  // middle inside the triangle.
  auto cross = [](const DtmPoint* o, const DtmPoint* a, const DtmPoint* b) {
    return (a->x - o->x) * (b->y - o->y) - (a->y - o->y) * (b->x - o->x);
  };
  struct Pick {
    const DtmTriangle* triangle = nullptr;
    int edge = 0;
  } convex, concave;
  for (const DtmTriangle& t : hang->triangles->triangles())
    for (int i = 0; i < 3; ++i) {
      const DtmTriangle* n = t.neighbours[i];
      if (!n) continue;
      const DtmPoint* b = t.corners[i];
      const DtmPoint* c = t.corners[edge_end(i)];
      const DtmPoint* a = t.corners[corner_opposite(i)];
      const DtmPoint* d = nullptr;
      for (const DtmPoint* p : n->corners)
        if (p != b && p != c) d = p;
      // The pick, near the edge's middle, must be plainly nearer to the
      // edge's line than to the other two edges' lines.
      const double edge = std::hypot(c->x - b->x, c->y - b->y);
      const double area = std::fabs(cross(b, c, a));
      const double to_bc = 0.02 * area / edge;
      const double to_others =
          0.49 * area / std::max(std::hypot(a->x - b->x, a->y - b->y), std::hypot(a->x - c->x, a->y - c->y));
      if (to_bc * 4 > to_others) continue;
      // Which side of the new diagonal a-d the ends b and c lie on.
      const double side_b = cross(a, d, b), side_c = cross(a, d, c);
      const double scale = std::hypot(d->x - a->x, d->y - a->y) * edge;
      if (!concave.triangle && side_b * side_c > 0.01 * scale * scale) concave = {&t, i};
      // The flip changes the corners of its two triangles only.
      const bool apart = concave.triangle && concave.triangle != &t && concave.triangle != n &&
                         concave.triangle->neighbours[concave.edge] != &t &&
                         concave.triangle->neighbours[concave.edge] != n;
      if (!convex.triangle && apart && t.codes[i] == kPlainEdge && side_b * side_c < -0.01 * scale * scale)
        convex = {&t, i};
    }
  ASSERT_TRUE(convex.triangle && concave.triangle);
  auto pick_of = [&](const Pick& pick) {
    const DtmTriangle& t = *pick.triangle;
    const DtmPoint* b = t.corners[pick.edge];
    const DtmPoint* c = t.corners[edge_end(pick.edge)];
    const DtmPoint* a = t.corners[corner_opposite(pick.edge)];
    const double x = 0.49 * (b->x + c->x) + 0.02 * a->x, y = 0.49 * (b->y + c->y) + 0.02 * a->y;
    ads_name face;
    to_name(t.face_entity, face);
    ResBufPtr list(acdbEntGet(face));
    return "#" + test::group_text(list.get(), 5) + "@" + format_text("%.6f,%.6f", x, y);
  };
  // The faces' corner ids before: the convex pair changes, the other stays.
  auto corners_of = [](const DtmTriangle& t) {
    std::set<std::uint32_t> ids;
    for (const DtmPoint* p : t.corners) ids.insert(p->element_id);
    return ids;
  };
  const std::uint32_t flipped_id = convex.triangle->element_id;
  const std::uint32_t kept_id = concave.triangle->element_id;
  const std::set<std::uint32_t> before = corners_of(*convex.triangle);
  const std::set<std::uint32_t> kept = corners_of(*concave.triangle);
  const std::string script =
      "relief-tinedit\n" + pick_of(convex) + "\nrelief-tinedit\n" + pick_of(concave) + "\n";
  acDocManager->ovCloseAll();
  const auto [edited, output] = run_script("flip", script, triangulated);
  EXPECT_NE(output.find("Dies Kante kann nicht gewechselt werden!"), std::string::npos) << output;

  open(edited);
  ensure_surfaces_read();
  hang = find_surface_by_layer("GELAENDE");
  ASSERT_NE(hang, nullptr);
  ASSERT_TRUE(load_surface_data(hang, kLoadPoints | kLoadTriangles) & kLoadTriangles);
  std::string problem;
  EXPECT_TRUE(is_valid(*hang->triangles, &problem)) << problem;
  const DtmTriangle* flipped = find_triangle_by_id(*hang->triangles, flipped_id);
  const DtmTriangle* same = find_triangle_by_id(*hang->triangles, kept_id);
  ASSERT_TRUE(flipped && same);
  EXPECT_NE(corners_of(*flipped), before);
  EXPECT_EQ(corners_of(*same), kept);
  EXPECT_EQ(count("3DFACE", "GELAENDE"), static_cast<int>(hang->triangles->count()));
}

}  // namespace
}  // namespace ov::terrain

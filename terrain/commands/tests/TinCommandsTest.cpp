// relief-tin on a surface stored in a drawing: the new TIN is written as
// faces with their extended data and reads back as the same TIN after a DXF
// save; the drawing question decides whether faces are written; a failed
// triangulation leaves the old faces in place.
#include "terrain/commands/TinCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/commands/LocationCommands.h"
#include "terrain/commands/TinEdgeFlip.h"
#include "terrain/commands/TriangleNumbers.h"
#include "terrain/commands/TriangulatedRaster.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {
namespace {

using test::u8s;

// A TIN as element ids: per triangle its corners and neighbours, so that two
// TINs compare independently of where their records live.
using TriangleIds =
    std::tuple<std::array<std::uint32_t, 3>, std::array<std::uint32_t, 3>, std::array<int, 3>>;

std::map<std::uint32_t, TriangleIds> tin_ids(const DtmTriangleArray& tin) {
  std::map<std::uint32_t, TriangleIds> ids;
  for (const DtmTriangle& t : tin.triangles()) {
    TriangleIds entry;
    for (std::size_t i = 0; i < 3; ++i) {
      std::get<0>(entry)[i] = t.corners[i] ? t.corners[i]->element_id : 0;
      std::get<1>(entry)[i] = t.neighbours[i] ? t.neighbours[i]->element_id : 0;
      std::get<2>(entry)[i] = t.codes[i];
    }
    ids[t.element_id] = entry;
  }
  return ids;
}

class TinCommandsTest : public test::SurfaceFixture {
 protected:
  // A 5 x 5 grid of points 10 apart, one point outside, a square boundary
  // through the grid's corners, a breakline along the diagonal of the first
  // row's squares, and an old TIN of two faces. `extra` adds a point.
  DtmSurface& make_surface(const double* extra = nullptr) {
    DtmSurface* surface = new_surface("GELAENDE", "Urgelände");
    EXPECT_NE(surface, nullptr);
    auto points = std::make_unique<DtmPointArray>();
    std::uint32_t id = 0;
    auto add = [&](double x, double y, double z) {
      DtmPoint& p = points->add();
      p.x = x;
      p.y = y;
      p.z = z;
      p.element_id = ++id;
      p.set_integer_number(static_cast<std::int32_t>(id));
      return &p;
    };
    std::map<std::pair<int, int>, DtmPoint*> grid;
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i) grid[{i, j}] = add(10.0 * i, 10.0 * j, 100 + i + 0.5 * j * j);
    add(60, 60, 90);
    if (extra) add(extra[0], extra[1], extra[2]);
    write_points(*points, surface->layer, true);

    auto vertex = [](DtmPoint* p) {
      DtmLineVertex v;
      v.point = p;
      return v;
    };
    DtmLine boundary;
    boundary.kind = kBoundaryLine;
    boundary.closed = true;
    boundary.element_id = ++id;
    for (auto ij : {std::pair{0, 0}, std::pair{4, 0}, std::pair{4, 4}, std::pair{0, 4}})
      boundary.vertices.push_back(vertex(grid[ij]));
    write_line(boundary, surface->layer);
    DtmLine breakline;
    breakline.kind = kBreakline;
    breakline.element_id = ++id;
    // Against the grid's own diagonals, so the line has to be cut in.
    for (auto ij : {std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 1}})
      breakline.vertices.push_back(vertex(grid[ij]));
    write_line(breakline, surface->layer);
    surface_id(*surface, id);

    DtmTriangleArray old_tin(2);
    DtmTriangle& a = *old_tin.slot(1);
    DtmTriangle& b = *old_tin.slot(2);
    a.corners = {grid[{0, 0}], grid[{4, 0}], grid[{4, 4}]};
    b.corners = {grid[{0, 0}], grid[{4, 4}], grid[{0, 4}]};
    a.neighbours = {nullptr, nullptr, &b};
    b.neighbours = {&a, nullptr, nullptr};
    write_tin(old_tin, *surface);
    // As a user opening the drawing finds it: nothing in memory yet.
    free_surface_list();
    ensure_surfaces_read();
    working_surfaces().current = working_surfaces().surfaces.front().get();
    return *working_surfaces().current;
  }

  static std::vector<ResBufPtr> faces() { return test::entities_of("3DFACE"); }

  static bool printed(const std::string& text) { return transcript().dump().find(text) != std::string::npos; }
};

TEST_F(TinCommandsTest, WritesTheNewTinAsFacesThatReadBackTheSame) {
  DtmSurface& surface = make_surface();
  const std::uint32_t counter_before = surface_id(surface, 0);
  driver_->enter();  // draw: the default answer
  cmd_triangulate();

  ASSERT_TRUE(surface.triangles);
  const std::size_t n = surface.triangles->count();
  // The 9 inner grid points and the 4 corners (points on a boundary edge
  // count as outside): 2 * 13 - 4 - 2 triangles.
  EXPECT_EQ(n, 20u);
  EXPECT_TRUE(printed(u8s(u8"Fläche mit 20 Dreiecken erzeugt."))) << transcript().dump();
  EXPECT_TRUE(printed("TIN Zeichnen ? <J>a /Nein :"));

  // The old faces are gone; one face per new triangle with its data.
  const auto lists = faces();
  ASSERT_EQ(lists.size(), n);
  const std::vector<int> tail = {-3, 1001, 1071, 1070, 1071, 1071, 1071, 1071, 1071, 1071};
  for (const auto& list : lists) {
    const std::vector<int> codes = test::codes_of(list.get());
    ASSERT_GE(codes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), codes.rbegin()));
  }
  // New element ids follow the counter, which the definition keeps.
  std::set<std::uint32_t> ids;
  for (const DtmTriangle& t : surface.triangles->triangles()) ids.insert(t.element_id);
  EXPECT_EQ(*ids.begin(), counter_before + 1);
  EXPECT_EQ(*ids.rbegin(), counter_before + n);
  EXPECT_EQ(surface_id(surface, 0), counter_before + n);

  // The breakline's segments are triangle edges.
  std::map<std::uint32_t, std::uint32_t> by_id;
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (const DtmTriangle& t : surface.triangles->triangles())
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint32_t a = t.corners[i]->element_id, b = t.corners[(i + 1) % 3]->element_id;
      edges.insert({std::min(a, b), std::max(a, b)});
    }
  // Grid ids are 1 + i + 5 j: (1,3) = 17, (2,2) = 13, (3,1) = 9.
  EXPECT_TRUE(edges.count({13, 17}));
  EXPECT_TRUE(edges.count({9, 13}));

  const auto written = tin_ids(*surface.triangles);
  const std::string file = home_ / "tin.dxf";
  ASSERT_EQ(working_database()->saveAs(file.c_str()), Acad::eOk);
  acDocManager->ovCloseAll();
  DrawingContexts::instance().reset();
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(file, &error), nullptr) << error;
  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  DtmSurface& reread = *working_surfaces().surfaces.front();
  ASSERT_TRUE(load_surface_data(&reread, kLoadPoints | kLoadTriangles) & kLoadTriangles);
  EXPECT_EQ(tin_ids(*reread.triangles), written);
}

TEST_F(TinCommandsTest, TheDrawingQuestionDecidesWhetherFacesAreWritten) {
  const struct {
    const char* answer;
    bool drawn;
  } cases[] = {{"", true}, {"j", true}, {"Ja", true}, {"N", false}, {"nein", false}, {"x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    DtmSurface& surface = make_surface();
    driver_->type(c.answer);
    cmd_triangulate();
    ASSERT_TRUE(surface.triangles);
    // The new TIN replaces the old one in any case; only its faces wait.
    EXPECT_EQ(faces().size(), c.drawn ? surface.triangles->count() : 0u);
  }
}

TEST_F(TinCommandsTest, FailedTriangulationKeepsTheOldFaces) {
  // A point on the breakline between two of its vertices.
  const double on_line[3] = {15, 25, 120};
  DtmSurface& surface = make_surface(on_line);
  driver_->type("N");
  cmd_triangulate();
  EXPECT_TRUE(printed(u8s(u8"Keine Fläche erzeugt."))) << transcript().dump();
  EXPECT_FALSE(printed("TIN Zeichnen"));
  EXPECT_EQ(faces().size(), 2u);
  ASSERT_TRUE(surface.triangles);
  EXPECT_EQ(surface.triangles->count(), 2u);
}

// On a layer the user locked (the module's locking off) the old faces once
// stayed beside the new ones, the counter kept its value ("Fehler U112")
// and the next TIN got the same ids. Two runs: one TIN, fresh ids each
// time, and the user's lock back in place.
TEST_F(TinCommandsTest, ALayerTheUserLockedGetsOneTinWithFreshIds) {
  DtmSurface& surface = make_surface();
  ASSERT_TRUE(test::set_layer_flags("GELAENDE", 4));
  std::set<std::uint32_t> ids;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const std::uint32_t counter_before = surface_id(surface, 0);
    driver_->enter();
    cmd_triangulate();
    ASSERT_TRUE(surface.triangles);
    const auto lists = faces();
    EXPECT_EQ(lists.size(), surface.triangles->count());
    for (const DtmTriangle& t : surface.triangles->triangles()) EXPECT_TRUE(ids.insert(t.element_id).second);
    EXPECT_EQ(surface_id(surface, 0), counter_before + surface.triangles->count());
    EXPECT_EQ(test::layer_flags("GELAENDE") & 4, 4);
  }
  EXPECT_FALSE(printed("Fehler U112")) << transcript().dump();
}

// Faces the host will not erase (another program holds one open): the new
// TIN is dropped with a message, and the old one stays in the drawing and
// in memory.
TEST_F(TinCommandsTest, FacesTheHostWillNotEraseKeepTheOldTin) {
  DtmSurface& surface = make_surface();
  load_surface_data(&surface, kLoadPoints | kLoadLines | kLoadTriangles);
  ASSERT_TRUE(surface.triangles);
  ads_name face = {surface.triangles->slot(2)->face_entity.word[0],
                   surface.triangles->slot(2)->face_entity.word[1]};
  AcDbObjectId held_id;
  ASSERT_EQ(acdbGetObjectId(held_id, face), Acad::eOk);
  AcDbObject* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, held_id, AcDb::kForWrite), Acad::eOk);
  cmd_triangulate();
  held->close();
  EXPECT_TRUE(printed(u8s(u8"Keine Fläche erzeugt."))) << transcript().dump();
  EXPECT_EQ(faces().size(), 2u);
  EXPECT_EQ(surface.triangles->count(), 2u);
}

// The LISP form builds without the drawing question and draws nothing; the
// command asks again afterwards (the form leaves no state behind).
TEST_F(TinCommandsTest, TheLispFormBuildsWithoutTheQuestion) {
  DtmSurface& surface = make_surface();
  lisp_triangulate();
  ASSERT_TRUE(surface.triangles);
  EXPECT_EQ(surface.triangles->count(), 20u);
  EXPECT_FALSE(printed("TIN Zeichnen"));
  EXPECT_EQ(faces().size(), 0u);
  driver_->enter();
  cmd_triangulate();
  EXPECT_TRUE(printed("TIN Zeichnen ? <J>a /Nein :"));
  EXPECT_EQ(faces().size(), 20u);
}

TEST_F(TinCommandsTest, RebuildKeepsTheDrawingAndMakesTheHull) {
  DtmSurface& surface = make_surface();
  rebuild_tin();
  ASSERT_TRUE(surface.triangles);
  EXPECT_EQ(surface.triangles->count(), 20u);
  for (const DtmTriangle& t : surface.triangles->triangles()) EXPECT_EQ(t.element_id, 0u);
  ASSERT_TRUE(surface.hull);
  EXPECT_EQ(surface.hull->size(), 4u);  // the boundary's corners
  // Nothing drawn: the old faces are erased, no new ones written.
  EXPECT_EQ(faces().size(), 0u);
}

// relief-tinlö erases the faces and frees the TIN with its hull: the hull
// kept before named the freed triangles, and every location command read
// them. A location afterwards finds no TIN.
TEST_F(TinCommandsTest, DeletingTheTinDropsFacesTrianglesAndHull) {
  DtmSurface& surface = make_surface();
  driver_->enter();
  cmd_triangulate();
  ASSERT_TRUE(load_surface_data(&surface, kLoadHull) & kLoadHull);
  ASSERT_EQ(faces().size(), 20u);

  cmd_delete_tin();
  EXPECT_EQ(faces().size(), 0u);
  EXPECT_FALSE(surface.triangles);
  EXPECT_FALSE(surface.hull);
  EXPECT_EQ(build_hull(surface), nullptr);
  EXPECT_EQ(load_surface_data(&surface, kLoadPoints | kLoadTriangles | kLoadHull), kLoadPoints);
  // The points stay; a second run finds nothing to erase and says nothing.
  EXPECT_EQ(test::entities_of("POINT").size(), 26u);
  cmd_delete_tin();
  EXPECT_FALSE(printed(u8s(u8"Keine TIN-Daten zu löschen.")));

  driver_->pick(10, 10);
  cmd_project_point();
  EXPECT_TRUE(printed(u8s(u8"Kein zugehöriges Dreieck gefunden"))) << transcript().dump();
}

// A surface without points has nothing to delete.
TEST_F(TinCommandsTest, DeletingWithoutTinDataSaysSo) {
  DtmSurface* surface = new_surface("LEER", "Leer");
  ASSERT_NE(surface, nullptr);
  working_surfaces().current = surface;
  cmd_delete_tin();
  EXPECT_TRUE(printed(u8s(u8"Keine TIN-Daten zu löschen."))) << transcript().dump();
}

// The TIN text file: one line per triangle, equal to what its face holds.
TEST_F(TinCommandsTest, TheTinFileLinesEqualTheFacesData) {
  make_surface();
  driver_->enter();
  cmd_triangulate();
  const std::string file = home_ / "tin.txt";
  driver_->type(file);
  cmd_write_tin_file();
  std::ifstream in(file);
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.insert(line);
  }
  std::set<std::string> expected;
  for (const auto& face : faces()) {
    std::vector<std::uint32_t> ids;
    int codes = 0;
    for (const resbuf* rb = dtm_items(face.get()); rb; rb = next_item(rb)) {
      if (rb->restype == 1071) ids.push_back(long_value(rb));
      if (rb->restype == 1070) codes = rb->resval.rint;
    }
    ASSERT_EQ(ids.size(), 7u);
    // The fixture's point numbers are the points' ids.
    expected.insert(format_text(" %6u|  %6u  %6u   %6u | %5u %5u %5u |%1d:%1d:%1d| ", ids[0], ids[1], ids[2],
                                ids[3], ids[4], ids[5], ids[6], codes >> 8 & 15, codes >> 4 & 15,
                                codes & 15));
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(lines.size(), 20u);
}

// Triangle numbers go; the point numbers, with the same application's data
// on the same layer, stay; the layer is left unlocked.
TEST_F(TinCommandsTest, TriangleNumbersAreMadeAndErasedWithoutThePointNumbers) {
  DtmSurface& surface = make_surface();
  driver_->enter();
  cmd_triangulate();
  {
    LayerEditScope edit(surface.layer);
    const double at[3] = {0, 0, 100};
    ResBufPtr number(acutBuildList(RTDXF0, "TEXT", 8, "GELAENDE", 10, at, 40, 1.0, 1, "1", -3, 1001,
                                   "DTM0001", 1070, 177, 1071, 1, 0));
    ASSERT_EQ(ads_entmake(number.get()), RTNORM);
  }
  resbuf size{};
  size.restype = RTREAL;
  size.resval.rreal = 2.5;
  ads_setvar("TEXTSIZE", &size);
  EXPECT_EQ(cmd_draw_triangle_numbers(), 20);
  EXPECT_TRUE(printed("Numeriere 20 Dreiecke auf Layer:GELAENDE"));
  auto texts = test::entities_of("TEXT");
  ASSERT_EQ(texts.size(), 21u);
  std::set<std::string> numbers;
  for (const auto& text : texts) {
    const resbuf* mark = first_item_of(dtm_items(text.get()), 1070);
    ASSERT_NE(mark, nullptr);
    if (mark->resval.rint == 177) continue;
    EXPECT_EQ(mark->resval.rint, 1);
    numbers.insert(test::group_text(text.get(), 1));
    EXPECT_EQ(rb_find(72, text.get())->resval.rint, 1);
    EXPECT_EQ(rb_find(73, text.get())->resval.rint, 2);
    EXPECT_EQ(rb_find(40, text.get())->resval.rreal, 2.5);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(rb_find(11, text.get())->resval.rpoint[k], rb_find(10, text.get())->resval.rpoint[k]);
  }
  EXPECT_EQ(numbers.size(), 20u);
  EXPECT_TRUE(numbers.count(std::to_string(surface.triangles->slot(1)->element_id)));

  cmd_delete_triangle_numbers();
  texts = test::entities_of("TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(first_item_of(dtm_items(texts[0].get()), 1070)->resval.rint, 177);
  EXPECT_EQ(test::layer_flags("GELAENDE") & 4, 0);
}

// Drawing the TIN again replaces its faces: one face per triangle, so the
// next read finds the one TIN. A referenced surface is refused.
TEST_F(TinCommandsTest, DrawingTheTinAgainKeepsOneFacePerTriangle) {
  DtmSurface& surface = make_surface();
  lisp_triangulate();
  ASSERT_EQ(faces().size(), 0u);
  cmd_draw_tin();
  cmd_draw_tin();
  EXPECT_EQ(faces().size(), 20u);
  const auto drawn = tin_ids(*surface.triangles);
  ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
  EXPECT_EQ(tin_ids(*surface.triangles), drawn);

  surface.file_reference = "hang.rlf";
  cmd_draw_tin();
  EXPECT_TRUE(printed(u8s(u8"Sie können referenzierte Dreiecksnetze nicht zeichnen")));
  EXPECT_EQ(faces().size(), 20u);
}

namespace {

// Whether relief-tinedit may flip edge i of t.
bool flippable(const DtmTriangle& t, int i) {
  const DtmTriangle* n = t.neighbours[i];
  if (!n) return false;
  int j = 0;
  while (j < 3 && n->neighbours[j] != &t) ++j;
  const DtmPoint& a = *t.corners[(i + 2) % 3];
  const DtmPoint& b = *t.corners[i];
  const DtmPoint& d = *n->corners[(j + 2) % 3];
  const DtmPoint& e = *n->corners[j];
  return turn_sine(a, d, b) < 0 && turn_sine(a, d, e) > 0;
}

std::string handle_of(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  ResBufPtr list(acdbEntGet(ent));
  return test::group_text(list.get(), 5);
}

}  // namespace

// A convex quadrilateral gets its other diagonal: both faces rewritten, the
// TIN read back from them valid with symmetric links; a quadrilateral whose
// diagonal would not separate the other corners is refused unchanged.
TEST_F(TinCommandsTest, FlipsTheEdgeOfAConvexQuadrilateralOnly) {
  DtmSurface& surface = make_surface();
  driver_->enter();
  cmd_triangulate();
  const DtmTriangle* convex = nullptr;
  const DtmTriangle* flat = nullptr;
  int convex_edge = 0, flat_edge = 0;
  for (const DtmTriangle& t : surface.triangles->triangles())
    for (int i = 0; i < 3; ++i) {
      if (!t.neighbours[i]) continue;
      if (flippable(t, i) && !convex && t.codes[i] == 0) convex = &t, convex_edge = i;
      if (!flippable(t, i) && !flat) flat = &t, flat_edge = i;
    }
  ASSERT_TRUE(convex && flat);
  auto middle = [](const DtmTriangle& t, int i, double& x, double& y) {
    x = (t.corners[i]->x + t.corners[(i + 1) % 3]->x) / 2;
    y = (t.corners[i]->y + t.corners[(i + 1) % 3]->y) / 2;
  };
  double x = 0, y = 0;
  middle(*flat, flat_edge, x, y);
  const auto before = tin_ids(*surface.triangles);
  driver_->entity(handle_of(flat->face_entity), x, y);
  cmd_flip_tin_edge();
  EXPECT_TRUE(printed("Dies Kante kann nicht gewechselt werden!")) << transcript().dump();
  EXPECT_EQ(tin_ids(*surface.triangles), before);

  const std::uint32_t t_id = convex->element_id;
  const DtmTriangle* n = convex->neighbours[convex_edge];
  const std::uint32_t n_id = n->element_id;
  // T and N change, and the neighbours whose links move from one to the other.
  int moved = 0;
  for (int j = 0; j < 3; ++j)
    if (n->neighbours[j] == convex) moved += n->neighbours[(j + 1) % 3] != nullptr;
  moved += convex->neighbours[(convex_edge + 1) % 3] != nullptr;
  const std::uint32_t a = convex->corners[(convex_edge + 2) % 3]->element_id;
  middle(*convex, convex_edge, x, y);
  driver_->entity(handle_of(convex->face_entity), x, y);
  cmd_flip_tin_edge();
  EXPECT_FALSE(surface.hull);

  // Read back from the faces alone.
  ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadTriangles) & kLoadTriangles);
  std::string problem;
  EXPECT_TRUE(is_valid(*surface.triangles, &problem)) << problem;
  const auto after = tin_ids(*surface.triangles);
  EXPECT_EQ(after.size(), before.size());
  int changed = 0;
  for (const auto& [id, entry] : after) changed += entry != before.at(id);
  EXPECT_EQ(changed, 2 + moved);
  const auto& t_corners = std::get<0>(after.at(t_id));
  const auto& n_corners = std::get<0>(after.at(n_id));
  EXPECT_EQ(t_corners[(convex_edge + 2) % 3], a);
  EXPECT_NE(std::find(n_corners.begin(), n_corners.end(), a), n_corners.end());
}

// The raster over a plane (its top edge sloped a little): both edges of
// the extent (10 by 10.5 gives 11 by 11), exact heights, the points
// numbered up each column from the smallest x, the line taken over;
// the new surface is current and has no TIN.
TEST_F(TinCommandsTest, TheTriangulatedRasterSamplesAPlane) {
  DtmSurface* surface = new_surface("EBENE", "Ebene");
  ASSERT_NE(surface, nullptr);
  auto points = std::make_unique<DtmPointArray>();
  std::uint32_t id = 0;
  auto plane = [](double x, double y) { return 1 + 0.1 * x + 0.2 * y; };
  std::vector<DtmPoint*> corners;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.5}, {3.0, 7.0}, {6.0, 2.0}}) {
    DtmPoint& p = points->add();
    p.x = x;
    p.y = y;
    p.z = plane(x, y);
    p.element_id = ++id;
    p.set_integer_number(static_cast<std::int32_t>(id));
    corners.push_back(&p);
  }
  write_points(*points, surface->layer, true);
  DtmLine line;
  line.kind = kBreakline;
  line.element_id = ++id;
  for (DtmPoint* p : {corners[0], corners[2]}) {
    DtmLineVertex v;
    v.point = p;
    line.vertices.push_back(v);
  }
  write_line(line, surface->layer);
  surface_id(*surface, id);
  working_surfaces().current = surface;

  driver_->type("0").enter();
  cmd_triangulated_raster();
  EXPECT_TRUE(printed(u8s(u8"Der Rasterabstand muss größer als 0 sein."))) << transcript().dump();
  EXPECT_EQ(find_surface_by_name("EbeneTG"), nullptr);

  driver_->type("1").enter();
  cmd_triangulated_raster();
  EXPECT_TRUE(printed("11 X 11 Rasterpunkte")) << transcript().dump();
  DtmSurface* grid = find_surface_by_name("EbeneTG");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(working_surfaces().current, grid);
  EXPECT_EQ(grid->layer, "EBENETG");
  EXPECT_FALSE(grid->triangles);
  ASSERT_TRUE(grid->points);
  ASSERT_EQ(grid->points->count(), 121u);
  for (const DtmPoint* p : grid->points->points()) {
    const int number = p->integer_number();
    EXPECT_EQ(p->x, (number - 1) / 11) << number;
    EXPECT_EQ(p->y, (number - 1) % 11) << number;
    EXPECT_NEAR(p->z, plane(p->x, p->y), 1e-9);
  }
  // The breakline, its ends met by grid points.
  ASSERT_TRUE(grid->lines);
  ASSERT_EQ(grid->lines->lines.size(), 1u);
  const DtmLine& taken = *grid->lines->lines.front();
  ASSERT_EQ(taken.vertices.size(), 2u);
  EXPECT_EQ(taken.vertices[0].point->integer_number(), 1);
  EXPECT_EQ(taken.vertices[1].point->integer_number(), 121);
}

// The smooth surface over a plane is the plane; the point goes on the
// current layer.
TEST_F(TinCommandsTest, PointsOnTheSmoothSurfaceAndTheLinesShown) {
  make_surface();
  lisp_triangulate();
  driver_->enter().pick(15, 15).enter();
  cmd_point_on_spline_surface();
  EXPECT_TRUE(printed(u8s(u8"Gewicht der Tangentialflächen <0.500000"))) << transcript().dump();
  bool found = false;
  for (const auto& point : test::entities_of("POINT")) {
    if (has_dtm_data(point.get())) continue;
    found = true;
    EXPECT_EQ(rb_find(10, point.get())->resval.rpoint[0], 15);
    EXPECT_GT(rb_find(10, point.get())->resval.rpoint[2], 100);
    EXPECT_EQ(test::group_text(point.get(), 8), "0");
  }
  EXPECT_TRUE(found);

  transcript().clear();
  cmd_show_breaklines();
  const std::string shown = transcript().dump();
  // The breakline and the boundary in colour 2, the hull in colour 5.
  EXPECT_NE(shown.find("grdraw 10,30,105.5 to 20,20,104 colour 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("colour 5"), std::string::npos);
}

}  // namespace
}  // namespace ov::terrain

// The slopes carried to the terrain through the console host: the plateau
// demonstration examples/relief/plateau.scr on a copy of the sample
// hillside (the saved surface carries the plateau at its height), and
// relief-bschnitt on a drawing with an embankment surface whose boundary
// vertices carry their slope angles (the cut line lies on the base). The
// saved drawings pass ezdxf's audit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/commands/BreaklineTakeoverCommands.h"
#include "terrain/earthworks/tests/DrawnPolylines.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"
#include "testing/Ezdxf.h"

namespace ov::terrain {
namespace {

class PlateauInOvhostTest : public test::SurfaceFixture {};

TEST_F(PlateauInOvhostTest, APlateauIsCutIntoTheHillside) {
  const std::string result = home_ / "plateau.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/plateau.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Punkte im Innenbereich entfernt."), std::string::npos) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);

  std::string error;
  transcript().clear();
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  switch_drawing_context();
  free_surface_list();
  ensure_surfaces_read();
  DtmSurface* hang = find_surface_by_name("Hang");
  ASSERT_NE(hang, nullptr);
  load_surface_data(hang, kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  ASSERT_TRUE(hang->hull);
  // A road edge of the hillside crosses the foot line twice: the piece
  // between the crossings must go with the points inside, or the saved
  // lines name points that are gone.
  EXPECT_EQ(run.output.find("Fehler in Linieninformation"), std::string::npos) << run.output;
  EXPECT_FALSE(transcript().contains("Fehler in Linieninformation")) << transcript().dump();
  ResBufPtr error_layers(acutBuildList(8, "*RLFERROR", 0));
  EXPECT_EQ(test::count_selected(error_layers.get()), 0);
  // The boundary lies far from the plateau: it keeps its ten vertices.
  ASSERT_TRUE(hang->lines && hang->lines->boundary());
  EXPECT_EQ(hang->lines->boundary()->vertices.size(), 10u);
  EXPECT_TRUE(hang->lines->boundary()->closed);
  TinLog log;
  const TinBuild again = build_tin(hang->points.get(), hang->lines.get(), TinBuildOptions{}, log);
  EXPECT_TRUE(again.ok);
  EXPECT_TRUE(log.markers().empty());
  EXPECT_TRUE(log.texts(TinEventKind::Alert).empty());
  // On the plateau the terrain is the edge's height.
  for (auto [x, y] : {std::pair{220.0, 175.0}, std::pair{205.0, 165.0}, std::pair{235.0, 185.0}}) {
    const DtmTriangle* t = find_triangle(*hang->hull, x, y);
    ASSERT_NE(t, nullptr);
    double z = 0.0;
    ASSERT_TRUE(triangle_height(*t, x, y, z));
    EXPECT_NEAR(z, 206.0, 1e-6) << x << "," << y;
  }
}

// What the drawing keeps of the hillside's surface "Hang", read back by the
// module: its points, its lines (kind, closed, plan positions) and how many
// triangles its TIN has; the error markers of the triangulation.
struct StoredHang {
  std::size_t points = 0;
  std::size_t triangles = 0;
  std::vector<std::tuple<int, bool, std::vector<std::pair<double, double>>>> lines;
  int error_markers = 0;
  bool operator==(const StoredHang&) const = default;
};

StoredHang stored_hang(const std::string& path) {
  StoredHang hang;
  std::string error;
  EXPECT_NE(acDocManager->ovOpenDocument(path, &error), nullptr) << error;
  switch_drawing_context();
  free_surface_list();
  ensure_surfaces_read();
  DtmSurface* surface = find_surface_by_name("Hang");
  if (!surface) return hang;
  load_surface_data(surface, kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  hang.points = surface->points ? surface->points->count() : 0;
  hang.triangles = surface->triangles ? surface->triangles->count() : 0;
  if (surface->lines)
    for (const auto& line : surface->lines->lines) {
      std::vector<std::pair<double, double>> at;
      for (const DtmLineVertex& v : line->vertices)
        at.emplace_back(v.point ? v.point->x : -1, v.point ? v.point->y : -1);
      hang.lines.emplace_back(line->kind, line->closed, at);
    }
  ResBufPtr error_layers(acutBuildList(8, "*RLFERROR", 0));
  hang.error_markers = test::count_selected(error_layers.get());
  return hang;
}

// The hillside triangulated by examples/hillside.scr, then a plateau whose
// edge is drawn by the script lines; the run's status and output.
ov::test::ProgramRun run_plateau(const ov::test::ScratchFolder& home, const std::string& plateau,
                                 const std::string& result) {
  const std::string drawing = home / "hillside.dxf";
  std::filesystem::remove(drawing);
  std::filesystem::copy_file(ov::test::sampleFile("hillside.dxf"), drawing);
  const std::string script = home / "plateau.scr";
  ov::test::writeBytes(script, ov::test::readBytes(ov::test::sampleFile("hillside.scr")) + plateau);
  return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home / "host") +
                              " --load relief --script " + script + " -o " + result + " " + drawing);
}

// A plateau that cannot be built is refused with the reason before the
// surface is touched: its points, lines and TIN stay as the triangulation
// alone left them (the same script without the plateau is the reference),
// and the saved drawing opens clean. The edges: one a few metres inside
// the boundary whose slope runs out of the surface, one across the
// boundary, and a slope at a right angle, whose foot stays under the edge.
TEST_F(PlateauInOvhostTest, APlateauThatCannotBeBuiltLeavesTheSurfaceAsItWas) {
  const std::string reference = home_ / "reference.dxf";
  ASSERT_EQ(run_plateau(home_, "", reference).status, 0);
  const StoredHang before = stored_hang(reference);
  ASSERT_GT(before.triangles, 0u);
  ASSERT_FALSE(before.lines.empty());
  ASSERT_EQ(std::get<0>(before.lines.front()), kBoundaryLine);

  const struct {
    const char* edge;  // the 3D polyline, picked at the point, then the answers
    const char8_t* reason;
  } cases[] = {
      {"_3DPOLY\n350,90,205\n380,90,205\n380,120,205\n350,120,205\nC\nrelief-plateau\n365,90\n\n\n\n",
       u8"Die Böschung erreicht das Gelände bei 380.000 90.000 nicht."},
      {"_3DPOLY\n370,250,215\n420,250,215\n420,290,215\n370,290,215\nC\nrelief-plateau\n395,250\n\n\n\n",
       u8"Die Böschung erreicht das Gelände bei"},
      {"_3DPOLY\n200,160,206\n240,160,206\n240,190,206\n200,190,206\nC\nrelief-plateau\n220,160\n90\n\n\n",
       u8"Der Böschungsfuß liegt bei 200.000 160.000 auf der Kante."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    const std::string result = home_ / "refused.dxf";
    const ov::test::ProgramRun run = run_plateau(home_, c.edge, result);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Schnittlinie konnte nicht erzeugt werden!"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(test::u8s(c.reason)), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Punkte im Innenbereich entfernt"), std::string::npos) << run.output;
    EXPECT_EQ(stored_hang(result), before);
    const std::string empty = home_ / "empty.scr";
    ov::test::writeBytes(empty, "");
    const ov::test::ProgramRun reopened = ov::test::runProgram(
        std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --script " + empty + " " + result);
    EXPECT_EQ(reopened.status, 0) << reopened.output;
  }
}

// The hillside's boundary has an inward corner at (20,100): the ground
// between (10,200), (20,100) and (15,20), 650 square metres, lies outside
// it. A plateau west of it whose foot line cuts across the corner takes
// the corner's point; the boundary runs along the foot line between the two
// crossings instead of closing straight across those 650 square metres, so
// the surface grows by the sliver of slope inside the foot line alone.
TEST_F(PlateauInOvhostTest, AFootLineAcrossTheBoundaryLeadsTheBoundaryAlongIt) {
  const std::string reference = home_ / "reference.dxf";
  ASSERT_EQ(run_plateau(home_, "", reference).status, 0);
  const auto boundary_of = [](const StoredHang& hang) {
    EXPECT_FALSE(hang.lines.empty());
    EXPECT_EQ(std::get<0>(hang.lines.front()), kBoundaryLine);
    return std::get<2>(hang.lines.front());
  };
  const auto area = [](const std::vector<std::pair<double, double>>& ring) {
    double doubled = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const auto& [ax, ay] = ring[k];
      const auto& [bx, by] = ring[(k + 1) % ring.size()];
      doubled += ax * by - bx * ay;
    }
    return std::fabs(doubled) / 2.0;
  };
  const std::vector<std::pair<double, double>> before = boundary_of(stored_hang(reference));
  ASSERT_NEAR(area(before), 98052.0, 1e-6);

  // The edge at 196, its sides of up to 20 m left whole.
  const std::string result = home_ / "across.dxf";
  const ov::test::ProgramRun run = run_plateau(home_,
                                               "_3DPOLY\n25.1,92.5,196\n45,92.5,196\n45,112.5,196\n23.6,112."
                                               "5,196\nC\nrelief-plateau\n45,100\n\n20\n\nJ\n",
                                               result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(test::u8s(u8"Umring im Damm gekürzt")), std::string::npos) << run.output;
  const std::vector<std::pair<double, double>> after = boundary_of(stored_hang(result));
  EXPECT_EQ(std::count(after.begin(), after.end(), std::pair<double, double>{20, 100}), 0);
  // The old vertices but the corner, and two crossings beside it.
  EXPECT_EQ(after.size(), before.size() + 1);
  for (const auto& p : before)
    if (p != std::pair<double, double>{20, 100}) {
      EXPECT_EQ(std::count(after.begin(), after.end(), p), 1);
    }
  EXPECT_GT(area(after), area(before));
  EXPECT_LT(area(after), area(before) + 1.0);
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);
}

// A base surface (flat at 100 over 0..100, points every 10, its TIN) and an
// embankment surface "Damm" whose first line is a closed boundary 5 above
// it, every vertex with the angle pair (0.5, 45 degrees): cut slopes of
// 0.5 rad, fill slopes of 45 degrees.
void make_embankment_drawing() {
  DtmSurface* base = new_surface("GELAENDE", "Gelände");
  ASSERT_NE(base, nullptr);
  DtmPointArray points;
  std::uint32_t id = 0;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i) {
      DtmPoint& p = points.add();
      p.x = 10.0 * i;
      p.y = 10.0 * j;
      p.z = 100.0;
      p.element_id = ++id;
      p.set_integer_number(static_cast<std::int32_t>(id));
    }
  write_points(points, base->layer, true);
  surface_id(*base, id);
  TinLog log;
  TinBuild build = build_tin(&points, nullptr, TinBuildOptions{}, log);
  ASSERT_TRUE(build.ok);
  ASSERT_GT(write_tin(*build.triangles, *base), 0);

  DtmSurface* embankment = new_surface("DAMM", "Damm");
  ASSERT_NE(embankment, nullptr);
  const double origin[3] = {0, 0, 0};
  ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 9, 10, origin, 0)).get());
  for (auto [x, y] :
       {std::pair{27.0, 28.0}, std::pair{27.0, 72.0}, std::pair{73.0, 72.0}, std::pair{73.0, 28.0}}) {
    const double at[3] = {x, y, 105.0};
    ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 32, 0)).get());
  }
  ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get());
  ads_name polyline, set = {0, 0};
  acdbEntLast(polyline);
  acedSSAdd(polyline, nullptr, set);
  take_breaklines(embankment, set, false, 1);
  acedSSFree(set);
  // The angle pair behind each boundary vertex's point id, as option A.
  for (const ResBufPtr& head : test::entities_of("POLYLINE")) {
    if (test::group_text(head.get(), 8) != "DAMM") continue;
    ads_name at;
    acdbHandEnt(test::group_text(head.get(), 5).c_str(), at);
    for (ads_name next; acdbEntNext(at, next) == RTNORM;) {
      at[0] = next[0];
      at[1] = next[1];
      ResBufPtr vertex = entget_dtm(at);
      if (test::group_text(vertex.get(), 0) != "VERTEX") break;
      resbuf* tail = vertex.get();
      while (tail->rbnext) tail = tail->rbnext;
      tail->rbnext = acutBuildList(1070, 0x20, 1040, 0.5, 1040, 0.7853981633974483, 0);
      ASSERT_EQ(acdbEntMod(vertex.get()), RTNORM);
    }
  }
}

using EmbankmentInOvhostTest = PlateauInOvhostTest;

TEST_F(EmbankmentInOvhostTest, TheSlopesOfAnEmbankmentAreCutWithItsBase) {
  make_embankment_drawing();
  const std::string drawing = home_ / "damm.dxf";
  ASSERT_EQ(working_database()->saveAs(drawing.c_str()), Acad::eOk);
  const std::string script = home_ / "bschnitt.scr";
  // Both surfaces picked by an element: a boundary vertex of the
  // embankment, a corner point of the base; Enter draws the cut lines.
  ov::test::writeBytes(script, "relief-bschnitt\n27,28\n100,100\n\n");
  const std::string result = home_ / "damm-out.dxf";
  const test::ProgramRun run =
      test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                       script + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);

  // One closed cut line on the base, 5 outside the boundary (the boundary's
  // source, 5 above the base, stays on the same layer).
  acDocManager->ovCloseAll();
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  int cut_lines = 0;
  for (const test::DrawnPolyline& line : test::drawn_polylines()) {
    if (line.layer != "0" || line.points.empty() || line.points.front()[2] > 104.0) continue;
    ++cut_lines;
    EXPECT_EQ(line.flags, 9);
    EXPECT_GE(line.points.size(), 4u);
    for (const test::Point3& p : line.points) {
      EXPECT_NEAR(p[2], 100.0, 1e-6);
      EXPECT_NEAR(std::max(std::fabs(p[0] - 50.0) - 28.0, std::fabs(p[1] - 50.0) - 27.0), 0.0, 1e-6);
    }
  }
  EXPECT_EQ(cut_lines, 1) << run.output;
}

}  // namespace
}  // namespace ov::terrain

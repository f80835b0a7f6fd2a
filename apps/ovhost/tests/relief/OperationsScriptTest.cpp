// The surface-operations sample examples/relief/operations.scr through the
// console host on a fixture drawing of survey POINTs written by
// python3-ezdxf (examples/relief/plane_ridge.py): surfaces made from the
// points, the sight over a roof, copies scaled in height, the plane
// combined with them by all four operators, markers where a smaller
// surface ends, skirts, the grid meshes and the raster net over a rectangle
// reaching beyond the plane, and a part merged back. Judged by the saved
// drawing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

using test::group_text;
using Point = std::array<double, 3>;

double plane(double x, double y) { return 10 + 0.1 * x + 0.05 * y; }

const resbuf* group(const resbuf* list, int code) {
  while (list && list->restype != code) list = list->rbnext;
  return list;
}
int integer(const resbuf* list, int code) {
  const resbuf* rb = group(list, code);
  return rb ? rb->resval.rint : 0;
}
Point point(const resbuf* list, int code) {
  const resbuf* rb = group(list, code);
  return rb ? Point{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]} : Point{};
}

// A POLYLINE with its vertices: positions of the vertices with a place, and
// the corner numbers of the face records.
struct Polyline {
  std::string layer;
  int flags = 0, m = 0, n = 0;
  std::vector<Point> vertices;
  std::vector<std::array<int, 4>> faces;
};

std::vector<Polyline> polylines() {
  std::vector<Polyline> found;
  for (const ResBufPtr& head : test::entities_of("POLYLINE")) {
    Polyline p{group_text(head.get(), 8),
               integer(head.get(), 70),
               integer(head.get(), 71),
               integer(head.get(), 72),
               {},
               {}};
    const resbuf* name = group(head.get(), -1);
    ads_name at = {name->resval.rlname[0], name->resval.rlname[1]};
    while (acdbEntNext(at, at) == RTNORM) {
      ResBufPtr v(acdbEntGet(at));
      if (group_text(v.get(), 0) != "VERTEX") break;
      if (integer(v.get(), 70) == 128)
        p.faces.push_back(
            {integer(v.get(), 71), integer(v.get(), 72), integer(v.get(), 73), integer(v.get(), 74)});
      else
        p.vertices.push_back(point(v.get(), 10));
    }
    found.push_back(std::move(p));
  }
  return found;
}

// The POINTs of a layer by plan position, with their heights.
std::map<std::pair<double, double>, double> points_on(const char* layer) {
  std::map<std::pair<double, double>, double> heights;
  for (const ResBufPtr& e : test::entities_of("POINT")) {
    if (group_text(e.get(), 8) != layer) continue;
    const Point at = point(e.get(), 10);
    heights[{at[0], at[1]}] = at[2];
  }
  return heights;
}

// The grid rule over the rectangle (-15, 5)-(125, 95) of the sample.
Point grid_point(int j, int i, int nu, int nv) {
  return {-15 + 140.0 * i / (nu - 1), 5 + 90.0 * j / (nv - 1), 0.0};
}
bool on_plane(const Point& p) { return p[0] > 0 && p[0] < 100 && p[1] > 0 && p[1] < 100; }

class OperationsInOvhostTest : public test::SurfaceFixture {};

TEST_F(OperationsInOvhostTest, TheOperationsSampleRunsOnTwoFieldsOfPoints) {
  const std::string drawing = home_ / "fields.dxf";
  const ov::test::ProgramRun writer = ov::test::runProgram(
      "/usr/bin/python3 " + ov::test::sampleFile("relief/plane_ridge.py") + " " + drawing);
  ASSERT_EQ(writer.status, 0) << writer.output;
  const std::string script = home_ / "operations.scr";
  ov::test::writeBytes(script, ov::test::readBytes(ov::test::sampleFile("relief/operations.scr")));
  const std::string result = home_ / "operations.dxf";
  const ov::test::ProgramRun run =
      ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                           " --load relief --script " + script + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);

  // Across the roof the ridge blocks the eyes 1.5 above the eaves; along
  // the ridge the view is free.
  const std::size_t blocked = run.output.find("Keine Sichtverbindung");
  const std::size_t free = run.output.find("Sichtverbindung vorhanden");
  ASSERT_NE(blocked, std::string::npos) << run.output;
  ASSERT_NE(free, std::string::npos) << run.output;
  EXPECT_LT(blocked, free);
  EXPECT_NE(run.output.find("\nS: "), std::string::npos) << "the blocking vertex is named";

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  const auto ebene = points_on("EBENE");
  ASSERT_EQ(ebene.size(), 121u);
  EXPECT_EQ(points_on("DACH").size(), 121u);
  for (const auto& [at, z] : points_on("DOPPELT")) EXPECT_NEAR(z, 2 * plane(at.first, at.second), 1e-9);
  for (const auto& [at, z] : points_on("NULL")) EXPECT_EQ(z, 0.0);

  // Each operator over the plane's points, surface 1's value first. A point
  // that surface 2 does not hold is marked with a circle of radius 1.5 on
  // DIFFDEFF instead and said so; the count line names the points made.
  struct Case {
    const char* layer;
    const char* name;
    double (*expected)(double a);
  };
  std::size_t made = 0;
  for (const Case& c : {Case{"SUMME", "Summe", [](double a) { return a + 2 * a; }},
                        Case{"DIFFERENZ", "Differenz", [](double a) { return a - 2 * a; }},
                        Case{"PRODUKT", "Produkt", [](double a) { return a * 2 * a; }},
                        Case{"QUOTIENT", "Quotient", [](double) { return 0.5; }},
                        Case{"TAUSEND", "Tausend", [](double a) { return a / 0.001; }},
                        Case{"RAND", "Rand", [](double a) { return a + a; }}}) {
    SCOPED_TRACE(c.layer);
    const auto points = points_on(c.layer);
    for (const auto& [at, z] : points) EXPECT_NEAR(z, c.expected(plane(at.first, at.second)), 1e-6);
    EXPECT_NE(run.output.find(std::to_string(points.size()) + test::u8s(u8" Punkte für Fläche ") + c.name +
                              " berechnet."),
              std::string::npos);
    made += points.size();
    if (std::string(c.layer) == "RAND") {
      EXPECT_EQ(points.size(), 25u) << "the plane's 5 x 5 points on the part, its border included";
      for (const auto& [at, z] : points)
        EXPECT_TRUE(at.first >= 20 && at.first <= 60 && at.second >= 20 && at.second <= 60);
    } else {
      EXPECT_EQ(points.size(), 121u) << "every point of the plane, its border included";
    }
  }
  int circles = 0;
  for (const ResBufPtr& c : test::entities_of("CIRCLE")) {
    if (group_text(c.get(), 8) != "DIFFDEFF") continue;
    ++circles;
    const Point at = point(c.get(), 10);
    EXPECT_EQ(group(c.get(), 40)->resval.rreal, 1.5);
    EXPECT_FALSE(at[0] > 20 && at[0] < 60 && at[1] > 20 && at[1] < 60) << at[0] << "," << at[1];
    EXPECT_NEAR(at[2], plane(at[0], at[1]), 1e-9);
  }
  EXPECT_EQ(static_cast<std::size_t>(circles), 6 * 121 - made) << "one circle per point not made";

  // Skirts: one anonymous block of 3DFACEs inserted once, its feet at the
  // lowest hull height 10 (Enter).
  int inserts = 0, faces = 0;
  for (const ResBufPtr& insert : test::entities_of("INSERT")) {
    const std::string name = group_text(insert.get(), 2);
    if (name.rfind("*", 0) != 0) continue;
    ++inserts;
    for (const ResBufPtr& e : test::block_entities(name)) {
      if (group_text(e.get(), 0) != "3DFACE") continue;
      ++faces;
      double low = 1e300;
      for (int code = 10; code <= 13; ++code) low = std::min(low, point(e.get(), code)[2]);
      EXPECT_EQ(low, 10.0);
    }
  }
  EXPECT_EQ(inserts, 1);
  EXPECT_GE(faces, 40) << "one face per hull edge of the plane";

  // The meshes over the rectangle (-15, 5)-(125, 95): columns every 10 from
  // -15, rows every 10 from 5; the plane covers the ten columns 5 ... 95.
  std::vector<const Polyline*> mn, pface;
  const std::vector<Polyline> all = polylines();
  for (const Polyline& p : all) {
    if (p.flags == 16) mn.push_back(&p);
    if (p.flags == 64) pface.push_back(&p);
  }
  ASSERT_EQ(mn.size(), 2u) << "relief-raster and the raster net";
  for (const Polyline* mesh : mn) {
    const int nv = mesh->m, nu = mesh->n;
    SCOPED_TRACE(std::to_string(nu) + " x " + std::to_string(nv));
    EXPECT_EQ(nu, 15);
    ASSERT_EQ(static_cast<int>(mesh->vertices.size()), nu * nv);
    for (int k = 0; k < nu * nv; ++k) {
      const Point want = grid_point(k / nu, k % nu, nu, nv);
      const Point& got = mesh->vertices[static_cast<std::size_t>(k)];
      EXPECT_NEAR(got[0], want[0], 1e-9);
      EXPECT_NEAR(got[1], want[1], 1e-9);
      EXPECT_NEAR(got[2], on_plane(got) ? plane(got[0], got[1]) : 0.0, 1e-9) << got[0] << "," << got[1];
    }
  }
  EXPECT_EQ(mn[0]->m, 10);
  ASSERT_EQ(pface.size(), 1u);
  const Polyline& cut = *pface[0];
  ASSERT_EQ(cut.vertices.size(), 100u) << "the points on the plane alone";
  for (const Point& v : cut.vertices) {
    EXPECT_TRUE(on_plane(v));
    EXPECT_NEAR(v[2], plane(v[0], v[1]), 1e-9);
  }
  ASSERT_EQ(cut.faces.size(), 81u);
  // Corners (j-1, i-1), (j-1, i), (j, i), (j, i-1): numbers run 1 ... 100
  // row by row over the ten columns on the plane.
  EXPECT_EQ(cut.faces.front(), (std::array<int, 4>{1, 2, 12, 11}));
  EXPECT_EQ(cut.faces.back(), (std::array<int, 4>{89, 90, 100, 99}));

  // The part merged back: the plane has its 121 positions again with their
  // heights, the part's layer is gone, and the points inside the part's
  // hull took new ids.
  const auto merged = points_on("EBENE");
  EXPECT_GE(merged.size(), 121u);
  for (const auto& [at, z] : merged) EXPECT_NEAR(z, plane(at.first, at.second), 1e-9);
  EXPECT_TRUE(points_on("TEIL").empty());
}

}  // namespace
}  // namespace ov::terrain

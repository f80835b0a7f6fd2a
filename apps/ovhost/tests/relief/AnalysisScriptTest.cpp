// The analysis sample examples/relief/analysis.scr run through the console
// host on a copy of the sample hillside: ridge and valley lines, a rain-drop
// path, skirts, both grid meshes, heights doubled and halved back, the
// surface written as a drawing file of its own, a derived surface, a raster
// net, a copy of the surface, the surface divided by its copy, the cut of
// the hillside with that level (moved, erased and brought back) and the part
// inside a closed polyline as a new surface. The saved drawing and the
// written file are read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

using test::group_text;
using test::u8s;

class AnalysisInOvhostTest : public test::SurfaceFixture {
 protected:
  static int flags_of(const resbuf* list) {
    for (; list; list = list->rbnext)
      if (list->restype == 70) return list->resval.rint;
    return 0;
  }
  // Height of every POINT on the layer, by position.
  static std::map<std::pair<double, double>, double> point_heights(const char* layer) {
    std::map<std::pair<double, double>, double> heights;
    for (const ResBufPtr& e : test::entities_of("POINT")) {
      if (group_text(e.get(), 8) != layer) continue;
      const resbuf* at = e.get();
      while (at->restype != 10) at = at->rbnext;
      heights[{at->resval.rpoint[0], at->resval.rpoint[1]}] = at->resval.rpoint[2];
    }
    return heights;
  }
};

TEST_F(AnalysisInOvhostTest, TheAnalysisSampleRunsOnTheHillside) {
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(test::sampleFile("hillside.dxf"), &error), nullptr) << error;
  const auto original = point_heights("GELAENDE");
  ASSERT_FALSE(original.empty());
  acDocManager->ovCloseAll();

  const std::string result = home_ / "analysis.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/analysis.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(u8s(u8"Punkte für Fläche Steigung berechnet.")), std::string::npos) << run.output;

  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  int valleys = 0, ridges = 0;
  for (const ResBufPtr& line : test::entities_of("LINE")) {
    if (group_text(line.get(), 8) != "GRATE_RINNEN") continue;
    const resbuf* colour = line.get();
    while (colour && colour->restype != 62) colour = colour->rbnext;
    ASSERT_NE(colour, nullptr);
    (colour->resval.rint == 4 ? valleys : ridges) += 1;
  }
  EXPECT_GT(valleys, 0);
  EXPECT_GT(ridges, 0);
  // By flags: 8 the road edge, its copy, its run inside the polyline of
  // relief-ucopy, the drop and the cut line, 64 the polyface mesh and the
  // raster net, 16 the M x N mesh.
  std::map<int, int> polylines;
  for (const ResBufPtr& p : test::entities_of("POLYLINE")) polylines[flags_of(p.get())] += 1;
  EXPECT_EQ(polylines[8], 5);
  EXPECT_EQ(polylines[64], 2);
  EXPECT_EQ(polylines[16], 1);
  // The cut with the level surface at 200, moved up by 1 and its erasure undone.
  int cut_vertices = 0;
  for (const ResBufPtr& p : test::entities_of("POLYLINE")) {
    if (group_text(p.get(), 8) != "0" || flags_of(p.get()) != 8) continue;
    const resbuf* name = p.get();
    while (name->restype != -1) name = name->rbnext;
    ads_name ent = {name->resval.rlname[0], name->resval.rlname[1]};
    std::vector<double> heights;
    while (acdbEntNext(ent, ent) == RTNORM) {
      ResBufPtr v(acdbEntGet(ent));
      if (group_text(v.get(), 0) != "VERTEX") break;
      const resbuf* at = v.get();
      while (at->restype != 10) at = at->rbnext;
      heights.push_back(at->resval.rpoint[2]);
    }
    if (heights.empty() || heights.front() != 201.0) continue;
    for (double z : heights) EXPECT_EQ(z, 201.0);
    cut_vertices += static_cast<int>(heights.size());
  }
  EXPECT_GT(cut_vertices, 10) << "the cut line with the level surface";
  int skirts = 0;
  for (const ResBufPtr& insert : test::entities_of("INSERT"))
    if (group_text(insert.get(), 2).rfind("*", 0) == 0)
      for (const ResBufPtr& e : test::block_entities(group_text(insert.get(), 2)))
        skirts += group_text(e.get(), 0) == "3DFACE";
  EXPECT_GE(skirts, 10) << "one face per hull edge of the boundary polygon";

  const auto heights = point_heights("GELAENDE");
  ASSERT_EQ(heights.size(), original.size());
  for (const auto& [at, z] : original) EXPECT_DOUBLE_EQ(heights.at(at), z) << "doubled and halved back";
  EXPECT_FALSE(point_heights("STEIGUNG").empty());
  EXPECT_EQ(point_heights("KOPIE"), heights) << "the copy keeps every point";
  const auto level = point_heights("EINS");
  ASSERT_FALSE(level.empty());
  for (const auto& [at, z] : level) EXPECT_EQ(z, 200.0) << "the surface divided by its copy, lifted to 200";
  // The part inside the polyline (150,120)-(250,180): the survey points with
  // their heights, and the draped outline.
  const auto part = point_heights("COPY001");
  int on_outline = 0;
  for (const auto& [at, z] : part) {
    const auto [x, y] = at;
    EXPECT_TRUE(x >= 150 - 1e-9 && x <= 250 + 1e-9 && y >= 120 - 1e-9 && y <= 180 + 1e-9) << x << "," << y;
    if (heights.count(at)) {
      EXPECT_EQ(z, heights.at(at));
    } else {
      ++on_outline;
      EXPECT_TRUE(std::abs(x - 150) < 1e-9 || std::abs(x - 250) < 1e-9 || std::abs(y - 120) < 1e-9 ||
                  std::abs(y - 180) < 1e-9)
          << x << "," << y;
    }
  }
  EXPECT_GT(on_outline, 4);
  EXPECT_GT(static_cast<int>(part.size()), on_outline);

  const std::string written = home_ / "hang.dxf";
  ASSERT_TRUE(std::filesystem::exists(written)) << run.output;
  const int audit = ov::test::ezdxfAuditErrors(written);
  EXPECT_LE(audit, 0) << "ezdxf finds errors in " << written;
  ASSERT_NE(acDocManager->ovOpenDocument(written, &error), nullptr) << error;
  EXPECT_EQ(point_heights("GELAENDE").size(), original.size());
  EXPECT_TRUE(test::entities_of("LINE").empty()) << "the surface's entities alone";
}

// relief-ucopy with an outline through four survey points: the outline's
// sides run through points on one straight, and every face edge along the
// outline is a boundary edge (code 5) of the new surface, found without
// complaint.
TEST_F(AnalysisInOvhostTest, AnOutlineThroughSurveyPointsBoundsThePartWithoutComplaint) {
  const double corners[4][3] = {{151.878, 116.678, 190.109},
                                {252.323, 117.079, 197.796},
                                {249.725, 180.207, 212.615},
                                {151.582, 177.343, 196.703}};
  std::string script = "relief-tin\n@select 1071 #0\n@click OK\nJ\n_3DPOLY\n";
  char line[120];
  for (const auto& c : corners) {
    std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", c[0], c[1], c[2]);
    script += line;
  }
  script += "C\nrelief-ucopy\n202.1005,116.8785\n\n\nJ\n";
  const std::string result = home_ / "part.dxf";
  const test::ProgramRun run = test::run_on_hillside(home_, script, result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("getcd"), std::string::npos) << run.output;
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  // Whether the plan point lies on the outline's side from corner k.
  const auto on_side = [&](const double* p, int k) {
    const double* a = corners[k];
    const double* b = corners[(k + 1) % 4];
    const double ex = b[0] - a[0], ey = b[1] - a[1];
    const double t = ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / (ex * ex + ey * ey);
    return t > -1e-9 && t < 1 + 1e-9 &&
           std::abs((p[0] - a[0]) * ey - (p[1] - a[1]) * ex) / std::hypot(ex, ey) < 1e-6;
  };
  int along = 0;
  for (const ResBufPtr& face : test::entities_of("3DFACE")) {
    if (group_text(face.get(), 8) != "COPY001") continue;
    const double* at[3];
    int packed = -1;
    for (const resbuf* rb = face.get(); rb; rb = rb->rbnext) {
      if (rb->restype >= 10 && rb->restype <= 12) at[rb->restype - 10] = rb->resval.rpoint;
      if (rb->restype == 1070) packed = rb->resval.rint;
    }
    ASSERT_GE(packed, 0);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k) {
        if (!on_side(at[i], k) || !on_side(at[(i + 1) % 3], k)) continue;
        ++along;
        EXPECT_EQ((packed >> (4 * (2 - i))) & 15, 5) << at[i][0] << "," << at[i][1];
      }
  }
  EXPECT_GT(along, 20) << "the outline's sides, in many edges";
}

// relief-ucopy with a layer the drawing refuses and with a name already
// taken: each is refused before anything is announced, and no surface,
// layer or entity of the part is left in the saved drawing.
TEST_F(AnalysisInOvhostTest, ARefusedNameOrLayerIsSaidBeforeAnyPartIsAnnounced) {
  const std::string script =
      "relief-tin\n@select 1071 #0\n@click OK\nJ\n_3DPOLY\n151.878,116.678,190.109\n252.323,117.079,197.796\n"
      "249.725,180.207,212.615\nC\n"
      "relief-ucopy\n202.1005,116.8785\nTEIL\nA*B\n"
      "relief-ucopy\n202.1005,116.8785\nHang\nTEIL\n";
  const std::string result = home_ / "refused.dxf";
  const test::ProgramRun run = test::run_on_hillside(home_, script, result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(ansi_to_wide("Kein gültiger Layername: A*B")), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(ansi_to_wide("Flächenname Hang bereits vergeben")), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find(ansi_to_wide("Erzeuge neue Teilfläche")), std::string::npos) << run.output;
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  for (const ResBufPtr& face : test::entities_of("3DFACE")) EXPECT_EQ(group_text(face.get(), 8), "GELAENDE");
  EXPECT_TRUE(test::entities_of("POINT").size() > 0);
  for (const ResBufPtr& point : test::entities_of("POINT")) EXPECT_EQ(group_text(point.get(), 8), "GELAENDE");
}

}  // namespace
}  // namespace ov::terrain

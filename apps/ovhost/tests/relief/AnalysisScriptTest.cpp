// The analysis sample examples/relief/analysis.scr run through the console
// host on a copy of the sample hillside: ridge and valley lines, a rain-drop
// path, skirts, both grid meshes, heights doubled and halved back, the
// surface written as a drawing file of its own and a derived surface. The
// saved drawing and the written file are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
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
  // By flags: 8 the road edge and the drop, 64 the polyface, 16 the M x N mesh.
  std::map<int, int> polylines;
  for (const ResBufPtr& p : test::entities_of("POLYLINE")) polylines[flags_of(p.get())] += 1;
  EXPECT_EQ(polylines[8], 2);
  EXPECT_EQ(polylines[64], 1);
  EXPECT_EQ(polylines[16], 1);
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

  const std::string written = home_ / "hang.dxf";
  ASSERT_TRUE(std::filesystem::exists(written)) << run.output;
  const int audit = ov::test::ezdxfAuditErrors(written);
  EXPECT_LE(audit, 0) << "ezdxf finds errors in " << written;
  ASSERT_NE(acDocManager->ovOpenDocument(written, &error), nullptr) << error;
  EXPECT_EQ(point_heights("GELAENDE").size(), original.size());
  EXPECT_TRUE(test::entities_of("LINE").empty()) << "the surface's entities alone";
}

}  // namespace
}  // namespace ov::terrain

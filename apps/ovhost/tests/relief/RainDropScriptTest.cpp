// relief-tropfpl on the sample hillside through the console host: every
// triangle gives a path, and every path in the saved drawing does what
// water does on the saved faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/analysis/core/tests/FlowOracle.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

using test::FlowOracle;
using test::group_text;

// Takes the first group with the code and ignores later ones; a list without it gives a default
// point instead of following a null pointer.
FlowOracle::Point point_of(const resbuf* list, int code) {
  while (list && list->restype != code) list = list->rbnext;
  return list ? FlowOracle::Point{list->resval.rpoint[0], list->resval.rpoint[1], list->resval.rpoint[2]}
              : FlowOracle::Point{};
}

class RainDropInOvhostTest : public test::SurfaceFixture {};

TEST_F(RainDropInOvhostTest, EveryPathOverTheHillsideEndsWhereWaterStops) {
  const std::string result = home_ / "drops.dxf";
  const ov::test::ProgramRun run = test::run_on_hillside(home_,
                                                         "relief-tin\n@select 1071 #0\n@click OK\nJ\n"
                                                         "relief-tropfpl\nJ\n",
                                                         result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("FD1"), std::string::npos);
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  std::vector<FlowOracle::Face> faces;
  // Groups 10 to 12 are the three corners; a triangular 3DFACE repeats its third corner in group
  // 13, so that one is not read.
  for (const ResBufPtr& f : test::entities_of("3DFACE"))
    faces.push_back({point_of(f.get(), 10), point_of(f.get(), 11), point_of(f.get(), 12)});
  // Stops here on a wrong count, since the oracle judges against these faces and the number of
  // paths is compared with theirs below.
  ASSERT_EQ(faces.size(), 6526u);
  const FlowOracle oracle(faces);

  std::size_t paths = 0;
  int faults = 0;
  for (const ResBufPtr& head : test::entities_of("POLYLINE")) {
    if (group_text(head.get(), 8) != "0") continue;  // the surface's own lines
    ++paths;
    std::vector<FlowOracle::Point> path;  // drawn from the end up: read back to front
    // Group -1 holds the entity name; the walk has no end test, so every list must carry that
    // group.
    const resbuf* name = head.get();
    while (name->restype != -1) name = name->rbnext;
    // A copy, because acdbEntNext below overwrites the name in place.
    ads_name at = {name->resval.rlname[0], name->resval.rlname[1]};
    // From the polyline's header this steps through its vertices; the SEQEND after the last one
    // fails the type test and ends the path.
    while (acdbEntNext(at, at) == RTNORM) {
      ResBufPtr v(acdbEntGet(at));
      if (group_text(v.get(), 0) != "VERTEX") break;
      path.insert(path.begin(), point_of(v.get(), 10));
    }
    const std::string fault = oracle.fault(path);
    // The order of the tests matters: each fault is counted, but only the first ten are printed,
    // so 25 faults give ten messages and a count of 25.
    if (!fault.empty() && ++faults <= 10) ADD_FAILURE() << "path " << paths << ": " << fault;
  }
  // Without this count a drawing with no paths at all would pass, as it has no faults either.
  EXPECT_EQ(paths, faces.size()) << "one path from the centroid of every triangle";
  EXPECT_EQ(faults, 0);
}

}  // namespace
}  // namespace ov::terrain

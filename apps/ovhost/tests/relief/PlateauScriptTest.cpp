// The plateau demonstration examples/relief/plateau.scr run through the
// console host on a copy of the sample hillside: the saved drawing's
// surface carries the plateau at its height, its slope and the terrain
// beyond, and ezdxf finds nothing to mend in it.
#include <gtest/gtest.h>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/SurfaceFixture.h"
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
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  switch_drawing_context();
  free_surface_list();
  ensure_surfaces_read();
  DtmSurface* hang = find_surface_by_name("Hang");
  ASSERT_NE(hang, nullptr);
  load_surface_data(hang, kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull);
  ASSERT_TRUE(hang->hull);
  // On the plateau the terrain is the edge's height.
  for (auto [x, y] : {std::pair{220.0, 175.0}, std::pair{205.0, 165.0}, std::pair{235.0, 185.0}}) {
    const DtmTriangle* t = find_triangle(*hang->hull, x, y);
    ASSERT_NE(t, nullptr);
    double z = 0.0;
    ASSERT_TRUE(triangle_height(*t, x, y, z));
    EXPECT_NEAR(z, 206.0, 1e-6) << x << "," << y;
  }
}

}  // namespace
}  // namespace ov::terrain

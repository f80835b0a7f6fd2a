// The earth-bodies demonstration examples/relief/bodies.scr run through the
// console host on a copy of the sample plain: a dam drawn as 3D polylines
// with its slope hatch, the same dam made into a new surface whose prism
// volume over the plain is its cross-section times its length, and the
// slopes of a terrace edge on both sides. The saved drawing is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/dxf/DxfFile.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

using test::u8s;

class BodiesInOvhostTest : public test::SurfaceFixture {
 protected:
  static int count(const char* type, const char* layer, int flags = -1) {
    int n = 0;
    for (const ResBufPtr& e : test::entities_of(type)) {
      if (test::group_text(e.get(), 8) != layer) continue;
      const resbuf* f = e.get();
      while (f && f->restype != 70) f = f->rbnext;
      if (flags < 0 || (f && f->resval.rint == flags)) ++n;
    }
    return n;
  }
};

TEST_F(BodiesInOvhostTest, DamNewSurfacePrismAndEmbankmentOnThePlain) {
  const std::string drawing = home_ / "plain.dxf";
  std::filesystem::copy_file(test::sampleFile("plain.dxf"), drawing);
  const std::string result = home_ / "bodies.dxf";
  const test::ProgramRun run =
      test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                       test::sampleFile("relief/bodies.scr") + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const std::string& line :
       {u8s(u8"Neue Fläche :Damm auf Layer DAMM"), u8s(u8"Grundfläche   1260.000m³ Auftrag:   2340.000m³"),
        u8s(u8"Zeichne Böschung..")})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n---\n" << run.output;

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  // Layer 0: the two axes, the section and the terrace edge as drawn, the
  // first dam's outline (closed) and its four longitudinal lines, and the
  // two foot lines of the terrace.
  EXPECT_EQ(count("POLYLINE", "0", 9), 1);
  EXPECT_EQ(count("POLYLINE", "0", 8), 4 + 4 + 2);
  int hatches = 0;
  for (const ResBufPtr& e : test::entities_of("INSERT"))
    hatches += test::group_text(e.get(), 2).rfind("*", 0) == 0;
  EXPECT_EQ(hatches, 4) << "two slopes of the dam, two of the terrace";
  // The new surface: its breaklines, the outline as its boundary, its TIN.
  ensure_surfaces_read();
  DtmSurface* dam = find_surface_by_layer("DAMM");
  ASSERT_NE(dam, nullptr);
  load_surface_data(dam, kLoadPoints | kLoadLines | kLoadTriangles);
  ASSERT_TRUE(dam->lines);
  EXPECT_NE(dam->lines->boundary(), nullptr);
  ASSERT_TRUE(dam->triangles);
  EXPECT_GT(dam->triangles->count(), 0u);
  EXPECT_LE(ov::test::ezdxfAuditErrors(result), 0);
}

}  // namespace
}  // namespace ov::terrain

// The analyses run through the console host on a copy of the sample
// hillside (examples/relief/colouring.scr): the saved drawing shows every
// face coloured by the step rule of its mean height, the slope plan's
// solids with class areas that add up to the total, and the exposition
// block.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/exchange/colortable/ColorSeries.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"

namespace ov::terrain {
namespace {

class ColouringInOvhostTest : public test::SurfaceFixture {
 protected:
  static std::vector<ResBufPtr> model_space(const char* type) {
    std::vector<ResBufPtr> lists;
    ads_name ent, next;
    for (int status = acdbEntNext(nullptr, next); status == RTNORM; status = acdbEntNext(ent, next)) {
      ent[0] = next[0];
      ent[1] = next[1];
      ResBufPtr list(acdbEntGet(ent));
      const resbuf* kind = rb_find(0, list.get());
      if (kind && std::string(kind->resval.rstring) == type) lists.push_back(std::move(list));
    }
    return lists;
  }
};

TEST_F(ColouringInOvhostTest, TheHillsideColouredClassedAndTurned) {
  test::writeBytes(home_ / "host/user/relief.ini",
                   "[RELIEF ColorSQ]\r\nHang=0,150,250,150,1,180,3,200,4,220,5\r\n");
  const std::string result = home_ / "analysis.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/colouring.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  const ColorSteps steps{{150, 1}, {180, 3}, {200, 4}, {220, 5}};
  const std::vector<ResBufPtr> faces = model_space("3DFACE");
  ASSERT_GT(faces.size(), 10u);
  for (const ResBufPtr& face : faces) {
    double mean = 0.0;
    for (int code : {10, 11, 12}) mean += rb_find(code, face.get())->resval.rpoint[2] / 3.0;
    const resbuf* colour = rb_find(62, face.get());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->resval.rint, step_colour(steps, mean).colour) << mean;
  }
  // relief-pcol colours the points by the same steps, although relief-tin
  // left the surface's layer locked.
  const std::vector<ResBufPtr> points = model_space("POINT");
  ASSERT_GT(points.size(), 10u);
  for (const ResBufPtr& point : points) {
    const resbuf* colour = rb_find(62, point.get());
    ASSERT_NE(colour, nullptr);
    const double z = rb_find(10, point.get())->resval.rpoint[2];
    EXPECT_EQ(colour->resval.rint, step_colour(steps, z).colour) << z;
  }
  // One solid per triangle; the reported classes add up to the total.
  EXPECT_EQ(model_space("SOLID").size(), faces.size());
  const std::regex klass(test::u8s(u8"Gefälleklasse +[0-9.]+% - +(?:[0-9.]+%|\\* %) +: +([0-9.]+) ha"));
  double sum = 0.0;
  for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), klass);
       it != std::sregex_iterator(); ++it)
    sum += std::stod((*it)[1]);
  std::smatch total;
  ASSERT_TRUE(
      std::regex_search(run.output, total, std::regex(test::u8s(u8"Gesamtfläche TIN \\(2D\\) +([0-9.]+)"))))
      << run.output;
  EXPECT_GT(sum, 0.0);
  EXPECT_NEAR(sum, std::stod(total[1]), 2e-4) << run.output;
  // The legend and the exposition: anonymous blocks inserted.
  int legend = 0, exposition = 0;
  for (const ResBufPtr& insert : model_space("INSERT")) {
    const std::string name = rb_find(2, insert.get())->resval.rstring;
    if (name.empty() || name[0] != '*') continue;
    const double* at = rb_find(10, insert.get())->resval.rpoint;
    legend += at[0] == 200.0 && at[1] == 150.0;
    exposition += at[0] == 0.0 && at[1] == 0.0;
  }
  EXPECT_EQ(legend, 1);
  EXPECT_EQ(exposition, 1);
}

}  // namespace
}  // namespace ov::terrain

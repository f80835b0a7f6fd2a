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
#include "terrain/host/HostCalls.h"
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

// The counts the table imports of a run reported, in order.
std::vector<std::string> import_counts(const std::string& output) {
  const std::regex counts("Es wurden (\\d+) Farbtabellen importiert");
  std::vector<std::string> reported;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), counts); it != std::sregex_iterator();
       ++it)
    reported.push_back((*it)[1]);
  return reported;
}

// Colour tables of other writers through relief-colsq-import: a line
// repeated many times counts once, a file with CR line ends comes in line
// by line, and a key with DEL is named and passed over. Judged by the
// user's relief.ini afterwards, which the module reads back as series.
TEST_F(ColouringInOvhostTest, ImportedColourTablesCountDistinctSeriesOfAnyLineEnd) {
  test::writeBytes(home_ / "host/user/relief.ini", "[RELIEF ColorSQ]\r\nAlt=0,0,9,1,1\r\n");
  std::string repeated = "#Altivex Colortables 3.5\r\nA:A=0,0,9,1,2\r\nB:B=0,0,9,1,3\r\n";
  for (int i = 0; i < 10000; ++i) repeated += "C:C=0,0,9,1,4\r\n";
  test::writeBytes(home_ / "many.rlc", repeated);
  test::writeBytes(home_ / "cr.rlc", "#Altivex Colortables 3.5\rD:D=0,0,9,1,5\r\rE:E=0,0,9,1,6\r\r");
  test::writeBytes(home_ / "del.rlc",
                   "#Altivex Colortables 3.5\r\nF\x7f:F\x7f=0,0,9,1,7\r\nG:G=0,0,9,1,8\r\n");
  const std::string script = "relief-colsq-import\n@file " + (home_ / "many.rlc") +
                             "\nrelief-colsq-import\n@file " + (home_ / "cr.rlc") +
                             "\nrelief-colsq-import\n@file " + (home_ / "del.rlc") + "\n";
  const std::string result = home_ / "tables.dxf";
  const test::ProgramRun run = test::run_on_hillside(home_, script, result);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> reported = import_counts(run.output);
  EXPECT_EQ(reported, (std::vector<std::string>{"3", "2", "1"})) << run.output;
  EXPECT_NE(run.output.find(ansi_to_wide("Zeile 2 übergangen (Schlüssel mit unzulässigen Zeichen)")),
            std::string::npos)
      << run.output;
  EXPECT_EQ(
      test::readBytes(home_ / "host/user/relief.ini"),
      "[RELIEF ColorSQ]\r\nAlt=0,0,9,1,1\r\nA=0,0,9,1,2\r\nB=0,0,9,1,3\r\nC=0,0,9,1,4\r\nD=0,0,9,1,5\r\n"
      "E=0,0,9,1,6\r\nG=0,0,9,1,8\r\n");
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);
}

// Contour tables (.rli) of other writers come in by the same rules: every
// line end, a table named again counted once with its later line, a name
// with a control character passed over.
TEST_F(ColouringInOvhostTest, ImportedContourTablesCountDistinctTablesOfAnyLineEnd) {
  test::writeBytes(home_ / "host/user/relief.ini", "[RELIEF Isolinien]\r\nalt=1,1,*\r\n");
  std::string repeated = "#Altivex Isotables 3.5\r\nA:1,2,*\r\n";
  for (int i = 0; i < 10000; ++i) repeated += "B:2,3,*\r\n";
  repeated += "A:5,6,*\r\n";
  test::writeBytes(home_ / "many.rli", repeated);
  test::writeBytes(home_ / "cr.rli", "#Altivex Isotables 3.5\rC:1,4,*\rD:1,5,*\r");
  test::writeBytes(home_ / "del.rli", "#Altivex Isotables 3.5\nE\x7f:1,7,*\nF:1,8,*\n");
  std::string script;
  for (const char* file : {"many.rli", "cr.rli", "del.rli"})
    script += "relief-isosq-import\n@file " + (home_ / file) + "\n";
  const std::string result = home_ / "isotables.dxf";
  const test::ProgramRun run = test::run_on_hillside(home_, script, result);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> reported = import_counts(run.output);
  EXPECT_EQ(reported, (std::vector<std::string>{"2", "2", "1"})) << run.output;
  EXPECT_EQ(test::readBytes(home_ / "host/user/relief.ini"),
            "[RELIEF Isolinien]\r\nalt=1,1,*\r\nA=5,6,*\r\nB=2,3,*\r\nC=1,4,*\r\nD=1,5,*\r\nF=1,8,*\r\n");
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);
}

}  // namespace
}  // namespace ov::terrain

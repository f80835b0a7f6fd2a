// The sections and profiles demonstration examples/relief/profiles.scr run
// through the console host on a copy of the sample hillside: the section
// A-B, the profile between two points, a polyline draped onto the surface,
// the longitudinal and the cross profiles driven through their dialogs.
// Judged by the printed answers, the saved drawing and the written files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"

namespace ov::terrain {
namespace {

using test::u8s;

class ProfilesInOvhostTest : public test::SurfaceFixture {
 protected:
  // The entities of a type with extended data of the application.
  static int count(const char* type, const char* application) {
    ResBufPtr filter(acutBuildList(RTDXF0, type, -3, 1001, application, 0));
    return test::count_selected(filter.get());
  }
};

TEST_F(ProfilesInOvhostTest, TheProfileScriptCutsDrapesAndPlotsTheHillside) {
  const std::string result = home_ / "profiles.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/profiles.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  // relief-prof prints its list: (station height) pairs from station 0.
  const std::size_t list = run.output.find("((0.0 ");
  EXPECT_NE(list, std::string::npos) << run.output;
  for (const std::string& line : {std::string("Profilschnitt erzeugen"), u8s(u8"Datei erstellt."),
                                  std::string("Profile zu berechnen"), std::string("Profile berechnet.")}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n---\n" << run.output;
  }

  // The section A-B and the two draped stretches are marked polylines.
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  EXPECT_EQ(count("POLYLINE", "DTMPRFL"), 3);
  const std::string prf = test::readBytes(home_ / "laengs.prf");
  EXPECT_EQ(prf.substr(0, 26),
            "Profildaten\r\nFl\xE4"
            "che:Hang\r\n");
  const std::string d66 = test::readBytes(home_ / "quer.d66");
  EXPECT_EQ(d66.substr(0, 2), "66");
  EXPECT_EQ(d66.substr(d66.size() - 4), "99\r\n");
  const std::string d45 = test::readBytes(home_ / "quer.d45");
  EXPECT_EQ(d45.substr(0, 20), "00                  ");
}

// relief-plsetseg with a relief.ini whose segment length no field can mean:
// the length offered is the default 5, said with a note, and the saved
// drawing holds the line split at every 5 m.
TEST_F(ProfilesInOvhostTest, TheSegmentationOffersTheDefaultForALengthOutOfRange) {
  const std::string script =
      "_3DPOLY\n0,-50,0\n20,-50,0\n\n"
      "relief-plsetseg\n10,-50\n\nN\n";
  for (const char* length : {"1e-9", "nan", "20abc", "abc"}) {
    SCOPED_TRACE(length);
    test::writeBytes(home_ / "host/user/relief.ini",
                     std::string("[RELIEF Profile]\r\nmaxseglength=") + length + "\r\n");
    const std::string result = home_ / "segmented.dxf";
    const test::ProgramRun run = test::run_on_hillside(home_, script, result);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[RELIEF Profile] maxseglength: kein Wert von 0.01 bis 10000, es gilt 5."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);
    EXPECT_EQ(test::reopen_saved(home_, result).status, 0);

    std::string error;
    ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
    std::vector<double> made;
    for (const ResBufPtr& line : test::entities_of("POLYLINE")) {
      if (test::group_text(line.get(), 8) != "0") continue;
      made.clear();
      ads_name vertex;
      std::copy(rb_find(-1, line.get())->resval.rlname, rb_find(-1, line.get())->resval.rlname + 2, vertex);
      while (acdbEntNext(vertex, vertex) == RTNORM) {
        ResBufPtr data(acdbEntGet(vertex));
        if (test::group_text(data.get(), 0) != "VERTEX") break;
        made.push_back(rb_find(10, data.get())->resval.rpoint[0]);
      }
    }
    EXPECT_EQ(made, (std::vector<double>{0, 5, 10, 15, 20}));
  }
}

}  // namespace
}  // namespace ov::terrain

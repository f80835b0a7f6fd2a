// The label-height buttons of three commands: a height chosen in the outside
// text-height module becomes the command's height, a cancel keeps it and
// shows no box.
#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "traffic/busbays/BusBay.h"
#include "traffic/curves/CompoundCurve.h"
#include "traffic/stationing/Deployment.h"
#include "traffic/tests/CommandFixture.h"

namespace {

using Pick = void (*)(double&, std::uint32_t);

template <trf::Command command>
class TextHeightPickTest : public trf::test::CommandFixture<command> {
 protected:
  // The height after the button, with the module answering `answer` ("" cancels).
  static double picked(Pick pick, const char* answer) {
    ov::ScopedScriptedDriver driver;
    driver->outside(answer);
    double height = 2.5;
    pick(height, 0x0000FF);
    EXPECT_EQ(driver->pending(), 0u);
    return height;
  }
  // Heights the module may answer that no text can have: said with the
  // values a height takes, and the height stays.
  static void refusesHeightsNoTextHas(Pick pick) {
    for (const char* answer : {"0", "-1", "1e-9", "1e300", "inf", "nan"}) {
      ov::ScopedScriptedDriver driver;
      driver->outside(answer).box(IDOK);
      double height = 2.5;
      pick(height, 0x0000FF);
      EXPECT_EQ(height, 2.5) << answer;
      EXPECT_EQ(driver->pending(), 0u) << answer;
      EXPECT_TRUE(
          ov::transcript().contains(ov::TranscriptKind::MessageBox, "Erlaubt sind Werte von 0.001 … 100000"))
          << answer;
    }
  }
};

using CurveHeightTest = TextHeightPickTest<trf::Command::ElCurve>;
using DeploymentHeightTest = TextHeightPickTest<trf::Command::Deployment>;
using BusBayHeightTest = TextHeightPickTest<trf::Command::BusBay>;

TEST_F(CurveHeightTest, ChosenHeightIsTakenACancelKeepsIt) {
  EXPECT_DOUBLE_EQ(picked(trf::pickElCurveTextHeight, "4.5"), 4.5);
  EXPECT_DOUBLE_EQ(picked(trf::pickElCurveTextHeight, ""), 2.5);
  refusesHeightsNoTextHas(trf::pickElCurveTextHeight);
}

TEST_F(DeploymentHeightTest, ChosenHeightIsTakenACancelKeepsIt) {
  EXPECT_DOUBLE_EQ(picked(trf::getDeployTextHeight, "0.75"), 0.75);
  EXPECT_DOUBLE_EQ(picked(trf::getDeployTextHeight, ""), 2.5);
  refusesHeightsNoTextHas(trf::getDeployTextHeight);
}

TEST_F(BusBayHeightTest, ChosenHeightIsTakenACancelKeepsIt) {
  EXPECT_DOUBLE_EQ(picked(trf::askBusBayTextHeight, "1.25"), 1.25);
  EXPECT_DOUBLE_EQ(picked(trf::askBusBayTextHeight, ""), 2.5);
  refusesHeightsNoTextHas(trf::askBusBayTextHeight);
}

}  // namespace

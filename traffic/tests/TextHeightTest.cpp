// The label-height buttons of three commands: a height chosen in the outside
// text-height module becomes the command's height, a cancel keeps it and
// shows no box.
#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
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
};

using CurveHeightTest = TextHeightPickTest<trf::Command::ElCurve>;
using DeploymentHeightTest = TextHeightPickTest<trf::Command::Deployment>;
using BusBayHeightTest = TextHeightPickTest<trf::Command::BusBay>;

TEST_F(CurveHeightTest, ChosenHeightIsTakenACancelKeepsIt) {
  EXPECT_DOUBLE_EQ(picked(trf::pickElCurveTextHeight, "4.5"), 4.5);
  EXPECT_DOUBLE_EQ(picked(trf::pickElCurveTextHeight, ""), 2.5);
}

TEST_F(DeploymentHeightTest, ChosenHeightIsTakenACancelKeepsIt) {
  EXPECT_DOUBLE_EQ(picked(trf::getDeployTextHeight, "0.75"), 0.75);
  EXPECT_DOUBLE_EQ(picked(trf::getDeployTextHeight, ""), 2.5);
}

TEST_F(BusBayHeightTest, ChosenHeightIsTakenACancelKeepsIt) {
  EXPECT_DOUBLE_EQ(picked(trf::askBusBayTextHeight, "1.25"), 1.25);
  EXPECT_DOUBLE_EQ(picked(trf::askBusBayTextHeight, ""), 2.5);
}

}  // namespace

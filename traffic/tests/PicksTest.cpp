// Distances given at the commands' prompts, picked or typed: one that no
// road has is said with the values its field takes and not taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "traffic/curves/CompoundCurve.h"
#include "traffic/roundabouts/CircleConnection.h"
#include "traffic/stationing/Deployment.h"
#include "traffic/tests/CommandFixture.h"

namespace {

using PicksTest = trf::test::CommandFixture<trf::Command::ElCurve>;

// Each pick function is given a base point and a typed distance, and works on a variable that
// already holds 7.5. A refused distance must leave that value as it was and show a box with the
// allowed range; a valid one must replace it. The driver's empty queue shows that a refusal ends
// the pick after its box, without a second prompt.
TEST_F(PicksTest, DistancesNoRoadHasAreRefused) {
  const struct {
    const char* name;
    std::function<void(double&)> pick;
    const char* range;
    // The cross-line length may be 0, so 1e-9 is missing from its list, while both radii begin at
    // 0.001.
    std::vector<const char*> refused;
  } picks[] = {
      {"compound-curve radius",
       [](double& v) { trf::pickElCurveRadius(v, 1); },
       "0.001 … 100000",
       {"1e-9", "100001", "1e300"}},
      {"connection radius",
       [](double& v) { trf::pickConnectionRadius(v, true); },
       "0.001 … 100000",
       {"1e-9", "100001", "1e300"}},
      {"cross-line length",
       [](double& v) { trf::pickCrossLineLength(v, true); },
       "0 … 100000",
       {"100001", "1e300"}},
  };
  for (const auto& p : picks) {
    for (const char* typed : p.refused) {
      // A new driver for each input keeps leftover answers from reaching the next one.
      ov::ScopedScriptedDriver driver;
      driver->pick(0, 0).type(typed).box(IDOK);
      double value = 7.5;
      p.pick(value);
      EXPECT_EQ(value, 7.5) << p.name << " " << typed;
      EXPECT_EQ(driver->pending(), 0u) << p.name << " " << typed;
      EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                            std::string("Erlaubt sind Werte von ") + p.range))
          << p.name << " " << typed;
    }
    // A distance the field takes is taken.
    ov::ScopedScriptedDriver driver;
    driver->pick(0, 0).type("12.5");
    double value = 7.5;
    p.pick(value);
    EXPECT_EQ(value, 12.5) << p.name;
  }
}

}  // namespace

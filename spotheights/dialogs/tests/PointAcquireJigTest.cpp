// Picking one of three points in their vertical plane: which point triples
// are refused, where a cursor sample lands in each mode (projection,
// neighbour clamps, kept heights), what the drag draws, and how Enter,
// Escape and a repeated cursor end or skip a sample.
#include "spotheights/dialogs/PointAcquireJig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/HostVars.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

const AcGePoint3d kP1(0, 0, 10), kP2(10, 0, 12), kP3(20, 0, 11);
const AcGePoint3d kUntouched(-99, -99, -99);

class PointAcquireJigTest : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    hostvars::setPoint("VIEWDIR", {0, 0, 1});
    transcript().clear();
  }

  // One pick: the cursor samples, then Enter.
  AcGePoint3d pick(int target, int mode, const std::vector<AcGePoint3d>& samples, int* result = nullptr) {
    for (const AcGePoint3d& s : samples) driver_->drag(s.x, s.y, s.z);
    driver_->enter();
    AcGePoint3d out = kUntouched;
    const int r = jig_.acquire(kP1, kP2, kP3, target, mode, out);
    if (result) *result = r;
    return out;
  }

  std::vector<std::string> graphics() const { return transcript().texts(TranscriptKind::Graphics); }

  CPointAcquireJig jig_;
};

TEST_F(PointAcquireJigTest, TriplesAndArgumentsOutsideTheRulesAreRefusedUntouched) {
  struct Case {
    const char* what;
    AcGePoint3d p1, p2, p3;
    int target, mode;
  } cases[] = {
      {"p2 as far from p1 as p3 is", {0, 0, 0}, {20, 0, 5}, {20, 0, 0}, 2, 1},
      {"p2 beyond p1", {0, 0, 0}, {-5, 0, 0}, {20, 0, 0}, 2, 1},
      {"slanted plane, p2 off the line", {0, 0, 0}, {10, 1, 5}, {20, 0, 0}, 2, 1},
      {"one plan position", {5, 5, 0}, {5, 5, 1}, {5, 5, 2}, 2, 1},
      {"mode 0", kP1, kP2, kP3, 2, 0},
      {"mode 4", kP1, kP2, kP3, 2, 4},
      {"target 0", kP1, kP2, kP3, 0, 1},
      {"target 4", kP1, kP2, kP3, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript().clear();
    AcGePoint3d out = kUntouched;
    EXPECT_EQ(jig_.acquire(c.p1, c.p2, c.p3, c.target, c.mode, out), RTERROR);
    EXPECT_EQ(out, kUntouched);
    EXPECT_TRUE(transcript().entries().empty()) << transcript().dump();
  }
}

TEST_F(PointAcquireJigTest, ASlantedLineIsPickedInTheVerticalPlaneThroughIt) {
  // The plan view sees that plane edge-on: the cursor drops onto its trace.
  driver_->drag(10, 0, 7).enter();
  AcGePoint3d out;
  ASSERT_EQ(jig_.acquire({0, 0, 0}, {10, 10, 5}, {20, 20, 10}, 2, CPointAcquireJig::kInPlane, out), RTNORM);
  EXPECT_TRUE(out.isEqualTo({5, 5, 7})) << out.x << "," << out.y << "," << out.z;
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Specify a point:"));
}

TEST_F(PointAcquireJigTest, EachModeClampsAndKeepsWhatItShould) {
  struct Case {
    const char* what;
    int target, mode;
    AcGePoint3d cursor, expected;
  } cases[] = {
      {"along: p1 dragged past p2 stops there at p1's height", 1, 1, {15, 3, 50}, {10, 0, 10}},
      {"along: p1 short of p2", 1, 1, {4, 3, 50}, {4, 0, 10}},
      {"along: p1 away from p2", 1, 1, {-5, 2, 1}, {-5, 0, 10}},
      {"along: p3 dragged past p2", 3, 1, {2, 0, 0}, {10, 0, 11}},
      {"along: p2 past p1", 2, 1, {-3, 1, 0}, {0, 0, 12}},
      {"along: p2 past p3", 2, 1, {30, 1, 0}, {20, 0, 12}},
      {"in plane: p2 past p3 keeps the projected height", 2, 2, {25, 0, 7}, {20, 0, 7}},
      {"in plane: p2 between", 2, 2, {13, -4, 7}, {13, 0, 7}},
      {"in plane: p1 past p2", 1, 2, {12, 0, 3}, {10, 0, 3}},
      {"height: p2 keeps its plan position", 2, 3, {3, 2, 30}, {10, 0, 30}},
      {"height: no clamp for p1", 1, 3, {-50, 0, 30}, {0, 0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int result = 0;
    const AcGePoint3d out = pick(c.target, c.mode, {c.cursor}, &result);
    EXPECT_EQ(result, RTNORM);
    EXPECT_TRUE(out.isEqualTo(c.expected)) << out.x << "," << out.y << "," << out.z;
  }
}

TEST_F(PointAcquireJigTest, AViewAwayFromEdgeOnProjectsAlongTheView) {
  struct Case {
    const char* what;
    AcGePoint3d viewDir, cursor, expected;
  } cases[] = {
      // 45 degrees down onto the plane y = 0: the cursor slides along the view.
      {"from the front and above", {0, -1, 1}, {5, -10, 0}, {5, 0, -10}},
      // About 84 degrees from the plane's normal: orthogonal.
      {"nearly edge-on", {0, -1, 10}, {5, -10, 0}, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hostvars::setPoint("VIEWDIR", {c.viewDir.x, c.viewDir.y, c.viewDir.z});
    const AcGePoint3d out = pick(2, CPointAcquireJig::kInPlane, {c.cursor});
    EXPECT_TRUE(out.isEqualTo(c.expected)) << out.x << "," << out.y << "," << out.z;
  }
}

// The vectors of one "grdraw A to B colour N" entry.
struct Vector {
  AcGePoint3d a, b;
  int colour = 0;
};
std::vector<Vector> vectorsOf(const std::vector<std::string>& texts) {
  std::vector<Vector> out;
  for (const std::string& t : texts) {
    Vector v;
    if (std::sscanf(t.c_str(), "grdraw %lf,%lf,%lf to %lf,%lf,%lf colour %d", &v.a.x, &v.a.y, &v.a.z, &v.b.x,
                    &v.b.y, &v.b.z, &v.colour) == 7)
      out.push_back(v);
  }
  return out;
}

TEST_F(PointAcquireJigTest, RubberLinesToBothNeighboursAndACrossOfTwoPercentOfTheView) {
  pick(2, CPointAcquireJig::kInPlane, {{13, 0, 7}});
  const std::vector<Vector> drawn = vectorsOf(graphics());
  // The sample: two yellow lines, then the cross; the final Enter repeats it.
  ASSERT_GE(drawn.size(), 4u) << transcript().dump();
  EXPECT_EQ(drawn[0].colour, 2);
  EXPECT_TRUE(drawn[0].a.isEqualTo(kP3) && drawn[0].b.isEqualTo({13, 0, 7}));
  EXPECT_EQ(drawn[1].colour, 2);
  EXPECT_TRUE(drawn[1].a.isEqualTo(kP1) && drawn[1].b.isEqualTo({13, 0, 7}));
  const double arm = 297 * 0.02;  // VIEWSIZE at its default
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i].colour, 3);
    EXPECT_NEAR(drawn[i].a.distanceTo(drawn[i].b), 2 * arm, 1e-9);
    EXPECT_TRUE(
        drawn[i].a.isEqualTo(AcGePoint3d(26, 0, 14) - (drawn[i].b - AcGePoint3d::kOrigin)));  // centred
    // In the plane of the three points.
    EXPECT_NEAR(drawn[i].a.y, 0, 1e-9);
    EXPECT_NEAR(drawn[i].b.y, 0, 1e-9);
  }
  EXPECT_NEAR((drawn[2].b - drawn[2].a).dotProduct(drawn[3].b - drawn[3].a), 0, 1e-9);
  // Everything temporary is wiped at the end.
  EXPECT_EQ(graphics().back(), "redraw");
}

TEST_F(PointAcquireJigTest, EnterKeepsTheLastSampleAndEscapeCancels) {
  int result = 0;
  EXPECT_TRUE(pick(2, CPointAcquireJig::kInPlane, {{12, 0, 1}, {14, 0, 2}}, &result).isEqualTo({14, 0, 2}));
  EXPECT_EQ(result, RTNORM);

  driver_->drag(12, 0, 1).cancel();
  AcGePoint3d out = kUntouched;
  EXPECT_EQ(jig_.acquire(kP1, kP2, kP3, 2, CPointAcquireJig::kInPlane, out), RTCAN);
  EXPECT_EQ(out, kUntouched);
}

TEST_F(PointAcquireJigTest, ARepeatedCursorIsNoChangeEvenAcrossPicks) {
  const auto samplesShown = [&] {
    int n = 0;
    for (const std::string& g : graphics()) n += g.rfind("drag ", 0) == 0;
    return n;
  };
  pick(2, CPointAcquireJig::kInPlane, {{11, 0, 5}, {11, 0, 5}});
  EXPECT_EQ(samplesShown(), 1);
  transcript().clear();
  // Another jig whose first sample is where the last pick ended.
  CPointAcquireJig other;
  driver_->drag(11, 0, 5).enter();
  AcGePoint3d out;
  ASSERT_EQ(other.acquire(kP1, kP2, kP3, 2, CPointAcquireJig::kInPlane, out), RTNORM);
  EXPECT_EQ(samplesShown(), 0);
}

}  // namespace
}  // namespace ov::test

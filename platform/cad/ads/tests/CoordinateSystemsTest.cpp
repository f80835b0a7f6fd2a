/*
 * Converts points and displacements with acedTrans, acdbWcs2Ucs and acdbUcs2Wcs and compares the
 * results with values worked out by hand. Systems are named by a code (0 world, 1 user, 2 display,
 * 3 paper), by a normal or by an entity name. User and display systems come from drawing
 * variables, so the fixture makes its own table current and the tests write to it before
 * converting. Entity normals and the paper view come from callbacks that a test installs itself.
 */
#include "platform/cad/ads/CoordinateSystems.h"

#include "platform/cad/ads/SysVars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ov::ResBufPtr;

// A point to pass in place (a temporary array cannot decay to a pointer).
struct Pt {
  ads_point v;
};

class CoordinateSystemsTest : public testing::Test {
 protected:
  void SetUp() override { ov::setCurrentSysVars(&table_); }
  void TearDown() override {
    // The table is a member of the fixture and dies with it, so the current pointer must be
    // cleared first. The two callbacks would otherwise stay set for later tests, and
    // RefusedArguments relies on no callback knowing its entity.
    ov::setCurrentSysVars(nullptr);
    ov::setEntityNormalProvider(nullptr);
    ov::setPaperSpaceViewProvider(nullptr);
  }

  void setPoint(const char* name, double x, double y, double z) {
    ov::SysVarValue v;
    v.point = {x, y, z};
    ASSERT_EQ(table_.assign(name, v), RTNORM) << name;
  }

  // A user system turned 90° about Z and moved to (10, 20, 5), and an
  // oblique view with a little twist.
  void useTiltedSystems() {
    setPoint("UCSORG", 10, 20, 5);
    setPoint("UCSXDIR", 0, 1, 0);
    setPoint("UCSYDIR", -1, 0, 0);
    setPoint("VIEWDIR", 1, -1, 1);
    setPoint("TARGET", 3, 4, 0);
    ov::SysVarValue twist;
    twist.real = 0.3;
    ASSERT_EQ(table_.assign("VIEWTWIST", twist), RTNORM);
  }

  // The last 0 ends the argument list; the c before it is read as the value of RTSHORT, so code(0)
  // still gives one buffer. A temporary result lives until the end of the full call, which is why
  // the tests can pass code(1).get() directly.
  static ResBufPtr code(int c) { return ResBufPtr(acutBuildList(RTSHORT, c, 0)); }
  static ResBufPtr normal(double x, double y, double z) {
    const double n[3] = {x, y, z};
    return ResBufPtr(acutBuildList(RT3DPOINT, n, 0));
  }

  static void expectPoint(const ads_point p, double x, double y, double z, const std::string& what) {
    EXPECT_NEAR(p[0], x, 1e-9) << what;
    EXPECT_NEAR(p[1], y, 1e-9) << what;
    EXPECT_NEAR(p[2], z, 1e-9) << what;
  }

  ov::SysVarTable table_;
};

TEST_F(CoordinateSystemsTest, UserSystemPointsAndDisplacements) {
  useTiltedSystems();
  const ads_point p = {1, 0, 0};
  ads_point r;
  // The point lies one unit along the user X axis, which is world Y, so the origin gives 10, 20 +
  // 1, 5. With the displacement flag set the origin is left out and only 0, 1, 0 remains.
  ASSERT_EQ(acedTrans(p, code(1).get(), code(0).get(), 0, r), RTNORM);
  expectPoint(r, 10, 21, 5, "UCS point to WCS");
  ASSERT_EQ(acedTrans(p, code(1).get(), code(0).get(), 1, r), RTNORM);
  expectPoint(r, 0, 1, 0, "UCS displacement to WCS");
  ASSERT_TRUE(acdbWcs2Ucs(Pt{{10, 21, 5}}.v, r, false));
  expectPoint(r, 1, 0, 0, "acdbWcs2Ucs");
  ASSERT_TRUE(acdbUcs2Wcs(p, r, true));
  expectPoint(r, 0, 1, 0, "acdbUcs2Wcs displacement");
}

TEST_F(CoordinateSystemsTest, ArbitraryAxisObjectSystems) {
  const ads_point p = {1, 2, 3};
  const double s = 1 / std::sqrt(2.0);
  // The result is 1·X + 2·Y + 3·N for the derived axes. For the normal 1,1,0 the unit N is (s, s,
  // 0), X = Z x N = (-s, s, 0) and Y = N x X = (0, 0, 1), which gives (-s + 3s, s + 3s, 2).
  struct Case {
    double n[3];
    double expected[3];  // p in world coordinates
  } cases[] = {
      {{0, 0, 1}, {1, 2, 3}},    {{0, 0, 5}, {1, 2, 3}},  // length does not matter
      {{0, 0, -1}, {-1, 2, -3}},                          // near Z: X from world Y x N
      {{1, 0, 0}, {3, 1, 2}},                             // otherwise X from world Z x N
      {{0, 1, 0}, {-1, 3, 2}},   {{1, 1, 0}, {-s + 2 * 0 + 3 * s, s + 3 * s, 2}},
      {{0.01, 0, 1}, {0, 0, 0}},  // checked below against the rule
  };
  for (const auto& c : cases) {
    ads_point r, back;
    ResBufPtr ecs = normal(c.n[0], c.n[1], c.n[2]);
    ASSERT_EQ(acedTrans(p, ecs.get(), code(0).get(), 0, r), RTNORM);
    const std::string what =
        std::to_string(c.n[0]) + "," + std::to_string(c.n[1]) + "," + std::to_string(c.n[2]);
    if (c.n[0] == 0.01) {
      // |Nx| < 1/64 of the length: X axis = world Y x N, so it has no Y part.
      ads_point x;
      ASSERT_EQ(acedTrans(Pt{{1, 0, 0}}.v, ecs.get(), code(0).get(), 1, x), RTNORM);
      // The other rule, world Z x N, would give X = (0, 1, 0) for this normal, so these two checks
      // tell the branches apart.
      EXPECT_NEAR(x[1], 0, 1e-15);
      EXPECT_GT(x[0], 0.99);
    } else {
      expectPoint(r, c.expected[0], c.expected[1], c.expected[2], what);
    }
    // For the 0.01 normal this is the only check of the whole point, as its expected values are
    // not compared.
    ASSERT_EQ(acedTrans(r, code(0).get(), ecs.get(), 0, back), RTNORM);
    expectPoint(back, 1, 2, 3, "round trip " + what);
  }
}

TEST_F(CoordinateSystemsTest, DisplaySystemFollowsTheView) {
  ads_point r;
  // Plan view on the world: display coordinates are world coordinates.
  ASSERT_EQ(acedTrans(Pt{{4, 5, 6}}.v, code(2).get(), code(0).get(), 0, r), RTNORM);
  expectPoint(r, 4, 5, 6, "plan view");

  setPoint("VIEWDIR", 1, -1, 1);
  // Converting a unit axis as a displacement yields the axis itself, free of the view target. Here
  // it is 1,-1,1 divided by its length, the square root of 3.
  ASSERT_EQ(acedTrans(Pt{{0, 0, 1}}.v, code(2).get(), code(0).get(), 1, r), RTNORM);
  const double k = 1 / std::sqrt(3.0);
  expectPoint(r, k, -k, k, "display Z is the view direction");
  ASSERT_EQ(acedTrans(Pt{{1, 0, 0}}.v, code(2).get(), code(0).get(), 1, r), RTNORM);
  EXPECT_NEAR(r[2], 0, 1e-12) << "display X stays level";
}

TEST_F(CoordinateSystemsTest, RoundTripsBetweenEverySystem) {
  useTiltedSystems();
  // Only entity 42 has a normal. Its length is about 0.96, so the round trips also cover a normal
  // that is not a unit vector.
  ov::setEntityNormalProvider([](const ads_name e, double n[3]) {
    if (e[0] != 42) return false;
    n[0] = 0.2, n[1] = -0.5, n[2] = 0.8;
    return true;
  });
  ov::setPaperSpaceViewProvider([](ov::PaperSpaceView& v) {
    v.scale = 0.02;
    v.dcsCentre[0] = 100, v.dcsCentre[1] = 50;
    v.paperCentre[0] = 200, v.paperCentre[1] = 150;
    return true;
  });
  const std::int64_t entity[2] = {42, 0};
  std::vector<ResBufPtr> systems;
  // Paper space (3) stays out of the list because it converts only to and from display; pairing it
  // with the others would fail the loop.
  for (int c = 0; c <= 2; ++c) systems.push_back(code(c));
  systems.push_back(normal(0, 0, -1));
  systems.push_back(ResBufPtr(acutBuildList(RTENAME, entity, 0)));
  const ads_point p = {7.5, -3.25, 12};
  for (const auto& from : systems)
    for (const auto& to : systems)
      for (int disp = 0; disp <= 1; ++disp) {
        ads_point mid, back;
        const std::string what = ov::rbToString(from.get()) + " -> " + ov::rbToString(to.get());
        ASSERT_EQ(acedTrans(p, from.get(), to.get(), disp, mid), RTNORM) << what;
        ASSERT_EQ(acedTrans(mid, to.get(), from.get(), disp, back), RTNORM) << what;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-9) << what;
      }

  // Paper space goes through the display system only.
  ads_point ps, back;
  // The offset from the display centre is scaled and added to the paper centre: (110 - 100) * 0.02
  // + 200 = 200.2, and (50 - 50) * 0.02 + 150 = 150.
  ASSERT_EQ(acedTrans(Pt{{110, 50, 0}}.v, code(2).get(), code(3).get(), 0, ps), RTNORM);
  expectPoint(ps, 200.2, 150, 0, "display to paper");
  ASSERT_EQ(acedTrans(ps, code(3).get(), code(2).get(), 0, back), RTNORM);
  expectPoint(back, 110, 50, 0, "paper to display");
  EXPECT_EQ(acedTrans(ps, code(3).get(), code(0).get(), 0, back), RTERROR);
}

TEST_F(CoordinateSystemsTest, RefusedArguments) {
  const ads_point p = {1, 2, 3};
  // These values are a marker: the last check shows that none of the refused calls wrote to the
  // result.
  ads_point r = {9, 9, 9};
  const std::int64_t unknown[2] = {7, 0};
  ResBufPtr entity(acutBuildList(RTENAME, unknown, 0));
  ResBufPtr text(acutBuildList(RTSTR, "WCS", 0));
  EXPECT_EQ(acedTrans(p, code(4).get(), code(0).get(), 0, r), RTERROR);
  EXPECT_EQ(acedTrans(p, text.get(), code(0).get(), 0, r), RTERROR);
  EXPECT_EQ(acedTrans(p, normal(0, 0, 0).get(), code(0).get(), 0, r), RTERROR);
  EXPECT_EQ(acedTrans(p, entity.get(), code(0).get(), 0, r), RTERROR);  // no database answers
  EXPECT_EQ(acedTrans(p, nullptr, code(0).get(), 0, r), RTERROR);
  // UCSYDIR is changed only after this call, so the NaN is what gets refused here and not the user
  // system.
  EXPECT_EQ(acedTrans(Pt{{NAN, 0, 0}}.v, code(0).get(), code(1).get(), 0, r), RTERROR);
  setPoint("UCSYDIR", 2, 0, 0);  // parallel to X: no system
  EXPECT_EQ(acedTrans(p, code(1).get(), code(0).get(), 0, r), RTERROR);
  expectPoint(r, 9, 9, 9, "result untouched");
}

}  // namespace

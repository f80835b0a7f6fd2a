// PEDIT, BREAK and LINETYPE as the terrain module's contour commands call
// them: an (entity point) pick list at the object prompt, spline fit and
// decurve, a gap broken into polylines and splines, linetypes loaded from a
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBufSearch.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Selection.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

class PolylineCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerStandardHostCommands();
    acDocManager->ovCloseAll();
    doc = acDocManager->ovNewDocument("Test.dwg");
    transcript().clear();
    CommandLineInput::instance().clearPending();
  }
  void TearDown() override {
    cancelActiveHostCommand();
    CommandLineInput::instance().clearPending();
    acDocManager->ovCloseAll();
  }

  // A contour-like polyline on layer ISO with extended data, colour 3.
  void makeLightweight(const std::vector<std::pair<double, double>>& points, bool closed, ads_name made) {
    acdbRegApp("DTMISO");
    ResBufPtr list(acutBuildList(RTDXF0, "LWPOLYLINE", 8, "ISO", 62, 3, 100, "AcDbPolyline", 90,
                                 static_cast<int>(points.size()), 70, closed ? 1 : 0, 38, 7.0, 0));
    resbuf* tail = list.get();
    while (tail->rbnext) tail = tail->rbnext;
    for (auto [x, y] : points) {
      const double p[3] = {x, y, 0.0};
      tail->rbnext = acutBuildList(10, p, 0);
      tail = tail->rbnext;
    }
    tail->rbnext = acutBuildList(-3, 1001, "DTMISO", 1040, 7.0, 0);
    ASSERT_EQ(acdbEntMake(list.get()), RTNORM);
    acdbEntLast(made);
  }

  static std::vector<ResBufPtr> all(const char* type) {
    std::vector<ResBufPtr> lists;
    ResBufPtr filter(acutBuildList(RTDXF0, type, 0));
    ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
    ads_name ss;
    if (acedSSGet("_X", nullptr, nullptr, filter.get(), ss) != RTNORM) return lists;
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    for (std::int32_t i = 0; i < n; ++i) {
      ads_name e;
      acedSSName(ss, i, e);
      lists.emplace_back(acdbEntGetX(e, apps.get()));
    }
    acedSSFree(ss);
    return lists;
  }
  static std::vector<std::array<double, 3>> points(const resbuf* list, int code) {
    std::vector<std::array<double, 3>> out;
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == code)
        out.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
    return out;
  }
  static bool hasExtendedData(const resbuf* list) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 1040 && rb->resval.rreal == 7.0) return true;
    return false;
  }
  static std::string text(const resbuf* list, int code) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == code) return rb->resval.rstring;
    return {};
  }

  AcApDocument* doc = nullptr;
};

// The gap of an open polyline: the part between the two points goes, two
// polylines stay, each with layer, colour and extended data.
TEST_F(PolylineCommandsTest, BreakAnOpenAndAClosedPolyline) {
  ads_name line;
  makeLightweight({{0, 0}, {10, 0}, {20, 0}}, false, line);
  const double first[3] = {4, 1, 0}, second[3] = {13, -1, 0};
  ASSERT_EQ(
      acedCommand(RTSTR, "._break", RTLB, RTENAME, line, RT3DPOINT, first, RTLE, RT3DPOINT, second, RTNONE),
      RTNORM);
  auto lists = all("LWPOLYLINE");
  ASSERT_EQ(lists.size(), 2u);
  using P = std::vector<std::array<double, 3>>;
  EXPECT_EQ(points(lists[0].get(), 10), (P{{0, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(points(lists[1].get(), 10), (P{{13, 0, 0}, {20, 0, 0}}));
  for (const auto& l : lists) {
    EXPECT_EQ(text(l.get(), 8), "ISO");
    EXPECT_TRUE(hasExtendedData(l.get()));
  }

  // Closed: the part from the first point to the second in the polyline's
  // own direction goes; one open polyline stays.
  ads_name ring;
  makeLightweight({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, ring);
  const double a[3] = {5, 0, 0}, b[3] = {10, 5, 0};
  ASSERT_EQ(acedCommand(RTSTR, "._break", RTLB, RTENAME, ring, RT3DPOINT, a, RTLE, RT3DPOINT, b, RTNONE),
            RTNORM);
  lists = all("LWPOLYLINE");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(points(lists[2].get(), 10), (P{{10, 5, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {5, 0, 0}}));
  EXPECT_EQ(ov::rbFind(lists[2].get(), 70)->resval.rint & 1, 0);
}

// Spline fit turns a lightweight polyline into a 2D polyline of frame and
// fit vertices through the ends; "LÖ" takes the fit off again.
TEST_F(PolylineCommandsTest, SplineFitAndDecurve) {
  ads_name line;
  makeLightweight({{0, 0}, {10, 10}, {20, 0}, {30, 10}}, false, line);
  hostvars::setInteger("SPLINETYPE", 6);
  ASSERT_EQ(acedCommand(RTSTR, "_PEDIT", RTENAME, line, RTSTR, "_lt", RTSTR, "_on", RTSTR, "_spl", RTSTR, "",
                        RTNONE),
            RTNORM);
  EXPECT_TRUE(all("LWPOLYLINE").empty());
  auto polylines = all("POLYLINE");
  ASSERT_EQ(polylines.size(), 1u);
  const resbuf* head = polylines[0].get();
  EXPECT_EQ(ov::rbFind(head, 70)->resval.rint & (4 | 128), 4 | 128);
  EXPECT_EQ(ov::rbFind(head, 75)->resval.rint, 6);
  EXPECT_TRUE(hasExtendedData(head));
  EXPECT_EQ(text(head, 8), "ISO");
  std::vector<int> flags;
  std::vector<std::array<double, 3>> fit;
  ads_name at, next;
  acdbEntLast(at);  // the SEQEND; walk from the polyline instead
  ResBufPtr filter(acutBuildList(RTDXF0, "POLYLINE", 0));
  ads_name ss;
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
  acedSSName(ss, 0, at);
  acedSSFree(ss);
  while (acdbEntNext(at, next) == RTNORM) {
    ResBufPtr v(acdbEntGet(next));
    if (text(v.get(), 0) != "VERTEX") break;
    const int f = ov::rbFind(v.get(), 70)->resval.rint;
    flags.push_back(f);
    if (f & 8) fit.push_back(points(v.get(), 10)[0]);
    at[0] = next[0];
    at[1] = next[1];
  }
  EXPECT_EQ(std::count(flags.begin(), flags.end(), 16), 4);
  ASSERT_GE(fit.size(), 10u);
  EXPECT_NEAR(fit.front()[0], 0, 1e-9);
  EXPECT_NEAR(fit.back()[0], 30, 1e-9);
  EXPECT_NEAR(fit.front()[2], 7, 1e-9);  // at the elevation

  ResBufPtr poly(acutBuildList(RTDXF0, "POLYLINE", 0));
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, poly.get(), ss), RTNORM);
  acedSSName(ss, 0, at);
  acedSSFree(ss);
  ASSERT_EQ(
      acedCommand(RTSTR, "_PEDIT", RTENAME, at, RTSTR, "_lt", RTSTR, "_on", RTSTR, u8"LÖ", RTSTR, "", RTNONE),
      RTNORM);
  polylines = all("POLYLINE");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(ov::rbFind(polylines[0].get(), 70)->resval.rint & 4, 0);
  EXPECT_TRUE(hasExtendedData(polylines[0].get()));
}

// A spline keeps its shape outside the gap: the fit points there stay.
TEST_F(PolylineCommandsTest, BreakASpline) {
  acdbRegApp("DTMISO");
  const double p[5][3] = {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {30, 5, 0}, {40, 0, 0}};
  ResBufPtr list(acutBuildList(RTDXF0, "SPLINE", 8, "ISO", 100, "AcDbSpline", 70, 8, 71, 3, 11, p[0], 11,
                               p[1], 11, p[2], 11, p[3], 11, p[4], -3, 1001, "DTMISO", 1040, 7.0, 0));
  ASSERT_EQ(acdbEntMake(list.get()), RTNORM);
  ads_name spline;
  acdbEntLast(spline);
  const double a[3] = {19, 0, 0}, b[3] = {21, 0, 0};
  ASSERT_EQ(acedCommand(RTSTR, "._break", RTLB, RTENAME, spline, RT3DPOINT, a, RTLE, RT3DPOINT, b, RTNONE),
            RTNORM);
  auto lists = all("SPLINE");
  ASSERT_EQ(lists.size(), 2u);
  const auto head = points(lists[0].get(), 11);
  const auto tail = points(lists[1].get(), 11);
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[1], (std::array<double, 3>{10, 5, 0}));
  EXPECT_LT(head[2][0], 20.0);
  EXPECT_GT(tail[0][0], 20.0);
  EXPECT_EQ(tail.back(), (std::array<double, 3>{40, 0, 0}));
  EXPECT_TRUE(hasExtendedData(lists[1].get()));
}

TEST_F(PolylineCommandsTest, LinetypeLoadsFromAFile) {
  ov::test::ScratchFolder folder;
  const std::string file = folder / "eigen.lin";
  std::ofstream(file)
      << ";; test\r\n*STRICHPUNKT,Strichpunkt\r\nA,0.5,-0.25,0,-0.25\r\n*PUNKT,Punkt\r\nA,0,-0.25\r\n";
  ASSERT_EQ(acedCommand(RTSTR, "_LINETYPE", RTSTR, "_Load", RTSTR, "STRICH*", RTSTR, file.c_str(), RTSTR, "",
                        RTNONE),
            RTNORM);
  ResBufPtr record(acdbTblSearch("LTYPE", "STRICHPUNKT", 0));
  ASSERT_TRUE(record);
  EXPECT_DOUBLE_EQ(ov::rbFind(record.get(), 40)->resval.rreal, 1.0);
  std::vector<double> dashes;
  for (const resbuf* rb = record.get(); rb; rb = rb->rbnext)
    if (rb->restype == 49) dashes.push_back(rb->resval.rreal);
  EXPECT_EQ(dashes, (std::vector<double>{0.5, -0.25, 0, -0.25}));
  EXPECT_FALSE(ResBufPtr(acdbTblSearch("LTYPE", "PUNKT", 0)));

  // The shipped file by default.
  ASSERT_EQ(acedCommand(RTSTR, "_LINETYPE", RTSTR, "_Load", RTSTR, "PUNKT", RTSTR, "", RTSTR, "", RTNONE),
            RTNORM);
  EXPECT_TRUE(ResBufPtr(acdbTblSearch("LTYPE", "PUNKT", 0)));
}

}  // namespace
}  // namespace ov

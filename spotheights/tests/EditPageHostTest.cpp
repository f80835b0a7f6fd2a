// The EDIT page of OVAX_3Dfall in the console host, judged by the drawing
// ovhost saves and by 3Dfall.INI: one height for several points, their
// texts turned and scaled, and a chain edited between its end points.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

struct Attribute {
  std::string text;
  AcGePoint3d position;
  double rotation = 0.0;
  double height = 0.0;
};

struct PointBlock {
  std::string handle;
  AcGePoint3d position;
  std::map<std::string, Attribute> attributes;  // by tag
};

class EditPageHostTest : public VuzadHostTest {
 protected:
  // Creates the points of one pick run (the input dialog off) from 100 on.
  ProgramRun createPoints(const std::string& picks, const std::string& out) {
    return ovhost(pickRun(picks + "\n", "@set 1017 100\n"), home_ / "new.dxf", out);
  }

  // The point blocks of a saved drawing with their attributes by tag.
  std::vector<PointBlock> points(const std::string& path) {
    auto db = load(path);
    std::vector<PointBlock> found;
    for (AcDbBlockReference* reference : all<AcDbBlockReference>(*db)) {
      PointBlock point{reference->objectId().handle().text(), reference->position(), {}};
      forEachOpened<AcDbAttribute>(reference->attributeIterator(), [&](AcDbAttribute* a) {
        point.attributes[a->tag()] = {a->textString(), a->position(), a->rotation(), a->height()};
      });
      reference->close();
      found.push_back(point);
    }
    return found;
  }

  // The point block standing at plan position (x, y).
  static const PointBlock& at(const std::vector<PointBlock>& blocks, double x, double y) {
    for (const PointBlock& b : blocks)
      if (std::fabs(b.position.x - x) < 1e-9 && std::fabs(b.position.y - y) < 1e-9) return b;
    ADD_FAILURE() << "no point at " << x << "," << y;
    return blocks.front();
  }
};

// Insert multiple height 12.5 on two points, then their texts turned to
// 30 degrees plus "line + 90" and scaled by 2; the page's settings land in
// 3Dfall.INI.
TEST_F(EditPageHostTest, OneHeightForSeveralPointsThenTheirTextsTurnedAndScaled) {
  ASSERT_EQ(createPoints("0,0,10\n10,0,9\n20,0,8\n", home_ / "first.dxf").status, 0);
  const std::vector<PointBlock> before = points(home_ / "first.dxf");
  ASSERT_EQ(before.size(), 3u);
  const std::string first = "#" + at(before, 0, 0).handle, second = "#" + at(before, 10, 0).handle;
  const ProgramRun heights = ovhost("OVAX_3Dfall\n@set 3311 Edit\n@set 3225 12.5\n@click 3223\n" + first +
                                        "\n" + second + "\n\n@click Cancel\n",
                                    home_ / "first.dxf", home_ / "heights.dxf");
  ASSERT_EQ(heights.status, 0) << heights.output;
  const std::vector<PointBlock> raised = points(home_ / "heights.dxf");
  ASSERT_EQ(raised.size(), 3u);
  const double xs[] = {0, 10, 20};
  for (int i = 0; i < 3; ++i) {
    const PointBlock& p = at(raised, xs[i], 0);
    EXPECT_DOUBLE_EQ(p.position.z, i < 2 ? 12.5 : 8.0) << i;
    EXPECT_EQ(p.attributes.at("height").text, i < 2 ? "h=12.5000m" : "h=8.0000m") << i;
  }

  const ProgramRun turned = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@set 1003 on\n@set 1008 30\n@set 1004 on\n"
      "@set 3341 on\n@set 1002 on\n@set 1007 2\n@click 3233\n#" +
          at(raised, 0, 0).handle + "\n#" + at(raised, 10, 0).handle + "\n\n@click Cancel\n",
      home_ / "heights.dxf", home_ / "turned.dxf");
  ASSERT_EQ(turned.status, 0) << turned.output;
  const double angle = 120.0 * std::acos(-1.0) / 180.0;
  const std::vector<PointBlock> after = points(home_ / "turned.dxf");
  ASSERT_EQ(after.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PointBlock& was = at(raised, xs[i], 0);
    const PointBlock& now = at(after, xs[i], 0);
    for (const auto& [tag, old] : was.attributes) {
      const Attribute& attribute = now.attributes.at(tag);
      if (i == 2) {
        EXPECT_DOUBLE_EQ(attribute.height, old.height);
        EXPECT_DOUBLE_EQ(attribute.rotation, old.rotation);
        continue;
      }
      EXPECT_DOUBLE_EQ(attribute.height, 2 * old.height) << tag;
      EXPECT_NEAR(attribute.rotation, angle, 1e-12) << tag;
      AcGeVector3d offset = old.position - was.position;
      offset.rotateBy(angle - old.rotation, AcGeVector3d::kZAxis);
      EXPECT_TRUE(attribute.position.isEqualTo(was.position + offset)) << tag;
    }
  }
  const std::string ini = readBytes(home_ / "home/user/3Dfall.INI");
  for (const char* line : {"ChgAngle=1", "ChgScale=1", "PtAnntAngle=30", "PtAnntScale=2", "NewHeight=12.5"})
    EXPECT_NE(ini.find(std::string("\n") + line), std::string::npos) << line << "\n" << ini;
}

// A (0,0,100) - B (10,0) - C (10,10) - D (30,10,99): the chain is 40 long
// in plan (not the straight 31.62), the two-point dialog over it frees D's
// height and takes a slope of 10: D at 104, B and C on the straight grade.
TEST_F(EditPageHostTest, PointsInBetweenFollowTheGradeAlongTheChain) {
  ASSERT_EQ(createPoints("0,0,100\n10,0,100\n10,10,100\n30,10,99\n", home_ / "chain.dxf").status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3229\n0,0,100\n30,10,99\n\n"
      "@click 2055\n@box Yes\n@set 5006 10\n@key 5006 Enter\n@click OK\n@box Yes\n@click Cancel\n",
      home_ / "chain.dxf", home_ / "between.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Press any key"), std::string::npos) << run.output;
  const std::vector<PointBlock> after = points(home_ / "between.dxf");
  ASSERT_EQ(after.size(), 4u);
  const struct {
    double x, y, z;
    const char* text;
  } expected[] = {{0, 0, 100, "h=100.0000m"},
                  {10, 0, 101, "h=101.0000m"},
                  {10, 10, 102, "h=102.0000m"},
                  {30, 10, 104, "h=104.0000m"}};
  for (const auto& e : expected) {
    const PointBlock& p = at(after, e.x, e.y);
    EXPECT_NEAR(p.position.z, e.z, 1e-9) << e.x << "," << e.y;
    EXPECT_EQ(p.attributes.at("height").text, e.text);
  }
}

// Edit values on two picked points joined by a line: the height of P2
// opened with its padlock, a slope of 5 % typed with Enter, a new name for
// P2 typed without Enter: P2 stands 1.0 higher with its new name, and the
// first point keeps its place.
TEST_F(EditPageHostTest, TwoPickedPointsTakeATypedSlopeAndName) {
  ASSERT_EQ(createPoints("0,0,100\n20,0,100\n", home_ / "pair.dxf").status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n20,0,100\n\n"
      "@expect dialog 3200\n@click 2055\n@box Yes\n@set 5006 5\n@key 5006 Enter\n@set 2034 Q7\n"
      "@click OK\n@box Yes\n@click Cancel\n",
      home_ / "pair.dxf", home_ / "pair-edited.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<PointBlock> after = points(home_ / "pair-edited.dxf");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NEAR(at(after, 0, 0).position.z, 100.0, 1e-9);
  const PointBlock& moved = at(after, 20, 0);
  EXPECT_NEAR(moved.position.z, 101.0, 1e-9);
  EXPECT_EQ(moved.attributes.at("height").text, "h=101.0000m");
  // "Q7" holds neither the prefix nor the suffix: the point shows P + Q7 + a.
  EXPECT_EQ(moved.attributes.at("name").text, "PQ7a") << run.output;
}

// A position picked for a point of the value dialog is asked for with the
// dialog's own prompt, and the point moves to the picked place.
TEST_F(EditPageHostTest, AValueDialogsPickAsksToSelectAPoint) {
  ASSERT_EQ(createPoints("0,0,100\n20,0,100\n", home_ / "pair.dxf").status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n20,0,100\n\n@expect dialog 3015\n@click 2041\n@box Yes\n"
      "@click 2018\n@drag 25,3,100\n\n@click OK\n@maybe box Yes\n@maybe box Yes\n@click Cancel\n",
      home_ / "pair.dxf", home_ / "picked.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\nSelect point:"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Specify a point:"), std::string::npos) << run.output;
  at(points(home_ / "picked.dxf"), 25, 3);
}

// Three joined points edited together: P2 freed in plan and height (the
// grades' code), both grades typed as 5 %: P2 moves to where they meet.
TEST_F(EditPageHostTest, TwoGradesOfTheThreePointDialogPlaceTheMiddlePoint) {
  ASSERT_EQ(createPoints("0,0,100\n6,0,101\n20,0,100\n", home_ / "three.dxf").status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n6,0,101\n20,0,100\n"
      "@click 2045\n@box Yes\n@click 2055\n@box Yes\n@set 5011 5\n@key 5011 Enter\n@set 5006 5\n"
      "@key 5006 Enter\n@click OK\n@box Yes\n@box Yes\n@click Cancel\n",
      home_ / "three.dxf", home_ / "graded.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<PointBlock> after = points(home_ / "graded.dxf");
  ASSERT_EQ(after.size(), 3u);
  const PointBlock& middle = at(after, 10, 0);
  EXPECT_NEAR(middle.position.z, 99.5, 1e-9);
  EXPECT_EQ(middle.attributes.at("height").text, "h=99.5000m");
  // Both connections show the grade.
  const std::string drawing = readBytes(home_ / "graded.dxf");
  int grades = 0;
  for (std::size_t found = drawing.find("\nl=5.00"); found != std::string::npos;
       found = drawing.find("\nl=5.00", found + 1))
    ++grades;
  EXPECT_EQ(grades, 2);
}

}  // namespace
}  // namespace ov::test

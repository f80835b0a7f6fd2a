// Spot heights through the console host where a point could merge into
// another, vanish, move or change its name without the user knowing: every
// point a test picks or types is still in the saved drawing unless the user
// agreed to let it go, names are taken as the point will show them, and a
// result moves only what the user touched. Judged by the drawing ovhost
// saves, read back as the next session reads it.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

class PointsKeptHostTest : public VuzadHostTest {
 protected:
  // The point blocks of a saved drawing by name: where each stands.
  std::map<std::string, AcGePoint3d> pointsByName(const std::string& drawing) {
    auto db = load(drawing);
    std::map<std::string, AcGePoint3d> found;
    for (const auto& [at, texts] : pointBlocks(*db)) found[texts.size() > 1 ? texts[1] : ""] = at;
    return found;
  }
  std::size_t countOf(const std::string& drawing, const char* what) {
    auto db = load(drawing);
    std::size_t n = 0;
    if (std::string(what) == "lines") {
      auto lines = all<AcDbLine>(*db);
      n = lines.size();
      closeAll(lines);
    } else {
      auto texts = all<AcDbText>(*db);
      n = texts.size();
      closeAll(texts);
    }
    return n;
  }
  static std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // Three joined points P100a, P101a, P102a, saved as three.dxf.
  void threePoints(const std::string& picks) {
    const ProgramRun run =
        ovhost(pickRun(picks + "\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "three.dxf");
    ASSERT_EQ(run.status, 0) << run.output;
  }
  static void expectAt(const std::map<std::string, AcGePoint3d>& points, const std::string& name,
                       const AcGePoint3d& where, const std::string& context) {
    const auto it = points.find(name);
    ASSERT_NE(it, points.end()) << name << " is gone; " << context;
    EXPECT_TRUE(it->second.isEqualTo(where, AcGeTol()))
        << name << " at " << it->second.x << "," << it->second.y << "," << it->second.z << "; " << context;
  }
};

// Three points on a line picked into the three-point dialog; a typed plan
// coordinate that would put a point onto another one is refused with the
// dialog's message for that coordinate and changes nothing: P2 freed in
// plan and height moves between P1 and P3 only, P1 and P3 freed in plan
// (P2 in height) move along the line only up to P2, not onto it.
TEST_F(PointsKeptHostTest, AThreePointPlanValueOntoAnotherPointIsRefused) {
  threePoints("0,0,100\n10,10,100\n20,20,100\n");
  const char* middleFree = "@click 2045\n@box Yes\n@click 2055\n@box Yes\n";
  const char* outerFree = "@click 2041\n@box Yes\n@click 2048\n@box Yes\n@click 2055\n@box Yes\n";
  const struct Case {
    const char* opened;
    const char* edit;
    const char* value;
    const char* message;
  } cases[] = {
      {middleFree, "5003", "0", "Please enter X2 between X1 and X3"},   // X2 = X1
      {middleFree, "5004", "20", "Please enter Y2 between Y1 and Y3"},  // Y2 = Y3
      {outerFree, "5000", "10", "Please enter X1 less than X2"},        // X1 = X2
      {outerFree, "5009", "10", "Please enter Y3 more than Y2"},        // Y3 = Y2
  };
  for (const Case& c : cases) {
    const std::string context = std::string(c.edit) + "=" + c.value;
    const ProgramRun run =
        ovhost(std::string("OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n10,10,100\n"
                           "20,20,100\n@expect dialog 3003\n") +
                   c.opened + "@set " + c.edit + " " + c.value + "\n@key " + c.edit +
                   " Enter\n@click OK\n@maybe box Yes\n@maybe box Yes\n@maybe box Yes\n@maybe box Yes\n"
                   "@click Cancel\n",
               home_ / "three.dxf", home_ / "typed.dxf");
    ASSERT_EQ(run.status, 0) << context << "\n" << run.output;
    EXPECT_EQ(occurrences(run.output, c.message), 1u) << context << "\n" << run.output;
    const auto points = pointsByName(home_ / "typed.dxf");
    EXPECT_EQ(points.size(), 3u) << context;
    expectAt(points, "P100a", AcGePoint3d(0, 0, 100), context);
    expectAt(points, "P101a", AcGePoint3d(10, 10, 100), context);
    expectAt(points, "P102a", AcGePoint3d(20, 20, 100), context);
    EXPECT_EQ(countOf(home_ / "typed.dxf", "lines"), 2u) << context;
    reopens(home_ / "typed.dxf");
  }
}

// The jig of a position button stops at the neighbour; a pick left there is
// refused ("Overlaps second point."), the point keeps its place and the
// dialog keeps what was typed before: P1 dragged past P2 along the line,
// and P2 dragged in the vertical plane onto P1 at another height.
TEST_F(PointsKeptHostTest, AJigPickOntoANeighbourIsRefusedAndTheDialogKeepsItsEdits) {
  threePoints("0,0,100\n10,10,100\n20,20,100\n");
  const struct Case {
    const char* opened;
    const char* button;
    const char* drag;
    const char* message;
  } cases[] = {
      {"@click 2041\n@box Yes\n@click 2048\n@box Yes\n@click 2055\n@box Yes\n", "2018", "15,15,100",
       "Overlaps second point."},
      {"@click 2045\n@box Yes\n@click 2055\n@box Yes\n", "2019", "-3,-3,104", "Overlaps first point."},
  };
  for (const Case& c : cases) {
    const ProgramRun run = ovhost(
        std::string("OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n10,10,100\n"
                    "20,20,100\n@expect dialog 3003\n@set 2033 P7a\n@key 2033 Enter\n") +
            c.opened + "@click " + c.button + "\n@drag " + c.drag +
            "\n\n@box OK\n"
            "@click OK\n@maybe box Yes\n@maybe box Yes\n@maybe box Yes\n@maybe box Yes\n@click Cancel\n",
        home_ / "three.dxf", home_ / "picked.dxf");
    ASSERT_EQ(run.status, 0) << c.button << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.button << "\n" << run.output;
    EXPECT_EQ(run.output.find("Invalid point."), std::string::npos) << c.button << "\n" << run.output;
    const auto points = pointsByName(home_ / "picked.dxf");
    EXPECT_EQ(points.size(), 3u) << c.button;
    // The name typed before the pick was applied with OK.
    expectAt(points, "P7a", AcGePoint3d(0, 0, 100), c.button);
    expectAt(points, "P101a", AcGePoint3d(10, 10, 100), c.button);
    expectAt(points, "P102a", AcGePoint3d(20, 20, 100), c.button);
    EXPECT_EQ(countOf(home_ / "picked.dxf", "lines"), 2u) << c.button;
    reopens(home_ / "picked.dxf");
  }
}

// Three points on the line y = 4/3 x, 5 % between each pair; P1 and P3
// freed in plan, Z2 typed as 100.6: P1 and P3 move along the common line
// to where the slopes in the dialog hold (12 and 8 units from P2), and the
// drawing's slope texts both read 5.00 %.
TEST_F(PointsKeptHostTest, TheSlopeFitKeepsTheOuterPointsOnTheCommonLine) {
  threePoints("0,0,100\n6,8,100.5\n12,16,101\n");
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n6,8,100.5\n12,16,101\n@expect dialog 3003\n"
      "@click 2041\n@box Yes\n@click 2048\n@box Yes\n@click 2055\n@box Yes\n@set 5005 100.6\n"
      "@key 5005 Enter\n@click OK\n@maybe box Yes\n@maybe box Yes\n@maybe box Yes\n@maybe box Yes\n"
      "@click Cancel\n",
      home_ / "three.dxf", home_ / "fitted.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto points = pointsByName(home_ / "fitted.dxf");
  ASSERT_EQ(points.size(), 3u);
  // Worked by hand: 0.6 / 0.05 = 12 back from (6,8) along (0.6,0.8), and
  // 0.4 / 0.05 = 8 on along it.
  expectAt(points, "P100a", AcGePoint3d(-1.2, -1.6, 100), "P1");
  expectAt(points, "P101a", AcGePoint3d(6, 8, 100.6), "P2");
  expectAt(points, "P102a", AcGePoint3d(10.8, 14.4, 101), "P3");
  const std::string drawing = readBytes(home_ / "fitted.dxf");
  EXPECT_EQ(occurrences(drawing, "\nl=5.00\n"), 2u) << run.output;
  reopens(home_ / "fitted.dxf");
}

// A pick run from P100a to P102a over P100a-P101a-P102a on one line, or to
// a new point beyond P102a, would lie over the connections there: refused
// as already connected, and the run goes on.
TEST_F(PointsKeptHostTest, APickRunRefusesAConnectionAlongExistingOnes) {
  threePoints("0,0,10\n10,0,10\n20,0,10\n");
  for (const char* picks : {"0,0,10\n20,0,10\n\n", "0,0,10\n30,0,10\n\n", "10,0,10\n-5,0,10\n\n"}) {
    const ProgramRun run = ovhost(pickRun(picks), home_ / "three.dxf", home_ / "along.dxf");
    ASSERT_EQ(run.status, 0) << picks << run.output;
    EXPECT_EQ(occurrences(run.output, "These points are already connected."), 1u) << picks << run.output;
    EXPECT_EQ(pointsByName(home_ / "along.dxf").size(), 3u) << picks;
    EXPECT_EQ(countOf(home_ / "along.dxf", "lines"), 2u) << picks;
    reopens(home_ / "along.dxf");
  }
  // Crossing a connection or leaving its end in another direction is no run along it.
  const ProgramRun run =
      ovhost(pickRun("20,0,10\n20,10,10\n5,-5,10\n\n"), home_ / "three.dxf", home_ / "on.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("These points are already connected."), std::string::npos) << run.output;
  EXPECT_EQ(pointsByName(home_ / "on.dxf").size(), 5u);
}

// Slopes in 1:n with the default limits (0 to the ratio 45): 1:20 is 5 %,
// well inside, and takes effect without a word; 1:0.01 (10000 %) is out and
// the dialog offers the limit 1:0.02.
TEST_F(PointsKeptHostTest, SlopesInOneToNAreCheckedAgainstTheLimitsAsRatios) {
  writeBytes(home_ / "home/user/3Dfall.INI", "[ARROW]\nSlopeType=2\n");
  ASSERT_EQ(ovhost(pickRun("0,0,100\n20,0,100\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "pair.dxf")
                .status,
            0);
  const std::string edit =
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n20,0,100\n\n"
      "@expect dialog 3200\n@click 2055\n@box Yes\n@set 5006 ";
  const ProgramRun inside = ovhost(edit + "20\n@key 5006 Enter\n@click OK\n@maybe box Yes\n@click Cancel\n",
                                   home_ / "pair.dxf", home_ / "inside.dxf");
  ASSERT_EQ(inside.status, 0) << inside.output;
  EXPECT_EQ(inside.output.find("Out of defined limits"), std::string::npos) << inside.output;
  expectAt(pointsByName(home_ / "inside.dxf"), "P101a", AcGePoint3d(20, 0, 101), "1:20");

  const ProgramRun outside =
      ovhost(edit +
                 "0.01\n@key 5006 Enter\n@expect dialog 3068\n@show 3357\n@click Cancel\n"
                 "@click Cancel\n@click Cancel\n",
             home_ / "pair.dxf", home_ / "outside.dxf");
  ASSERT_EQ(outside.status, 0) << outside.output;
  EXPECT_NE(outside.output.find("3357 shows \"0.02"), std::string::npos) << outside.output;
  reopens(home_ / "outside.dxf");
}

// An empty point-block name in 3Dfall.INI is read as the standard block,
// with a word: fixed points show their block, and the next session finds
// them and numbers on.
TEST_F(PointsKeptHostTest, AnEmptyPointBlockNameIsTheStandardBlock) {
  for (const char* key : {"PointFixedBlockName", "PointBlockName"}) {
    writeBytes(home_ / "home/user/3Dfall.INI", std::string("[ANNOTATION]\n") + key + "=\n");
    const ProgramRun run =
        ovhost(pickRun("0,0,10\n10,0,9\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "first.dxf");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string(key) + "= names no block"), std::string::npos) << run.output;
    const ProgramRun next = ovhost(pickRun("20,0,8\n\n"), home_ / "first.dxf", home_ / "next.dxf");
    ASSERT_EQ(next.status, 0) << next.output;
    const auto points = pointsByName(home_ / "next.dxf");
    EXPECT_EQ(points.size(), 3u) << key;
    expectAt(points, "P100a", AcGePoint3d(0, 0, 10), key);
    expectAt(points, "P101a", AcGePoint3d(10, 0, 9), key);
    expectAt(points, "P102a", AcGePoint3d(20, 0, 8), key);
    auto db = load(home_ / "next.dxf");
    for (AcDbBlockReference* reference : all<AcDbBlockReference>(*db)) {
      AcDbObjectId block = reference->blockTableRecord();
      reference->close();
      AcDbBlockTableRecord* record = nullptr;
      ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
      const char* name = nullptr;
      record->getName(name);
      EXPECT_STREQ(name, "OVAX_SLO_POINT") << key;
      record->close();
    }
    reopens(home_ / "next.dxf");
  }
}

// A level connection in 1:n has no n: its text is written 1:0 ("l=0.00"),
// which reads back as level where a slope is typed, never "l=NAN".
TEST_F(PointsKeptHostTest, ALevelConnectionInOneToNIsWrittenAsZero) {
  writeBytes(home_ / "home/user/3Dfall.INI", "[ARROW]\nSlopeType=2\n");
  const ProgramRun run = ovhost(pickRun("0,0,10\n10,0,10\n20,0,9.5\n\n", "@set 1017 100\n"),
                                home_ / "new.dxf", home_ / "level.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string drawing = readBytes(home_ / "level.dxf");
  EXPECT_EQ(drawing.find("NAN"), std::string::npos);
  EXPECT_NE(drawing.find("\nl=0.00\n"), std::string::npos);
  EXPECT_NE(drawing.find("\nl=20.00\n"), std::string::npos);
  reopens(home_ / "level.dxf");
}

// A grade refused as not meeting (5 % against the level 2-3) is said once:
// Enter and then leaving the slope edit do not work the same value in twice.
TEST_F(PointsKeptHostTest, ARefusedGradeIsReportedOnce) {
  threePoints("0,0,100\n10,0,100\n20,0,100\n");
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,100\n10,0,100\n20,0,100\n"
      "@click 2045\n@box Yes\n@click 2055\n@box Yes\n@set 5006 5\n@key 5006 Enter\n@click OK\n@maybe box "
      "Yes\n@maybe box Yes\n@click Cancel\n",
      home_ / "three.dxf", home_ / "graded.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(occurrences(run.output, "NoIntersect"), 1u) << run.output;
  EXPECT_EQ(pointsByName(home_ / "graded.dxf").size(), 3u);
}

// A name typed into the point table is taken as the value dialogs take it:
// the number between prefix and suffix, whether typed with them or not; a
// name another point shows is refused, and so is a name of nothing, each
// with its reason. Executed in the drawing, the first point shows the name.
TEST_F(PointsKeptHostTest, TheTableTakesATypedNameAsTheValueDialogsDo) {
  ASSERT_EQ(firstRun().status, 0);
  const struct Case {
    const char* typed;
    const char* shown;    // the first point's name afterwards
    const char* refusal;  // the box that refuses it, or nothing
  } cases[] = {
      {"P200", "P200a", ""},
      {"200", "P200a", ""},
      {"P200a", "P200a", ""},
      {"X101Y", "PX101Ya", ""},
      {"12", "P12a", ""},
      {"Q7", "PQ7a", ""},
      {"101", "P100a", "Point name is not unique."},
      {"P101a", "P100a", "Point name is not unique."},
      {"", "P100a", "A point needs a name"},
      {"Pa", "P100a", "A point needs a name"},
  };
  for (const Case& c : cases) {
    // The name cell of the first row clicked twice opens its editor.
    const ProgramRun run = ovhost(std::string("OVAX_3Dfall\n@select 3311 Main-point-data\n@mouse 3319 20,25\n"
                                              "@mouse 3319 20,25\n@set . ") +
                                      c.typed + "\n@key . Enter\n" + (*c.refusal ? "@box OK\n" : "") +
                                      "@click 3321\n\n@click Cancel\n",
                                  home_ / "first.dxf", home_ / "named.dxf");
    ASSERT_EQ(run.status, 0) << c.typed << "\n" << run.output;
    if (*c.refusal) {
      EXPECT_NE(run.output.find(c.refusal), std::string::npos) << c.typed << "\n" << run.output;
    }
    const auto points = pointsByName(home_ / "named.dxf");
    EXPECT_EQ(points.size(), 2u) << c.typed;
    expectAt(points, c.shown, AcGePoint3d(0, 0, 10), c.typed);
    expectAt(points, "P101a", AcGePoint3d(10, 0, 9), c.typed);
    reopens(home_ / "named.dxf");
  }
}

// P101a moved onto P100a at the same height, by a typed X in the one-point
// dialog, by a position pick there or by the host's MOVE: the user is asked
// first, told which point and connection go. No keeps both points and
// their connection; Yes leaves P101a at P100a's place with the connection
// gone.
TEST_F(PointsKeptHostTest, AMoveOntoAnotherPointAsksBeforeTheyMerge) {
  ASSERT_EQ(ovhost(pickRun("0,0,10\n10,0,10\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "level.dxf")
                .status,
            0);
  const std::string point = pointAt(home_ / "level.dxf", AcGePoint3d(10, 0, 10));
  const std::string dialog =
      "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n10,0,10\n\n@expect dialog 3015\n@click 2041\n"
      "@box Yes\n";
  const struct Case {
    std::string how;    // the script up to the question
    std::string after;  // what follows the answer
  } cases[] = {
      {dialog + "@set 5000 0\n@key 5000 Enter\n@click OK\n@box Yes\n", "@click Cancel\n"},
      {dialog + "@click 2018\n@drag 0,0,10\n\n@click OK\n@box Yes\n", "@click Cancel\n"},
      {"MOVE\n#" + point + "\n\n0,0,0\n-10,0,0\n", ""},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"No", "Yes"}) {
      const ProgramRun run =
          ovhost(c.how + "@box " + answer + "\n" + c.after, home_ / "level.dxf", home_ / "moved.dxf");
      ASSERT_EQ(run.status, 0) << c.how << answer << "\n" << run.output;
      EXPECT_NE(run.output.find("P100a stands at this place. Merge P100a into P101a?"), std::string::npos)
          << c.how << "\n"
          << run.output;
      EXPECT_NE(run.output.find("The connection between P101a and P100a is erased."), std::string::npos)
          << run.output;
      const auto points = pointsByName(home_ / "moved.dxf");
      if (std::string(answer) == "No") {
        EXPECT_EQ(points.size(), 2u) << c.how;
        expectAt(points, "P100a", AcGePoint3d(0, 0, 10), c.how);
        expectAt(points, "P101a", AcGePoint3d(10, 0, 10), c.how);
        EXPECT_EQ(countOf(home_ / "moved.dxf", "lines"), 1u) << c.how;
      } else {
        EXPECT_EQ(points.size(), 1u) << c.how;
        expectAt(points, "P101a", AcGePoint3d(0, 0, 10), c.how);
        EXPECT_EQ(countOf(home_ / "moved.dxf", "lines"), 0u) << c.how;
        EXPECT_EQ(countOf(home_ / "moved.dxf", "texts"), 0u) << c.how;
      }
      reopens(home_ / "moved.dxf");
    }
  }
}

// With KeepTextPos=1, texts turned by 30 degrees and scaled by 2 on the EDIT
// page keep their turn, size and offset when the host moves the point, in
// the same session and in the next one.
TEST_F(PointsKeptHostTest, TurnedAndScaledTextsKeepTheirPlacementWhenThePointMoves) {
  writeBytes(home_ / "home/user/3Dfall.INI", "[ANNOTATION]\nKeepTextPos=1\n");
  ASSERT_EQ(firstRun().status, 0);
  const std::string point = pointAt(home_ / "first.dxf", AcGePoint3d(10, 0, 9));
  const std::string turn =
      "OVAX_3Dfall\n@select 3311 Edit\n@set 1003 on\n@set 1008 30\n@set 1002 on\n"
      "@set 1007 2\n@click 3233\n#" +
      point + "\n\n@click Cancel\n";
  const std::string move = "MOVE\n#" + point + "\n\n0,0,0\n0,5,0\n";
  ASSERT_EQ(ovhost(turn, home_ / "first.dxf", home_ / "turned.dxf").status, 0);
  // Where the texts stand relative to the point, as turned.
  std::vector<std::tuple<AcGeVector3d, double, double>> placed;
  const auto placement = [&](const std::string& drawing, const AcGePoint3d& at) {
    std::vector<std::tuple<AcGeVector3d, double, double>> found;
    auto db = load(drawing);
    for (AcDbBlockReference* reference : all<AcDbBlockReference>(*db)) {
      if (reference->position().isEqualTo(at))
        forEachOpened<AcDbAttribute>(reference->attributeIterator(), [&](AcDbAttribute* a) {
          found.emplace_back(a->position() - AcGePoint3d(at.x, at.y, 0.0), a->rotation(), a->height());
        });
      reference->close();
    }
    return found;
  };
  placed = placement(home_ / "turned.dxf", AcGePoint3d(10, 0, 9));
  ASSERT_EQ(placed.size(), 2u);
  for (const auto& [offset, rotation, height] : placed) {
    EXPECT_NEAR(rotation, M_PI / 6, 1e-9);
    EXPECT_NEAR(height, 0.2, 1e-9);
  }
  const struct Case {
    const char* when;
    std::string script;
    std::string from;
  } cases[] = {{"next session", move, home_ / "turned.dxf"},
               {"same session", turn + move, home_ / "first.dxf"}};
  for (const Case& c : cases) {
    const ProgramRun run = ovhost(c.script, c.from, home_ / "moved.dxf");
    ASSERT_EQ(run.status, 0) << c.when << "\n" << run.output;
    const auto after = placement(home_ / "moved.dxf", AcGePoint3d(10, 5, 9));
    ASSERT_EQ(after.size(), 2u) << c.when;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_TRUE(std::get<0>(after[i]).isEqualTo(std::get<0>(placed[i]))) << c.when << " text " << i;
      EXPECT_NEAR(std::get<1>(after[i]), std::get<1>(placed[i]), 1e-9) << c.when << " text " << i;
      EXPECT_NEAR(std::get<2>(after[i]), std::get<2>(placed[i]), 1e-9) << c.when << " text " << i;
    }
    reopens(home_ / "moved.dxf");
  }
}

// The pages' count labels read through the script: the CREATE page counts
// the points a run leaves (a point taken back with u is not counted), the
// DELETE page what it erased; the EDIT page's label is set once when the
// page opens.
TEST_F(PointsKeptHostTest, TheCountLabelsSayWhatTheRunsDid) {
  const ProgramRun created = ovhost(
      "OVAX_3Dfall\n@select 3311 Create\n@set 1011 off\n@set 1017 100\n@show 1010\n@click 1009\n"
      "0,0,10\n10,0,9\nu\n20,0,8\n30,0,7\n\n@show 1010\n@click Cancel\n",
      home_ / "new.dxf", home_ / "created.dxf");
  ASSERT_EQ(created.status, 0) << created.output;
  EXPECT_NE(created.output.find("1010 shows \"3 points inserted\""), std::string::npos) << created.output;
  EXPECT_EQ(pointsByName(home_ / "created.dxf").size(), 3u);

  const std::string last = pointAt(home_ / "created.dxf", AcGePoint3d(30, 0, 7));
  const ProgramRun deleted = ovhost("OVAX_3Dfall\n@select 3311 Delete\n@show 3287\n@click 3286\n#" + last +
                                        "\n\n\n@show 3287\n"
                                        "@select 3311 Edit\n@show 3222\n@click Cancel\n",
                                    home_ / "created.dxf", home_ / "deleted.dxf");
  ASSERT_EQ(deleted.status, 0) << deleted.output;
  EXPECT_NE(deleted.output.find("3287 shows \"0 points and 0 lines deleted\""), std::string::npos)
      << deleted.output;
  EXPECT_NE(deleted.output.find("3287 shows \"1 points and 1 lines deleted\""), std::string::npos)
      << deleted.output;
  EXPECT_NE(deleted.output.find("3222 shows \"0 points selected\""), std::string::npos) << deleted.output;
  EXPECT_EQ(pointsByName(home_ / "deleted.dxf").size(), 2u);
  EXPECT_EQ(countOf(home_ / "deleted.dxf", "lines"), 1u);
  reopens(home_ / "deleted.dxf");
}

}  // namespace
}  // namespace ov::test

// The section commands on a plane stored as a surface: the section A-B,
// the profile between two points for LISP and the polyline projection,
// checked by what they leave in the drawing and answer.
#include "terrain/profiles/SectionCommands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/app/LispRuntime.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/tests/ProfilesFixture.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;
using test::plane_height;
using test::Point3;
using test::u8s;

class SectionCommandsTest : public test::ProfilesFixture {
 protected:
  void SetUp() override {
    ProfilesFixture::SetUp();
    profile_params() = ProfileParams{};
    add_plane_surface("Plan", "PLAN");
    reopen("PLAN");
    registerLispBuiltin("ovt-prof", [] {
      LispCallScope call;
      return cmd_profile_between_points();
    });
    registerLispBuiltin("ovt-plprj", [] {
      LispCallScope call;
      return cmd_project_polyline();
    });
  }
  void TearDown() override {
    unregisterLispBuiltin("ovt-prof");
    unregisterLispBuiltin("ovt-plprj");
    profile_params() = ProfileParams{};
    ProfilesFixture::TearDown();
  }

  static std::vector<std::string> polylines() {
    std::vector<std::string> handles;
    for (const ResBufPtr& e : entities_of("POLYLINE")) handles.push_back(group_text(e.get(), 5));
    return handles;
  }
  static std::vector<std::string> graphics() { return transcript().texts(TranscriptKind::Graphics); }
};

TEST_F(SectionCommandsTest, SectionAbRunsFromHullToHullThroughThePickedPoints) {
  driver_->pick(10, 21.3).pick(30, 21.3);
  cmd_section_ab();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 1u) << output();
  const std::vector<Point3> points = polyline_points(made[0]);
  ASSERT_GE(points.size(), 4u);
  // From A's side (x = 0) to B's (x = 40), the picked points among them.
  EXPECT_NEAR(points.front()[0], 0.0, 1e-9);
  EXPECT_NEAR(points.back()[0], 40.0, 1e-9);
  int picked = 0;
  for (const Point3& p : points) {
    EXPECT_NEAR(p[1], 21.3, 1e-9);
    EXPECT_NEAR(p[2], plane_height(p[0], p[1]), 1e-9);
    picked += (p[0] == 10.0 || p[0] == 30.0);
  }
  EXPECT_EQ(picked, 2);
  // Beyond A green, between A and B blue, beyond B yellow.
  const std::vector<std::string> vectors = graphics();
  ASSERT_EQ(vectors.size(), points.size() - 1);
  EXPECT_NE(vectors.front().find("colour 3"), std::string::npos);
  EXPECT_NE(vectors.back().find("colour 2"), std::string::npos);
  EXPECT_NE(std::find_if(vectors.begin(), vectors.end(),
                         [](const std::string& v) { return v.find("colour 5") != std::string::npos; }),
            vectors.end());
  ads_name name;
  ASSERT_TRUE(name_of(made[0], name));
  ResBufPtr apps(acutBuildList(RTSTR, "DTMPRFL", 0));
  ResBufPtr header(acdbEntGetX(name, apps.get()));
  EXPECT_NE(rb_find(1001, header.get()), nullptr);

  // A line that misses the surface ends without a section.
  transcript().clear();
  driver_->pick(50, 60).pick(60, 60);
  cmd_section_ab();
  EXPECT_EQ(polylines().size(), 1u);
  EXPECT_NE(output().find(u8s(u8"\nKein Schnitt mit der Fläche")), std::string::npos) << output();
}

// A line through survey points, with both picks off the surface, runs from
// hull to hull as any other: here through the hull corners at x = 0 and
// x = 40.
TEST_F(SectionCommandsTest, SectionAbRunsThroughSurveyPointsOnItsLine) {
  driver_->pick(50, 20).pick(60, 20);
  cmd_section_ab();
  const std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 1u) << output();
  const std::vector<Point3> points = polyline_points(made[0]);
  ASSERT_GE(points.size(), 4u);
  // From the far end on A's side, x = 0, towards B.
  EXPECT_EQ(points.front()[0], 0.0);
  EXPECT_EQ(points.back()[0], 40.0);
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_NEAR(points[k][1], 20.0, 1e-9);
    EXPECT_NEAR(points[k][2], plane_height(points[k][0], 20.0), 1e-9);
    if (k > 0) {
      EXPECT_GT(points[k][0], points[k - 1][0]);
    }
  }
}

TEST_F(SectionCommandsTest, TheProfileBetweenTwoPointsIsAListOfStationsAndHeights) {
  const lisp::Value answer = evaluateLisp("(ovt-prof '(2.0 3.0 0.0) '(38.0 33.0 0.0) \"plan\")");
  ASSERT_EQ(answer.kind, lisp::Value::Kind::List);
  ASSERT_GE(answer.items().size(), 4u);
  double last = -1.0;
  for (const lisp::Value& item : answer.items()) {
    ASSERT_EQ(item.items().size(), 2u);
    EXPECT_GT(item.items()[0].number(), last);
    last = item.items()[0].number();
  }
  EXPECT_EQ(answer.items().front().items()[0].number(), 0.0);
  EXPECT_NEAR(answer.items().front().items()[1].number(), plane_height(2, 3), 1e-9);
  EXPECT_NEAR(last, std::hypot(36.0, 30.0), 1e-9);

  const struct {
    const char* call;
    std::string message;
  } failures[] = {
      {"(ovt-prof '(1.0 1.0 0.0) '(1.5 1.2 0.0) \"Plan\")", "Keine Daten"},
      {"(ovt-prof 1 '(1.5 1.2 0.0) \"Plan\")", "\nParameter 1: PA PE SName "},
      {"(ovt-prof '(1.0 1.0 0.0) \"x\" \"Plan\")", "\nParameter 2: PA PE SName "},
      {"(ovt-prof '(1.0 1.0 0.0) '(1.5 1.2 0.0))", "\nParameter 3: PA PE SName "},
      {"(ovt-prof '(1.0 1.0 0.0) '(1.5 1.2 0.0) \"Anders\")", u8s(u8"\nFläche Anders nicht vorhanden.")},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.call);
    transcript().clear();
    EXPECT_EQ(lisp::print(evaluateLisp(f.call)), "nil");
    EXPECT_NE(output().find(f.message), std::string::npos);
  }
  transcript().clear();
  evaluateLisp("(ovt-prof '(1.0 1.0 0.0) '(50.0 1.2 0.0) \"Plan\")");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert,
                                    u8s(u8"Punkt sind nicht in der RELIEF-Fläche enthalten.")));
}

TEST_F(SectionCommandsTest, ProjectionDrapesEachStretchOnTheSurface) {
  // Leaves the surface at x = 40 and comes back.
  const std::string source = make_lwpolyline({{5, 5, 0}, {50, 10, 0}, {5, 30, 0}});
  driver_->entity(source).enter().enter().enter().type("");
  driver_->addScript("");
  transcript().clear();
  cmd_project_polyline();
  std::vector<std::string> made = polylines();
  ASSERT_EQ(made.size(), 2u);
  for (const std::string& handle : made) {
    const std::vector<Point3> points = polyline_points(handle);
    ASSERT_GE(points.size(), 2u);
    for (const Point3& p : points) {
      EXPECT_NEAR(p[2], plane_height(p[0], p[1]), 1e-9);
      EXPECT_LE(p[0], 40.0 + 1e-9);
    }
  }
  ads_name name;
  EXPECT_TRUE(name_of(source, name));  // Enter keeps the source
}

TEST_F(SectionCommandsTest, ProjectionFromLispAnswersWhatItMade) {
  const std::string source = make_lwpolyline({{5, 5, 0}, {5.05, 5, 0}, {20, 20, 0}});
  ads_name name;
  ASSERT_TRUE(name_of(source, name));
  ResBufPtr result;
  bool found = false;
  invokeLisp("ovt-plprj", ResBufPtr(acutBuildList(RTENAME, name, RTREAL, 1.0, 0)), result, found);
  ASSERT_TRUE(found);
  ASSERT_EQ(polylines().size(), 1u);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->restype, RTENAME);
  ads_name made;
  ASSERT_TRUE(name_of(polylines()[0], made));
  EXPECT_EQ(result->resval.rlname[0], made[0]);
  // The short first segment stays: both its ends are source vertices.
  const std::vector<Point3> points = polyline_points(polylines()[0]);
  EXPECT_NEAR(points[1][0], 5.05, 1e-12);
  transcript().clear();
  EXPECT_EQ(lisp::print(evaluateLisp("(ovt-plprj 7)")), "nil");
  EXPECT_NE(output().find(u8s(u8"Unzulässiges Argument")), std::string::npos);
}

// The projection reads its two numbers from relief.ini while they are not
// set. A value that is not wholly a number in the key's range is not taken:
// the default stays, with a note, and the arc is split as without the key.
TEST_F(SectionCommandsTest, ProjectionTakesOnlyNumbersInRangeFromTheSettingsFile) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  // A half circle above the chord (10,10)-(30,10), and a short first segment
  // that a minimum length would drop.
  const std::string source = make_lwpolyline({{9.9, 10, 0}, {10, 10, -1}, {30, 10, 0}});
  ads_name name;
  ASSERT_TRUE(name_of(source, name));
  auto project = [&](const std::string& keys) {
    test::writeBytes(ini, "[RELIEF Profile]\r\n" + keys);
    profile_params() = ProfileParams{};
    transcript().clear();
    ResBufPtr result;
    bool found = false;
    invokeLisp("ovt-plprj", ResBufPtr(acutBuildList(RTENAME, name, 0)), result, found);
    EXPECT_TRUE(found);
    const std::vector<std::string> made = polylines();
    return made.empty() ? std::size_t{0} : polyline_points(made.back()).size();
  };
  const std::size_t by_default = project("");
  EXPECT_GT(by_default, 32u) << "the default deviation splits the half circle of radius 10 finely";
  EXPECT_LT(project("maxangseg=0.5\r\n"), by_default) << "a number in range is taken";
  EXPECT_LT(project("minseglength=0.5\r\n"), by_default) << "a number in range is taken";

  const char* const refused[] = {"nan", "1e-9", "0.5abc", "1,5", "0", "-1", "1e308", "inf", "", "abc"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    const std::string value(text);
    EXPECT_EQ(project("maxangseg=" + value + "\r\nminseglength=" + value + "\r\nmaxseglength=" + value +
                      "\r\nminangseg=" + value + "\r\n"),
              by_default);
    EXPECT_NE(output().find("\n[RELIEF Profile] maxangseg: kein Wert von 0.001 bis 1000, es gilt 0.0157."),
              std::string::npos)
        << output();
    EXPECT_NE(output().find("\n[RELIEF Profile] minseglength: kein Wert von 0.01 bis 10000, es gilt -1."),
              std::string::npos)
        << output();
    EXPECT_NE(output().find("\n[RELIEF Profile] maxseglength: kein Wert von 0.01 bis 10000, es gilt 0.1."),
              std::string::npos)
        << output();
    EXPECT_NE(output().find("\n[RELIEF Profile] minangseg: kein Wert von 0.1 bis 180, es gilt 5."),
              std::string::npos)
        << output();
    EXPECT_DOUBLE_EQ(profile_params().maxseglength, 0.1);
    EXPECT_DOUBLE_EQ(profile_params().minangseg, 5.0);
  }
}

// The projection's two prompts take a number in the key's range only and
// ask again for any other; what they take is what relief.ini then holds.
// A deviation from LISP that would split an arc into more vertices than any
// list holds ends the command before anything is split or drawn.
TEST_F(SectionCommandsTest, ProjectionAsksAgainForNumbersOutOfRange) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  test::writeBytes(ini, "[RELIEF Profile]\r\n");
  const std::string source = make_lwpolyline({{10, 10, -1}, {30, 10, 0}});
  driver_->entity(source).enter();
  for (const char* answer : {"1e-9", "1e308", "nan", "5abc", "0", "-1", "0.02"}) driver_->type(answer);
  for (const char* answer : {"1e-9", "0.0001", "2000", "inf", "0.01"}) driver_->type(answer);
  driver_->type("");
  cmd_project_polyline();
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_DOUBLE_EQ(profile_params().minseglength, 0.02);
  EXPECT_DOUBLE_EQ(profile_params().maxangseg, 0.01);
  const std::string said = output();
  EXPECT_NE(said.find("\nWert muss zwischen 0.01 und 10000 liegen."), std::string::npos) << said;
  EXPECT_NE(said.find("\nWert muss zwischen 0.001 und 1000 liegen."), std::string::npos) << said;
  EXPECT_NE(said.find("Value must be positive and nonzero."), std::string::npos) << said;
  const std::string file = test::readBytes(ini);
  EXPECT_NE(file.find("maxangseg=0.01\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("minseglength=0.02\r\n"), std::string::npos) << file;
  ASSERT_EQ(polylines().size(), 1u);
  // A half circle of radius 10 split until no piece deviates more than 0.01
  // from its arc: 64 pieces, each with its vertex on the circle.
  int on_circle = 0;
  for (const Point3& p : polyline_points(polylines()[0]))
    on_circle += std::fabs(std::hypot(p[0] - 20.0, p[1] - 10.0) - 10.0) < 1e-9;
  EXPECT_EQ(on_circle, 65);

  ads_name name;
  ASSERT_TRUE(name_of(source, name));
  transcript().clear();
  ResBufPtr result;
  bool found = false;
  invokeLisp("ovt-plprj", ResBufPtr(acutBuildList(RTENAME, name, RTREAL, 0.0, RTREAL, 1e-12, 0)), result,
             found);
  ASSERT_TRUE(found);
  EXPECT_NE(
      output().find(u8s(u8"\nBogenabweichung 1e-12 ergibt 4194305 Stützpunkte, höchstens 1000000. Abbruch.")),
      std::string::npos)
      << output();
  EXPECT_EQ(polylines().size(), 1u);
  EXPECT_TRUE(!result || result->restype == RTNIL);
}

}  // namespace
}  // namespace ov::terrain

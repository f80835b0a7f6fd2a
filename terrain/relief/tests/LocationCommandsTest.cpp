// Projecting points and objects onto a surface stored in a drawing, the
// height tracked under the cursor and the surface data functions, called
// by their names as a user and LISP call them. The surfaces are planes, so
// every expected height is exact.
#include "terrain/commands/LocationCommands.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/relief/ReliefShell.h"
#include "terrain/relief/tests/LocationFixture.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

using test::u8s;

constexpr const char* kNoTriangle = "\rKein zugeh\xF6riges Dreieck gefunden";

// The printed value of LISP typed in the drawing.
std::string lisp_value(const std::string& text) { return lisp::print(evaluateLisp(text)); }

// The reals of a LISP list value (empty for anything else).
std::vector<double> reals_of(const lisp::Value& value) {
  std::vector<double> reals;
  if (value.kind != lisp::Value::Kind::List) return reals;
  for (const lisp::Value& item : value.items()) reals.push_back(item.number());
  return reals;
}

std::array<double, 3> point_of(const resbuf* list, int code) {
  const resbuf* rb = rb_find(code, list);
  if (!rb) return {NAN, NAN, NAN};
  return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
}

using LocationCommandsTest = test::LocationFixture;

TEST_F(LocationCommandsTest, ProjectingAPointMakesAPointEntityAtTheSurfaceHeight) {
  add_plane_surface("Ebene", "EBENE", 0.5);
  reopen("EBENE");
  const struct {
    double x, y;
    const char* answer;  // nil outside the TIN
  } cases[] = {
      {20, 5, "(20.0 5.0 110.0)"},    // inside a triangle
      {10, 10, "(10.0 10.0 105.0)"},  // on an inner edge
      {0, 20, "(0.0 20.0 100.0)"},    // on a hull edge
      {40, 0, "(40.0 0.0 120.0)"},    // on a corner below the top
      {40, 40, "(40.0 40.0 120.0)"},  // the top corner: on the surface too
      {20, 40, "(20.0 40.0 110.0)"},  // on the topmost hull edge
      {55, 5, "nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    transcript().clear();
    ads_name before;
    acdbEntLast(before);
    driver_->pick(c.x, c.y, 7.0);
    EXPECT_EQ(lisp_value("(relief-itp)"), c.answer);
    EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, u8s(u8"Punkt wählen:")));
    ads_name last;
    acdbEntLast(last);
    if (std::string(c.answer) == "nil") {
      EXPECT_NE(output().find(ansi_to_wide(kNoTriangle)), std::string::npos);
      EXPECT_TRUE(last[0] == before[0] && last[1] == before[1]);
      continue;
    }
    EXPECT_EQ(output().find("Kein"), std::string::npos);
    ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
    ResBufPtr made(acdbEntGetX(last, apps.get()));
    EXPECT_STREQ(rb_find(0, made.get())->resval.rstring, "POINT");
    EXPECT_STREQ(rb_find(8, made.get())->resval.rstring, "0");  // the current layer
    EXPECT_EQ(rb_find(-3, made.get()), nullptr);
    EXPECT_EQ(point_of(made.get(), 10), (std::array<double, 3>{c.x, c.y, 100.0 + 0.5 * c.x}));
  }

  // An answer that is no point ends the command without a word.
  transcript().clear();
  ads_name before;
  acdbEntLast(before);
  driver_->enter();
  EXPECT_EQ(lisp_value("(relief-itp)"), "nil");
  EXPECT_EQ(output().find("Kein"), std::string::npos);
  ads_name last;
  acdbEntLast(last);
  EXPECT_TRUE(last[0] == before[0] && last[1] == before[1]);
}

TEST_F(LocationCommandsTest, TheLispFormOfProjectionAnswersThePointAndMakesNoEntity) {
  add_plane_surface("Ebene", "EBENE", 0.5);
  reopen("EBENE");
  // Its name belongs to the command row, so it is reached here directly.
  registerLispBuiltin("ovt-itp", [] {
    LispCallScope call;
    return lisp_project_point();
  });
  ads_name before;
  acdbEntLast(before);
  const struct {
    const char* call;
    const char* answer;
    bool outside;
  } cases[] = {
      {"(ovt-itp '(20.0 5.0))", "(20.0 5.0 110.0)", false},
      {"(ovt-itp '(10.0 10.0 3.0))", "(10.0 10.0 105.0)", false},
      {"(ovt-itp '(55.0 5.0 3.0))", "(55.0 5.0 3.0)", true},  // unchanged outside
      {"(ovt-itp)", "(35.0 20.0 117.5)", false},              // asked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    transcript().clear();
    if (std::string(c.call) == "(ovt-itp)") driver_->pick(35, 20);
    EXPECT_EQ(lisp_value(c.call), c.answer);
    EXPECT_EQ(output().find(ansi_to_wide(kNoTriangle)) != std::string::npos, c.outside);
  }
  ads_name last;
  acdbEntLast(last);
  EXPECT_TRUE(last[0] == before[0] && last[1] == before[1]);
  unregisterLispBuiltin("ovt-itp");
}

TEST_F(LocationCommandsTest, WithoutSurfaceOrTinEachSaysWhatIsMissing) {
  const std::string no_surface = u8s(u8"\nKeine Fläche aktiviert.");
  const std::string no_tin = u8s(u8"\nKein TIN auf aktiver Fläche.");
  const std::string track_no_surface = u8s(u8"\nKeine aktuelle Fläche. Abbruch");
  const std::string track_no_tin = "\nKeine TIN-Daten. Abbruch";
  const std::string outside = ansi_to_wide(kNoTriangle);
  enum Drawing { kEmpty, kNoPoints, kPointsOnly };
  const struct {
    Drawing drawing;
    const char* call;
    std::string message;
  } cases[] = {
      {kEmpty, "(relief-itp)", no_surface},
      {kEmpty, "(relief-itpnorm '(5.0 5.0))", no_surface},
      {kEmpty, "(relief-itpslope '(5.0 5.0))", no_surface},
      {kEmpty, "(relief-schieb)", no_surface},
      {kEmpty, "(relief-track)", track_no_surface},
      {kNoPoints, "(relief-itp)", no_tin},
      {kNoPoints, "(relief-itpnorm '(5.0 5.0))", no_tin},
      {kNoPoints, "(relief-track)", track_no_tin},
      // Points without a TIN: every point lies outside.
      {kPointsOnly, "(relief-itpslope '(5.0 5.0))", outside},
      {kPointsOnly, "(relief-track)", track_no_tin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    relief_entry_point(AcRx::kLoadDwgMsg, nullptr);
    if (c.drawing == kNoPoints) {
      ASSERT_NE(new_surface("LEER", "Leer"), nullptr);
    }
    if (c.drawing == kPointsOnly) add_plane_surface("Punkte", "PUNKTE", 0.5, false);
    reopen(nullptr);
    // The surface dialog opens: nothing to choose, or the only surface.
    if (c.drawing == kEmpty)
      driver_->click("Cancel");
    else
      driver_->select("1071", "#0").click("OK");
    EXPECT_EQ(lisp_value(c.call), "nil");
    EXPECT_NE(output().find(c.message), std::string::npos) << output();
    EXPECT_EQ(driver_->pending(), 0u);
  }
}

TEST_F(LocationCommandsTest, MovingObjectsChangesOnlyTheInsertionPointOfBlocksTextsCirclesAndPoints) {
  add_plane_surface("Ebene", "EBENE", 0.5);
  const double zero[3] = {0, 0, 0};
  ResBufPtr block(acutBuildList(RTDXF0, "BLOCK", 2, "BAUM", 70, 0, 10, zero, 0));
  ResBufPtr crown(acutBuildList(RTDXF0, "CIRCLE", 10, zero, 40, 2.0, 0));
  ResBufPtr endblk(acutBuildList(RTDXF0, "ENDBLK", 0));
  ASSERT_EQ(acdbEntMake(block.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(crown.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(endblk.get()), RTKWORD);

  const double tree[3] = {20, 5, 0}, label[3] = {10, 10, 1}, label_end[3] = {30, 30, 4},
               well[3] = {35, 20, 0}, beyond[3] = {55, 5, 0}, mark[3] = {0, 20, 9}, far[3] = {30, 35, 0};
  ads_name insert, text, circle, outside, point, line, mtext, polyline;
  make(acutBuildList(RTDXF0, "INSERT", 2, "BAUM", 10, tree, 0), insert);
  make(acutBuildList(RTDXF0, "TEXT", 10, label, 11, label_end, 40, 2.5, 1, "Baum", 72, 0, 0), text);
  make(acutBuildList(RTDXF0, "CIRCLE", 10, well, 40, 1.5, 0), circle);
  make(acutBuildList(RTDXF0, "POINT", 10, beyond, 0), outside);
  make(acutBuildList(RTDXF0, "POINT", 10, mark, 0), point);
  make(acutBuildList(RTDXF0, "LINE", 10, tree, 11, far, 0), line);
  make(acutBuildList(RTDXF0, "MTEXT", 10, tree, 40, 2.5, 1, "Hinweis", 0), mtext);
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, zero, 70, 0, 0)).get()),
            RTNORM);
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, tree, 0)).get()), RTNORM);
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, far, 0)).get()), RTNORM);
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get()), RTNORM);
  ASSERT_EQ(acdbEntLast(polyline), RTNORM);
  reopen("EBENE");

  ResBufPtr text_before(acdbEntGet(text));
  driver_->type("relief-schieb");
  for (const std::int64_t* ent : {insert, line, text, mtext, circle, polyline, outside, point})
    driver_->type("#" + handle_of(ent));
  driver_->enter();
  EXPECT_EQ(CommandLine::runAll(), 0);

  const std::string out = output();
  std::size_t at = 0;
  for (const std::string& line :
       {std::string("\nProjiziere 8 Objekte"), std::string("\nPunkt: 20.000000 5.000000 110.000000"),
        std::string("\nElementtyp LINE kann nicht verschoeben werden."),
        std::string("\nPunkt: 10.000000 10.000000 105.000000"),
        std::string("\nElementtyp MTEXT kann nicht verschoeben werden."),
        std::string("\nPunkt: 35.000000 20.000000 117.500000"),
        std::string("\nElementtyp POLYLINE kann nicht verschoeben werden."),
        std::string("\nPunkt: 0.000000 20.000000 100.000000"),
        u8s(u8"\n4 Elemente auf Fläche Ebene verschoben.")}) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n---\n" << out;
  }

  const auto point_10 = [](const ads_name ent) { return point_of(ResBufPtr(acdbEntGet(ent)).get(), 10); };
  using P = std::array<double, 3>;
  EXPECT_EQ(point_10(insert), (P{20, 5, 110}));
  EXPECT_EQ(point_10(text), (P{10, 10, 105}));
  EXPECT_EQ(point_10(circle), (P{35, 20, 117.5}));
  EXPECT_EQ(point_10(point), (P{0, 20, 100}));
  EXPECT_EQ(point_10(outside), (P{55, 5, 0}));  // outside the TIN: left alone
  EXPECT_EQ(point_10(line), (P{20, 5, 0}));
  EXPECT_EQ(point_10(mtext), (P{20, 5, 0}));
  // The text's alignment point keeps its value.
  ResBufPtr text_after(acdbEntGet(text));
  EXPECT_EQ(point_of(text_after.get(), 11), point_of(text_before.get(), 11));
}

TEST_F(LocationCommandsTest, TheLispFormMovesTheSetItIsGivenAndRefusesAnythingElse) {
  add_plane_surface("Ebene", "EBENE", 0.5);
  const double well[3] = {35, 20, 0};
  ads_name circle;
  make(acutBuildList(RTDXF0, "CIRCLE", 10, well, 40, 1.5, 0), circle);
  reopen("EBENE");

  EXPECT_EQ(lisp_value("(relief-ssmove \"alles\")"), "nil");
  EXPECT_NE(output().find("\nLisp-Aufruf Funktion erwartet Auswahlsatz."), std::string::npos) << output();
  EXPECT_EQ(point_of(ResBufPtr(acdbEntGet(circle)).get(), 10)[2], 0.0);

  ads_name ss;
  ASSERT_EQ(acedSSAdd(circle, nullptr, ss), RTNORM);
  ResBufPtr result;
  bool found = false;
  invokeLisp("relief-ssmove", ResBufPtr(acutBuildList(RTPICKS, ss, 0)), result, found);
  ASSERT_TRUE(found);
  EXPECT_NE(output().find(u8s(u8"\n1 Elemente auf Fläche Ebene verschoben.")), std::string::npos) << output();
  EXPECT_EQ(point_of(ResBufPtr(acdbEntGet(circle)).get(), 10)[2], 117.5);
  // The caller's set is still there.
  std::int32_t length = 0;
  EXPECT_EQ(acedSSLength(ss, &length), RTNORM);
  EXPECT_EQ(length, 1);
  acedSSFree(ss);
}

TEST_F(LocationCommandsTest, SurfaceListComesLastFirstAndKeepsTheCurrentSurface) {
  reopen(nullptr);
  EXPECT_EQ(lisp_value("(relief-getsflist)"), "nil");
  EXPECT_EQ(lisp_value("(relief-getsfactive)"), "nil");

  for (auto [name, layer] :
       {std::pair{"Urgel\xE4nde", "URGELAENDE"}, {"Planung", "PLANUNG"}, {"Bestand", "BESTAND"}})
    ASSERT_NE(new_surface(layer, name), nullptr);
  reopen(nullptr);
  EXPECT_EQ(lisp_value("(relief-getsfactive)"), "nil");
  EXPECT_EQ(lisp_value("(relief-getsflist)"),
            u8s(u8"((\"Bestand\" \"BESTAND\") (\"Planung\" \"PLANUNG\") (\"Urgelände\" \"URGELAENDE\"))"));

  working_surfaces().current = find_surface_by_layer("PLANUNG");
  EXPECT_EQ(lisp_value("(relief-getsfactive)"), "(\"Planung\" \"PLANUNG\")");
  // Reading the list again does not lose the user's choice.
  lisp_value("(relief-getsflist)");
  EXPECT_EQ(lisp_value("(relief-getsfactive)"), "(\"Planung\" \"PLANUNG\")");
}

TEST_F(LocationCommandsTest, NormalAndFallVectorUnderAPoint) {
  add_plane_surface("Steigend", "STEIGEND", 0.5);
  add_plane_surface("Eben", "EBEN", 0.0);
  // The plane rising by 0.5 in +x: its normal leans towards -x; the fall
  // line runs towards -x and down by 0.5 per unit in plan.
  const double n = 1.0 / std::sqrt(1.25);
  const struct {
    const char* layer;
    const char* call;
    std::vector<double> answer;  // empty: nil
  } cases[] = {
      {"STEIGEND", "(relief-itpnorm '(20.0 5.0))", {-0.5 * n, 0.0, n}},
      {"STEIGEND", "(relief-itpslope '(20.0 5.0 3.0))", {-0.5 * n, 0.0, -0.25 * n}},
      {"STEIGEND", "(relief-itpslope '(35.0 25.0))", {-0.5 * n, 0.0, -0.25 * n}},
      {"STEIGEND", "(relief-itpnorm '(55.0 5.0))", {}},
      {"EBEN", "(relief-itpnorm '(20.0 5.0))", {0.0, 0.0, 1.0}},
      {"EBEN", "(relief-itpslope '(20.0 5.0))", {0.0, 0.0, 0.0}},
      // No point given: it is asked for (picked at 20,5 below).
      {"STEIGEND", "(relief-itpslope)", {-0.5 * n, 0.0, -0.25 * n}},
      {"STEIGEND", "(relief-itpnorm \"hier\")", {-0.5 * n, 0.0, n}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    reopen(c.layer);
    const bool asks = std::string(c.call).find('\'') == std::string::npos;
    if (asks) driver_->pick(20, 5);
    const lisp::Value value = evaluateLisp(c.call);
    EXPECT_EQ(transcript().contains(TranscriptKind::Prompt, u8s(u8"Punkt wählen:")), asks);
    if (c.answer.empty()) {
      EXPECT_TRUE(value.isNil());
      EXPECT_NE(output().find(ansi_to_wide(kNoTriangle)), std::string::npos);
      continue;
    }
    const std::vector<double> answer = reals_of(value);
    ASSERT_EQ(answer.size(), 3u) << lisp::print(value);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(answer[i], c.answer[i], 1e-12) << i;
  }
}

// relief-track's transient graphics as segments (either direction), each
// with the number of times it was drawn; every one must be in colour -1.
std::map<std::pair<std::string, std::string>, int> drawn_segments() {
  std::map<std::pair<std::string, std::string>, int> drawn;
  for (const std::string& record : transcript().texts(TranscriptKind::Graphics)) {
    std::istringstream in(record);
    std::string word, from, to, colour;
    in >> word >> from >> word >> to >> word >> colour;
    EXPECT_EQ(colour, "-1") << record;
    EXPECT_EQ(record.find("highlighted"), std::string::npos) << record;
    ++drawn[from < to ? std::pair{from, to} : std::pair{to, from}];
  }
  return drawn;
}

TEST_F(LocationCommandsTest, TrackingShowsTheTriangleAndHeightUnderTheCursor) {
  add_plane_surface("Ebene", "EBENE", 0.5);
  reopen("EBENE");
  // The corners of the plane's TIN and the vertical markers, as drawn.
  const std::string sw = "0,0,100", se = "40,0,120", ne = "40,40,120", centre = "20,20,110";
  const auto segment = [](std::string a, std::string b) { return a < b ? std::pair{a, b} : std::pair{b, a}; };

  // Over the southern triangle, twice at one place, a little to the east
  // in it, off the TIN, then a pick over the eastern triangle.
  driver_->drag(20, 5).drag(20, 5).drag(22, 5).drag(50, 50).pick(35, 20);
  EXPECT_EQ(lisp_value("(relief-track)"), "(35.0 20.0 117.5)");
  EXPECT_EQ(driver_->pending(), 0u);
  const std::map<std::pair<std::string, std::string>, int> expected = {
      // The southern triangle is drawn once and removed off the TIN; the
      // eastern one stays marked at the end. Their common edge counts for
      // both.
      {segment(sw, se), 2},
      {segment(sw, centre), 2},
      {segment(se, centre), 3},
      {segment(se, ne), 1},
      {segment(ne, centre), 1},
      // Each marker is drawn and removed.
      {segment("20,5,0", "20,5,110"), 2},
      {segment("22,5,0", "22,5,111"), 2},
      {segment("35,20,0", "35,20,117.5"), 2},
  };
  EXPECT_EQ(drawn_segments(), expected);
  const std::string out = output();
  EXPECT_NE(out.find("\nZ        0.000                           "), std::string::npos) << out;
  // One height per position handled: the repeated one shows nothing new.
  std::vector<std::string> heights;
  for (std::size_t at = out.find("\rZ "); at != std::string::npos; at = out.find("\rZ ", at + 1))
    heights.push_back(out.substr(at, 15));
  EXPECT_EQ(heights, (std::vector<std::string>{"\rZ      110.000", "\rZ      111.000", "\rZ      117.500"}));

  // A pick off the TIN answers the position as it is; a key answers nil
  // and leaves the triangle marked.
  const struct {
    const char* end;
    const char* answer;
  } endings[] = {{"50,50,3", "(50.0 50.0 3.0)"}, {"x", "nil"}};
  for (const auto& e : endings) {
    SCOPED_TRACE(e.end);
    transcript().clear();
    driver_->drag(20, 5).type(e.end);
    EXPECT_EQ(lisp_value("(relief-track)"), e.answer);
    const auto drawn = drawn_segments();
    const int triangle_draws = drawn.at(segment(sw, se));
    EXPECT_EQ(triangle_draws, std::string(e.answer) == "nil" ? 1 : 2);
    EXPECT_EQ(drawn.at(segment("20,5,0", "20,5,110")), 2);
  }
}

}  // namespace
}  // namespace ov::terrain

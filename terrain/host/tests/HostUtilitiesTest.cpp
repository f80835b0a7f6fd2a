// The input helpers on the host stand-in: picking an entity of a type,
// reading an entity chain, a host command that waits for the user, the
// anonymous block with its insert, and the rectangle input.
#include "terrain/host/HostUtilities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/HostVars.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/tests/ShellFixture.h"

namespace ov::terrain {
namespace {

std::string text_group(const resbuf* list, int code) {
  const resbuf* rb = rb_find(code, list);
  return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

class HostUtilitiesTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    registerStandardHostCommands();
    CommandLineInput::instance().clearPending();
  }
  void TearDown() override {
    cancelActiveHostCommand();
    CommandLineInput::instance().clearPending();
    ShellFixture::TearDown();
  }

  // Makes an entity from a list and answers its handle.
  static std::string make(resbuf* list) {
    ResBufPtr owned(list);
    EXPECT_EQ(ads_entmake(owned.get()), RTNORM);
    ads_name last;
    acdbEntLast(last);
    ResBufPtr made(ads_entget(last));
    return text_group(made.get(), 5);
  }
  static std::string make_line(double x0, double y0, double x1, double y1) {
    const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
    return make(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0));
  }
  static std::string make_face() {
    const double a[3] = {100, 100, 0}, b[3] = {110, 100, 0}, c[3] = {100, 110, 0};
    return make(acutBuildList(RTDXF0, "3DFACE", 10, a, 11, b, 12, c, 13, c, 0));
  }
  static void set_short(const char* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(ads_setvar(name, &rb), RTNORM);
  }
  static int get_short(const char* name) {
    resbuf rb{};
    ads_getvar(name, &rb);
    return rb.resval.rint;
  }
  std::vector<std::string> output() const { return transcript().texts(TranscriptKind::Output); }
  std::vector<std::string> graphics() const { return transcript().texts(TranscriptKind::Graphics); }
};

TEST_F(HostUtilitiesTest, SelectEntityOfTypeAsksAgainUntilTheTypeFits) {
  const std::string line = make_line(0, 0, 10, 0);
  const std::string face = make_face();
  driver_->entity(line, 5, 0).entity(face, 101, 101, 0);
  ads_name picked;
  double at[3] = {0, 0, 0};
  ASSERT_EQ(select_entity_of_type("\nDreieck:", "3DFACE", at, picked), RTNORM);
  ResBufPtr list(ads_entget(picked));
  EXPECT_EQ(text_group(list.get(), 5), face);
  EXPECT_EQ(at[0], 101.0);
  EXPECT_EQ(at[1], 101.0);
  EXPECT_EQ(output(), std::vector<std::string>{"\nKein Element vom Typ 3DFACE !"});

  // Any name of the list fits, only as a whole name; the message names the
  // whole list.
  transcript().clear();
  driver_->entity(face, 101, 101).entity(line, 5, 0);
  ASSERT_EQ(select_entity_of_type("\nLinie:", "3DFAC;LINE", nullptr, picked), RTNORM);
  list.reset(ads_entget(picked));
  EXPECT_EQ(text_group(list.get(), 5), line);
  EXPECT_EQ(output(), std::vector<std::string>{"\nKein Element vom Typ 3DFAC;LINE !"});

  // Nothing under the pick and a cancel are answered at once.
  driver_->pick(500, 500);
  EXPECT_EQ(select_entity_of_type("\nLinie:", "LINE", nullptr, picked), RTERROR);
  driver_->cancel();
  EXPECT_EQ(select_entity_of_type("\nLinie:", "LINE", nullptr, picked), RTCAN);
  EXPECT_EQ(driver_->pending(), 0u);
}

TEST_F(HostUtilitiesTest, EntityChainReadsAPolylineUpToItsSeqend) {
  ads_regapp("DTM0001");
  const double v[3][3] = {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}};
  const std::string before = make_line(0, 0, 1, 1);
  ResBufPtr header(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 8, 0));
  ASSERT_EQ(ads_entmake(header.get()), RTNORM);
  make(acutBuildList(RTDXF0, "VERTEX", 10, v[0], 70, 32, 0));
  make(acutBuildList(RTDXF0, "VERTEX", 10, v[1], 70, 32, -3, 1001, "DTM0001", 1071, 42, 0));
  make(acutBuildList(RTDXF0, "VERTEX", 10, v[2], 70, 32, 0));
  ResBufPtr seqend(acutBuildList(RTDXF0, "SEQEND", 0));
  ASSERT_EQ(ads_entmake(seqend.get()), RTNORM);
  make_line(0, 0, 5, 5);

  ads_name first, head;
  ASSERT_EQ(acdbHandEnt(before.c_str(), first), RTNORM);
  ASSERT_EQ(acdbEntNext(first, head), RTNORM);
  auto types = [](const std::vector<ResBufPtr>& chain) {
    std::string out;
    for (const ResBufPtr& list : chain) out += text_group(list.get(), 0) + " ";
    return out;
  };
  const std::vector<ResBufPtr> chain = entity_chain(head, "DTM0001", "SEQEND");
  EXPECT_EQ(types(chain), "POLYLINE VERTEX VERTEX VERTEX SEQEND ");
  ASSERT_EQ(chain.size(), 5u);
  const resbuf* id = rb_find(1071, chain[2].get());
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->resval.rlong, 42);
  // Without the application the extended data stays out.
  EXPECT_EQ(rb_find(1071, entity_chain(head, nullptr, "SEQEND")[2].get()), nullptr);
  // A stop type the drawing does not reach gives nothing.
  EXPECT_TRUE(entity_chain(head, nullptr, "ARC").empty());
  // The stop type may be the first entity's own.
  EXPECT_EQ(types(entity_chain(head, nullptr, "POLYLINE")), "POLYLINE ");
}

TEST_F(HostUtilitiesTest, RunCommandWaitHandsInputToTheUserUntilTheCommandEnds) {
  set_short("CMDECHO", 0);
  driver_->type("5,5").type("2.5");
  run_command_wait("_circle");
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_EQ(get_short("CMDECHO"), 0);
  EXPECT_EQ(hostvars::text("CMDNAMES"), "");
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  ResBufPtr circle(ads_entget(last));
  EXPECT_EQ(text_group(circle.get(), 0), "CIRCLE");
  EXPECT_EQ(rb_find(40, circle.get())->resval.rreal, 2.5);

  // A cancel at a pause ends the waiting; nothing is made.
  driver_->type("20,20").cancel();
  run_command_wait("_circle");
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_EQ(hostvars::text("CMDNAMES"), "");
  ads_name still;
  acdbEntLast(still);
  EXPECT_TRUE(still[0] == last[0] && still[1] == last[1]);

  // A command that needs no input ends at once: no pause is sent (the
  // driver would fail on a prompt it has no answer for).
  run_command_wait("_regen");
  EXPECT_EQ(get_short("CMDECHO"), 0);
}

TEST_F(HostUtilitiesTest, AnonymousBlockEndsInAnInsertOnTheCurrentLayer) {
  ResBufPtr layer(acutBuildList(RTSTR, "Ebene", 0));
  make(acutBuildList(RTDXF0, "POINT", 8, "Ebene", 10, std::vector<double>{0, 0, 0}.data(), 0));
  ASSERT_EQ(ads_setvar("CLAYER", layer.get()), RTNORM);

  begin_anonymous_block();
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0));
  ASSERT_EQ(ads_entmake(line.get()), RTNORM);
  const double at[3] = {50, 60, 0};
  end_block_insert(at);
  EXPECT_TRUE(output().empty()) << transcript().dump();

  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  ResBufPtr insert(ads_entget(last));
  EXPECT_EQ(text_group(insert.get(), 0), "INSERT");
  EXPECT_EQ(text_group(insert.get(), 8), "Ebene");
  const std::string name = text_group(insert.get(), 2);
  EXPECT_EQ(name.substr(0, 2), "*U");
  EXPECT_EQ(rb_find(10, insert.get())->resval.rpoint[0], 50.0);
  ResBufPtr block(ads_tblsearch("BLOCK", name.c_str(), 0));
  ASSERT_NE(block, nullptr);
  // The block holds the line.
  const resbuf* first = rb_find(-2, block.get());
  ASSERT_NE(first, nullptr);
  ResBufPtr inner(ads_entget(first->resval.rlname));
  EXPECT_EQ(text_group(inner.get(), 0), "LINE");

  // Without a block under way the host refuses the end.
  transcript().clear();
  end_block_insert(at);
  EXPECT_EQ(output(), std::vector<std::string>{"\nEndblk failed -5001"});
}

TEST_F(HostUtilitiesTest, RectangleFromBaseLineAndSignedHeight) {
  struct Case {
    const char* what;
    const char* p3;
    double height;
    double p4[2], p5[2];
  } cases[] = {
      {"height to the left of the base line", "4,5", 3.0, {10, 5}, {2, 5}},
      {"height to the right: below the base line", "7,-1", -3.0, {10, -1}, {2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript().clear();
    driver_->type("2,2").type("10,2").type(c.p3);
    double corners[4][3];
    ASSERT_EQ(get_rectangle(corners), 1);
    const double expected[4][2] = {{2, 2}, {10, 2}, {c.p4[0], c.p4[1]}, {c.p5[0], c.p5[1]}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(corners[i][0], expected[i][0], 1e-12) << i;
      EXPECT_NEAR(corners[i][1], expected[i][1], 1e-12) << i;
      EXPECT_EQ(corners[i][2], 0.0);
    }
    char line[64];
    std::snprintf(line, sizeof line, "\nY:%lf X:%lf", c.height, 8.0);
    EXPECT_EQ(output(), std::vector<std::string>{line});
    // The base line while the height is asked, then the four sides.
    ASSERT_EQ(graphics().size(), 5u);
    EXPECT_EQ(graphics()[0], "grdraw 2,2,0 to 10,2,0 colour 1");
    EXPECT_EQ(graphics()[4], "grdraw " + std::to_string(static_cast<int>(c.p5[0])) + "," +
                                 std::to_string(static_cast<int>(c.p5[1])) + ",0 to 2,2,0 colour 1");
  }
  // No point, or a base line without length, gives no rectangle.
  double corners[4][3];
  driver_->type("2,2").enter();
  EXPECT_EQ(get_rectangle(corners), 0);
  driver_->type("2,2").type("2,2").type("5,5");
  EXPECT_EQ(get_rectangle(corners), 0);
  EXPECT_EQ(driver_->pending(), 0u);
}

TEST_F(HostUtilitiesTest, PixelSizeAndWaitingForReturn) {
  hostvars::setReal("VIEWSIZE", 450.0);
  hostvars::setPoint("SCREENSIZE", {1600, 900, 0});
  EXPECT_DOUBLE_EQ(view_pixel_size(), 0.5);

  driver_->enter();
  EXPECT_EQ(wait_for_return(), RTNORM);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Weiter mit return.."));
}

// Every yes/no question of the module: Return takes the default, only a
// 'J' is yes, and Escape is never yes whatever the default.
TEST_F(HostUtilitiesTest, YesNoAnswers) {
  struct Case {
    std::optional<std::string> typed;  // nullopt: Escape
    YesNo at_return;
    YesNo expected;
  };
  const Case cases[] = {
      {"", YesNo::Yes, YesNo::Yes},
      {"", YesNo::No, YesNo::No},
      {"j", YesNo::No, YesNo::Yes},
      {"Ja", YesNo::No, YesNo::Yes},
      {"N", YesNo::Yes, YesNo::No},
      {"x", YesNo::Yes, YesNo::No},
      {std::nullopt, YesNo::Yes, YesNo::Cancelled},
      {std::nullopt, YesNo::No, YesNo::Cancelled},
  };
  for (const Case& c : cases) {
    if (c.typed)
      driver_->type(*c.typed);
    else
      driver_->cancel();
    EXPECT_EQ(ask_yes_no("\nFrage ? <J>a /Nein :", c.at_return), c.expected) << c.typed.value_or("<Escape>");
  }
  EXPECT_EQ(driver_->pending(), 0u);
}

}  // namespace
}  // namespace ov::terrain

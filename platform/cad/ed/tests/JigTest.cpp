#include "platform/cad/ed/Jig.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Input.h"

namespace {

// Drags the end of a line from a start point; keywords "Arc Undo".
class LineJig : public AcEdJig {
 public:
  LineJig() : line_(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)) {
    setKeywordList("Arc Undo");
    setDispPrompt("\nNext point [%s/%s]: ", "Arc", "Undo");
    setUserInputControls(static_cast<UserInputControls>(kNullResponseAccepted | kAccept3dCoordinates));
  }
  DragStatus sampler() override {
    AcGePoint3d p;
    const DragStatus st = acquirePoint(p);
    if (st != kNormal) return st;
    if (p == last_) return kNoChange;
    last_ = p;
    samples.push_back(p);
    return kNormal;
  }
  bool update() override {
    line_.setEndPoint(last_);
    ++updates;
    return true;
  }
  AcDbEntity* entity() const override { return const_cast<AcDbLine*>(&line_); }

  std::vector<AcGePoint3d> samples;
  int updates = 0;
  AcGePoint3d last_;

 private:
  AcDbLine line_;
};

class JigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acDocManager->ovCloseAll();
    acDocManager->ovNewDocument("Jig.dwg");
    ov::transcript().clear();
    ov::CommandLineInput::instance().clearPending();
  }
  void TearDown() override {
    ov::CommandLineInput::instance().clearPending();
    acDocManager->ovCloseAll();
  }
  ov::ScopedScriptedDriver d;
};

TEST_F(JigTest, SamplesThenTheFinalAnswer) {
  LineJig jig;
  d->drag(1, 1).drag(1, 1).drag(2, 3).type("5,5");
  EXPECT_EQ(jig.drag(), AcEdJig::kNormal);
  // The repeated sample changed nothing and was not drawn.
  ASSERT_EQ(jig.samples.size(), 3u);
  EXPECT_EQ(jig.samples[2], AcGePoint3d(5, 5, 0));
  EXPECT_EQ(jig.updates, 3);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Prompt, "Next point [Arc/Undo]: "));
}

TEST_F(JigTest, TheEntityIsShownAtEverySample) {
  LineJig jig;
  d->drag(1, 1).drag(1, 1).drag(2, 3).type("5,5");
  ASSERT_EQ(jig.drag(), AcEdJig::kNormal);
  std::vector<std::string> graphics;
  for (const auto& e : ov::transcript().entries())
    if (e.kind == ov::TranscriptKind::Graphics) graphics.push_back(e.text);
  // The repeated sample is not drawn again; the final answer is not shown.
  const std::vector<std::string> expected = {"drag 1,1,0", "polyline 0,0,0 1,1,0", "drag 2,3,0",
                                             "polyline 0,0,0 2,3,0"};
  EXPECT_EQ(graphics, expected);
}

TEST_F(JigTest, KeywordsEnterEscapeAndBadInput) {
  LineJig jig;
  d->type("u").type("").type("nonsense").type("1,1").type("^C");
  EXPECT_EQ(jig.drag(), AcEdJig::kKW2);
  EXPECT_EQ(jig.drag(), AcEdJig::kNull);
  EXPECT_EQ(jig.drag(), AcEdJig::kNormal);  // "nonsense" was refused and asked again
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Output, "Invalid point."));
  EXPECT_EQ(jig.drag(), AcEdJig::kCancel);
}

TEST_F(JigTest, OtherInputWhenAccepted) {
  LineJig jig;
  jig.setUserInputControls(AcEdJig::kAcceptOtherInputString);
  d->type("free text");
  EXPECT_EQ(jig.drag(), AcEdJig::kOther);
  char text[kAdsMaxInput + 1];
  ASSERT_EQ(acedGetInput(text), RTNORM);
  EXPECT_STREQ(text, "free");  // a blank ends the input at a point prompt
}

std::vector<double> g_scanned;
int scan(ads_point pt, ads_matrix) {
  g_scanned.push_back(pt[0]);
  return RTNONE;
}

TEST_F(JigTest, DragGenCallsTheScanForEverySample) {
  g_scanned.clear();
  d->drag(1, 0).drag(2, 0).type("3,0").type("x");
  ads_name ss = {0, 0};
  ads_point p;
  ASSERT_EQ(acedDragGen(ss, "\nTo: ", 0, scan, p), RTNORM);
  EXPECT_EQ(g_scanned, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(p[0], 3);
  // With RSG_OTHER other text answers RTKWORD; Enter under NONULL + OTHER RTSTR.
  acedInitGet(RSG_NONULL | RSG_OTHER, "Back");
  EXPECT_EQ(acedDragGen(ss, "\nTo: ", 0, scan, p), RTKWORD);
  d->type("");
  acedInitGet(RSG_NONULL | RSG_OTHER, "Back");
  EXPECT_EQ(acedDragGen(ss, "\nTo: ", 0, scan, p), RTSTR);
}

}  // namespace

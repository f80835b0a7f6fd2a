// The module's start in a host process: message texts, the trace switch and
// the drawing contexts.
#include <gtest/gtest.h>

#include "framework/MsgTexts.h"
#include "framework/tests/DrawingFixture.h"
#include "testing/TestSupport.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficShell.h"
#include "traffic/TrafficTexts.h"

namespace {

using ov::TranscriptKind;

const std::string kShippedMsg = std::string(ov::test::testDataFolder()) + "/../../Traffic.msg";

class TrafficStartTest : public ov::test::DrawingFixture {
 protected:
  void TearDown() override {
    trf::unloadTrafficApp();
    trf::documentContexts().Clear();
    DrawingFixture::TearDown();
  }
};

TEST_F(TrafficStartTest, ShippedMessageFileHoldsEveryKey) {
  trf::loadTexts(kShippedMsg);
  EXPECT_EQ(trf::textCount(), 480);
  EXPECT_EQ(msgTexts().MissCount(), 0);
  EXPECT_TRUE(ov::transcript().texts(TranscriptKind::Alert).empty());
  EXPECT_EQ(trf::tx(trf::key::MsgAcceptConstruction), "Soll diese Kontruktion übernommen werden ?");
  // Texts that begin with a line feed come back with the file's line break.
  EXPECT_EQ(trf::tx(trf::key::LspTxEaeSymbols0), "\n\rBauteillotse - Schleppkurve");
}

TEST_F(TrafficStartTest, OverridesUnescapeAndTheFirstMissingKeyIsNamedOnce) {
  ov::test::writeBytes(home_ / "Traffic.msg",
                       "[Traffic]\r\nMsgAbort=Ab~bruch\\njetzt\r\nBtnOk=\r\nSyTrace=-W-\r\n");
  trf::loadTexts(home_ / "Traffic.msg");
  EXPECT_EQ(trf::tx(trf::key::MsgAbort), "Abbruch\n\rjetzt");
  EXPECT_EQ(trf::tx(trf::key::BtnOk), "OK");  // empty value: default kept
  EXPECT_EQ(ov::transcript().texts(TranscriptKind::Alert),
            std::vector<std::string>{"message text not found: key 'MsgLISPCommandNotFound1'"});
  EXPECT_EQ(msgTexts().MissCount(), 480 - 2);
  trf::trafficContext().Start();
  EXPECT_TRUE(trf::trafficContext().LayerTrace());
}

TEST_F(TrafficStartTest, StartMakesTheOpenDrawingsContextAndANewDrawingGetsTheNext) {
  // The test program has no message file beside it: one alert, defaults kept.
  ASSERT_TRUE(trf::initTrafficApp());
  EXPECT_EQ(ov::transcript().texts(TranscriptKind::Alert).size(), 1u);
  EXPECT_FALSE(trf::trafficContext().LayerTrace());
  ASSERT_NE(trf::currentContext(), nullptr);
  EXPECT_EQ(trf::currentContext()->Id(), 11);
  // A new context starts with the full catalogue and the command defaults.
  EXPECT_EQ(trf::currentContext()->crossSection.catalog.GetAreaCount(), 6u);
  EXPECT_EQ(trf::currentContext()->busBay.sets[0].r1, 8.2028);
  EXPECT_EQ(trf::currentContext()->busBay.sets[9].b, 15.5);
  EXPECT_EQ(trf::currentContext()->deploy.interval, 10.0);
  ASSERT_NE(acDocManager->ovNewDocument(), nullptr);
  ASSERT_NE(trf::currentContext(), nullptr);
  EXPECT_EQ(trf::currentContext()->Id(), 21);
}

}  // namespace

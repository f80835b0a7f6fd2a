// Help topics: the topic file next to the help file the product core finds,
// and the three failures shown in error boxes.
#include <gtest/gtest.h>

#include "framework/HelpFile.h"
#include "framework/MsgTexts.h"
#include "framework/tests/CoreFixture.h"

namespace {

using ov::TranscriptKind;

class HelpTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    ov::test::writeBytes(home_ / "help/FwTest.chm", "compiled help");
    ov::test::writeBytes(home_ / "help/FwTest.top", "[Traffic]\r\nbus_para=::/html/bus.htm\r\n");
    // A topic file next to the module that must not be used.
    ov::test::writeBytes(home_ / "module/FwTest.top", "[Traffic]\r\nbus_para=::/wrong.htm\r\n");
    msgTexts().Load(home_ / "module/FwTest.msg", "FwTest");
  }
};

TEST_F(HelpTest, OpensThePageOfTheTopicFileNextToTheHelpFile) {
  cHelpFile help("FwTest");
  help.ShowTopic("Traffic", "bus_para");
  const auto calls = ov::transcript().texts(TranscriptKind::Help);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find(home_.path() + "/help/FwTest.chm::/html/bus.htm"), std::string::npos) << calls[0];
}

TEST_F(HelpTest, FailuresAreShownInErrorBoxes) {
  ov::test::ScopedRecordingDriver driver;
  driver->box(ov::kIdOk).box(ov::kIdOk).box(ov::kIdOk);

  cHelpFile::ShowTopic("NoHelp", "Traffic", "bus_para");
  cHelpFile::ShowTopic("FwTest", "Traffic", "missing_key");
  // A page of a help file that is gone by the time it is opened.
  ov::test::writeBytes(home_ / "help/Gone.top", "[S]\r\nk=::/p.htm\r\n");
  ov::test::writeBytes(home_ / "help/Gone.chm", "x");
  fake("ovax_pathInfo", [this] { return acedRetStr((home_ / "help/Vanished.chm").c_str()); });
  cHelpFile::ShowTopic("Gone", "S", "k");

  const auto& boxes = driver->boxes;
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Pfad von 'NoHelp.chm' nicht gefunden");
  EXPECT_EQ(boxes[1].text, "Hilfeschlüssel 'missing_key' nicht gefunden");
  EXPECT_EQ(boxes[2].text, "Hilfedatei\n    " + home_.path() + "/help/Vanished.chm\nnicht gefunden");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, msgTexts().Text(msgkey::TiMsgBoxError));
    EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONERROR);
  }
}

}  // namespace

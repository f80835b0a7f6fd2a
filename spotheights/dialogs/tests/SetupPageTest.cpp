// The SETUP page: its captions as the texts spell them, the global factor
// and the keep switch, re-applying the settings to the drawing, and saving
// and loading the settings file.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/db/Text.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Profile.h"
#include "spotheights/dialogs/PageSetup.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

class SetupPageTest : public SlopeFixture {
 protected:
  // The module folder is set before the page is created, so that the captions are already looked
  // up there. The host comes before the page because it is the page's parent.
  void SetUp() override {
    SlopeFixture::SetUp();
    g_settings.moduleFolder = home_.path() + "/";  // no 3Dfall.MSG: the compiled texts
    host_.SetTemplate("Palette", 330, 290, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(host_.Create(128));
    g_settings.setPalette(&host_);
    ASSERT_TRUE(page_.Create(CPageSetup::kTemplateId, &host_));
  }
  // The settings are global and outlive the test, so they drop their pointer to the host before
  // its window is destroyed. The base fixture is taken down last, as it was set up first.
  void TearDown() override {
    g_settings.setPalette(nullptr);
    ov::destroyAllWindows();
    SlopeFixture::TearDown();
  }
  std::string text(int id) {
    CString t;
    page_.GetDlgItemText(id, t);
    return t.GetString();
  }
  // Returns -1.0 when the text cannot be opened. The doubling check then fails too, since -1.0 is
  // not twice -1.0. The height is read before the object is closed.
  static double textHeight(AcDbObjectId id) {
    AcDbText* text = nullptr;
    if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) return -1.0;
    const double h = text->height();
    text->close();
    return h;
  }

  // Declared before the page, so the page is destroyed first and its parent last.
  CDialog host_{128};
  CPageSetup page_;
};

// The captions are compared letter by letter, so a changed spelling in the compiled texts must be
// changed here as well.
TEST_F(SetupPageTest, CaptionsAreTheCompiledTextsAsSpelled) {
  EXPECT_EQ(text(CPageSetup::kArrow), "Arrows");
  EXPECT_EQ(text(CPageSetup::kConfigurationGroup), "Curent configuration filename:");
  EXPECT_EQ(text(CPageSetup::kKeepTextPos), "Keep curent text position");
  EXPECT_EQ(text(CPageSetup::kGlobalFactor), "1.00");
}

TEST_F(SetupPageTest, UpdateTheDrawingAppliesTheTypedFactorAndTheCurrentNames) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "100");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "101");
  CSlopeConnection* line = connect(a, b);
  const double before = textHeight(line->slopeTextId());
  a->m_keepNamePos = true;
  line->m_keepSlopeTextPos = true;
  // Set after the points were added, so the Q in the name read back can only come from the update.
  g_settings.NamePrefix = "Q";
  // The factor is typed; leaving the edit for the button takes it.
  page_.GetDlgItem(CPageSetup::kGlobalFactor)->SetFocus();
  page_.SetDlgItemText(CPageSetup::kGlobalFactor, "2");
  page_.GetDlgItem(CPageSetup::kUpdateDrawing)->SetFocus();
  // Checked before the update runs, which shows that losing the focus stores the factor, not the
  // update.
  EXPECT_DOUBLE_EQ(g_settings.GblFactor, 2.0);
  page_.onUpdateDrawing();
  EXPECT_DOUBLE_EQ(textHeight(line->slopeTextId()), 2.0 * before);
  std::string name;
  AcGePoint3d at;
  ASSERT_TRUE(getAttributeText(a->blockId(), "name", name, at));
  EXPECT_EQ(name, "Q100a");
  EXPECT_FALSE(a->m_keepNamePos);
  EXPECT_FALSE(line->m_keepSlopeTextPos);
  // With the switch on, the keep flags stay.
  page_.CheckDlgButton(CPageSetup::kKeepTextPos, BST_CHECKED);
  // Checking the box from code sends no click message, so the handler is called by hand.
  page_.onKeepTextPos();
  // The first update cleared this flag, so it has to be set again.
  a->m_keepNamePos = true;
  page_.onUpdateDrawing();
  EXPECT_TRUE(a->m_keepNamePos);
}

TEST_F(SetupPageTest, SaveWritesEveryKeyAndLoadReadsThemBack) {
  g_settings.NamePrefix = "Q";
  const std::string file = home_ / "mine.ini";
  // The answer must be waiting before the handler asks for a file name.
  driver_->file(file);
  page_.onSaveIni();
  char value[64];
  // The empty default makes a missing key fail the comparison with Q.
  GetPrivateProfileString("ANNOTATION", "NamePrefix", "", value, sizeof value, file.c_str());
  EXPECT_EQ(std::string(value), "Q");
  GetPrivateProfileString("LAYER", "LineLayer", "", value, sizeof value, file.c_str());
  EXPECT_EQ(std::string(value), "LineLayer");

  // A value different from the saved one tells a real load from one that did nothing.
  g_settings.NamePrefix = "Z";
  driver_->file("");
  page_.onLoadIni();  // cancelled: nothing read
  EXPECT_EQ(g_settings.NamePrefix, "Z");
  driver_->file(file);
  page_.onLoadIni();
  EXPECT_EQ(g_settings.NamePrefix, "Q");
}

}  // namespace
}  // namespace ov::test

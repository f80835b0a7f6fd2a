// The main dialog's menu as the kit's menu bar holds it: the commands in
// their menus and groups, every entry with its text from the message table,
// the button-row item's check mark and the items shown as caption only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames/core/FrameTexts.h"
#include "frames/dialogs/FrameResources.h"
#include "framework/MsgTexts.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/DialogCommandBars.h"

namespace {

class FrameMenuTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    setFrameTextDefaults(msgTexts());
    registerFrameResources(nullptr);
    site_.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
  }
  // The entries of a menu as "caption" for a pop-up, "id caption" for a
  // command, with "|" before the first of a group.
  static std::vector<std::string> entries(const CXTPControls& controls) {
    std::vector<std::string> out;
    for (int i = 0; i < controls.GetCount(); ++i) {
      const CXTPControl* c = controls.GetAt(i);
      std::string entry = c->GetBeginGroup() ? "| " : "";
      if (!c->GetPopupControls()) entry += std::to_string(c->GetID()) + " ";
      out.push_back(entry + c->GetCaption().str());
    }
    return out;
  }

  CWnd site_;
};

TEST_F(FrameMenuTest, EveryEntryTakesItsTextAndTheCommandsSitInTheirMenus) {
  CXTPCommandBars bars(&site_);
  CXTPMenuBar* bar = bars.SetMenu(kMenuMain, 0xE800);
  ASSERT_NE(bar, nullptr);
  CXTPControls& menu = *bar->GetControls();
  setFrameMenuTexts(menu, true);

  EXPECT_EQ(entries(menu), (std::vector<std::string>{"Datei", "Objekt", "Ansicht", "Hilfe"}));
  EXPECT_EQ(entries(*menu.GetAt(0)->GetPopupControls()),
            (std::vector<std::string>{"32798 Veroduduvuvorlagen öffnen", "32822 Veroduduvuvorlagen speichern",
                                      "32796 Veroduduvuvorlagen speichern unter",
                                      "| 32779 Kartenvorlagen exportieren",
                                      "32797 Kartenvorlagen importieren", "| 32820 Beenden"}));
  const CXTPControls& object = *menu.GetAt(1)->GetPopupControls();
  EXPECT_EQ(entries(object),
            (std::vector<std::string>{"Veroduduvu", "Veroduduvuvorlage", "| Karte", "Kartengebiet",
                                      "Kartenvorlage in DWG", "| 32823 SkalenBand starten"}));
  EXPECT_EQ(entries(*object.GetAt(3)->GetPopupControls()),
            (std::vector<std::string>{"32800 Picken", "32815 Wählen", "32805 Anhängen", "32802 Positionieren",
                                      "32811 Kopieren"}));
  EXPECT_EQ(entries(*object.GetAt(4)->GetPopupControls()),
            (std::vector<std::string>{"32769 Speichern", "32784 Löschen", "32785 Alle Löschen"}));
  EXPECT_EQ(entries(*menu.GetAt(2)->GetPopupControls()),
            (std::vector<std::string>{"32777 Schalterleiste", "32818 Zoom Zeichnung"}));
  EXPECT_EQ(entries(*menu.GetAt(3)->GetPopupControls()), (std::vector<std::string>{"32772 Hilfe"}));

  // Every command of the table is in the menu but 32804, which nothing carries.
  for (int id : {32790, 32791, 32793, 32794, 32787, 32788, 32789})
    EXPECT_NE(menu.FindControl(id, TRUE), nullptr) << id;
  EXPECT_EQ(menu.FindControl(32804, TRUE), nullptr);
  for (int id : {32796, 32779, 32797})
    EXPECT_EQ(menu.FindControl(id, TRUE)->GetStyle(), xtpButtonCaption) << id;
  EXPECT_EQ(menu.FindControl(32798, TRUE)->GetStyle(), xtpButtonAutomatic);
  EXPECT_TRUE(menu.FindControl(32777, TRUE)->GetChecked());
  setFrameMenuTexts(menu, false);
  EXPECT_FALSE(menu.FindControl(32777, TRUE)->GetChecked());
}

}  // namespace

// The kit's command bars: tool bars from their resources with the kit's
// controls, icon sets by command, and a rebar whose band order and rows
// are kept in the application's profile for the next session.
#include "platform/uikits/CommandBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/WinApp.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/win/Registry.h"
#include "testing/TestSupport.h"

namespace {

// A window that hears the commands of its bars.
class Site : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<int> commands;
};

class CommandBarsTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    XTPSetToolBarResource(900, {10, 11, ID_SEPARATOR, 12});
    XTPSetToolBarResource(901, {20, ID_SEPARATOR, 21});
    site_.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
  }
  // A rebar with both tool bars, one row each.
  void build(CXTPReBar& rebar, CXTPToolBar& first, CXTPToolBar& second) {
    ASSERT_TRUE(first.CreateToolBar(CBRS_TOP, &site_, 0xE80A));
    ASSERT_TRUE(first.LoadToolBar(900));
    ASSERT_TRUE(second.CreateToolBar(CBRS_TOP, &site_, 0xE80B));
    ASSERT_TRUE(second.LoadToolBar(901));
    ASSERT_TRUE(rebar.Create(&site_, RBS_BANDBORDERS, 0xE804));
    ASSERT_TRUE(rebar.AddToolBar(&first, RBBS_BREAK | RBBS_GRIPPERALWAYS));
    ASSERT_TRUE(rebar.AddToolBar(&second, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  }

  ov::test::ScratchFolder home_;
  Site site_;
};

TEST_F(CommandBarsTest, ToolBarsCarryTheirResourcesCommandsAndForwardClicks) {
  CXTPReBar rebar;
  CXTPToolBar first, second;
  build(rebar, first, second);
  CXTPControls* controls = first.GetControls();
  ASSERT_EQ(controls->GetCount(), 3);
  EXPECT_EQ(controls->GetAt(2)->GetID(), 12);
  EXPECT_TRUE(controls->GetAt(2)->GetBeginGroup());
  EXPECT_FALSE(controls->GetAt(1)->GetBeginGroup());
  controls->FindControl(11)->SetTooltip("Elf");
  EXPECT_EQ(controls->FindControl(11)->GetTooltip().str(), "Elf");
  EXPECT_EQ(controls->FindControl(20), nullptr);
  EXPECT_EQ(first.GetButtonCount(), 4);  // with the separator
  CXTPToolBar missing;
  ASSERT_TRUE(missing.CreateToolBar(CBRS_TOP, &site_, 0xE80C));
  EXPECT_FALSE(missing.LoadToolBar(999));

  // One row per band, the rebar as high as its rows; a click reaches the site.
  CRect bar;
  second.GetWindowRect(&bar);
  rebar.ScreenToClient(&bar);
  EXPECT_EQ(bar.top, 26);
  CRect whole;
  rebar.GetWindowRect(&whole);
  EXPECT_EQ(whole.Height(), 52);
  EXPECT_EQ(whole.Width(), 400);
  rebar.SendMessage(WM_COMMAND, 11, reinterpret_cast<LPARAM>(first.m_hWnd));  // as the bar sends it
  EXPECT_EQ(site_.commands, std::vector<int>{11});

  CXTPImageManager images;
  const UINT set[] = {10, ID_SEPARATOR, 12};
  images.SetIcons(205, set, 3, CSize(16, 15));
  EXPECT_EQ(images.GetIconSet(12), 205u);
  EXPECT_EQ(images.GetIconSet(11), 0u);
}

TEST_F(CommandBarsTest, RebarLayoutIsKeptInTheApplicationsProfile) {
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  CXTPReBar rebar;
  CXTPToolBar first, second;
  build(rebar, first, second);
  // Without a registry key the application keeps nothing.
  EXPECT_FALSE(rebar.SaveState("Bars"));

  app->m_pszRegistryKey = "Maker";
  app->m_pszProfileName = "Product\\Part";
  rebar.MoveBand(1, 0);  // the user drags the second bar up
  ASSERT_TRUE(rebar.SaveState("Bars"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Product\\Part\\Bars", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);

  // The next session starts in the default order and takes the user's.
  CXTPReBar next;
  CXTPToolBar nextFirst, nextSecond;
  build(next, nextFirst, nextSecond);
  ASSERT_TRUE(next.LoadState("Bars"));
  EXPECT_EQ(next.GetBand(0), &nextSecond);
  EXPECT_EQ(next.GetBand(1), &nextFirst);
  EXPECT_EQ(next.GetBandStyle(0), RBBS_BREAK | RBBS_GRIPPERALWAYS);

  // A damaged or foreign value changes nothing.
  const BYTE damaged[] = {2, 0, 0, 0, 0x0A};
  ASSERT_TRUE(app->WriteProfileBinary("Bars", "RebarBands", damaged, sizeof damaged));
  CXTPReBar third;
  CXTPToolBar thirdFirst, thirdSecond;
  build(third, thirdFirst, thirdSecond);
  EXPECT_FALSE(third.LoadState("Bars"));
  EXPECT_EQ(third.GetBand(0), &thirdFirst);
  EXPECT_FALSE(third.LoadState("Missing"));
  app->m_pszRegistryKey = nullptr;
  app->m_pszProfileName = nullptr;
}

}  // namespace

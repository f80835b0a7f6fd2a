// The spot-height main dialog on its own: the six pages in their tabs, the
// button row of each page, the tool bar's strip and the tab label modes, the
// menu's settings files and the registration the pick helpers use.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/Resources.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/PaletteDlg.h"
#include "spotheights/dialogs/PaletteResources.h"
#include "spotheights/model/SlopeSettings.h"
#include "testing/TestSupport.h"

namespace {

// Runs the whole palette dialog against scripted clicks, tab choices and file answers, and checks
// its layout in pixels as well as its settings. SetUp registers the palette's resources afresh,
// and open() sets the saved tab, registers the dialog as current and creates it. Tests then act
// through click() and chooseTab() and read back with placeOf(), okText() and shownPage(). The
// palette takes its start page and label mode from g_settings and writes changes there, so a test
// sets these values before open() and TearDown restores them.
constexpr int kCancelHomeX = 142 * 6 / 4;  // the template's 142 dialog units in pixels
// With the bar shown the tabs start at 26 + 7 * 13 / 8 = 26 + 11 = 37 pixels, without it at 11;
// vertical dialog units count 13/8 pixels, rounded down.
constexpr int kToolbarHeight = 26;

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::mfc::clearResources();
    registerPaletteResources(nullptr);
    saved_ = {g_settings.CurTab, g_settings.TxtOnTabs};
    g_settings.TxtOnTabs = 0;
  }
  void TearDown() override {
    // The palette goes before the settings are restored, so nothing it does while closing can
    // overwrite the restored values.
    palette_.reset();
    g_settings.CurTab = saved_.curTab;
    g_settings.TxtOnTabs = saved_.txtOnTabs;
    ov::destroyAllWindows();
    ov::mfc::clearResources();
    ov::transcript().clear();
  }
  // CurTab has to be set before Create, which chooses the first page from it. The assignment
  // builds the new palette before deleting an old one, so a test that opens several resets
  // palette_ in between.
  CPaletteDlg& open(int curTab) {
    g_settings.CurTab = curTab;
    palette_ = std::make_unique<CPaletteDlg>();
    setCurrentPalette(palette_.get());
    EXPECT_TRUE(palette_->Create(CPaletteDlg::kTemplateId));
    palette_->ShowWindow(SW_SHOW);
    return *palette_;
  }
  // Reports the driver's error text here and also returns the outcome, so that a test can wrap the
  // call in ASSERT_TRUE and stop. The control may be named by its caption or by its id as text,
  // and menu and tool bar commands go the same way.
  bool act(ov::DialogAction::Kind kind, const std::string& control, const std::string& value = "") {
    ov::DialogAction action;
    action.kind = kind;
    action.control = control;
    action.value = value;
    std::string error;
    const bool ok = palette_->applyAction(action, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  bool click(const std::string& control) { return act(ov::DialogAction::Kind::Click, control); }
  bool chooseTab(const std::string& title) { return act(ov::DialogAction::Kind::Set, "3311", title); }

  // The result is in the palette's client coordinates, so a window lying above the client area has
  // negative values.
  RECT placeOf(int id) const {
    RECT r{};
    palette_->GetDlgItem(id)->GetWindowRect(&r);
    palette_->ScreenToClient(&r);
    return r;
  }
  std::string okText() const {
    CString text;
    palette_->GetDlgItemText(IDOK, text);
    return text.GetString();
  }
  // Gives -1 when no page is visible. A second visible page is reported as a failure, and the
  // later index is returned.
  int shownPage() const {
    int shown = -1;
    for (int i = 0; i < CPaletteDlg::kPageCount; ++i)
      if (palette_->page(i)->IsWindowVisible()) {
        EXPECT_EQ(shown, -1) << "two pages shown";
        shown = i;
      }
    return shown;
  }

  // SetUp fills this by position, so the order of the two members matters.
  struct {
    std::int32_t curTab, txtOnTabs;
  } saved_{};
  ov::ScopedScriptedDriver driver_;
  std::unique_ptr<CPaletteDlg> palette_;
};

TEST_F(PaletteTest, SixPagesInTabOrderWithTheirTitles) {
  CPaletteDlg& palette = open(0);
  const char* titles[] = {"Create", "Edit", "Main-point-data", "Observe limits", "Delete", "Setup"};
  ASSERT_EQ(palette.tabs().GetItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    char text[64] = {};
    TCITEM item;
    // The mask asks for text and image only; the text is written into the caller's buffer, whose
    // size goes along in cchTextMax.
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(palette.tabs().GetItem(i, &item));
    EXPECT_STREQ(text, titles[i]);
    EXPECT_EQ(item.iImage, i);
    EXPECT_EQ(palette.tabs().page(i), palette.page(i));
  }
  EXPECT_EQ(std::string(palette.page(0)->GetRuntimeClass()->m_lpszClassName), "CPageCreate");
  EXPECT_EQ(std::string(palette.tabs().GetRuntimeClass()->m_lpszClassName), "CHwUiTabCtrl");
  EXPECT_EQ(palette.tabImages().GetImageCount(), 6);
  // Every page lies under the tabs in the tab control's display area.
  RECT first{};
  // GetItemRect answers in the tab control's client coordinates, so the page's screen rectangle is
  // converted to the same before comparing. Page 4 is not the one open(0) shows: a hidden page
  // must already be in place.
  palette.tabs().GetItemRect(0, &first);
  RECT page{};
  palette.page(4)->GetWindowRect(&page);
  palette.tabs().ScreenToClient(&page);
  EXPECT_EQ(page.left, first.left);
  EXPECT_EQ(page.top, first.bottom + 1);
}

TEST_F(PaletteTest, TheSavedPageOpensWithItsButtonRow) {
  // Only pages 3 and 5 show OK. Where it is hidden, Cancel moves 37 pixels left, from 142 * 6 / 4
  // = 213 to 176. A saved tab outside 0 to 5, such as 6 or -1, opens page 0, and CurTab is
  // corrected to 0.
  struct Case {
    int curTab;
    int page;  // shown, and CurTab afterwards
    bool okShown;
    const char* okText;
    int cancelX;
  } cases[] = {
      {0, 0, false, "OK", kCancelHomeX - 37}, {1, 1, false, "OK", kCancelHomeX - 37},
      {2, 2, false, "OK", kCancelHomeX - 37}, {3, 3, true, "Observe", kCancelHomeX},
      {4, 4, false, "OK", kCancelHomeX - 37}, {5, 5, true, "OK", kCancelHomeX},
      {6, 0, false, "OK", kCancelHomeX - 37}, {-1, 0, false, "OK", kCancelHomeX - 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CurTab " + std::to_string(c.curTab));
    CPaletteDlg& palette = open(c.curTab);
    EXPECT_EQ(shownPage(), c.page);
    EXPECT_EQ(palette.tabs().GetCurSel(), c.page);
    EXPECT_EQ(g_settings.CurTab, c.page);
    EXPECT_EQ(palette.GetDlgItem(IDOK)->IsWindowVisible() != FALSE, c.okShown);
    EXPECT_EQ(okText(), c.okText);
    EXPECT_EQ(placeOf(IDCANCEL).left, c.cancelX);
    // Help keeps its distance of 80 pixels from Cancel, so both move together.
    EXPECT_EQ(placeOf(CPaletteDlg::kHelpButton).left - placeOf(IDCANCEL).left, 293 - 213);
    palette_.reset();
  }
}

TEST_F(PaletteTest, ChoosingATabShowsItsPageAndRemembersIt) {
  CPaletteDlg& palette = open(0);
  ASSERT_TRUE(chooseTab("Observe limits"));
  EXPECT_EQ(shownPage(), 3);
  EXPECT_EQ(g_settings.CurTab, 3);
  EXPECT_EQ(okText(), "Observe");
  // OK on the limits page leaves the palette open; on SETUP it ends it.
  ASSERT_TRUE(click("OK"));
  EXPECT_FALSE(palette.isEnded());
  ASSERT_TRUE(chooseTab("Setup"));
  EXPECT_EQ(okText(), "OK");
  EXPECT_EQ(placeOf(IDCANCEL).left, kCancelHomeX);
  ASSERT_TRUE(chooseTab("Create"));
  EXPECT_FALSE(palette.GetDlgItem(IDOK)->IsWindowVisible());
  // The shift is taken from the home position and does not add up: coming back to Create gives 176
  // again, not 139.
  EXPECT_EQ(placeOf(IDCANCEL).left, kCancelHomeX - 37);
  // OK is hidden on Create, so Setup has to be chosen again before it can be clicked.
  ASSERT_TRUE(chooseTab("Setup"));
  ASSERT_TRUE(click("OK"));
  EXPECT_TRUE(palette.isEnded());
  EXPECT_EQ(palette.GetResult(), IDOK);
}

TEST_F(PaletteTest, TheToolbarShownTwiceHiddenLeavesEverythingWhereItWas) {
  // Page 5 shows OK, so its place can be compared before and after.
  CPaletteDlg& palette = open(5);
  RECT window{};
  palette.GetWindowRect(&window);
  const RECT tab = placeOf(CPaletteDlg::kTabControl), ok = placeOf(IDOK), bar = placeOf(0xE800);
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(tab.top, kToolbarHeight + 7 * 13 / 8);
  // 59392 is 0xE800 in decimal: the menu command and the bar share one id.
  ASSERT_TRUE(click("59392"));  // View > Toolbar: hidden
  EXPECT_FALSE(palette.toolbarShown());
  EXPECT_EQ(palette.GetMenu()->GetMenuState(0xE800, MF_BYCOMMAND) & MF_CHECKED, 0u);
  RECT smaller{};
  palette.GetWindowRect(&smaller);
  EXPECT_EQ(smaller.bottom - smaller.top, window.bottom - window.top - kToolbarHeight);
  EXPECT_EQ(placeOf(CPaletteDlg::kTabControl).top, tab.top - kToolbarHeight);
  // The bar keeps its visible style above the client area.
  EXPECT_TRUE(::GetWindowStyle(palette.toolBar().GetSafeHwnd()) & WS_VISIBLE);
  // The bar is moved out at the top instead of being hidden, so its lower edge ends at 0 or above.
  EXPECT_LT(placeOf(0xE800).bottom, 1);
  // A page change meanwhile keeps Cancel and Help on OK's row.
  ASSERT_TRUE(chooseTab("Create"));
  ASSERT_TRUE(chooseTab("Setup"));
  EXPECT_EQ(placeOf(IDCANCEL).top, placeOf(IDOK).top);
  // The template puts OK at 89 and Cancel at 142 units, which is 53 * 6 / 4 = 79 pixels apart in
  // whole numbers.
  EXPECT_EQ(placeOf(IDCANCEL).left - placeOf(IDOK).left, (142 - 89) * 6 / 4);
  ASSERT_TRUE(click("59392"));  // shown again
  RECT again{};
  palette.GetWindowRect(&again);
  EXPECT_EQ(again.bottom - again.top, window.bottom - window.top);
  EXPECT_EQ(again.right - again.left, window.right - window.left);
  EXPECT_EQ(placeOf(CPaletteDlg::kTabControl).top, tab.top);
  EXPECT_EQ(placeOf(IDOK).top, ok.top);
  EXPECT_EQ(placeOf(IDCANCEL).left, kCancelHomeX);
  EXPECT_EQ(placeOf(0xE800).top, 0);
  EXPECT_NE(palette.GetMenu()->GetMenuState(0xE800, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // The drawing was told to repaint what the palette uncovered.
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Call, "drawing view repainted"));
}

TEST_F(PaletteTest, TabLabelsFollowTheSettingAndTheToolbarButtons) {
  // open() sets only CurTab, so the label mode given here is the one the palette starts with. Mode
  // 1 has no image list on the tabs; mode 0 has the palette's own.
  g_settings.TxtOnTabs = 1;
  CPaletteDlg& palette = open(0);
  EXPECT_EQ(palette.tabs().GetImageList(), nullptr);
  EXPECT_TRUE(palette.toolBar().IsButtonPressed(33772));
  EXPECT_FALSE(palette.toolBar().IsButtonPressed(33771));
  ASSERT_TRUE(click("33771"));
  EXPECT_EQ(g_settings.TxtOnTabs, 0);
  ASSERT_NE(palette.tabs().GetImageList(), nullptr);
  // Handles are compared because two CImageList objects can stand for the same list.
  EXPECT_EQ(palette.tabs().GetImageList()->GetSafeHandle(), palette.tabImages().GetSafeHandle());
  EXPECT_TRUE(palette.toolBar().IsButtonPressed(33771));
  EXPECT_FALSE(palette.toolBar().IsButtonPressed(33772));
  ASSERT_TRUE(click("33772"));
  EXPECT_EQ(g_settings.TxtOnTabs, 1);
  EXPECT_EQ(palette.tabs().GetImageList(), nullptr);
}

TEST_F(PaletteTest, TheMenuIsRelabelledAndAboutDoesNothing) {
  CPaletteDlg& palette = open(0);
  CMenu* menu = palette.GetMenu();
  ASSERT_NE(menu, nullptr);
  CString text;
  menu->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text.GetString()), "&File");
  ASSERT_NE(menu->GetSubMenu(0), nullptr);
  EXPECT_EQ(menu->GetSubMenu(0)->GetMenuItemID(1), 3034u);
  EXPECT_EQ(menu->GetSubMenu(2)->GetMenuItemID(1), 3038u);
  ASSERT_TRUE(click("3038"));
  EXPECT_FALSE(palette.isEnded());
}

TEST_F(PaletteTest, SettingsFilesAreChosenThroughTheMenu) {
  ov::test::ScratchFolder scratch;
  const std::string path = scratch.path() + "/saved.ini";
  CPaletteDlg& palette = open(0);
  // Set after opening, so the saved file must take the value from the live settings and not from
  // the state the palette opened with.
  g_settings.TxtOnTabs = 1;
  driver_->file(path);
  ASSERT_TRUE(click("3034"));
  EXPECT_TRUE(std::ifstream(path).good());
  // Load with Cancel reads nothing; load of the file brings its values back.
  g_settings.TxtOnTabs = 0;
  driver_->cancelFile();
  ASSERT_TRUE(click("3033"));
  EXPECT_EQ(g_settings.TxtOnTabs, 0);
  driver_->file(path);
  ASSERT_TRUE(click("3033"));
  EXPECT_EQ(g_settings.TxtOnTabs, 1);
  EXPECT_FALSE(palette.isEnded());
}

TEST_F(PaletteTest, TheRegistrationLivesAsLongAsThePalette) {
  // Without its tool bar the palette still registers and lays its buttons out.
  ov::mfc::clearResources();
  CPaletteDlg& palette = open(3);
  EXPECT_FALSE(palette.toolBar().GetSafeHwnd());
  EXPECT_EQ(g_settings.palette(), &palette);
  EXPECT_EQ(okText(), "Observe");
  EXPECT_EQ(placeOf(CPaletteDlg::kTabControl).top, 7 * 13 / 8);
  // The reference palette dangles from here on, so only the two registrations are checked; both
  // must be null once the dialog is gone.
  palette_.reset();
  EXPECT_EQ(g_settings.palette(), nullptr);
  EXPECT_EQ(currentPalette(), nullptr);
}

}  // namespace

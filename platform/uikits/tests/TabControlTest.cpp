// The kit's tab control: pages over the display area beside right-hand
// tabs, the chosen tab's page shown (by the program and by the user's
// choice, which the parent hears of), pages following a resize.
#include "platform/uikits/TabControl.h"

#include <gtest/gtest.h>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

constexpr int kTabs = 203;

// Records what the tab control did while its windows exist, so that a test can check the members
// after DoModal has returned.
class TabsDialog : public CDialog {
 public:
  TabsDialog() : CDialog(500) {
    SetTemplate("Tabs", 200, 150);
    AddControl(kTabs, WC_TABCONTROL, "", WS_VISIBLE | WS_TABSTOP, 4, 4, 150, 120);
    AddControl(IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 150, 130, 40, 14);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    tabs.SubclassDlgItem(kTabs, this);
    // Both pages start hidden and 10 by 10 in size, so their later visibility and bounds can only
    // come from the tab control that is their parent.
    plan.Create("Static", "plan", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 1);
    map.Create("Static", "map", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 2);
    tabs.InsertItem(0, "Veroduduvu", plan.m_hWnd);
    tabs.InsertItem(1, "Karte", map.m_hWnd);
    tabs.SetPosition(xtpTabPositionRight);
    tabs.ShowIcons(FALSE);
    tabs.SetCurSel(1);
    // The style bit is read because IsWindowVisible also asks for visible parents, and the dialog
    // is not yet shown during OnInitDialog.
    mapShownFirst = (map.GetStyle() & WS_VISIBLE) && !(plan.GetStyle() & WS_VISIBLE);
    return TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Counts choices reported to the parent. The test expects exactly 1, for the user's choice, so
    // the SetCurSel call in OnInitDialog must not add to it.
    if (header->code == TCN_SELCHANGE) ++changes;
    return CDialog::OnNotify(wParam, lParam, result);
  }
  // Everything is measured before the base class ends the dialog, since the window rectangles
  // can't be asked for afterwards.
  void OnCancel() override {
    planShownAtEnd = plan.IsWindowVisible() && !map.IsWindowVisible();
    CRect page, client;
    plan.GetWindowRect(&page);
    tabs.ScreenToClient(&page);
    tabs.GetClientRect(&client);
    pageRect = page;
    tabsClient = client;
    displayArea = tabs.GetDisplayArea();
    CDialog::OnCancel();
  }

  CXTPTabControl tabs;
  CWnd plan, map;
  bool mapShownFirst = false, planShownAtEnd = false;
  int changes = 0;
  CRect pageRect, tabsClient, displayArea;
};

class TabControlTest : public MfcTest {};

TEST_F(TabControlTest, ChosenPageShownBesideRightHandTabs) {
  // The actions are queued first, because DoModal returns only once Cancel has closed the dialog.
  driver_->select("203", "Veroduduvu").click("Cancel");
  TabsDialog dlg;
  dlg.DoModal();
  EXPECT_TRUE(dlg.mapShownFirst);
  EXPECT_TRUE(dlg.planShownAtEnd);
  EXPECT_EQ(dlg.changes, 1);
  // Right-hand tabs: the page fills the control less the tab column.
  EXPECT_EQ(dlg.pageRect, dlg.displayArea);
  EXPECT_EQ(dlg.pageRect.left, 2);
  EXPECT_EQ(dlg.pageRect.top, 2);
  EXPECT_LT(dlg.pageRect.right, dlg.tabsClient.right - 40);
  EXPECT_EQ(dlg.pageRect.bottom, dlg.tabsClient.bottom - 2);
  EXPECT_FALSE(dlg.tabs.IconsShown());
}

TEST_F(TabControlTest, PagesFollowTheControlsSize) {
  TabsDialog dlg;
  ASSERT_TRUE(dlg.Create(500));
  dlg.tabs.MoveWindow(0, 0, 300, 200);
  CRect page;
  // The map is the chosen page here, so this checks that a hidden page is resized too: 200 high
  // less a margin of 2 gives a bottom of 198.
  dlg.plan.GetWindowRect(&page);
  dlg.tabs.ScreenToClient(&page);
  EXPECT_EQ(page, dlg.tabs.GetDisplayArea());
  EXPECT_EQ(page.bottom, 198);
  dlg.tabs.SetPosition(xtpTabPositionTop);
  dlg.plan.GetWindowRect(&page);
  dlg.tabs.ScreenToClient(&page);
  // Changing the tab position lays the pages out at once, with no resize in between. The tabs now
  // take height instead of width, so the right edge reaches 300 - 2 = 298.
  EXPECT_EQ(page, CRect(2, 24, 298, 198));
  dlg.DestroyWindow();
}

}  // namespace

/*
 * Drives the common controls, bars and menus and checks what their parent window is told, in which
 * order. Most tests queue user actions on the driver, or apply them directly, against one shared
 * dialog that fills its controls on creation and then logs notifications, commands, scroll
 * messages and context menus as short strings. A test compares that log, or the controls' state,
 * with a sequence worked out by hand. Actions for DoModal must be queued before it is called, and
 * a script ends either with Cancel or with an action that is refused by an exception.
 */
#include <map>

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlBars.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/HotKeyCtrl.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/RangeControls.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TabCtrl.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/win/Keyboard.h"

namespace {

// The scripts and the expected logs spell these numbers out as text, so changing a value here
// means changing those strings too. The commands lie at 7000 and above and the controls below,
// which is the border OnCommand uses to decide what it logs.
enum : int {
  kListView = 2001,
  kTree = 2002,
  kTabs = 2003,
  kSlider = 2004,
  kBuddy = 2005,
  kSpin = 2006,
  kProgress = 2007,
  kHotKey = 2008,
  kNewCommand = 32793,
  kDeleteCommand = 32794,
  kToolNew = 7000,
  kToolView = 7001,
  kToolOther = 7002,
};

// Notification codes are negative numbers held in a UINT. A code missing from the table is
// therefore printed as a signed int, which gives a short negative number in the log instead of one
// near four billion.
std::string notifyName(UINT code) {
  static const std::map<UINT, const char*> names = {{LVN_ITEMCHANGING, "LVN_ITEMCHANGING"},
                                                    {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
                                                    {NM_CLICK, "NM_CLICK"},
                                                    {NM_DBLCLK, "NM_DBLCLK"},
                                                    {NM_RCLICK, "NM_RCLICK"},
                                                    {NM_SETFOCUS, "NM_SETFOCUS"},
                                                    {NM_KILLFOCUS, "NM_KILLFOCUS"},
                                                    {LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
                                                    {TVN_SELCHANGING, "TVN_SELCHANGING"},
                                                    {TVN_SELCHANGED, "TVN_SELCHANGED"},
                                                    {TVN_ITEMEXPANDING, "TVN_ITEMEXPANDING"},
                                                    {TVN_ITEMEXPANDED, "TVN_ITEMEXPANDED"},
                                                    {TCN_SELCHANGING, "TCN_SELCHANGING"},
                                                    {TCN_SELCHANGE, "TCN_SELCHANGE"},
                                                    {UDN_DELTAPOS, "UDN_DELTAPOS"},
                                                    {LVN_INSERTITEM, "LVN_INSERTITEM"}};
  const auto it = names.find(code);
  return it == names.end() ? std::to_string(static_cast<int>(code)) : it->second;
}

// The list as a subclass sees the user's clicks: which button messages
// arrive, with which flags, and whether Ctrl reads as held meanwhile.
class ClickRecordingList : public CListCtrl {
 public:
  // The click is logged before the base class handles it, so the row and column are those the list
  // had when the message arrived. Both messages are then passed on, as the list needs them to
  // change its selection.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
      // The casts to short keep the sign of the coordinates; without them a point left of or above
      // the client area would turn into a large positive one.
      const POINT at{static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                     static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
      LVHITTESTINFO hit;
      hit.pt = at;
      SubItemHitTest(&hit);
      // MK_CONTROL comes with the message, while GetKeyState reads the key state and is negative
      // when the key is down. Logging both shows whether the two agree: a Ctrl click on row 2,
      // column 1 gives "down 2:1 MK_CONTROL ctrl held".
      clicks.push_back(std::string(message == WM_LBUTTONDOWN ? "down " : "up ") + std::to_string(hit.iItem) +
                       ":" + std::to_string(hit.iSubItem) + ((wParam & MK_CONTROL) ? " MK_CONTROL" : "") +
                       (GetKeyState(VK_CONTROL) < 0 ? " ctrl held" : ""));
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
  }
  std::vector<std::string> clicks;
};

// A dialog with one common control of each kind, a tool bar and a menu.
class ControlsDialog : public CDialog {
 public:
  // The order of the controls matters. The list is the first tab stop and so gets the first focus,
  // which is why the logs of the modal runs open with "2001 NM_SETFOCUS". Scripts may address it
  // by the name "points" as well as by its id.
  ControlsDialog() : CDialog(600) {
    SetTemplate("Common controls", 300, 220);
    const DWORD tab = WS_VISIBLE | WS_TABSTOP;
    AddControl(kListView, WC_LISTVIEW, "", tab | LVS_REPORT | LVS_SHOWSELALWAYS, 5, 20, 180, 80, "points");
    AddControl(kTree, WC_TREEVIEW, "", tab | TVS_HASBUTTONS, 190, 20, 100, 80);
    AddControl(kTabs, WC_TABCONTROL, "", tab, 5, 105, 180, 20);
    AddControl(kSlider, TRACKBAR_CLASS, "", tab, 5, 130, 100, 15);
    AddControl(kBuddy, "Edit", "", tab, 110, 130, 40, 12);
    // UDS_AUTOBUDDY takes the control just before this one as the buddy, so the edit field must
    // stay directly ahead of it. UDS_SETBUDDYINT then writes the position into that field as text.
    AddControl(kSpin, UPDOWN_CLASS, "", WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY, 150, 130, 10, 12);
    AddControl(kProgress, PROGRESS_CLASS, "", WS_VISIBLE, 5, 150, 100, 8);
    AddControl(kHotKey, HOTKEY_CLASS, "", tab, 110, 150, 60, 12);
    AddControl(IDOK, "Button", "OK", tab | BS_DEFPUSHBUTTON, 190, 200, 50, 14);
    AddControl(IDCANCEL, "Button", "Cancel", tab, 245, 200, 50, 14);
  }

  std::vector<std::string> events;
  // When set, OnNotify turns down each tab change the user asks for.
  bool refuseTabChange = false;
  ClickRecordingList list;
  CTreeCtrl tree;
  CToolBarCtrl toolbar;
  CStatusBarCtrl status;
  // The menu is a member because the window goes on using its handle after OnInitDialog has
  // returned.
  CMenu menu;
  HTREEITEM fruit = nullptr;
  HTREEITEM apple = nullptr;

  // Fills the controls once their windows exist. Logging is switched on as the last step, so the
  // notifications caused by inserting rows, items and tabs do not appear in events.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // From here on the control's messages pass through ClickRecordingList::WindowProc, which is
    // how the clicks get into its log.
    list.SubclassDlgItem(kListView, this);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "X", LVCFMT_RIGHT, 50);
    list.InsertColumn(2, "Y", LVCFMT_RIGHT, 50);
    for (int i = 0; i < 3; ++i) {
      const int row = list.InsertItem(i, ("P" + std::to_string(i + 1)).c_str());
      list.SetItemText(row, 1, std::to_string(i * 10).c_str());
      // The data, 100 to 102, is unlike both the row index and the texts, so a test can tell
      // whether it travels with its row when rows are sorted or deleted.
      list.SetItemData(row, static_cast<DWORD_PTR>(100 + i));
    }
    tree.SubclassDlgItem(kTree, this);
    fruit = tree.InsertItem("Fruit");
    apple = tree.InsertItem("Apple", fruit);
    tree.InsertItem("Pear", fruit);
    tree.InsertItem("Nuts");
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
    tabs->InsertItem(0, "General");
    tabs->InsertItem(1, "Design");
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    slider->SetRange(0, 50);
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin));
    spin->SetRange32(0, 10);
    // Starting at 5 in a range of 0 to 10 leaves room for a step: one "up" gives 6.
    spin->SetPos32(5);
    toolbar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 0, 0), this, AFX_IDW_TOOLBAR);
    TBBUTTON buttons[4];
    buttons[0].idCommand = kToolNew;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[1].fsStyle = TBSTYLE_SEP;
    buttons[2].idCommand = kToolView;
    buttons[2].fsState = TBSTATE_ENABLED;
    buttons[2].fsStyle = TBSTYLE_CHECK;
    buttons[3].idCommand = kToolOther;
    buttons[3].fsStyle = TBSTYLE_BUTTON;  // disabled
    toolbar.AddButtons(4, buttons);
    toolbar.AutoSize();
    status.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_STATUS_BAR);
    // These are right edges in client pixels; -1 lets the last part run to the end of the bar.
    int parts[] = {100, 200, -1};
    status.SetParts(3, parts);
    status.SetText("ready", 0, 0);
    menu.CreateMenu();
    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kNewCommand, "&New\tCtrl+N");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING | MF_GRAYED, kDeleteCommand, "&Delete");
    // Detach hands the pop-up's handle to the menu bar. Without it the destructor of the local
    // CMenu would destroy the pop-up at the end of this method while the menu still shows it.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    SetMenu(&menu);
    recording_ = true;
    return TRUE;
  }

  // Logs a notification as control id and name, with details for some codes, and only then decides
  // on the answer. A tab change that is refused is therefore logged as well. LVN_ITEMCHANGING is
  // left out because it comes ahead of the LVN_ITEMCHANGED that tells the same change.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* h = reinterpret_cast<const NMHDR*>(lParam);
    if (recording_ && h->code != LVN_ITEMCHANGING) {
      std::string e = std::to_string(h->idFrom) + " " + notifyName(h->code);
      // Adds the row with its old and new state bits: "1:0->3" means that row 1 went from no state
      // to LVIS_FOCUSED (1) plus LVIS_SELECTED (2).
      if (h->code == LVN_ITEMCHANGED) {
        const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
        e += " " + std::to_string(lv->iItem) + ":" + std::to_string(lv->uOldState) + "->" +
             std::to_string(lv->uNewState);
      }
      // The tree and the tool bar send NM_CLICK too, but with other structures behind lParam. Only
      // the list's may be read as NMITEMACTIVATE, hence the test of the id.
      if (h->code == NM_CLICK && h->idFrom == static_cast<UINT_PTR>(kListView)) {
        const auto* a = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        e += " " + std::to_string(a->iItem) + "/" + std::to_string(a->iSubItem);
      }
      if (h->code == UDN_DELTAPOS)
        e += " " + std::to_string(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
      events.push_back(e);
    }
    // TRUE in the result refuses the change, and the return value TRUE says that the notification
    // is handled, so the base class is not asked.
    if (h->code == TCN_SELCHANGING && refuseTabChange) {
      *result = TRUE;
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The limit keeps OK, Cancel and the notifications of the edit field out of the log, while
    // tool bar buttons and menu items get in.
    if (recording_ && LOWORD(wParam) >= 7000) events.push_back("command " + std::to_string(LOWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }

  // Logs context menus and scroll messages on their way to the base class, which still handles
  // them all.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (recording_ && message == WM_CONTEXTMENU) {
      // What lies under the mouse, as a context-menu handler finds it.
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      std::string under;
      // wParam is the window that was clicked and lParam a point on the screen, so the point has
      // to be converted to that window's client coordinates before its hit test.
      if (reinterpret_cast<HWND>(wParam) == tree.m_hWnd) {
        tree.ScreenToClient(&at);
        const HTREEITEM hit = tree.HitTest(at);
        under = hit ? std::string(tree.GetItemText(hit)) : "nothing";
      } else {
        list.ScreenToClient(&at);
        const int hit = list.HitTest(at);
        under = hit >= 0 ? std::string(list.GetItemText(hit, 0)) : "nothing";
      }
      events.push_back("context menu " + std::to_string(::GetDlgCtrlID(reinterpret_cast<HWND>(wParam))) +
                       " " + under);
    }
    // The low word is the scroll code and the high word the position: "hscroll 5,50" is a thumb
    // track at 50, code 4 the final thumb position and code 8 the end of scrolling.
    if (recording_ && (message == WM_HSCROLL || message == WM_VSCROLL))
      events.push_back(std::string(message == WM_HSCROLL ? "hscroll " : "vscroll ") +
                       std::to_string(LOWORD(wParam)) + "," + std::to_string(HIWORD(wParam)));
    return CDialog::WindowProc(message, wParam, lParam);
  }

 private:
  // False until OnInitDialog has filled the controls; it is not switched off again, so the focus
  // loss on closing is logged too.
  bool recording_ = false;
};

using CommonControlsTest = MfcTest;

TEST_F(CommonControlsTest, ListClicksChangeStatesThenNotifyTheClick) {
  // "#1" is a row index counted from 0, so it means P2, and "#2:1" is column 1 of row 2. The
  // double click names its row by text, and P3 is that same row 2.
  driver_->select("points", "#1").select("points", "#2:1").dblclick("2001", "P3").click("Cancel");
  ControlsDialog dlg;
  dlg.DoModal();
  // Focus and selection together are 3. In the second step row 1 goes from 3 to 2, as it loses the
  // focus but stays selected, and row 2 goes from 0 to 3.
  const std::string sel = std::to_string(LVIS_SELECTED | LVIS_FOCUSED);
  const std::string focused = std::to_string(LVIS_FOCUSED);
  const std::string selected = std::to_string(LVIS_SELECTED);
  const std::vector<std::string> expected = {
      // the list is the first tab stop
      "2001 NM_SETFOCUS", "2001 LVN_ITEMCHANGED 1:0->" + sel, "2001 NM_CLICK 1/0",
      // a second Select in a row adds to the selection (as with Ctrl held): only the focus moves
      "2001 LVN_ITEMCHANGED 1:" + sel + "->" + selected, "2001 LVN_ITEMCHANGED 2:0->" + sel,
      "2001 NM_CLICK 2/1",
      // a plain click on the same row deselects the others; the click still counts
      "2001 LVN_ITEMCHANGED 1:" + selected + "->0", "2001 NM_CLICK 2/0", "2001 NM_DBLCLK",
      "2001 LVN_ITEMACTIVATE", "2001 NM_KILLFOCUS"};
  (void)focused;
  EXPECT_EQ(dlg.events, expected);
  // A subclass sees each selecting click at the cell's centre, the repeated
  // one with Ctrl held.
  EXPECT_EQ(dlg.list.clicks, (std::vector<std::string>{"down 1:0", "up 1:0", "down 2:1 MK_CONTROL ctrl held",
                                                       "up 2:1 MK_CONTROL ctrl held"}));
}

TEST_F(CommonControlsTest, AShiftClickMarksTheRowsFromTheSelectionMark) {
  ControlsDialog dlg;
  // Create runs OnInitDialog before it returns, so the three rows are there and P4 becomes the
  // fourth. There is no modal loop here; the test sends the mouse messages itself.
  ASSERT_TRUE(dlg.Create(600));
  CListCtrl& list = dlg.list;
  list.InsertItem(3, "P4");
  // Aims 5 pixels inside the cell in column 1, whose bounds cover that cell alone, and sends just
  // the button press. keys adds flags such as MK_SHIFT to the message.
  auto clickRow = [&](int row, WPARAM keys) {
    CRect r;
    list.GetSubItemRect(row, 1, LVIR_BOUNDS, r);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(r.left + 5, r.top + 5));
  };
  auto marked = [&] {
    std::vector<int> rows;
    for (POSITION p = list.GetFirstSelectedItemPosition(); p;) rows.push_back(list.GetNextSelectedItem(p));
    return rows;
  };
  // The plain click puts the selection mark on row 1. The shift click on row 3 selects 1 to 3 and
  // moves the focus to 3, but the mark stays on 1. That is why the next shift click on row 0 gives
  // 0 and 1 and drops rows 2 and 3.
  clickRow(1, 0);
  clickRow(3, MK_SHIFT);
  EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
  clickRow(0, MK_SHIFT);  // from the same mark the other way
  EXPECT_EQ(marked(), (std::vector<int>{0, 1}));
}

TEST_F(CommonControlsTest, ListGeometryAndLookUps) {
  ControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(600));
  CListCtrl& list = dlg.list;
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(1, 1), "10");
  EXPECT_EQ(list.GetItemData(2), 102u);
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
  CRect r;
  ASSERT_TRUE(list.GetSubItemRect(1, 2, LVIR_BOUNDS, r));
  // The header is 24 pixels high and a row 17, so row 1 runs from 41 to 58. The columns are 60, 50
  // and 50 wide, which puts column 2 between 110 and 160.
  EXPECT_EQ(r, CRect(110, 24 + 17, 160, 24 + 34));
  ASSERT_TRUE(list.GetSubItemRect(1, 0, LVIR_BOUNDS, r));
  EXPECT_EQ(r, CRect(0, 41, 160, 58));  // sub-item 0 gives the whole row
  LVHITTESTINFO hit;
  hit.pt = CPoint(120, 45);
  // x 120 lies between 110 and 160 and y 45 between 41 and 58, so this is row 1, column 2.
  EXPECT_EQ(list.SubItemHitTest(&hit), 1);
  EXPECT_EQ(hit.iSubItem, 2);
  EXPECT_EQ(list.HitTest(CPoint(5, 10)), -1);  // on the header

  // Selection walk, states made by the program also notify.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // The third argument is the mask of bits to change. Naming only LVIS_SELECTED leaves the focus
  // alone, and row 0 stays selected because the program's calls do not deselect other rows.
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  for (POSITION p = list.GetFirstSelectedItemPosition(); p;) selected.push_back(list.GetNextSelectedItem(p));
  EXPECT_EQ(selected, (std::vector<int>{0, 2}));
  // The search starts after the given row, so row 0, though selected, is not returned.
  EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 2);

  LVFINDINFO find;
  find.flags = LVFI_PARAM;
  find.lParam = 101;
  EXPECT_EQ(list.FindItem(&find), 1);
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  // A partial match compares the beginning of the text and ignores case, so "p3" finds "P3" in row
  // 2.
  find.psz = "p3";
  EXPECT_EQ(list.FindItem(&find), 2);

  // Sorting by item data, descending.
  list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }, 0);
  // The comparison gets the item data, not the row numbers. With b - a the order becomes 102, 101,
  // 100, so P3 moves from row 2 to row 0.
  EXPECT_EQ(list.GetItemText(0, 0), "P3");
  // P3 was selected in row 2, and the state has moved along with it.
  EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED));

  // Deleting keeps rows and data together.
  list.DeleteItem(0);
  EXPECT_EQ(list.GetItemText(0, 0), "P2");
  EXPECT_EQ(list.GetItemData(0), 101u);
}

TEST_F(CommonControlsTest, TreeTabsSlidersAndSpins) {
  // A tree item is named by its path of texts. The slider ends at 50, so 80 is out of range on
  // purpose, and "up" moves the spin control by one step from 5.
  driver_->select("2002", "Fruit/Apple")
      .dblclick("2002", "Nuts")
      .select("2003", "Design")
      .set("2004", "80")
      .set("2006", "up")
      .set("2008", "Ctrl+Shift+F5")
      .click("Cancel");
  ControlsDialog dlg;
  dlg.DoModal();
  // Selecting Apple brings no expanding notification; the one pair comes from the double click on
  // Nuts. UDN_DELTAPOS arrives before the scroll messages, while the position is still 5, and
  // vscroll then carries the new 6. Setting the hot key leaves no entry in this log.
  const std::vector<std::string> expected = {
      "2001 NM_SETFOCUS", "2001 NM_KILLFOCUS", "2002 NM_SETFOCUS", "2002 TVN_SELCHANGING",
      "2002 TVN_SELCHANGED", "2002 NM_CLICK", "2002 TVN_SELCHANGING", "2002 TVN_SELCHANGED", "2002 NM_CLICK",
      "2002 NM_DBLCLK", "2002 TVN_ITEMEXPANDING", "2002 TVN_ITEMEXPANDED", "2002 NM_KILLFOCUS",
      "2003 TCN_SELCHANGING", "2003 TCN_SELCHANGE",
      // the slider is clamped to its range
      "hscroll 5,50", "hscroll 4,50", "hscroll 8,0", "2006 UDN_DELTAPOS 1", "vscroll 4,6", "vscroll 8,6"};
  EXPECT_EQ(dlg.events, expected);
}

TEST_F(CommonControlsTest, RightClicksAskTheParentForAContextMenuAtTheRow) {
  // The same kind of script as the chained driver calls, given as text with one action per line.
  driver_->addScript("@rclick 2002 Fruit/Pear\n@rclick 2001 P2\n@click Cancel\n");
  ControlsDialog dlg;
  dlg.DoModal();
  const std::vector<std::string> expected = {
      "2001 NM_SETFOCUS", "2001 NM_KILLFOCUS", "2002 NM_SETFOCUS",
      // the tree selects nothing: the handler finds the row under the mouse
      "2002 NM_RCLICK", "context menu 2002 Pear", "2002 NM_KILLFOCUS", "2001 NM_SETFOCUS",
      // the list selects the row alone
      "2001 LVN_ITEMCHANGED 1:0->3", "2001 NM_RCLICK", "context menu 2001 P2", "2001 NM_KILLFOCUS"};
  EXPECT_EQ(dlg.events, expected);
  EXPECT_EQ(dlg.tree.GetSelectedItem(), nullptr);
}

TEST_F(CommonControlsTest, ARefusedTabChangeKeepsTheTab) {
  driver_->select("2003", "#1").click("Cancel");
  ControlsDialog dlg;
  // Set before DoModal, because the script runs inside that call.
  dlg.refuseTabChange = true;
  dlg.DoModal();
  // After a refusal TCN_SELCHANGE must not follow, since a parent would take it as a sign to
  // switch its page.
  EXPECT_EQ(dlg.events,
            (std::vector<std::string>{"2001 NM_SETFOCUS", "2001 NM_KILLFOCUS", "2003 TCN_SELCHANGING"}));
}

TEST_F(CommonControlsTest, ControlStateAfterUserActions) {
  ControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(600));
  dlg.ShowWindow(SW_SHOW);
  std::string error;
  // Applies one action to the dialog without a modal loop. A refused action comes back as false
  // with a text in error, so the test can go on after it, where DoModal would throw.
  auto act = [&](ov::DialogAction::Kind kind, const char* control, const char* value) {
    ov::DialogAction a;
    a.kind = kind;
    a.control = control;
    a.value = value;
    return dlg.applyAction(a, error);
  };
  using Kind = ov::DialogAction::Kind;
  ASSERT_TRUE(act(Kind::Select, "2002", "Fruit/Pear"));
  EXPECT_EQ(dlg.tree.GetItemText(dlg.tree.GetSelectedItem()), "Pear");
  EXPECT_TRUE(dlg.tree.GetItemState(dlg.fruit, TVIS_EXPANDED));  // made visible
  // Fruit has no child named Plum, so the path leads nowhere and the action is refused.
  EXPECT_FALSE(act(Kind::Select, "2002", "Fruit/Plum"));
  ASSERT_TRUE(act(Kind::Set, "2006", "9"));
  CString buddy;
  dlg.GetDlgItemText(kBuddy, buddy);
  // The spin control has written its position into the edit field before it.
  EXPECT_EQ(buddy, "9");
  ASSERT_TRUE(act(Kind::Set, "2006", "up"));
  ASSERT_TRUE(act(Kind::Set, "2006", "up"));  // stays at the top of the range
  // 9 and one step up give 10, the end of the range; the second step is accepted but changes
  // nothing.
  EXPECT_EQ(static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(kSpin))->GetPos32(), 10);
  ASSERT_TRUE(act(Kind::Set, "2008", "Alt+A"));
  WORD key = 0, modifiers = 0;
  static_cast<CHotKeyCtrl*>(dlg.GetDlgItem(kHotKey))->GetHotKey(key, modifiers);
  // The virtual key code of a letter is the code of its capital.
  EXPECT_EQ(key, 'A');
  EXPECT_EQ(modifiers, HOTKEYF_ALT);
  EXPECT_FALSE(act(Kind::Set, "2007", "5"));  // a progress bar takes no user action

  auto* progress = static_cast<CProgressCtrl*>(dlg.GetDlgItem(kProgress));
  progress->SetRange32(0, 25);
  progress->SetStep(10);
  for (int i = 0; i < 3; ++i) progress->StepIt();
  // The steps go to 10, then 20, then 30, which is 5 beyond the end of 25, and that remainder is
  // the new position.
  EXPECT_EQ(progress->GetPos(), 5);  // past the end it starts again

  // The bars lay themselves out along the dialog.
  CRect bar, client;
  dlg.GetClientRect(&client);
  dlg.toolbar.GetWindowRect(&bar);
  // GetWindowRect gives screen coordinates, so they are converted before being compared with the
  // dialog's client area. Both bars were created with an empty rectangle; their width and place
  // come from the layout.
  dlg.ScreenToClient(&bar);
  EXPECT_EQ(bar, CRect(0, 0, client.right, 26));
  dlg.status.GetWindowRect(&bar);
  dlg.ScreenToClient(&bar);
  EXPECT_EQ(bar, CRect(0, client.bottom - 20, client.right, client.bottom));
  EXPECT_EQ(dlg.status.GetText(0), "ready");
}

TEST_F(CommonControlsTest, ToolBarButtonsAndMenuItemsAreClickedByCommandId) {
  driver_->click("7000").click("7001").click("32793").click("7002");
  ControlsDialog dlg;
  EXPECT_THROW(dlg.DoModal(), ov::NoAnswerError);  // 7002 is disabled
  // 59392 is AFX_IDW_TOOLBAR, the id the tool bar was created with. A button sends NM_CLICK from
  // the bar and then its command, while the menu item 32793 sends the command alone.
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"2001 NM_SETFOCUS", "59392 NM_CLICK", "command 7000",
                                                  "59392 NM_CLICK", "command 7001", "command 32793"}));
  // A dialog left by an exception is not run again; a second one shows the refusal of a disabled
  // menu item.
  driver_->click("32794");
  ControlsDialog second;
  try {
    second.DoModal();
    ADD_FAILURE();
  } catch (const ov::NoAnswerError& e) {
    EXPECT_NE(std::string(e.what()).find("menu item 32794 is disabled"), std::string::npos) << e.what();
  }
}

TEST_F(CommonControlsTest, PopupMenusAskTheDriver) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 10, "&Select all");
  menu.AppendMenu(MF_STRING | MF_CHECKED, 11, "Invert");
  menu.AppendMenu(MF_STRING | MF_GRAYED, 12, "Set");
  // The return value is the state before the call, so it is MF_CHECKED although the mark is now
  // gone.
  EXPECT_EQ(menu.CheckMenuItem(11, MF_UNCHECKED), MF_CHECKED);
  // An item that does not exist gives -1, seen here as an unsigned number.
  EXPECT_EQ(menu.EnableMenuItem(99, MF_GRAYED), 0xFFFFFFFFu);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "Window", "o", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // These answers are taken in order by the four calls below: an item by its text without the
  // ampersand, an item by its id, an empty answer that closes the menu and gives 0, and a disabled
  // item, which is refused. TPM_RETURNCMD makes the call return the chosen id.
  driver_->outside("Select all").outside("11").outside("").outside("Set");
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &owner), 10);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &owner), 11);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &owner), 0);
  EXPECT_THROW(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &owner), ov::NoAnswerError);
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::Call, "10 Select all | 11 Invert | 12 Set (disabled)"));
}

TEST_F(CommonControlsTest, ToolTipsAreKeptAndRecorded) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Window", "p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CButton button;
  ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 42));
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&parent));
  tips.AddTool(&button, "Pick a point");
  // The button is already a tool, so its text is replaced and the count stays at 1. The transcript
  // names the tool by the button's control id, 42.
  tips.UpdateTipText("Pick the base point", &button);
  CString text;
  tips.GetText(text, &button);
  EXPECT_EQ(text, "Pick the base point");
  EXPECT_EQ(tips.GetToolCount(), 1);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Call, "tool tip 42: Pick the base point"));
}

// A list whose parent accepts every label edit.
class LabelParent : public CWnd {
 public:
  std::vector<std::string> log;
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    // The header is the first member of each notification structure, so the code can be read
    // through this pointer whatever arrived. The item may be read only after the code has shown
    // that this is a label edit.
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
    if (info->hdr.code == LVN_BEGINLABELEDIT) log.push_back("begin " + std::to_string(info->item.iItem));
    if (info->hdr.code == LVN_ENDLABELEDIT) {
      // A null text means that the edit was cancelled. TRUE in the result makes the list take the
      // new text; with FALSE it would keep the old one.
      log.push_back("end " + std::string(info->item.pszText ? info->item.pszText : "(cancelled)"));
      *result = TRUE;
      return TRUE;
    }
    return FALSE;
  }
};

TEST_F(CommonControlsTest, LabelEditsEndWhenTheEditLosesTheFocus) {
  LabelParent parent;
  ASSERT_TRUE(parent.CreateEx(0, "Window", "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(
      list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 0, 150, 100), &parent, 9));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
  list.InsertItem(0, "P1");
  CEdit* edit = list.EditLabel(0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(CWnd::GetFocus(), edit);
  edit->SetWindowText("P7");
  // Moving the focus away is what ends the edit; no Enter key is sent. The messages still waiting
  // are handled next, before the log is read.
  list.SetFocus();
  PumpMessages();
  EXPECT_EQ(parent.log, (std::vector<std::string>{"begin 0", "end P7"}));
  EXPECT_EQ(list.GetItemText(0, 0), "P7");
  // The edit control is gone once the edit has ended, so the pointer edit must not be used from
  // here on.
  EXPECT_EQ(list.GetEditControl(), nullptr);
}

TEST_F(CommonControlsTest, StatusBarIndicatorsTakeTheirTextsFromTheStringTable) {
  // The text has to be in the string table before SetIndicators looks it up by the pane's id. A
  // separator is no string id, so pane 0 gets its text from SetPaneText.
  ov::mfc::setStringResource(901, "CAP");
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "Window", "f", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  const UINT ids[] = {ID_SEPARATOR, 901};
  bar.SetIndicators(ids, 2);
  EXPECT_EQ(bar.GetPaneText(1), "CAP");
  bar.SetPaneText(0, "Ready");
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
  EXPECT_EQ(bar.CommandToIndex(901), 1);
  int edges[2] = {};
  ASSERT_EQ(bar.GetParts(2, edges), 2);
  EXPECT_EQ(edges[1], 300);  // the separator pane stretches
  // The pane for "CAP" takes 6 pixels for each of 3 characters plus 4, which is 22, so the
  // separator pane ends at 278.
  EXPECT_EQ(edges[0], 300 - (3 * 6 + 4));
  ov::mfc::clearResources();
}

}  // namespace

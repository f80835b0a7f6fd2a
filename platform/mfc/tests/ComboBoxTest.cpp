#include "platform/mfc/ComboBox.h"

#include "platform/mfc/ListBox.h"
#include "platform/mfc/NativeControl.h"
#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

class ComboBoxTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    parent_.CreateEx(0, "Window", "parent", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0);
  }
  CWnd parent_;
};

TEST_F(ComboBoxTest, SortedInsertionIgnoresCase) {
  CComboBox combo;
  ASSERT_TRUE(
      combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 100), &parent_, 7));
  for (const char* s : {"mittel", "Beta", "alpha", "Zeta", "beta", "Äpfel"}) combo.AddString(s);
  std::vector<std::string> order;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    order.push_back(text.GetString());
  }
  // Equal texts keep their insertion order; Ä sorts by its code after the letters.
  EXPECT_EQ(order, (std::vector<std::string>{"alpha", "Beta", "beta", "mittel", "Zeta", "Äpfel"}));
  // InsertString puts an item where it is told, even in a sorted list.
  EXPECT_EQ(combo.InsertString(0, "zzz"), 0);
  EXPECT_EQ(combo.InsertString(-1, "aaa"), 7);
  EXPECT_EQ(combo.InsertString(99, "bad"), CB_ERR);
}

TEST_F(ComboBoxTest, LookUpsMatchPrefixesIgnoringCaseAndWrapAround) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 100), &parent_, 7));
  for (const char* s : {"Plan A4", "plan", "Karte", "PLAN A3", "Übersicht", ""}) combo.AddString(s);
  struct Case {
    int start;
    const char* text;
    int find;   // FindString
    int exact;  // FindStringExact
  };
  const Case cases[] = {
      {-1, "plan", 0, 1},                            // prefix from the top; the exact match is another item
      {0, "plan", 1, 1},                             // starts after item 0
      {1, "PLAN", 3, 1},         {3, "plan", 0, 1},  // wraps around to the top
      {1, "plan", 3, 1},                             // the exact search wraps around to the item itself
      {-1, "plan a", 0, CB_ERR}, {-1, "übersicht", 4, 4},  // case rules of Windows-1252
      {-1, "x", CB_ERR, CB_ERR}, {-1, "", 0, 5},           // the empty text begins every item
      {99, "karte", 2, 2},                                 // a start outside the list searches from the top
      {-7, "karte", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " \"" + c.text + "\"");
    EXPECT_EQ(combo.FindString(c.start, c.text), c.find);
    EXPECT_EQ(combo.FindStringExact(c.start, c.text), c.exact);
    EXPECT_EQ(
        combo.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
        c.find);
  }
}

TEST_F(ComboBoxTest, SelectionItemDataAndDeletion) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent_, 7));
  EXPECT_EQ(combo.FindString(-1, "a"), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  for (const char* s : {"one", "two", "three"}) {
    const int at = combo.AddString(s);
    combo.SetItemData(at, 100u + static_cast<unsigned>(at));
  }
  EXPECT_EQ(combo.GetItemData(2), 102u);
  EXPECT_EQ(combo.SetItemData(5, 1), CB_ERR);
  EXPECT_EQ(static_cast<LRESULT>(combo.GetItemData(5)), CB_ERR);

  EXPECT_EQ(combo.SelectString(-1, "T"), 1);
  EXPECT_EQ(combo.SelectString(-1, "x"), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), 1);  // a failed SelectString keeps the selection
  CString shown;
  combo.GetWindowText(shown);
  EXPECT_EQ(shown, "two");

  EXPECT_EQ(combo.DeleteString(0), 2);
  EXPECT_EQ(combo.GetCurSel(), 0);  // the selected item moved up
  EXPECT_EQ(combo.DeleteString(0), 1);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo.DeleteString(7), CB_ERR);
  EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
  combo.GetWindowText(shown);
  EXPECT_EQ(shown, "");
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ComboBoxTest, ListBoxSearchesAndMultipleSelection) {
  CListBox list;
  ASSERT_TRUE(
      list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_SORT, CRect(0, 0, 100, 100), &parent_, 8));
  for (const char* s : {"b", "a", "C"}) list.AddString(s);
  EXPECT_EQ(list.FindStringExact(-1, "c"), 2);
  EXPECT_EQ(list.SetCurSel(1), LB_ERR);  // not for multiple selection
  list.SetSel(0);
  list.SetSel(2);
  int selected[3] = {};
  ASSERT_EQ(list.GetSelCount(), 2);
  ASSERT_EQ(list.GetSelItems(3, selected), 2);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(selected[1], 2);
  list.SetSel(-1, FALSE);
  EXPECT_EQ(list.GetSelCount(), 0);
}

}  // namespace

namespace {

// A parent that takes the last entry out while the list drops down.
class ShrinkingParent : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == CBN_DROPDOWN) combo.DeleteString(static_cast<UINT>(combo.GetCount() - 1));
    return CWnd::OnCommand(wParam, lParam);
  }
  CComboBox combo;
};

TEST_F(ComboBoxTest, AnEntryTakenOutWhileDroppingDownIsNotChosen) {
  ShrinkingParent parent;
  parent.CreateEx(0, "Window", "parent", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0);
  ASSERT_TRUE(
      parent.combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 7));
  for (const char* s : {"fixed", "variable", "*varies*"}) parent.combo.AddString(s);
  parent.combo.SetCurSel(0);
  ov::DialogAction choose;
  choose.kind = ov::DialogAction::Kind::Set;
  choose.value = "*varies*";
  std::string error;
  ov::mfc::nativeControl(parent.combo.m_hWnd)->userAction(choose, error);
  EXPECT_EQ(parent.combo.GetCount(), 2);
  EXPECT_EQ(parent.combo.GetCurSel(), 0);
}

}  // namespace

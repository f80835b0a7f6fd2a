#include "platform/mfc/Edit.h"

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListBox.h"
#include "platform/mfc/UserInput.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/win/Clipboard.h"

namespace {

// A parent window that counts its children's notifications.
class Parent : public CWnd {
 public:
  std::vector<int> codes;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    codes.push_back(HIWORD(wParam));
    return TRUE;
  }
};

class EditTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    parent_.CreateEx(0, "Window", "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
  }
  Parent parent_;
};

TEST_F(EditTest, ProgramTextChangesNotifySingleLineEditsOnly) {
  CEdit single, multi;
  ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &parent_, 1));
  ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 20, 50, 60), &parent_, 2));
  parent_.codes.clear();
  single.SetWindowText("a");
  EXPECT_EQ(parent_.codes, (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  parent_.codes.clear();
  multi.SetWindowText("a\r\nb");
  EXPECT_TRUE(parent_.codes.empty());
  EXPECT_EQ(multi.GetLineCount(), 2);
  char line[8] = {};
  EXPECT_EQ(multi.GetLine(1, line, sizeof line), 1);
  EXPECT_EQ(line[0], 'b');
}

TEST_F(EditTest, SelectionReplacementModifyFlagAndLimit) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &parent_, 1));
  edit.SetWindowText("12.34");
  EXPECT_FALSE(edit.GetModify());
  edit.SetSel(3, -1);
  int start = 0, end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 5);
  edit.ReplaceSel("5");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "12.5");
  EXPECT_TRUE(edit.GetModify());
  edit.SetModify(FALSE);
  EXPECT_FALSE(edit.GetModify());

  edit.LimitText(5);
  edit.SetSel(-1, -1);
  edit.SetSel(4, 4);
  edit.SetFocus();
  ov::mfc::typeText("678");
  edit.GetWindowText(text);
  EXPECT_EQ(text, "12.56");  // the rest does not fit
  EXPECT_EQ(edit.GetLimitText(), 5u);

  // Cut and paste go through the clipboard.
  edit.SetSel(0, 2);
  edit.Cut();
  EXPECT_EQ(ov::clipboardText().value_or(""), "12");
  edit.SetSel(-1, 0);
  edit.SetSel(3, 3);
  edit.Paste();
  edit.GetWindowText(text);
  EXPECT_EQ(text, ".5612");
}

TEST_F(EditTest, ReadOnlyEditsRefuseTypingAndScriptedText) {
  CDialog dlg(1);
  dlg.SetTemplate("R", 100, 50, WS_POPUP | WS_VISIBLE);
  dlg.AddControl(10, "Edit", "fixed", WS_VISIBLE | WS_TABSTOP | ES_READONLY, 5, 5, 50, 12);
  ASSERT_TRUE(dlg.Create(1));
  ov::mfc::typeText("x");
  CString text;
  dlg.GetDlgItemText(10, text);
  EXPECT_EQ(text, "fixed");
  ov::DialogAction set;
  set.kind = ov::DialogAction::Kind::Set;
  set.control = "10";
  set.value = "new";
  std::string error;
  EXPECT_FALSE(dlg.applyAction(set, error));
  EXPECT_NE(error.find("read-only"), std::string::npos);
  static_cast<CEdit*>(dlg.GetDlgItem(10))->SetReadOnly(FALSE);
  EXPECT_TRUE(dlg.applyAction(set, error));
}

TEST_F(EditTest, DigitsOnlyEditsTakeNothingElse) {
  CDialog dlg(1);
  dlg.SetTemplate("N", 100, 50, WS_POPUP | WS_VISIBLE);
  dlg.AddControl(10, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 5, 5, 50, 12);
  ASSERT_TRUE(dlg.Create(1));
  dlg.GetDlgItem(10)->SetFocus();
  ov::mfc::typeText("4-2.");
  CString text;
  dlg.GetDlgItemText(10, text);
  EXPECT_EQ(text, "42");
  ov::DialogAction set;
  set.kind = ov::DialogAction::Kind::Set;
  set.control = "10";
  std::string error;
  for (const char* refused : {"-3", "2.5", "1e3", " 7"}) {
    set.value = refused;
    EXPECT_FALSE(dlg.applyAction(set, error)) << refused;
    EXPECT_NE(error.find("digits only"), std::string::npos);
  }
  dlg.GetDlgItemText(10, text);
  EXPECT_EQ(text, "42");
  set.value = "30";
  EXPECT_TRUE(dlg.applyAction(set, error));
  dlg.GetDlgItemText(10, text);
  EXPECT_EQ(text, "30");
}

// Combo and list strings through data exchange.
class ExchangeDialog : public CDialog {
 public:
  ExchangeDialog() : CDialog(2) {
    SetTemplate("X", 200, 100, WS_POPUP | WS_VISIBLE);
    AddControl(10, "ComboBox", "", WS_VISIBLE | CBS_DROPDOWN, 5, 5, 80, 60);
    AddControl(11, "ComboBox", "", WS_VISIBLE | CBS_DROPDOWNLIST, 5, 25, 80, 60);
    AddControl(12, "ListBox", "", WS_VISIBLE | LBS_NOTIFY, 100, 5, 80, 60);
  }
  CString drop, list, box;
  int listIndex = 0;
  bool exact = false;
  BOOL OnInitDialog() override {
    for (int id : {10, 11}) {
      auto* c = static_cast<CComboBox*>(GetDlgItem(id));
      c->AddString("Plan A3");
      c->AddString("Plan");
    }
    static_cast<CListBox*>(GetDlgItem(12))->AddString("Karte");
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    if (exact)
      DDX_CBStringExact(dx, 10, drop);
    else
      DDX_CBString(dx, 10, drop);
    DDX_CBString(dx, 11, list);
    DDX_LBString(dx, 12, box);
    DDX_LBIndex(dx, 12, listIndex);
  }
};

TEST_F(EditTest, ComboStringsSelectByPrefixOrShowTheText) {
  ExchangeDialog dlg;
  dlg.drop = "plan";  // the first item beginning with it is "Plan A3"
  dlg.list = "Other";
  dlg.box = "Karte";
  ASSERT_TRUE(dlg.Create(2));
  auto* drop = static_cast<CComboBox*>(dlg.GetDlgItem(10));
  EXPECT_EQ(drop->GetCurSel(), 0);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.drop, "Plan A3");
  EXPECT_EQ(dlg.list, "");  // a drop-down list shows no text it does not have
  EXPECT_EQ(dlg.listIndex, 0);

  dlg.exact = true;
  dlg.drop = "plan";
  dlg.UpdateData(FALSE);
  EXPECT_EQ(drop->GetCurSel(), 1);
  dlg.drop = "Sonder";
  dlg.UpdateData(FALSE);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.drop, "Sonder");  // a drop-down combo box keeps typed text
}

TEST_F(EditTest, ComboBoxExItemsCarryImages) {
  CComboBoxEx combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent_, 5));
  COMBOBOXEXITEM item;
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
  item.iItem = -1;
  std::string text = "Layer 0";
  item.pszText = text.data();
  item.iImage = 3;
  item.iSelectedImage = 4;
  item.lParam = 77;
  EXPECT_EQ(combo.InsertItem(&item), 0);
  COMBOBOXEXITEM back;
  back.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM;
  back.iItem = 0;
  char buffer[32];
  back.pszText = buffer;
  back.cchTextMax = sizeof buffer;
  ASSERT_TRUE(combo.GetItem(&back));
  EXPECT_STREQ(buffer, "Layer 0");
  EXPECT_EQ(back.iImage, 3);
  EXPECT_EQ(back.lParam, 77);
  EXPECT_EQ(combo.FindStringExact(-1, "layer 0"), 0);
}

}  // namespace

/*
 * Plays scripted user actions against small dialogs and checks what those dialogs recorded. The
 * modal tests queue actions on the fixture's driver before calling DoModal, which plays them and
 * returns, or throws ov::NoAnswerError when an action cannot be carried out. The dialog classes
 * note events, focus and exchanged values in public members, because the window can no longer be
 * asked once DoModal is over. Tests that need a live window call Create instead and feed in keys
 * or script lines step by step. Messages shown to the user are looked up in the shared transcript,
 * so loops over cases clear it before each run.
 */
#include "platform/mfc/Dialog.h"

#include <map>

#include "platform/base/ScriptedDriver.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ListBox.h"
#include "platform/mfc/UserInput.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/win/Process.h"

namespace {

// The scripts spell these ids as text, such as "1002", so changing a value means changing the
// scripts too. The order counts as well: codeName treats kName to kRatio as one range of edits,
// and the radio calls take kRadioA to kRadioB as a run.
enum : int {
  kName = 1001,
  kCount = 1002,
  kRatio = 1003,
  kOption = 1004,
  kRadioA = 1005,
  kRadioB = 1006,
  kKind = 1007,
  kList = 1008,
  kApply = 1009,
};

// Builds entries such as "1001 EN_CHANGE". Notification codes overlap between control classes
// (LBN_SELCHANGE and CBN_SELCHANGE are both 1), so the id picks the table first and the code is
// looked up second. A code not in the table is written as its number.
std::string codeName(int id, int code) {
  static const std::map<int, const char*> edit = {{EN_SETFOCUS, "EN_SETFOCUS"},
                                                  {EN_KILLFOCUS, "EN_KILLFOCUS"},
                                                  {EN_CHANGE, "EN_CHANGE"},
                                                  {EN_UPDATE, "EN_UPDATE"},
                                                  {EN_MAXTEXT, "EN_MAXTEXT"}};
  static const std::map<int, const char*> combo = {
      {CBN_SELCHANGE, "CBN_SELCHANGE"},   {CBN_SETFOCUS, "CBN_SETFOCUS"},    {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
      {CBN_DROPDOWN, "CBN_DROPDOWN"},     {CBN_CLOSEUP, "CBN_CLOSEUP"},      {CBN_SELENDOK, "CBN_SELENDOK"},
      {CBN_EDITCHANGE, "CBN_EDITCHANGE"}, {CBN_EDITUPDATE, "CBN_EDITUPDATE"}};
  static const std::map<int, const char*> list = {{LBN_SELCHANGE, "LBN_SELCHANGE"},
                                                  {LBN_DBLCLK, "LBN_DBLCLK"},
                                                  {LBN_SETFOCUS, "LBN_SETFOCUS"},
                                                  {LBN_KILLFOCUS, "LBN_KILLFOCUS"}};
  const std::map<int, const char*>* names = nullptr;
  if (id >= kName && id <= kRatio) names = &edit;
  if (id == kKind) names = &combo;
  if (id == kList) names = &list;
  std::string text = std::to_string(id) + " ";
  // Ids outside the edit, combo and list cases have no table and are read as buttons, which is how
  // IDOK becomes "1 BN_CLICKED".
  if (!names) return text + (code == BN_CLICKED ? "BN_CLICKED" : std::to_string(code));
  const auto it = names->find(code);
  return text + (it == names->end() ? std::to_string(code) : it->second);
}

// One control of each basic kind, with data exchange and validation.
class TestDialog : public CDialog {
 public:
  TestDialog() : CDialog(500) {
    SetTemplate("Test values", 220, 160);
    const DWORD tab = WS_VISIBLE | WS_TABSTOP;
    // The trailing "name" lets a script address this control by a word as well as by its number;
    // the combo box gets "kind" the same way.
    AddControl(kName, "Edit", "", tab | ES_AUTOHSCROLL, 60, 5, 100, 12, "name");
    AddControl(kCount, "Edit", "", tab | ES_AUTOHSCROLL, 60, 20, 100, 12);
    AddControl(kRatio, "Edit", "", tab | ES_AUTOHSCROLL, 60, 35, 100, 12);
    AddControl(kOption, "Button", "Option", tab | BS_AUTOCHECKBOX, 5, 50, 80, 10);
    // WS_GROUP here and again on the combo box bounds the radio group to A and B. Without the
    // second one, the walk through the group would not stop after B.
    AddControl(kRadioA, "Button", "A", tab | WS_GROUP | BS_AUTORADIOBUTTON, 5, 62, 40, 10);
    AddControl(kRadioB, "Button", "B", WS_VISIBLE | BS_AUTORADIOBUTTON, 50, 62, 40, 10);
    AddControl(kKind, "ComboBox", "", tab | WS_GROUP | CBS_DROPDOWNLIST | CBS_SORT, 5, 75, 100, 60, "kind");
    AddControl(kList, "ListBox", "", tab | LBS_NOTIFY, 110, 75, 100, 40);
    AddControl(kApply, "Button", "Apply", tab | BS_PUSHBUTTON, 5, 140, 50, 14);
    AddControl(IDOK, "Button", "OK", tab | BS_DEFPUSHBUTTON, 110, 140, 50, 14);
    AddControl(IDCANCEL, "Button", "Cancel", tab | BS_PUSHBUTTON, 165, 140, 50, 14);
  }

  // These starting values all pass the checks in DoDataExchange (5 characters of 8, 5 within 1 to
  // 10, 0.25 within 0 to 1), so a test that alters one field meets no refusal from the others.
  CString name = "start";
  int count = 5;
  double ratio = 0.25;
  int option = BST_CHECKED;
  int radio = 0;
  int kind = 0;
  CString listItem = "second";
  // Filled by OnCommand, in order of arrival, once OnInitDialog has switched recording on.
  std::vector<std::string> events;
  std::vector<std::string> shownAtStart;
  bool disableApply = false;
  bool hideApply = false;

  // The combo and list are filled before the base call because CDialog::OnInitDialog runs
  // DoDataExchange to load the controls, and selecting index 0 or "second" needs the items to be
  // there already.
  BOOL OnInitDialog() override {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kKind));
    combo->AddString("Zeta");
    combo->AddString("alpha");
    combo->AddString("Beta");
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    for (const char* s : {"first", "second", "third"}) list->AddString(s);
    const BOOL result = CDialog::OnInitDialog();
    // Read after the base call, so the texts are what the exchange wrote into the controls rather
    // than the empty template texts.
    for (int id : {kName, kCount, kRatio}) {
      CString text;
      GetDlgItemText(id, text);
      shownAtStart.push_back(text.GetString());
    }
    shownAtStart.push_back(std::to_string(IsDlgButtonChecked(kOption)));
    shownAtStart.push_back(std::to_string(GetCheckedRadioButton(kRadioA, kRadioB)));
    // The two flags are read only here, so a test has to set them before the dialog opens.
    GetDlgItem(kApply)->EnableWindow(!disableApply);
    if (hideApply) GetDlgItem(kApply)->ShowWindow(SW_HIDE);
    // Switched on last to keep notifications caused by the setup out of events. The first focus is
    // set after this method returns, so its EN_SETFOCUS is still recorded.
    recording_ = true;
    return result;
  }

  // Runs in both directions: members to controls on opening, controls to members on OK or Apply.
  // Each DDV call must directly follow the DDX call for its field, since a failed check puts the
  // focus on the control exchanged last. A failure leaves the method at that point, so later
  // fields keep their old values.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kName, name);
    // On loading, this also limits the edit to 8 characters, so typed text is cut at the control
    // and does not lead to a refusal on OK.
    DDV_MaxChars(dx, name, 8);
    DDX_Text(dx, kCount, count);
    DDV_MinMaxInt(dx, count, 1, 10);
    DDX_Text(dx, kRatio, ratio);
    DDV_MinMaxDouble(dx, ratio, 0.0, 1.0);
    DDX_Check(dx, kOption, option);
    // Takes the first button of the group and exchanges a zero-based position: 0 for A, 1 for B.
    DDX_Radio(dx, kRadioA, radio);
    // The index counts in the sorted order of the list, not in the order of the AddString calls.
    DDX_CBIndex(dx, kKind, kind);
    DDX_LBString(dx, kList, listItem);
  }

  // Records the notification before acting on it, so the click that ends the dialog is in events
  // too. An Apply click is fully handled here: it reads the controls and leaves the dialog open.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (recording_) events.push_back(codeName(LOWORD(wParam), HIWORD(wParam)));
    if (LOWORD(wParam) == kApply && HIWORD(wParam) == BN_CLICKED) {
      applied = UpdateData(TRUE);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  // The base OnOK reads the controls and ends the dialog only if that succeeds. If it is still
  // open afterwards, a value was refused, and focus and selection must be noted now because the
  // script goes on to correct the field.
  void OnOK() override {
    CDialog::OnOK();
    if (isEnded()) return;
    // Refused: where the focus went and what is selected there.
    focusAfterRefusal = ::GetDlgCtrlID(::GetFocus());
    DWORD start = 0, end = 0;
    ::SendMessage(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    selectionAfterRefusal = {static_cast<int>(start), static_cast<int>(end)};
  }

  // Holds the outcome of the latest Apply click; an earlier refusal is overwritten by a later
  // success.
  BOOL applied = FALSE;
  int focusAfterRefusal = 0;
  // Starts at -1, -1 so that "no refusal seen" differs from the 0, 0 that a refused empty field
  // gives.
  std::pair<int, int> selectionAfterRefusal{-1, -1};

 private:
  bool recording_ = false;
};

using DialogTest = MfcTest;

// Checks the full notification sequence of one session. An edit reports EN_UPDATE before EN_CHANGE
// and loses the focus only when the next control takes it. The two buttons add just BN_CLICKED,
// with no focus entries of their own.
TEST_F(DialogTest, UserActionsFireTheControlsNotificationsInOrder) {
  // Items can be chosen by text or by position: "#2" counts from zero and picks "third", while
  // "Zeta" is found by its text and ends up at sorted index 2.
  driver_->set("name", "abc")
      .set("1002", "7")
      .set("1004", "off")
      .set("1006", "on")
      .set("kind", "Zeta")
      .select("1008", "#2")
      .click("OK");
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const std::vector<std::string> expected = {
      // The first tab stop takes the focus when the dialog opens.
      "1001 EN_SETFOCUS",   "1001 EN_UPDATE",     "1001 EN_CHANGE",     "1001 EN_KILLFOCUS",
      "1002 EN_SETFOCUS",   "1002 EN_UPDATE",     "1002 EN_CHANGE",     "1002 EN_KILLFOCUS",
      "1004 BN_CLICKED",    "1006 BN_CLICKED",    "1007 CBN_SETFOCUS",  "1007 CBN_DROPDOWN",
      "1007 CBN_SELCHANGE", "1007 CBN_SELENDOK",  "1007 CBN_CLOSEUP",   "1007 CBN_KILLFOCUS",
      "1008 LBN_SETFOCUS",  "1008 LBN_SELCHANGE", "1008 LBN_KILLFOCUS", "1 BN_CLICKED"};
  EXPECT_EQ(dlg.events, expected);
  EXPECT_EQ(dlg.name, "abc");
  EXPECT_EQ(dlg.count, 7);
  EXPECT_EQ(dlg.option, BST_UNCHECKED);
  EXPECT_EQ(dlg.radio, 1);
  EXPECT_EQ(dlg.kind, 2);  // sorted: alpha, Beta, Zeta
  EXPECT_EQ(dlg.listItem, "third");
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::Dialog, "open dialog 500 \"Test values\" (TestDialog)"));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "closed dialog 500"));
}

TEST_F(DialogTest, DataExchangeShowsTheMembersWhenTheDialogOpens) {
  driver_->click("Cancel");
  TestDialog dlg;
  dlg.ratio = 1.0 / 3.0;
  dlg.radio = 1;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Same order as OnInitDialog collects them: name, count, ratio, check state, checked radio. One
  // third appears with 15 significant digits, the check state 1 is BST_CHECKED, and the radio
  // entry is a control id, not the index 1 held in the member.
  const std::vector<std::string> shown = {"start", "5", "0.333333333333333", "1", std::to_string(kRadioB)};
  EXPECT_EQ(dlg.shownAtStart, shown);
  EXPECT_EQ(dlg.name, "start");  // Cancel does not read the controls
}

// Each case enters a bad text, has it refused, then corrects it and closes with OK. Some texts are
// refused for their form alone: "0x0.8p0" is 0.5 in C hexadecimal notation and would lie within
// the range.
TEST_F(DialogTest, RefusedValuesKeepTheDialogOpenWithTheFocusOnTheField) {
  struct Case {
    const char* control;
    const char* text;
    const char* message;
    int focus;
  };
  // A field with a range check names its range whatever was wrong with the text.
  const Case cases[] = {
      {"1002", "42", "Please enter an integer between 1 and 10.", kCount},
      {"1002", "1.5", "Please enter an integer between 1 and 10.", kCount},
      {"1002", "", "Please enter an integer between 1 and 10.", kCount},
      {"1002", "5abc", "Please enter an integer between 1 and 10.", kCount},
      {"1002", "99999999999", "Please enter an integer between 1 and 10.", kCount},
      {"1003", "abc", "Please enter a number between 0 and 1.", kRatio},
      {"1003", "2", "Please enter a number between 0 and 1.", kRatio},
      {"1003", "0,5", "Please enter a number between 0 and 1.", kRatio},
      {"1003", "nan", "Please enter a number between 0 and 1.", kRatio},
      {"1003", "inf", "Please enter a number between 0 and 1.", kRatio},
      {"1003", "1e400", "Please enter a number between 0 and 1.", kRatio},
      {"1003", "0x0.8p0", "Please enter a number between 0 and 1.", kRatio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " \"" + c.text + "\"");
    // Without this, a message left by an earlier case with the same wording would satisfy the
    // check below.
    ov::transcript().clear();
    // box(IDOK) answers the message box raised by the first OK. The correction "1" suits both
    // fields, being inside 1 to 10 and equal to the inclusive upper limit of 0 to 1.
    driver_->set(c.control, c.text).click("OK").box(IDOK).set(c.control, "1").click("OK");
    TestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, c.message))
        << ov::transcript().dump();
    EXPECT_EQ(dlg.focusAfterRefusal, c.focus);
    // The whole refused text must be selected so that typing replaces it: "42" gives 0, 2 and the
    // empty text gives 0, 0.
    EXPECT_EQ(dlg.selectionAfterRefusal, std::make_pair(0, static_cast<int>(std::string(c.text).size())));
    // Nothing left in the script shows that the box appeared and that the second OK was really
    // needed.
    EXPECT_EQ(driver_->pending(), 0u);
  }
}

// Number fields of every type without a range check of their own.
class TypedNumbersDialog : public CDialog {
 public:
  // The ids run without gaps from 1101 to 1108, and the constructor loops over them, so a new
  // field belongs between kInt and kText. Scripts that use the plain numbers then have to follow.
  enum : int { kInt = 1101, kUint, kShort, kByte, kLong, kFloat, kDouble, kText };
  TypedNumbersDialog() : CDialog(501) {
    SetTemplate("Typed numbers", 220, 160);
    int y = 5;
    // Rows are 14 units apart starting at 5, so the eighth edit sits at 103 and ends at 115, clear
    // of the buttons at 140.
    for (int id = kInt; id <= kText; ++id, y += 14)
      AddControl(id, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 60, y, 100, 12);
    AddControl(IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 140, 50, 14);
    AddControl(IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 165, 140, 50, 14);
  }
  int i = 1;
  UINT u = 2;
  short sh = 3;
  BYTE b = 4;
  long l = 5;
  float f = 6.5f;
  double d = 7.5;
  // The tests use this value as a marker: it stays "x" unless an exchange gets as far as the last
  // field.
  CString text = "x";
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kInt, i);
    DDX_Text(dx, kUint, u);
    DDX_Text(dx, kShort, sh);
    DDX_Text(dx, kByte, b);
    DDX_Text(dx, kLong, l);
    DDX_Text(dx, kFloat, f);
    DDX_Text(dx, kDouble, d);
    // Has to stay last, since the refusal test relies on every number field being exchanged before
    // it.
    DDX_Text(dx, kText, text);
  }
  // Notes the focus only when the base call left the dialog open, which means that a field was
  // refused.
  void OnOK() override {
    CDialog::OnOK();
    if (!isEnded()) focusAfterRefusal = ::GetDlgCtrlID(::GetFocus());
  }
  int focusAfterRefusal = 0;
};

TEST_F(DialogTest, NumberFieldsRefuseWhatTheirTypeCannotHold) {
  using D = TypedNumbersDialog;
  struct Case {
    int control;
    const char* text;
    const char* message;
  };
  // Two kinds of refusal are told apart. Text that is no number gets the plain message, while a
  // number outside the type gets the range: "abc" against "-1" for the unsigned field. Infinity
  // counts as out of range but nan as no number. The long field is held to 32 bits, so 4294967296
  // is refused there.
  const Case cases[] = {
      {D::kInt, "", "Please enter an integer."},
      {D::kInt, "5abc", "Please enter an integer."},
      {D::kInt, "2147483648", "Please enter an integer between -2147483648 and 2147483647."},
      {D::kInt, "-99999999999999999999", "Please enter an integer between -2147483648 and 2147483647."},
      {D::kLong, "4294967296", "Please enter an integer between -2147483648 and 2147483647."},
      {D::kShort, "40000", "Please enter an integer between -32768 and 32767."},
      {D::kUint, "-1", "Please enter an integer between 0 and 4294967295."},
      {D::kUint, "abc", "Please enter a positive integer."},
      {D::kByte, "256", "Please enter an integer between 0 and 255."},
      {D::kDouble, "", "Please enter a number."},
      {D::kDouble, "nan", "Please enter a number."},
      {D::kDouble, "-nan", "Please enter a number."},
      {D::kDouble, "1,5", "Please enter a number."},
      {D::kDouble, "inf", "Please enter a number between -1.79769313486232e+308 and 1.79769313486232e+308."},
      {D::kDouble, "-1e400",
       "Please enter a number between -1.79769313486232e+308 and 1.79769313486232e+308."},
      {D::kFloat, "1e308", "Please enter a number between -3.40282e+38 and 3.40282e+38."},
      {D::kFloat, "-Infinity", "Please enter a number between -3.40282e+38 and 3.40282e+38."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + " \"" + c.text + "\"");
    ov::transcript().clear();
    const std::string id = std::to_string(c.control);
    // "typed" is put into the last field before OK, so a text member that still holds "x" shows
    // that the exchange stopped early. Cancel then closes the dialog without another reading.
    driver_->set(id, c.text).set(std::to_string(D::kText), "typed").click("OK").box(IDOK).click("Cancel");
    D dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, c.message))
        << ov::transcript().dump();
    EXPECT_EQ(dlg.focusAfterRefusal, c.control);
    // The refused field stops the exchange: what follows it is not taken.
    EXPECT_EQ(dlg.text, "x");
    EXPECT_EQ(driver_->pending(), 0u);
  }
}

TEST_F(DialogTest, NumberFieldsTakeEveryValueTheirTypeHolds) {
  using D = TypedNumbersDialog;
  // Mostly the exact limits of each type, in id order from kInt to kDouble. -3.4e38 lies just
  // inside the float range, and 1e-400 is below the smallest double, so it must come out as zero
  // and not be refused.
  driver_->set("1101", "-2147483648")
      .set("1102", "4294967295")
      .set("1103", "-32768")
      .set("1104", "255")
      .set("1105", "2147483647")
      .set("1106", "-3.4e38")
      .set("1107", "1e-400")
      .click("OK");
  D dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.i, INT_MIN);
  EXPECT_EQ(dlg.u, 4294967295u);
  EXPECT_EQ(dlg.sh, -32768);
  EXPECT_EQ(dlg.b, 255);
  EXPECT_EQ(dlg.l, 2147483647L);
  EXPECT_FLOAT_EQ(dlg.f, -3.4e38f);
  EXPECT_EQ(dlg.d, 0.0);  // too small to tell from zero
}

TEST_F(DialogTest, TheCharacterLimitOfDataExchangeCutsTypedText) {
  // Nine characters against a limit of eight. No box answer is scripted, so the text must be cut
  // without any message.
  driver_->set("name", "123456789").click("OK");
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "12345678");
}

TEST_F(DialogTest, BlanksAroundNumbersAreAccepted) {
  // Covers blanks on both sides as well as a trailing tab.
  driver_->set("1002", "  3 ").set("1003", " 0.5\t").click("OK");
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 3);
  EXPECT_DOUBLE_EQ(dlg.ratio, 0.5);
}

TEST_F(DialogTest, DisabledHiddenAndUnknownControlsRefuseTheAction) {
  struct Case {
    bool disable, hide;
    const char* control;
    const char* error;
  };
  // The last case names an existing edit but asks it to select an item, an action that an edit
  // does not take.
  const Case cases[] = {{true, false, "1009", "disabled"},
                        {false, true, "1009", "hidden"},
                        {false, false, "4711", "no control 4711"},
                        {false, false, "nosuch", "no control named"},
                        {false, false, "1001", "does not take"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ov::transcript().clear();
    // Control 1001 exists and could be clicked, so this case needs select to provoke its error;
    // the others fail on a plain click.
    if (std::string(c.control) == "1001")
      driver_->select(c.control, "x");
    else
      driver_->click(c.control);
    TestDialog dlg;
    dlg.disableApply = c.disable;
    dlg.hideApply = c.hide;
    try {
      dlg.DoModal();
      ADD_FAILURE() << "the action was applied";
    } catch (const ov::NoAnswerError& e) {
      // Only a part of the message is compared, enough to tell the reasons apart.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // The error leaves DoModal as an exception, and the window must be gone all the same.
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "abandoned dialog 500"));
  }
}

// A radio button goes off only when another one in its group goes on, so a script has to switch on
// 1006 instead of switching off 1005.
TEST_F(DialogTest, ARadioButtonCannotBeSwitchedOffDirectly) {
  driver_->set("1005", "off");
  TestDialog dlg;
  EXPECT_THROW(dlg.DoModal(), ov::NoAnswerError);
}

TEST_F(DialogTest, ADialogWithoutScriptedActionsFailsNamingIt) {
  TestDialog dlg;
  try {
    dlg.DoModal();
    ADD_FAILURE();
  } catch (const ov::NoAnswerError& e) {
    EXPECT_NE(std::string(e.what()).find("dialog 500"), std::string::npos) << e.what();
  }
}

TEST_F(DialogTest, AButtonHandlerCanValidateWithoutEndingTheDialog) {
  // The first Apply meets 0, outside 1 to 10, and raises the box; the second reads 2. Cancel does
  // not undo that reading, so count stays 2.
  driver_->set("1002", "0").click("1009").box(IDOK).set("1002", "2").click("1009").click("Cancel");
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.applied);
  EXPECT_EQ(dlg.count, 2);
}

// ---- keys ----------------------------------------------------------------------

// An edit that turns Enter into a message to its parent instead of
// letting the dialog press its default button.
class EnterEdit : public CEdit {
 public:
  // The high bit of GetKeyState tells that Ctrl is down. In that case, and for all other messages,
  // the base class decides, which leaves Ctrl+Enter to the dialog's default button.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !(GetKeyState(VK_CONTROL) & 0x8000)) {
      // Sent, not posted, so the parent has handled it before the key call returns. The control id
      // travels in wParam.
      GetParent()->SendMessage(WM_USER + 100, static_cast<WPARAM>(GetDlgCtrlID()), 0);
      return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
  }
};

class KeyDialog : public TestDialog {
 public:
  EnterEdit nameEdit;
  int committed = 0;
  void DoDataExchange(CDataExchange* dx) override {
    // Attaches nameEdit to the control before any text is exchanged. From then on, messages for
    // the field pass through EnterEdit.
    DDX_Control(dx, kName, nameEdit);
    TestDialog::DoDataExchange(dx);
  }
  // Receives the message EnterEdit sends; the number WM_USER + 100 must match there. The id of the
  // field is kept in committed.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 100) {
      committed = static_cast<int>(wParam);
      return 0;
    }
    return TestDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(DialogTest, EnterAndEscapeGoThroughPreTranslateMessage) {
  KeyDialog dlg;
  // Replaces the caption and style after the constructor has added its controls; the checks below
  // rely on those controls still being there.
  dlg.SetTemplate("Keys", 220, 160, WS_POPUP | WS_CAPTION);
  ASSERT_TRUE(dlg.Create(500));
  ASSERT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, kName));
  // Every control has the dialog font.
  LOGFONT font;
  ASSERT_NE(dlg.GetDlgItem(kCount)->GetFont(), nullptr);
  dlg.GetDlgItem(kCount)->GetFont()->GetLogFont(&font);
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_STREQ(font.lfFaceName, "MS Shell Dlg");
  // The edit keeps Enter to itself.
  EXPECT_TRUE(ov::mfc::pressKey(VK_RETURN));
  EXPECT_EQ(dlg.committed, kName);
  EXPECT_FALSE(dlg.isEnded());
  // With Ctrl held it is the dialog's: the default button ends it.
  EXPECT_TRUE(ov::mfc::pressKey(VK_RETURN, true));
  EXPECT_TRUE(dlg.isEnded());
  EXPECT_EQ(dlg.GetResult(), IDOK);
  // Ending a dialog opened with Create does not remove its window as DoModal would, so the test
  // does it.
  dlg.DestroyWindow();

  KeyDialog second;
  ASSERT_TRUE(second.Create(500));
  ::SetFocus(::GetDlgItem(second.m_hWnd, kCount));
  // Tab follows the order in which the template lists the controls, so from kCount it reaches
  // kRatio.
  EXPECT_TRUE(ov::mfc::pressKey(VK_TAB));
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kRatio);
  EXPECT_TRUE(ov::mfc::pressKey(VK_ESCAPE));
  EXPECT_EQ(second.GetResult(), IDCANCEL);
}

// A button that records the mouse messages it gets.
class MouseButton : public CButton {
 public:
  std::vector<std::string> seen;
  // Notes each mouse message with its client point from lParam, then passes it on so the button
  // still behaves normally. "held" is added when the press carries MK_LBUTTON, as a real left
  // press does.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto at = std::to_string(LOWORD(lParam)) + "," + std::to_string(HIWORD(lParam));
    if (message == WM_MOUSEMOVE) seen.push_back("move " + at);
    if (message == WM_LBUTTONDOWN) seen.push_back("down " + at + (wParam & MK_LBUTTON ? " held" : ""));
    if (message == WM_LBUTTONUP) seen.push_back("up " + at);
    return CButton::WindowProc(message, wParam, lParam);
  }
};

class ScriptedInputDialog : public KeyDialog {
 public:
  MouseButton apply;
  std::vector<int> menusFrom;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kApply, apply);
    KeyDialog::DoDataExchange(dx);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // wParam holds the window that was right-clicked. The message arrives here because a control
    // without a menu of its own hands it to its parent.
    if (message == WM_CONTEXTMENU) menusFrom.push_back(::GetDlgCtrlID(reinterpret_cast<HWND>(wParam)));
    return KeyDialog::WindowProc(message, wParam, lParam);
  }
  // Plays a few script lines at once on a dialog that is already open. The driver lives only for
  // this call, so no action carries over into the next one.
  void act(const char* script) {
    ov::ScriptedDriver driver;
    driver.addScript(script);
    driver.actOn(*this);
  }
};

TEST_F(DialogTest, ScriptedKeysTextMouseAndMenusArriveAsTheRealMessages) {
  ScriptedInputDialog dlg;
  ASSERT_TRUE(dlg.Create(500));
  dlg.ShowWindow(SW_SHOW);
  // Enter on the name field goes to the field's own filter, not the dialog.
  dlg.act("@type name \"ab\"\n@key name Return\n");
  EXPECT_EQ(dlg.committed, kName);
  EXPECT_FALSE(dlg.isEnded());
  CString text;
  dlg.GetDlgItemText(kName, text);
  EXPECT_EQ(text, "ab");  // the dialog opened with the first field's text selected
  // Tab moves the focus as the dialog does; "." is where it went.
  dlg.act("@key . Tab\n@type . #55\n@key . Ctrl+A\n");
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kCount);
  dlg.GetDlgItemText(kCount, text);
  // "#55" in the script is a character code, 55 being the digit 7.
  EXPECT_EQ(text, "7");  // Tab selected the field's text; Ctrl+A types nothing
  // One @mouse line yields a move, a press and a release at the same point; @rclick yields a
  // context menu request for the control.
  dlg.act("@mouse 1009 12,5\n@rclick 1009\n@rclick name\n");
  EXPECT_EQ(dlg.apply.seen, (std::vector<std::string>{"move 12,5", "down 12,5 held", "up 12,5"}));
  EXPECT_EQ(dlg.menusFrom, (std::vector<int>{kApply, kName}));
  // A window laid over part of the control takes the presses on it, at its
  // own client point; the rest still reach the control.
  MouseButton over;
  // Covers x from 10 to 40 of the Apply button. A press at 12,5 therefore lands in the new window
  // at 2,5, while one at 2,5 misses it and reaches the button. The two equal lists below come from
  // different presses.
  ASSERT_TRUE(over.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 0, 40, 20}, &dlg.apply, 7777));
  dlg.apply.seen.clear();
  dlg.act("@mouse 1009 12,5\n@mouse 1009 2,5\n");
  EXPECT_EQ(over.seen, (std::vector<std::string>{"move 2,5", "down 2,5 held", "up 2,5"}));
  EXPECT_EQ(dlg.apply.seen, (std::vector<std::string>{"move 2,5", "down 2,5 held", "up 2,5"}));
  // An unknown key, or a mouse press without a point, is refused.
  std::string error;
  // Called directly, applyAction reports a refusal by returning false with a text in error, where
  // a played script throws.
  EXPECT_FALSE(dlg.applyAction({ov::DialogAction::Kind::Key, "name", {}, "Retrun"}, error));
  EXPECT_FALSE(dlg.applyAction({ov::DialogAction::Kind::Mouse, "name", {}, "12"}, error));
  // The close box cancels.
  dlg.act("@close\n");
  EXPECT_TRUE(dlg.isEnded());
  EXPECT_EQ(dlg.GetResult(), IDCANCEL);
}

// @show puts the text a control shows into the transcript, as the user reads
// it off the screen; it changes nothing, and a hidden control shows nothing.
TEST_F(DialogTest, ShowTellsTheTextAControlShows) {
  ScriptedInputDialog dlg;
  ASSERT_TRUE(dlg.Create(500));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetDlgItemText(kCount, "3 points inserted");
  ov::transcript().clear();
  // "." stands for the control with the focus, here the name field just typed into. Showing 1002
  // afterwards must not move that focus.
  dlg.act("@type name \"a b\"\n@show name\n@show .\n@show 1002\n");
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "name shows \"a b\""));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, ". shows \"a b\""));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "1002 shows \"3 points inserted\""));
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kName);
  EXPECT_FALSE(dlg.isEnded());
  std::string error;
  dlg.GetDlgItem(kCount)->ShowWindow(SW_HIDE);
  EXPECT_FALSE(dlg.applyAction({ov::DialogAction::Kind::Show, "1002", {}, {}}, error));
  EXPECT_NE(error.find("hidden"), std::string::npos) << error;
  EXPECT_FALSE(dlg.applyAction({ov::DialogAction::Kind::Show, "4711", {}, {}}, error));
  EXPECT_NE(error.find("no control 4711"), std::string::npos) << error;
}

TEST_F(DialogTest, TypedCharactersReachTheEdit) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(500));
  CEdit* edit = static_cast<CEdit*>(dlg.GetDlgItem(kName));
  // Selects the whole starting text so that the first typed character replaces it.
  edit->SetSel(0, -1);
  ov::mfc::typeText("Xä");
  // One Backspace must remove the whole "ä", even where it is stored as more than one byte.
  ov::mfc::pressKey(VK_BACK);
  ov::mfc::typeText("ö");
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, "Xö");
  EXPECT_TRUE(edit->GetModify());
}

}  // namespace

namespace {

// A dialog shown again and again, as an action loop does: each run ends
// with the id of the button pressed.
class LoopDialog : public CDialog {
 public:
  LoopDialog() : CDialog(101) {
    SetTemplate("Bus bay", 100, 60);
    AddControl(1020, "Button", "Pick", WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14);
    AddControl(1004, "Edit", "", WS_VISIBLE | WS_TABSTOP, 5, 25, 40, 12);
    AddControl(IDCANCEL, "Button", "Close", WS_VISIBLE | WS_TABSTOP, 50, 40, 40, 14);
  }
  CEdit field;
  double value = 1.5;
  void DoDataExchange(CDataExchange* dx) override {
    // Runs on every showing. The handle is cleared when the window goes, so the same CEdit member
    // can be attached to the new control next time.
    DDX_Control(dx, 1004, field);
    DDX_Text(dx, 1004, value);
  }
  // Reads the field before ending, so value is up to date when DoModal returns the button's own
  // id, 1020.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1020 && HIWORD(wParam) == BN_CLICKED) {
      UpdateData(TRUE);
      EndDialog(1020);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST_F(DialogTest, TheSameDialogObjectCanBeShownAgain) {
  // An expectation may name the dialog by its caption or by its class, and this script uses one of
  // each. "Other" further down matches neither and makes DoModal throw.
  driver_->expect("dialog", "Bus bay")
      .set("1004", "2.25")
      .click("1020")
      .expect("dialog", "LoopDialog")
      .click("Cancel");
  LoopDialog dlg;
  EXPECT_EQ(dlg.DoModal(), 1020);
  EXPECT_EQ(dlg.value, 2.25);
  EXPECT_EQ(dlg.field.m_hWnd, nullptr);  // the control went with the window
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  driver_->expect("dialog", "Other").click("Cancel");
  EXPECT_THROW(dlg.DoModal(), ov::NoAnswerError);
}

}  // namespace

namespace {

// A dialog that waits for an outside program's message before it ends.
class WaitingDialog : public CDialog {
 public:
  // Has no OK button, so a result of IDOK shows that the message ended the dialog.
  WaitingDialog() : CDialog(501) {
    SetTemplate("Waiting", 100, 40);
    AddControl(IDCANCEL, "Button", "Close", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5, 20, 50, 14);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 0x300) {
      EndDialog(IDOK);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(DialogTest, AnAnswerMetWhileTheDialogWaitsGoesToTheWaitingProgram) {
  WaitingDialog dialog;
  std::vector<std::string> heard;
  const int receiver = ov::addPeerAnswerReceiver([&](const std::string& answer, std::string&) {
    // "working" is only noted and the dialog goes on waiting; "done" triggers the message that
    // ends it with IDOK.
    heard.push_back(answer);
    // The program posts its reply; the dialog handles it before the next script line.
    if (answer == "done") ::PostMessage(dialog.GetSafeHwnd(), WM_USER + 0x300, 0, 0);
    return true;
  });
  driver_->outside("working").outside("done");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(heard, (std::vector<std::string>{"working", "done"}));
  // The receiver refers to local variables of this test, so it must be gone before they are. The
  // part below also needs it removed, to have nobody waiting for the answer.
  ov::removePeerAnswerReceiver(receiver);

  // Nobody waits: the answer is a script error naming the dialog.
  WaitingDialog alone;
  driver_->outside("stray");
  EXPECT_THROW(alone.DoModal(), ov::NoAnswerError);
}

}  // namespace

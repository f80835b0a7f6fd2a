// Command update handlers: the modal loop's idle time brings a tool bar's
// buttons up to date before the next user action, menu items take their
// state when their pop-up opens, and commands reach OnCmdMsg.
#include "platform/mfc/CmdUI.h"

#include "platform/mfc/ControlBars.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

constexpr UINT kApplyCommand = 7000;   // enabled while the option is on
constexpr UINT kOptionCommand = 7001;  // switches the option; checked and named by it
constexpr UINT kOther = 7002;          // neither an update nor a command handler

class CommandDialog : public CDialog {
 public:
  CommandDialog() : CDialog(300) {
    SetTemplate("Commands", 200, 100);
    AddControl(IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 140, 80, 50, 14);
  }
  bool option = false;
  std::vector<std::string> log;
  CToolBar bar;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    bar.Create(this);
    const UINT ids[] = {kApplyCommand, kOptionCommand, ID_SEPARATOR, kOther};
    bar.SetButtons(ids, 4);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KICKIDLE) {
      log.push_back("idle");
      SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE, 0, TRUE);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    if (code == CN_UPDATE_COMMAND_UI) {
      auto* ui = static_cast<CCmdUI*>(extra);
      if (id == kApplyCommand) {
        ui->Enable(option);
        return TRUE;
      }
      if (id == kOptionCommand) {
        ui->SetCheck(option ? 1 : 0);
        ui->SetText(option ? "Option on" : "Option off");
        return TRUE;
      }
      return FALSE;
    }
    if (code == CN_COMMAND && (id == kApplyCommand || id == kOptionCommand)) {
      if (info) return TRUE;  // only asked whether there is a handler
      if (id == kOptionCommand) option = !option;
      log.push_back(
          id == kApplyCommand
              ? std::string("apply, option shown ") +
                    (bar.IsButtonChecked(static_cast<int>(kOptionCommand)) ? "checked" : "unchecked")
              : "option");
      return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, extra, info);
  }
};

using CmdUITest = MfcTest;

TEST_F(CmdUITest, TheIdleTimeBeforeEachActionBringsTheToolBarUpToDate) {
  driver_->click("7001").click("7000").click("7001").click("7000");
  CommandDialog dlg;
  try {
    dlg.DoModal();
    ADD_FAILURE() << "the last click should have been refused";
  } catch (const ov::NoAnswerError& e) {
    EXPECT_NE(std::string(e.what()).find("7000"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"idle", "option", "idle", "apply, option shown checked",
                                               "idle", "option", "idle"}));
}

// A command with a check mark takes @set on|off: it is clicked only when its
// mark is not as asked, so a script states what it wants whatever an earlier
// run left. A command without a mark takes no @set.
TEST_F(CmdUITest, SetOnOrOffClicksACheckedCommandOnlyWhenItsMarkDiffers) {
  driver_->set("7001", "on").set("7001", "on").set("7001", "off").set("7002", "on");
  CommandDialog dlg;
  try {
    dlg.DoModal();
    ADD_FAILURE() << "the command without a check mark should have been refused";
  } catch (const ov::NoAnswerError& e) {
    EXPECT_NE(std::string(e.what()).find("@set 7002 on"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"idle", "option", "idle", "idle", "option", "idle"}));
  EXPECT_FALSE(dlg.option);
}

TEST_F(CmdUITest, ABarUpdatedForItsOwnerDisablesCommandsWithoutHandlersOnlyWhenAsked) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  // The owner is the window the bar was made for, not the one it is placed in.
  CWnd rebar;
  ASSERT_TRUE(rebar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &host, 1));
  CommandDialog owner;
  ASSERT_TRUE(owner.Create(300, &host));
  owner.bar.SetParent(&rebar);
  struct Case {
    BOOL disableIfNoHandler;
    bool option;
    BOOL apply, optionEnabled, other, optionChecked;
  };
  for (const Case& c :
       {Case{FALSE, false, FALSE, TRUE, TRUE, FALSE}, Case{FALSE, true, TRUE, TRUE, TRUE, TRUE},
        Case{TRUE, false, FALSE, TRUE, FALSE, FALSE}, Case{TRUE, true, TRUE, TRUE, FALSE, TRUE}}) {
    owner.bar.EnableButton(static_cast<int>(kOther), TRUE);
    owner.option = c.option;
    rebar.SendMessageToDescendants(WM_IDLEUPDATECMDUI, static_cast<WPARAM>(c.disableIfNoHandler), 0, TRUE);
    const std::string where =
        "disable " + std::to_string(c.disableIfNoHandler) + ", option " + std::to_string(c.option);
    EXPECT_EQ(owner.bar.IsButtonEnabled(static_cast<int>(kApplyCommand)), c.apply) << where;
    EXPECT_EQ(owner.bar.IsButtonEnabled(static_cast<int>(kOptionCommand)), c.optionEnabled) << where;
    EXPECT_EQ(owner.bar.IsButtonEnabled(static_cast<int>(kOther)), c.other) << where;
    EXPECT_EQ(owner.bar.IsButtonChecked(static_cast<int>(kOptionCommand)), c.optionChecked) << where;
  }
  // A hidden bar is left as it is.
  owner.option = false;
  owner.bar.ShowWindow(SW_HIDE);
  rebar.SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE, 0, TRUE);
  EXPECT_TRUE(owner.bar.IsButtonEnabled(static_cast<int>(kApplyCommand)));
}

TEST_F(CmdUITest, MenuItemsTakeTheirStateAndTextFromTheUpdateHandlers) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  CommandDialog owner;
  ASSERT_TRUE(owner.Create(300, &host));
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, kApplyCommand, "Apply");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, kOptionCommand, "Option");
  popup.AppendMenu(MF_STRING | MF_GRAYED, kOther, "Other");
  const auto update = [&] {
    CCmdUI ui;
    ui.m_pMenu = &popup;
    for (UINT i = 0; i < popup.GetMenuItemCount(); ++i) {
      ui.m_nIndex = i;
      ui.m_nID = popup.GetMenuItemID(static_cast<int>(i));
      ui.DoUpdate(&owner, FALSE);
    }
  };
  for (bool option : {false, true, false}) {
    owner.option = option;
    update();
    CString text;
    popup.GetMenuString(kOptionCommand, text, MF_BYCOMMAND);
    EXPECT_EQ(text, option ? "Option on" : "Option off");
    EXPECT_EQ(popup.GetMenuState(kApplyCommand, MF_BYCOMMAND) & MF_GRAYED, option ? 0u : MF_GRAYED);
    // The new text keeps the item's check mark.
    EXPECT_EQ(popup.GetMenuState(kOptionCommand, MF_BYCOMMAND) & MF_CHECKED, option ? MF_CHECKED : 0u);
    // Nobody updates it: it keeps its state.
    EXPECT_EQ(popup.GetMenuState(kOther, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  }
}

}  // namespace

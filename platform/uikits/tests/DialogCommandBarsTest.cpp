// A dialog's command bars: the menu bar built from a menu resource as the
// kit's controls, tool bars and a rebar laid out below it, clicks that reach
// the dialog only through enabled items (a tool bar's button before the
// same command in the menu), icon-set changes and themes in the transcript.
#include "platform/uikits/DialogCommandBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Menu.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/CommandBarTheme.h"
#include "platform/uikits/ResizeDialog.h"

namespace {

constexpr UINT kMenu = 930, kTools = 931;
constexpr UINT kOpen = 10, kEnd = 11, kAll = 12, kBar = 13, kHelp = 14, kListFirst = 40;

class BarsDialog : public CXTPDialogBase<CXTResizeDialog> {
 public:
  BarsDialog() : CXTPDialogBase<CXTResizeDialog>(420) {
    SetTemplate("Bars", 300, 200, WS_POPUP | WS_CAPTION | WS_THICKFRAME);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) >= kOpen && LOWORD(wParam) <= kHelp) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CXTPDialogBase<CXTResizeDialog>::OnCommand(wParam, lParam);
  }
  std::vector<int> commands;
};

using MenuItem = ov::mfc::MenuTemplateItem;

MenuItem command(const char* text, UINT id, UINT flags = 0) {
  MenuItem item;
  item.text = text;
  item.id = id;
  item.flags = flags;
  return item;
}

MenuItem popup(const char* text, std::vector<MenuItem> items) {
  MenuItem item = command(text, 0);
  item.popup = std::move(items);
  return item;
}

class DialogCommandBarsTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    // "Liste" is long enough that its pop-up state looks like a separator's.
    std::vector<MenuItem> list;
    for (UINT id = kListFirst; id < kListFirst + 8; ++id) list.push_back(command("Eintrag", id));
    ov::mfc::setMenuResource(
        kMenu,
        {popup("Datei", {command("Öffnen", kOpen), command("", 0, MF_SEPARATOR), command("Beenden", kEnd)}),
         popup("Ansicht", {popup("Zoom", {command("Alles", kAll)}), command("Leiste", kBar, MF_CHECKED)}),
         popup("Liste", list)});
    XTPSetToolBarResource(kTools, {kOpen, ID_SEPARATOR, kHelp});
    ASSERT_TRUE(dlg_.Create(420));
    dlg_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(dlg_.InitCommandBars());
    bars_ = dlg_.GetCommandBars();
    ASSERT_NE(bars_->SetMenu(kMenu, 0xE800), nullptr);
    CXTPToolBar* tools = bars_->Add(0xE80A, kTools);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(bars_->CreateReBar(0xE804, RBS_BANDBORDERS)->AddToolBar(tools, RBBS_BREAK));
  }
  // The driver's @click on the command; the error, empty when it went through.
  std::string click(UINT id) {
    std::string error;
    ov::DialogAction action;
    action.kind = ov::DialogAction::Kind::Click;
    action.control = std::to_string(id);
    return dlg_.applyAction(action, error) ? std::string() : error;
  }
  CRect placeOf(CWnd* bar) {
    CRect r;
    bar->GetWindowRect(&r);
    dlg_.ScreenToClient(&r);
    return r;
  }

  BarsDialog dlg_;
  CXTPCommandBars* bars_ = nullptr;
};

TEST_F(DialogCommandBarsTest, MenuBarHoldsTheMenusEntriesAndTheBarsStackAtTheTop) {
  CXTPControls* top = bars_->GetMenuBar()->GetControls();
  ASSERT_EQ(top->GetCount(), 3);
  EXPECT_EQ(top->GetAt(2)->GetPopupControls()->GetCount(), 8);
  EXPECT_EQ(top->GetAt(1)->GetCaption().str(), "Ansicht");
  EXPECT_EQ(top->GetAt(1)->GetType(), xtpControlPopup);
  CXTPControls* file = top->GetAt(0)->GetPopupControls();
  ASSERT_EQ(file->GetCount(), 2);
  EXPECT_EQ(file->GetAt(0)->GetCaption().str(), "Öffnen");
  EXPECT_TRUE(file->GetAt(1)->GetBeginGroup());  // after the separator
  EXPECT_EQ(top->FindControl(kAll), nullptr);
  ASSERT_NE(top->FindControl(kAll, TRUE), nullptr);  // inside the nested "Zoom"
  EXPECT_EQ(top->FindControl(kAll, TRUE)->GetCaption().str(), "Alles");
  EXPECT_TRUE(top->FindControl(kBar, TRUE)->GetChecked());
  EXPECT_EQ(bars_->FindControls(kOpen).size(), 2u);  // tool bar and menu
  EXPECT_EQ(bars_->SetMenu(999, 0xE801), nullptr);
  EXPECT_EQ(bars_->Add(0xE80B, 999), nullptr);

  // Menu bar, then the rebar, across the top; stretched over the whole width.
  EXPECT_EQ(bars_->RecalcLayout(), 20 + 26);
  CRect client;
  dlg_.GetClientRect(&client);
  EXPECT_LT(placeOf(bars_->GetMenuBar()).Width(), client.Width());
  bars_->GetMenuBar()->SetStretched(TRUE);
  EXPECT_EQ(placeOf(bars_->GetMenuBar()), CRect(0, 0, client.Width(), 20));
  EXPECT_EQ(placeOf(bars_->GetReBar()).top, 20);
}

TEST_F(DialogCommandBarsTest, OnlyEnabledItemsReachTheDialog) {
  CXTPControls* top = bars_->GetMenuBar()->GetControls();
  struct Case {
    const char* what;
    CXTPControl* greyed;  // disabled before the click, enabled again after
    UINT command;
    std::string error;
  };
  const Case cases[] = {
      {"an enabled item", nullptr, kEnd, ""},
      {"a greyed item", top->FindControl(kEnd, TRUE), kEnd, "the menu item 11 is disabled"},
      {"an item of a greyed menu", top->GetAt(1), kAll, "the menu item 12 is disabled"},
      {"an item of a nested menu", nullptr, kAll, ""},
      {"a command only on the tool bar", nullptr, kHelp, ""},
  };
  for (const Case& c : cases) {
    dlg_.commands.clear();
    if (c.greyed) c.greyed->SetEnabled(FALSE);
    EXPECT_EQ(click(c.command), c.error) << c.what;
    EXPECT_EQ(dlg_.commands,
              c.error.empty() ? std::vector<int>{static_cast<int>(c.command)} : std::vector<int>{})
        << c.what;
    if (c.greyed) c.greyed->SetEnabled(TRUE);
  }
  // The update rules grey every control of a command: the tool bar's button
  // follows, and the click lands on the button the user sees first.
  for (CXTPControl* control : bars_->FindControls(kOpen)) control->SetEnabled(FALSE);
  EXPECT_FALSE(bars_->GetAt(0)->IsButtonEnabled(kOpen));
  // Whoever sets the button sets the tool bar's control.
  bars_->GetAt(0)->CheckButton(kHelp, TRUE);
  EXPECT_TRUE(bars_->GetAt(0)->GetControls()->FindControl(kHelp)->GetChecked());
  EXPECT_EQ(click(kOpen), "the tool-bar button 10 is disabled");
  for (CXTPControl* control : bars_->FindControls(kOpen)) control->SetEnabled(TRUE);
  EXPECT_TRUE(bars_->GetAt(0)->IsButtonEnabled(kOpen));
  EXPECT_EQ(click(kOpen), "");
}

TEST_F(DialogCommandBarsTest, IconSetChangesAndThemesAreRecorded) {
  const UINT commands[] = {kOpen, ID_SEPARATOR, kHelp};
  CXTPImageManager* images = bars_->GetImageManager();
  images->SetIcons(202, commands, 3, CSize(16, 15));
  images->SetIcons(202, commands, 3, CSize(16, 15));  // no change, nothing recorded
  images->SetIcons(206, commands, 1, CSize(16, 15));
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Call),
            (std::vector<std::string>{"icon set 202: 10 14", "icon set 206: 10"}));
  EXPECT_EQ(images->GetIconSet(kHelp), 202u);

  ov::transcript().clear();
  CXTPPaintManager::SetCustomTheme(new CXTPReBarPaintManager<CXTPDefaultTheme>);
  EXPECT_EQ(CXTPPaintManager::GetCustomThemeName(), "rebar over default");
  CXTPPaintManager::SetCustomTheme(nullptr);
  EXPECT_EQ(CXTPPaintManager::GetCustomThemeName(), "default");
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Call),
            (std::vector<std::string>{"command-bar theme rebar over default", "command-bar theme default"}));
}

}  // namespace

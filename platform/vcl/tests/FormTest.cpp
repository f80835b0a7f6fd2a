/*
 * Drives forms, menus and the application loop with scripted user actions and checks the events
 * and layout that result. Actions are queued on the driver first, because ShowModal, Run and Popup
 * take them while they run; one that cannot be carried out surfaces there as NoAnswerError. The
 * key test hands its actions straight to applyAction, which reports failure by its return value.
 */
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/vcl/Menu.h"
#include "platform/win/MessageBox.h"

namespace {

// A small dialog: a name edit that must not be empty when OK is pressed.
class NameForm : public TForm {
 public:
  explicit NameForm(TComponent* owner) : TForm(owner) {
    SetName("NameForm");
    SetCaption("Name");
    // The frame takes 8 by 27 pixels, which leaves a client area of 200 by 100; the layout tests
    // count on it.
    SetBounds(0, 0, 208, 127);
    top = MakeComponent<TPanel>(this, "Top");
    top->SetParent(this);
    top->SetHeight(30);
    top->SetAlign(alTop);
    rest = MakeComponent<TPanel>(this, "Rest");
    rest->SetParent(this);
    rest->SetAlign(alClient);
    edit = MakeComponent<TEdit>(this, "EditName");
    edit->SetParent(top);
    edit->OnChange = [this](TObject*) { ++changes; };
    edit->OnExit = [this](TObject*) { ++exits; };
    ok = MakeComponent<TButton>(this, "ButtonOk");
    ok->SetParent(rest);
    ok->ModalResult = mrOk;
    ok->Default = true;
    auto* fail = MakeComponent<TButton>(this, "ButtonFail");
    fail->SetParent(rest);
    fail->OnClick = [](TObject*) { throw Exception("Das ging schief."); };
    // A refused close keeps the modal form running, so the script can go on after OK is pressed
    // with an empty name.
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = !edit->Text().empty(); };
    OnCreate = [this](TObject*) { ++creates; };
  }
  TPanel* top;
  TPanel* rest;
  TEdit* edit;
  TButton* ok;
  int changes = 0, exits = 0, creates = 0;
};

class FormTest : public ::testing::Test {
 protected:
  void TearDown() override { Application->Reset(); }
  ov::ScopedScriptedDriver driver;
};

// The first OK is refused, and the exception from ButtonFail ends in a message box that box(IDOK)
// answers; neither ends the modal loop. Once the edit holds "Daten", the second OK closes the form
// with mrOk.
TEST_F(FormTest, ScriptedActionsFireTheUsersEventsAndCloseQueryHolds) {
  auto* form = new NameForm(Application);
  driver->click("ButtonOk");  // refused by OnCloseQuery: the name is empty
  driver->click("ButtonFail");
  driver->box(IDOK);
  driver->set("EditName", "Daten");
  driver->click("OK");
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(form->creates, 1);
  EXPECT_EQ(form->changes, 1);
  EXPECT_EQ(form->exits, 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Das ging schief."));
  EXPECT_EQ(driver->pending(), 0u);
}

TEST_F(FormTest, TheScreenKnowsEveryFormAndFindsOneByItsComponents) {
  // Counted first, so the test holds whatever forms Screen already lists; the new form then takes
  // index before.
  const int before = Screen->FormCount();
  auto* form = new NameForm(Application);
  EXPECT_EQ(Screen->FormCount(), before + 1);
  EXPECT_EQ(Screen->Forms(before), form);
  EXPECT_EQ(Screen->FormWithComponent("EditName"), nullptr) << "not shown yet";
  form->Show();
  EXPECT_EQ(Screen->FormWithComponent("editname"), form);
  Free(form);
  EXPECT_EQ(Screen->FormCount(), before);
}

TEST_F(FormTest, AlignedPanelsShareTheClientArea) {
  auto* form = new NameForm(Application);
  EXPECT_EQ(form->top->Width(), 200);
  EXPECT_EQ(form->rest->Top(), 30);
  // Top takes 30 of the 100 client rows. A form height of 227 gives 200 rows, so 170 remain for
  // the rest.
  EXPECT_EQ(form->rest->Height(), 100 - 30);
  form->SetHeight(227);
  EXPECT_EQ(form->rest->Height(), 170);
}

TEST_F(FormTest, KeysReachTheFormFirstOnlyWithKeyPreviewAndGoOnAsItLeavesThem) {
  auto* form = new NameForm(Application);
  std::string formKeys, editKeys;
  form->OnKeyPress = [&](TObject*, char& key) {
    // Recorded before the key is changed, so formKeys shows what was typed and editKeys what the
    // form let through.
    formKeys += key;
    if (key == 'x') key = 'y';
    if (key == 'q') key = 0;
  };
  form->edit->OnKeyPress = [&](TObject*, char& key) { editKeys += key; };
  form->Show();
  std::string error;
  const ov::DialogAction typed{ov::DialogAction::Kind::Type, "EditName", {}, "xqa"};
  ASSERT_TRUE(form->applyAction(typed, error)) << error;
  EXPECT_EQ(formKeys, "");
  EXPECT_EQ(editKeys, "xqa");

  form->KeyPreview = true;
  editKeys.clear();
  ASSERT_TRUE(form->applyAction(typed, error)) << error;
  ASSERT_TRUE(form->applyAction({ov::DialogAction::Kind::Key, "EditName", {}, "Return"}, error)) << error;
  EXPECT_EQ(formKeys, "xqa\r");
  // The x arrives as y, the q was set to 0 and is dropped, the a passes unchanged, and Return
  // comes as a carriage return.
  EXPECT_EQ(editKeys, "ya\r");
  EXPECT_FALSE(form->applyAction({ov::DialogAction::Kind::Type, "EditName", {}, "#300"}, error));
  EXPECT_FALSE(form->applyAction({ov::DialogAction::Kind::Key, "EditName", {}, "Up"}, error));
}

TEST_F(FormTest, AutoSizeFitsTheControlsAndAutoScrollShowsWhatDoesNotFit) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 208, 127);
  // The right edge lies at 10 + 300 = 310 and the bottom edge at 10 + 40 = 50: too wide for the
  // 200 client columns, but within the 100 rows.
  MakeControl<TButton>(form, "Wide", form, 10, 10, 300, 40);
  EXPECT_FALSE(form->ScrollBarsShown());
  form->AutoScroll = true;
  EXPECT_TRUE(form->ScrollBarsShown());
  form->SetAutoSize(true);
  EXPECT_EQ(form->ClientWidth(), 310);
  EXPECT_EQ(form->ClientHeight(), 50);
  EXPECT_FALSE(form->ScrollBarsShown());
  form->SetWidth(100);
  EXPECT_EQ(form->ClientWidth(), 310) << "the form keeps the size its controls need";
  // With AutoSize off the width of 100 is kept, and since AutoScroll is still on, the bars return.
  form->SetAutoSize(false);
  form->SetWidth(100);
  EXPECT_EQ(form->Width(), 100);
  EXPECT_TRUE(form->ScrollBarsShown());
}

TEST_F(FormTest, HiddenOrDisabledControlsAndUnknownNamesAreScriptErrors) {
  auto* form = new NameForm(Application);
  form->edit->SetEnabled(false);
  driver->set("EditName", "x");
  EXPECT_THROW(form->ShowModal(), ov::NoAnswerError);
  driver->click("Nothing");
  EXPECT_THROW(form->ShowModal(), ov::NoAnswerError);
}

TEST_F(FormTest, MainFormRunsUntilClosedAndPostedMessagesArrive) {
  // The number is given out at run time, so the form holds it in a field and compares it in
  // WndProc.
  const UINT privateMessage = RegisterWindowMessage("FormTest.Message");
  struct MainForm : TForm {
    explicit MainForm(TComponent* owner) : TForm(owner) {
      SetName("MainForm");
      auto* quit = MakeComponent<TButton>(this, "ButtonQuit");
      quit->SetParent(this);
      quit->OnClick = [this](TObject*) { Close(); };
      // PostMessage only queues, so the message loop delivers it to WndProc later, not from within
      // this handler.
      OnShow = [this](TObject*) { PostMessage(Handle(), message, 0, 0); };
    }
    void WndProc(TMessage& m) override {
      if (m.Msg == message) ++received;
      TForm::WndProc(m);
    }
    UINT message = 0;
    int received = 0;
  };
  MainForm* form = nullptr;
  Application->CreateForm(form);
  // Must be set before Run shows the form, since OnShow posts whatever message holds then.
  form->message = privateMessage;
  driver->click("ButtonQuit");
  Application->Run();
  EXPECT_EQ(form->received, 1);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormTest, PopupMenuChoosesAVisibleEnabledItem) {
  auto* form = new NameForm(Application);
  auto* menu = MakeComponent<TPopupMenu>(form, "Popup");
  auto* cut = MakeComponent<TMenuItem>(form, "KM_Cut");
  cut->Caption = "&Cut";
  auto* paste = MakeComponent<TMenuItem>(form, "KM_Paste");
  paste->Caption = "&Paste";
  menu->Items().Add(cut);
  menu->Items().Add(paste);
  int cuts = 0;
  cut->OnClick = [&](TObject*) { ++cuts; };
  // Runs before the choice is made: the first Popup still finds Cut, while the second meets a
  // hidden Paste and throws.
  menu->OnPopup = [&](TObject*) { paste->Visible = false; };
  driver->outside("Cut");
  driver->outside("Paste");
  menu->Popup(1, 1);
  EXPECT_EQ(cuts, 1);
  EXPECT_THROW(menu->Popup(1, 1), ov::NoAnswerError);
}

}  // namespace

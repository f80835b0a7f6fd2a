/*
 * Checks the wait dialog and the message boxes by reading back window contents and transcript
 * entries. The wait dialog is held in a caller's pointer: a text creates it or updates the
 * existing one, and an empty text removes it and nulls the pointer. Box answers are scripted
 * before the calls that need them.
 */
#include "tabledriver/store/InterfaceHelpers.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/Window.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/MessageBoxes.h"

namespace {

TEST(InterfaceHelpersTest, TheWaitDialogIsMadeOnceChangedAndRemoved) {
  CWnd parent;
  // The host spans x from 100 to 700, so its centre is 400, the value the dialog's position is
  // checked against below.
  ASSERT_TRUE(parent.CreateEx(0, "Window", "Host", WS_POPUP, RECT{100, 100, 700, 500}, nullptr, 0));
  CWaitMsg* slot = nullptr;
  ShowWaitMessage(&slot, "Lese Zeilen ...", &parent, 0, nullptr);
  ASSERT_TRUE(slot);
  CWaitMsg* first = slot;
  EXPECT_EQ(slot->GetTemplateId(), 102u);
  CString text;
  slot->GetDlgItemText(CWaitMsg::kTextId, text);
  EXPECT_EQ(text, "Lese Zeilen ...");
  RECT self;
  slot->GetWindowRect(&self);
  EXPECT_NEAR((self.left + self.right) / 2, 400, 1);  // centred on the parent
  ShowWaitMessage(&slot, "Schreibe Zeilen ...", &parent, 0, nullptr);
  EXPECT_EQ(slot, first);
  slot->GetDlgItemText(CWaitMsg::kTextId, text);
  EXPECT_EQ(text, "Schreibe Zeilen ...");
  ShowWaitMessage(&slot, "", &parent, 0, nullptr);
  EXPECT_EQ(slot, nullptr);
  parent.DestroyWindow();
}

TEST(InterfaceHelpersTest, BoxesJoinTheirTextsAndBreakLinesAtPipes) {
  ov::transcript().clear();
  ov::ScopedScriptedDriver driver;
  // Two answers serve three calls: the unknown box kind 3 shows nothing and returns 0.
  driver->box(ov::kIdOk).box(ov::kIdYes);
  EXPECT_EQ(ShowMessageBox(kBoxWarning, "Titel", "eins|zwei", "drei"), IDOK);
  EXPECT_EQ(AskYesNo("Frage", "Weiter?", "Sicher"), IDYES);
  EXPECT_EQ(ShowMessageBox(3, "Titel", "nichts"), 0);
  std::vector<std::string> boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
  ASSERT_GE(boxes.size(), 3u);
  // A pipe becomes a line break, and ShowMessageBox sets its second text off by a blank line;
  // AskYesNo uses a single break.
  EXPECT_EQ(boxes[0].rfind("Titel: eins\nzwei\n\ndrei", 0), 0u) << boxes[0];
  // The second box is at index 2, since the transcript holds a further entry between the two
  // boxes.
  EXPECT_EQ(boxes[2].rfind("Frage: Weiter?\nSicher", 0), 0u) << boxes[2];
  // The sign is dropped, so -5 is named like colour 5.
  EXPECT_EQ(ColorName(-5), "5");
}

}  // namespace

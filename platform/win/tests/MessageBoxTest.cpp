/*
 * Runs message boxes against a scripted driver instead of a screen. A test queues an answer, opens
 * the box, then checks the returned button and the lines left in the transcript. Each box uses up
 * one answer, so the answer must be queued before the call. An answer that the box has no button
 * for, or an empty queue, ends in NoAnswerError. The transcript is shared between tests and is
 * therefore cleared before each one.
 */
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"

namespace ov {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { transcript().clear(); }
  ScopedScriptedDriver driver;
};

TEST_F(MessageBoxTest, RecordsTheBoxAndReturnsTheDriversAnswer) {
  driver->box(kIdNo);
  // MB_DEFBUTTON2 makes the second button, No, the default, which the transcript names next to the
  // icon. The answer follows as an entry of its own.
  EXPECT_EQ(MessageBox(nullptr, "Überschreiben?", "Frage",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL),
            IDNO);
  EXPECT_EQ(transcript().texts(TranscriptKind::MessageBox),
            (std::vector<std::string>{"Frage: Überschreiben? [Yes|No] (question, default No)", "-> No"}));
  driver->box(kIdOk);
  // A null caption is recorded as "Error", the title Windows gives such a box.
  EXPECT_EQ(MessageBoxExW(nullptr, "Fertig", nullptr, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL, 0), IDOK);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Error: Fertig [OK] (information)"));
}

TEST_F(MessageBoxTest, EveryButtonSetAcceptsOnlyItsOwnButtons) {
  struct Case {
    UINT type;
    std::vector<int> accepted;
  } cases[] = {
      {MB_OK, {IDOK}},
      {MB_OKCANCEL, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, {IDYES, IDNO}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
  };
  for (const Case& c : cases) {
    // IDOK to IDNO are the consecutive values 1 to 7, so six button sets meet seven answers each.
    // A refused answer must still be used up, or it would be taken by the next box and shift the
    // following rounds.
    for (int answer = IDOK; answer <= IDNO; ++answer) {
      driver->box(answer);
      const bool accepted = std::find(c.accepted.begin(), c.accepted.end(), answer) != c.accepted.end();
      if (accepted) {
        EXPECT_EQ(MessageBox(nullptr, "t", "c", c.type | MB_ICONWARNING), answer);
      } else {
        EXPECT_THROW(MessageBox(nullptr, "t", "c", c.type), NoAnswerError) << c.type << " " << answer;
      }
    }
  }
  // No answer is queued here, so a result of 0 instead of NoAnswerError shows that the type is
  // checked before the driver is asked.
  EXPECT_EQ(MessageBox(nullptr, "t", "c", 0x0E), 0);  // no such button set
}

TEST_F(MessageBoxTest, AWrongAnswerNamesTheBox) {
  driver->box(kIdYes);
  try {
    MessageBox(nullptr, "Datei gespeichert.", "Info", MB_OK);
    FAIL() << "no error";
  } catch (const NoAnswerError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Yes"), std::string::npos) << message;
    EXPECT_NE(message.find("\"Info\""), std::string::npos) << message;
    EXPECT_NE(message.find("offers OK"), std::string::npos) << message;
  }
  // The Yes was used up by the box that refused it, so this box finds the queue empty.
  EXPECT_THROW(MessageBox(nullptr, "no answer left", "Info", MB_OK), NoAnswerError);
}

TEST_F(MessageBoxTest, BeepsAreRecorded) {
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(Beep(5000, 100));
  EXPECT_FALSE(Beep(20, 100));  // below what the speaker plays: refused, not recorded
  // Compares the whole list, so an entry for the refused beep would fail the test.
  EXPECT_EQ(transcript().texts(TranscriptKind::Call),
            (std::vector<std::string>{"MessageBeep warning", "MessageBeep default", "Beep 5000 100"}));
}

}  // namespace
}  // namespace ov

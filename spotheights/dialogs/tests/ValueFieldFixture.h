// The stage of the value-field tests: a modeless dialog with two edits and
// OK that records the value messages its fields send, and the field under
// test on its first edit.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/ValueMessages.h"

namespace ov::test {

// Runs one edit-field class, given as the template parameter, inside a live dialog so that tests
// can check its messages. SetUp clears the transcript, creates the dialog and then attaches the
// field to the first edit; whatever the field sends to its parent passes through RecordingDialog,
// which logs the two value messages and hands them on. A test then compares that log with the text
// shown in the edit.
constexpr int kField = 10;
constexpr int kOther = 11;

class RecordingDialog : public CDialog {
 public:
  RecordingDialog() : CDialog(1) {
    SetTemplate("Values", 200, 60, WS_POPUP | WS_VISIBLE);
    AddControl(kField, "Edit", "", WS_VISIBLE | WS_TABSTOP, 5, 5, 50, 12);
    AddControl(kOther, "Edit", "", WS_VISIBLE | WS_TABSTOP, 5, 25, 50, 12);
    AddControl(IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 40, 40, 14);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Logged before the base class handles it and in order of arrival, so a test can check the
    // sequence too.
    if (message == WM_VALUE_COMMITTED) received.emplace_back("committed", static_cast<int>(wParam));
    if (message == WM_VALUE_CANCELLED) received.emplace_back("cancelled", static_cast<int>(wParam));
    return CDialog::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<std::string, int>> received;
};

template <class Field>
class ValueFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::transcript().clear();
    ASSERT_TRUE(dialog_.Create(1));
    // The edit window exists only once Create has run, so the field is attached second.
    ASSERT_TRUE(edit_.SubclassDlgItem(kField, &dialog_));
  }
  void TearDown() override {
    // Members outlive TearDown, so the windows go while the dialog and field objects still exist.
    ov::destroyAllWindows();
    ov::transcript().clear();
  }
  std::string shown() const {
    CString text;
    edit_.GetWindowText(text);
    return text.GetString();
  }

  // Declared first, so it is constructed before the dialog and the field and destroyed after them.
  ov::ScopedScriptedDriver driver_;
  RecordingDialog dialog_;
  Field edit_;
};

}  // namespace ov::test

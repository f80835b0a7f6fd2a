/*
 * Exercises the scripted driver from both ends: script text is parsed into a queue, then requests
 * for input, boxes, files, dialogs and outside answers take items from its front. Most checks turn
 * on what stays queued after a request, so the order of the calls within a test is part of the
 * test. A small fake dialog stands in for a window and keeps what was applied to it. The last
 * tests cover key names, malformed lines and the global driver.
 */
#include "platform/base/ScriptedDriver.h"

#include <gtest/gtest.h>

#include "platform/base/Transcript.h"

namespace ov {
namespace {

InputRequest ask(InputKind kind, const char* prompt = "") {
  InputRequest r;
  r.kind = kind;
  r.prompt = prompt;
  return r;
}

// A dialog with one edit ("10") and OK/Cancel, enough to watch the driver.
class FakeDialog : public ScriptableDialog {
 public:
  // The error tests look for "dialog IDD_FAKE", so the identifier has to come first in this text.
  std::string dialogName() const override { return "IDD_FAKE (CFakeDlg) \"Fake\""; }
  // Accepts the identifier or the title, so a script may use either in @expect.
  bool matchesName(const std::string& n) const override { return n == "IDD_FAKE" || n == "Fake"; }
  // Takes a Set on control 10 and a Click on OK or Cancel. Anything else returns false with a
  // reason, which tests use to make the driver throw.
  bool applyAction(const DialogAction& a, std::string& error) override {
    if (a.kind == DialogAction::Kind::Set && a.control == "10") {
      edit = a.value;
      return true;
    }
    if (a.kind == DialogAction::Kind::Click && (a.control == "OK" || a.control == "Cancel")) {
      result = a.control;
      return true;
    }
    error = "no control " + a.control;
    return false;
  }
  // Either button ends the dialog, since both leave a non-empty result.
  bool isEnded() const override { return !result.empty(); }
  std::string edit, result;
};

TEST(ScriptedDriver, ParsesEveryScriptForm) {
  ScriptedDriver d;
  d.addScript(
      "; a comment\n"
      "LINE\n"
      "0,0\n"
      "\n"
      "@set 1001 \"two words\"\n"
      "@grid 2000 \"Sheet/Width\" 420\n"
      "@box yes\n"
      "@file /tmp/a b.dxf\n"
      "@file\n"
      "@drag 1,2,3\n"
      "@answer chosen.dwg\n"
      "@expect dialog IDD_FAKE\n"
      "@click OK\n");
  // Thirteen lines give twelve items: the comment queues nothing, while the empty line counts as
  // Enter.
  ASSERT_EQ(d.pending(), 12u);
  EXPECT_EQ(d.input(ask(InputKind::Command, "Command")).text, "LINE");
  EXPECT_EQ(d.input(ask(InputKind::Point, "From")).text, "0,0");
  EXPECT_EQ(d.input(ask(InputKind::Point, "To")).describe(), "<Enter>");
  ASSERT_EQ(d.front()->kind, ScriptItem::Kind::Action);
  EXPECT_EQ(d.front()->action.value, "two words");
  // The number counts lines of the script, including the comment and the empty line, not queued
  // items.
  EXPECT_EQ(d.front()->line, 5);
}

TEST(ScriptedDriver, AnswersInOrderAndRefusesMismatches) {
  ScriptedDriver d;
  d.addScript("@box No\n@file /data/x.txt\n@file\n@drag 1,2\n5,6\n@answer blk\n");
  // A required box answer is returned without a check against the buttons: style 0 gives kIdNo
  // here, while the same style passes over an optional Yes in a later test.
  EXPECT_EQ(d.messageBox({"Delete?", "Relief - Rückfrage", 0}), kIdNo);
  EXPECT_EQ(d.fileDialog({}).value(), "/data/x.txt");
  // A bare @file is a cancel, which differs from having no answer left: it returns nullopt and
  // does not throw.
  EXPECT_FALSE(d.fileDialog({}).has_value());
  EXPECT_TRUE(d.hasDragSample());
  EXPECT_EQ(d.input(ask(InputKind::DragSample, "")).point[1], 2.0);
  EXPECT_FALSE(d.hasDragSample());
  // An input line where a box is wanted is an error naming both.
  try {
    d.messageBox({"t", "Cap", 0});
    FAIL();
  } catch (const NoAnswerError& e) {
    EXPECT_NE(std::string(e.what()).find("message box \"Cap\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("5,6"), std::string::npos) << e.what();
  }
  // The refused box left 5,6 in the queue. It has to be taken here, or the @answer behind it would
  // not be at the front.
  d.input(ask(InputKind::Point, "p"));
  EXPECT_EQ(d.outsideAnswer("Zibo", "block"), "blk");
  // The queue is empty by now, so this covers running out and not a mismatch of kinds.
  EXPECT_THROW(d.input(ask(InputKind::Point, "Next point")), NoAnswerError);
}

TEST(ScriptedDriver, RunsDialogUntilItEnds) {
  ScriptedDriver d;
  FakeDialog dlg;
  d.addScript("@expect dialog Fake\n@set 10 42\n@click OK\nNEXT\n");
  // The transcript is shared by the whole process, so entries of an earlier test could otherwise
  // satisfy the check below.
  transcript().clear();
  d.runDialog(dlg);
  EXPECT_EQ(dlg.edit, "42");
  EXPECT_EQ(dlg.result, "OK");
  // runDialog stops as soon as the click ends the dialog and leaves the following line for the
  // command prompt.
  EXPECT_EQ(d.input(ask(InputKind::Command)).text, "NEXT");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "@set 10 42"));
}

TEST(ScriptedDriver, ActsOnAnOpenWindowUntilTheActionsEnd) {
  ScriptedDriver d;
  FakeDialog window;
  d.addScript("@rclick 10 \"A/B c\"\n@set 10 7\nNEXT\n@set 10 8\n");
  ASSERT_EQ(d.front()->action.kind, DialogAction::Kind::RClick);
  EXPECT_EQ(d.front()->action.describe(), "@rclick 10 A/B c");
  // The refused action is still consumed; otherwise the next call would meet the same right-click
  // and throw again.
  EXPECT_THROW(d.actOn(window), NoAnswerError);  // the fake takes no right-click
  d.actOn(window);                               // stops at the input line; the window stays open
  EXPECT_EQ(window.edit, "7");
  EXPECT_FALSE(window.isEnded());
  EXPECT_EQ(d.input(ask(InputKind::Command)).text, "NEXT");
  // What remains is the second @set, which stood behind NEXT and so was not applied.
  EXPECT_EQ(d.pending(), 1u);
}

TEST(ScriptedDriver, DialogErrorsNameTheDialog) {
  // The five cases are, in order, an empty queue, an item of the wrong kind, actions that run out
  // before the dialog ends, an action the dialog refuses, and a failed @expect.
  struct Case {
    const char* script;
    const char* needle;
  } cases[] = {
      {"", "no answer left for dialog IDD_FAKE"},
      {"NEXT\n", "where dialog IDD_FAKE"},
      {"@set 10 1\n", "still open"},
      {"@click 99\n", "no control 99"},
      {"@expect dialog IDD_OTHER\n@click OK\n", "expected dialog IDD_OTHER"},
  };
  for (const auto& c : cases) {
    ScriptedDriver d;
    FakeDialog dlg;
    d.addScript(c.script);
    try {
      d.runDialog(dlg);
      ADD_FAILURE() << c.script;
    } catch (const NoAnswerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
    }
  }
}

// An optional answer answers its question when that question comes next
// (the second run of a script whose file now exists); when another request
// comes first, it is passed over, and only optional answers left over are
// no pending input.
TEST(ScriptedDriver, OptionalAnswersAnswerOnlyTheirOwnQuestion) {
  const char* script =
      "@file out/a.prf\n@maybe box Yes\n@maybe answer Planstempel\nNEXT\n"
      "@set 10 5\n@maybe box No\n@maybe file b.prf\n@click OK\n@maybe box Yes\n";
  // With asked true, the box and the outside request use up the two optional answers; with false,
  // the command input has to skip both to reach NEXT.
  for (const bool asked : {true, false}) {
    ScriptedDriver d;
    d.addScript(script);
    EXPECT_EQ(d.fileDialog({}).value(), "out/a.prf");
    if (asked) {
      EXPECT_EQ(d.messageBox({"a.prf already exists.", "Confirm Save As", 4}), kIdYes);
      EXPECT_EQ(d.outsideAnswer("block chooser", "block"), "Planstempel");
    }
    EXPECT_EQ(d.input(ask(InputKind::Command)).text, "NEXT");
    FakeDialog dlg;
    // Neither the @set nor the @click is preceded by a box or file request, so the two optional
    // answers between them are skipped inside the dialog.
    d.runDialog(dlg);
    EXPECT_EQ(dlg.edit, "5");
    EXPECT_EQ(dlg.result, "OK");
    EXPECT_FALSE(d.hasPendingInput());
    // The leftover optional answer still counts in pending(), though hasPendingInput() ignores it.
    ASSERT_EQ(d.pending(), 1u);
    EXPECT_EQ(d.front()->describe(), "@maybe box Yes (line 9)");
  }
  // A box that does not offer the answer is another question: the optional
  // answer is passed over and the box takes the next one.
  ScriptedDriver d;
  d.addScript("@maybe box Yes\n@box OK\n@maybe box Yes\nNEXT\n");
  EXPECT_EQ(d.messageBox({"Profile written.", "Relief", 0}), kIdOk);
  // Passed over, an optional answer is not there for a later question.
  EXPECT_EQ(d.input(ask(InputKind::Command)).text, "NEXT");
  // Style 4 accepts Yes in the loop above, so the throw shows that the answer is gone, not that it
  // did not fit.
  EXPECT_THROW(d.messageBox({"t", "Cap", 4}), NoAnswerError);
}

TEST(ScriptedDriver, UserInputActionsKeepWhatTheyName) {
  ScriptedDriver d;
  d.addScript(
      "@key 10 return\n"
      "@key . Ctrl+A\n"
      "@type 10 \"a b\"\n"
      "@mouse 12 30, 4\n"
      "@rclick 11\n"
      "@close\n"
      "@show 1010\n");
  std::vector<std::string> seen;
  FakeDialog fake;  // refuses them all: each action is taken and reported
  // The loop ends only because a refused action leaves the queue. The description is read first,
  // while the item is still at the front.
  while (d.front()) {
    seen.push_back(d.front()->action.describe());
    EXPECT_THROW(d.actOn(fake), NoAnswerError);
  }
  // Descriptions are rebuilt from the parsed parts: quotes and the blank in "30, 4" are gone,
  // "return" keeps its spelling, and @rclick without a row ends in a blank.
  EXPECT_EQ(seen, (std::vector<std::string>{"@key 10 return", "@key . Ctrl+A", "@type 10 a b",
                                            "@mouse 12 30,4", "@rclick 11 ", "@close", "@show 1010"}));
}

// Letters share one virtual key, the upper-case code, and differ in the character: "a" gives 'a',
// "A" gives 'A' without setting shift. Ctrl+A gives character 1, and keys that type nothing, such
// as Up or F5, give 0.
TEST(ParseKeyName, NamesLettersAndModifiers) {
  struct Case {
    const char* name;
    unsigned virtualKey;
    char32_t character;
    bool ctrl, shift;
  } const cases[] = {
      {"Return", 0x0D, 13, false, false}, {"enter", 0x0D, 13, false, false},
      {"Escape", 0x1B, 27, false, false}, {"Tab", 0x09, 9, false, false},
      {"Up", 0x26, 0, false, false},      {"Down", 0x28, 0, false, false},
      {"Delete", 0x2E, 0, false, false},  {"F5", 0x74, 0, false, false},
      {"a", 'A', 'a', false, false},      {"A", 'A', 'A', false, false},
      {"7", '7', '7', false, false},      {"Ctrl+A", 'A', 1, true, false},
      {"Shift+a", 'A', 'A', false, true}, {"Shift+Tab", 0x09, 9, false, true},
  };
  for (const Case& c : cases) {
    const auto key = parseKeyName(c.name);
    // Stops the test here because the lines below dereference key.
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->virtualKey, c.virtualKey) << c.name;
    EXPECT_EQ(key->character, c.character) << c.name;
    EXPECT_EQ(key->ctrl, c.ctrl) << c.name;
    EXPECT_EQ(key->shift, c.shift) << c.name;
  }
  // Covers empty and incomplete names, a misspelling, and function keys just outside the accepted
  // numbers, F0 and F13.
  for (const char* bad : {"", "ab", "Ctrl+", "F13", "F0", "#13", "Retrun", "+"})
    EXPECT_FALSE(parseKeyName(bad)) << bad;
}

TEST(ScriptedDriver, MalformedLinesAreRefusedWithTheirLine) {
  // Refusal comes while the script is parsed, before any question is asked. @maybe accepts only
  // box, file or answer, written without a second '@', and the answer behind it is checked as
  // well.
  for (const char* bad :
       {"@box Maybe", "@frobnicate 1", "@set", "@grid 1", "@drag x", "@expect tree X", "@key 10 Retrun",
        "@key 10 ab", "@key 10", "@mouse 10 3", "@mouse 10 1,2,3", "@mouse 10", "@maybe", "@maybe set 10 1",
        "@maybe click OK", "@maybe @box Yes", "@maybe box Perhaps", "@show"}) {
    ScriptedDriver d;
    try {
      d.addScript(std::string("LINE\n") + bad + "\n");
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("script line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptedDriver, DefaultDriverRefusesAndScopedDriverRestores) {
  EXPECT_THROW(driver().messageBox({"x", "y", 0}), NoAnswerError);
  {
    ScopedScriptedDriver scoped;
    scoped->box(kIdOk);
    // The request goes through the global driver(), not the guard, which shows that the guard
    // installed its own driver there.
    EXPECT_EQ(driver().messageBox({"x", "y", 0}), kIdOk);
  }
  EXPECT_THROW(driver().input(ask(InputKind::Command)), NoAnswerError);
}

}  // namespace
}  // namespace ov

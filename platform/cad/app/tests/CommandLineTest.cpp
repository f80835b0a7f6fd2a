/*
 * Runs the command line against scripted input and checks what the host did with it. A test queues
 * text with the driver, CommandLine::runAll consumes it, and the results are read from the
 * transcript, from the events a reactor noted, or from the handles of the drawing's entities. The
 * documents, the registered commands, the transcript and the events are shared by the whole
 * process, so the fixture sets them up afresh and takes its own registrations back for each test.
 */
#include "platform/cad/app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"

namespace ov {
namespace {

// What the reactor heard, in order. It outlives a single test, so SetUp empties it.
std::vector<std::string> g_events;

// Notes each notification as one line of text, so that a test can compare a whole sequence at
// once.
class Reactor : public AcEditorReactor {
 public:
  void commandWillStart(const char* c) override { g_events.push_back(std::string("start ") + c); }
  void commandEnded(const char* c) override { g_events.push_back(std::string("end ") + c); }
  void lispWillStart(const char* t) override { g_events.push_back(std::string("lisp ") + t); }
  void lispEnded() override { g_events.push_back("lisp ended"); }
  void lispCancelled() override { g_events.push_back("lisp cancelled"); }
};

// Prints only when a point was given, so the "at x,y" text proves that the answer reached the
// command.
void stackCommand() {
  ads_point p;
  if (acedGetPoint(nullptr, "\nWhere: ", p) == RTNORM) acutPrintf("\nat %g,%g\n", p[0], p[1]);
}

int helloCommand() {
  acutPrintf("\nHello from %s\n", curDoc()->docTitle());
  // A void return leaves no value to print; the test that counts exactly two outputs relies on
  // that.
  return acedRetVoid();
}

// (start-circle): starts CIRCLE and leaves it waiting for its radius.
int startCircle() {
  const double c[3] = {1, 1, 0};
  // The arguments stop after the centre, so CIRCLE stays active and takes the next input as its
  // radius.
  acedCommand(RTSTR, "_.CIRCLE", RT3DPOINT, c, RTNONE);
  return acedRetNil();
}

// C:KEHLE: lets the user draw a 3D polyline with the host's command, feeding
// it pauses while it runs, as modules do; then reports what was drawn.
int kehle() {
  acedCommand(RTSTR, "_3DPOLY", RTNONE);
  resbuf names{};
  // CMDNAMES reads "KEHLE3DPOLY" as long as the polyline command runs inside this one. Each PAUSE
  // lets the user answer one prompt, and the empty line that finishes the polyline changes the
  // name and so ends the loop.
  while (acedGetVar("CMDNAMES", &names) == RTNORM && std::string(names.resval.rstring) == "KEHLE3DPOLY") {
    std::free(names.resval.rstring);
    if (acedCommand(RTSTR, PAUSE, RTNONE) == RTCAN) break;
  }
  if (names.restype == RTSTR) std::free(names.resval.rstring);
  ads_name last;
  if (acdbEntLast(last) == RTNORM) {
    ResBufPtr list(acdbEntGet(last));
    // The list begins with the entity name; the type, such as "POLYLINE", comes second.
    acutPrintf("\nlast: %s\n", list && list->rbnext ? list->rbnext->resval.rstring : "?");
  }
  return acedRetVoid();
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initHost();
    // Documents left by an earlier test would otherwise stay open beside A.dwg.
    acDocManager->ovCloseAll();
    acDocManager->ovNewDocument("A.dwg");
    acedRegCmds->addCommand("T", "_WHERE", "WHERE", ACRX_CMD_MODAL, stackCommand);
    // The "C:" prefix lets HELLO be typed like a command; start-circle has none and must be called
    // in parentheses.
    registerLispBuiltin("C:HELLO", helloCommand);
    registerLispBuiltin("start-circle", startCircle);
    registerLispBuiltin("C:KEHLE", kehle);
    acedEditor->addReactor(&reactor);
    // Cleared last, so that nothing the set-up itself caused counts in the test.
    transcript().clear();
    CommandLine::resetProblems();
    g_events.clear();
  }
  void TearDown() override {
    // The editor was given the address of a fixture member, so the reactor must be removed before
    // the fixture goes.
    acedEditor->removeReactor(&reactor);
    acedRegCmds->removeGroup("T");
    unregisterLispBuiltin("C:HELLO");
    unregisterLispBuiltin("start-circle");
    unregisterLispBuiltin("C:KEHLE");
    // A test may end with input still unread, which the next one must not receive.
    CommandLineInput::instance().clearPending();
    acDocManager->ovCloseAll();
  }
  ScopedScriptedDriver d;
  Reactor reactor;
};

TEST_F(CommandLineTest, DispatchesCommandsLispAndUnknownNames) {
  d->addScript(
      "where\n"
      "3,4\n"
      "HELLO\n"
      "(setq a (list 1 2.5 \"x\"))\n"
      "NOSUCH\n"
      "(nosuch 1)\n"
      "(princ \"done\")\n");
  // The script holds one unknown command name and one call of an undefined function, and the lines
  // after each of them still run.
  EXPECT_EQ(CommandLine::runAll(), 2);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "at 3,4"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Hello from A.dwg"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "(1 2.5 \"x\")"));
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Output, "Unknown command \"NOSUCH\".  Press F1 for help."));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "; error: no function definition: NOSUCH"));
  EXPECT_EQ(transcript().texts(TranscriptKind::Output).back(), "\"done\"\n");
  // WHERE is reported as a command, HELLO and the bracketed forms as LISP. The unknown NOSUCH
  // leaves no event at all, and the failed (nosuch 1) ends in "lisp cancelled" instead of "lisp
  // ended".
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"start WHERE", "end WHERE", "lisp (C:HELLO)", "lisp ended",
                                      "lisp (setq a (list 1 2.5 \"x\"))", "lisp ended", "lisp (nosuch 1)",
                                      "lisp cancelled", "lisp (princ \"done\")", "lisp ended"}));
}

TEST_F(CommandLineTest, SeveralInputsOnOneLineAndLispOverLines) {
  // The point on the command's own line answers its prompt, and the open brackets keep the form
  // being read until the last one closes.
  d->addScript("where 5,6\n(setq b\n  (list 1\n 2))\n");
  EXPECT_EQ(CommandLine::runAll(), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "at 5,6"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "(1 2)"));
}

TEST_F(CommandLineTest, AHostCommandLeftWaitingIsFinishedByTheUser) {
  // The 2 arrives after the LISP function has returned, and the waiting CIRCLE takes it as its
  // radius.
  d->addScript("(start-circle)\n2\n");
  EXPECT_EQ(CommandLine::runAll(), 0);
  EXPECT_EQ(activeHostCommand(), "");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "CIRCLE centre 1,1,0 radius 2"));
}

TEST_F(CommandLineTest, ALispCommandFeedsPausesWhileItsHostCommandRuns) {
  // Three points, then an empty line to finish the polyline.
  d->addScript("KEHLE\n0,0,1\n10,0,2\n10,10,3\n\n");
  EXPECT_EQ(CommandLine::runAll(), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "last: POLYLINE"));
  EXPECT_EQ(activeHostCommand(), "");
}

TEST_F(CommandLineTest, StringsSentToTheDocumentRunBeforeTheScript) {
  acDocManager->sendStringToExecute(curDoc(), "where 1,2\n", false);
  d->type("HELLO");
  EXPECT_EQ(CommandLine::runAll(), 0);
  const auto out = transcript().texts(TranscriptKind::Output);
  // An ASSERT, because the checks below index both outputs.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find("at 1,2"), std::string::npos);
  EXPECT_NE(out[1].find("Hello"), std::string::npos);
}

TEST_F(CommandLineTest, EscapeAtTheCommandPromptAndWaitingForAnswers) {
  // The ^C cancels at the empty prompt; WHERE then asks for a point when the script has run out,
  // which raises NoAnswerError.
  d->addScript("^C\nwhere\n");
  EXPECT_THROW(CommandLine::runAll(), NoAnswerError);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "*Cancel*"));
}

// The handles of the drawing's entities, in drawing order.
std::vector<std::string> entityHandles() {
  std::vector<std::string> handles;
  ads_name e;
  // A null name starts the walk at the first entity; afterwards e is both the entity to go on from
  // and the place for the next one.
  for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) {
    ResBufPtr list(acdbEntGet(e));
    // Group code 5 carries the handle. Comparing handles instead of counts shows that REDO
    // restores the same entities and not new ones like them.
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype == 5) handles.push_back(rb->resval.rstring);
  }
  return handles;
}

// A LISP command typed at the prompt is one step of the undo record, like
// any command: UNDO 1 takes back all it did (the commands it ran, the
// commands it ran through another, a group it opened itself, up to an
// error that ended it) and nothing before it; REDO brings the same
// entities back.
TEST_F(CommandLineTest, UndoTakesBackALispCommandAsOneStep) {
  d->addScript(
      "(defun c:two () (command \"CIRCLE\" \"0,0\" \"1\") (command \"CIRCLE\" \"0,0\" \"2\"))\n"
      "(defun c:three () (c:two) (command \"CIRCLE\" \"5,5\" \"1\"))\n"
      "(defun c:broken () (command \"CIRCLE\" \"0,0\" \"3\") (nosuch) (command \"CIRCLE\" \"0,0\" \"4\"))\n"
      "(defun c:grouped () (command \"UNDO\" \"BE\") (command \"CIRCLE\" \"0,0\" \"5\")\n"
      "  (command \"UNDO\" \"E\") (command \"CIRCLE\" \"0,0\" \"6\"))\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  // How many entities each command leaves: "three" has the two circles of c:two and its own,
  // "broken" just the circle drawn before the error.
  struct Case {
    const char* command;
    std::size_t added;
  };
  for (const Case& c : {Case{"two", 2}, Case{"three", 3}, Case{"broken", 1}, Case{"grouped", 2}}) {
    SCOPED_TRACE(c.command);
    // A circle drawn as a separate step before each case; UNDO 1 must leave it alone.
    d->addScript("CIRCLE 9,9 1\n");
    ASSERT_EQ(CommandLine::runAll(), 0);
    const std::vector<std::string> before = entityHandles();
    d->addScript(std::string(c.command) + "\n");
    // This is 0 for "broken" as well, though its error is printed.
    ASSERT_EQ(CommandLine::runAll(), 0);
    const std::vector<std::string> after = entityHandles();
    ASSERT_EQ(after.size(), before.size() + c.added);
    d->addScript("UNDO 1\n");
    ASSERT_EQ(CommandLine::runAll(), 0);
    EXPECT_EQ(entityHandles(), before);
    d->addScript("REDO\n");
    ASSERT_EQ(CommandLine::runAll(), 0);
    EXPECT_EQ(entityHandles(), after);
  }
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "; error: no function definition: NOSUCH"));
  // The LISP typed last counts as the command before: two steps take back
  // "grouped" and the circle drawn before it.
  const std::size_t all = entityHandles().size();
  d->addScript("UNDO 2\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  // By now there are four circles at 9,9 and 2 + 3 + 1 + 2 from the commands, 12 in all. The two
  // steps remove the two circles of "grouped" and one at 9,9, which leaves 9.
  EXPECT_EQ(entityHandles().size(), all - 3);
}

// UNDO run by a LISP command takes back what it did so far (as a program
// rolls back its own changes), not the command before; what it does after
// is its own step.
TEST_F(CommandLineTest, UndoInsideALispCommandTakesBackWhatItDidSoFar) {
  // tidy draws a circle of radius 2 in a group, undoes that group and then draws one of radius 3,
  // so just the last should remain beside the circle at 9,9.
  d->addScript(
      "(defun c:tidy () (command \"UNDO\" \"BE\") (command \"CIRCLE\" \"0,0\" \"2\")\n"
      "  (command \"UNDO\" \"E\") (command \"UNDO\" \"1\") (command \"CIRCLE\" \"0,0\" \"3\"))\n"
      "(defun c:undolast () (command \"UNDO\" \"1\"))\n"
      "CIRCLE 9,9 1\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  const std::vector<std::string> first = entityHandles();
  ASSERT_EQ(first.size(), 1u);
  d->addScript("tidy\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  const std::vector<std::string> tidied = entityHandles();
  ASSERT_EQ(tidied.size(), 2u);
  // The inner UNDO did not reach back to the circle drawn before tidy.
  EXPECT_EQ(tidied[0], first[0]);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "CIRCLE centre 0,0,0 radius 3"));
  // From the prompt, one step takes back the radius 3 circle, the only thing tidy left behind.
  d->addScript("UNDO 1\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  EXPECT_EQ(entityHandles(), first);
  d->addScript("REDO\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  EXPECT_EQ(entityHandles(), tidied);
  // A LISP command that only undoes takes back the command before it.
  d->addScript("undolast\n");
  ASSERT_EQ(CommandLine::runAll(), 0);
  EXPECT_EQ(entityHandles(), first);
}

}  // namespace
}  // namespace ov

// The dispatcher on a small table: binding in both forms, the first
// definition of a name winning, the row reached from either code, the name
// kept for help, the guard, and each drawing's own surfaces.
#include "terrain/host/Dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/MemoryRequests.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/win/Exceptions.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/tests/ShellFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

std::vector<std::string> g_ran;

int run_first() {
  g_ran.push_back("first");
  return 0;
}
int run_upper() {
  g_ran.push_back("upper");
  return 0;
}
int run_shadowed() {
  g_ran.push_back("shadowed");
  return 0;
}
int run_help() {
  g_ran.push_back("help");
  return 0;
}
int run_throwing() {
  g_ran.push_back("throwing");
  throw std::runtime_error("broken record");
}
int run_asking() {
  std::string answer;
  ads_getstring(0, "\nAntwort: ", answer);
  g_ran.push_back("asked " + answer);
  return 0;
}
// Notes the drawing's key and how many surfaces it had, then adds one.
int run_where() {
  SurfaceState& state = working_surfaces();
  g_ran.push_back(DrawingContexts::instance().current_key() + ":" + std::to_string(state.surfaces.size()));
  state.surfaces.insert(state.surfaces.begin(), std::make_unique<DtmSurface>());
  state.current = state.surfaces.front().get();
  return 0;
}
int run_lisp_answer() {
  ads_retstr("Ergebnis für LISP");
  return 0;
}

constexpr auto kCommand = CommandEntry::Kind::Command;
constexpr auto kLisp = CommandEntry::Kind::LispFunction;
const CommandEntry kTable[] = {
    {kCommand, "t-eins", "", run_first, "Erste"},      {kCommand, "t-über", "", run_upper, "Über"},
    {kLisp, "t-eins", "", run_shadowed, "Verdeckt"},   {kCommand, "t-help-seite", "", run_help, "Hilfe"},
    {kCommand, "t-kaputt", "", run_throwing, "Wirft"}, {kCommand, "t-frage", "", run_asking, "Fragt"},
    {kCommand, "t-wo", "", run_where, "Wo"},           {kLisp, "T-Wert", "", run_lisp_answer, "Antwort"},
};

class DispatcherTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    g_ran.clear();
    DrawingContexts::instance().reset();
    register_functions(kTable);
  }
  void TearDown() override {
    DrawingContexts::instance().reset();
    ShellFixture::TearDown();
  }

  // Calls a bound function by its host name (UTF-8), as the host does.
  static std::string call(const std::string& name) {
    ResBufPtr result;
    bool found = false;
    invokeLisp(name, nullptr, result, found);
    if (!found) return "<unbound>";
    if (result && result->restype == RTSTR) return result->resval.rstring;
    return result ? rbToString(result.get()) : "";
  }
};

TEST_F(DispatcherTest, EveryNameIsBoundAsCommandAndLispFunctionOnce) {
  EXPECT_EQ(function_count(), 8);
  for (const std::string& name : {u8s(u8"C:T-EINS"), u8s(u8"t-eins"), u8s(u8"C:T-ÜBER"), u8s(u8"t-über"),
                                  u8s(u8"C:T-WERT"), u8s(u8"T-Wert")}) {
    EXPECT_TRUE(lispFunctionExists(name)) << name;
  }
  // The second row named t-eins is never reached, in either form.
  call("t-eins");
  call("C:T-EINS");
  EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "first"}));

  // Typed at the command line in UTF-8, the umlaut name finds its row.
  driver_->type(u8s(u8"t-über"));
  CommandLine::runAll();
  EXPECT_EQ(g_ran.back(), "upper");
  EXPECT_STREQ(dispatched_row()->name,
               "t-\xFC"
               "ber");

  // A LISP answer leaves the module in the host's form.
  EXPECT_EQ(call("T-Wert"), u8s(u8"Ergebnis für LISP"));
}

TEST_F(DispatcherTest, HelpKeepsTheNameOfTheLastCommandThatIsNoHelp) {
  call("C:T-WO");
  EXPECT_STREQ(current_command_name(), "t-wo");
  call("C:T-HELP-SEITE");
  EXPECT_EQ(g_ran.back(), "help");
  EXPECT_STREQ(current_command_name(), "t-wo");
}

TEST_F(DispatcherTest, AFailingCommandIsReportedAndTheHostGoesOn) {
  driver_->box(kIdOk);
  call("C:T-KAPUTT");
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::MessageBox,
                            "RELIEF: Ausnahmefehler im Modul RELIEF !\nFehlercode [E06D7363]\nFunktion "
                            "abgebrochen. [OK] (error)"))
      << transcript().dump();
  EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());
  call("C:T-EINS");
  EXPECT_EQ(g_ran, (std::vector<std::string>{"throwing", "first"}));
}

// Memory running out is said as such, with the command that asked for it
// and, where the request that failed is known, its size.
TEST_F(DispatcherTest, RunningOutOfMemoryIsSaidAsSuch) {
  set_current_command_name("relief-iso");
  const std::string plain =
      u8s(u8"RELIEF: Nicht genug Arbeitsspeicher für relief-iso !\nFunktion abgebrochen.");
  for (CommandHandler handler : {+[]() -> int { throw std::bad_alloc(); },
                                 +[]() -> int { throw std::length_error("vector::reserve"); }}) {
    transcript().clear();
    driver_->box(kIdOk);
    EXPECT_EQ(call_guarded(handler), 0);
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, plain)) << transcript().dump();
    EXPECT_FALSE(transcript().contains(TranscriptKind::MessageBox, "Fehlercode"));
  }
  if (!ov::operatorNewNotesRefusals()) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
  // A list of 768 TB: more than any address space, refused at once.
  transcript().clear();
  driver_->box(kIdOk);
  EXPECT_EQ(call_guarded([]() -> int {
              std::vector<double> levels;
              levels.reserve((std::size_t{3} << 48) / sizeof(double));
              return 1;
            }),
            0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox,
                                    u8s(u8"RELIEF: Nicht genug Arbeitsspeicher für relief-iso (768 TB "
                                        u8"angefordert) !\nFunktion abgebrochen.")))
      << transcript().dump();
  // The size is that of this command's request: the next failure without one says none.
  transcript().clear();
  driver_->box(kIdOk);
  EXPECT_EQ(call_guarded(+[]() -> int { throw std::bad_alloc(); }), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, plain)) << transcript().dump();
}

// A structured exception shows its own code; only a plain C++ exception
// shows the run time's code.
TEST_F(DispatcherTest, TheErrorBoxShowsTheCodeOfTheException) {
  struct Case {
    CommandHandler handler;
    const char* shown;
  };
  const Case cases[] = {
      {[]() -> int { RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr); }, "[C0000005]"},
      {[]() -> int { RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, nullptr); }, "[C0000094]"},
      {run_throwing, "[E06D7363]"},
  };
  for (const Case& c : cases) {
    transcript().clear();
    driver_->box(kIdOk);
    EXPECT_EQ(call_guarded(c.handler), 0);
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox,
                                      std::string("Fehlercode ") + c.shown + "\nFunktion abgebrochen."))
        << transcript().dump();
  }
}

TEST_F(DispatcherTest, AScriptOutOfAnswersStopsInsteadOfBeingReportedAsAFailure) {
  EXPECT_THROW(call("C:T-FRAGE"), NoAnswerError);
  EXPECT_FALSE(transcript().contains(TranscriptKind::MessageBox, "Ausnahmefehler"));
  EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());
}

TEST_F(DispatcherTest, EachDrawingRunsWithItsOwnSurfaces) {
  const std::string keyA = home_.path() + "/Plan.dwg";
  AcApDocument* second = acDocManager->ovNewDocument(home_ / "Zweiter.dwg");
  register_functions(kTable);  // what the drawing's load message does
  const std::string keyB = home_.path() + "/Zweiter.dwg";

  acDocManager->activateDocument(document_);
  call("C:T-WO");
  call("C:T-WO");
  acDocManager->activateDocument(second);
  call("C:T-WO");
  acDocManager->activateDocument(document_);
  call("C:T-WO");
  EXPECT_EQ(g_ran, (std::vector<std::string>{keyA + ":0", keyA + ":1", keyB + ":0", keyA + ":2"}));

  // A drawing saved under a new name starts again; its old context stays.
  document_->ovSetFileName(home_ / "Neu.dwg");
  call("C:T-WO");
  EXPECT_EQ(g_ran.back(), home_.path() + "/Neu.dwg:0");
  EXPECT_EQ(DrawingContexts::instance().contexts().size(), 3u);

  // Freeing on a drawing's load message frees the current drawing's only.
  DrawingContexts::instance().free_current_surfaces();
  acDocManager->activateDocument(second);
  call("C:T-WO");
  EXPECT_EQ(g_ran.back(), keyB + ":1");
}

TEST_F(DispatcherTest, CodesOfEitherFormReachTheSameRowAndOthersNothing) {
  // Code 0 and code 0 + row count are the two names of row 0.
  ASSERT_EQ(acedDefun("zweitname", 8), RTNORM);
  acedRegFunc(dispatch_function, 8);
  call("zweitname");
  ASSERT_EQ(acedDefun("jenseits", 99), RTNORM);
  acedRegFunc(dispatch_function, 99);
  call("jenseits");
  EXPECT_EQ(g_ran, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace ov::terrain

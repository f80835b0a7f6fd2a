#include "platform/cad/app/CommandLine.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/InputText.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"
#include "platform/win/Registry.h"

namespace ov {

namespace {

int g_problems = 0;
int g_failuresBefore = 0;  // host-command failures before the last reset
int g_firstProblemLine = 0;
bool g_firstProblemSeen = false;
std::string g_lastProblem;   // what the last problem counted here was
std::string g_firstProblem;  // what the first problem runAll met was

// The text of a message as one line: no "; " before it, no line ends.
std::string asOneLine(std::string text) {
  if (text.rfind("; ", 0) == 0) text.erase(0, 2);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// Counts a problem that has been printed already.
void countProblem(const std::string& what) {
  ++g_problems;
  g_lastProblem = asOneLine(what);
}

void problem(const std::string& text) {
  countProblem(text);
  transcript().record(TranscriptKind::Output, text);
}

void trimInPlace(std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(" \t") + 1);
  s.erase(0, first);
}

// A host command that the function just run left waiting is finished by
// the user at the command line.
void finishLeftoverCommand() {
  if (!activeHostCommand().empty()) finishActiveHostCommand();
}

void runStackCommand(AcEdCommand& cmd) {
  std::string name = cmd.globalName();
  while (!name.empty() && (name[0] == '_' || name[0] == '.')) name.erase(0, 1);
  const AcRxFunctionPtr fn = cmd.functionAddr();
  Module* owner = ModuleManager::instance().moduleContaining(reinterpret_cast<const void*>(fn));
  {
    CommandScope scope(utf8Upper(name));
    ModuleScope running(owner);
    fn();
    finishLeftoverCommand();
  }
}

void runLisp(std::string text) {
  while (!lisp::isComplete(text) && CommandLineInput::instance().hasInput()) {
    const InputAnswer more = CommandLineInput::instance().next({InputKind::Command, "(_> ", {}, 0}, true);
    if (more.kind != InputAnswer::Kind::Text) break;
    text += "\n" + more.text;
  }
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->lispWillStart(text.c_str()); });
  try {
    const lisp::Value value = evaluateLisp(text);
    finishLeftoverCommand();
    if (value.kind != lisp::Value::Kind::Void)
      transcript().record(TranscriptKind::Output, lisp::print(value) + "\n");
    AcEditor::instance().ovNotify([](AcEditorReactor* r) { r->lispEnded(); });
  } catch (const lisp::ReadError& e) {
    problem(std::string("; error: ") + e.what() + "\n");
    AcEditor::instance().ovNotify([](AcEditorReactor* r) { r->lispCancelled(); });
  } catch (const lisp::EvalError& e) {
    cancelActiveHostCommand();
    problem(std::string("; error: ") + e.what() + "\n");
    AcEditor::instance().ovNotify([](AcEditorReactor* r) { r->lispCancelled(); });
  }
}

void runCommand(const std::string& typed) {
  if (AcEdCommand* cmd = acedRegCmds->lookupCmd(typed.c_str())) {
    runStackCommand(*cmd);
    return;
  }
  if (findHostCommand(typed)) {
    runHostCommandInteractively(typed);
    return;
  }
  const std::string name = commandNameOf(typed);
  const std::string lispName = "C:" + name;
  if (lispFunctionExists(lispName)) {
    const std::string form = "(" + lispName + ")";
    AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->lispWillStart(form.c_str()); });
    {
      RunningNameScope running(name);
      ResBufPtr result;
      bool found = false;
      invokeLisp(lispName, nullptr, result, found);
      finishLeftoverCommand();
    }
    AcEditor::instance().ovNotify([](AcEditorReactor* r) { r->lispEnded(); });
    return;
  }
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->unknownCommand(name.c_str()); });
  problem("Unknown command \"" + name + "\".  Press F1 for help.\n");
}

// Takes the answer's text: a LISP expression typed on one line may be
// megabytes long (a table's rows), and is never copied on its way to the
// reader.
void dispatch(InputAnswer& answer) {
  if (answer.kind == InputAnswer::Kind::Cancel ||
      (answer.kind == InputAnswer::Kind::Text && input::isCancelToken(answer.text))) {
    CommandLineInput::instance().clearPending();
    cancelActiveHostCommand();
    transcript().record(TranscriptKind::Output, "*Cancel*\n");
    return;
  }
  if (answer.kind != InputAnswer::Kind::Text) {
    problem("A pick is no command (" + answer.describe() + ").\n");
    return;
  }
  std::string text = std::move(answer.text);
  trimInPlace(text);
  if (text.empty()) return;
  if (text[0] == '(') {
    runLisp(std::move(text));
    return;
  }
  if (text[0] == '\'') text.erase(0, 1);
  runCommand(text);
}

// Moves text sent with sendStringToExecute to the command line.
void takeQueuedText() {
  AcApDocument* doc = curDoc();
  std::string text;
  bool echo = true;
  while (doc && acDocManager->ovTakeQueuedString(doc, text, echo))
    CommandLineInput::instance().pushTyped(text);
}

}  // namespace

bool CommandLine::runOne() {
  // What a command changes in the registry is written once, when it ends.
  const RegistryBatch registryBatch;
  takeQueuedText();
  if (!CommandLineInput::instance().hasInput()) return false;
  InputAnswer answer = CommandLineInput::instance().next({InputKind::Command, "Command: ", {}, 0});
  try {
    dispatch(answer);
  } catch (const NoAnswerError&) {
    throw;
  } catch (const std::exception& e) {
    cancelActiveHostCommand();
    problem(std::string("; error: ") + e.what() + "\n");
  }
  return true;
}

int CommandLine::runAll() {
  const int before = problemCount();
  for (;;) {
    const int ownBefore = g_problems;
    if (!runOne()) break;
    if (g_firstProblemSeen || problemCount() <= before) continue;
    g_firstProblemSeen = true;
    g_firstProblemLine = driver().lastAnswerLine();
    g_firstProblem = g_problems > ownBefore ? g_lastProblem : asOneLine(lastHostCommandFailure());
  }
  return problemCount();
}

int CommandLine::firstProblemLine() { return g_firstProblemLine; }
std::string CommandLine::firstProblem() { return g_firstProblem; }

void CommandLine::execute(const std::string& line) {
  CommandLineInput::instance().pushTyped(line + "\n");
  runOne();
}

int CommandLine::problemCount() { return g_problems + failedHostCommands() - g_failuresBefore; }
void CommandLine::resetProblems() {
  g_problems = 0;
  g_failuresBefore = failedHostCommands();
  g_firstProblemLine = 0;
  g_firstProblemSeen = false;
  g_lastProblem.clear();
  g_firstProblem.clear();
}

// ---- set-up ------------------------------------------------------------------------------

namespace {

// (command "NAME" args ...): the arguments go to the host as acedCmd inputs.
// A failure answers nil to the LISP code, and fails the script's input (the
// host said why).
int lispCommand() {
  const int rc = acedCmd(acedGetArgs());
  if (rc == RTERROR) countProblem(lastHostCommandFailure());
  acedRetNil();
  return rc == RTERROR ? RTNORM : rc;
}

// (princ [x]): prints a value in its display form (strings without quotes).
int lispPrinc() {
  const resbuf* args = acedGetArgs();
  if (!args) return acedRetVoid();
  const lisp::Value v = lisp::fromResBuf(args);
  const std::string shown = v.kind == lisp::Value::Kind::String ? v.text() : lisp::print(v);
  transcript().record(TranscriptKind::Output, shown);
  return acedRetVal(args);
}

std::string firstString(const resbuf* args) {
  return args && args->restype == RTSTR && args->resval.rstring ? args->resval.rstring : "";
}

int lispArxLoad() {
  const std::string name = firstString(acedGetArgs());
  std::string error;
  if (ModuleManager::instance().load(name, error)) return acedRetStr(name.c_str());
  problem("; error: " + error + "\n");
  return acedRetNil();
}

int lispArxUnload() {
  const std::string name = firstString(acedGetArgs());
  std::string error;
  if (ModuleManager::instance().unload(name, error)) return acedRetStr(name.c_str());
  problem("; error: " + error + "\n");
  return acedRetNil();
}

// The host's ARX command: load, unload and list modules.
void arxCommand(CommandIO& io) {
  const auto option = io.keyword("Enter an option [?/Load/Unload]: ", KeywordList("? Load Unload"), true);
  if (!option) return;
  if (*option == "?") {
    for (Module* m : ModuleManager::instance().modules()) io.print(m->path() + "\n");
    return;
  }
  const bool load = *option == "Load";
  const std::string name = io.text(load ? "Module to load: " : "Module to unload: ", true);
  if (name.empty()) return;
  std::string error;
  const bool ok = load ? ModuleManager::instance().load(name, error) != nullptr
                       : ModuleManager::instance().unload(name, error);
  if (!ok) problem(error + "\n");
}

// Modules hear of a save before the drawing is written.
class SaveMessenger : public AcEditorReactor {
 public:
  void beginSave(AcDbDatabase*, const char*) override { ModuleManager::instance().broadcast(AcRx::kSaveMsg); }
};

// What an unloaded module leaves registered goes with it.
void dropLeftovers(Module& m) {
  acedRegCmds->ovRemoveIf(
      [&](const AcEdCommand& c) { return m.contains(reinterpret_cast<const void*>(c.functionAddr())); });
  auto inModule = [&](const void* object) {
    return object && m.contains(*static_cast<void* const*>(object));
  };
  acDocManager->ovRemoveReactorsIf(inModule);
  AcEditor::instance().ovRemoveReactorsIf(inModule);
}

}  // namespace

void initHost() {
  static bool done = false;
  if (done) return;
  done = true;
  registerStandardHostCommands();
  registerHostCommand({"ARX", {}, arxCommand});
  registerLispBuiltin("COMMAND", lispCommand);
  registerLispBuiltin("PRINC", lispPrinc);
  registerLispBuiltin("ARXLOAD", lispArxLoad);
  registerLispBuiltin("ARXUNLOAD", lispArxUnload);
  setExternalCommandLookup([](const std::string& name) -> std::function<void()> {
    AcEdCommand* cmd = acedRegCmds->lookupCmd(name.c_str());
    if (!cmd) return nullptr;
    return [cmd] { runStackCommand(*cmd); };
  });
  ModuleManager::instance().addCleanup(dropLeftovers);
  static SaveMessenger saveMessenger;
  acedEditor->addReactor(&saveMessenger);
}

}  // namespace ov

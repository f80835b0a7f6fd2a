// UNDO and the save commands (QSAVE, SAVE, SAVEAS).
//
// UNDO keeps its marks and groups as transactions of the drawing: Mark and
// BEgin start one, Back aborts back to the last mark, a number n takes back
// the last n marks or groups, End closes the open group. Changes made
// before the first mark or group cannot be taken back.
#include <map>
#include <vector>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace ov::cmd {

namespace {

struct UndoState {
  struct Step {
    bool mark;  // a mark, else a group
    int depth;  // transactions active before it started
  };
  std::vector<Step> steps;
  int openGroups = 0;
};

std::map<const AcDbDatabase*, UndoState>& undoStates() {
  static std::map<const AcDbDatabase*, UndoState> states;
  return states;
}

// Aborts the transactions back to the start of the step.
void takeBack(AcDbDatabase* db, const UndoState::Step& step) {
  AcDbTransactionManager* tm = db->transactionManager();
  while (tm->numActiveTransactions() > step.depth) tm->abortTransaction();
}

void undo(CommandIO& io) {
  const KeywordList options("Auto Control BEgin End Mark Back Group");
  std::string option;
  long count = 1;
  for (;;) {
    const CommandToken t =
        io.next("Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>: ",
                InputKind::Keyword);
    if (t.kind == CommandToken::Kind::Integer) {
      count = t.integer;
      break;
    }
    if (t.kind == CommandToken::Kind::Text) {
      if (t.text.empty()) break;
      if (const auto kw = options.match(t.text)) {
        option = *kw == "Group" ? "BEgin" : *kw;
        break;
      }
      if (const auto n = input::parseInteger(t.text); n && *n > 0) {
        count = *n;
        break;
      }
    }
    io.print("Requires a positive integer or option keyword.\n");
  }
  if (option == "Auto") {
    io.keyword("Enter UNDO Auto mode [ON/OFF] <On>: ", KeywordList("ON OFF"), true);
    return;
  }
  if (option == "Control") {
    io.keyword("Enter an UNDO control option [All/None/One/Combine/Layer] <All>: ",
               KeywordList("All None One Combine Layer"), true);
    return;
  }
  bool everything = false;
  if (option == "Back") {
    const AcDbDatabase* db = database();
    const auto it = db ? undoStates().find(db) : undoStates().end();
    bool hasMark = false;
    if (it != undoStates().end())
      for (const auto& s : it->second.steps) hasMark = hasMark || s.mark;
    if (!hasMark) {
      const auto ok = io.keyword("This will undo everything. OK? <Y>: ", KeywordList("Yes No"), true);
      if (ok && *ok == "No") return;
      everything = true;
    }
  }

  AcDbDatabase* db = database();
  if (!db) return;
  UndoState& state = undoStates()[db];
  AcDbTransactionManager* tm = db->transactionManager();
  if (option == "Mark" || option == "BEgin") {
    if (option == "BEgin" && state.openGroups > 0) {
      // A new group closes the open one, as in the host.
      --state.openGroups;
    }
    state.steps.push_back({option == "Mark", tm->numActiveTransactions()});
    tm->startTransaction();
    if (option == "BEgin") ++state.openGroups;
    recordCall(option == "Mark" ? "UNDO Mark" : "UNDO BEgin");
    return;
  }
  if (option == "End") {
    if (state.openGroups > 0) --state.openGroups;
    recordCall("UNDO End");
    return;
  }
  if (option == "Back") {
    while (!state.steps.empty()) {
      const UndoState::Step step = state.steps.back();
      state.steps.pop_back();
      takeBack(db, step);
      if (step.mark && !everything) break;
    }
    state.openGroups = 0;
    io.print(everything ? "Everything has been undone\n" : "Mark encountered\n");
    recordCall("UNDO Back");
    return;
  }
  int undone = 0;
  for (long i = 0; i < count && !state.steps.empty(); ++i) {
    takeBack(db, state.steps.back());
    state.steps.pop_back();
    ++undone;
  }
  state.openGroups = 0;
  if (undone == 0) io.print("Nothing to undo\n");
  recordCall("UNDO " + std::to_string(undone));
}

std::string savedPath(AcApDocument* doc, const std::string& wanted) {
  return wanted.empty() ? std::string(doc->fileName()) : wanted;
}

void saveAs(CommandIO& io) {
  AcApDocument* doc = curDoc();
  if (!doc) return;
  const std::string path =
      savedPath(doc, io.text(std::string("Enter file name <") + doc->fileName() + ">: ", true));
  std::string error;
  if (!saveDocument(doc, path, error)) io.fail(error + "\n");
}

void qsave(CommandIO& io) {
  AcApDocument* doc = curDoc();
  if (!doc) return;
  if (!doc->ovHasFile()) return saveAs(io);
  std::string error;
  if (!saveDocument(doc, doc->fileName(), error)) io.fail(error + "\n");
}

}  // namespace

void registerUndoAndSaveCommands() {
  registerHostCommand({"UNDO", {}, undo});
  registerHostCommand({"QSAVE", {}, qsave});
  registerHostCommand({"SAVE", {}, saveAs});
  registerHostCommand({"SAVEAS", {}, saveAs});
}

}  // namespace ov::cmd

namespace ov {

bool saveDocument(AcApDocument* doc, const std::string& path, std::string& error) {
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  if (!db) {
    error = "No drawing to save.";
    return false;
  }
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->beginSave(db, path.c_str()); });
  const Acad::ErrorStatus es = db->saveAs(path.c_str());
  if (es != Acad::eOk) {
    AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->abortSave(db); });
    const std::string why = db->ovFileError().empty() ? Acad::errorStatusName(es) : db->ovFileError();
    error = "Cannot save the drawing as \"" + path + "\": " + why + ".";
    return false;
  }
  if (path != doc->fileName() || !doc->ovHasFile()) doc->ovMarkSaved(path);
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->saveComplete(db, path.c_str()); });
  cmd::recordCall("saved " + path);
  return true;
}

}  // namespace ov

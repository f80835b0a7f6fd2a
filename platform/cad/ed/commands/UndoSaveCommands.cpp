// UNDO, REDO, MREDO and the save commands (QSAVE, SAVE, SAVEAS, WBLOCK).
//
// UNDO works on the drawing's undo record (every command one group): a
// number n takes back the last n groups, Mark sets a mark and Back takes
// back to it, BEgin opens a group that the following commands join until
// End. REDO brings back what the last UNDO took back, MREDO several of the
// groups taken back; a new command ends what can be brought back.
#include <map>
#include <memory>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/UndoLog.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace ov::cmd {

namespace {

// Groups opened with UNDO BEgin and not yet ended, per drawing.
std::map<const AcDbDatabase*, int>& openUserGroups() {
  static std::map<const AcDbDatabase*, int> groups;
  return groups;
}

void endUserGroups(AcDbDatabase* db, db::UndoLog& log) {
  for (int& open = openUserGroups()[db]; open > 0; --open) log.endGroup();
}

// A positive number or one of the keywords; empty for Enter.
CommandToken countOrKeyword(CommandIO& io, const std::string& prompt, const KeywordList& options,
                            std::string& keyword, long& count) {
  for (;;) {
    const CommandToken t = io.next(prompt, InputKind::Keyword);
    if (t.kind == CommandToken::Kind::Integer && t.integer > 0) {
      count = t.integer;
      return t;
    }
    if (t.kind == CommandToken::Kind::Text) {
      if (t.text.empty()) return t;
      if (const auto kw = options.match(t.text)) {
        keyword = *kw;
        return t;
      }
      if (const auto n = input::parseInteger(t.text); n && *n > 0) {
        count = *n;
        return t;
      }
    }
    io.print("Requires a positive integer or option keyword.\n");
  }
}

void undo(CommandIO& io) {
  std::string option;
  long count = 1;
  countOrKeyword(io, "Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>: ",
                 KeywordList("Auto Control BEgin End Mark Back Group"), option, count);
  if (option == "Group") option = "BEgin";
  if (option == "Auto") {
    io.keyword("Enter UNDO Auto mode [ON/OFF] <On>: ", KeywordList("ON OFF"), true);
    return;
  }
  if (option == "Control") {
    io.keyword("Enter an UNDO control option [All/None/One/Combine/Layer] <All>: ",
               KeywordList("All None One Combine Layer"), true);
    return;
  }
  AcDbDatabase* db = database();
  if (!db) return;
  db::UndoLog& log = db::UndoLog::of(db);
  if (option == "Mark") {
    log.addMark();
    recordCall("UNDO Mark");
    return;
  }
  if (option == "BEgin") {
    endUserGroups(db, log);  // a new group closes the open one, as in the host
    log.beginGroup();
    ++openUserGroups()[db];
    recordCall("UNDO BEgin");
    return;
  }
  if (option == "End") {
    if (int& open = openUserGroups()[db]; open > 0) {
      log.endGroup();
      --open;
    }
    recordCall("UNDO End");
    return;
  }
  endUserGroups(db, log);
  if (option == "Back") {
    const bool everything = !log.hasMark();
    if (everything) {
      const auto ok = io.keyword("This will undo everything. OK? <Y>: ", KeywordList("Yes No"), true);
      if (ok && *ok == "No") return;
    }
    log.undoToMark();
    io.print(everything ? "Everything has been undone\n" : "Mark encountered\n");
    recordCall("UNDO Back");
    return;
  }
  const int undone = log.undo(static_cast<int>(count));
  if (undone == 0) io.print("Nothing to undo\n");
  recordCall("UNDO " + std::to_string(undone));
}

void redoSteps(CommandIO& io, const char* name, long count) {
  AcDbDatabase* db = database();
  if (!db) return;
  const int redone = db::UndoLog::of(db).redo(static_cast<int>(count));
  if (redone == 0) io.print("Nothing to redo\n");
  recordCall(std::string(name) + " " + std::to_string(redone));
}

void redo(CommandIO& io) { redoSteps(io, "REDO", 1); }

void mredo(CommandIO& io) {
  std::string option;
  long count = 1;
  const auto t =
      countOrKeyword(io, "Enter number of actions or [All/Last]: ", KeywordList("All Last"), option, count);
  if (t.kind == CommandToken::Kind::Text && t.text.empty()) return;
  if (option == "All") {
    AcDbDatabase* db = database();
    count = db ? db::UndoLog::of(db).redoable() : 0;
  }
  redoSteps(io, "MREDO", count);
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

// WBLOCK: the selected objects written as a drawing file of their own, its
// base at the point given; the objects stay in the drawing. The file is
// replaced whole or not at all.
void wblock(CommandIO& io) {
  AcApDocument* doc = curDoc();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  if (!db) return;
  const std::string path = io.text("Enter name of output file: ", true);
  if (path.empty()) return;
  const std::string block = io.text(
      "Enter name of existing block or [= (block=output file)/* (whole drawing)] <define new drawing>: ",
      true);
  if (!block.empty()) return io.fail("Only a new drawing from selected objects can be written.\n");
  const auto base = io.point("Specify insertion base point: ");
  const AcDbObjectIdArray ids = io.selection();
  if (ids.empty()) return io.fail("Nothing selected.\n");
  AcDbDatabase* out = nullptr;
  if (db->wblock(out, ids, toGe(*base)) != Acad::eOk || !out)
    return io.fail("The objects cannot be written.\n");
  std::unique_ptr<AcDbDatabase> written(out);
  const Acad::ErrorStatus es = written->saveAs(path.c_str());
  if (es != Acad::eOk) {
    const std::string why =
        written->ovFileError().empty() ? Acad::errorStatusName(es) : written->ovFileError();
    return io.fail("Cannot write \"" + path + "\": " + why + ".\n");
  }
  recordCall("wblock " + path);
}

}  // namespace

void registerUndoAndSaveCommands() {
  registerHostCommand({"UNDO", {}, undo});
  registerHostCommand({"REDO", {}, redo});
  registerHostCommand({"MREDO", {}, mredo});
  registerHostCommand({"QSAVE", {}, qsave});
  registerHostCommand({"SAVE", {}, saveAs});
  registerHostCommand({"SAVEAS", {}, saveAs});
  registerHostCommand({"WBLOCK", {"W", "-WBLOCK"}, wblock});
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

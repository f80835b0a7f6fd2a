// Documents: the open drawings of the host, the current one, activation,
// locking, and the document-manager and editor reactors.
//
// Each document owns its database and its system-variable table; making a
// document current switches the working database and the current variable
// table with it. Notifications, in the host's order:
//  - a new or opened document: documentCreateStarted, (the old current
//    document's) documentToBeDeactivated, documentToBeActivated,
//    documentBecameCurrent, documentCreated, documentActivated;
//  - activating another document: documentToBeDeactivated(old),
//    documentToBeActivated(new), documentBecameCurrent(new),
//    documentActivated(new);
//  - closing a document: beginClose (editor), documentToBeDestroyed, the
//    next document is activated as above, documentDestroyed(file name);
//  - locks: documentLockModeWillChange, documentLockModeChanged with the
//    global command name of the lock (the running command's name for the
//    lock a command takes).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/RxClass.h"

class AcDbDatabase;
class AcApDocManager;
class AcEdInputPointManager;
namespace ov {
class SysVarTable;
}

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x14,
  kRead = 0x20,
  kXWrite = 0x40,
};
}  // namespace AcAp

class AcApDocument {
 public:
  ~AcApDocument();
  AcApDocument(const AcApDocument&) = delete;
  AcApDocument& operator=(const AcApDocument&) = delete;

  // The full path of the drawing file ("Drawing1.dwg" for a new drawing).
  const char* fileName() const { return fileName_.c_str(); }
  // The file name without folder.
  const char* docTitle() const { return title_.c_str(); }
  AcDbDatabase* database() const { return database_.get(); }
  // The lock in force (kNotLocked when none); with bIncludeMyLocks the
  // locks of the running command count too.
  AcAp::DocLockMode lockMode(bool bIncludeMyLocks = false) const;
  AcAp::DocLockMode myLockMode() const { return lockMode(true); }
  bool isQuiescent() const;
  bool isReadOnly() const { return false; }
  AcEdInputPointManager* inputPointManager();

  // Project: the document's variables and a rename after "save as".
  ov::SysVarTable& ovSysVars() { return *sysVars_; }
  void ovSetFileName(const std::string& path);
  // True when the drawing came from a file or was saved to one.
  bool ovHasFile() const { return hasFile_; }
  void ovMarkSaved(const std::string& path) {
    ovSetFileName(path);
    hasFile_ = true;
  }

 private:
  friend class AcApDocManager;
  AcApDocument(std::unique_ptr<AcDbDatabase> db, const std::string& path, bool hasFile);

  std::unique_ptr<AcDbDatabase> database_;
  std::unique_ptr<ov::SysVarTable> sysVars_;
  std::unique_ptr<AcEdInputPointManager> inputPoints_;
  std::string fileName_;
  std::string title_;
  bool hasFile_ = false;
  struct Lock {
    AcAp::DocLockMode mode;
    std::string globalCmd;
  };
  std::vector<Lock> locks_;
};

class AcApDocManagerReactor {
 public:
  virtual ~AcApDocManagerReactor() = default;
  virtual void documentCreateStarted(AcApDocument*) {}
  virtual void documentCreated(AcApDocument*) {}
  virtual void documentToBeDestroyed(AcApDocument*) {}
  virtual void documentDestroyed(const char* /*fileName*/) {}
  virtual void documentCreateCanceled(AcApDocument*) {}
  virtual void documentLockModeWillChange(AcApDocument*, AcAp::DocLockMode /*myCurrentMode*/,
                                          AcAp::DocLockMode /*myNewMode*/, AcAp::DocLockMode /*currentMode*/,
                                          const char* /*globalCmdName*/) {}
  virtual void documentLockModeChangeVetoed(AcApDocument*, const char* /*globalCmdName*/) {}
  virtual void documentLockModeChanged(AcApDocument*, AcAp::DocLockMode /*myPreviousMode*/,
                                       AcAp::DocLockMode /*myCurrentMode*/, AcAp::DocLockMode /*currentMode*/,
                                       const char* /*globalCmdName*/) {}
  virtual void documentBecameCurrent(AcApDocument*) {}
  virtual void documentToBeActivated(AcApDocument*) {}
  virtual void documentToBeDeactivated(AcApDocument*) {}
  virtual void documentActivationModified(bool /*bActivation*/) {}
  virtual void documentActivated(AcApDocument*) {}
};

class AcApDocumentIterator {
 public:
  bool done() const { return index_ >= docs_.size(); }
  void step() { ++index_; }
  AcApDocument* document() const { return done() ? nullptr : docs_[index_]; }

 private:
  friend class AcApDocManager;
  explicit AcApDocumentIterator(std::vector<AcApDocument*> docs) : docs_(std::move(docs)) {}
  std::vector<AcApDocument*> docs_;
  std::size_t index_ = 0;
};

class AcApDocManager {
 public:
  static AcApDocManager& instance();

  AcApDocument* curDocument() const { return current_; }
  AcApDocument* mdiActiveDocument() const { return current_; }
  // The document whose database this is, or null.
  AcApDocument* document(const AcDbDatabase* db) const;
  int documentCount() const { return static_cast<int>(docs_.size()); }
  // A new iterator (the caller deletes it).
  AcApDocumentIterator* newAcApDocumentIterator() const;

  Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const char* globalCmdName = nullptr, const char* localCmdName = nullptr,
                                 bool prompt = true);
  Acad::ErrorStatus unlockDocument(AcApDocument* doc);
  // Makes doc current; with activate it is also activated (the notifications).
  Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kNone,
                                   bool activate = false);
  Acad::ErrorStatus activateDocument(AcApDocument* doc, bool bPassScript = false);
  // While disabled, activateDocument and setCurDocument refuse with
  // eNotApplicable (the host keeps the current drawing during a command).
  Acad::ErrorStatus disableDocumentActivation();
  Acad::ErrorStatus enableDocumentActivation();
  bool isDocumentActivationEnabled() const { return activationEnabled_; }
  // Queues text to be typed at the document's command prompt (the command
  // line runs it when the running command has ended).
  Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const char* str, bool activate = true,
                                        bool bWrapUpInactiveDoc = false, bool bEchoString = true);
  Acad::ErrorStatus closeDocument(AcApDocument* doc);

  void addReactor(AcApDocManagerReactor* reactor);
  void removeReactor(AcApDocManagerReactor* reactor);

  // Project: opening and creating drawings. A missing file is an error
  // (eFileNotFound) with the reason in *error; open reads DXF.
  AcApDocument* ovOpenDocument(const std::string& path, std::string* error = nullptr);
  // A new drawing; path names it (empty: "DrawingN.dwg").
  AcApDocument* ovNewDocument(const std::string& path = {});
  // Closes every document (at the end of a session).
  void ovCloseAll();
  // Text waiting for the command prompt of doc, taken in order.
  bool ovTakeQueuedString(AcApDocument* doc, std::string& text, bool& echo);

  // Project: inner listeners told after the reactors (the application layer
  // sends its drawing messages from here).
  struct Listener {
    std::function<void(AcApDocument*)> created;
    std::function<void(AcApDocument*)> toBeDestroyed;
    std::function<void(AcApDocument*)> becameCurrent;
  };
  int ovAddListener(Listener listener);
  void ovRemoveListener(int id);
  // Removes the reactors for which pred answers true (a module unloading).
  void ovRemoveReactorsIf(const std::function<bool(const void*)>& pred);

 private:
  AcApDocManager() = default;
  AcApDocument* addDocument(std::unique_ptr<AcDbDatabase> db, const std::string& path, bool hasFile);
  void makeCurrent(AcApDocument* doc, bool activate);
  template <typename F>
  void notify(F&& f);

  std::vector<std::unique_ptr<AcApDocument>> docs_;
  AcApDocument* current_ = nullptr;
  std::vector<AcApDocManagerReactor*> reactors_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  bool activationEnabled_ = true;
  int untitledCount_ = 0;
  struct Queued {
    AcApDocument* doc;
    std::string text;
    bool echo;
  };
  std::vector<Queued> queue_;
};

#define acDocManager (&AcApDocManager::instance())
inline AcApDocument* curDoc() { return acDocManager->curDocument(); }

// ---- the editor ----------------------------------------------------------------

class AcEditorReactor {
 public:
  virtual ~AcEditorReactor() = default;
  virtual void commandWillStart(const char* /*cmdStr*/) {}
  virtual void commandEnded(const char* /*cmdStr*/) {}
  virtual void commandCancelled(const char* /*cmdStr*/) {}
  virtual void commandFailed(const char* /*cmdStr*/) {}
  virtual void unknownCommand(const char* /*cmdStr*/) {}
  virtual void lispWillStart(const char* /*firstLine*/) {}
  virtual void lispEnded() {}
  virtual void lispCancelled() {}
  virtual void beginSave(AcDbDatabase*, const char* /*pIntendedName*/) {}
  virtual void saveComplete(AcDbDatabase*, const char* /*pActualName*/) {}
  virtual void abortSave(AcDbDatabase*) {}
  virtual void beginClose(AcDbDatabase*) {}
  virtual void quitWillStart() {}
  virtual void quitAborted() {}
  // A drawing file is about to be opened (the last notification).
  virtual void beginDwgOpen(const char* /*fileName*/) {}
};

// The editor, also found in the system registry under "AcEditor".
class AcEditor : public AcRxObject {
  OV_RX_DECLARE(AcEditor)
  static AcEditor& instance();
  void addReactor(AcEditorReactor* reactor);
  void removeReactor(AcEditorReactor* reactor);

  // Project: tells every editor reactor (reactors may add or remove
  // reactors while being told).
  void ovNotify(const std::function<void(AcEditorReactor*)>& call);
  void ovRemoveReactorsIf(const std::function<bool(const void*)>& pred);

 private:
  AcEditor();
  std::vector<AcEditorReactor*> reactors_;
};

#define acedEditor (&AcEditor::instance())

namespace ov {

// Saves a document's drawing (DXF) under path, telling the editor reactors
// (beginSave, saveComplete or abortSave); a new path renames the document.
// False with the reason in error.
bool saveDocument(AcApDocument* doc, const std::string& path, std::string& error);

}  // namespace ov

/*
 * Keeps the open documents, decides which one is current, and tells reactors and listeners about
 * each change. The manager owns the documents, and each document owns its database, variable table
 * and input-point manager. Opening and creating both end in addDocument, and switching goes
 * through makeCurrent, which keeps the current document, the current variable table and the
 * working database in step. Notifications run while these changes are in progress and may call
 * back in, so their order relative to the state changes matters.
 */
#include "platform/cad/ed/Documents.h"

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/RxDictionary.h"
#include "platform/cad/ed/DrawingVars.h"
#include "platform/cad/ed/InputPoint.h"

namespace {

// Both slash kinds separate folders. With folderOf it splits "/a/b.dwg" into "/a/" and "b.dwg",
// which joined again give the path.
std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  // A bare file name belongs to the working folder, given its closing slash here so that a name
  // can be appended directly. If that folder cannot be read, the result is empty.
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  if (ec) return {};
  if (!cwd.empty() && cwd.back() != '/') cwd += '/';
  return cwd;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  // A folder or device of that name does not count, only a regular file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Runs f for every reactor still registered, also when reactors add or
// remove reactors while being told.
template <typename R, typename F>
void tellEach(const std::vector<R*>& live, F&& f) {
  // The copy keeps the loop valid when the live list grows or shrinks. The lookup before each call
  // skips a reactor removed meanwhile, which may already be deleted; one added meanwhile is first
  // told in the next round.
  const std::vector<R*> snapshot = live;
  for (R* r : snapshot)
    if (std::find(live.begin(), live.end(), r) != live.end()) f(r);
}

}  // namespace

// ---- AcApDocument -------------------------------------------------------------------

AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> db, const std::string& path, bool hasFile)
    : database_(std::move(db)),
      sysVars_(std::make_unique<ov::SysVarTable>()),
      inputPoints_(std::make_unique<AcEdInputPointManager>()),
      hasFile_(hasFile) {
  // The database must not be null here. The variables are bound before the file name is set,
  // because ovSetFileName assigns DWGNAME and DWGPREFIX in this table.
  ov::bindDrawingVars(*sysVars_, *database_);
  ovSetFileName(path);
}

AcApDocument::~AcApDocument() {
  // The variable table reads the database: drop the table first.
  sysVars_.reset();
}

// Path, title, the two name variables and the database's own file name are all updated here so
// that they agree.
void AcApDocument::ovSetFileName(const std::string& path) {
  fileName_ = path;
  title_ = fileNameOf(path);
  ov::SysVarValue name, prefix;
  name.text = title_;
  prefix.text = folderOf(path);
  sysVars_->assign("DWGNAME", name);
  sysVars_->assign("DWGPREFIX", prefix);
  if (database_) database_->ovSetFileName(path);
}

// Locks form a stack and the newest one gives the mode. The argument is ignored.
AcAp::DocLockMode AcApDocument::lockMode(bool) const {
  return locks_.empty() ? AcAp::kNotLocked : locks_.back().mode;
}

// A document is quiescent only with no lock held and no command named in CMDNAMES; a missing
// variable counts as no command.
bool AcApDocument::isQuiescent() const {
  const auto names = sysVars_->value("CMDNAMES");
  return locks_.empty() && (!names || names->text.empty());
}

AcEdInputPointManager* AcApDocument::inputPointManager() { return inputPoints_.get(); }

// ---- AcApDocManager -------------------------------------------------------------------

AcApDocManager& AcApDocManager::instance() {
  // Never destroyed: documents still open at exit must not outlive the
  // database registry they would unregister from.
  static AcApDocManager* manager = new AcApDocManager;
  return *manager;
}

template <typename F>
void AcApDocManager::notify(F&& f) {
  tellEach(reactors_, f);
}

AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
  for (const auto& d : docs_)
    if (d->database() == db) return d.get();
  return nullptr;
}

// The iterator works on a copy of the list, so documents opened later do not appear in it. The
// caller owns the returned iterator.
AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const {
  std::vector<AcApDocument*> docs;
  for (const auto& d : docs_) docs.push_back(d.get());
  return new AcApDocumentIterator(std::move(docs));
}

// Pushes a lock even when one is already held, so each successful call needs its own
// unlockDocument. Reactors hear the will-change call before the push and the changed call after
// it, so lockMode gives the old mode in the first and the new one in the second.
Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode,
                                               const char* globalCmdName, const char*, bool) {
  if (!doc) return Acad::eNullObjectPointer;
  const AcAp::DocLockMode previous = doc->lockMode(true);
  const std::string name = globalCmdName ? globalCmdName : "";
  notify([&](AcApDocManagerReactor* r) {
    r->documentLockModeWillChange(doc, previous, mode, previous, name.c_str());
  });
  doc->locks_.push_back({mode, name});
  notify(
      [&](AcApDocManagerReactor* r) { r->documentLockModeChanged(doc, previous, mode, mode, name.c_str()); });
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc) {
  if (!doc) return Acad::eNullObjectPointer;
  if (doc->locks_.empty()) return Acad::eNotApplicable;
  // Copied, because the mode and command name are still needed after the pop.
  const AcApDocument::Lock lock = doc->locks_.back();
  // The mode to return to is that of the lock beneath: with locks A then B, releasing B reports a
  // change from B to A, and releasing A a change to kNotLocked.
  const AcAp::DocLockMode next =
      doc->locks_.size() > 1 ? doc->locks_[doc->locks_.size() - 2].mode : AcAp::kNotLocked;
  // The host reports the end of a lock with the command name behind a '#'.
  const std::string name = "#" + lock.globalCmd;
  notify([&](AcApDocManagerReactor* r) {
    r->documentLockModeWillChange(doc, lock.mode, next, lock.mode, name.c_str());
  });
  doc->locks_.pop_back();
  notify([&](AcApDocManagerReactor* r) {
    r->documentLockModeChanged(doc, lock.mode, next, next, name.c_str());
  });
  return Acad::eOk;
}

// Does the switch itself without checking whether activation is enabled; callers do that where it
// applies. It does not send documentActivated either: callers send it afterwards, which lets
// addDocument put documentCreated in between.
void AcApDocManager::makeCurrent(AcApDocument* doc, bool activate) {
  AcApDocument* old = current_;
  if (activate && old && old != doc)
    notify([&](AcApDocManagerReactor* r) { r->documentToBeDeactivated(old); });
  if (activate) notify([&](AcApDocManagerReactor* r) { r->documentToBeActivated(doc); });
  // All three are switched before documentBecameCurrent, so reactors that read variables or the
  // working database get those of the new document.
  current_ = doc;
  ov::setCurrentSysVars(&doc->ovSysVars());
  acdbHostApplicationServices()->setWorkingDatabase(doc->database());
  notify([&](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
  // The loop runs over a copy, so a listener may add or remove listeners. Unlike reactors, one
  // removed during the round is still called in it.
  for (auto& [id, l] : std::vector(listeners_))
    if (l.becameCurrent) l.becameCurrent(doc);
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode, bool activate) {
  if (!doc) return Acad::eNullObjectPointer;
  // With activation disabled the current document is still accepted, so it can be locked or
  // announced again.
  if (!activationEnabled_ && doc != current_) return Acad::eNotApplicable;
  if (doc != current_ || activate) makeCurrent(doc, activate);
  if (activate) notify([&](AcApDocManagerReactor* r) { r->documentActivated(doc); });
  // Any mode other than kNone leaves a lock that the caller must release with unlockDocument.
  if (mode != AcAp::kNone) return lockDocument(doc, mode);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
  if (!doc) return Acad::eNullObjectPointer;
  if (!activationEnabled_) return Acad::eNotApplicable;
  // Already being current is a success without any notification.
  if (doc == current_) return Acad::eOk;
  return setCurDocument(doc, AcAp::kNone, true);
}

// The switch is a flag, not a count: repeated calls succeed silently, and one enable undoes any
// number of disables.
Acad::ErrorStatus AcApDocManager::disableDocumentActivation() {
  if (!activationEnabled_) return Acad::eOk;
  activationEnabled_ = false;
  notify([&](AcApDocManagerReactor* r) { r->documentActivationModified(false); });
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::enableDocumentActivation() {
  if (activationEnabled_) return Acad::eOk;
  activationEnabled_ = true;
  notify([&](AcApDocManagerReactor* r) { r->documentActivationModified(true); });
  return Acad::eOk;
}

// Only queues the text; it is executed by whoever collects it with ovTakeQueuedString. The text is
// queued even if the activation is refused.
Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* doc, const char* str, bool activate, bool,
                                                      bool bEchoString) {
  if (!doc || !str) return Acad::eInvalidInput;
  if (activate && doc != current_) activateDocument(doc);
  queue_.push_back({doc, str, bEchoString});
  return Acad::eOk;
}

// Takes the oldest text of this document and leaves the others in order: from A1, B1, A2 a call
// for B gives B1 and keeps A1, A2. When there is none, text and echo stay as they were.
bool AcApDocManager::ovTakeQueuedString(AcApDocument* doc, std::string& text, bool& echo) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->doc != doc) continue;
    text = it->text;
    echo = it->echo;
    queue_.erase(it);
    return true;
  }
  return false;
}

AcApDocument* AcApDocManager::addDocument(std::unique_ptr<AcDbDatabase> db, const std::string& path,
                                          bool hasFile) {
  // The document joins the list before the first notification, so reactors can already find it
  // through its database.
  docs_.push_back(std::unique_ptr<AcApDocument>(new AcApDocument(std::move(db), path, hasFile)));
  AcApDocument* doc = docs_.back().get();
  notify([&](AcApDocManagerReactor* r) { r->documentCreateStarted(doc); });
  makeCurrent(doc, true);
  notify([&](AcApDocManagerReactor* r) { r->documentCreated(doc); });
  for (auto& [id, l] : std::vector(listeners_))
    if (l.created) l.created(doc);
  notify([&](AcApDocManagerReactor* r) { r->documentActivated(doc); });
  return doc;
}

AcApDocument* AcApDocManager::ovOpenDocument(const std::string& path, std::string* error) {
  if (!fileExists(path)) {
    if (error) *error = "Cannot find the drawing \"" + path + "\".";
    return nullptr;
  }
  // Sent only once the file is known to exist, but before reading, so reactors also hear it for a
  // drawing that then fails to read.
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->beginDwgOpen(path.c_str()); });
  auto db = std::make_unique<AcDbDatabase>(false, false);
  const Acad::ErrorStatus es = db->readDwgFile(path.c_str());
  if (es != Acad::eOk) {
    if (error) {
      // The database's own message is preferred, and the status name stands in when it is empty.
      // On failure the database is freed on return and no document is added.
      const std::string why = db->ovFileError().empty() ? Acad::errorStatusName(es) : db->ovFileError();
      *error = "Cannot read the drawing \"" + path + "\": " + why;
    }
    return nullptr;
  }
  return addDocument(std::move(db), path, true);
}

// The counter advances only for an empty path, giving Drawing1.dwg, Drawing2.dwg and so on. A
// given path is only a name here: the document is marked as having no file.
AcApDocument* AcApDocManager::ovNewDocument(const std::string& path) {
  std::string name = path;
  if (name.empty()) name = "Drawing" + std::to_string(++untitledCount_) + ".dwg";
  return addDocument(std::make_unique<AcDbDatabase>(true, false), name, false);
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* doc) {
  const auto it = std::find_if(docs_.begin(), docs_.end(), [&](const auto& d) { return d.get() == doc; });
  if (it == docs_.end()) return Acad::eInvalidInput;
  AcEditor::instance().ovNotify([&](AcEditorReactor* r) { r->beginClose(doc->database()); });
  notify([&](AcApDocManagerReactor* r) { r->documentToBeDestroyed(doc); });
  for (auto& [id, l] : std::vector(listeners_))
    if (l.toBeDestroyed) l.toBeDestroyed(doc);
  // Queued texts point at their document, so they must go before it is destroyed.
  std::erase_if(queue_, [&](const Queued& q) { return q.doc == doc; });
  // Copied for documentDestroyed, which is sent when the document no longer exists.
  const std::string fileName = doc->fileName();
  if (current_ == doc) {
    // The loop runs to the end, so the last other document in the list wins: of A, B, C, closing C
    // picks B and closing A picks C. The switch happens while the closing document still exists,
    // because makeCurrent passes it to documentToBeDeactivated.
    AcApDocument* next = nullptr;
    for (const auto& d : docs_)
      if (d.get() != doc) next = d.get();
    if (next) {
      makeCurrent(next, true);
      notify([&](AcApDocManagerReactor* r) { r->documentActivated(next); });
    } else {
      current_ = nullptr;
      ov::setCurrentSysVars(nullptr);
      acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
  }
  // Taken off the list before it is destroyed, so nothing finds it half gone.
  const auto pos = std::find_if(docs_.begin(), docs_.end(), [&](const auto& d) { return d.get() == doc; });
  std::unique_ptr<AcApDocument> owned = std::move(*pos);
  docs_.erase(pos);
  owned.reset();
  notify([&](AcApDocManagerReactor* r) { r->documentDestroyed(fileName.c_str()); });
  return Acad::eOk;
}

// Closing erases from the list, so the loop asks for the last entry anew each time instead of
// iterating.
void AcApDocManager::ovCloseAll() {
  while (!docs_.empty()) closeDocument(docs_.back().get());
}

// Null and repeated registrations are ignored, so a reactor is told once per event. The manager
// does not own reactors: they must be removed before they are deleted.
void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
    reactors_.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) { std::erase(reactors_, reactor); }

void AcApDocManager::ovRemoveReactorsIf(const std::function<bool(const void*)>& pred) {
  std::erase_if(reactors_, [&](AcApDocManagerReactor* r) { return pred(r); });
}

int AcApDocManager::ovAddListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Numbers are not reused, so removing with an old one cannot hit a later listener.
  return nextListener_++;
}

void AcApDocManager::ovRemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

// ---- AcEditor ------------------------------------------------------------------------------

OV_RX_DEFINE(AcEditor, AcRxObject, "")

AcEditor::AcEditor() { acrxSysRegistry()->atPut("AcEditor", this); }

// Built on first use, and the constructor enters the editor in the system registry under
// "AcEditor".
AcEditor& AcEditor::instance() {
  static AcEditor editor;
  return editor;
}

namespace {

// The editor is in the registry before any module looks for it.
[[maybe_unused]] const AcEditor& registeredEditor = AcEditor::instance();

}  // namespace

void AcEditor::addReactor(AcEditorReactor* reactor) {
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
    reactors_.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) { std::erase(reactors_, reactor); }

void AcEditor::ovNotify(const std::function<void(AcEditorReactor*)>& call) { tellEach(reactors_, call); }

void AcEditor::ovRemoveReactorsIf(const std::function<bool(const void*)>& pred) {
  std::erase_if(reactors_, [&](AcEditorReactor* r) { return pred(r); });
}

// ---- input-point manager -----------------------------------------------------------------

Acad::ErrorStatus AcEdInputPointManager::registerPointFilter(AcEdInputPointFilter* filter) {
  if (!filter) return Acad::eNullObjectPointer;
  if (filter_ && filter_ != filter) return Acad::eInvalidInput;
  filter_ = filter;
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::revokePointFilter() {
  if (!filter_) return Acad::eNotApplicable;
  filter_ = nullptr;
  return Acad::eOk;
}

// Any number of monitors can be registered, each once. Unlike the reactor lists, a null or
// repeated one is reported as an error.
Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* monitor) {
  if (!monitor) return Acad::eNullObjectPointer;
  if (std::find(monitors_.begin(), monitors_.end(), monitor) != monitors_.end()) return Acad::eDuplicateKey;
  monitors_.push_back(monitor);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* monitor) {
  if (std::find(monitors_.begin(), monitors_.end(), monitor) == monitors_.end()) return Acad::eKeyNotFound;
  std::erase(monitors_, monitor);
  return Acad::eOk;
}

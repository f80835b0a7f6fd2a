#include "platform/cad/db/UndoLog.h"

#include <algorithm>
#include <map>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/ObjectStub.h"

namespace ov::db {

namespace {

std::map<const AcDbDatabase*, std::unique_ptr<UndoLog>>& logs() {
  static std::map<const AcDbDatabase*, std::unique_ptr<UndoLog>> all;
  return all;
}

// Sets the object's undoing flag for the time of one restoration.
class UndoingScope {
 public:
  explicit UndoingScope(ObjectStub* stub) : stub_(stub) { stub_->undoing = true; }
  ~UndoingScope() { stub_->undoing = false; }
  UndoingScope(const UndoingScope&) = delete;
  UndoingScope& operator=(const UndoingScope&) = delete;

 private:
  ObjectStub* stub_;
};

// The object an ErasingOnly scope names (one at a time per thread; scopes
// nest).
thread_local const AcDbObject* t_erasingOnly = nullptr;

template <class Reactor, class Call>
void tell(const std::vector<Reactor*>& reactors, Call call) {
  for (Reactor* r : std::vector<Reactor*>(reactors)) call(r);
}

}  // namespace

UndoLog& UndoLog::of(AcDbDatabase* db) {
  std::unique_ptr<UndoLog>& log = logs()[db];
  if (!log) log = std::make_unique<UndoLog>(db);
  return *log;
}

UndoLog* UndoLog::find(const AcDbDatabase* db) {
  const auto it = logs().find(db);
  return it == logs().end() ? nullptr : it->second.get();
}

void UndoLog::forget(const AcDbDatabase* db) { logs().erase(db); }

UndoLog::~UndoLog() = default;

void UndoLog::beginGroup() {
  if (depth_++ > 0) return;
  undone_.clear();
  done_.emplace_back();
}

void UndoLog::endGroup() {
  if (depth_ > 0) --depth_;
}

void UndoLog::addMark() {
  if (depth_ > 0 && !done_.empty()) {
    done_.back().mark = true;
    return;
  }
  Group mark;
  mark.mark = true;
  done_.push_back(std::move(mark));
}

bool UndoLog::hasMark() const {
  return std::any_of(done_.begin(), done_.end(), [](const Group& g) { return g.mark; });
}

namespace {

// The run of `runs` (sorted by first slot, none overlapping) that holds the
// slot, or null.
template <class Step>
const Step* runHolding(const std::vector<Step>& runs, std::uint32_t index) {
  auto run = std::upper_bound(runs.begin(), runs.end(), index,
                              [](std::uint32_t i, const Step& s) { return i < s.first; });
  if (run == runs.begin()) return nullptr;
  --run;
  return index - run->first < run->count ? &*run : nullptr;
}

}  // namespace

bool UndoLog::Group::addedBy(std::uint32_t index) const { return runHolding(added, index) != nullptr; }

// New slots come at the end of the list, so the objects a command adds
// mostly extend the last run; a slot reused for a handle read earlier
// starts a run of its own.
void UndoLog::Group::noteAdded(std::uint32_t index) {
  if (!order.empty() && order.back().count > 0 && !order.back().erasing &&
      order.back().first + order.back().count == index)
    ++order.back().count;
  else
    order.push_back({index, 1});
  if (added.empty() || index > added.back().first + added.back().count) {
    added.push_back({index, 1});
  } else if (index == added.back().first + added.back().count) {
    ++added.back().count;
  } else {
    auto at = std::upper_bound(added.begin(), added.end(), index,
                               [](std::uint32_t i, const Step& s) { return i < s.first; });
    added.insert(at, {index, 1});
  }
}

const UndoLog::Step* UndoLog::Group::erasingRun(std::uint32_t index) const {
  return runHolding(erasing, index);
}

// A command erases what it made before in the order it made it, so the
// slots mostly extend the last run.
void UndoLog::Group::noteErasing(std::uint32_t index, bool erasedBefore) {
  const auto extends = [&](const Step& run) {
    return run.erasing && run.erasedBefore == erasedBefore && run.first + run.count == index;
  };
  if (!order.empty() && extends(order.back()))
    ++order.back().count;
  else
    order.push_back({index, 1, true, erasedBefore});
  auto at = std::upper_bound(erasing.begin(), erasing.end(), index,
                             [](std::uint32_t i, const Step& s) { return i < s.first; });
  if (at != erasing.begin() && extends(*(at - 1)))
    ++(at - 1)->count;
  else
    erasing.insert(at, {index, 1, true, erasedBefore});
}

UndoLog::ErasingOnly::ErasingOnly(const AcDbObject* object) : outer_(t_erasingOnly) {
  t_erasingOnly = object;
}

UndoLog::ErasingOnly::~ErasingOnly() { t_erasingOnly = outer_; }

void UndoLog::beforeHeaderChange(const std::string& name, const Tag* before) {
  if (!recording() || done_.empty()) return;
  std::vector<HeaderChange>& changes = done_.back().header;
  if (std::any_of(changes.begin(), changes.end(), [&](const HeaderChange& c) { return c.name == name; }))
    return;
  changes.push_back({name, before ? std::optional<Tag>(*before) : std::nullopt, std::nullopt});
}

void UndoLog::restoreHeader(const std::string& name, const std::optional<Tag>& value) {
  if (value)
    db_->ovSetHeaderVar(name, *value);
  else
    db_->header().remove(name);
}

void UndoLog::beforeModify(AcDbObject* object) {
  if (!recording() || done_.empty() || !object || !object->ovStub()) return;
  Group& group = done_.back();
  ObjectStub* stub = object->ovStub();
  if (group.addedBy(stub->index) || group.changed(stub)) return;
  const Step* run = group.erasingRun(stub->index);
  if (object == t_erasingOnly) {
    if (!run) group.noteErasing(stub->index, stub->erased);
    return;
  }
  Saved saved;
  saved.before.reset(object->ovCopy());
  saved.erasedBefore = stub->erased;
  // Erased or unerased earlier in the group and now changed: its data is
  // still what it was when the group began, and it is taken back in its run.
  if (run) saved.erasedBefore = run->erasedBefore;
  group.saved.emplace(stub, std::move(saved));
  if (!run) group.order.push_back({stub->index, 0});
}

void UndoLog::added(AcDbObject* object) {
  if (!recording() || done_.empty() || !object || !object->ovStub()) return;
  Group& group = done_.back();
  ObjectStub* stub = object->ovStub();
  if (group.addedBy(stub->index) || group.changed(stub) || group.erasingRun(stub->index)) return;
  group.noteAdded(stub->index);
}

// A group still open (a REDO run by a command) stays out of reach and
// keeps recording after it.
class UndoLog::OpenGroupAside {
 public:
  explicit OpenGroupAside(UndoLog& log) : log_(log) {
    if (log_.depth_ == 0 || log_.done_.empty()) return;
    open_ = std::move(log_.done_.back());
    log_.done_.pop_back();
    aside_ = true;
  }
  ~OpenGroupAside() {
    if (aside_) log_.done_.push_back(std::move(open_));
  }
  OpenGroupAside(const OpenGroupAside&) = delete;
  OpenGroupAside& operator=(const OpenGroupAside&) = delete;

 private:
  UndoLog& log_;
  Group open_;
  bool aside_ = false;
};

// An UNDO run by a command takes back what the command did so far first:
// taking back an older group under it would restore objects the command
// has changed since (the block it appended to) and lose those changes.
// What the command does after the UNDO is recorded anew; an open group
// with nothing in it is no step.
class UndoLog::OpenGroupEnded {
 public:
  explicit OpenGroupEnded(UndoLog& log) : log_(log) {
    if (log_.depth_ == 0 || log_.done_.empty()) return;
    open_ = true;
    const Group& group = log_.done_.back();
    if (group.order.empty() && !group.mark) log_.done_.pop_back();
  }
  ~OpenGroupEnded() {
    if (open_) log_.done_.emplace_back();
  }
  OpenGroupEnded(const OpenGroupEnded&) = delete;
  OpenGroupEnded& operator=(const OpenGroupEnded&) = delete;

 private:
  UndoLog& log_;
  bool open_ = false;
};

int UndoLog::undo(int count) {
  OpenGroupEnded ended(*this);
  int undone = 0;
  while (undone < count && !done_.empty()) {
    Group group = std::move(done_.back());
    done_.pop_back();
    const bool onlyMark = group.order.empty() && group.header.empty() && group.mark;
    takeBack(group);
    undone_.push_back(std::move(group));
    if (!onlyMark) ++undone;
  }
  return undone;
}

int UndoLog::undoToMark() {
  OpenGroupEnded ended(*this);
  int undone = 0;
  while (!done_.empty()) {
    Group group = std::move(done_.back());
    done_.pop_back();
    const bool mark = group.mark;
    takeBack(group);
    undone_.push_back(std::move(group));
    ++undone;
    if (mark) break;
  }
  return undone;
}

int UndoLog::redo(int count) {
  OpenGroupAside aside(*this);
  int redone = 0;
  while (redone < count && !undone_.empty()) {
    Group group = std::move(undone_.back());
    undone_.pop_back();
    bringBack(group);
    const bool onlyMark = group.order.empty() && group.header.empty() && group.mark;
    done_.push_back(std::move(group));
    if (!onlyMark) ++redone;
  }
  return redone;
}

void UndoLog::takeBack(Group& group) {
  restoring_ = true;
  group.erasedAtEnd.clear();
  group.unchangedAtEnd.clear();
  for (auto step = group.order.rbegin(); step != group.order.rend(); ++step) {
    if (step->count == 0) {
      takeBackChanged(group, db_->ovStubAt(step->first));
      continue;
    }
    for (std::uint32_t i = step->count; i-- > 0;) {
      ObjectStub* stub = db_->ovStubAt(step->first + i);
      if (!stub->object) continue;  // gone with an aborted transaction
      if (step->erasing) {
        takeBackErasing(group, *step, stub);
        continue;
      }
      if (stub->erased) group.erasedAtEnd.push_back(stub->index);
      setAppended(stub, false);
    }
  }
  for (auto change = group.header.rbegin(); change != group.header.rend(); ++change) {
    const Tag* now = db_->header().find(change->name);
    change->after = now ? std::optional<Tag>(*now) : std::nullopt;
    restoreHeader(change->name, change->before);
  }
  restoring_ = false;
}

void UndoLog::takeBackChanged(Group& group, ObjectStub* stub) {
  if (!stub->object) return;  // gone with an aborted transaction
  Saved& saved = group.saved[stub];
  saved.after.reset(stub->object->ovCopy());
  saved.erasedAfter = stub->erased;
  restore(stub, saved.before.get(), saved.erasedBefore);
}

void UndoLog::takeBackErasing(Group& group, const Step& run, ObjectStub* stub) {
  if (group.changed(stub)) {
    takeBackChanged(group, stub);
    return;
  }
  if (stub->erased == run.erasedBefore) group.unchangedAtEnd.push_back(stub->index);
  restore(stub, nullptr, run.erasedBefore);
}

void UndoLog::bringBack(Group& group) {
  restoring_ = true;
  for (const Step& step : group.order) {
    if (step.count == 0) {
      bringBackChanged(group, db_->ovStubAt(step.first));
      continue;
    }
    for (std::uint32_t i = 0; i < step.count; ++i) {
      ObjectStub* stub = db_->ovStubAt(step.first + i);
      if (!stub->object) continue;
      if (step.erasing) {
        bringBackErasing(group, step, stub);
        continue;
      }
      const bool erased = !group.erasedAtEnd.empty() && group.erasedAtEnd.back() == stub->index;
      if (erased) group.erasedAtEnd.pop_back();
      setAppended(stub, true);
      // The object stayed in its slot as it was when taken back.
      restore(stub, nullptr, erased);
    }
  }
  for (const HeaderChange& change : group.header) restoreHeader(change.name, change.after);
  restoring_ = false;
}

void UndoLog::bringBackChanged(Group& group, ObjectStub* stub) {
  Saved& saved = group.saved[stub];
  if (!stub->object || !saved.after) return;
  restore(stub, saved.after.get(), saved.erasedAfter);
}

void UndoLog::bringBackErasing(Group& group, const Step& run, ObjectStub* stub) {
  if (group.changed(stub)) {
    bringBackChanged(group, stub);
    return;
  }
  const bool unchanged = !group.unchangedAtEnd.empty() && group.unchangedAtEnd.back() == stub->index;
  if (unchanged) group.unchangedAtEnd.pop_back();
  // Its data is as it was: only the erased state comes back.
  restore(stub, nullptr, unchanged ? run.erasedBefore : !run.erasedBefore);
}

void UndoLog::restore(ObjectStub* stub, const AcDbObject* data, bool erased) {
  AcDbObject* object = stub->object.get();
  UndoingScope undoing(stub);
  tell(stub->reactors(), [&](AcDbObjectReactor* r) { r->openedForModify(object); });
  tell(db_->ovReactors(), [&](AcDbDatabaseReactor* r) { r->objectOpenedForModify(db_, object); });
  if (data) object->ovAssign(*data);
  tell(stub->reactors(), [&](AcDbObjectReactor* r) { r->modified(object); });
  tell(db_->ovReactors(), [&](AcDbDatabaseReactor* r) { r->objectModified(db_, object); });
  if (stub->erased == erased) return;
  stub->erased = erased;
  tell(stub->reactors(), [&](AcDbObjectReactor* r) { r->erased(object, erased); });
  tell(db_->ovReactors(), [&](AcDbDatabaseReactor* r) { r->objectErased(db_, object, erased); });
}

// An added object leaves the drawing as erased (so that its id stays
// valid for a redo) and comes back unerased.
void UndoLog::setAppended(ObjectStub* stub, bool appended) {
  AcDbObject* object = stub->object.get();
  UndoingScope undoing(stub);
  stub->erased = !appended;
  if (appended)
    tell(db_->ovReactors(), [&](AcDbDatabaseReactor* r) { r->objectReAppended(db_, object); });
  else
    tell(db_->ovReactors(), [&](AcDbDatabaseReactor* r) { r->objectUnAppended(db_, object); });
}

}  // namespace ov::db

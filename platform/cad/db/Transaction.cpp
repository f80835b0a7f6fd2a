/*
 * Runs nested undo scopes over a database's objects. Starting pushes a scope, and objects are
 * opened through the innermost one, which also records a copy of each object about to change or a
 * mark for each one added. Ending pops the scope and merges its records outward; aborting pops it
 * and plays them back. Records are keyed by object stub, with order_ keeping their sequence.
 */
#include "platform/cad/db/Transaction.h"

#include <algorithm>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Internal.h"

using ov::db::ObjectStub;

// Gives null when there is no working database, so callers must test the result.
AcDbTransactionManager* acdbTransactionManager() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->transactionManager() : nullptr;
}

Acad::ErrorStatus AcTransaction::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                           bool openErased) {
  obj = nullptr;
  ObjectStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  // Already opened through this or an outer transaction: hand it out
  // again, upgraded when write access is asked for now; this transaction
  // still saves its state before it changes.
  for (const auto& t : manager_->stack_) {
    for (AcDbObject* o : t->opened_) {
      if (o->ovStub() != s) continue;
      if (mode == AcDb::kForWrite && !s->writer) {
        Acad::ErrorStatus es = o->upgradeOpen();
        if (es != Acad::eOk) return es;
      } else if (mode == AcDb::kForWrite) {
        // An object already open for write skips upgradeOpen, so the save is asked for here.
        // Without it, aborting an inner scope could not bring back the state the object had when
        // that scope began.
        manager_->ovBeforeModify(o);
      }
      obj = o;
      return Acad::eOk;
    }
  }
  Acad::ErrorStatus es = acdbOpenObject(obj, id, mode, openErased);
  if (es != Acad::eOk) return es;
  // Only the scope that did the opening lists the object. Handing it out again above adds no
  // entry, so it is closed once, when this scope ends.
  opened_.push_back(obj);
  return Acad::eOk;
}

AcDbTransactionManager::~AcDbTransactionManager() = default;

// The stack owns the scope; the returned pointer dies when the scope is ended or aborted.
AcTransaction* AcDbTransactionManager::startTransaction() {
  stack_.push_back(std::make_unique<AcTransaction>());
  stack_.back()->manager_ = this;
  return stack_.back().get();
}

namespace {

void closeOpened(AcTransaction& t, std::vector<AcDbObject*>& opened) {
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->close();
  opened.clear();
  (void)t;
}

}  // namespace

Acad::ErrorStatus AcDbTransactionManager::endTransaction() {
  if (stack_.empty()) return Acad::eNoActiveTransactions;
  std::unique_ptr<AcTransaction> top = std::move(stack_.back());
  stack_.pop_back();
  closeOpened(*top, top->opened_);
  if (!stack_.empty()) {
    // The outer transaction takes over what it has not saved itself.
    AcTransaction& outer = *stack_.back();
    for (ObjectStub* s : top->order_) {
      // The outer copy is older and must win. If a value was 1 at the outer save, 2 at the inner
      // save and is 3 now, aborting the outer scope has to give 1.
      if (outer.saved_.count(s)) continue;
      // The added mark moves along with the data, so aborting the outer scope also removes objects
      // added in the inner one.
      outer.saved_[s] = std::move(top->saved_[s]);
      outer.order_.push_back(s);
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::abortTransaction() {
  if (stack_.empty()) return Acad::eNoActiveTransactions;
  std::unique_ptr<AcTransaction> top = std::move(stack_.back());
  stack_.pop_back();
  // Closing must come before the restore: the loop below destroys added objects, and opened_ may
  // still point to them.
  closeOpened(*top, top->opened_);
  // Restore in reverse order of first touch; objects added in the
  // transaction leave the database (their owners' lists are restored too).
  for (auto it = top->order_.rbegin(); it != top->order_.rend(); ++it) {
    ObjectStub* s = *it;
    AcTransaction::Saved& saved = top->saved_[s];
    if (saved.added) {
      if (s->object) {
        // Loops over a copy of the list, so a reactor may detach itself during the call.
        for (AcDbObjectReactor* r : std::vector<AcDbObjectReactor*>(s->reactors()))
          r->goodbye(s->object.get());
        for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(db_->ovReactors()))
          r->objectUnAppended(db_, s->object.get());
      }
      // The stub itself stays, marked erased and without an object, so ids that refer to it do not
      // dangle.
      s->object.reset();
      s->erased = true;
      s->writer = false;
      s->readers = s->notifiers = 0;
      continue;
    }
    if (!s->object || !saved.data) continue;
    // Assigns into the living object instead of replacing it, which keeps existing pointers to it
    // valid.
    s->object->ovAssign(*saved.data);
    s->erased = saved.erased;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  obj = nullptr;
  if (stack_.empty()) return Acad::eNoActiveTransactions;
  return stack_.back()->getObject(obj, id, mode, openErased);
}

void AcDbTransactionManager::ovBeforeModify(AcDbObject* obj) {
  if (stack_.empty() || !obj || !obj->ovStub()) return;
  AcTransaction& top = *stack_.back();
  ObjectStub* s = obj->ovStub();
  // The first record in a scope stands, as later copies would hold changed data. An object added
  // in this scope has a record too, so it is not copied.
  if (top.saved_.count(s)) return;
  AcTransaction::Saved saved;
  saved.data.reset(obj->ovCopy());
  saved.erased = s->erased;
  top.saved_[s] = std::move(saved);
  top.order_.push_back(s);
}

void AcDbTransactionManager::ovAdded(AcDbObject* obj) {
  if (stack_.empty() || !obj || !obj->ovStub()) return;
  AcTransaction& top = *stack_.back();
  ObjectStub* s = obj->ovStub();
  AcTransaction::Saved saved;
  // No copy is taken, since there is no earlier state to return to.
  saved.added = true;
  top.saved_[s] = std::move(saved);
  top.order_.push_back(s);
}

// Transactions: a stack of undoable scopes over one database. Every object
// opened for write while a transaction is active has its data saved first
// (a copy through the class's own copy), objects added during it are
// noted, and erasures too; abortTransaction puts every touched object back
// as it was and takes the added ones out of the database again;
// endTransaction keeps the changes (an inner transaction hands its saved
// states to the outer one). Objects fetched with getObject stay open until
// their transaction ends.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/cad/db/Object.h"

class AcDbDatabase;

class AcTransaction {
 public:
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false);

 private:
  friend class AcDbTransactionManager;
  struct Saved {
    std::unique_ptr<AcDbObject> data;  // null for objects added in this transaction
    bool erased = false;
    bool added = false;
  };
  std::unordered_map<ov::db::ObjectStub*, Saved> saved_;
  std::vector<ov::db::ObjectStub*> order_;  // first-touch order
  std::vector<AcDbObject*> opened_;         // opened through getObject, closed at the end
  class AcDbTransactionManager* manager_ = nullptr;
};

class AcDbTransactionManager {
 public:
  explicit AcDbTransactionManager(AcDbDatabase* db) : db_(db) {}
  ~AcDbTransactionManager();

  AcTransaction* startTransaction();
  Acad::ErrorStatus endTransaction();
  Acad::ErrorStatus abortTransaction();
  int numActiveTransactions() const { return static_cast<int>(stack_.size()); }
  AcTransaction* topTransaction() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false);
  // Display: nothing is drawn here; the calls are accepted.
  Acad::ErrorStatus queueForGraphicsFlush() { return Acad::eOk; }
  Acad::ErrorStatus flushGraphics() { return Acad::eOk; }

  // ---- called by the database ----------------------------------------------
  // Before an object is changed: saves its data in the top transaction.
  void ovBeforeModify(AcDbObject* obj);
  void ovAdded(AcDbObject* obj);
  bool ovActive() const { return !stack_.empty(); }

 private:
  friend class AcTransaction;
  AcDbDatabase* db_;
  std::vector<std::unique_ptr<AcTransaction>> stack_;
};

// The working database's transaction manager.
AcDbTransactionManager* acdbTransactionManager();

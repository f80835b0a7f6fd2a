// The undo record of a drawing: what UNDO takes back and REDO and MREDO
// bring again. Every command is one group (nested commands, and a group a
// program opens with UNDO BEgin, join the group that is open); within a
// group every object keeps its state from before the group first changed
// it, and objects the group added are noted. Taking a group back keeps the
// state each changed object had at its end, so that a redo can restore it.
//
// A command may add millions of objects (a triangulated surface), so the
// objects a group adds are noted as runs of consecutive slots, not one by
// one, and their data is never copied: taking one back leaves it in its
// slot as erased, and bringing it back unerases it as it was.
//
// While it restores an object the log sets the object's undoing flag
// (AcDbObject::isUndoing) and tells the object's and the database's
// reactors what it does: opened for modify, modified and (un)erased for a
// changed object, unappended and reappended for an added one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cad/db/Object.h"
#include "platform/cad/db/Tag.h"

class AcDbDatabase;

namespace ov::db {

struct ObjectStub;

class UndoLog {
 public:
  // The log of a database (made when first asked for), and its end with
  // the database.
  static UndoLog& of(AcDbDatabase* db);
  static UndoLog* find(const AcDbDatabase* db);
  static void forget(const AcDbDatabase* db);

  explicit UndoLog(AcDbDatabase* db) : db_(db) {}
  ~UndoLog();
  UndoLog(const UndoLog&) = delete;
  UndoLog& operator=(const UndoLog&) = delete;

  // Groups nest: only the outermost begin starts a group and its end closes
  // it. A new group ends what a redo could bring back.
  void beginGroup();
  void endGroup();
  bool recording() const { return depth_ > 0 && !restoring_; }

  // A mark: UNDO Back takes back to it. Set inside an open group, it marks
  // the start of that group.
  void addMark();
  bool hasMark() const;

  // Called by the database before an object changes and when one is added.
  void beforeModify(AcDbObject* object);

  // While one lives, opening its object for write starts an erase or an
  // unerase and nothing else, so the log keeps no copy of the object's data
  // (a command that erases a million faces would otherwise keep a second
  // million), only its slot in a run of such slots. Opening it for write
  // again later in the group takes the copy then, from data the erase left
  // as it was.
  class ErasingOnly {
   public:
    explicit ErasingOnly(const AcDbObject* object);
    ~ErasingOnly();
    ErasingOnly(const ErasingOnly&) = delete;
    ErasingOnly& operator=(const ErasingOnly&) = delete;

   private:
    const AcDbObject* outer_;
  };
  void added(AcDbObject* object);
  // Called by the database before a header variable (canonical name)
  // changes: the group keeps the value it had when the group first changed
  // it (none for a variable the header did not have).
  void beforeHeaderChange(const std::string& name, const Tag* before);

  // Takes back up to `count` groups (marks are passed, not counted);
  // answers how many groups were taken back. Run inside an open group
  // (UNDO run by a command), it takes back what that group holds so far
  // as the last group, and the group goes on empty.
  int undo(int count);
  // Takes back every group down to the last mark (that mark included), or
  // all groups when there is no mark; answers how many.
  int undoToMark();
  // Brings back up to `count` of the groups taken back last; answers how
  // many.
  int redo(int count);
  int redoable() const { return static_cast<int>(undone_.size()); }

 private:
  struct Saved {
    std::unique_ptr<AcDbObject> before;
    std::unique_ptr<AcDbObject> after;  // taken when the group is taken back
    bool erasedBefore = false;
    bool erasedAfter = false;
  };
  // Slots by their index in the database's list: one changed object
  // (count 0), `count` added objects from `first` on, or (erasing) `count`
  // objects from `first` on that the group erased or unerased without a
  // copy, all erased or all not (erasedBefore) when the group began.
  struct Step {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool erasing = false;
    bool erasedBefore = false;
  };
  struct HeaderChange {
    std::string name;
    std::optional<Tag> before, after;
  };
  struct Group {
    bool mark = false;
    std::vector<HeaderChange> header;              // first-change order
    std::vector<Step> order;                       // first-change order
    std::unordered_map<ObjectStub*, Saved> saved;  // the changed objects
    std::vector<Step> added;                       // the added objects, by index
    std::vector<Step> erasing;                     // the erasing runs, by index
    std::vector<std::uint32_t> erasedAtEnd;        // added objects erased when taken back, last first
    // Objects of erasing runs whose erased state was back as it began when
    // the group was taken back, last first.
    std::vector<std::uint32_t> unchangedAtEnd;
    bool addedBy(std::uint32_t index) const;
    // Whether the group keeps a copy of the object (an empty map is asked
    // nothing: a group of erases keeps none).
    bool changed(ObjectStub* stub) const { return !saved.empty() && saved.count(stub); }
    void noteAdded(std::uint32_t index);
    // The erasing run that holds the slot, or null.
    const Step* erasingRun(std::uint32_t index) const;
    void noteErasing(std::uint32_t index, bool erasedBefore);
  };

  class OpenGroupAside;
  class OpenGroupEnded;

  void takeBack(Group& group);
  void bringBack(Group& group);
  // The object of a changed step or of an erasing run taken back, brought
  // back.
  void takeBackChanged(Group& group, ObjectStub* stub);
  void takeBackErasing(Group& group, const Step& run, ObjectStub* stub);
  void bringBackChanged(Group& group, ObjectStub* stub);
  void bringBackErasing(Group& group, const Step& run, ObjectStub* stub);
  // Sets the object to data (unchanged when null) and its erased state,
  // telling the reactors.
  void restore(ObjectStub* stub, const AcDbObject* data, bool erased);
  void restoreHeader(const std::string& name, const std::optional<Tag>& value);
  void setAppended(ObjectStub* stub, bool appended);

  AcDbDatabase* db_;
  std::vector<Group> done_;
  std::vector<Group> undone_;
  int depth_ = 0;
  bool restoring_ = false;
};

}  // namespace ov::db

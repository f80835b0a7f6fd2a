// The slot of one object in its database: what an AcDbObjectId points to.
// It outlives the object's erasure and holds what belongs to the object's
// identity rather than its data: handle, erased state, open state and the
// transient reactors. Only the database code creates stubs; a drawing has
// one per object, so the slot is kept to three words: the database is
// found at the head of the block of slots it sits in, and the rarely used
// reactor lists are kept apart, by slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AcDbDatabase;
class AcDbObject;
class AcDbObjectReactor;

namespace ov::db {

using ObjectReactors = std::vector<AcDbObjectReactor*>;

class StubList;

struct ObjectStub {
  // What is kept at the head of every block of slots.
  struct BlockHead {
    AcDbDatabase* database = nullptr;
  };
  // A block holds this many slots (entity names index into blocks).
  static constexpr std::uint32_t kBlockBits = 10;
  static constexpr std::uint32_t kBlockSize = std::uint32_t{1} << kBlockBits;

  ObjectStub(const ObjectStub&) = delete;
  ObjectStub& operator=(const ObjectStub&) = delete;
  ~ObjectStub();

  std::unique_ptr<AcDbObject> object;  // null: referenced but not present, or removed
  std::uint64_t handle = 0;
  std::uint32_t index = 0;        // position in the database's stub list (entity names)
  std::uint16_t readers : 9 = 0;  // at most kMaxReaders
  bool erased : 1 = false;
  bool temporaryHandle : 1 = false;  // set while a file is read into the skeleton
  bool writer : 1 = false;
  bool undoing : 1 = false;      // an undo is restoring the object
  bool hasReactors : 1 = false;  // reactors() has a list for the slot
  std::uint16_t notifiers = 0;

  static constexpr int kMaxReaders = 256;
  static constexpr int kMaxNotifiers = 0xFFFF;

  // The database whose list holds the slot.
  AcDbDatabase* database() const {
    return reinterpret_cast<const BlockHead*>(this - (index & (kBlockSize - 1)))[-1].database;
  }

  // Transient reactors, not copied with the data.
  const ObjectReactors& reactors() const;
  ObjectReactors& reactorsToChange();

 private:
  friend class StubList;
  ObjectStub() = default;
};

static_assert(sizeof(ObjectStub) == 24, "a drawing holds a slot per object: keep it at three words");
static_assert(sizeof(ObjectStub::BlockHead) % alignof(ObjectStub) == 0);

}  // namespace ov::db

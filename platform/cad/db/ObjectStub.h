// The slot of one object in its database: what an AcDbObjectId points to.
// It outlives the object's erasure and holds what belongs to the object's
// identity rather than its data: handle, erased state, open state and the
// transient reactors. Only the database code creates stubs; a drawing has
// one per object, so the slot is kept small (the rarely used reactor list
// lives in a block of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AcDbDatabase;
class AcDbObject;
class AcDbObjectReactor;

namespace ov::db {

using ObjectReactors = std::vector<AcDbObjectReactor*>;

struct ObjectStub {
  AcDbDatabase* database = nullptr;
  std::uint64_t handle = 0;
  std::unique_ptr<AcDbObject> object;  // null: referenced but not present, or removed
  std::uint32_t index = 0;             // position in the database's stub list (entity names)
  bool erased = false;
  bool temporaryHandle = false;  // set while a file is read into the skeleton
  bool writer = false;
  bool undoing = false;  // an undo is restoring the object
  int readers = 0;
  int notifiers = 0;

  // Transient reactors, not copied with the data.
  const ObjectReactors& reactors() const {
    static const ObjectReactors none;
    return reactors_ ? *reactors_ : none;
  }
  ObjectReactors& reactorsToChange() {
    if (!reactors_) reactors_ = std::make_unique<ObjectReactors>();
    return *reactors_;
  }

 private:
  std::unique_ptr<ObjectReactors> reactors_;
};

}  // namespace ov::db

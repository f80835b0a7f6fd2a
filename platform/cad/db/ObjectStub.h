// The slot of one object in its database: what an AcDbObjectId points to.
// It outlives the object's erasure and holds what belongs to the object's
// identity rather than its data: handle, erased state, open state and the
// transient reactors. Only the database code creates stubs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AcDbDatabase;
class AcDbObject;
class AcDbObjectReactor;

namespace ov::db {

struct ObjectStub {
  AcDbDatabase* database = nullptr;
  std::uint64_t handle = 0;
  std::uint32_t index = 0;             // position in the database's stub list (entity names)
  std::unique_ptr<AcDbObject> object;  // null: referenced but not present, or removed
  bool erased = false;
  bool temporaryHandle = false;  // set while a file is read into the skeleton
  int readers = 0;
  bool writer = false;
  int notifiers = 0;
  bool undoing = false;                      // an undo is restoring the object
  std::vector<AcDbObjectReactor*> reactors;  // transient reactors, not copied with the data
};

}  // namespace ov::db

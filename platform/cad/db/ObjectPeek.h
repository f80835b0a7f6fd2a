// Reading the object behind an id without the open protocol. For the
// platform's own layers above the database (entity lists, tables, selection
// sets), which must see objects while their callers hold them open; modules
// open objects as the host's interface says.
#pragma once

#include "platform/cad/db/Object.h"
#include "platform/cad/db/ObjectStub.h"

namespace ov::db {

// The object of an id as class T, or null (no object, other class).
template <class T = AcDbObject>
T* peek(AcDbObjectId id) {
  ObjectStub* s = id.stub();
  if (!s || !s->object) return nullptr;
  return T::cast(s->object.get());
}

}  // namespace ov::db

// Entity names: the two 64-bit words by which entity lists and selection
// sets name objects. The first word is the serial number of the object's
// database, the second the position of its slot there (plus one), so a
// name can be checked before it is used and never dangles into freed
// memory: a name of a closed database or of no slot gives the null id.
#pragma once

#include <cstdint>

#include "platform/cad/db/ObjectId.h"

namespace ov::db {

// Fills name with the entity name of id; the null id gives {0, 0}.
void idToName(AcDbObjectId id, std::int64_t name[2]);
// The id an entity name stands for, or the null id.
AcDbObjectId nameToId(const std::int64_t name[2]);

}  // namespace ov::db

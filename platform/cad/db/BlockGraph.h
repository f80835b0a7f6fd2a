// Walks through block references: which block records a block inserts,
// directly or through others. Every walk here keeps its own stack, so a
// chain of blocks thousands deep costs memory, not the program's stack, and
// each record is visited once, so a cycle (A inserts B, B inserts A) that a
// damaged file brings in ends the walk instead of looping.
#pragma once

#include <functional>

#include "platform/cad/db/ObjectId.h"

class AcDbBlockReference;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbExtents;

namespace ov::db {

// True when block record `from` inserts `to`, directly or through other
// blocks (a record does not reach itself unless a cycle leads back).
bool blockReaches(AcDbObjectId from, AcDbObjectId to);
// True when a reference to block `inserted` placed in record `container`
// would make a block contain itself.
bool closesCycle(AcDbObjectId container, AcDbObjectId inserted);

// Calls closes(reference, owner) for each live block reference whose block
// leads back to the record that owns it: removing those references leaves
// the blocks without cycles.
void forEachCycleReference(const AcDbDatabase& db,
                           const std::function<void(AcDbObjectId reference, AcDbObjectId owner)>& closes);

// The extents of a block reference's geometry (its attributes aside), each
// entity of its own block transformed on its own; nested blocks count with
// the extents of their contents. A reference inside a cycle adds nothing.
// False when nothing has extents.
bool blockReferenceExtents(const AcDbBlockReference& reference, AcDbExtents& extents);

}  // namespace ov::db

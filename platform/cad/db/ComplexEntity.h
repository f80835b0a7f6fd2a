// The rules of complex entities (old-style polylines, meshes, and inserts
// whose attributes follow) shared by every way of making one: entity lists
// and drawing files build a header, then its VERTEX or ATTRIB entities, then
// a SEQEND.
#pragma once

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/Tag.h"

class AcDbEntity;

namespace ov::db {

// Whether the entity, made from these body groups, is followed by
// sub-entities and a SEQEND: every old-style polyline and mesh, and an
// INSERT with (66 . 1).
bool isComplexHeader(const AcDbEntity* entity, const TagList& body);

// A VERTEX's kind follows its header, whatever its group 70 says or leaves
// out: 32 under a 3D polyline, 64 under a polygon mesh, and under a
// polyface mesh 192 (a mesh vertex) unless the 128 bit marks a face record.
// Flags that already mark a face record stay as given.
void fitVertexFlags(const AcDbEntity* header, TagList& body);

// Appends a sub-entity to the header it belongs to; eWrongObjectType when
// it is not of the header's kind (the caller still owns it then).
Acad::ErrorStatus appendSubEntity(AcDbEntity* header, AcDbEntity* sub);

}  // namespace ov::db

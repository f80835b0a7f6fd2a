#include "platform/cad/dxf/DxfUnknown.h"

#include "platform/cad/db/FieldTable.h"

namespace ov {

OV_RX_DEFINE(DxfUnknownObject, AcDbObject, "")
OV_RX_DEFINE(DxfUnknownEntity, AcDbEntity, "")

namespace {

// Kept references are soft: the object's meaning is unknown, so copying
// never drags other objects along.
void visitKept(DxfKeptData& kept, const db::ReferenceVisitor& visit) {
  for (db::Tag& t : kept.groups)
    if (t.kind == db::TagKind::Ref) visit(t.id, db::RefKind::SoftPointer);
}

}  // namespace

// Their groups are not described field by field: the file writer emits them
// as kept, after the base class's groups.
void DxfUnknownObject::describe(db::TableBuilder<DxfUnknownObject>&) {}
void DxfUnknownEntity::describe(db::TableBuilder<DxfUnknownEntity>&) {}

void DxfUnknownObject::ovVisitReferences(const db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  visitKept(kept_, visit);
}

void DxfUnknownEntity::ovVisitReferences(const db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  visitKept(kept_, visit);
}

const DxfKeptData* dxfKeptData(const AcDbObject& obj) {
  if (auto* o = DxfUnknownObject::cast(&obj)) return &o->kept();
  if (auto* e = DxfUnknownEntity::cast(&obj)) return &e->kept();
  return nullptr;
}

}  // namespace ov

#include "platform/cad/dxf/DxfUnknown.h"

#include "platform/cad/db/FieldTable.h"

namespace ov {

OV_RX_DEFINE(DxfUnknownObject, AcDbObject, "")
OV_RX_DEFINE(DxfUnknownEntity, AcDbEntity, "")

// Their groups are not described field by field: the file writer emits them
// as kept, after the base class's groups.
void DxfUnknownObject::describe(db::TableBuilder<DxfUnknownObject>&) {}
void DxfUnknownEntity::describe(db::TableBuilder<DxfUnknownEntity>&) {}

void DxfUnknownObject::ovVisitReferences(const db::ReferenceVisitor& visit) {
  AcDbObject::ovVisitReferences(visit);
  db::visitKeptReferences(kept_.groups, visit);
}

void DxfUnknownEntity::ovVisitReferences(const db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  db::visitKeptReferences(kept_.groups, visit);
}

const DxfKeptData* dxfKeptData(const AcDbObject& obj) {
  if (auto* o = DxfUnknownObject::cast(&obj)) return &o->kept();
  if (auto* e = DxfUnknownEntity::cast(&obj)) return &e->kept();
  return nullptr;
}

}  // namespace ov

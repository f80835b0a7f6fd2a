#include "platform/cad/ed/commands/CommandHelpers.h"

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Entity.h"

namespace ov::cmd {

AcDbDatabase* database() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId appendToSpace(AcDbEntity* entity) {
  AcDbDatabase* db = database();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->ovCurrentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete entity;
    return {};
  }
  entity->setDatabaseDefaults(db);
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, entity) == Acad::eOk) {
    entity->close();
  } else {
    delete entity;
    id = AcDbObjectId();
  }
  space->close();
  return id;
}

int transformEntities(const AcDbObjectIdArray& ids, const AcGeMatrix3d& xform) {
  int done = 0;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (e->transformBy(xform) == Acad::eOk) ++done;
    e->close();
  }
  return done;
}

void recordCall(const std::string& text) { transcript().record(TranscriptKind::Call, text); }

std::string objectsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " object" : " objects"); }

}  // namespace ov::cmd

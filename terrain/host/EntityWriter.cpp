#include "terrain/host/EntityWriter.h"

#include <memory>
#include <utility>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Entity.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

void EntityWriter::follow(const ads_name made) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, made) != Acad::eOk) return;
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return;
  space_ = entity->ownerId();
  layer_ = entity->layerId();
}

bool EntityWriter::append(AcDbEntity* entity, const resbuf* xdata, ads_name name) {
  std::unique_ptr<AcDbEntity> made(entity);
  if (space_.isNull() || layer_.isNull()) return false;
  if (made->setLayer(layer_) != Acad::eOk) return false;
  if (xdata && made->setXData(xdata) != Acad::eOk) return false;
  // The space is opened and closed around each entity, as an entity made
  // from a list is appended: reactors and the undo log see the same steps.
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, space_, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbObjectId id;
  space->appendAcDbEntity(id, made.get());
  space->close();
  if (id.isNull()) return false;
  made.release()->close();
  return acdbGetAdsName(name, id) == Acad::eOk;
}

ResBufPtr host_xdata(ResBufPtr ansi) {
  resbuf_list_to_wide(ansi.get());
  return ansi;
}

}  // namespace ov::terrain

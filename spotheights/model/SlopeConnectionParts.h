// What the files of a connection (CSlopeConnection) share: adding its
// entities to model space and the scale of its slope arrow.
#pragma once

#include "platform/cad/db/ObjectId.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/SlopeSettings.h"

namespace connectionparts {

// Adds a new entity to model space; the entity is deleted when it cannot be.
template <class T>
T* addEntity(T* entity, AcDbObjectId& id) {
  if (appendEntityToBlock(nullptr, entity, id)) return entity;
  delete entity;
  id = AcDbObjectId();
  return nullptr;
}

inline double arrowScale() { return g_settings.ArrowScale * g_settings.GblFactor; }

}  // namespace connectionparts

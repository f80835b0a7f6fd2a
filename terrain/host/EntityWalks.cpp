#include "terrain/host/EntityWalks.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SimpleEntities.h"
#include "terrain/host/HostArgs.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

bool point_position_and_xdata(const ads_name ent, const char* app, ads_point position, ResBufPtr& xdata) {
  xdata.reset();
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return false;
  AcDbObjectPointer<AcDbPoint> point(id, AcDb::kForRead);
  if (point.openStatus() != Acad::eOk) return false;
  const AcGePoint3d at = point->position();
  position[0] = at.x;
  position[1] = at.y;
  position[2] = at.z;
  xdata.reset(answered_xdata(point->xData(WideArg(app).get())));
  return true;
}

bool face_corners_and_xdata(const ads_name ent, const char* app, ads_point corners[4], ResBufPtr& xdata) {
  xdata.reset();
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return false;
  AcDbObjectPointer<AcDbFace> face(id, AcDb::kForRead);
  if (face.openStatus() != Acad::eOk) return false;
  for (int k = 0; k < 4; ++k) {
    AcGePoint3d at;
    face->getVertexAt(k, at);
    corners[k][0] = at.x;
    corners[k][1] = at.y;
    corners[k][2] = at.z;
  }
  xdata.reset(answered_xdata(face->xData(WideArg(app).get())));
  return true;
}

namespace {

// The drawing's spaces in the order a whole-drawing selection takes them:
// model space, then the layouts in the block table's order.
AcDbObjectIdArray spaces_of(AcDbDatabase* db) {
  AcDbObjectIdArray spaces;
  if (!db) return spaces;
  const AcDbObjectId model = db->modelSpaceId();
  spaces.push_back(model);
  AcDbBlockTable* blocks = nullptr;
  if (db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return spaces;
  AcDbBlockTableIterator* it = nullptr;
  if (blocks->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      if (record->isLayout() && record->objectId() != model) spaces.push_back(record->objectId());
      record->close();
    }
    delete it;
  }
  blocks->close();
  return spaces;
}

// read(entity) with the object as the which-th of the classes.
template <class Entity, class... Others, class Read>
bool read_as(Read& read, const AcDbObject& object, std::size_t which) {
  if (which == 0) return read(static_cast<const Entity&>(object));
  if constexpr (sizeof...(Others) > 0)
    return read_as<Others...>(read, object, which - 1);
  else
    return true;
}

// Calls read(entity) for every entity of one of the classes Entities (not
// derived from them) of the drawing's spaces on the layer, open for read,
// with the entity as its class, until it answers false.
template <class... Entities, class Read>
void for_each_on_layer(const char* layer, Read read) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !layer) return;
  AcDbObjectId layer_id;
  {
    AcDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return;
    const Acad::ErrorStatus found = layers->getAt(ansi_to_wide(layer).c_str(), layer_id);
    layers->close();
    if (found != Acad::eOk) return;
  }
  const std::array<AcRxClass*, sizeof...(Entities)> wanted = {Entities::desc()...};
  for (AcDbObjectId space : spaces_of(db)) {
    AcDbObjectPointer<AcDbBlockTableRecord> record(space, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (record->newIterator(it) != Acad::eOk) continue;
    std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    for (; !it->done(); it->step()) {
      // An entity of another class is passed over by its id, unopened: a
      // surface's points and faces share the space with others.
      AcDbObjectId id;
      if (it->getEntityId(id) != Acad::eOk) continue;
      const AcRxClass* const found = id.objectClass();
      std::size_t which = 0;
      while (which < wanted.size() && wanted[which] != found) ++which;
      if (which == wanted.size()) continue;
      // The object opened is the one whose class was just told: not asked again.
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) continue;
      const bool go_on = static_cast<AcDbEntity*>(object)->layerId() != layer_id ||
                         read_as<Entities...>(read, *object, which);
      object->close();
      if (!go_on) return;
    }
  }
}

// The extended data of `app` of one entity of a walk, answered converted.
// The chain of the entity before is refilled in place while the data has
// its shape, instead of a chain made and released per entity.
const resbuf* walked_xdata(const AcDbObject& object, const char* wide_app, ResBufPtr& kept) {
  if (kept && ov::db::refillXData(object, wide_app, kept.get())) return kept.get();
  kept.reset(object.xData(wide_app));
  return kept ? answered_xdata(kept.get()) : nullptr;
}

// Calls visit(entity, xdata) for every entity of one of the classes
// Entities on the layer that has data of the application, with the entity
// as its class, until it answers false.
template <class... Entities, class Visit>
void for_each_with_xdata(const char* layer, const char* app, Visit visit) {
  const WideArg wide_app(app);
  // Every application's data (no name, or "*") always takes the chain.
  const bool one_app = app && *app && std::string_view(app) != "*";
  const std::string_view wide_name(one_app ? wide_app.get() : "");
  ResBufPtr kept;
  std::array<ov::db::PlainXDataItem, WalkedXData::kMaxNumbers> room;
  for_each_on_layer<Entities...>(layer, [&](const auto& entity) {
    ov::db::XDataItems items;
    const bool sole = one_app && ov::db::soleXData(entity, wide_name, items);
    const WalkedXData xdata(entity, wide_app.get(), kept, sole ? &items : nullptr, room);
    // The application held alone means data of it: only another entity is
    // asked for its chain to tell whether it has any.
    if (!sole && !xdata.chain()) return true;
    return visit(entity, xdata);
  });
}

bool visit_point(const PointVisit& visit, const AcDbPoint& point, const WalkedXData& xdata) {
  ads_name ent;
  acdbGetAdsName(ent, point.objectId());
  const AcGePoint3d at = point.position();
  const ads_point position = {at.x, at.y, at.z};
  return visit(ent, position, xdata);
}

bool visit_face(const FaceVisit& visit, const AcDbFace& face, const WalkedXData& xdata) {
  ads_name ent;
  acdbGetAdsName(ent, face.objectId());
  ads_point corners[4];
  for (int k = 0; k < 4; ++k) {
    AcGePoint3d at;
    face.getVertexAt(k, at);
    corners[k][0] = at.x;
    corners[k][1] = at.y;
    corners[k][2] = at.z;
  }
  return visit(ent, corners, xdata);
}

}  // namespace

std::span<const ov::db::PlainXDataItem> WalkedXData::numbers() const {
  if (!numbers_read_) {
    numbers_ = sole_ ? ov::db::plainItems(*sole_, room_) : 0;
    numbers_read_ = true;
  }
  return room_.first(numbers_);
}

const resbuf* WalkedXData::chain() const {
  if (!made_) {
    chain_ = walked_xdata(*object_, wide_app_, *kept_);
    made_ = true;
  }
  return chain_;
}

void for_each_point_with_xdata(const char* layer, const char* app, const PointVisit& visit) {
  for_each_with_xdata<AcDbPoint>(layer, app, [&](const AcDbPoint& point, const WalkedXData& xdata) {
    return visit_point(visit, point, xdata);
  });
}

void for_each_face_with_xdata(const char* layer, const char* app, const FaceVisit& visit) {
  for_each_with_xdata<AcDbFace>(layer, app, [&](const AcDbFace& face, const WalkedXData& xdata) {
    return visit_face(visit, face, xdata);
  });
}

void for_each_point_and_face_with_xdata(const char* layer, const char* app, const PointVisit& point_visit,
                                        const FaceVisit& face_visit) {
  for_each_with_xdata<AcDbPoint, AcDbFace>(layer, app, [&](const auto& entity, const WalkedXData& xdata) {
    if constexpr (std::is_same_v<std::decay_t<decltype(entity)>, AcDbPoint>)
      return visit_point(point_visit, entity, xdata);
    else
      return visit_face(face_visit, entity, xdata);
  });
}

}  // namespace ov::terrain

#include "platform/cad/ads/EntityList.h"

#include <algorithm>
#include <memory>

#include "platform/base/HandOver.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/ComplexEntity.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/db/UndoLog.h"
#include "platform/win/CodePage.h"

using ov::db::ClassTable;
using ov::db::FieldContext;
using ov::db::ObjectParts;
using ov::db::Tag;
using ov::db::TagKind;
using ov::db::TagList;
using ov::db::TagTarget;

namespace {

AcDbObject* objectOf(AcDbObjectId id) {
  ov::db::ObjectStub* s = id.stub();
  return s && s->object ? s->object.get() : nullptr;
}

void setName(ads_name out, AcDbObjectId id) {
  if (out) ov::db::idToName(id, out);
}

std::string upper(std::string_view s) { return ov::utf8Upper(s); }

// ---- the unfinished complex entity or block definition --------------------------------

struct Sequence {
  AcDbDatabase* db = nullptr;
  // A POLYLINE or INSERT waiting for its VERTEX/ATTRIB entities and SEQEND.
  std::unique_ptr<AcDbEntity> header;
  int paperSpace = -1;
  // A BLOCK waiting for its entities and ENDBLK.
  std::unique_ptr<AcDbBlockBegin> block;
  std::vector<std::unique_ptr<AcDbEntity>> blockEntities;
  std::string lastBlockName;

  void dropComplex() { header.reset(); }
  void dropAll() {
    header.reset();
    block.reset();
    blockEntities.clear();
  }
};

Sequence& sequence() {
  static Sequence s;
  return s;
}

// True when the list names a layer the drawing lacks: reading it makes the
// layer, the one change a read makes to the drawing.
bool namesMissingLayer(const ObjectParts& parts, AcDbDatabase* db) {
  for (const Tag& tag : parts.body)
    if (tag.code == 8 && db->ovRecordId(db->layerTableId(), tag.text).isNull()) return true;
  return false;
}

// Builds a new object of the list's type; null (and why) when the list
// cannot make one.
std::unique_ptr<AcDbObject> buildObject(const ObjectParts& parts, AcDbDatabase* db, const ClassTable*& table,
                                        FieldContext& ctx) {
  table = ov::db::tableForDxfName(parts.type, parts.body);
  if (!table || !table->factory) return nullptr;
  // A trial read first: refused input must not leave new layers behind.
  // Without a new layer a refused read changes nothing, and the trial (half
  // the cost of making a face) is skipped.
  if (namesMissingLayer(parts, db)) {
    std::unique_ptr<AcDbObject> trial(table->create());
    FieldContext dry;
    dry.database = db;
    dry.target = TagTarget::List;
    dry.dryRun = true;
    if (!ov::db::applyObjectTags(*trial, parts, dry)) {
      ctx = dry;
      return nullptr;
    }
  }
  std::unique_ptr<AcDbObject> obj(table->create());
  ctx.database = db;
  ctx.target = TagTarget::List;
  ctx.createMissingLayers = true;
  if (!ov::db::applyObjectTags(*obj, parts, ctx)) return nullptr;
  return obj;
}

AcDbObjectId spaceFor(AcDbDatabase* db, int paperSpace) {
  if (paperSpace == 1) {
    // The paper space in use.
    const bool tile = db->tilemode();
    if (!tile) return db->ovCurrentSpaceId();
    return db->paperSpaceId();
  }
  if (paperSpace == 0) return db->modelSpaceId();
  return db->ovCurrentSpaceId();
}

// Appends a finished entity to a space (or the pending block) and names it.
int place(std::unique_ptr<AcDbEntity> entity, int paperSpace, AcDbObjectId& placed) {
  Sequence& seq = sequence();
  AcDbDatabase* db = seq.db;
  placed = AcDbObjectId();
  if (seq.block) {
    seq.blockEntities.push_back(std::move(entity));
    return RTNORM;
  }
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, spaceFor(db, paperSpace), AcDb::kForWrite) != Acad::eOk) return RTERROR;
  Acad::ErrorStatus es = Acad::eOk;
  AcDbEntity* kept = ov::handOver(std::move(entity), [&](AcDbEntity* raw) {
    es = space->appendAcDbEntity(placed, raw);
    return !placed.isNull();
  });
  space->close();
  if (!kept) return RTERROR;
  kept->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

int finishBlock(AcDbObjectId& recordId) {
  Sequence& seq = sequence();
  AcDbDatabase* db = seq.db;
  std::unique_ptr<AcDbBlockBegin> begin = std::move(seq.block);
  std::vector<std::unique_ptr<AcDbEntity>> entities = std::move(seq.blockEntities);
  seq.blockEntities.clear();
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  auto made = std::make_unique<AcDbBlockTableRecord>();
  std::string name = begin->ovName();
  const bool anonymous = (begin->ovFlags() & 1) != 0 || (!name.empty() && name[0] == '*');
  if (anonymous) name = db->ovNextAnonymousName("*U", db->blockTableId());
  made->setName(name.c_str());
  made->ovTakeBlockData(*begin);
  if (anonymous) made->ovSetFlags70(made->ovFlags() | 1);
  Acad::ErrorStatus es = Acad::eOk;
  AcDbBlockTableRecord* record = ov::handOver(std::move(made), [&](AcDbBlockTableRecord* raw) {
    es = table->add(recordId, raw);
    return !recordId.isNull();
  });
  table->close();
  if (!record) return RTERROR;
  record->ovSetFlags70(record->ovFlags() & ~2);
  for (auto& e : entities) {
    AcDbObjectId id;
    AcDbEntity* kept = ov::handOver(std::move(e), [&](AcDbEntity* raw) {
      return record->appendAcDbEntity(id, raw) == Acad::eOk || !id.isNull();
    });
    if (kept) kept->close();
  }
  record->close();
  seq.lastBlockName = name;
  return es == Acad::eOk ? RTKWORD : RTERROR;
}

// The table that takes records of the list's kind: layers, linetypes, text
// styles, registered applications, UCSs, views and dimension styles. Block
// records come through BLOCK/ENDBLK; viewport configurations are the
// host's own and not made from lists.
AcDbObjectId tableTakingRecord(AcDbDatabase* db, const AcDbSymbolTableRecord& record) {
  for (AcDbObjectId id : {db->layerTableId(), db->linetypeTableId(), db->textStyleTableId(),
                          db->regAppTableId(), db->UCSTableId(), db->viewTableId(), db->dimStyleTableId()}) {
    auto* table = ov::db::peek<AcDbSymbolTable>(id);
    if (table && record.isA() == table->ovRecordClass()) return id;
  }
  return {};
}

// Adds a record read from a list to its table. A name the table has (any
// letter case) is refused with RTREJ and nothing is added.
int addTableRecord(std::unique_ptr<AcDbObject> obj, AcDbDatabase* db, ads_name result) {
  auto* record = AcDbSymbolTableRecord::cast(obj.get());
  const AcDbObjectId tableId = tableTakingRecord(db, *record);
  if (tableId.isNull()) return RTERROR;
  if (!db->ovRecordId(tableId, record->ovName()).isNull()) return RTREJ;
  // A layer list without a linetype makes a Continuous layer, like a new
  // layer of the host.
  if (auto* layer = AcDbLayerTableRecord::cast(record); layer && layer->linetypeObjectId().isNull())
    layer->setLinetypeObjectId(db->continuousLinetype());
  AcDbSymbolTable* table = nullptr;
  if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  AcDbObjectId id;
  const Acad::ErrorStatus es = table->add(id, record);
  table->close();
  if (id.isNull()) return es == Acad::eDuplicateKey ? RTREJ : RTERROR;
  obj.release();
  record->close();
  setName(result, id);
  return es == Acad::eOk ? RTNORM : RTERROR;
}

int makeFromList(const resbuf* list, ads_name result, bool makeX) {
  if (result) result[0] = result[1] = 0;
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db || !list) return RTERROR;
  Sequence& seq = sequence();
  if (seq.db != db) {
    seq.dropAll();
    seq.db = db;
  }
  const ObjectParts parts = ov::db::splitObjectTags(ov::db::tagsFromResbuf(list));
  const std::string type = upper(parts.type);
  if (type.empty()) {
    seq.dropComplex();
    return RTERROR;
  }
  FieldContext ctx;
  const ClassTable* table = nullptr;

  if (type == "BLOCK") {
    if (seq.block || seq.header) {
      seq.dropAll();
      return RTERROR;
    }
    std::unique_ptr<AcDbObject> obj = buildObject(parts, db, table, ctx);
    auto* begin = AcDbBlockBegin::cast(obj.get());
    if (!begin) return RTERROR;
    const std::string name = begin->ovName();
    const bool anonymous = (begin->ovFlags() & 1) != 0 || (!name.empty() && name[0] == '*');
    if (!anonymous && !db->ovRecordId(db->blockTableId(), name).isNull()) return RTERROR;
    obj.release();
    seq.block.reset(begin);
    return RTNORM;
  }
  if (type == "ENDBLK") {
    if (!seq.block || seq.header) {
      seq.dropAll();
      return RTERROR;
    }
    AcDbObjectId recordId;
    const int rc = finishBlock(recordId);
    if (makeX) setName(result, recordId);
    return rc;
  }
  if (type == "VERTEX" || type == "ATTRIB") {
    const bool wantsVertex = type == "VERTEX";
    AcDbEntity* header = seq.header.get();
    const bool fits = header && (wantsVertex ? !AcDbBlockReference::cast(header)
                                             : AcDbBlockReference::cast(header) != nullptr);
    if (!fits) {
      seq.dropComplex();
      return RTERROR;
    }
    ObjectParts p = parts;
    if (wantsVertex) ov::db::fitVertexFlags(header, p.body);
    std::unique_ptr<AcDbObject> obj = buildObject(p, db, table, ctx);
    auto* sub = AcDbEntity::cast(obj.get());
    if (!sub || ov::db::appendSubEntity(header, sub) != Acad::eOk) {
      seq.dropComplex();
      return RTERROR;
    }
    obj.release();  // the header owns it now
    return RTNORM;
  }
  if (type == "SEQEND") {
    if (!seq.header) return RTERROR;
    std::unique_ptr<AcDbEntity> header = std::move(seq.header);
    AcDbObjectId placed;
    const int rc = place(std::move(header), seq.paperSpace, placed);
    if (makeX) setName(result, placed);
    return rc;
  }

  // A complex header, a simple entity or an object: an unfinished complex
  // entity is abandoned.
  if (seq.header) {
    seq.dropComplex();
    return RTERROR;
  }
  std::unique_ptr<AcDbObject> obj = buildObject(parts, db, table, ctx);
  if (!obj) return RTERROR;
  if (AcDbSymbolTableRecord::cast(obj.get())) {
    // A table record is no part of a block definition.
    if (seq.block) return RTERROR;
    return addTableRecord(std::move(obj), db, result);
  }
  auto* entity = AcDbEntity::cast(obj.get());
  if (!entity) {
    // Non-graphical objects: only acdbEntMakeX makes them, owned by nothing.
    const bool makeable = AcDbXrecord::cast(obj.get()) || AcDbDictionary::cast(obj.get()) ||
                          AcDbGroup::cast(obj.get()) || AcDbRasterImageDef::cast(obj.get());
    if (!makeX || !makeable) return RTERROR;
    AcDbObjectId id;
    AcDbObject* kept = ov::handOver(std::move(obj), [&](AcDbObject* raw) {
      return db->addAcDbObject(id, raw) == Acad::eOk || !id.isNull();
    });
    if (!kept) return RTERROR;
    kept->close();
    setName(result, id);
    return RTNORM;
  }
  if (AcDbBlockBegin::cast(entity) || AcDbBlockEnd::cast(entity) || AcDbSequenceEnd::cast(entity) ||
      AcDbVertex::cast(entity) || AcDbAttribute::cast(entity))
    return RTERROR;
  const bool complexHeader = ov::db::isComplexHeader(entity, parts.body);
  obj.release();
  std::unique_ptr<AcDbEntity> owned(entity);
  if (complexHeader) {
    seq.header = std::move(owned);
    seq.paperSpace = ctx.paperSpace;
    return RTNORM;
  }
  AcDbObjectId placed;
  const int rc = place(std::move(owned), ctx.paperSpace, placed);
  if (makeX) setName(result, placed);
  return rc;
}

}  // namespace

namespace ov {

const std::string& lastMadeBlockName() { return sequence().lastBlockName; }
void discardEntityMakeSequence() { sequence().dropAll(); }

}  // namespace ov

// ---- names -----------------------------------------------------------------------

Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id) {
  if (!name) return Acad::eInvalidInput;
  if (id.isNull()) return Acad::eNullObjectId;
  ov::db::idToName(id, name);
  return name[0] ? Acad::eOk : Acad::eInvalidAdsName;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id = ov::db::nameToId(name);
  return id.isNull() ? Acad::eInvalidAdsName : Acad::eOk;
}

// ---- reading ------------------------------------------------------------------------

namespace {

resbuf* entityList(const ads_name ent, const ov::db::XDataSelection* xdata) {
  const AcDbObjectId id = ov::db::nameToId(ent);
  AcDbObject* obj = objectOf(id);
  // An erased entity has no list: callers take a list as the sign that the
  // entity is still in the drawing (erasing it again would bring it back).
  if (!obj || obj->isErased()) return nullptr;
  // One tag list kept from call to call: a list of a few dozen tags, made
  // anew per call, is a block large enough to send the allocator through
  // its free lists each time.
  ov::db::ScratchTagList tags;
  ov::db::appendObjectTags(*tags, *obj, TagTarget::List, xdata);
  return ov::db::tagsToResbuf(*tags);
}

}  // namespace

resbuf* acdbEntGet(const ads_name ent) { return entityList(ent, nullptr); }

resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) {
  std::vector<ov::WildcardPattern> patterns;
  for (const resbuf* rb = apps; rb; rb = rb->rbnext)
    if ((rb->restype == RTSTR || rb->restype == 1001) && rb->resval.rstring)
      patterns.emplace_back(rb->resval.rstring);
  ov::db::XDataSelection sel;
  sel.predicate = [&patterns](const std::string& app) {
    for (const ov::WildcardPattern& p : patterns)
      if (p.matches(app, true)) return true;
    return false;
  };
  return entityList(ent, patterns.empty() ? nullptr : &sel);
}

// ---- making and changing --------------------------------------------------------------

int acdbEntMake(const resbuf* ent) { return makeFromList(ent, nullptr, false); }

int acdbEntMakeX(const resbuf* ent, ads_name result) { return makeFromList(ent, result, true); }

namespace {

// Entities on a locked layer cannot be changed or erased through entity lists.
bool onLockedLayer(const AcDbObject* obj) {
  auto* e = AcDbEntity::cast(obj);
  auto* layer = e ? ov::db::peek<AcDbLayerTableRecord>(e->layerId()) : nullptr;
  return layer && layer->isLocked();
}

}  // namespace

int acdbEntMod(const resbuf* ent) {
  const TagList tags = ov::db::tagsFromResbuf(ent);
  const ObjectParts parts = ov::db::splitObjectTags(tags);
  const AcDbObjectId id = parts.self;
  AcDbObject* current = objectOf(id);
  if (!current || id.isErased() || onLockedLayer(current)) return RTERROR;
  const ClassTable* table = ov::db::tableFor(*current);
  if (!table) return RTERROR;
  if (!parts.type.empty() && upper(parts.type) != table->dxfName) return RTERROR;
  // Read into copies first: a refused list leaves the object as it was.
  {
    std::unique_ptr<AcDbObject> trial(current->ovCopy());
    FieldContext dry;
    dry.database = id.database();
    dry.target = TagTarget::List;
    dry.dryRun = true;
    if (!table->read(*trial, parts.body, dry)) return RTERROR;
    if (parts.hasXData && trial->ovSetXData(parts.xdata, true) != Acad::eOk) return RTERROR;
    if (ov::db::firstNonFiniteGroup(*trial) >= 0) return RTERROR;
  }
  std::unique_ptr<AcDbObject> copy(current->ovCopy());
  FieldContext ctx;
  ctx.database = id.database();
  ctx.target = TagTarget::List;
  if (!table->read(*copy, parts.body, ctx)) return RTERROR;
  if (parts.hasXData && copy->ovSetXData(parts.xdata, true) != Acad::eOk) return RTERROR;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  obj->ovAssign(*copy);
  obj->close();
  return RTNORM;
}

int acdbEntUpd(const ads_name ent) { return objectOf(ov::db::nameToId(ent)) ? RTNORM : RTERROR; }

int acdbEntDel(const ads_name ent) {
  const AcDbObjectId id = ov::db::nameToId(ent);
  AcDbObject* o = objectOf(id);
  auto* e = AcDbEntity::cast(o);
  if (!e || AcDbVertex::cast(e) || AcDbAttribute::cast(e) || AcDbSequenceEnd::cast(e) ||
      AcDbBlockBegin::cast(e) || AcDbBlockEnd::cast(e))
    return RTERROR;
  if (onLockedLayer(e)) return RTERROR;
  AcDbObject* obj = nullptr;
  const ov::db::UndoLog::ErasingOnly erasing(o);
  if (acdbOpenObject(obj, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  const Acad::ErrorStatus es = obj->erase(!obj->isErased());
  obj->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

// ---- walking ----------------------------------------------------------------------

namespace {

// Calls visit with each space in drawing order: model space (null when the
// drawing has none), then the layouts' paper spaces.
template <class Visit>
void forEachSpace(AcDbDatabase* db, Visit&& visit) {
  auto* table = ov::db::peek<AcDbBlockTable>(db->blockTableId());
  AcDbObjectId model;
  // The first live record of the name, as a look-up by name finds it.
  for (AcDbObjectId id : table->ovRecords()) {
    auto* btr = ov::db::peek<AcDbBlockTableRecord>(id);
    if (btr && !id.isErased() && btr->ovIsModelSpace()) {
      model = id;
      break;
    }
  }
  visit(model);
  for (AcDbObjectId id : table->ovRecords()) {
    auto* btr = ov::db::peek<AcDbBlockTableRecord>(id);
    if (btr && !id.isErased() && btr->ovIsSpace() && !btr->ovIsModelSpace()) visit(id);
  }
}

AcDbObjectIdArray spaces(AcDbDatabase* db) {
  AcDbObjectIdArray out;
  forEachSpace(db, [&](AcDbObjectId id) { out.push_back(id); });
  return out;
}

const AcDbComplexEntityData* complexData(const AcDbObject* o) {
  if (auto* p = AcDb2dPolyline::cast(o)) return &p->ovComplex();
  if (auto* p = AcDb3dPolyline::cast(o)) return &p->ovComplex();
  if (auto* p = AcDbPolyFaceMesh::cast(o)) return &p->ovComplex();
  if (auto* p = AcDbPolygonMesh::cast(o)) return &p->ovComplex();
  if (auto* r = AcDbBlockReference::cast(o)) return &r->ovComplex();
  return nullptr;
}

// The first live entity at or after position pos of a block's list, or
// in the following spaces when the block is a space.
AcDbObjectId firstMainFrom(AcDbDatabase* db, AcDbObjectId block, std::size_t pos) {
  const AcDbObjectIdArray all = spaces(db);
  auto it = std::find(all.begin(), all.end(), block);
  const bool isSpace = it != all.end();
  for (;;) {
    const AcDbObjectIdArray& ids = db->ovEntitiesOf(block);
    for (std::size_t i = pos; i < ids.size(); ++i)
      if (!ids[i].isErased()) return ids[i];
    if (!isSpace || ++it == all.end()) return {};
    block = *it;
    pos = 0;
  }
}

AcDbObjectId nextAfterMain(AcDbObjectId id) {
  AcDbObject* o = objectOf(id);
  AcDbDatabase* db = id.database();
  auto* owner = ov::db::peek<AcDbBlockTableRecord>(o->ownerId());
  const std::size_t at = owner ? owner->ovIndexOf(id) : AcDbBlockTableRecord::npos;
  const std::size_t pos = at == AcDbBlockTableRecord::npos ? db->ovEntitiesOf(o->ownerId()).size() : at + 1;
  return firstMainFrom(db, o->ownerId(), pos);
}

}  // namespace

int acdbEntNext(const ads_name given, ads_name result) {
  // Walks pass one name as both arguments; it is read before the answer is cleared.
  const ads_name ent = {given ? given[0] : 0, given ? given[1] : 0};
  if (result) result[0] = result[1] = 0;
  AcDbObjectId next;
  if (ent[0] == 0 && ent[1] == 0) {
    AcDbDatabase* db = ov::db::workingDatabase();
    if (!db) return RTERROR;
    next = firstMainFrom(db, db->modelSpaceId(), 0);
  } else {
    const AcDbObjectId id = ov::db::nameToId(ent);
    AcDbObject* o = objectOf(id);
    if (!o) return RTERROR;
    if (const AcDbComplexEntityData* sub = complexData(o)) {
      // A complex entity continues with its first sub-entity.
      for (AcDbObjectId s : sub->ids)
        if (!s.isErased()) {
          next = s;
          break;
        }
      if (next.isNull() && !sub->seqend.isNull()) next = sub->seqend;
      // One without sub-entities (an INSERT without attributes) is followed
      // by the next main entity.
      if (next.isNull()) next = nextAfterMain(id);
    } else if (const AcDbComplexEntityData* parent = complexData(objectOf(o->ownerId()))) {
      // A sub-entity: the next one, the SEQEND, then what follows the owner.
      if (id == parent->seqend) {
        next = nextAfterMain(o->ownerId());
      } else {
        auto it = std::find(parent->ids.begin(), parent->ids.end(), id);
        for (++it; it < parent->ids.end() && next.isNull(); ++it)
          if (!it->isErased()) next = *it;
        if (next.isNull()) next = parent->seqend;
      }
    } else {
      next = nextAfterMain(id);
    }
  }
  if (next.isNull()) return RTERROR;
  setName(result, next);
  return RTNORM;
}

int acdbEntLast(ads_name result) {
  if (result) result[0] = result[1] = 0;
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db) return RTERROR;
  // The newest main entity: the last live one of each space (entities are
  // appended in creation order), the newest of those by handle.
  AcDbObjectId last;
  forEachSpace(db, [&](AcDbObjectId space) {
    const AcDbObjectIdArray& ids = db->ovEntitiesOf(space);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      if (it->isErased()) continue;
      if (last.isNull() || last.handle() < it->handle()) last = *it;
      break;
    }
  });
  if (last.isNull()) return RTERROR;
  setName(result, last);
  return RTNORM;
}

int acdbHandEnt(const char* handle, ads_name entres) {
  if (entres) entres[0] = entres[1] = 0;
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db || !handle) return RTERROR;
  const AcDbHandle h(handle);
  if (h.isNull()) return RTERROR;
  AcDbObjectId id;
  if (db->getAcDbObjectId(id, false, h) != Acad::eOk || !objectOf(id)) return RTERROR;
  setName(entres, id);
  return RTNORM;
}

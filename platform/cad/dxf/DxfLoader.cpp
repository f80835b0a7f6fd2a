#include "platform/cad/dxf/DxfLoader.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/base/HandOver.h"
#include "platform/cad/db/Audit.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/ComplexEntity.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfObjectTags.h"
#include "platform/win/CodePage.h"

namespace ov {

namespace {

// The object behind an id as class T, or null (none, or another class).
template <class T>
T* objectAt(AcDbObjectId id) {
  db::ObjectStub* s = id.stub();
  return s && s->object ? T::cast(s->object.get()) : nullptr;
}

// The tables in the order they are read: applications first (extended data
// of any record names them), linetypes before the layers that name them.
const char* const kTableOrder[] = {"APPID", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                   "UCS",   "VPORT", "DIMSTYLE", "BLOCK_RECORD"};

AcDbObjectId tableIdOf(const AcDbDatabase& db, const std::string& name) {
  const std::string n = utf8Upper(name);
  if (n == "APPID") return db.regAppTableId();
  if (n == "LTYPE") return db.linetypeTableId();
  if (n == "LAYER") return db.layerTableId();
  if (n == "STYLE") return db.textStyleTableId();
  if (n == "VIEW") return db.viewTableId();
  if (n == "UCS") return db.UCSTableId();
  if (n == "VPORT") return db.viewportTableId();
  if (n == "DIMSTYLE") return db.dimStyleTableId();
  if (n == "BLOCK_RECORD") return db.blockTableId();
  return {};
}

// The first value of a code among a group's tags, or null.
const DxfTag* firstOf(const DxfTagGroup& g, int code) {
  for (const DxfTag& t : g.tags)
    if (t.code == code) return &t;
  return nullptr;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) {
    if (!out.empty()) out += "; ";
    out += t;
  }
  return out;
}

// The block name of a BLOCK group; files of release 12 spell the spaces
// with '$'.
std::string blockNameOf(const DxfTagGroup& g) {
  const DxfTag* name = firstOf(g, 2);
  if (!name) return {};
  const std::string upper = utf8Upper(name->text);
  if (upper == "$MODEL_SPACE") return "*Model_Space";
  if (upper == "$PAPER_SPACE") return "*Paper_Space";
  return name->text;
}

// A dimension style carries its handle in group 105; its group 5 is the
// name of the arrow block in files of release 12, not a handle.
void dimStyleHandle(db::TagList& tags) {
  if (std::none_of(tags.begin(), tags.end(), [](const db::Tag& t) { return t.code == 105; })) return;
  std::erase_if(tags, [](const db::Tag& t) { return t.code == 5; });
  for (db::Tag& t : tags) {
    if (t.code != 105) continue;
    t.code = 5;
    t.kind = db::TagKind::Handle;
    return;
  }
}

// Header values never refer by id: handles stay handles.
db::TagList headerValues(const DxfTagGroup& g, AcDbDatabase& db) {
  db::TagList out;
  for (std::size_t i = 1; i < g.tags.size(); ++i) {
    const DxfTag& t = g.tags[i];
    out.push_back(t.kind == DxfKind::Handle ? db::Tag::handle(t.code, t.handle()) : dxfToDbTag(t, db));
  }
  return out;
}

}  // namespace

DxfLoader::DxfLoader(AcDbDatabase& db, DxfNotes& notes) : db_(db), notes_(notes) {}

DxfLoader::~DxfLoader() {
  endComplex(false);
  closeRecord();
}

bool DxfLoader::load(DxfSections& sections, std::string& error, const Resume& resume) {
  auto* blocks = objectAt<AcDbSymbolTable>(db_.blockTableId());
  if (!blocks || !blocks->ovRecords().empty()) {
    error = "the drawing to read into is not empty (make it with buildDefaultDrawing false)";
    return false;
  }
  const bool paused = sections.paused && resume;
  if (!paused) noteUnknownSections(sections);
  // Cycles of blocks are found by the audit at the end, in one pass.
  struct Reading {
    AcDbDatabase& db;
    explicit Reading(AcDbDatabase& d) : db(d) { db.ovSetReading(true); }
    ~Reading() { db.ovSetReading(false); }
  } reading(db_);
  if (const DxfSection* s = sections.find("CLASSES")) readClasses(*s);
  assignTableHandles(sections);
  // Paused, the named-object dictionary's section is not read yet: its
  // handle is given once it is, and the notes are put in the order of a
  // read that knew it from the start.
  DxfNotes before;
  if (paused)
    before = std::exchange(notes_, DxfNotes());
  else
    assignDictionaryHandle(sections);
  if (const DxfSection* s = sections.find("TABLES")) readTables(*s);
  ensureStandardRecords();
  if (const DxfSection* s = sections.find("HEADER")) readHeader(*s);
  if (const DxfSection* s = sections.find("BLOCKS")) {
    makeBlockRecords(*s);
    readBlocks(*s);
  }
  if (paused) {
    // The paused section is the first of the entities.
    DxfTagReader::Mark boundary;
    boundary.pos = DxfSection::kOpenEnd;
    try {
      readEntities(sections, *sections.find("ENTITIES"), &boundary);
    } catch (const DxfError&) {
      // A read of all sections first met what follows before this.
      resume(nullptr);
      putPausedNotesInOrder(sections, before);
      throw;
    }
    resume(boundary.pos == DxfSection::kOpenEnd ? nullptr : &boundary);
    putPausedNotesInOrder(sections, before);
  } else if (const DxfSection* s = sections.find("ENTITIES")) {
    readEntities(sections, *s);
  }
  if (const DxfSection* s = sections.find("OBJECTS")) readObjects(sections, *s);
  db_.ovSetReading(false);
  finish();
  return true;
}

void DxfLoader::putPausedNotesInOrder(const DxfSections& sections, const DxfNotes& before) {
  DxfNotes after = std::exchange(notes_, DxfNotes());
  noteUnknownSections(sections);
  notes_.append(before);
  assignDictionaryHandle(sections);
  notes_.append(after);
}

void DxfLoader::noteUnknownSections(const DxfSections& sections) {
  for (const DxfSection& s : sections.sections) {
    static const char* const kKnown[] = {"HEADER",   "CLASSES", "TABLES",         "BLOCKS",
                                         "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"};
    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return s.name == k; }) ==
        std::end(kKnown))
      note(s.line, "unknown section " + s.name + " skipped");
  }
}

// ---- classes, skeleton, tables, header ------------------------------------------

void DxfLoader::readClasses(const DxfSection& section) {
  for (const DxfTagGroup& g : section.groups) {
    if (g.type() != "CLASS") continue;
    DxfClassInfo c;
    for (const DxfTag& t : g.tags) {
      switch (t.code) {
        case 1:
          c.dxfName = t.text;
          break;
        case 2:
          c.cppName = t.text;
          break;
        case 3:
          c.appName = t.text;
          break;
        case 90:
          c.proxyFlags = static_cast<int>(t.integer);
          break;
        case 280:
          c.wasProxy = static_cast<int>(t.integer);
          break;
        case 281:
          c.isEntity = t.integer != 0;
          break;
        default:
          break;
      }
    }
    if (!c.dxfName.empty()) classes_[c.dxfName] = c;
  }
}

void DxfLoader::takeHandle(AcDbObjectId id, AcDbHandle handle, const std::string& what, int line) {
  if (handle.isNull() || id.isNull()) return;
  const Acad::ErrorStatus es = db_.ovAssignHandle(id, handle);
  if (es != Acad::eOk)
    note(line, what + ": handle " + handle.text() + " is taken (" + Acad::errorStatusName(es) +
                   "); another one given");
}

void DxfLoader::assignTableHandles(const DxfSections& sections) {
  const DxfSection* tables = sections.find("TABLES");
  if (!tables) return;
  for (const DxfTagGroup& g : tables->groups) {
    if (g.type() != "TABLE") continue;
    const DxfTag* name = firstOf(g, 2);
    const DxfTag* handle = firstOf(g, 5);
    if (!name || !handle) continue;
    const AcDbObjectId id = tableIdOf(db_, name->text);
    if (id.isNull() || id.stub()->temporaryHandle == false) continue;  // unknown, or given already
    takeHandle(id, AcDbHandle(handle->handle()), "table " + name->text, g.line());
  }
}

void DxfLoader::assignDictionaryHandle(const DxfSections& sections) {
  const DxfSection* objects = sections.find("OBJECTS");
  if (!objects) return;
  // The first object of objects read later is read here on its own; its
  // notes are those readObjects gives when it reads it again.
  DxfNotes readAgain;
  DxfSectionGroups groups(sections, *objects, readAgain);
  const DxfTagGroup* first = groups.next();
  if (first && first->type() == "DICTIONARY") {
    const DxfTagGroup& g = *first;
    if (const DxfTag* handle = firstOf(g, 5))
      takeHandle(db_.namedObjectsDictionaryId(), AcDbHandle(handle->handle()), "named-object dictionary",
                 g.line());
  } else {
    remark(objects->line, "OBJECTS does not begin with the named-object dictionary");
  }
}

void DxfLoader::readTables(const DxfSection& section) {
  // The runs of the section: a TABLE head and the records up to ENDTAB.
  struct Run {
    std::string name;
    const DxfTagGroup* head = nullptr;
    std::vector<const DxfTagGroup*> records;
  };
  std::vector<Run> runs;
  bool inTable = false;
  for (const DxfTagGroup& g : section.groups) {
    if (g.type() == "TABLE") {
      const DxfTag* name = firstOf(g, 2);
      runs.push_back(Run{name ? utf8Upper(name->text) : std::string(), &g, {}});
      inTable = true;
      continue;
    }
    if (g.type() == "ENDTAB") {
      inTable = false;
      continue;
    }
    if (!inTable) {
      note(g.line(), g.type() + " outside a table skipped");
      continue;
    }
    runs.back().records.push_back(&g);
  }
  for (const char* name : kTableOrder) {
    for (const Run& run : runs) {
      if (run.name != name) continue;
      const AcDbObjectId tableId = tableIdOf(db_, run.name);
      applyToResident(tableId, *run.head);
      auto* table = objectAt<AcDbSymbolTable>(tableId);
      for (const DxfTagGroup* g : run.records) {
        std::unique_ptr<AcDbObject> obj = build(*g, Place::Table, parts_);
        if (!obj) continue;
        auto* record = AcDbSymbolTableRecord::cast(obj.get());
        if (!record || !record->isKindOf(table->ovRecordClass())) {
          note(g->line(), g->type() + " in table " + run.name + " skipped");
          continue;
        }
        const std::string name = record->ovName();
        if (!findRecord(tableId, name).isNull()) {
          note(g->line(), run.name + " " + name + " is there twice; the second one skipped");
          continue;
        }
        AcDbObjectId id;
        AcDbObject* added = handOver(std::move(obj), [&](AcDbObject* raw) {
          db_.ovAdd(id, raw, tableId);
          return !id.isNull();
        });
        if (!added) continue;
        added->close();
        table->ovAppendRecord(id);
        indexRecord(tableId, name, id);
        ++objects_;
      }
    }
  }
  for (const Run& run : runs) {
    if (std::find_if(std::begin(kTableOrder), std::end(kTableOrder),
                     [&](const char* n) { return run.name == n; }) == std::end(kTableOrder))
      note(run.head->line(), "unknown table \"" + run.name + "\" skipped");
  }
}

AcDbObjectId DxfLoader::addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record,
                                  const std::string& name) {
  auto* table = objectAt<AcDbSymbolTable>(tableId);
  record->setName(name.c_str());
  AcDbObjectId id;
  db_.ovAdd(id, record, tableId);
  if (id.isNull()) {
    delete record;
    return id;
  }
  record->close();
  table->ovAppendRecord(id);
  indexRecord(tableId, name, id);
  return id;
}

AcDbObjectId DxfLoader::findRecord(AcDbObjectId tableId, const std::string& name) const {
  auto table = names_.find(tableId.stub());
  if (table == names_.end()) return {};
  auto it = table->second.find(utf8Upper(name));
  return it == table->second.end() ? AcDbObjectId() : it->second;
}

void DxfLoader::indexRecord(AcDbObjectId tableId, const std::string& name, AcDbObjectId id) {
  names_[tableId.stub()].emplace(utf8Upper(name), id);
}

void DxfLoader::ensureStandardRecords() {
  std::string made;
  auto ensure = [&](AcDbObjectId tableId, const char* what, const char* name, auto make) {
    if (!findRecord(tableId, name).isNull()) return;
    addRecord(tableId, make(), name);
    made += (made.empty() ? "" : ", ") + std::string(what) + " " + name;
  };
  ensure(db_.regAppTableId(), "application", "ACAD", [] { return new AcDbRegAppTableRecord(); });
  ensure(db_.linetypeTableId(), "linetype", "ByBlock", [] { return new AcDbLinetypeTableRecord(); });
  ensure(db_.linetypeTableId(), "linetype", "ByLayer", [] { return new AcDbLinetypeTableRecord(); });
  ensure(db_.linetypeTableId(), "linetype", "Continuous", [] {
    auto* r = new AcDbLinetypeTableRecord();
    r->setComments("Solid line");
    return r;
  });
  ensure(db_.layerTableId(), "layer", "0", [this] {
    auto* r = new AcDbLayerTableRecord();
    r->setLinetypeObjectId(db_.continuousLinetype());
    return r;
  });
  ensure(db_.textStyleTableId(), "text style", "Standard", [] { return new AcDbTextStyleTableRecord(); });
  ensure(db_.dimStyleTableId(), "dimension style", "Standard", [] { return new AcDbDimStyleTableRecord(); });
  ensure(db_.blockTableId(), "block", "*Model_Space", [] { return new AcDbBlockTableRecord(); });
  ensure(db_.blockTableId(), "block", "*Paper_Space", [] { return new AcDbBlockTableRecord(); });
  if (!made.empty()) remark(0, "standard records missing; made: " + made);
  modelSpace_ = db_.modelSpaceId();
  paperSpace_ = db_.paperSpaceId();
}

void DxfLoader::readHeader(const DxfSection& section) {
  for (const DxfTagGroup& g : section.groups) {
    const std::string& name = g.type();
    if (g.tags.size() < 2) {
      note(g.line(), "header variable " + name + " without a value skipped");
      continue;
    }
    const db::TagList values = headerValues(g, db_);
    if (db::setHeaderFromFile(db_, name, values)) continue;
    if (makeNamedRecord(name, values.front()) && db::setHeaderFromFile(db_, name, values)) {
      remark(g.line(),
             "header variable " + name + " names " + values.front().text + "; made with default settings");
      continue;
    }
    note(g.line(), "header variable " + name + " names no record; default kept");
  }
}

bool DxfLoader::makeNamedRecord(const std::string& variable, const db::Tag& value) {
  const std::string n = utf8Upper(variable);
  if (value.kind != db::TagKind::String || !AcDbSymbolTableRecord::ovIsValidName(value.text, false))
    return false;
  AcDbObjectId id;
  if (n == "$DIMSTYLE")
    id = addRecord(db_.dimStyleTableId(), new AcDbDimStyleTableRecord(), value.text);
  else if (n == "$TEXTSTYLE")
    id = addRecord(db_.textStyleTableId(), new AcDbTextStyleTableRecord(), value.text);
  else if (n == "$CLAYER")
    id = addRecord(db_.layerTableId(), new AcDbLayerTableRecord(), value.text);
  if (auto* layer = objectAt<AcDbLayerTableRecord>(id)) layer->setLinetypeObjectId(db_.continuousLinetype());
  return !id.isNull();
}

// ---- objects ----------------------------------------------------------------------

void DxfLoader::ensureApps(const db::TagList& xdata, int line) {
  for (const db::Tag& t : xdata) {
    if (t.code != 1001 || t.kind != db::TagKind::String || t.text.empty()) continue;
    // Objects of a drawing mostly carry one application's data: the one
    // found last is not looked up again (records are only added here).
    if (t.text == lastApp_) continue;
    if (!findRecord(db_.regAppTableId(), t.text).isNull()) {
      lastApp_ = t.text;
      continue;
    }
    if (!AcDbSymbolTableRecord::ovIsValidName(t.text, false)) continue;  // refused with the data below
    addRecord(db_.regAppTableId(), new AcDbRegAppTableRecord(), t.text);
    remark(line, "application " + t.text + " of extended data registered");
  }
}

std::unique_ptr<AcDbObject> DxfLoader::build(const DxfTagGroup& g, Place place, db::ObjectParts& parts) {
  dxfToDbTags(g.tags, db_, tags_);
  if (g.type() == "DIMSTYLE") dimStyleHandle(tags_);
  db::splitObjectTags(std::move(tags_), parts);
  if (parts.type == "VERTEX" && complex_) db::fitVertexFlags(complex_, parts.body);
  const std::string& type = parts.type;

  std::unique_ptr<AcDbObject> obj;
  // What the class table reads: everything but the extended data (set
  // below, once its applications are registered).
  const bool hasXData = std::exchange(parts.hasXData, false);
  const db::ObjectParts* fields = &parts;
  db::ObjectParts common;  // of an object of an unknown class
  const db::ClassTable* table = db::tableForDxfName(type, parts.body);
  if (table && table->factory) {
    obj.reset(table->create());
  } else {
    if (place == Place::Table) {
      note(g.line(), "unknown record type " + type + " skipped");
      return nullptr;
    }
    DxfKeptData kept;
    auto cls = classes_.find(type);
    if (cls != classes_.end()) kept.cls = cls->second;
    kept.cls.dxfName = type;
    const bool entity = place == Place::Block || place == Place::Entities;
    kept.cls.isEntity = entity;
    // An entity's common groups go to the entity; the rest is kept.
    common.body = parts.body;
    auto rest = common.body.begin();
    if (entity) {
      rest = std::find_if(common.body.begin(), common.body.end(),
                          [](const db::Tag& t) { return t.code == 100 && t.text != "AcDbEntity"; });
    }
    kept.groups.assign(rest, common.body.end());
    common.body.erase(rest, common.body.end());
    fields = &common;
    if (entity) {
      auto* e = new DxfUnknownEntity();
      e->setKept(std::move(kept));
      obj.reset(e);
    } else {
      auto* o = new DxfUnknownObject();
      o->setKept(std::move(kept));
      obj.reset(o);
    }
    remark(g.line(), "unknown " + std::string(entity ? "entity " : "object ") + type + " kept as read");
  }

  db::FieldContext ctx;
  ctx.database = &db_;
  ctx.target = db::TagTarget::File;
  ctx.createMissingLayers = true;
  ctx.repairReferences = true;
  const bool applied = db::applyObjectTags(*obj, *fields, ctx, false);
  parts.hasXData = hasXData;
  return finishBuild(std::move(obj), parts, parts.xdata, applied, ctx, g.line());
}

std::unique_ptr<AcDbObject> DxfLoader::finishBuild(std::unique_ptr<AcDbObject> obj, db::ObjectParts& parts,
                                                   const db::TagList& xdata, bool applied,
                                                   db::FieldContext& ctx, int line) {
  const std::string& type = parts.type;
  if (!applied) {
    note(line, type + " skipped: " + joined(ctx.problems));
    return nullptr;
  }
  noteProblems(line, type, ctx);
  if (parts.hasXData) {
    ensureApps(xdata, line);
    const Acad::ErrorStatus es = obj->ovSetXData(xdata, false);
    if (es != Acad::eOk)
      note(line, "extended data of " + type + " dropped (" + Acad::errorStatusName(es) + ")");
  }
  obj->ovSetExtensionDictionary(parts.xdict);
  obj->ovSetPersistentReactors(parts.reactors);
  if (parts.handle.isNull()) {
    ++withoutHandle_;
  } else {
    AcDbObjectId existing;
    if (db_.getAcDbObjectId(existing, false, parts.handle) == Acad::eOk && existing.stub()->object) {
      note(line, type + ": handle " + parts.handle.text() + " is taken; another one given");
    } else {
      if (!AcDbDatabase::ovIsAssignableHandle(parts.handle))
        note(line, type + ": handle " + parts.handle.text() +
                       " is beyond the handles a drawing gives; another one given");
      obj->ovSetWantedHandle(parts.handle);
    }
  }
  return obj;
}

void DxfLoader::noteProblems(int line, const std::string& type, const db::FieldContext& ctx) {
  for (const std::string& r : ctx.remarks) remark(line, type + ": " + r);
  // Groups the class does not keep are many in files of richer writers:
  // one remark per object names them all.
  std::string ignored;
  for (const std::string& p : ctx.problems) {
    const std::size_t used = p.find(" is not used by ");
    if (p.rfind("group ", 0) == 0 && used != std::string::npos) {
      ignored += (ignored.empty() ? "" : ", ") + p.substr(6, used - 6);
      continue;
    }
    note(line, type + ": " + p);
  }
  if (!ignored.empty()) remark(line, type + ": groups not kept: " + ignored);
}

void DxfLoader::applyToResident(AcDbObjectId id, const DxfTagGroup& g) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return;
  const db::ObjectParts parts = db::splitObjectTags(dxfToDbTags(g.tags, db_));
  db::ObjectParts fields = parts;
  fields.xdata.clear();
  fields.hasXData = false;
  db::FieldContext ctx;
  ctx.database = &db_;
  ctx.target = db::TagTarget::File;
  ctx.repairReferences = true;
  db::applyObjectTags(*obj, fields, ctx, false);
  noteProblems(g.line(), g.type(), ctx);
  if (parts.hasXData) {
    ensureApps(parts.xdata, g.line());
    if (obj->ovSetXData(parts.xdata, false) != Acad::eOk)
      note(g.line(), "extended data of " + g.type() + " dropped");
  }
  if (!parts.xdict.isNull()) obj->ovSetExtensionDictionary(parts.xdict);
  if (!parts.reactors.empty()) obj->ovSetPersistentReactors(parts.reactors);
  obj->close();
}

// ---- blocks and entities -------------------------------------------------------------

void DxfLoader::makeBlockRecords(const DxfSection& section) {
  for (const DxfTagGroup& g : section.groups) {
    if (g.type() != "BLOCK") continue;
    const std::string name = blockNameOf(g);
    if (!AcDbSymbolTableRecord::ovIsValidName(name, true)) continue;
    if (!findRecord(db_.blockTableId(), name).isNull()) continue;
    addRecord(db_.blockTableId(), new AcDbBlockTableRecord(), name);
    remark(g.line(), "block " + name + " has no BLOCK_RECORD; made");
  }
}

void DxfLoader::readBlocks(const DxfSection& section) {
  AcDbObjectId record;  // the block being read; null outside BLOCK ... ENDBLK
  std::unordered_set<const db::ObjectStub*> done;
  bool skipping = false;
  for (const DxfTagGroup& g : section.groups) {
    const std::string& type = g.type();
    if (type == "BLOCK") {
      endComplex(false);
      if (!record.isNull()) note(g.line(), "block before ENDBLK of the previous one");
      const std::string name = blockNameOf(g);
      record = name.empty() ? AcDbObjectId() : findRecord(db_.blockTableId(), name);
      skipping = record.isNull() || done.count(record.stub()) > 0;
      if (skipping) {
        note(g.line(), record.isNull() ? "BLOCK without a usable name skipped"
                                       : "block " + name + " defined twice; the second one skipped");
        record = AcDbObjectId();
        continue;
      }
      done.insert(record.stub());
      auto* btr = objectAt<AcDbBlockTableRecord>(record);
      const AcDbObjectId begin = btr->ovBlockBeginId();
      const DxfTag* handle = firstOf(g, 5);
      if (handle) takeHandle(begin, AcDbHandle(handle->handle()), "BLOCK " + name, g.line());
      applyToResident(begin, g);
      if (auto* marker = objectAt<AcDbBlockBegin>(begin)) {
        // The BLOCK's data belongs to the record (the marker shows it).
        btr->ovTakeBlockData(*marker);
      }
      ++objects_;
      continue;
    }
    if (type == "ENDBLK") {
      endComplex(false);
      if (record.isNull()) {
        if (!skipping) note(g.line(), "ENDBLK without BLOCK skipped");
        skipping = false;
        continue;
      }
      auto* btr = objectAt<AcDbBlockTableRecord>(record);
      const DxfTag* handle = firstOf(g, 5);
      if (handle) takeHandle(btr->ovBlockEndId(), AcDbHandle(handle->handle()), "ENDBLK", g.line());
      applyToResident(btr->ovBlockEndId(), g);
      ++objects_;
      record = AcDbObjectId();
      continue;
    }
    if (skipping) continue;
    if (record.isNull()) {
      note(g.line(), type + " outside a block definition skipped");
      continue;
    }
    readEntity(g, record, false);
  }
  endComplex(false);
  closeRecord();
  if (!record.isNull()) note(0, "last block definition ends without ENDBLK");
}

void DxfLoader::readEntities(const DxfSections& sections, const DxfSection& section,
                             DxfTagReader::Mark* boundary) {
  DxfSectionGroups groups(sections, section, notes_);
  // No entity read makes a linetype: the record entities without one take
  // is found once.
  byLayerLinetype_ = db_.byLayerLinetype();
  if (!groups.streamed()) {
    while (const DxfTagGroup* g = groups.next()) readEntity(*g, AcDbObjectId(), true);
  } else {
    while (DxfTag* head = groups.startObject()) {
      if (const db::ClassTable* table = directTable(head->text))
        readEntityDirect(groups, *head, *table);
      else
        readEntity(*groups.restOfObject(), AcDbObjectId(), true);
    }
  }
  endComplex(false);
  closeRecord();
  if (boundary) groups.boundary(boundary->pos, boundary->line);
}

const db::ClassTable* DxfLoader::directTable(const std::string& type) {
  // A drawing has few types: the last one met is asked first.
  for (auto it = directClasses_.rbegin(); it != directClasses_.rend(); ++it)
    if (it->type == type) return it->table;
  const db::ClassTable* table = db::dxfNameNeedsBody(type) ? nullptr : db::tableForDxfName(type);
  if (table && table->factory) {
    const std::unique_ptr<AcDbObject> sample(table->create());
    const auto* entity = AcDbEntity::cast(sample.get());
    const bool free = entity && !AcDbBlockBegin::cast(entity) && !AcDbBlockEnd::cast(entity) &&
                      !AcDbVertex::cast(entity) && !AcDbAttribute::cast(entity) &&
                      !AcDbSequenceEnd::cast(entity) && !AcDbBlockReference::cast(entity) &&
                      !db::isComplexHeader(entity, {});
    if (!free) table = nullptr;
  } else {
    table = nullptr;
  }
  directClasses_.push_back(DirectClass{type, table});
  return table;
}

void DxfLoader::readEntityDirect(DxfSectionGroups& groups, DxfTag& head, const db::ClassTable& table) {
  endComplex(false);
  const int line = head.line;
  // Every group of the entity is read before any is applied, as for a
  // group: what the values' repairs note comes before what the fields note.
  std::size_t tagCount = 0, xdataCount = 0;
  const auto slot = [](db::TagList& list, std::size_t& count) -> db::Tag& {
    if (count == list.size()) list.emplace_back();
    return list[count++];
  };
  dxfTakeDbTag(head, db_, slot(directTags_, tagCount));
  bool hasXData = false;  // from the first -3 or 1001 on every group is extended data
  while (DxfTag* t = groups.nextOfObject()) {
    if (t->code == -3 || t->code == 1001) hasXData = true;
    if (!hasXData) {
      dxfTakeDbTag(*t, db_, slot(directTags_, tagCount));
    } else if (t->code != -3) {
      dxfTakeDbTag(*t, db_, slot(directXData_, xdataCount));
    }
  }
  directXData_.resize(xdataCount);

  db::ObjectParts& parts = parts_;
  db::ObjectTagSplitter split(parts);
  std::unique_ptr<AcDbObject> obj(table.create());
  db::FieldContext ctx;
  ctx.database = &db_;
  ctx.target = db::TagTarget::File;
  ctx.createMissingLayers = true;
  ctx.repairReferences = true;
  db::TableReader fields(table, *obj, ctx);
  bool applied = true;
  bool paper = false;
  for (std::size_t i = 0; i < tagCount; ++i) {
    db::Tag& t = directTags_[i];
    if (split.place(t) != db::ObjectTagSplitter::Place::Body) continue;
    if (t.code == 67 && t.isInteger() && t.n == 1) paper = true;
    if (applied) applied = fields.take(t);
  }
  if (applied) applied = fields.finish();
  parts.hasXData = hasXData;
  const std::string type = parts.type;
  obj = finishBuild(std::move(obj), parts, directXData_, applied, ctx, line);
  if (!obj) return;
  auto* entity = AcDbEntity::cast(obj.get());
  freeClass_ = entity->isA();
  // What the database gives an entity that names no linetype when it is
  // added, without asking the table by name for each.
  if (entity->linetypeId().isNull() && !byLayerLinetype_.isNull())
    entity->setLinetype(byLayerLinetype_, false);
  placeEntity(std::move(obj), entity, AcDbObjectId(), true, parts.owner, paper, false, type, line);
}

Acad::ErrorStatus DxfLoader::append(AcDbObjectId recordId, AcDbEntity* entity, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (recordId != openRecordId_) {
    closeRecord();
    const Acad::ErrorStatus opened = acdbOpenObject(openRecord_, recordId, AcDb::kForWrite);
    if (opened != Acad::eOk) {
      openRecord_ = nullptr;
      return opened;
    }
    openRecordId_ = recordId;
  }
  Acad::ErrorStatus es = openRecord_->appendAcDbEntity(id, entity);
  if (es == Acad::eHandleInUse) {
    entity->ovSetWantedHandle(AcDbHandle());
    es = openRecord_->appendAcDbEntity(id, entity);
  }
  if (!id.isNull()) return Acad::eOk;
  return es == Acad::eOk ? Acad::eInvalidInput : es;
}

void DxfLoader::closeRecord() {
  if (openRecord_) openRecord_->close();
  openRecord_ = nullptr;
  openRecordId_ = AcDbObjectId();
}

void DxfLoader::readEntity(const DxfTagGroup& g, AcDbObjectId recordId, bool chooseSpaceByFile) {
  const std::string& type = g.type();
  if (type == "VERTEX" || type == "ATTRIB" || type == "SEQEND") {
    readSubEntity(g);
    return;
  }
  endComplex(false);
  db::ObjectParts& parts = parts_;
  std::unique_ptr<AcDbObject> obj = build(g, chooseSpaceByFile ? Place::Entities : Place::Block, parts);
  if (!obj) return;
  auto* entity = AcDbEntity::cast(obj.get());
  // Drawings hold many entities of few classes: a class found to stand on
  // its own is not asked again.
  const bool misplaced =
      !entity || (entity->isA() != freeClass_ &&
                  (AcDbBlockBegin::cast(entity) || AcDbBlockEnd::cast(entity) || AcDbVertex::cast(entity) ||
                   AcDbAttribute::cast(entity) || AcDbSequenceEnd::cast(entity)));
  if (misplaced) {
    note(g.line(), type + " is no entity of its own; skipped");
    return;
  }
  freeClass_ = entity->isA();
  const bool paper = std::any_of(parts.body.begin(), parts.body.end(),
                                 [](const db::Tag& t) { return t.code == 67 && t.isInteger() && t.n == 1; });
  placeEntity(std::move(obj), entity, recordId, chooseSpaceByFile, parts.owner, paper,
              db::isComplexHeader(entity, parts.body), type, g.line());
}

void DxfLoader::placeEntity(std::unique_ptr<AcDbObject> obj, AcDbEntity* entity, AcDbObjectId recordId,
                            bool chooseSpaceByFile, AcDbObjectId ownerId, bool paper, bool complex,
                            const std::string& type, int line) {
  if (chooseSpaceByFile) {
    // The owner the file names when it is a space, else group 67 decides.
    auto* owner = objectAt<AcDbBlockTableRecord>(ownerId);
    if (owner && owner->ovIsSpace())
      recordId = ownerId;
    else
      recordId = paper ? paperSpace_ : modelSpace_;
  }
  AcDbObjectId id;
  Acad::ErrorStatus es = Acad::eOk;
  if (!handOver(std::move(obj),
                [&](AcDbObject*) { return (es = append(recordId, entity, id)) == Acad::eOk; })) {
    note(line, type + " could not be added (" + Acad::errorStatusName(es) + "); skipped");
    return;
  }
  ++objects_;
  if (complex) {
    complex_ = entity;  // stays open for write until its SEQEND
    complexLine_ = line;
    return;
  }
  entity->close();
}

void DxfLoader::readSubEntity(const DxfTagGroup& g) {
  const std::string& type = g.type();
  if (!complex_) {
    note(g.line(), type + " without its POLYLINE or INSERT skipped");
    return;
  }
  if (type == "SEQEND") {
    if (const DxfTag* handle = firstOf(g, 5)) {
      AcDbObjectIdArray owned;
      complex_->ovOwnedObjects(owned);
      for (AcDbObjectId id : owned)
        if (objectAt<AcDbSequenceEnd>(id)) takeHandle(id, AcDbHandle(handle->handle()), "SEQEND", g.line());
    }
    endComplex(true);
    return;
  }
  std::unique_ptr<AcDbObject> obj = build(g, Place::Block, parts_);
  if (!obj) return;
  auto* sub = AcDbEntity::cast(obj.get());
  const Acad::ErrorStatus es = sub ? db::appendSubEntity(complex_, sub) : Acad::eWrongObjectType;
  if (es != Acad::eOk) {
    note(g.line(), type + " does not fit the entity before it (" + Acad::errorStatusName(es) + "); skipped");
    return;
  }
  obj.release();  // the database owns it now
  ++objects_;
}

void DxfLoader::endComplex(bool seqendSeen) {
  if (!complex_) return;
  if (!seqendSeen) note(complexLine_, std::string(complex_->isA()->dxfName()) + " ends without SEQEND");
  complex_->close();
  complex_ = nullptr;
}

// ---- objects section and the finish -------------------------------------------------

namespace {

// Whether the object is one that no dictionary holds as an entry.
bool holdsNoEntries(AcDbObjectId id) {
  const AcDbObject* obj = id.stub() ? id.stub()->object.get() : nullptr;
  return obj && (AcDbEntity::cast(obj) || AcDbSymbolTableRecord::cast(obj) || AcDbSymbolTable::cast(obj));
}

}  // namespace

void DxfLoader::readObjects(const DxfSections& sections, const DxfSection& section) {
  DxfSectionGroups groups(sections, section, notes_);
  bool first = true;
  while (const DxfTagGroup* group = groups.next()) {
    const DxfTagGroup& g = *group;
    if (first && g.type() == "DICTIONARY") {
      first = false;
      applyToResident(db_.namedObjectsDictionaryId(), g);
      ++objects_;
      continue;
    }
    first = false;
    db::ObjectParts& parts = parts_;
    std::unique_ptr<AcDbObject> obj = build(g, Place::Objects, parts);
    if (!obj) continue;
    if (AcDbEntity::cast(obj.get()) || AcDbSymbolTableRecord::cast(obj.get()) ||
        AcDbSymbolTable::cast(obj.get())) {
      note(g.line(), g.type() + " does not belong in OBJECTS; skipped");
      continue;
    }
    AcDbObjectId holder;
    if (!parts.handle.isNull() && db_.getAcDbObjectId(holder, false, parts.handle) == Acad::eOk &&
        !holdsNoEntries(holder))
      holder = AcDbObjectId();
    AcDbObjectId id;
    AcDbObject* added = handOver(std::move(obj), [&](AcDbObject* raw) {
      db_.ovAdd(id, raw, parts.owner);
      return !id.isNull();
    });
    if (!added) {
      note(g.line(), g.type() + " could not be added; skipped");
      continue;
    }
    added->close();
    if (!holder.isNull()) twins_.emplace_back(holder, id);
    ++objects_;
  }
}

void DxfLoader::retargetEntriesToTwins() {
  if (twins_.empty()) return;
  for (const auto& s : db_.ovStubs()) {
    auto* dict = s->object && !s->erased ? AcDbDictionary::cast(s->object.get()) : nullptr;
    if (!dict) continue;
    std::vector<AcDbDictionary::Entry> moved;
    for (const AcDbDictionary::Entry& entry : dict->ovEntries())
      for (const auto& [holder, twin] : twins_)
        if (entry.id == holder) moved.push_back({entry.key, twin});
    for (const AcDbDictionary::Entry& entry : moved) {
      dict->ovSetAtExisting(entry.key, entry.id);
      note(0, "entry " + entry.key +
                  " of a dictionary named a table, record or entity of the same handle; it names the object "
                  "of OBJECTS now (" +
                  entry.id.handle().text() + ")");
    }
  }
}

void DxfLoader::ensureLayouts() {
  AcDbObjectId groups, layouts;
  if (ovNamedDictionary(&db_, "ACAD_GROUP", groups, false) != Acad::eOk) {
    ovNamedDictionary(&db_, "ACAD_GROUP", groups, true);
    remark(0, "group dictionary missing; made");
  }
  if (ovNamedDictionary(&db_, "ACAD_LAYOUT", layouts, false) != Acad::eOk) {
    ovNamedDictionary(&db_, "ACAD_LAYOUT", layouts, true);
    remark(0, "layout dictionary missing; made");
  }
  auto* dict = objectAt<AcDbDictionary>(layouts);
  if (!dict) return;
  AcDbObjectId paperLayout;
  for (AcDbObjectId spaceId : {modelSpace_, paperSpace_}) {
    auto* space = objectAt<AcDbBlockTableRecord>(spaceId);
    if (!space) continue;
    auto* layout = objectAt<AcDbLayout>(space->getLayoutId());
    if (layout && dict->has(space->getLayoutId()) && layout->getBlockTableRecordId().isNull()) {
      // The space names a layout that lost its block (cut inside): linked again.
      layout->setBlockTableRecordId(spaceId);
      note(0, "layout of " + space->ovName() + " named no block; it names its space again");
    }
    if (layout && layout->getBlockTableRecordId() == spaceId && dict->has(space->getLayoutId())) {
      if (spaceId == paperSpace_) paperLayout = space->getLayoutId();
      continue;
    }
    const bool model = spaceId == modelSpace_;
    std::string name = model ? "Model" : "Layout1";
    for (int n = 2; dict->has(name.c_str()); ++n) name = "Layout" + std::to_string(n);
    auto* made = new AcDbLayout();
    made->setLayoutName(name.c_str());
    made->setTabOrder(model ? 0 : static_cast<int>(dict->numEntries()));
    made->setBlockTableRecordId(spaceId);
    AcDbObjectId id;
    db_.ovAdd(id, made, layouts);
    if (id.isNull()) {
      delete made;
      continue;
    }
    made->addPersistentReactor(layouts);
    made->close();
    dict->ovSetAtExisting(name, id);
    space->setLayoutId(id);
    if (!model) paperLayout = id;
    remark(0, "layout of " + space->ovName() + " missing; made");
  }
  // Every other layout belongs to the layout dictionary and has a paper
  // space block of its own that names it back. One that lost its block (a
  // file cut inside the layout) gets a new one: without it the saved layout
  // would name no block, which other readers refuse.
  for (const AcDbDictionary::Entry& entry : dict->ovEntries()) {
    auto* layout = objectAt<AcDbLayout>(entry.id);
    if (!layout) continue;
    if (layout->ownerId() != layouts) {
      layout->setOwnerId(layouts);
      note(0, "layout " + entry.key + " had another owner; the layout dictionary owns it");
    }
    std::string name;
    if (layout->getLayoutName(name) != Acad::eOk || name.empty()) {
      layout->setLayoutName(entry.key.c_str());
      note(0, "layout " + entry.key + " had no name; it takes its entry's");
    }
    const AcDbObjectId blockId = layout->getBlockTableRecordId();
    const auto* block = objectAt<AcDbBlockTableRecord>(blockId);
    if (block && block->getLayoutId() == entry.id) continue;
    if (block && block->getLayoutId().isNull() && blockId != modelSpace_) {
      // The block lost its back reference only.
      objectAt<AcDbBlockTableRecord>(blockId)->setLayoutId(entry.id);
      note(0, "block of layout " + entry.key + " did not name it; it does now");
      continue;
    }
    // The block that still names the layout takes it back; only a layout no
    // block names gets a new one.
    AcDbObjectId naming;
    if (auto* blocks = objectAt<AcDbSymbolTable>(db_.blockTableId()))
      for (AcDbObjectId candidate : blocks->ovRecords())
        if (auto* record = objectAt<AcDbBlockTableRecord>(candidate);
            record && candidate != modelSpace_ && record->getLayoutId() == entry.id) {
          naming = candidate;
          break;
        }
    if (!naming.isNull() && (!block || block->getLayoutId() != entry.id)) {
      layout->setBlockTableRecordId(naming);
      note(0,
           "layout " + entry.key + " named no block of its own; the block that names it is its block again");
      continue;
    }
    std::string blockName = "*Paper_Space0";
    for (int n = 1; !findRecord(db_.blockTableId(), blockName).isNull(); ++n)
      blockName = "*Paper_Space" + std::to_string(n);
    const AcDbObjectId made = addRecord(db_.blockTableId(), new AcDbBlockTableRecord(), blockName);
    if (made.isNull()) continue;
    objectAt<AcDbBlockTableRecord>(made)->setLayoutId(entry.id);
    layout->setBlockTableRecordId(made);
    note(0, "layout " + entry.key + " has no block of its own; " + blockName + " made");
  }
  // The paper space in use is the one named *Paper_Space; the header's
  // TILEMODE stays as the file says.
  if (!paperLayout.isNull()) {
    const db::Tag* tile = db_.header().find("$TILEMODE");
    const db::Tag keep = tile ? *tile : db::Tag::int16(70, 1);
    db_.ovSetCurrentLayout(paperLayout);
    db_.header().set("$TILEMODE", keep);
  }
}

void DxfLoader::finish() {
  ensureLayouts();
  // Header variables the file left out take their defaults.
  AcDbDatabase defaults(true, true);
  for (const db::HeaderVariable& v : defaults.header().all()) {
    if (db_.header().find(v.name)) continue;
    db::Tag value = v.value;
    if (value.kind == db::TagKind::Ref) {
      const std::string name = AcDbDatabase::ovRecordName(value.id);
      AcDbObjectId mine;
      if (value.code == 8) mine = db_.ovRecordId(db_.layerTableId(), name);
      if (value.code == 6) mine = db_.ovRecordId(db_.linetypeTableId(), name);
      if (value.code == 7) mine = db_.ovRecordId(db_.textStyleTableId(), name);
      if (value.code == 2) mine = db_.ovRecordId(db_.dimStyleTableId(), name);
      if (mine.isNull()) continue;
      value.id = mine;
    }
    db_.header().set(v.name, value);
  }
  if (withoutHandle_)
    remark(0, std::to_string(withoutHandle_) + " objects without a handle were given new ones");
  db_.ovFinishLoading();
  retargetEntriesToTwins();
  const db::AuditReport audit = db::audit(db_, true);
  for (const db::AuditFinding& f : audit.findings)
    note(0, "audit " + std::to_string(f.code) + " on " + f.handle.text() + ": " + f.text +
                (f.fixed ? " (fixed)" : ""));
}

}  // namespace ov

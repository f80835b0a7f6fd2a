#include "platform/cad/dxf/DxfWriter.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/HeaderVariables.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/dxf/DxfObjectTags.h"
#include "platform/cad/dxf/DxfTagWriter.h"
#include "platform/cad/dxf/DxfUnknown.h"

namespace ov {

namespace {

// Types every reader knows without a CLASSES entry.
bool isBuiltInType(const std::string& type) {
  static const std::set<std::string> kBuiltIn = {
      "3DFACE",     "3DSOLID",   "ARC",          "ATTDEF", "ATTRIB",   "BLOCK", "BODY",       "CIRCLE",
      "DIMENSION",  "ELLIPSE",   "ENDBLK",       "INSERT", "LEADER",   "LINE",  "MLINE",      "MTEXT",
      "POINT",      "POLYLINE",  "RAY",          "REGION", "SEQEND",   "SHAPE", "SOLID",      "SPLINE",
      "TEXT",       "TOLERANCE", "TRACE",        "VERTEX", "VIEWPORT", "XLINE", "DICTIONARY", "GROUP",
      "MLINESTYLE", "TABLE",     "BLOCK_RECORD", "LAYER",  "STYLE",    "LTYPE", "APPID",      "UCS",
      "VIEW",       "VPORT",     "DIMSTYLE"};
  return kBuiltIn.count(type) > 0;
}

class Writer {
 public:
  Writer(const AcDbDatabase& db, std::string& out) : db_(db), w_(out), groups_(w_) {}
  Writer(const AcDbDatabase& db, DxfTagWriter::Spill spill) : db_(db), w_(std::move(spill)), groups_(w_) {}

  // False when a spill failed or a number was not finite (why_ says which).
  bool run() {
    survey();
    header();
    if (const int code = w_.takeNonFiniteCode(); code >= 0 && why_.empty())
      why_ = "a header variable holds a number that is not finite (group code " + std::to_string(code) + ")";
    classes();
    tables();
    blocks();
    entities();
    objects();
    w_.writeString(0, "EOF");
    return w_.finish() && why_.empty();
  }

  // Empty unless a number was not finite: which object held it.
  const std::string& why() const { return why_; }

 private:
  void beginSection(const char* name) {
    w_.writeString(0, "SECTION");
    w_.writeString(2, name);
  }
  void endSection() { w_.writeString(0, "ENDSEC"); }

  static AcDbObject* objectOf(AcDbObjectId id) {
    const db::ObjectStub* s = id.stub();
    return s && !s->erased ? s->object.get() : nullptr;
  }

  // What the writer asks of an object's class, found once per class: a
  // drawing has a few dozen classes and may have millions of objects.
  struct ClassTraits {
    const AcRxClass* cls = nullptr;
    const db::ClassTable* table = nullptr;
    bool kept = false;  // read from a file and kept as it was (dxfKeptData)
    bool entity = false;
    bool symbolTable = false;
    bool symbolTableRecord = false;
    bool dimStyle = false;
  };

  ClassTraits traitsOf(const AcDbObject& obj) {
    const AcRxClass* cls = obj.isA();
    if (lastTraits_ < traits_.size() && traits_[lastTraits_].cls == cls) return traits_[lastTraits_];
    for (lastTraits_ = 0; lastTraits_ < traits_.size(); ++lastTraits_)
      if (traits_[lastTraits_].cls == cls) return traits_[lastTraits_];
    ClassTraits t;
    t.cls = cls;
    t.table = db::tableFor(obj);
    t.kept = dxfKeptData(obj) != nullptr;
    t.entity = AcDbEntity::cast(&obj) != nullptr;
    t.symbolTable = AcDbSymbolTable::cast(&obj) != nullptr;
    t.symbolTableRecord = AcDbSymbolTableRecord::cast(&obj) != nullptr;
    t.dimStyle = AcDbDimStyleTableRecord::cast(&obj) != nullptr;
    traits_.push_back(t);
    return t;
  }

  // Written when not erased and owned, up the owner chain, by the named-
  // object dictionary or a symbol table. Objects nobody owns are not saved.
  // Walks up the owners with a list of its own, so a long chain of owners
  // in a damaged drawing cannot exhaust the stack. The answers are kept per
  // slot (by its position in the database), so each chain is walked once;
  // an owner outside this database cannot be in its file: what it owns is
  // not saved.
  bool isWritten(AcDbObjectId id) {
    if (written_.empty()) written_.assign(db_.ovStubs().size(), kUnknown);
    chain_.clear();
    bool alive = false;
    for (AcDbObjectId at = id;; at = objectOf(at)->ownerId()) {
      const AcDbObject* obj = objectOf(at);
      if (!obj) break;
      const db::ObjectStub* stub = at.stub();
      const bool ours = stub->database() == &db_ && stub->index < written_.size();
      if (ours && written_[stub->index] != kUnknown) {
        alive = written_[stub->index] == kWritten;  // kVisiting: an ownership cycle ends here
        break;
      }
      if (at == db_.namedObjectsDictionaryId() || traitsOf(*obj).symbolTable) {
        alive = true;
        break;
      }
      if (!ours) break;
      written_[stub->index] = kVisiting;
      chain_.push_back(stub->index);
    }
    for (std::uint32_t index : chain_) written_[index] = alive ? kWritten : kNotWritten;
    return alive;
  }

  // One pass over every slot before anything is written: the handle seed,
  // the classes to list and the objects of the OBJECTS section. (The
  // objects of a large drawing lie far apart in memory, so each pass over
  // them all waits for memory at every object.)
  //
  // The seed written is the handle after the largest one in the file.
  // Handles of erased objects (and of objects an aborted transaction took
  // out) are not in the file, so a drawing that only differs in them gives
  // the same bytes, and a file read and written again keeps its seed.
  void survey() {
    const AcDbObjectId nod = db_.namedObjectsDictionaryId();
    std::uint64_t largest = 0;
    for (const auto& stub : db_.ovStubs()) {
      const AcDbObjectId id(stub.get());
      const AcDbObject* obj = objectOf(id);
      if (!obj) continue;
      const ClassTraits traits = traitsOf(*obj);
      listClass(*obj, traits);
      if (!isWritten(id)) continue;
      largest = std::max(largest, stub->handle);
      if (id != nod && !traits.entity && !traits.symbolTable && !traits.symbolTableRecord)
        objects_.emplace_back(stub->handle, id);
    }
    seed_ = largest + 1;
    std::sort(objects_.begin(), objects_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // Notes the class of an object for the CLASSES section: the class an
  // object read from a file kept, or its own unless every reader knows it.
  void listClass(const AcDbObject& obj, const ClassTraits& traits) {
    if (traits.kept) {
      const DxfKeptData* kept = dxfKeptData(obj);
      classes_.emplace(kept->cls.dxfName, kept->cls);
      return;
    }
    if (std::find(listed_.begin(), listed_.end(), traits.cls) != listed_.end()) return;
    listed_.push_back(traits.cls);
    const db::ClassTable* table = db::tableFor(obj);
    if (!table || table->dxfName.empty() || isBuiltInType(table->dxfName) || classes_.count(table->dxfName))
      return;
    DxfClassInfo c;
    c.dxfName = table->dxfName;
    c.cppName = obj.isA()->name();
    c.appName = "ObjectDBX Classes";
    c.isEntity = traits.entity;
    classes_.emplace(c.dxfName, c);
  }

  void header() {
    beginSection("HEADER");
    w_.writeString(9, "$ACADVER");
    w_.writeString(1, "AC1015");
    w_.writeString(9, "$DWGCODEPAGE");
    w_.writeString(3, "ANSI_1252");
    bool seedWritten = false;
    DxfTag tag;
    for (const db::HeaderVariable& v : db::headerForFile(db_)) {
      if (v.name == "$ACADVER" || v.name == "$DWGCODEPAGE") continue;
      if (v.name == "$HANDSEED") {
        seedWritten = true;
        w_.writeString(9, v.name);
        w_.writeHandle(5, seed_);
        continue;
      }
      if (!dbToDxfTag(v.value, tag)) continue;
      w_.writeString(9, v.name);
      w_.write(tag);
    }
    if (!seedWritten) {
      w_.writeString(9, "$HANDSEED");
      w_.writeHandle(5, seed_);
    }
    endSection();
  }

  void classes() {
    beginSection("CLASSES");
    for (const auto& [name, c] : classes_) {
      if (isBuiltInType(name)) continue;
      w_.writeString(0, "CLASS");
      w_.writeString(1, c.dxfName);
      w_.writeString(2, c.cppName.empty() ? c.dxfName : c.cppName);
      w_.writeString(3, c.appName.empty() ? "ObjectDBX Classes" : c.appName);
      w_.writeInt(90, c.proxyFlags);
      w_.writeInt(280, c.wasProxy);
      w_.writeInt(281, c.isEntity ? 1 : 0);
    }
    endSection();
  }

  // One object's groups through its class's table: straight into the text,
  // or, for the few classes whose groups the file arranges otherwise, as
  // tags rearranged first.
  void object(const AcDbObject& obj) {
    const ClassTraits traits = traitsOf(obj);
    writeObject(obj, traits);
    if (const int code = w_.takeNonFiniteCode(); code >= 0 && why_.empty()) {
      const std::string type = traits.kept    ? dxfKeptData(obj)->cls.dxfName
                               : traits.table ? traits.table->dxfName
                                              : std::string(obj.isA()->name());
      why_ = "the " + type + " with handle " + dxfFormatHandle(obj.handle().value()) +
             " holds a number that is not finite (group code " + std::to_string(code) + ")";
    }
  }

  void writeObject(const AcDbObject& obj, const ClassTraits& traits) {
    if (!traits.symbolTable && !traits.dimStyle && !traits.kept) {
      db::writeObjectTags(groups_, obj, traits.table, db::TagTarget::File);
      return;
    }
    db::TagList& tags = tags_;
    tags.clear();
    db::appendObjectTags(tags, obj, db::TagTarget::File);
    if (tags.empty()) return;
    if (traits.symbolTable) {
      // A table names its kind right after "0 TABLE", before its handle.
      auto kind = std::find_if(tags.begin(), tags.end(), [](const db::Tag& t) { return t.code == 2; });
      if (kind != tags.end()) std::rotate(tags.begin() + 1, kind, kind + 1);
    }
    if (traits.dimStyle) {
      for (db::Tag& t : tags) {
        if (t.code == 100) break;
        if (t.code == 5) t.code = 105;
      }
    }
    if (traits.kept) {
      const DxfKeptData* kept = dxfKeptData(obj);
      tags.front().text = kept->cls.dxfName;
      auto xdata = std::find_if(tags.begin(), tags.end(), [](const db::Tag& t) { return t.code == 1001; });
      tags.insert(xdata, kept->groups.begin(), kept->groups.end());
    }
    writeDbTags(w_, tags);
  }

  // An entity and what it owns: vertices or attributes and the SEQEND.
  void entity(AcDbObjectId id) {
    const AcDbObject* obj = objectOf(id);
    if (!obj) return;
    object(*obj);
    owned_.clear();
    obj->ovOwnedObjects(owned_);
    for (AcDbObjectId sub : owned_) {
      const AcDbObject* s = objectOf(sub);
      if (s && traitsOf(*s).entity) object(*s);
    }
  }

  void tables() {
    beginSection("TABLES");
    const AcDbObjectId order[] = {db_.viewportTableId(),  db_.linetypeTableId(), db_.layerTableId(),
                                  db_.textStyleTableId(), db_.viewTableId(),     db_.UCSTableId(),
                                  db_.regAppTableId(),    db_.dimStyleTableId(), db_.blockTableId()};
    for (AcDbObjectId tableId : order) {
      const auto* table = AcDbSymbolTable::cast(objectOf(tableId));
      if (!table) continue;
      object(*table);
      for (AcDbObjectId id : table->ovRecords())
        if (const AcDbObject* rec = objectOf(id)) object(*rec);
      w_.writeString(0, "ENDTAB");
    }
    endSection();
  }

  void blocks() {
    beginSection("BLOCKS");
    const AcDbObjectId model = db_.modelSpaceId(), paper = db_.paperSpaceId();
    const auto* table = AcDbSymbolTable::cast(objectOf(db_.blockTableId()));
    for (AcDbObjectId id : table ? table->ovRecords() : AcDbObjectIdArray()) {
      const auto* record = AcDbBlockTableRecord::cast(objectOf(id));
      if (!record) continue;
      if (const AcDbObject* begin = objectOf(record->ovBlockBeginId())) object(*begin);
      // The entities of model space and the paper space in use go to ENTITIES.
      if (id != model && id != paper)
        for (AcDbObjectId e : record->ovEntities()) entity(e);
      if (const AcDbObject* end = objectOf(record->ovBlockEndId())) object(*end);
    }
    endSection();
  }

  void entities() {
    beginSection("ENTITIES");
    for (AcDbObjectId space : {db_.modelSpaceId(), db_.paperSpaceId()}) {
      const auto* record = AcDbBlockTableRecord::cast(objectOf(space));
      if (!record) continue;
      for (AcDbObjectId e : record->ovEntities()) entity(e);
    }
    endSection();
  }

  void objects() {
    beginSection("OBJECTS");
    const AcDbObjectId nod = db_.namedObjectsDictionaryId();
    if (const AcDbObject* root = objectOf(nod)) object(*root);
    for (const auto& [handle, id] : objects_) object(*objectOf(id));
    endSection();
  }

  const AcDbDatabase& db_;
  DxfTagWriter w_;
  std::string why_;
  DxfGroupWriter groups_;  // into w_
  // What survey() found.
  std::uint64_t seed_ = 1;
  std::map<std::string, DxfClassInfo> classes_;                  // by DXF name: the same order every time
  std::vector<const AcRxClass*> listed_;                         // classes already looked at
  std::vector<std::pair<std::uint64_t, AcDbObjectId>> objects_;  // by handle

  db::TagList tags_;         // one object's tags, the list reused from object to object
  AcDbObjectIdArray owned_;  // what one entity owns
  std::vector<ClassTraits> traits_;
  std::size_t lastTraits_ = 0;
  // What isWritten found per slot, and its scratch list.
  enum : std::uint8_t { kUnknown, kVisiting, kWritten, kNotWritten };
  std::vector<std::uint8_t> written_;
  std::vector<std::uint32_t> chain_;
};

}  // namespace

bool appendDxfText(const AcDbDatabase& db, std::string& out, std::string* why) {
  out.reserve(out.size() + db.ovStubs().size() * 400);
  Writer writer(db, out);
  const bool ok = writer.run();
  if (why) *why = writer.why();
  return ok;
}

bool streamDxfText(const AcDbDatabase& db, const std::function<bool(std::string_view)>& sink,
                   std::string* why) {
  Writer writer(db, sink);
  const bool ok = writer.run();
  if (why) *why = writer.why();
  return ok;
}

}  // namespace ov

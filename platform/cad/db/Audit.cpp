#include "platform/cad/db/Audit.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/cad/db/BlockGraph.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"

namespace ov::db {

int AuditReport::count(int code) const {
  int n = 0;
  for (const AuditFinding& f : findings) n += f.code == code ? 1 : 0;
  return n;
}

std::string AuditReport::toString() const {
  std::string out;
  for (const AuditFinding& f : findings)
    out += std::to_string(f.code) + " " + f.handle.text() + " " + f.text + (f.fixed ? " [fixed]" : "") + "\n";
  return out;
}

namespace {

// Which of the classes the audit looks into an object's class is: asked
// once per class (a drawing holds many objects of few classes).
struct ClassKinds {
  const AcRxClass* cls = nullptr;
  bool entity = false;
  bool blockRecord = false;
  bool dictionary = false;
  bool symbolTable = false;
  bool complex = false;  // a class complexData may answer for

  static ClassKinds of(const AcRxClass* cls) {
    ClassKinds k;
    k.cls = cls;
    k.entity = cls->isDerivedFrom(AcDbEntity::desc());
    k.blockRecord = cls->isDerivedFrom(AcDbBlockTableRecord::desc());
    k.dictionary = cls->isDerivedFrom(AcDbDictionary::desc());
    k.symbolTable = cls->isDerivedFrom(AcDbSymbolTable::desc());
    k.complex = cls->isDerivedFrom(AcDb2dPolyline::desc()) || cls->isDerivedFrom(AcDb3dPolyline::desc()) ||
                cls->isDerivedFrom(AcDbPolyFaceMesh::desc()) || cls->isDerivedFrom(AcDbPolygonMesh::desc()) ||
                cls->isDerivedFrom(AcDbBlockReference::desc());
    return k;
  }
};

AcDbComplexEntityData* complexData(AcDbObject* o) {
  if (auto* p = AcDb2dPolyline::cast(o)) return &p->ovComplex();
  if (auto* p = AcDb3dPolyline::cast(o)) return &p->ovComplex();
  if (auto* p = AcDbPolyFaceMesh::cast(o)) return &p->ovComplex();
  if (auto* p = AcDbPolygonMesh::cast(o)) return &p->ovComplex();
  if (auto* r = AcDbBlockReference::cast(o)) return r->ovComplex().ids.empty() ? nullptr : &r->ovComplex();
  return nullptr;
}

// True when the live object `owner` counts id among what it owns.
bool ownsObject(AcDbObjectId owner, AcDbObjectId id) {
  const AcDbObject* o = peek<AcDbObject>(owner);
  if (!o || owner.isErased()) return false;
  AcDbObjectIdArray owned;
  o->ovOwnedObjects(owned);
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

AuditReport audit(AcDbDatabase& db, bool fix) {
  AuditReport report;
  std::vector<std::function<void()>> fixes;
  // Dictionaries whose entries lost their object: the entries go once every
  // fix has run (the fixes hold places in the entry lists).
  std::vector<AcDbDictionary*> entriesLost;
  auto note = [&](int code, AcDbObjectId id, std::string text, std::function<void()> repair) {
    report.findings.push_back(AuditFinding{code, id.handle(), std::move(text), fix && repair});
    if (fix && repair) fixes.push_back(std::move(repair));
  };

  std::uint64_t highest = 0;
  // The object visited; one visitor serves every object.
  AcDbObject* obj = nullptr;
  AcDbObjectId self;
  const std::function<void(AcDbObjectId&, RefKind)> visit = [&](AcDbObjectId& ref, RefKind) {
    if (ref.isNull() || ref.isValid()) return;
    // The object is visited again to clear the reference: a reference's
    // place is not kept beyond a visit (some are visited as copies).
    const AcDbObjectId missing = ref;
    note(kAuditDanglingReference, self, "reference to missing handle " + ref.handle().text(),
         [obj = obj, missing, &entriesLost] {
           if (missing.isValid()) return;  // another fix gave it a target meanwhile
           touch(obj);
           obj->ovVisitReferences([missing](AcDbObjectId& r, RefKind) {
             if (r == missing) r = AcDbObjectId();
           });
           if (auto* dict = AcDbDictionary::cast(obj)) entriesLost.push_back(dict);
         });
  };
  ClassKinds kinds;
  for (const auto& s : db.ovStubs()) {
    if (s->object) highest = std::max(highest, s->handle);
    if (!s->object || s->erased) continue;
    obj = s->object.get();
    self = AcDbObjectId(s.get());
    if (const AcRxClass* cls = obj->isA(); cls != kinds.cls) kinds = ClassKinds::of(cls);
    obj->ovVisitReferences(visit);
    if (!kinds.entity && !kinds.blockRecord && !kinds.dictionary && !kinds.symbolTable) continue;
    if (auto* e = kinds.entity ? static_cast<AcDbEntity*>(obj) : nullptr; e && e->layerId().isNull()) {
      note(kAuditEntityWithoutLayer, self, "entity without layer", [e, &db] {
        touch(e);
        e->setLayer(db.layerZero(), false);
      });
    }
    if (auto* btr = kinds.blockRecord ? static_cast<AcDbBlockTableRecord*>(obj) : nullptr) {
      for (AcDbObjectId id : btr->ovEntities()) {
        auto* ent = peek<AcDbObject>(id);
        if (!ent || ent->ownerId() == self) continue;
        note(kAuditOwnerMismatch, id, "listed by block " + btr->ovName() + " but owned elsewhere",
             [ent, self] {
               touch(ent);
               ent->setOwnerId(self);
             });
      }
    }
    if (auto* dict = kinds.dictionary ? static_cast<AcDbDictionary*>(obj) : nullptr) {
      for (const AcDbDictionary::Entry& entry : dict->ovEntries()) {
        AcDbObject* member = peek<AcDbObject>(entry.id);
        if (!member || entry.id.isErased() || member->ownerId() == self ||
            ownsObject(member->ownerId(), entry.id))
          continue;
        // An object nothing owns is not saved, while this entry would still
        // name it: the dictionary that lists it takes it back.
        note(kAuditEntryOwner, entry.id, "entry " + entry.key + " of a dictionary has a damaged owner",
             [member, self] {
               touch(member);
               member->setOwnerId(self);
             });
      }
    }
    if (auto* table = kinds.symbolTable ? static_cast<AcDbSymbolTable*>(obj) : nullptr) {
      std::map<std::string, AcDbObjectId> seen;
      for (AcDbObjectId id : table->ovRecords()) {
        auto* rec = peek<AcDbSymbolTableRecord>(id);
        if (!rec || id.isErased()) continue;
        const std::string key = ov::utf8Upper(rec->ovName());
        if (!seen.count(key)) {
          seen[key] = id;
          continue;
        }
        note(kAuditDuplicateName, id, "second record named " + rec->ovName(), [rec, table, &db] {
          touch(rec);
          std::string name;
          for (int i = 1;; ++i) {
            name = rec->ovName() + "$" + std::to_string(i);
            AcDbObjectId other;
            if (table->getAt(name.c_str(), other) != Acad::eOk) break;
          }
          rec->setName(name.c_str());
          (void)db;
        });
      }
    }
    if (AcDbComplexEntityData* sub = kinds.complex ? complexData(obj) : nullptr;
        sub && !sub->ids.empty() && !sub->seqend.isValid()) {
      auto* e = AcDbEntity::cast(obj);
      note(kAuditMissingSeqend, self, "complex entity without SEQEND", [e, sub, &db, self] {
        touch(e);
        auto* end = new AcDbSequenceEnd();
        end->setPropertiesFrom(e, false);
        db.ovAdd(sub->seqend, end, self);
        end->close();
      });
    }
  }
  // A block that inserts itself, directly or through others, has no
  // geometry that ends: the reference closing the cycle goes, as the host
  // refuses to insert a block into itself.
  forEachCycleReference(db, [&](AcDbObjectId ref, AcDbObjectId owner) {
    note(kAuditBlockCycle, ref,
         "reference to block " +
             AcDbDatabase::ovRecordName(peek<AcDbBlockReference>(ref)->blockTableRecord()) + " in block " +
             AcDbDatabase::ovRecordName(owner) + " closes a cycle",
         [ref] {
           touch(peek<AcDbObject>(ref));
           ref.stub()->erased = true;
         });
  });
  if (db.handseed().value() <= highest) {
    note(kAuditHandleSeed, AcDbObjectId(), "handle seed not above the largest handle",
         [&db] { db.ovFinishLoading(); });
  }
  for (auto& f : fixes) f();
  for (AcDbDictionary* dict : entriesLost) dict->ovDropEntriesWithoutObject();
  return report;
}

}  // namespace ov::db

// Dictionaries through entity names: the named-object dictionary, search,
// walk, add, remove and rename. Entries are walked in the dictionary's
// sorted order; a search or walk answers the entry's entity list.
#include <map>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/win/CodePage.h"

namespace {

AcDbDictionary* dictionaryOf(const ads_name name) {
  const AcDbObjectId id = ov::db::nameToId(name);
  return id.isErased() ? nullptr : ov::db::peek<AcDbDictionary>(id);
}

resbuf* listOf(AcDbObjectId id) {
  auto* obj = ov::db::peek<AcDbObject>(id);
  if (!obj) return nullptr;
  // A search per row of a large dictionary: the tags go through one list
  // kept from call to call instead of a new block per entry.
  ov::db::ScratchTagList tags;
  ov::db::appendObjectTags(*tags, *obj, ov::db::TagTarget::List);
  return ov::db::tagsToResbuf(*tags);
}

// Where acdbDictNext continues: the key last handed out, per dictionary. Kept
// by database and handle, not by object id: a cursor outlives a closed
// drawing, whose ids must not be looked at again.
using CursorKey = std::pair<const AcDbDatabase*, std::uint64_t>;
CursorKey cursorKey(const AcDbObjectId& id) { return {id.database(), id.handle().value()}; }
std::map<CursorKey, std::string>& dictionaryCursors() {
  static std::map<CursorKey, std::string> c;
  return c;
}

}  // namespace

int acdbNamedObjDict(ads_name result) {
  if (result) result[0] = result[1] = 0;
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db || !result) return RTERROR;
  ov::db::idToName(db->namedObjectsDictionaryId(), result);
  return RTNORM;
}

resbuf* acdbDictSearch(const ads_name dict, const char* sym, int setnext) {
  AcDbDictionary* d = dictionaryOf(dict);
  if (!d || !sym) return nullptr;
  AcDbObjectId id;
  if (d->getAt(sym, id) != Acad::eOk) return nullptr;
  if (setnext) {
    std::string key;
    d->nameAt(id, key);
    dictionaryCursors()[cursorKey(d->objectId())] = key;
  }
  return listOf(id);
}

resbuf* acdbDictNext(const ads_name dict, int rewind) {
  AcDbDictionary* d = dictionaryOf(dict);
  if (!d) return nullptr;
  auto& cursor = dictionaryCursors();
  const CursorKey self = cursorKey(d->objectId());
  const bool fromStart = rewind || !cursor.count(self);
  const std::string after = fromStart ? std::string() : cursor[self];
  if (const AcDbDictionary::Entry* e = d->ovNextSorted(after, fromStart)) {
    cursor[self] = e->key;
    return listOf(e->id);
  }
  cursor[self] = "\xF4\x8F\xBF\xBF";  // past every key
  return nullptr;
}

int acdbDictAdd(const ads_name dict, const char* sym, const ads_name newobj) {
  AcDbDictionary* d = dictionaryOf(dict);
  const AcDbObjectId objId = ov::db::nameToId(newobj);
  auto* obj = ov::db::peek<AcDbObject>(objId);
  if (!d || !sym || !*sym || !obj || objId.isErased()) return RTERROR;
  // Only an object that no one owns yet can be added; keys stay unique.
  if (!obj->ownerId().isNull() || d->has(sym) || objId.database() != d->database()) return RTERROR;
  AcDbDictionary* open = nullptr;
  if (acdbOpenObject(open, d->objectId(), AcDb::kForWrite) != Acad::eOk) return RTERROR;
  AcDbObjectId id;
  const Acad::ErrorStatus es = open->setAt(sym, obj, id);
  open->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

int acdbDictRemove(const ads_name dict, const char* sym) {
  AcDbDictionary* d = dictionaryOf(dict);
  if (!d || !sym || !d->has(sym)) return RTERROR;
  AcDbDictionary* open = nullptr;
  if (acdbOpenObject(open, d->objectId(), AcDb::kForWrite) != Acad::eOk) return RTERROR;
  const Acad::ErrorStatus es = open->remove(sym);
  open->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

int acdbDictRename(const ads_name dict, const char* oldsym, const char* newsym) {
  AcDbDictionary* d = dictionaryOf(dict);
  if (!d || !oldsym || !newsym) return RTERROR;
  AcDbDictionary* open = nullptr;
  if (acdbOpenObject(open, d->objectId(), AcDb::kForWrite) != Acad::eOk) return RTERROR;
  const Acad::ErrorStatus es = open->setName(oldsym, newsym);
  open->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

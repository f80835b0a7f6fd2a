/*
 * Finds, releases and erases groups through a dictionary that is looked up by name in the working
 * database. A search leaves its match selectable and highlighted, so the caller follows it with
 * EraseFrameGroup or ReleaseFrameGroup, passing the name the search returned. Objects are opened
 * one at a time and closed again before the function returns, because an object left open blocks
 * later access to it.
 */
#include "frames/dialogs/FrameGroups.h"

#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Entity.h"

namespace {

// The dictionary of that name in the named-object dictionary, opened.
AcDbDictionary* openDictionary(const std::string& name, AcDb::OpenMode mode) {
  // Gives nullptr when there is no working database, no such entry or the entry cannot be opened
  // in this mode; otherwise the caller has to close the dictionary.
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return nullptr;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObjectId id;
  const Acad::ErrorStatus found = nod->getAt(name.c_str(), id);
  // Closed before the result is tested, so the named-object dictionary is not left open on the
  // failure path. The id is enough to open the entry.
  nod->close();
  AcDbDictionary* dictionary = nullptr;
  if (found != Acad::eOk || acdbOpenObject(dictionary, id, mode) != Acad::eOk) return nullptr;
  return dictionary;
}

void eraseMembers(AcDbGroup* group) {
  AcDbObjectIdArray ids;
  group->allEntityIds(ids);
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* entity = nullptr;
    // An entity that cannot be opened for writing, such as one already erased or on a locked
    // layer, is skipped and the rest still go.
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->erase();
    entity->close();
  }
}

}  // namespace

std::string FindFrameGroup(const std::string& dictionary, AcDbObjectId entity) {
  AcDbDictionary* dict = openDictionary(dictionary, AcDb::kForRead);
  if (!dict) return {};
  std::string found;
  AcDbDictionaryIterator* it = dict->newIterator();
  for (; it && !it->done() && found.empty(); it->next()) {
    AcDbGroup* group = nullptr;
    // Opened for writing even though most of the loop only reads, since a match is changed at
    // once.
    if (acdbOpenObject(group, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    if (group->has(entity)) {
      // Shown before the question, so the user sees what would go.
      group->setSelectable(true);
      group->setHighlight(true);
      found = it->name();
    }
    group->close();
  }
  delete it;
  dict->close();
  return found;
}

void EraseFrameGroup(const std::string& dictionary, const std::string& name) {
  AcDbDictionary* dict = openDictionary(dictionary, AcDb::kForWrite);
  if (!dict) return;
  AcDbObjectId id;
  if (dict->getAt(name.c_str(), id) == Acad::eOk) {
    AcDbGroup* group = nullptr;
    // An entry whose group is already erased only loses its entry.
    if (acdbOpenObject(group, id, AcDb::kForWrite) == Acad::eOk) {
      // The members go first: the group holds the list of them, which is needed until they are
      // erased.
      eraseMembers(group);
      group->erase();
      group->close();
    }
    dict->remove(name.c_str());
  }
  dict->close();
}

void ReleaseFrameGroup(const std::string& dictionary, const std::string& name) {
  // Reading is enough here, as the group changes but its entry does not.
  AcDbDictionary* dict = openDictionary(dictionary, AcDb::kForRead);
  if (!dict) return;
  AcDbObjectId id;
  AcDbGroup* group = nullptr;
  if (dict->getAt(name.c_str(), id) == Acad::eOk && acdbOpenObject(group, id, AcDb::kForWrite) == Acad::eOk) {
    group->setHighlight(false);
    group->setSelectable(false);
    group->close();
  }
  dict->close();
}

void EraseAllFrameGroups(const std::string& dictionary) {
  AcDbDictionary* dict = openDictionary(dictionary, AcDb::kForWrite);
  if (!dict) return;
  AcDbDictionaryIterator* it = dict->newIterator();
  for (; it && !it->done(); it->next()) {
    AcDbGroup* group = nullptr;
    // A group that cannot be opened is passed over together with its entities.
    if (acdbOpenObject(group, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    eraseMembers(group);
    group->erase();
    group->close();
  }
  // The iterator works on the dictionary, so it is deleted before the dictionary is erased and
  // closed.
  delete it;
  dict->erase();
  dict->close();
}

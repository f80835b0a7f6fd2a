// The debugging command TestX: puts an Xrecord into a picked object's
// extension dictionary, then lists and dumps the extension dictionary of a
// second picked object.
#include "cityplan/AdsUtil.h"
#include "cityplan/Commands.h"
#include "cityplan/SysVarGuard.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"

namespace ov::cityplan {

namespace {

// Asks for an object by a pick or, with the keyword, by its handle, and
// opens it; nullptr after saying why not.
AcDbObject* pickObject(AcDb::OpenMode mode) {
  ads_name entity = {0, 0};
  ads_point point;
  // The keyword applies to the next prompt only; choosing it makes acedEntSel return RTKWORD
  // instead of a pick.
  acedInitGet(RSG_OTHER, "_Handle Handle");
  int rc = acedEntSel("\nSelect an Entity or enter 'H' to enter its handle:  ", entity, point);
  if (rc == RTKWORD) {
    char handle[64] = "";
    rc = acedGetString(0, "Enter Valid Object Handle: ", handle, sizeof handle);
    // Takes over the lookup's result, so an unknown handle ends in the same message as an empty
    // pick.
    if (rc == RTNORM) rc = acdbHandEnt(handle, entity);
  }
  if (rc != RTNORM) {
    acutPrintf("Nothing Selected, Return Code==%d\n", rc);
    return nullptr;
  }
  AcDbObjectId id;
  const Acad::ErrorStatus idStatus = acdbGetObjectId(id, entity);
  if (idStatus != Acad::eOk) {
    acutPrintf("\nacdbGetObjectId failed");
    acutPrintf("\nen==(%lx,%lx), retStat==%d\n", static_cast<long>(entity[0]), static_cast<long>(entity[1]),
               static_cast<int>(idStatus));
    return nullptr;
  }
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus openStatus = acdbOpenObject(object, id, mode);
  if (openStatus != Acad::eOk) {
    acutPrintf("acdbOpenEntity failed: ename:(%lx,%lx), mode:%d retStat:%d", static_cast<long>(entity[0]),
               static_cast<long>(entity[1]), static_cast<int>(mode), static_cast<int>(openStatus));
    return nullptr;
  }
  // The object is handed over open in the given mode, and the caller has to close it.
  return object;
}

void addTestRecord(AcDbObject* object) {
  // The result is not tested: an object that already has the dictionary keeps it, and opening it
  // below shows whether there is one to use.
  object->createExtensionDictionary();
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, object->extensionDictionary(), AcDb::kForWrite) != Acad::eOk) return;
  const ads_point point = {1.0, 2.0, 0.0};
  ResBufPtr data{acutBuildList(1, "This is a test Xrecord list", 10, point, 40, 3.14159, 50, 3.14159, 62, 1,
                               70, 180, 0)};
  auto* record = new AcDbXrecord;
  AcDbObjectId recordId;
  // Once setAt succeeds the database owns the record, so it is closed; after a failure it still
  // belongs to this function and is deleted.
  if (dictionary->setAt("TEST_DICT", record, recordId) == Acad::eOk) {
    record->setFromRbChain(data.get());
    record->close();
  } else {
    delete record;
  }
  dictionary->close();
}

void dumpExtensionDictionary(const AcDbObject* object) {
  AcDbDictionary* dictionary = nullptr;
  // An object without an extension dictionary has a null id here, so the open fails and nothing is
  // listed.
  if (acdbOpenObject(dictionary, object->extensionDictionary(), AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionaryIterator* names = dictionary->newIterator();
  for (; !names->done(); names->next()) acutPrintf("\n%s", names->name());
  delete names;
  AcDbDictionaryIterator* entries = dictionary->newIterator();
  for (; !entries->done(); entries->next()) {
    AcDbXrecord* record = nullptr;
    // Entries of another class can't be opened as AcDbXrecord and are passed over; their names are
    // already printed.
    if (acdbOpenObject(record, entries->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    resbuf* chain = nullptr;
    // rbChain hands out a newly built chain, which stays usable after the record is closed and
    // must be released here.
    record->rbChain(&chain);
    record->close();
    dumpResbufList(chain);
    acutRelRb(chain);
  }
  delete entries;
  dictionary->close();
}

}  // namespace

int TestX() {
  CityPlanSysVarGuard guard(CityPlanSysVarGuard::kFilterCommands);
  AcDbObject* target = pickObject(AcDb::kForWrite);
  if (!target) return 0;
  addTestRecord(target);
  // Closed before the second pick because the same object may be chosen again, and one still open
  // for writing can't be opened for reading.
  target->close();
  AcDbObject* shown = pickObject(AcDb::kForRead);
  if (!shown) return 0;
  dumpExtensionDictionary(shown);
  shown->close();
  return 0;
}

}  // namespace ov::cityplan

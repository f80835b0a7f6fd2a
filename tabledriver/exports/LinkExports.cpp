// The link exports: link definitions (a table of an alias and its key
// column) and the entity links that carry a record's key value as
// extended data.
#include "platform/cad/ads/EntityList.h"
#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/EntityLinks.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// The lookup goes by link name alone, without the module, and gives the entry in the shared list
// itself, so a change through the pointer changes the driver's definition.
DsmLinkDef* findLink(const char* link) { return FindLinkDef(theKbxSystem.pLinkDefs, link); }

// The checks of link, module, definition and key column in that order; 0
// and the definition, or the code.
int checkLink(DsmLinkDef** out, const char* dsm, const char* link) {
  // The out pointer is written only after the last check. On an error code it keeps what it held,
  // so callers start it at nullptr and read it only after KBX_OK.
  if (IsEmptyText(link)) return KBX_ERR_LINK;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  DsmLinkDef* def = findLink(link);
  // "*" stands for every link: its definition (from a foreign drawing)
  // would read and write the data of all of them.
  if (!def || !IsStorableLinkName(link)) return KBX_ERR_LINK;
  // The recordset exports take the column to look up from this definition, so an entry without one
  // is turned away here.
  if (def->keyColumn.IsEmpty()) return KBX_ERR_KEY_COLUMN;
  *out = def;
  return KBX_OK;
}

// Adds one test to checkLink: the key column has to be found from the recordset's first line. When
// that test fails, the out pointer is already set, so the code decides and not the pointer.
int checkRecordsetLink(DsmLinkDef** out, const char* dsm, const char* link, const KbxRecordLine* first) {
  int code = checkLink(out, dsm, link);
  if (code != KBX_OK) return code;
  return HasColumn(first, (*out)->keyColumn) ? KBX_OK : KBX_ERR_KEY_NOT_IN_RECORDSET;
}

}  // namespace

// Hands out the head of the driver's own list, not a copy. The caller must not free it, and
// DSM$Remove_LinkDef deletes nodes of it. With no definitions the head is null and the answer is
// still KBX_OK, where DSM$Get_LinkDef answers KBX_ERR_NO_LINKDEFS.
int DSM$Get_LinkDefList(DsmLinkDef** head, const char* dsm) {
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  if (head) *head = theKbxSystem.pLinkDefs;
  return KBX_OK;
}

int DSM$Get_LinkDef(DsmLinkDef** definition, const char* dsm, const char* link) {
  return Guarded("DSM$Get_LinkDef", KBX_FAULT, [&] {
    // Cleared before the checks, so an error never leaves an older pointer with the caller.
    if (definition) *definition = nullptr;
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    if (!theKbxSystem.pLinkDefs) return static_cast<int>(KBX_ERR_NO_LINKDEFS);
    DsmLinkDef* found = findLink(link);
    if (definition) *definition = found;
    return static_cast<int>(found ? KBX_OK : KBX_ERR_LINK);
  });
}

int DSM$Get_Link_Definition(CString* alias, CString* table, CString* keyColumn, const char* dsm,
                            const char* link) {
  return Guarded("DSM$Get_Link_Definition", KBX_FAULT, [&] {
    // All three texts are emptied before the first check, and each may be null if the caller does
    // not want it.
    for (CString* text : {alias, table, keyColumn})
      if (text) text->Empty();
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    if (!theKbxSystem.pLinkDefs) return static_cast<int>(KBX_ERR_NO_LINKDEFS);
    const DsmLinkDef* found = findLink(link);
    if (!found) return static_cast<int>(KBX_ERR_LINK);
    if (alias) *alias = found->aliasName;
    if (table) *table = found->tableName;
    if (keyColumn) *keyColumn = found->keyColumn;
    return static_cast<int>(KBX_OK);
  });
}

// An entry counts when module, alias and table all match. No match is no error: the answer is
// KBX_OK with an empty list.
int DSM$Get_DBLinkDefs(CStringList* links, const char* dsm, const char* alias, const char* table) {
  return Guarded("DSM$Get_DBLinkDefs", KBX_FAULT, [&] {
    if (links) links->RemoveAll();
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    if (IsEmptyText(table)) return static_cast<int>(KBX_ERR_TABLE);
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    if (!theKbxSystem.pLinkDefs) return static_cast<int>(KBX_ERR_NO_LINKDEFS);
    // A null list ends the loop at once, so such a call runs just the checks.
    for (const DsmLinkDef* d = theKbxSystem.pLinkDefs; d && links; d = d->next)
      if (SameName(d->dsmName, dsm) && SameName(d->aliasName, alias) && SameName(d->tableName, table))
        links->AddTail(d->linkName);
    return static_cast<int>(KBX_OK);
  });
}

// All checks come before the list is touched, so a refused call leaves the definitions as they
// were. The answer tells a new entry (KBX_OK) from a rewritten one (KBX_LINKDEF_UPDATED).
int DSM$Create_LinkDef(const char* link, const char* dsm, const char* alias, const char* table,
                       const char* keyColumn) {
  if (IsEmptyText(keyColumn)) return KBX_ERR_KEY_COLUMN;
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  if (!FindAlias(dsm, alias)) return KBX_ERR_ALIAS_UNKNOWN;
  CStringList columns;
  int code = DSM$GetTableColumns(&columns, nullptr, nullptr, dsm, alias, table);
  if (code != KBX_OK) return code;
  if (columns.IsEmpty()) return KBX_ERR_NO_COLUMNS;
  bool keyFound = false;
  // GetNext returns the current name and moves the position on; the loop stops at the first match.
  for (POSITION p = columns.GetHeadPosition(); p && !keyFound;)
    keyFound = SameName(columns.GetNext(p), keyColumn);
  if (!keyFound) return KBX_ERR_COLUMN;
  // A name the drawing cannot keep would be answered as kept and lost at the save.
  if (!IsStorableLinkName(link)) return KBX_ERR_LINK;
  // Since the match is by link name alone, an existing entry is rewritten in place, its module,
  // alias, table and key column included.
  DsmLinkDef* def = findLink(link);
  int result = KBX_LINKDEF_UPDATED;
  if (!def) {
    def = new DsmLinkDef;
    // The new node takes over the old head before it becomes the head; the other way round the
    // rest of the list would be lost.
    def->next = theKbxSystem.pLinkDefs;
    theKbxSystem.pLinkDefs = def;
    result = KBX_OK;
  }
  def->linkName = link ? link : "";
  def->dsmName = dsm;
  def->aliasName = alias;
  def->tableName = table;
  def->keyColumn = keyColumn;
  // The list in memory has changed by now, so kNotSaved means a failed save and not that the
  // definition was refused.
  return SaveAndUpdateMonitor() == KBX_OK ? result : kNotSaved;
}

int DSM$Remove_LinkDef(const char* dsm, const char* link, int flag) {
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  if (!findLink(link)) return KBX_ERR_LINK;
  // Module names compare without letter case, as everywhere.
  for (DsmLinkDef** at = &theKbxSystem.pLinkDefs; *at;) {
    // The cursor holds the address of the pointer that leads to this node, so the head and an
    // inner node are unlinked alike. In A, B, C with B to go, it is the address of A's next, which
    // is set to C; the cursor stays, and C is tested next.
    DsmLinkDef* def = *at;
    if (!SameName(def->dsmName, dsm) || !SameName(def->linkName, link)) {
      at = &def->next;
      continue;
    }
    *at = def->next;
    delete def;
  }
  // With flag 0 the extended data stays on the entities. Otherwise the entities of the link are
  // gathered and the data under the link's application name is taken off them.
  if (flag) {
    CStringList linked, unused;
    CollectLinkedEntities(linked, unused, link, 0);
    RemoveApplicationData(linked, LinkApplicationName(link).c_str());
  }
  return SaveAndUpdateMonitor();
}

// The definition serves only the checks here; the value comes from the entity's extended data. A
// null value pointer turns the call into a test of whether the entity carries one.
int DSM$DBL_GetEntityLinkValue(COleVariant* value, const char* dsm, const char* link, const char* handle) {
  if (IsEmptyText(handle)) return KBX_ERR_ENTITY;
  DsmLinkDef* def = nullptr;
  int code = checkLink(&def, dsm, link);
  if (code != KBX_OK) return code;
  // The result is not looked at, since the call also fails when the name is already registered,
  // which does no harm here.
  acdbRegApp(LinkApplicationName(link).c_str());
  ov::ResBufPtr item(ReadEntityLinkValue(LinkApplicationPattern(link).c_str(), handle));
  if (!item) return KBX_ERR_NO_LINK_VALUE;
  if (value) ResbufToVariant(*value, item.get());
  return KBX_OK;
}

int DSM$DBL_SetEntityLinkValue(const char* dsm, const char* link, const char* handle, VARIANT value,
                               int flag) {
  // Built before the first check, so the early returns run its destructor too.
  VariantOwner owner(value);
  if (IsEmptyText(handle)) return KBX_ERR_ENTITY;
  DsmLinkDef* def = nullptr;
  int code = checkLink(&def, dsm, link);
  if (code != KBX_OK) return code;
  // An empty variant is refused, so this call cannot be used to clear a link.
  if (value.vt == VT_EMPTY) return KBX_ERR_NO_LINK_VALUE;
  ads_name entity;
  if (!HandleExists(entity, handle)) return KBX_ERR_ENTITY;  // also with the flag: only entities take links
  const std::string application = LinkApplicationName(link);
  const std::string pattern = LinkApplicationPattern(link);
  acdbRegApp(application.c_str());
  std::string source;
  // With flag 0 CheckEntityLink may still refuse the handle; a nonzero flag skips that check but
  // not the one for existence above.
  if (!flag && !CheckEntityLink(source, handle, pattern.c_str(), 0)) return KBX_ERR_ENTITY;
  // VariantToResbuf fills a raw pointer, which the owner takes over at once. If it stays null
  // there is nothing to write, and the call ends before the entity is touched.
  resbuf* raw = nullptr;
  VariantToResbuf(&raw, value);
  ov::ResBufPtr item(raw);
  if (!item) return KBX_ERR_NO_LINK_VALUE;
  if (!WriteEntityLinkValue(pattern.c_str(), application.c_str(), handle, item.get())) return 1;
  // The refresh uses the pattern for "*", so it is not limited to the link just written.
  RefreshOwnHandle(handle, LinkApplicationPattern("*").c_str());
  return KBX_OK;
}

int DSM$DBL_GetLinkedEntities(CStringList* handles, CStringList* inconsistent, const char* dsm,
                              const char* link, int flags) {
  return Guarded("DSM$DBL_GetLinkedEntities", KBX_FAULT, [&] {
    if (handles) handles->RemoveAll();
    if (inconsistent) inconsistent->RemoveAll();
    if (IsEmptyText(link)) return static_cast<int>(KBX_ERR_LINK);
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    if (!findLink(link)) return static_cast<int>(KBX_ERR_LINK);
    // Gathered in local lists because either of the caller's lists may be null.
    CStringList first, second;
    CollectLinkedEntities(first, second, link, flags);
    if (handles) handles->AddTail(&first);
    if (inconsistent) inconsistent->AddTail(&second);
    return static_cast<int>(KBX_OK);
  });
}

int DSM$DBL_GetEntitiesLinkDefs(CStringList* links, const char* dsm, CStringList* handles) {
  if (links) links->RemoveAll();
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  CStringList own, unused;
  // An empty list from the caller is filled with the linked entities found, so after the call it
  // holds the handles that were looked at. Without a list a local one takes its place.
  CStringList& list = handles ? *handles : own;
  if (list.IsEmpty()) CollectLinkedEntities(list, unused, "*", 1);
  CStringList names;
  LinkNamesOfEntities(names, list);
  if (links) links->AddTail(&names);
  return KBX_OK;
}

int DSM$DBL_FindEntityByLinkValue(CStringList* handles, const char* dsm, const char* link, VARIANT value,
                                  CStringList* candidates) {
  VariantOwner owner(value);
  DsmLinkDef* def = nullptr;
  int code = checkLink(&def, dsm, link);
  if (code != KBX_OK) return code;
  CStringList own, unused;
  CStringList& list = candidates ? *candidates : own;
  if (list.IsEmpty()) CollectLinkedEntities(list, unused, link, 1);
  // Matches are collected apart and copied at the end, so one list passed as both handles and
  // candidates is searched before it is cleared.
  CStringList found;
  FindEntitiesByLinkValue(found, LinkApplicationPattern(link).c_str(), value, list);
  if (handles) {
    handles->RemoveAll();
    handles->AddTail(&found);
  }
  return KBX_OK;
}

int DSM$DBL_ConnectEntity2Recordset(const char* dsm, const char* link, KbxRecordLine* firstLine,
                                    const char* handle) {
  if (!firstLine) return KBX_ERR_RECORDSET;
  if (IsEmptyText(handle)) return KBX_ERR_ENTITY;
  DsmLinkDef* def = nullptr;
  int code = checkRecordsetLink(&def, dsm, link, firstLine);
  if (code != KBX_OK) return code;
  ConnectEntity(link, def->keyColumn, firstLine, handle);
  return KBX_OK;
}

// A null or empty handle list means the entities already linked, and an empty one is filled for
// the caller. If that finds none either, the answer is KBX_ERR_NOT_LINKED.
int DSM$DBL_ConnectEntities2Recordset(const char* dsm, const char* link, KbxRecordLine* firstLine,
                                      CStringList* handles) {
  if (!firstLine) return KBX_ERR_RECORDSET;
  DsmLinkDef* def = nullptr;
  int code = checkRecordsetLink(&def, dsm, link, firstLine);
  if (code != KBX_OK) return code;
  CStringList own, unused;
  CStringList& list = handles ? *handles : own;
  if (list.IsEmpty()) CollectLinkedEntities(list, unused, link, 1);
  if (list.IsEmpty()) return KBX_ERR_NOT_LINKED;
  ConnectEntities(link, def->keyColumn, firstLine, list);
  return KBX_OK;
}

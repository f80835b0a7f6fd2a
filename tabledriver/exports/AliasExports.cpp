// The alias exports: find, describe, register, rename and remove the
// database aliases of the current drawing.
#include "tabledriver/exports/AliasDialog.h"
#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// Another alias of the module already has that name.
bool nameTakenByAnother(const DsmAlias& alias, const char* name) {
  // The alias itself is skipped by address, so a rename that only changes letter case, such as
  // "Walls" to "WALLS", is not taken for a clash.
  for (const DsmAlias* a = theKbxSystem.pAliases; a; a = a->next)
    if (a != &alias && SameName(a->dsmName, alias.dsmName) && SameName(a->aliasName, name)) return true;
  return false;
}

// The alias's definitions and rows under the new name: each table's
// definition written anew and the old one removed, its row dictionary moved.
void moveTablesToName(DsmAlias& alias, const char* newName) {
  const std::string dictionary = TableDictionaryName();
  // A copy, because aliasName is overwritten in the loop and the old text is needed until the end.
  const CString oldName = alias.aliasName;
  for (POSITION p = alias.tables.GetHeadPosition(); p;) {
    const CString& table = alias.tables.GetNext(p);
    // The definition functions get the alias itself, so its name is switched round them: the old
    // one for reading, the new one for writing. It has to be set back on each pass, since the pass
    // before left the new name in place.
    alias.aliasName = oldName;
    CString description;
    DsmColumnDef* columns = ReadTableDefinition(&description, nullptr, dictionary.c_str(), alias, table);
    alias.aliasName = newName;
    WriteTableDefinition(dictionary.c_str(), alias, table, description, columns);
    // The columns read for this table are freed before the next pass reuses the pointer.
    FreeColumnDefs(&columns);
    MoveRowDictionary(oldName, newName, table);
  }
  // The old name is restored so that the deletion below acts on the old definitions;
  // DSM$RenameAlias sets the new name itself later.
  alias.aliasName = oldName;
  // The old name's definitions go (a change of letter case rewrote them in place).
  if (oldName.CompareNoCase(newName) != 0) DeleteTableStorage(dictionary.c_str(), alias, "");
}

}  // namespace

// Answers 1 or 0, not a KBX_ status, and takes no module name. After DSM$QuitDSM has cleared
// pKbxSystem the answer is 0.
int DSM$FindDBAlias(const char* alias) {
  return Guarded("DSM$FindDBAlias", 0, [&] {
    if (!pKbxSystem) return 0;
    return FindAliasByName(pKbxSystem->pAliases, alias) ? 1 : 0;
  });
}

int DSM$FindDSMAlias(const char* dsm, const char* alias) {
  return Guarded("DSM$FindDSMAlias", KBX_FAULT, [&] {
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    return static_cast<int>(FindAlias(dsm, alias) ? KBX_OK : KBX_ERR_ALIAS_UNKNOWN);
  });
}

// The alias pointer is optional: DSM$RegisterAlias and RunAliasDialog pass null just to learn
// whether an alias names the database. The string is written only when one is found.
int DSM$FindDSMDatabase(CString* alias, const char* dsm, const char* db) {
  return Guarded("DSM$FindDSMDatabase", KBX_FAULT, [&] {
    if (IsEmptyText(db)) return static_cast<int>(KBX_ERR_NO_ALIAS_FOR_DATABASE);
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    const DsmAlias* found = FindAliasByDatabase(dsm, db);
    if (!found) return static_cast<int>(KBX_ERR_ALIAS_UNKNOWN);
    if (alias) *alias = found->aliasName;
    return static_cast<int>(KBX_OK);
  });
}

// The database is only tested for being empty, not looked up, so a name that no alias uses also
// gets KBX_OK.
int DSM$GetDatabaseConnect(CString* text1, CString* text2, const char* dsm, const char* db) {
  return Guarded("DSM$GetDatabaseConnect", KBX_FAULT, [&] {
    if (IsEmptyText(db)) return static_cast<int>(KBX_ERR_NO_ALIAS_FOR_DATABASE);
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    // A drawing needs no connection data.
    if (text1) text1->Empty();
    if (text2) text2->Empty();
    return static_cast<int>(KBX_OK);
  });
}

int DSM$GetRegisteredAlias(CStringList* aliases, const char* dsm) {
  return Guarded("DSM$GetRegisteredAlias", KBX_FAULT, [&] {
    // Emptied before the module check, so a caller with a foreign module name gets an empty list
    // and not its old entries.
    if (aliases) aliases->RemoveAll();
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    for (const DsmAlias* a = theKbxSystem.pAliases; a && aliases; a = a->next)
      if (SameName(a->dsmName, dsm)) aliases->AddTail(a->aliasName);
    return static_cast<int>(KBX_OK);
  });
}

int DSM$GetAliasInfo(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                     const char* alias) {
  return Guarded("DSM$GetAliasInfo", KBX_FAULT, [&] {
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    const DsmAlias* found = FindAlias(dsm, alias);
    if (!found) return static_cast<int>(KBX_ERR_ALIAS_UNKNOWN);
    // Each output is optional and written only once the alias is found; on an error the caller's
    // values stay as they were.
    if (db) *db = found->databaseName;
    if (flags) *flags = found->aliasFlags;
    if (text) *text = found->description;
    if (tables) {
      // The list is replaced, not extended, and gets its own entries, so the caller may change it
      // without touching the alias.
      tables->RemoveAll();
      for (POSITION p = found->tables.GetHeadPosition(); p;) tables->AddTail(found->tables.GetNext(p));
    }
    return static_cast<int>(KBX_OK);
  });
}

// Registers a new alias or overwrites the one of that name. The arguments are all checked before
// the list is touched, so a refused call changes nothing. KBX_OK stands for a new alias and
// KBX_ALIAS_UPDATED for an existing one.
int DSM$RegisterAlias(const char* dsm, const char* alias, const char* db, int flags) {
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (!IsStorableAliasName(alias)) return KBX_ERR_ALIAS_NAME;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  if (IsEmptyText(db)) return KBX_ERR_DATABASE_EMPTY;
  // Bit 1 demands that some alias already names this database.
  if ((flags & 1) && DSM$FindDSMDatabase(nullptr, dsm, db) != KBX_OK) return KBX_ERR_DATABASE_UNKNOWN;
  DsmAlias* node = FindAlias(dsm, alias);
  int result = KBX_ALIAS_UPDATED;
  if (!node) {
    node = new DsmAlias;
    // A new alias goes in at the head of the list, and its fields are set below together with
    // those of an existing one.
    node->next = theKbxSystem.pAliases;
    theKbxSystem.pAliases = node;
    result = KBX_OK;
  }
  // An alias pointed at another database loses its tables.
  if (!SameName(node->databaseName, db)) node->tables.RemoveAll();
  node->dsmName = dsm;
  node->aliasName = alias;
  node->databaseName = db;
  node->aliasFlags = flags;
  // Bit 4 is also kept as a separate 0 or 1: flags 5 gives 1, flags 3 gives 0.
  node->aliasFlags2 = (flags & 4) ? 1 : 0;
  // Set to null right after the delete, so that registering the alias again does not free the same
  // data twice.
  delete node->pKernelData;
  node->pKernelData = nullptr;
  return SaveAndUpdateMonitor() == KBX_OK ? result : kNotSaved;
}

int DSM$RenameAlias(const char* dsm, const char* oldAlias, const char* newAlias) {
  if (IsEmptyText(oldAlias) || IsEmptyText(newAlias)) return KBX_ERR_ALIAS_EMPTY;
  if (!IsStorableAliasName(newAlias)) return KBX_ERR_ALIAS_NAME;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  DsmAlias* node = FindAlias(dsm, oldAlias);
  if (!node) return KBX_ERR_ALIAS_UNKNOWN;
  // Two aliases of one name would be one key in the stored registry.
  if (nameTakenByAnother(*node, newAlias)) return KBX_ERR_ALIAS_IN_USE;
  // Runs while the node still carries its old name, which moveTablesToName reads and needs to find
  // the stored definitions.
  moveTablesToName(*node, newAlias);
  // Goes through the whole list without stopping at a match, since several link definitions may
  // name the same alias.
  for (DsmLinkDef* d = theKbxSystem.pLinkDefs; d; d = d->next)
    if (SameName(d->dsmName, kDriverModuleName) && SameName(d->aliasName, oldAlias)) d->aliasName = newAlias;
  node->aliasName = newAlias;
  return SaveAndUpdateMonitor();
}

int DSM$RemoveAlias(const char* dsm, const char* alias) {
  return Guarded("DSM$RemoveAlias", 1, [&] {
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    if (!FindAlias(dsm, alias)) return static_cast<int>(KBX_ERR_ALIAS_UNKNOWN);
    // Walks by the address of each link, so that removing the first alias updates pAliases just as
    // removing a later one updates its predecessor.
    for (DsmAlias** link = &theKbxSystem.pAliases; *link; link = &(*link)->next) {
      DsmAlias* node = *link;
      if (!SameName(node->dsmName, dsm) || !SameName(node->aliasName, alias)) continue;
      // The stored definitions and rows are removed while the node still exists, because its name
      // and table list say what to remove.
      DeleteTableStorage(TableDictionaryName().c_str(), *node, "");
      // The alias's rows go with it.
      for (POSITION p = node->tables.GetHeadPosition(); p;)
        RemoveRowDictionary(alias, node->tables.GetNext(p));
      *link = node->next;
      // The node is already out of the list here, and the loop ends at once, so the freed node is
      // not read again.
      delete node;
      break;
    }
    return SaveAndUpdateMonitor();
  });
}

int DSM$DLG_CreateAlias(CString* alias, const char* dsm, const char* defaultDb, const char* title) {
  if (IsEmptyText(dsm) || !IsOurModule(dsm)) return KBX_ERR_MODULE;
  CString own;
  // The dialog writes the accepted name through this reference. A caller that passes null gets the
  // dialog with an empty name and does not learn what was typed.
  CString& name = alias ? *alias : own;
  // An alias the drawing knows shows its own database.
  const DsmAlias* known = FindAlias(dsm, name);
  // The database of a known alias wins over defaultDb, which serves only for a name not registered
  // yet.
  const CString database = known ? known->databaseName : CString(defaultDb ? defaultDb : "");
  const std::string caption = IsEmptyText(title) ? MessageText("DBALIAS_EDIT_TITLE_A") : std::string(title);
  // Mode 3 opens both edits and, in the create form, is also where the registration flags start.
  return RunAliasDialog(name, dsm, database, caption.c_str(), MessageText("DBALIAS_EDIT_MSG_A").c_str(), 3,
                        true);
}

int DSM$DLG_EditAlias(CString* alias, const char* dsm, const char* title, int flags) {
  if (IsEmptyText(dsm) || !IsOurModule(dsm)) return KBX_ERR_MODULE;
  CString own;
  CString& name = alias ? *alias : own;
  if (!FindAlias(dsm, name)) return KBX_ERR_ALIAS_UNKNOWN;
  const std::string caption = IsEmptyText(title) ? MessageText("DBALIAS_EDIT_TITLE_B") : std::string(title);
  // The flags act as the dialog's mode, deciding which edits are open; the edit form registers
  // with flags 0. The null database makes the dialog ask the kernel for it.
  return RunAliasDialog(name, dsm, nullptr, caption.c_str(), MessageText("DBALIAS_EDIT_MSG_B").c_str(), flags,
                        false);
}

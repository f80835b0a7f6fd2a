// The row exports: add and delete single rows, and write a recordset back
// in data form (keys by position) or record form (rows keep their numbers).
#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/exports/TableOperations.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/store/RowWriters.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// The flags are bits and add up: 13 (1 + 4 + 8) creates the missing tables, creates the named
// table and writes the rows. With 0 an update still runs its checks and saves.
constexpr int kCreateTables = 1;
constexpr int kCreateTable = 4;
constexpr int kWriteRows = 8;

using RowWriterFn = int (*)(KbxRecordLine*, const DsmAlias*, const char*);

int addRow(const DsmAlias& alias, const char* table) {
  ads_name dict;
  if (!OpenRowDictionary(dict, alias.aliasName, table, 1)) return KBX_ERR_ROWS;
  // The first number free from 0 up, so a gap is filled, never a row overwritten.
  const int key = FirstFreeDecimalKey(dict);
  // With keys 0, 1 and 3 present, the new row is stored as "2". The returned chain serves as the
  // sign of success and is released on return.
  ov::ResBufPtr made(CreateRowXrecord(dict, std::to_string(key).c_str(), ""));
  return made ? KBX_OK : KBX_ERR_ROWS;
}

int deleteRow(const DsmAlias& alias, const char* table, const VARIANT& row) {
  ads_name dict;
  if (!OpenRowDictionary(dict, alias.aliasName, table, 1)) return KBX_ERR_ROWS;
  COleVariant number;
  // The row may come as text: "3" converts to 3 and removes the entry "3". A value that does not
  // convert removes nothing, and the call still renumbers and answers KBX_OK.
  if (SUCCEEDED(VariantChangeType(&number, &row, 0, VT_I4)))
    RemoveDictionaryEntry(dict, std::to_string(number.lVal).c_str());
  // Renumbering follows each deletion, so row numbers a caller noted earlier may no longer fit.
  RenumberDictionaryEntries(dict);
  return KBX_OK;
}

// The four writers read what a foreign or damaged drawing holds: a fault
// while they write is answered as a failed write, never passed on.

// Steps 7 to 9 of an update: the table must be listed; with flag 8 the rows
// are written; then save.
int finishUpdate(KbxRecordLine* first, const DsmAlias& alias, const char* table, int flags,
                 RowWriterFn writer) {
  // Tested after the creation steps of the callers, so a table they have just made can pass.
  if (!IsTableListed(alias, table)) return KBX_ERR_TABLE;
  // Without the flag the writer is not called, but the save still happens; a failed write returns
  // before it.
  if ((flags & kWriteRows) && !writer(first, &alias, table)) return KBX_ERR_WRITE_ROWS;
  return SaveAndUpdateMonitor();
}

// If no name matches, the first definition is used instead. The result is null only for an empty
// list, which the caller rules out before it reads the columns.
const DsmTableDef* definitionOf(const DsmTableDef* defs, const char* table) {
  for (const DsmTableDef* d = defs; d; d = d->next)
    if (d->tableName.CompareNoCase(table) == 0) return d;
  return defs;
}

int updateRecordset(KbxRecordset** recordset, int flags, RowWriterFn writer) {
  if (!recordset || !*recordset) return KBX_ERR_TABLE_LIST;
  KbxRecordset& rs = **recordset;
  if (rs.database.IsEmpty()) return KBX_ERR_DATABASE_UNKNOWN;
  if (rs.table.IsEmpty()) return KBX_ERR_TABLE;
  if (!IsOurModule(rs.moduleName)) return KBX_ERR_MODULE;
  const char* dsm = rs.moduleName;
  // An unknown alias is registered from the recordset's own database name. The result is not read
  // here; the lookup that follows shows whether it worked.
  if (!FindAlias(dsm, rs.alias)) DSM$RegisterAlias(dsm, rs.alias, rs.database, 0);
  DsmAlias* alias = FindAlias(dsm, rs.alias);
  if (!alias) return KBX_ERR_ALIAS_UNKNOWN;
  // The whole set of tables is created only when the database has no alias yet. The same lookup is
  // repeated below, so what was created here can let the update go on.
  if ((flags & kCreateTables) && !FindAliasByDatabase(dsm, rs.database) && rs.tableDefs)
    CreateTables(*alias, rs.tableDefs);
  if (!FindAliasByDatabase(dsm, rs.database)) return KBX_ERR_NO_ALIAS_FOR_DATABASE;
  if ((flags & kCreateTable) && rs.tableDefs)
    CreateTable(alias, rs.table, definitionOf(rs.tableDefs, rs.table)->columns);
  return finishUpdate(rs.firstLine, *alias, rs.table, flags, writer);
}

// The same steps as updateRecordset for a bare line list. It brings no definitions, so one is
// built from the first line, and an unknown alias is an error since there is no database name to
// register it with.
int updateLines(const char* dsm, const char* aliasName, const char* table, KbxRecordLine* first, int flags,
                RowWriterFn writer) {
  if (!first) return KBX_ERR_RECORDSET;
  if (IsEmptyText(aliasName)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  DsmAlias* alias = FindAlias(dsm, aliasName);
  if (!alias) return KBX_ERR_ALIAS_UNKNOWN;
  // A copy, so the lookups below keep this name even if the alias changes in between.
  const CString database = alias->databaseName;
  DsmTableDef* built = nullptr;
  // Built only when a creation flag asks for it. A failed build counts as no definition: creation
  // is skipped and the update goes on with the tables there are.
  if ((flags & (kCreateTables | kCreateTable)) && !EnsureTableDefinition(&built, table, "", first))
    built = nullptr;
  if ((flags & kCreateTables) && !FindAliasByDatabase(dsm, database) && built) CreateTables(*alias, built);
  if (!FindAliasByDatabase(dsm, database)) {
    FreeTableDefs(&built);
    return KBX_ERR_NO_ALIAS_FOR_DATABASE;
  }
  if ((flags & kCreateTable) && built) CreateTable(alias, table, built->columns);
  // The definition belongs to this function and is freed on both ways out, so CreateTable must not
  // hold on to its columns.
  FreeTableDefs(&built);
  return finishUpdate(first, *alias, table, flags, writer);
}

}  // namespace

// Unlike the updates, adding or deleting a single row does not go through finishUpdate, so the
// table is not checked for being listed and SaveAndUpdateMonitor is not called here.
int DSM$AddTableRow(const char* dsm, const char* alias, const char* table) {
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = FindAlias(dsm, alias);
  if (!found) return KBX_ERR_ALIAS_UNKNOWN;
  return addRow(*found, table);
}

int DSM$DirectAddTableRow(const char* dsm, const char* db, const char* table) {
  // The table is tested before the database here, so a call with both empty gets KBX_ERR_TABLE,
  // where the alias form answers KBX_ERR_ALIAS_EMPTY.
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (IsEmptyText(db)) return KBX_ERR_DATABASE_EMPTY;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = FindAliasByDatabase(dsm, db);
  if (!found) return KBX_ERR_NO_ALIAS_FOR_DATABASE;
  return addRow(*found, table);
}

int DSM$DeleteTableRow(const char* dsm, const char* alias, const char* table, VARIANT row) {
  // Takes the variant before the checks, so each return runs its destructor.
  VariantOwner owner(row);
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = FindAlias(dsm, alias);
  if (!found) return KBX_ERR_ALIAS_UNKNOWN;
  return deleteRow(*found, table, row);
}

int DSM$DirectDeleteTableRow(const char* dsm, const char* db, const char* table, VARIANT row) {
  VariantOwner owner(row);
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (IsEmptyText(db)) return KBX_ERR_DATABASE_EMPTY;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = FindAliasByDatabase(dsm, db);
  if (!found) return KBX_ERR_NO_ALIAS_FOR_DATABASE;
  return deleteRow(*found, table, row);
}

// The guard spans the whole update, so a fault while the alias is registered or tables are created
// is also answered as KBX_ERR_WRITE_ROWS. The recordset stays the caller's to free.
int DSM$UpdateTableData(KbxRecordset** recordset, int flags) {
  return Guarded("DSM$UpdateTableData", KBX_ERR_WRITE_ROWS,
                 [&] { return updateRecordset(recordset, flags, WriteRowsData); });
}

int DSM$UpdateTableRecords(KbxRecordset** recordset, int flags) {
  return Guarded("DSM$UpdateTableRecords", KBX_ERR_WRITE_ROWS,
                 [&] { return updateRecordset(recordset, flags, WriteRowsRecords); });
}

int DSM$UpdateRowColData(const char* dsm, const char* alias, const char* table, KbxRecordLine* firstLine,
                         int flags) {
  return Guarded("DSM$UpdateRowColData", KBX_ERR_WRITE_ROWS,
                 [&] { return updateLines(dsm, alias, table, firstLine, flags, WriteRowsData); });
}

// Differs from DSM$UpdateRowColData only in the writer: WriteRowsRecords keeps the row numbers,
// WriteRowsData numbers by position.
int DSM$UpdateRowColRecords(const char* dsm, const char* alias, const char* table, KbxRecordLine* firstLine,
                            int flags) {
  return Guarded("DSM$UpdateRowColRecords", KBX_ERR_WRITE_ROWS,
                 [&] { return updateLines(dsm, alias, table, firstLine, flags, WriteRowsRecords); });
}

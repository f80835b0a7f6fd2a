// The load exports: a table's rows into a recordset or a bare line list,
// every column or a selection, every row or those passing a filter.
#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/exports/TableOperations.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/RowLoaders.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

using LinesLoader = int (*)(KbxRecordLine**, int*, const char*, const char*, const char*, const CStringList&);

// Fits LoadRowsData to the LinesLoader signature. It also reports the last line, which a bare line
// list has no use for, so that pointer is dropped.
int loadRows(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias, const char* table,
             const CStringList& selection) {
  KbxRecordLine* last = nullptr;
  return LoadRowsData(lines, &last, rowCount, dsm, alias, table, selection);
}

// A new recordset of the alias's table with its stored definition.
KbxRecordset* newRecordset(const char* dsm, const DsmAlias& alias, const char* table) {
  DsmTableDef* definition = ReadTableDefinitionNode(TableDictionaryName().c_str(), alias, table);
  definition->tableFlag = 1;
  KbxRecordset* rs = nullptr;
  CreateRecordset(&rs, dsm, alias.aliasName, alias.databaseName, table, definition);
  return rs;
}

// The alias (by name or database) of a listed table, after the checks of
// the name, the table and the module in that order; 0 or the code.
int findTableAlias(const DsmAlias** out, const char* dsm, const char* text, bool byDatabase,
                   const char* table) {
  // The same gap gets a different code by the kind of text passed, so callers can tell a bad alias
  // from a bad database.
  if (IsEmptyText(text)) return byDatabase ? KBX_ERR_DATABASE_UNKNOWN : KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  *out = byDatabase ? FindAliasByDatabase(dsm, text) : FindAlias(dsm, text);
  if (!*out) return byDatabase ? KBX_ERR_NO_ALIAS_FOR_DATABASE : KBX_ERR_ALIAS_UNKNOWN;
  // The alias is already set when the table turns out not to be listed, so callers must go by the
  // code and not by the pointer.
  return CheckTableListed(**out, table);
}

// Expects an alias and table that passed findTableAlias. When reading the rows fails, the caller
// still gets the recordset, with its definition but without lines, together with KBX_ERR_ROWS.
int loadTable(KbxRecordset** recordset, const char* dsm, const DsmAlias& alias, const char* table,
              const char* callerText) {
  int code = KBX_OK;
  KbxRecordset* rs = newRecordset(dsm, alias, table);
  rs->callerText = callerText ? callerText : "";
  CStringList all;
  // The single entry "*" asks for all columns.
  all.AddTail("*");
  if (!LoadRowsData(&rs->firstLine, &rs->lastLine, &rs->rowCount, dsm, alias.aliasName, table, all)) {
    // Lines read before the failure are released. The last-line pointer would then point at freed
    // memory and the count would be wrong, so both are reset.
    FreeRecordLines(&rs->firstLine);
    rs->lastLine = nullptr;
    rs->rowCount = 0;
    code = KBX_ERR_ROWS;
  }
  if (recordset) *recordset = rs;
  return code;
}

// One path for four exports: byDatabase chooses how the alias is found, and the loader chooses the
// reader.
int loadLines(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* aliasText, bool byDatabase,
              const char* table, const CStringList* selection, LinesLoader loader) {
  // The caller's old lines go before the first check, so they are gone even when the call is
  // refused, and the pointer must not come in uninitialised.
  if (lines) FreeRecordLines(lines);
  // An empty database name passes this point and is left to FindAliasByDatabase, so it is answered
  // as KBX_ERR_NO_ALIAS_FOR_DATABASE and not as in findTableAlias.
  if (!byDatabase && IsEmptyText(aliasText)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  // There is no default to all columns: a missing or empty selection is an error.
  if (!selection || selection->IsEmpty()) return KBX_ERR_COLUMN_LIST;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* alias = byDatabase ? FindAliasByDatabase(dsm, aliasText) : FindAlias(dsm, aliasText);
  if (!alias) return byDatabase ? KBX_ERR_NO_ALIAS_FOR_DATABASE : KBX_ERR_ALIAS_UNKNOWN;
  int code = CheckTableListed(*alias, table);
  if (code != KBX_OK) return code;
  int count = 0;
  // Rows are read into a local list, so a failed read can be freed whole and the caller's count
  // stays as it was.
  KbxRecordLine* read = nullptr;
  if (!loader(&read, &count, dsm, alias->aliasName, table, *selection)) {
    FreeRecordLines(&read);
    return KBX_ERR_ROWS;
  }
  // Without a place for the lines they are released again, but the count is still reported, so a
  // caller can ask for the number of rows alone.
  if (lines)
    *lines = read;
  else
    FreeRecordLines(&read);
  if (rowCount) *rowCount = count;
  return KBX_OK;
}

}  // namespace

int DSM$LoadTableData(KbxRecordset** recordset, const char* dsm, const char* alias, const char* table,
                      const char* callerText) {
  // The old recordset is released before the checks, so the caller no longer has it even if the
  // call fails.
  if (recordset) FreeRecordset(recordset);
  const DsmAlias* found = nullptr;
  int code = findTableAlias(&found, dsm, alias, false, table);
  return code != KBX_OK ? code : loadTable(recordset, dsm, *found, table, callerText);
}

// Works as DSM$LoadTableData, but the alias is found from its database; the new recordset then
// carries that alias's name.
int DSM$DirectLoadTableData(KbxRecordset** recordset, const char* dsm, const char* db, const char* table,
                            const char* callerText) {
  if (recordset) FreeRecordset(recordset);
  const DsmAlias* found = nullptr;
  int code = findTableAlias(&found, dsm, db, true, table);
  return code != KBX_OK ? code : loadTable(recordset, dsm, *found, table, callerText);
}

int DSM$LoadTableRecords(KbxRecordset** recordset, const char* dsm, const char* alias, const char* table,
                         const char* filterColumn, const char* filterText, int filterFlags) {
  if (recordset) FreeRecordset(recordset);
  const DsmAlias* found = nullptr;
  int code = findTableAlias(&found, dsm, alias, false, table);
  if (code != KBX_OK) return code;
  KbxRecordset* rs = newRecordset(dsm, *found, table);
  // A result of zero or below is answered as KBX_NOTHING_LOADED, yet the caller still receives the
  // recordset with its definition, so it has to be released in that case too.
  int read = LoadRowsRecords(&rs->firstLine, &rs->lastLine, &rs->rowCount, dsm, found->aliasName, table,
                             filterColumn, filterText, filterFlags);
  if (recordset)
    *recordset = rs;
  else
    FreeRecordset(&rs);
  return read > 0 ? KBX_OK : KBX_NOTHING_LOADED;
}

int DSM$LoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                    const char* table, const CStringList* selection) {
  return loadLines(lines, rowCount, dsm, alias, false, table, selection, loadRows);
}

int DSM$DirectLoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                          const char* table, const CStringList* selection) {
  return loadLines(lines, rowCount, dsm, db, true, table, selection, loadRows);
}

// The selection is handed to LoadColumnsData here, with the same checks and ownership as in
// DSM$LoadRowData.
int DSM$LoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                       const char* table, const CStringList* selection) {
  return loadLines(lines, rowCount, dsm, alias, false, table, selection, LoadColumnsData);
}

int DSM$DirectLoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                             const char* table, const CStringList* selection) {
  return loadLines(lines, rowCount, dsm, db, true, table, selection, LoadColumnsData);
}

int DSM$LoadRowRecords(KbxRecordLine** lines, int* count, const char* dsm, const char* alias,
                       const char* table, const char* filterColumn, const char* filterText, int filterFlags) {
  const DsmAlias* found = nullptr;
  int code = findTableAlias(&found, dsm, alias, false, table);
  if (code != KBX_OK) return code;
  // Both outputs are required, and their lack is reported only after the name checks.
  if (!lines || !count) return KBX_NOTHING_LOADED;
  // The reader needs somewhere to put the last line; it is not passed on. Unlike loadLines, this
  // function does not itself release lines the caller's pointer already holds.
  KbxRecordLine* last = nullptr;
  int read = LoadRowsRecords(lines, &last, count, dsm, found->aliasName, table, filterColumn, filterText,
                             filterFlags);
  return read > 0 ? KBX_OK : KBX_NOTHING_LOADED;
}

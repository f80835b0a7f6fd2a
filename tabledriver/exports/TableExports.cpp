// The table and column exports: list, read, create and delete the tables
// of an alias and their columns. Each has a form naming the alias and a
// Direct form naming the database instead.
#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/exports/TableOperations.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// The alias an export addresses, by alias name or by database, with the
// codes of an empty and of an unknown name.
struct AliasArgument {
  // Borrowed from the export's caller and not owned. The wrappers build this struct as a temporary
  // that lives until the shared function has returned.
  const char* text;
  bool byDatabase;
  // An empty alias name answers 5, an empty database name 7. The shared functions ask this before
  // they test the module name, so ("X", "") gives the empty code and not 4.
  int emptyCode() const { return byDatabase ? KBX_ERR_DATABASE_UNKNOWN : KBX_ERR_ALIAS_EMPTY; }
  int unknownCode() const { return byDatabase ? KBX_ERR_NO_ALIAS_FOR_DATABASE : KBX_ERR_ALIAS_UNKNOWN; }
  // The result points to the alias itself, not a copy, so the creating and deleting functions
  // change the stored alias through it. It is null when nothing matches, which callers turn into
  // unknownCode().
  DsmAlias* find(const char* dsm) const {
    return byDatabase ? FindAliasByDatabase(dsm, text) : FindAlias(dsm, text);
  }
};

// Both outputs are optional and are emptied before any check, so a failing call leaves no results
// of an earlier one. What tables points to is freed here and must therefore be null or a valid
// list on entry.
int getTables(CStringList* names, DsmTableDef** tables, const char* dsm, const AliasArgument& alias) {
  if (names) names->RemoveAll();
  if (tables) FreeTableDefs(tables);
  if (IsEmptyText(alias.text)) return alias.emptyCode();
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = alias.find(dsm);
  if (!found) return alias.unknownCode();
  if (found->tables.IsEmpty()) return KBX_ERR_NO_TABLES;
  // Tail addresses the link to fill next, which keeps the nodes in the order of the alias's list
  // without a special case for the first. Without tables it is null and only the names are
  // collected.
  DsmTableDef** tail = tables;
  for (POSITION p = found->tables.GetHeadPosition(); p;) {
    const CString& table = found->tables.GetNext(p);
    if (names) names->AddTail(table);
    if (!tail) continue;
    *tail = ReadTableDefinitionNode(TableDictionaryName().c_str(), *found, table);
    (*tail)->tableFlag = 1;
    tail = &(*tail)->next;
  }
  return KBX_OK;
}

// Names, columns and rowCount may each be null. The first two are emptied up front, while rowCount
// is written on success only.
int getTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                    const AliasArgument& alias, const char* table) {
  if (names) names->RemoveAll();
  if (columns) FreeColumnDefs(columns);
  if (IsEmptyText(alias.text)) return alias.emptyCode();
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = alias.find(dsm);
  if (!found) return alias.unknownCode();
  // Answers 11 for an alias without tables and 13 for a table it does not list, before anything is
  // read from the drawing.
  int code = CheckTableListed(*found, table);
  if (code != KBX_OK) return code;
  CString description;
  // The definition is read even when the caller wants no columns, because the same call fills
  // names.
  DsmColumnDef* read = ReadTableDefinition(&description, names, TableDictionaryName().c_str(), *found, table);
  // The list read goes either to the caller, who then has to free it, or is freed here.
  if (columns)
    *columns = read;
  else
    FreeColumnDefs(&read);
  // Rows are counted under the alias's own name. In the Direct form alias.text holds the database,
  // which would be the wrong name here.
  if (rowCount) *rowCount = CountTableRows(found->aliasName, table);
  return KBX_OK;
}

// The two forms check in a different order: with an empty name and no list, the Direct form
// answers 7 for the name and the alias form 15 for the list.
int createTables(const char* dsm, const AliasArgument& alias, const DsmTableDef* tables) {
  if (alias.byDatabase && IsEmptyText(alias.text)) return alias.emptyCode();
  if (!tables) return KBX_ERR_TABLE_LIST;
  if (IsEmptyText(alias.text)) return alias.emptyCode();
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  DsmAlias* found = alias.find(dsm);
  if (!found) return alias.unknownCode();
  // CreateTables stops creating at its first failure and answers 1. That code is returned without
  // saving; only KBX_OK goes on to SaveAndUpdateMonitor, whose result becomes the answer.
  int code = CreateTables(*found, tables);
  return code == KBX_OK ? SaveAndUpdateMonitor() : code;
}

// The column list is checked first in both forms, so a call with everything empty answers 17.
int createTableColumns(const char* dsm, const AliasArgument& alias, const char* table,
                       const DsmColumnDef* columns) {
  if (!columns) return KBX_ERR_COLUMN_LIST;
  if (IsEmptyText(alias.text)) return alias.emptyCode();
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  DsmAlias* found = alias.find(dsm);
  if (!found) return alias.unknownCode();
  // A listed table is extended by the columns it lacks. An unlisted one has to enter the alias's
  // list first, since AddTableColumns refuses tables that are not in it.
  int code = IsTableListed(*found, table) ? AddTableColumns(found, table, columns)
                                          : CreateTable(found, table, columns);
  if (code != KBX_OK) return code;
  // The Direct form saves through SaveDefinitions alone, the alias form through
  // SaveAndUpdateMonitor.
  if (alias.byDatabase) return SaveDefinitions() ? KBX_OK : kNotSaved;
  return SaveAndUpdateMonitor();
}

// There is no check that the names are listed: an unknown name does not stop the loop or change
// the code.
int deleteTables(const char* dsm, const AliasArgument& alias, const CStringList* tables) {
  if (IsEmptyText(alias.text)) return alias.emptyCode();
  if (!tables || tables->IsEmpty()) return KBX_ERR_TABLE_LIST;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  DsmAlias* found = alias.find(dsm);
  if (!found) return alias.unknownCode();
  // The loop walks the caller's list, so DeleteTable can take names out of the alias's list
  // meanwhile.
  for (POSITION p = tables->GetHeadPosition(); p;) DeleteTable(*found, tables->GetNext(p));
  return SaveAndUpdateMonitor();
}

// The answer depends on the arguments and on saving, not on whether a column was removed: a name
// that matches no column still gives KBX_OK.
int deleteTableColumns(const char* dsm, const AliasArgument& alias, const char* table,
                       const CStringList* columns) {
  if (IsEmptyText(alias.text)) return alias.emptyCode();
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!columns || columns->IsEmpty()) return KBX_ERR_COLUMN_LIST;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = alias.find(dsm);
  if (!found) return alias.unknownCode();
  DeleteColumnStorage(TableDictionaryName().c_str(), *found, table, *columns);
  return SaveDefinitions() ? KBX_OK : kNotSaved;
}

}  // namespace

// The unnamed last argument is accepted for the signature and has no effect.
int DSM$GetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* alias, int) {
  return getTables(names, tables, dsm, {alias, false});
}

int DSM$DirectGetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* db, int) {
  return getTables(names, tables, dsm, {db, true});
}

// The one-table counterpart of getTables, by alias name only. The table is freed before the
// checks, and rowCount is set only on success.
int DSM$GetTableDefinition(DsmTableDef** table, int* rowCount, const char* dsm, const char* alias,
                           const char* tableName) {
  if (table) FreeTableDefs(table);
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(tableName)) return KBX_ERR_TABLE;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = FindAlias(dsm, alias);
  if (!found) return KBX_ERR_ALIAS_UNKNOWN;
  int code = CheckTableListed(*found, tableName);
  if (code != KBX_OK) return code;
  // The caller gets a list of a single node, marked with tableFlag 1 as the nodes of getTables
  // are.
  if (table) {
    *table = ReadTableDefinitionNode(TableDictionaryName().c_str(), *found, tableName);
    (*table)->tableFlag = 1;
  }
  if (rowCount) *rowCount = CountTableRows(found->aliasName, tableName);
  return KBX_OK;
}

int DSM$GetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                        const char* alias, const char* table) {
  return getTableColumns(names, columns, rowCount, dsm, {alias, false}, table);
}

int DSM$DirectGetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                              const char* db, const char* table) {
  return getTableColumns(names, columns, rowCount, dsm, {db, true}, table);
}

// Reads the whole table definition, picks one column and hands out a copy. A column that is
// missing answers 21, the same code as an empty column name.
int DSM$GetColumnDefinition(DsmColumnDef** column, const char* dsm, const char* alias, const char* table,
                            const char* columnName) {
  if (column) FreeColumnDefs(column);
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (IsEmptyText(columnName)) return KBX_ERR_COLUMN;
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  const DsmAlias* found = FindAlias(dsm, alias);
  if (!found) return KBX_ERR_ALIAS_UNKNOWN;
  int code = CheckTableListed(*found, table);
  if (code != KBX_OK) return code;
  DsmColumnDef* columns = ReadTableDefinition(nullptr, nullptr, TableDictionaryName().c_str(), *found, table);
  const DsmColumnDef* wanted = FindColumnDef(columns, columnName);
  // The match lies inside the list freed on the next line, so the caller needs a copy of its own.
  if (wanted && column) *column = CopyColumnDef(*wanted);
  FreeColumnDefs(&columns);
  return wanted ? KBX_OK : KBX_ERR_COLUMN;
}

int DSM$CreateDBTables(const char* dsm, const char* alias, const DsmTableDef* tables) {
  return createTables(dsm, {alias, false}, tables);
}

int DSM$DirectCreateDBTables(const char* dsm, const char* db, const DsmTableDef* tables) {
  return createTables(dsm, {db, true}, tables);
}

int DSM$CreateTableColumns(const char* dsm, const char* alias, const char* table,
                           const DsmColumnDef* columns) {
  // KBX_FAULT is the answer Guarded is given for a fault in the lambda. The cast makes its type
  // int, the type the lambda returns.
  return Guarded("DSM$CreateTableColumns", static_cast<int>(KBX_FAULT), [&] {
    return createTableColumns(dsm, {alias, false}, table, columns);
  });
}

int DSM$DirectCreateTableColumns(const char* dsm, const char* db, const char* table,
                                 const DsmColumnDef* columns) {
  return Guarded("DSM$DirectCreateTableColumns", static_cast<int>(KBX_FAULT), [&] {
    return createTableColumns(dsm, {db, true}, table, columns);
  });
}

int DSM$DeleteTables(const char* dsm, const char* alias, const CStringList* tables) {
  return deleteTables(dsm, {alias, false}, tables);
}

int DSM$DirectDeleteTables(const char* dsm, const char* db, const CStringList* tables) {
  return deleteTables(dsm, {db, true}, tables);
}

int DSM$DeleteTableColumns(const char* dsm, const char* alias, const char* table,
                           const CStringList* columns) {
  return deleteTableColumns(dsm, {alias, false}, table, columns);
}

int DSM$DirectDeleteTableColumns(const char* dsm, const char* db, const char* table,
                                 const CStringList* columns) {
  return deleteTableColumns(dsm, {db, true}, table, columns);
}

/*
 * Keeps an alias's list of table names in step with the definitions and rows stored for those
 * tables in the drawing. Creating goes from CreateTables over CreateTable to AddTableColumns,
 * which reads the stored definition, appends what is new and writes the whole back. A table has to
 * be in the alias's list before its columns can be added. The functions change the alias in memory
 * but do not save the alias list; that is left to the caller.
 */
#include "tabledriver/exports/TableOperations.h"

#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

POSITION findTable(const DsmAlias& alias, const char* table) {
  for (POSITION p = alias.tables.GetHeadPosition(); p;) {
    // GetNext moves p on, so the position of the entry being compared is kept for DeleteTable to
    // remove.
    POSITION at = p;
    if (table && alias.tables.GetNext(p).CompareNoCase(table) == 0) return at;
  }
  return nullptr;
}

}  // namespace

bool IsTableListed(const DsmAlias& alias, const char* table) { return findTable(alias, table) != nullptr; }

int CheckTableListed(const DsmAlias& alias, const char* table) {
  if (alias.tables.IsEmpty()) return KBX_ERR_NO_TABLES;
  return IsTableListed(alias, table) ? KBX_OK : KBX_ERR_TABLE;
}

int AddTableColumns(DsmAlias* alias, const char* table, const DsmColumnDef* columns) {
  if (!alias) return KBX_ERR_ALIAS_UNKNOWN;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  int code = CheckTableListed(*alias, table);
  if (code != KBX_OK) return code;
  if (!columns) return KBX_ERR_COLUMN_LIST;
  const std::string dictionary = TableDictionaryName();
  // Read with the definition and written back with it, so that adding columns keeps the table's
  // description.
  CString description;
  DsmColumnDef* stored = ReadTableDefinition(&description, nullptr, dictionary.c_str(), *alias, table);
  DsmColumnDef** tail = &stored;
  while (*tail) tail = &(*tail)->next;
  for (const DsmColumnDef* c = columns; c; c = c->next) {
    // The search covers columns appended in this loop too: given "Nr" and "NR", only the first is
    // added.
    if (FindColumnDef(stored, c->columnName)) continue;  // a stored column keeps its definition
    *tail = CopyColumnDef(*c);
    tail = &(*tail)->next;
  }
  int written = WriteTableDefinition(dictionary.c_str(), *alias, table, description, stored);
  FreeColumnDefs(&stored);
  return written ? KBX_OK : KBX_ERR_TABLE;
}

int CreateTable(DsmAlias* alias, const char* table, const DsmColumnDef* columns) {
  // Must come before AddTableColumns, which answers 11 or 13 for a table not in the list.
  if (alias && !IsEmptyText(table) && !IsTableListed(*alias, table)) alias->tables.AddTail(table);
  return AddTableColumns(alias, table, columns);
}

int CreateTables(DsmAlias& alias, const DsmTableDef* tables) {
  if (!tables) return KBX_ERR_TABLE_LIST;
  int result = KBX_OK;
  for (const DsmTableDef* t = tables; t; t = t->next) {
    if (t->tableName.IsEmpty() || !t->columns) continue;
    if (result != KBX_OK) continue;  // nothing after the first failure
    // The particular code of CreateTable is reduced to 1.
    if (CreateTable(&alias, t->tableName, t->columns) != KBX_OK) result = 1;
  }
  return result;
}

void DeleteTable(DsmAlias& alias, const char* table) {
  DeleteTableStorage(TableDictionaryName().c_str(), alias, table);
  // A table that is not listed has no position to remove, yet its definition and rows are still
  // deleted.
  if (POSITION at = findTable(alias, table)) alias.tables.RemoveAt(at);
  RemoveRowDictionary(alias.aliasName, table);
}

// Operations on an alias's tables that several exports share: listing
// checks, creating a table or extending its columns, and deleting a table
// with its definition and rows.
#pragma once

#include "platform/kernel/KbxInterface.h"

// The table is in the alias's table list (case ignored).
bool IsTableListed(const DsmAlias& alias, const char* table);
// 11 for an alias without tables, 13 for a table it does not list, else 0.
int CheckTableListed(const DsmAlias& alias, const char* table);
// Appends the given columns the stored definition lacks (by name, case
// ignored) and writes it back; 0 or the code of the missing argument
// (9, 13, 11, 13, 17 in that order).
int AddTableColumns(DsmAlias* alias, const char* table, const DsmColumnDef* columns);
// Lists the table when it is not listed and adds the columns; the
// AddTableColumns code. A new table's description is stored empty.
int CreateTable(DsmAlias* alias, const char* table, const DsmColumnDef* columns);
// Creates the tables of the list (nodes without a name or columns passed
// over) until the first failure: 0, 1 after a failure, 15 without list.
int CreateTables(DsmAlias& alias, const DsmTableDef* tables);
// Removes the table's definition, its name from the list and its rows.
void DeleteTable(DsmAlias& alias, const char* table);

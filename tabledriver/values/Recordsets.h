// Recordsets: constructors, copies and destructors of the recordset head,
// its lines and cells and the table and column definitions, the merges of
// column definitions, and the identifier texts of GUID columns.
#pragma once

#include "platform/kernel/KbxInterface.h"

// Result codes of the copy constructors for a missing source.
constexpr int KBX_ERR_NO_CELL = 36;
constexpr int KBX_ERR_NO_LINE = 32;

// A new head with those texts and no lines; the table definitions (owned
// from then on) may be null, and are then asked of the storage module
// through the kernel's lookups (none when that fails). Returns 0.
int CreateRecordset(KbxRecordset** out, const char* moduleName, const char* alias, const char* database,
                    const char* table, DsmTableDef* tableDefs);
int NewRecordLine(KbxRecordLine** out, int index, int orientation, const char* name);
// A new cell holding a copy of the value and its text made with the decimals.
int NewRecordCell(KbxRecordCell** out, const char* rowText, const char* columnName, const VARIANT& value,
                  int index, short width, unsigned char decimals, int flags);
// Copies, modified; 36 (cell) or 32 (line) for a null source.
int CopyRecordCell(KbxRecordCell** out, const KbxRecordCell* source);
int CopyRecordLine(KbxRecordLine** out, const KbxRecordLine* source);
int NewTableDef(DsmTableDef** out, const char* name, const char* description);
int NewColumnDef(DsmColumnDef** out, const char* name, const char* text, int fieldType, short width,
                 unsigned char decimals, int flags, const char* defaultValue);
DsmColumnDef* CopyColumnDefs(const DsmColumnDef* list);
DsmColumnDef* CopyColumnDef(const DsmColumnDef& source);

// Adds to the column list every column of the recordset it lacks and ORs
// the cells' flags into the definitions; 1, or 0 without lines or cells.
int MergeRecordsetColumns(DsmColumnDef** columns, const KbxRecordLine* firstLine);
// The two-way merge of a second definition list with a definition list and
// the recordset's columns; with writeBack the merged flags go back into the
// cells when anything changed. 1 when anything changed.
int MergeColumnDefs(DsmColumnDef** second, DsmColumnDef** definitions, KbxRecordLine* firstLine,
                    int writeBack);

// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from the services'
// GUID source; empty when none can be made.
CString NewGuidText();

// The first definition of that column name (case ignored), or null.
DsmColumnDef* FindColumnDef(DsmColumnDef* first, const char* name);

// The driver's exports (the kernel resolves them by name). Texts are UTF-8;
// out-parameters are the kernel's objects, filled and never kept.
#pragma once

#include "platform/kernel/KbxInterface.h"

// C linkage keeps the plain names the kernel looks up, and default visibility exports them even
// when the build hides symbols. C linkage also rules out overloading, so variants of a function
// need names of their own.
#define KBX_EXPORT extern "C" __attribute__((visibility("default")))

// Answers 1 when the module files were loaded and 0 when they were not.
KBX_EXPORT int DSM$InitDll(HINSTANCE instance);
// Hands the address of the driver's own system data to the kernel and keeps kernelSystem for later
// use, so the structure passed in has to stay valid.
KBX_EXPORT void* DSM$SetModuleData(void* kernelSystem, KbxDsmModule* moduleNumber);
KBX_EXPORT int DSM$GetModuleInfo(CString* name, CString* text1, CString* text2, CStringList* list);
KBX_EXPORT void DSM$GetModuleFeatures(CString* extension, int* mask);
// Answers 1 when the monitor was told, and 0 without a kernel, a monitor or a visible window,
// which is no error.
KBX_EXPORT int DSM$UpdateMonitor();
// Releases the shared system data, so the alias list should not be used through an earlier pointer
// afterwards.
KBX_EXPORT int DSM$QuitDSM();
KBX_EXPORT int DSM$ReInit();
// Answers 1 even when the drawing could not be written; the exports that change aliases report
// that case as kNotSaved.
KBX_EXPORT int DSM$SaveDSM();
// Gives out the head of the driver's live alias list, not a copy: the caller must not free it, and
// later registrations or removals change it.
KBX_EXPORT int DSM$GetModuleData(const char* dsm, DsmAlias** head);
// A foreign module name is answered with KBX_ERR_MODULE and leaves both counters as they were.
KBX_EXPORT int DSM$ProofConsistency(int* count, int* bad, const char* dsm, int flags);

// Aliases.
KBX_EXPORT int DSM$FindDBAlias(const char* alias);
KBX_EXPORT int DSM$FindDSMAlias(const char* dsm, const char* alias);
KBX_EXPORT int DSM$FindDSMDatabase(CString* alias, const char* dsm, const char* db);
KBX_EXPORT int DSM$GetDatabaseConnect(CString* text1, CString* text2, const char* dsm, const char* db);
KBX_EXPORT int DSM$GetRegisteredAlias(CStringList* aliases, const char* dsm);
KBX_EXPORT int DSM$GetAliasInfo(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                                const char* alias);
// Three answers can follow an accepted call: KBX_OK, KBX_ALIAS_UPDATED or kNotSaved. A caller that
// treats only KBX_OK as success would take an update for a failure.
KBX_EXPORT int DSM$RegisterAlias(const char* dsm, const char* alias, const char* db, int flags);
// Carries the table definitions, row dictionaries and link definitions over to the new name. A
// name held by another alias of the module is refused before anything is moved.
KBX_EXPORT int DSM$RenameAlias(const char* dsm, const char* oldAlias, const char* newAlias);
// Deletes the alias's stored tables and rows as well as its registry entry.
KBX_EXPORT int DSM$RemoveAlias(const char* dsm, const char* alias);

// Tables and columns.
KBX_EXPORT int DSM$GetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* alias,
                               int unused);
// The Direct forms take a database where the plain forms take an alias. Both are plain text, so
// the compiler does not notice when the two are mixed up.
KBX_EXPORT int DSM$DirectGetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm,
                                     const char* db, int unused);
KBX_EXPORT int DSM$GetTableDefinition(DsmTableDef** table, int* rowCount, const char* dsm, const char* alias,
                                      const char* tableName);
KBX_EXPORT int DSM$GetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                                   const char* alias, const char* table);
KBX_EXPORT int DSM$DirectGetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount,
                                         const char* dsm, const char* db, const char* table);
KBX_EXPORT int DSM$GetColumnDefinition(DsmColumnDef** column, const char* dsm, const char* alias,
                                       const char* table, const char* columnName);
// The definitions are passed as const, so the chain stays the caller's to free.
KBX_EXPORT int DSM$CreateDBTables(const char* dsm, const char* alias, const DsmTableDef* tables);
KBX_EXPORT int DSM$DirectCreateDBTables(const char* dsm, const char* db, const DsmTableDef* tables);
KBX_EXPORT int DSM$CreateTableColumns(const char* dsm, const char* alias, const char* table,
                                      const DsmColumnDef* columns);
KBX_EXPORT int DSM$DirectCreateTableColumns(const char* dsm, const char* db, const char* table,
                                            const DsmColumnDef* columns);
// Takes the table names as a list, so one call can name several tables.
KBX_EXPORT int DSM$DeleteTables(const char* dsm, const char* alias, const CStringList* tables);
KBX_EXPORT int DSM$DirectDeleteTables(const char* dsm, const char* db, const CStringList* tables);
KBX_EXPORT int DSM$DeleteTableColumns(const char* dsm, const char* alias, const char* table,
                                      const CStringList* columns);
KBX_EXPORT int DSM$DirectDeleteTableColumns(const char* dsm, const char* db, const char* table,
                                            const CStringList* columns);

// Rows.
KBX_EXPORT int DSM$AddTableRow(const char* dsm, const char* alias, const char* table);
KBX_EXPORT int DSM$DirectAddTableRow(const char* dsm, const char* db, const char* table);
// The row is a VARIANT passed by value, the case VariantOwner in ExportFrame.h clears on every
// path. The caller should hand over a value it does not go on using.
KBX_EXPORT int DSM$DeleteTableRow(const char* dsm, const char* alias, const char* table, VARIANT row);
KBX_EXPORT int DSM$DirectDeleteTableRow(const char* dsm, const char* db, const char* table, VARIANT row);
// Takes the address of the recordset pointer, unlike the row and column updates below, which take
// the first line itself.
KBX_EXPORT int DSM$UpdateTableData(KbxRecordset** recordset, int flags);
KBX_EXPORT int DSM$UpdateTableRecords(KbxRecordset** recordset, int flags);
KBX_EXPORT int DSM$UpdateRowColData(const char* dsm, const char* alias, const char* table,
                                    KbxRecordLine* firstLine, int flags);
KBX_EXPORT int DSM$UpdateRowColRecords(const char* dsm, const char* alias, const char* table,
                                       KbxRecordLine* firstLine, int flags);

// Loads.
KBX_EXPORT int DSM$LoadTableData(KbxRecordset** recordset, const char* dsm, const char* alias,
                                 const char* table, const char* callerText);
KBX_EXPORT int DSM$DirectLoadTableData(KbxRecordset** recordset, const char* dsm, const char* db,
                                       const char* table, const char* callerText);
KBX_EXPORT int DSM$LoadTableRecords(KbxRecordset** recordset, const char* dsm, const char* alias,
                                    const char* table, const char* filterColumn, const char* filterText,
                                    int filterFlags);
// The lines come back through a pointer to their first one and the count separately; the selection
// is const and stays the caller's.
KBX_EXPORT int DSM$LoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                               const char* table, const CStringList* selection);
KBX_EXPORT int DSM$DirectLoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                                     const char* table, const CStringList* selection);
KBX_EXPORT int DSM$LoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                                  const char* table, const CStringList* selection);
KBX_EXPORT int DSM$DirectLoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                                        const char* table, const CStringList* selection);
KBX_EXPORT int DSM$LoadRowRecords(KbxRecordLine** lines, int* count, const char* dsm, const char* alias,
                                  const char* table, const char* filterColumn, const char* filterText,
                                  int filterFlags);

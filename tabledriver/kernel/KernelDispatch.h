// The kernel's dispatch layer as the driver library carries it: the KBX$
// functions that take a storage module's name, find the module in the
// kernel record's module list, resolve its DSM$ function of the same name
// and call it. 2: no module of that name; 3: the module lacks the function
// (also after a caught fault). Broadcasts go to every module.
#pragma once

#include "platform/kernel/KbxInterface.h"

// Broadcasts.
int KBX$UpdateMonitor();
int KBX$ReInit();
int KBX$SaveDSM();
// Quits and frees every loaded module once; the records stay.
int KBX$QuitDSM();
int KBX$GetInstalledDsm(CStringList* names);
int KBX$FindDBAlias(CStringList* modules, const char* alias);

// Forwarders of the alias and table functions ("*" for every module where noted).
int KBX$FindDSMAlias(const char* dsm, const char* alias);
int KBX$FindDSMDatabase(CString* alias, const char* dsm, const char* db);
int KBX$RegisterAlias(const char* dsm, const char* alias, const char* db, int flags);
int KBX$GetRegisteredAlias(CStringList* aliases, const char* dsm);
int KBX$GetAliasInfo(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                     const char* alias);
int KBX$RenameAlias(const char* dsm, const char* oldAlias, const char* newAlias);  // "*"
int KBX$RemoveAlias(const char* dsm, const char* alias);                           // "*"
int KBX$ProofConsistency(int* count, int* bad, const char* dsm, int flags);        // "*"
int KBX$CreateDBTables(const char* dsm, const char* alias, const DsmTableDef* tables);
int KBX$GetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* alias, int unused);
int KBX$DirectGetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* db,
                          int unused);
int KBX$GetTableDefinition(DsmTableDef** table, int* rowCount, const char* dsm, const char* alias,
                           const char* tableName);
// Deletes the tables and closes the browser windows of each of them.
int KBX$DeleteTables(const char* dsm, const char* alias, const CStringList* tables);
int KBX$DirectDeleteTables(const char* dsm, const char* db, const CStringList* tables);

// The kernel's browser functions, found by name (KBX$DBB_...) in the
// kernel's module; one the kernel lacks answers 0 (none found, none opened).
namespace kernelbrowser {
int FindBrowserByAliasTable(void** browser, const char* dsm, const char* alias, const char* table);
int FindBrowserByDatabaseTable(void** browser, const char* dsm, const char* db, const char* table);
int CloseTableWnd(void* browser);
// A browser for the request's table (the request is the browser's from then
// on; a browser it carries is reused).
int OpenBrowser(void** browser, KbxViewRequest* request, const char* title, CWnd* owner, const RECT* rect);
int FindBrowserByDatabase(void** browser, const char* dsm, const char* db);
int OpenView(int view, KbxViewRequest* request, CWnd* tree, CWnd* monitor);
}  // namespace kernelbrowser

// The other forwarders: the checks of their row in the kernel's table,
// then the module's function with the arguments unchanged.
int KBX$GetDatabaseConnect(CString* text1, CString* text2, const char* dsm, const char* db);
int KBX$DirectCreateDBTables(const char* dsm, const char* db, const DsmTableDef* tables);
int KBX$CreateTableColumns(const char* dsm, const char* alias, const char* table,
                           const DsmColumnDef* columns);
int KBX$DirectCreateTableColumns(const char* dsm, const char* db, const char* table,
                                 const DsmColumnDef* columns);
int KBX$DeleteTableColumns(const char* dsm, const char* alias, const char* table, const CStringList* columns);
int KBX$DirectDeleteTableColumns(const char* dsm, const char* db, const char* table,
                                 const CStringList* columns);
int KBX$AddTableRow(const char* dsm, const char* alias, const char* table);
int KBX$DirectAddTableRow(const char* dsm, const char* db, const char* table);
int KBX$DeleteTableRow(const char* dsm, const char* alias, const char* table, VARIANT row);
int KBX$DirectDeleteTableRow(const char* dsm, const char* db, const char* table, VARIANT row);
int KBX$UpdateTableData(KbxRecordset** recordset, int flags);
int KBX$UpdateTableRecords(KbxRecordset** recordset, int flags);
int KBX$UpdateRowColData(const char* dsm, const char* alias, const char* table, KbxRecordLine* first,
                         int flags);
int KBX$UpdateRowColRecords(const char* dsm, const char* alias, const char* table, KbxRecordLine* first,
                            int flags);
int KBX$GetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                        const char* alias, const char* table);
int KBX$DirectGetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                              const char* db, const char* table);
int KBX$GetColumnDefinition(DsmColumnDef** column, const char* dsm, const char* alias, const char* table,
                            const char* columnName);
int KBX$LoadTableData(KbxRecordset** recordset, const char* dsm, const char* alias, const char* table,
                      const char* callerText);
int KBX$DirectLoadTableData(KbxRecordset** recordset, const char* dsm, const char* db, const char* table,
                            const char* callerText);
int KBX$LoadTableRecords(KbxRecordset** recordset, const char* dsm, const char* alias, const char* table,
                         const char* filterColumn, const char* filterText, int filterFlags);
int KBX$LoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                    const char* table, const CStringList* selection);
int KBX$LoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                       const char* table, const CStringList* selection);
int KBX$DirectLoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                          const char* table, const CStringList* selection);
int KBX$DirectLoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                             const char* table, const CStringList* selection);
int KBX$LoadRowRecords(KbxRecordLine** lines, int* count, const char* dsm, const char* alias,
                       const char* table, const char* filterColumn, const char* filterText, int filterFlags);
int KBX$Get_LinkDefList(DsmLinkDef** head, const char* dsm);
int KBX$Get_LinkDef(DsmLinkDef** definition, const char* dsm, const char* link);
int KBX$Get_Link_Definition(CString* alias, CString* table, CString* keyColumn, const char* dsm,
                            const char* link);
int KBX$Get_DBLinkDefs(CStringList* links, const char* dsm, const char* alias, const char* table);
int KBX$Create_LinkDef(const char* link, const char* dsm, const char* alias, const char* table,
                       const char* keyColumn);
int KBX$Remove_LinkDef(const char* dsm, const char* link, int flag);
int KBX$DBL_GetLinkedEntities(CStringList* handles, CStringList* inconsistent, const char* dsm,
                              const char* link, int flags);
int KBX$DBL_GetEntitiesLinkDefs(CStringList* links, const char* dsm, CStringList* handles);
int KBX$DBL_ConnectEntity2Recordset(const char* dsm, const char* link, KbxRecordLine* first,
                                    const char* handle);
int KBX$DBL_ConnectEntities2Recordset(const char* dsm, const char* link, KbxRecordLine* first,
                                      CStringList* handles);
int KBX$DBL_GetEntityLinkValue(COleVariant* value, const char* dsm, const char* link, const char* handle);
int KBX$DBL_SetEntityLinkValue(const char* dsm, const char* link, const char* handle, VARIANT value,
                               int flag);
int KBX$DBL_FindEntityByLinkValue(CStringList* handles, const char* dsm, const char* link, VARIANT value,
                                  CStringList* candidates);
int KBX$DLG_CreateAlias(CString* alias, const char* dsm, const char* defaultDb, const char* title);
int KBX$DLG_EditAlias(CString* alias, const char* dsm, const char* title, int flags);

// Module queries: the module text and driver list (the library instance
// answered, null for an unknown module); the display name, second text and
// number (1, or 0 for an unknown module).
HMODULE KBX$GetDsmModuleInfo(const char* dsm, CString* text, CStringList* drivers);
int KBX$GetDsmTexts(const char* dsm, CString* display, CString* second, int* number);

// Object data of the "MAP-OD" storage module. The check sets both flags
// (object data on the entity; the module installed) and answers 0, or 39
// for a handle that names no entity. Saving and restoring answer 2 without
// the module and 39 for an unknown handle, else call the module's function
// when it has one and answer 0; restoring without data answers 33.
int KBX$MAP_CheckEntityData(const char* handle, int* objectData, int* moduleInstalled);
int KBX$MAP_SaveEntityData(int* result, const char* handle);
int KBX$MAP_RestoreEntityData(const char* handle, void* data, int flag);

// Lets recordsets and view requests ask the storage modules through this
// layer (alias by database, alias information, table definitions) and take
// their title from the record's driver texts.
void InstallKernelLookups();

// The module's library instance, null for an unknown module.
HMODULE KBX$GetDsmInstance(const char* dsm);
// The copied-entity check with repair on the entity's link data of every
// link: its answer (1 consistent or repaired, 0 a copy of an existing
// entity or a missing one), the source handle into result.
int KBX$CheckLinkOwner(CString* result, const char* handle);

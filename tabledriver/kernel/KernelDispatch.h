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

// The kernel's browser functions the dispatch closes windows with (the
// kernel provides them).
extern "C" {
int KBX$DBB_FindBrowserByAliasTable(void** browser, const char* dsm, const char* alias, const char* table);
int KBX$DBB_FindBrowserByDatabaseTable(void** browser, const char* dsm, const char* db, const char* table);
int KBX$DBB_CloseTableWnd(void* browser);
}

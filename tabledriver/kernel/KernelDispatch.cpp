/*
 * Routes calls from the host program to loadable database modules and, for browser windows, to
 * functions looked up through pKbxSystem. A typical KBX$ entry point checks its arguments, clears
 * old results, finds the module by name, resolves the matching DSM$ export and returns whatever
 * that export returns. The module list hanging off pKbxSystem is the shared state: broadcasts walk
 * it, and KBX$QuitDSM unloads its libraries but leaves the entries in place. Result codes from
 * here and from the modules travel in the same int, so callers that must tell them apart use a
 * separate flag. Functions with Direct in their names hand the module a database where their
 * counterparts hand it an alias.
 */
#include "tabledriver/kernel/KernelDispatch.h"

#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/win/CodePage.h"
#include "platform/win/Module.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/EntityLinks.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/KernelLookups.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// Both codes share the int that carries a module's own answer, so a caller seeing 2 or 3 cannot
// tell from the value alone whether a module ran. The reached flag of forward() exists for callers
// that need to know.
constexpr int kUnknownModule = 2;
constexpr int kMissingFunction = 3;
constexpr int KBX_ERR_MAP_NO_DATA = 33;

// "*" selects all modules, but only in KBX$RenameAlias, KBX$RemoveAlias and KBX$ProofConsistency,
// which test for it. Elsewhere it goes into the normal module lookup like any other name. A null
// name is not a match.
bool isEveryModule(const char* dsm) { return dsm && std::string(dsm) == "*"; }

// The export name is the plain name with a prefix, so "ReInit" is looked up as "DSM$ReInit". The
// cast is unchecked: Fn must match the export's real signature and calling convention, because
// neither compiler nor linker can verify it.
template <typename Fn>
Fn functionOf(const KbxDsmModule& module, const char* name) {
  // An entry keeps its place in the list after KBX$QuitDSM with a null library, so a later
  // forward() to it ends in 3, not 2.
  if (!module.library) return nullptr;
  return reinterpret_cast<Fn>(GetProcAddress(module.library, (std::string("DSM$") + name).c_str()));
}

// Looks the module up (2), resolves its function (3) and calls it.
template <typename Fn, typename... Args>
int forward(bool& reached, const char* dsm, const char* name, Args... args) {
  // Cleared first so that both early returns leave it false. It turns true just before the call,
  // not after it, so it stays true when the module faults halfway and may already have consumed
  // its arguments.
  reached = false;
  const KbxDsmModule* module = FindDsmModule(dsm);
  if (!module) return kUnknownModule;
  auto fn = functionOf<Fn>(*module, name);
  if (!fn) return kMissingFunction;
  reached = true;
  return fn(args...);
}

// Overload for callers that don't care whether the module ran. Entry points usually pass dsm
// twice: the first picks the module, the second, inside args, is the name the module itself
// receives.
template <typename Fn, typename... Args>
int forward(const char* dsm, const char* name, Args... args) {
  bool reached = false;
  return forward<Fn>(reached, dsm, name, args...);
}

// Calls the function of every module that offers it, with that module's own name.
template <typename Call>
void forEveryModule(Call&& call) {
  // A missing pKbxSystem counts as an empty list. The next pointer is read after the callback
  // returns, so a callback may change the entry, as KBX$QuitDSM does, but must not delete it.
  for (KbxDsmModule* m = pKbxSystem ? pKbxSystem->pModules : nullptr; m; m = m->next) call(*m);
}

// Modules without a library or without the function are skipped, and the return values of the
// others are dropped.
template <typename Fn>
void broadcast(const char* name) {
  forEveryModule([&](const KbxDsmModule& m) {
    if (auto fn = functionOf<Fn>(m, name)) fn();
  });
}

// Closes every browser window the finder names for one table; stops when
// closing does not remove the window.
template <typename Finder>
void closeBrowsers(Finder&& find) {
  // The finder is asked again after each close because one table can be open in several windows.
  // If it names A, then B, then B again, A and B are closed and the loop ends on the repeat;
  // without that test a window that refuses to close would keep the loop running forever. The
  // pointer in last is only compared, never followed, as its window may be gone.
  void* last = nullptr;
  for (void* browser = nullptr; find(&browser) && browser; browser = nullptr) {
    if (browser == last) break;  // the close did not remove it
    kernelbrowser::CloseTableWnd(browser);
    last = browser;
  }
}

}  // namespace

namespace kernelbrowser {

namespace {
// Answers 0 when the kernel does not offer the function. For the finders that reads as "nothing
// found", which lets closeBrowsers end normally when no browser is available.
template <typename Fn, typename... Args>
int call(const char* name, Args... args) {
  const auto fn = KernelFunction<Fn>(pKbxSystem, name);
  return fn ? fn(args...) : 0;
}
}  // namespace

int FindBrowserByAliasTable(void** browser, const char* dsm, const char* alias, const char* table) {
  return call<KBX_DBB_FindBrowserByAliasTable>("KBX$DBB_FindBrowserByAliasTable", browser, dsm, alias, table);
}
int FindBrowserByDatabaseTable(void** browser, const char* dsm, const char* db, const char* table) {
  return call<KBX_DBB_FindBrowserByDatabaseTable>("KBX$DBB_FindBrowserByDatabaseTable", browser, dsm, db,
                                                  table);
}
int CloseTableWnd(void* browser) { return call<KBX_DBB_CloseTableWnd>("KBX$DBB_CloseTableWnd", browser); }
// The request changes hands here: the kernel function receives it if there is one, otherwise it is
// released on the spot so that it does not leak. Only the local copy of the pointer is passed to
// the release, so the caller's own pointer is not reset and must not be used after that path.
int OpenBrowser(void** browser, KbxViewRequest* request, const char* title, CWnd* owner, const RECT* rect) {
  const auto fn = KernelFunction<KBX_DBB_OpenBrowser>(pKbxSystem, "KBX$DBB_OpenBrowser");
  if (fn) return fn(browser, request, title, owner, rect);
  FreeViewRequest(nullptr, &request, 0);  // nobody took it
  return 0;
}
int FindBrowserByDatabase(void** browser, const char* dsm, const char* db) {
  return call<KBX_DBB_FindBrowserByDatabase>("KBX$DBB_FindBrowserByDatabase", browser, dsm, db);
}
// Treats the request as OpenBrowser does: passed to the kernel function, or freed here with 0 as
// the answer.
int OpenView(int view, KbxViewRequest* request, CWnd* tree, CWnd* monitor) {
  const auto fn = KernelFunction<KBX_DBB_OpenView>(pKbxSystem, "KBX$DBB_OpenView");
  if (fn) return fn(view, request, tree, monitor);
  FreeViewRequest(nullptr, &request, 0);
  return 0;
}

}  // namespace kernelbrowser

// The 0 means there is no system or no monitor to refresh, and no module is called then. Otherwise
// the answer is 1, however many modules offered the function.
int KBX$UpdateMonitor() {
  return Guarded("KBX$UpdateMonitor", 1, [] {
    if (!pKbxSystem || !pKbxSystem->pMonitor) return 0;
    broadcast<DSM_NoArguments>("UpdateMonitor");
    return 1;
  });
}

// Answers 1 even when the module list is empty or no module offers the function; the result says
// nothing about what the modules did.
int KBX$ReInit() {
  return Guarded("KBX$ReInit", 1, [] {
    broadcast<DSM_NoArguments>("ReInit");
    return 1;
  });
}

int KBX$SaveDSM() {
  return Guarded("KBX$SaveDSM", 1, [] {
    broadcast<DSM_NoArguments>("SaveDSM");
    return 1;
  });
}

// Shuts down and unloads the modules while keeping their list entries, so names can still be found
// and listed afterwards. A second call skips entries whose library is already null.
int KBX$QuitDSM() {
  return Guarded("KBX$QuitDSM", 1, [] {
    forEveryModule([](KbxDsmModule& m) {
      if (!m.library) return;
      // The module's quit function has to run before FreeLibrary, since its code lives in that
      // library. Function pointers and handles obtained from the module earlier must not be used
      // once it is unloaded.
      if (auto quit = functionOf<DSM_NoArguments>(m, "QuitDSM")) quit();
      FreeLibrary(m.library);
      // Marks the entry as unloaded, which functionOf and the test above rely on; a stale handle
      // here would be searched for exports or freed a second time.
      m.library = nullptr;
    });
    return 1;
  });
}

// AddHead reverses the order: modules linked as A, B, C come out as C, B, A. The list includes
// modules whose library has been unloaded, because only the entry is looked at.
int KBX$GetInstalledDsm(CStringList* names) {
  return Guarded("KBX$GetInstalledDsm", 1, [&] {
    if (!names) return 0;
    names->RemoveAll();
    forEveryModule([&](const KbxDsmModule& m) { names->AddHead(m.moduleName); });
    return names->IsEmpty() ? 0 : 1;
  });
}

// Collects the names of the modules that report the alias, last linked first. Modules without the
// function are passed over, and 1 means at least one module knows the alias.
int KBX$FindDBAlias(CStringList* modules, const char* alias) {
  return Guarded("KBX$FindDBAlias", 0, [&] {
    if (!modules) return 0;
    modules->RemoveAll();
    forEveryModule([&](const KbxDsmModule& m) {
      auto find = functionOf<DSM_FindDBAlias>(m, "FindDBAlias");
      if (find && find(alias)) modules->AddHead(m.moduleName);
    });
    return modules->IsEmpty() ? 0 : 1;
  });
}

// The order of the checks decides the code: an unknown module gives 2 even when the alias is empty
// as well. The module is looked up again inside forward(), so this first lookup serves only to
// settle that order.
int KBX$FindDSMAlias(const char* dsm, const char* alias) {
  return Guarded("KBX$FindDSMAlias", kMissingFunction, [&] {
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    return forward<DSM_FindDSMAlias>(dsm, "FindDSMAlias", dsm, alias);
  });
}

int KBX$FindDSMDatabase(CString* alias, const char* dsm, const char* db) {
  return Guarded("KBX$FindDSMDatabase", kMissingFunction, [&] {
    // Emptied before any check, so an early error return cannot leave an alias from a previous
    // call in the caller's string.
    if (alias) alias->Empty();
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (IsEmptyText(db)) return static_cast<int>(KBX_ERR_NO_ALIAS_FOR_DATABASE);
    return forward<DSM_FindDSMDatabase>(dsm, "FindDSMDatabase", alias, dsm, db);
  });
}

// Errors are reported in the order module, alias, database. With a known module and both texts
// empty the caller gets KBX_ERR_ALIAS_EMPTY.
int KBX$RegisterAlias(const char* dsm, const char* alias, const char* db, int flags) {
  return Guarded("KBX$RegisterAlias", kMissingFunction, [&] {
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    if (IsEmptyText(db)) return static_cast<int>(KBX_ERR_DATABASE_EMPTY);
    return forward<DSM_RegisterAlias>(dsm, "RegisterAlias", dsm, alias, db, flags);
  });
}

int KBX$GetRegisteredAlias(CStringList* aliases, const char* dsm) {
  return Guarded("KBX$GetRegisteredAlias", kMissingFunction, [&] {
    // Cleared before the module is looked up, so an unknown module gives 2 together with an empty
    // list.
    if (aliases) aliases->RemoveAll();
    return forward<DSM_GetRegisteredAlias>(dsm, "GetRegisteredAlias", aliases, dsm);
  });
}

// Only an empty module name is caught ahead of the alias check, so an unknown but non-empty name
// combined with an empty alias gives KBX_ERR_ALIAS_EMPTY, unlike KBX$FindDSMAlias, where the
// module error wins. The output arguments are left untouched on these early returns.
int KBX$GetAliasInfo(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                     const char* alias) {
  return Guarded("KBX$GetAliasInfo", kMissingFunction, [&] {
    if (IsEmptyText(dsm)) return kUnknownModule;
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    return forward<DSM_GetAliasInfo>(dsm, "GetAliasInfo", tables, db, text, flags, dsm, alias);
  });
}

int KBX$RenameAlias(const char* dsm, const char* oldAlias, const char* newAlias) {
  return Guarded("KBX$RenameAlias", 0, [&] {
    if (IsEmptyText(dsm)) return kUnknownModule;
    if (IsEmptyText(oldAlias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    // With "*" each module is called under its own name, since "*" would mean nothing to it as a
    // module name. Individual answers are dropped and the result is 0, so a caller who needs the
    // outcome must name one module.
    if (isEveryModule(dsm)) {
      forEveryModule([&](const KbxDsmModule& m) {
        if (auto fn = functionOf<DSM_RenameAlias>(m, "RenameAlias")) fn(m.moduleName, oldAlias, newAlias);
      });
      return 0;
    }
    return forward<DSM_RenameAlias>(dsm, "RenameAlias", dsm, oldAlias, newAlias);
  });
}

int KBX$RemoveAlias(const char* dsm, const char* alias) {
  return Guarded("KBX$RemoveAlias", 0, [&] {
    if (IsEmptyText(dsm)) return kUnknownModule;
    if (IsEmptyText(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    // Works as in KBX$RenameAlias: own name for each module, answers dropped, 0 returned even if
    // no module had the alias.
    if (isEveryModule(dsm)) {
      forEveryModule([&](const KbxDsmModule& m) {
        if (auto fn = functionOf<DSM_RemoveAlias>(m, "RemoveAlias")) fn(m.moduleName, alias);
      });
      return 0;
    }
    return forward<DSM_RemoveAlias>(dsm, "RemoveAlias", dsm, alias);
  });
}

int KBX$ProofConsistency(int* count, int* bad, const char* dsm, int flags) {
  return Guarded("KBX$ProofConsistency", 0, [&] {
    // The counters are reset once, ahead of the checks. In a "*" run all modules get the same two
    // pointers with no reset in between, so the figures are totals only if each module adds to
    // them instead of overwriting them.
    if (count) *count = 0;
    if (bad) *bad = 0;
    if (IsEmptyText(dsm)) return kUnknownModule;
    // Only the magnitude is passed on: -4 and 4 both reach the module as 4.
    flags = flags < 0 ? -flags : flags;
    if (isEveryModule(dsm)) {
      forEveryModule([&](const KbxDsmModule& m) {
        if (auto fn = functionOf<DSM_ProofConsistency>(m, "ProofConsistency"))
          fn(count, bad, m.moduleName, flags);
      });
      return 0;
    }
    return forward<DSM_ProofConsistency>(dsm, "ProofConsistency", count, bad, dsm, flags);
  });
}

// The table list is checked before the module, so a null list gives KBX_ERR_TABLE_LIST even when
// the module name is unknown.
int KBX$CreateDBTables(const char* dsm, const char* alias, const DsmTableDef* tables) {
  return Guarded("KBX$CreateDBTables", kMissingFunction, [&] {
    if (!tables) return static_cast<int>(KBX_ERR_TABLE_LIST);
    return forward<DSM_CreateDBTables>(dsm, "CreateDBTables", dsm, alias, tables);
  });
}

// Results of an earlier call are released before the module is asked, so the caller can reuse the
// same variable without leaking. This also means *tables must be null or a valid list on entry,
// never uninitialised.
int KBX$GetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* alias,
                    int unused) {
  return Guarded("KBX$GetDBTables", kMissingFunction, [&] {
    if (names) names->RemoveAll();
    if (tables) FreeTableDefs(tables);
    return forward<DSM_GetDBTables>(dsm, "GetDBTables", names, tables, dsm, alias, unused);
  });
}

// Uses the same function type as KBX$GetDBTables; the only differences are the export name and
// that db fills the slot of the alias. A change to DSM_GetDBTables therefore affects both exports.
int KBX$DirectGetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* db,
                          int unused) {
  return Guarded("KBX$DirectGetDBTables", kMissingFunction, [&] {
    if (names) names->RemoveAll();
    if (tables) FreeTableDefs(tables);
    return forward<DSM_GetDBTables>(dsm, "DirectGetDBTables", names, tables, dsm, db, unused);
  });
}

int KBX$GetTableDefinition(DsmTableDef** table, int* rowCount, const char* dsm, const char* alias,
                           const char* tableName) {
  return Guarded("KBX$GetTableDefinition", kMissingFunction, [&] {
    if (table) FreeTableDefs(table);
    return forward<DSM_GetTableDefinition>(dsm, "GetTableDefinition", table, rowCount, dsm, alias, tableName);
  });
}

// Asks the module to delete the tables, then closes browser windows that still show them. The
// module's answer is stored first and returned at the end, so nothing that happens while closing
// windows alters it.
int KBX$DeleteTables(const char* dsm, const char* alias, const CStringList* tables) {
  if (!tables || tables->IsEmpty()) return KBX_ERR_TABLE_LIST;
  if (!FindDsmModule(dsm)) return kUnknownModule;
  int result = forward<DSM_DeleteTables>(dsm, "DeleteTables", dsm, alias, tables);
  // GetNext returns the current name and moves p on, so the loop body must not use p for the
  // current element. The list stays unchanged during the loop, which keeps the reference valid
  // inside the finder.
  for (POSITION p = tables->GetHeadPosition(); p;) {
    const CString& table = tables->GetNext(p);
    closeBrowsers(
        [&](void** browser) { return kernelbrowser::FindBrowserByAliasTable(browser, dsm, alias, table); });
  }
  return result;
}

int KBX$DirectDeleteTables(const char* dsm, const char* db, const CStringList* tables) {
  if (!tables || tables->IsEmpty()) return KBX_ERR_TABLE_LIST;
  if (!FindDsmModule(dsm)) return kUnknownModule;
  int result = forward<DSM_DeleteTables>(dsm, "DirectDeleteTables", dsm, db, tables);
  for (POSITION p = tables->GetHeadPosition(); p;) {
    const CString& table = tables->GetNext(p);
    // The windows are searched by database here, because this caller has no alias to offer. The
    // name passed must be the same db the browser was opened with for the finder to match it.
    closeBrowsers(
        [&](void** browser) { return kernelbrowser::FindBrowserByDatabaseTable(browser, dsm, db, table); });
  }
  return result;
}

namespace {

// The guarded forwarder: 3 after a caught fault.
template <typename Fn, typename... Args>
int guardedForward(const char* guardName, const char* dsm, const char* name, Args... args) {
  return Guarded(guardName, kMissingFunction, [&] { return forward<Fn>(dsm, name, args...); });
}

// The flag is set inside the guard but lives in the caller, so it survives a caught fault. Result
// 3 with reached false means no function was found; 3 with reached true means the function ran and
// either faulted or answered 3 itself.
template <typename Fn, typename... Args>
int guardedForward(bool& reached, const char* guardName, const char* dsm, const char* name, Args... args) {
  return Guarded(guardName, kMissingFunction, [&] { return forward<Fn>(reached, dsm, name, args...); });
}

// A variant handed on by value: the module gets a copy (and clears it),
// the forwarder clears its own on every path, and the copy too when no
// module took it.
template <typename Call>
int withVariantCopy(VARIANT& value, Call&& call) {
  VARIANT copy;
  VariantInit(&copy);
  VariantCopy(&copy, &value);
  // The VARIANT travels down by plain structure copy, so this copy and the module's argument refer
  // to the same string or object. Once the module has been reached, clearing here would release
  // that content a second time. This holds after a caught fault too, when the module may already
  // have cleared it.
  bool reached = false;
  int result = call(copy, reached);
  if (!reached) VariantClear(&copy);
  // The entry points take the VARIANT by value, so this releases content that the caller's
  // structure still points to. Callers give that content away and must not clear or reuse it
  // afterwards.
  VariantClear(&value);
  return result;
}

}  // namespace

// An unknown module takes precedence over an empty database name. Both texts are left as they were
// when either check fails.
int KBX$GetDatabaseConnect(CString* text1, CString* text2, const char* dsm, const char* db) {
  return Guarded("KBX$GetDatabaseConnect", kMissingFunction, [&] {
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (IsEmptyText(db)) return static_cast<int>(KBX_ERR_NO_ALIAS_FOR_DATABASE);
    return forward<DSM_GetDatabaseConnect>(dsm, "GetDatabaseConnect", text1, text2, dsm, db);
  });
}

// The null test is made before the guard and the module lookup, so a missing list is reported
// regardless of the module name.
int KBX$DirectCreateDBTables(const char* dsm, const char* db, const DsmTableDef* tables) {
  if (!tables) return KBX_ERR_TABLE_LIST;
  return guardedForward<DSM_CreateDBTables>("KBX$DirectCreateDBTables", dsm, "DirectCreateDBTables", dsm, db,
                                            tables);
}

int KBX$CreateTableColumns(const char* dsm, const char* alias, const char* table,
                           const DsmColumnDef* columns) {
  if (!columns) return KBX_ERR_COLUMN_LIST;
  return guardedForward<DSM_CreateTableColumns>("KBX$CreateTableColumns", dsm, "CreateTableColumns", dsm,
                                                alias, table, columns);
}

int KBX$DirectCreateTableColumns(const char* dsm, const char* db, const char* table,
                                 const DsmColumnDef* columns) {
  if (!columns) return KBX_ERR_COLUMN_LIST;
  return guardedForward<DSM_CreateTableColumns>("KBX$DirectCreateTableColumns", dsm,
                                                "DirectCreateTableColumns", dsm, db, table, columns);
}

// An empty list is refused like a null one, so the module is never asked to delete nothing.
int KBX$DeleteTableColumns(const char* dsm, const char* alias, const char* table,
                           const CStringList* columns) {
  if (!columns || columns->IsEmpty()) return KBX_ERR_COLUMN_LIST;
  return guardedForward<DSM_DeleteTableColumns>("KBX$DeleteTableColumns", dsm, "DeleteTableColumns", dsm,
                                                alias, table, columns);
}

int KBX$DirectDeleteTableColumns(const char* dsm, const char* db, const char* table,
                                 const CStringList* columns) {
  if (!columns || columns->IsEmpty()) return KBX_ERR_COLUMN_LIST;
  return guardedForward<DSM_DeleteTableColumns>("KBX$DirectDeleteTableColumns", dsm,
                                                "DirectDeleteTableColumns", dsm, db, table, columns);
}

int KBX$AddTableRow(const char* dsm, const char* alias, const char* table) {
  return guardedForward<DSM_AddTableRow>("KBX$AddTableRow", dsm, "AddTableRow", dsm, alias, table);
}

int KBX$DirectAddTableRow(const char* dsm, const char* db, const char* table) {
  return guardedForward<DSM_AddTableRow>("KBX$DirectAddTableRow", dsm, "DirectAddTableRow", dsm, db, table);
}

// Ownership of row passes to this function; withVariantCopy releases it whether or not the module
// is found.
int KBX$DeleteTableRow(const char* dsm, const char* alias, const char* table, VARIANT row) {
  return withVariantCopy(row, [&](VARIANT copy, bool& reached) {
    return guardedForward<DSM_DeleteTableRow>(reached, "KBX$DeleteTableRow", dsm, "DeleteTableRow", dsm,
                                              alias, table, copy);
  });
}

int KBX$DirectDeleteTableRow(const char* dsm, const char* db, const char* table, VARIANT row) {
  return withVariantCopy(row, [&](VARIANT copy, bool& reached) {
    return guardedForward<DSM_DeleteTableRow>(reached, "KBX$DirectDeleteTableRow", dsm,
                                              "DirectDeleteTableRow", dsm, db, table, copy);
  });
}

namespace {

// Takes the module name from the recordset itself instead of a parameter. The name is put in upper
// case inside the recordset, so the caller sees the change after the call. The module receives the
// pointer to the caller's pointer and can therefore replace the recordset.
int updateRecordset(const char* guardName, const char* name, KbxRecordset** recordset, int flags) {
  return Guarded(guardName, kMissingFunction, [&] {
    if (!recordset || !*recordset) return static_cast<int>(KBX_ERR_TABLE_LIST);
    (*recordset)->moduleName.MakeUpper();
    return forward<DSM_UpdateTableData>((*recordset)->moduleName, name, recordset, flags);
  });
}

}  // namespace

int KBX$UpdateTableData(KbxRecordset** recordset, int flags) {
  return updateRecordset("KBX$UpdateTableData", "UpdateTableData", recordset, flags);
}

int KBX$UpdateTableRecords(KbxRecordset** recordset, int flags) {
  return updateRecordset("KBX$UpdateTableRecords", "UpdateTableRecords", recordset, flags);
}

// first heads a chain of lines owned by the caller; null is refused before a module is looked up.
// KBX$UpdateRowColRecords shares the function type and differs in the export it calls.
int KBX$UpdateRowColData(const char* dsm, const char* alias, const char* table, KbxRecordLine* first,
                         int flags) {
  if (!first) return KBX_ERR_TABLE_LIST;
  return guardedForward<DSM_UpdateRowColData>("KBX$UpdateRowColData", dsm, "UpdateRowColData", dsm, alias,
                                              table, first, flags);
}

int KBX$UpdateRowColRecords(const char* dsm, const char* alias, const char* table, KbxRecordLine* first,
                            int flags) {
  if (!first) return KBX_ERR_TABLE_LIST;
  return guardedForward<DSM_UpdateRowColData>("KBX$UpdateRowColRecords", dsm, "UpdateRowColRecords", dsm,
                                              alias, table, first, flags);
}

// Old names and columns are dropped even if the module then turns out to be unknown, so after a 2
// the caller holds no stale definitions. *columns must be null or a valid list on entry.
int KBX$GetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                        const char* alias, const char* table) {
  if (names) names->RemoveAll();
  if (columns) FreeColumnDefs(columns);
  return guardedForward<DSM_GetTableColumns>("KBX$GetTableColumns", dsm, "GetTableColumns", names, columns,
                                             rowCount, dsm, alias, table);
}

int KBX$DirectGetTableColumns(CStringList* names, DsmColumnDef** columns, int* rowCount, const char* dsm,
                              const char* db, const char* table) {
  if (names) names->RemoveAll();
  if (columns) FreeColumnDefs(columns);
  return guardedForward<DSM_GetTableColumns>("KBX$DirectGetTableColumns", dsm, "DirectGetTableColumns", names,
                                             columns, rowCount, dsm, db, table);
}

int KBX$GetColumnDefinition(DsmColumnDef** column, const char* dsm, const char* alias, const char* table,
                            const char* columnName) {
  if (column) FreeColumnDefs(column);
  return guardedForward<DSM_GetColumnDefinition>("KBX$GetColumnDefinition", dsm, "GetColumnDefinition",
                                                 column, dsm, alias, table, columnName);
}

// The previous recordset is freed before loading, so unsaved changes in it are lost even when the
// load fails. Pointers into the old recordset become invalid with this call.
int KBX$LoadTableData(KbxRecordset** recordset, const char* dsm, const char* alias, const char* table,
                      const char* callerText) {
  if (recordset) FreeRecordset(recordset);
  return guardedForward<DSM_LoadTableData>("KBX$LoadTableData", dsm, "LoadTableData", recordset, dsm, alias,
                                           table, callerText);
}

int KBX$DirectLoadTableData(KbxRecordset** recordset, const char* dsm, const char* db, const char* table,
                            const char* callerText) {
  if (recordset) FreeRecordset(recordset);
  return guardedForward<DSM_LoadTableData>("KBX$DirectLoadTableData", dsm, "DirectLoadTableData", recordset,
                                           dsm, db, table, callerText);
}

int KBX$LoadTableRecords(KbxRecordset** recordset, const char* dsm, const char* alias, const char* table,
                         const char* filterColumn, const char* filterText, int filterFlags) {
  if (recordset) FreeRecordset(recordset);
  return guardedForward<DSM_LoadTableRecords>("KBX$LoadTableRecords", dsm, "LoadTableRecords", recordset, dsm,
                                              alias, table, filterColumn, filterText, filterFlags);
}

namespace {

// Shared by the row and column loaders, which differ only in guard name, export name and whether
// aliasOrDb holds an alias or a database. Old lines are freed before the selection is checked, so
// an empty selection returns KBX_ERR_COLUMN_LIST and still leaves no old data behind. rowCount is
// not reset here.
int loadLines(const char* guardName, const char* name, KbxRecordLine** lines, int* rowCount, const char* dsm,
              const char* aliasOrDb, const char* table, const CStringList* selection) {
  if (lines) FreeRecordLines(lines);
  if (!selection || selection->IsEmpty()) return KBX_ERR_COLUMN_LIST;
  return guardedForward<DSM_LoadRowData>(guardName, dsm, name, lines, rowCount, dsm, aliasOrDb, table,
                                         selection);
}

}  // namespace

int KBX$LoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                    const char* table, const CStringList* selection) {
  return loadLines("KBX$LoadRowData", "LoadRowData", lines, rowCount, dsm, alias, table, selection);
}

int KBX$LoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                       const char* table, const CStringList* selection) {
  return loadLines("KBX$LoadColumnData", "LoadColumnData", lines, rowCount, dsm, alias, table, selection);
}

int KBX$DirectLoadRowData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                          const char* table, const CStringList* selection) {
  return loadLines("KBX$DirectLoadRowData", "DirectLoadRowData", lines, rowCount, dsm, db, table, selection);
}

int KBX$DirectLoadColumnData(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* db,
                             const char* table, const CStringList* selection) {
  return loadLines("KBX$DirectLoadColumnData", "DirectLoadColumnData", lines, rowCount, dsm, db, table,
                   selection);
}

// Picks its lines by filter column and text instead of a selection list, so there is no
// empty-selection error; the filter arguments go to the module unchecked.
int KBX$LoadRowRecords(KbxRecordLine** lines, int* count, const char* dsm, const char* alias,
                       const char* table, const char* filterColumn, const char* filterText, int filterFlags) {
  if (lines) FreeRecordLines(lines);
  return guardedForward<DSM_LoadRowRecords>("KBX$LoadRowRecords", dsm, "LoadRowRecords", lines, count, dsm,
                                            alias, table, filterColumn, filterText, filterFlags);
}

// Nothing is freed or reset first, in contrast to the table and column getters: whatever *head
// holds on entry reaches the module as it is. The same goes for the outputs of the other link
// queries that follow.
int KBX$Get_LinkDefList(DsmLinkDef** head, const char* dsm) {
  return guardedForward<DSM_Get_LinkDefList>("KBX$Get_LinkDefList", dsm, "Get_LinkDefList", head, dsm);
}

int KBX$Get_LinkDef(DsmLinkDef** definition, const char* dsm, const char* link) {
  return guardedForward<DSM_Get_LinkDef>("KBX$Get_LinkDef", dsm, "Get_LinkDef", definition, dsm, link);
}

int KBX$Get_Link_Definition(CString* alias, CString* table, CString* keyColumn, const char* dsm,
                            const char* link) {
  return guardedForward<DSM_Get_Link_Definition>("KBX$Get_Link_Definition", dsm, "Get_Link_Definition", alias,
                                                 table, keyColumn, dsm, link);
}

int KBX$Get_DBLinkDefs(CStringList* links, const char* dsm, const char* alias, const char* table) {
  return guardedForward<DSM_Get_DBLinkDefs>("KBX$Get_DBLinkDefs", dsm, "Get_DBLinkDefs", links, dsm, alias,
                                            table);
}

int KBX$Create_LinkDef(const char* link, const char* dsm, const char* alias, const char* table,
                       const char* keyColumn) {
  return guardedForward<DSM_Create_LinkDef>("KBX$Create_LinkDef", dsm, "Create_LinkDef", link, dsm, alias,
                                            table, keyColumn);
}

int KBX$Remove_LinkDef(const char* dsm, const char* link, int flag) {
  return guardedForward<DSM_Remove_LinkDef>("KBX$Remove_LinkDef", dsm, "Remove_LinkDef", dsm, link, flag);
}

int KBX$DBL_GetLinkedEntities(CStringList* handles, CStringList* inconsistent, const char* dsm,
                              const char* link, int flags) {
  return guardedForward<DSM_DBL_GetLinkedEntities>("KBX$DBL_GetLinkedEntities", dsm, "DBL_GetLinkedEntities",
                                                   handles, inconsistent, dsm, link, flags);
}

int KBX$DBL_GetEntitiesLinkDefs(CStringList* links, const char* dsm, CStringList* handles) {
  return guardedForward<DSM_DBL_GetEntitiesLinkDefs>("KBX$DBL_GetEntitiesLinkDefs", dsm,
                                                     "DBL_GetEntitiesLinkDefs", links, dsm, handles);
}

int KBX$DBL_ConnectEntity2Recordset(const char* dsm, const char* link, KbxRecordLine* first,
                                    const char* handle) {
  return guardedForward<DSM_DBL_ConnectEntity2Recordset>(
      "KBX$DBL_ConnectEntity2Recordset", dsm, "DBL_ConnectEntity2Recordset", dsm, link, first, handle);
}

int KBX$DBL_ConnectEntities2Recordset(const char* dsm, const char* link, KbxRecordLine* first,
                                      CStringList* handles) {
  return guardedForward<DSM_DBL_ConnectEntities2Recordset>(
      "KBX$DBL_ConnectEntities2Recordset", dsm, "DBL_ConnectEntities2Recordset", dsm, link, first, handles);
}

int KBX$DBL_GetEntityLinkValue(COleVariant* value, const char* dsm, const char* link, const char* handle) {
  return guardedForward<DSM_DBL_GetEntityLinkValue>("KBX$DBL_GetEntityLinkValue", dsm,
                                                    "DBL_GetEntityLinkValue", value, dsm, link, handle);
}

// Takes over value as KBX$DeleteTableRow takes over row. If the module or its function is missing,
// the result is 2 or 3 and both the copy and the original are released here.
int KBX$DBL_SetEntityLinkValue(const char* dsm, const char* link, const char* handle, VARIANT value,
                               int flag) {
  return withVariantCopy(value, [&](VARIANT copy, bool& reached) {
    return forward<DSM_DBL_SetEntityLinkValue>(reached, dsm, "DBL_SetEntityLinkValue", dsm, link, handle,
                                               copy, flag);
  });
}

// Only value is taken over and released; the handles and candidates lists remain the caller's.
int KBX$DBL_FindEntityByLinkValue(CStringList* handles, const char* dsm, const char* link, VARIANT value,
                                  CStringList* candidates) {
  return withVariantCopy(value, [&](VARIANT copy, bool& reached) {
    return forward<DSM_DBL_FindEntityByLinkValue>(reached, dsm, "DBL_FindEntityByLinkValue", handles, dsm,
                                                  link, copy, candidates);
  });
}

// An empty module name gives KBX_ERR_MODULE here and in KBX$DLG_EditAlias, while a non-empty name
// that is not found gives 2 from forward().
int KBX$DLG_CreateAlias(CString* alias, const char* dsm, const char* defaultDb, const char* title) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  return forward<DSM_DLG_CreateAlias>(dsm, "DLG_CreateAlias", alias, dsm, defaultDb, title);
}

int KBX$DLG_EditAlias(CString* alias, const char* dsm, const char* title, int flags) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  return guardedForward<DSM_DLG_EditAlias>("KBX$DLG_EditAlias", dsm, "DLG_EditAlias", alias, dsm, title,
                                           flags);
}

// The handle is borrowed: the module list owns it and KBX$QuitDSM frees it, so callers must not.
// Null means either an unknown module or one that has been unloaded.
HMODULE KBX$GetDsmInstance(const char* dsm) {
  const KbxDsmModule* module = FindDsmModule(dsm);
  return module ? module->library : nullptr;
}

// CheckEntityLink fills a std::string while callers expect a CString, hence the detour. The text
// is handed over whatever the answer is, so callers should look at the answer first.
int KBX$CheckLinkOwner(CString* result, const char* handle) {
  std::string source;
  const int answer = CheckEntityLink(source, handle, "OVAX$KBX$LINXDEF$*", 1);
  if (result) *result = source.c_str();
  return answer;
}

// Outputs are cleared before the lookup, so an unknown module leaves them empty. A null return
// alone does not prove that the module is unknown: after KBX$QuitDSM the text and drivers are
// still filled in while the handle is null.
HMODULE KBX$GetDsmModuleInfo(const char* dsm, CString* text, CStringList* drivers) {
  if (text) text->Empty();
  if (drivers) drivers->RemoveAll();
  const KbxDsmModule* module = FindDsmModule(dsm);
  if (!module) return nullptr;
  if (text) *text = module->info1;
  // This AddTail overload takes a non-const list but only copies its strings, so the cast does not
  // let the module's own list be changed.
  if (drivers) drivers->AddTail(const_cast<CStringList*>(&module->drivers));
  return module->library;
}

// All three outputs get defined values before the lookup, so with an unknown module the caller
// reads empty texts and 0 along with the result 0.
int KBX$GetDsmTexts(const char* dsm, CString* display, CString* second, int* number) {
  return Guarded("KBX$GetDsmTexts", 1, [&] {
    if (display) display->Empty();
    if (second) second->Empty();
    if (number) *number = 0;
    const KbxDsmModule* module = FindDsmModule(dsm);
    if (!module) return 0;
    if (display) *display = module->displayName;
    if (second) *second = module->info2;
    if (number) *number = module->moduleNumber;
    return 1;
  });
}

namespace {

constexpr const char* kMapModule = "MAP-OD";

// Object data: extended data of "IRD", else an object of the entity's
// extension dictionary whose type names object data or a proxy.
bool carriesObjectData(const ads_name entity) {
  // Extended data is returned only for applications named in the request, so without this list the
  // -3 test below could never succeed.
  ov::ResBufPtr apps(acutBuildList(RTSTR, "IRD", 0));
  ov::ResBufPtr list(acdbEntGetX(entity, apps.get()));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == -3) return true;
  // An ads_name is an array of two values and cannot be assigned as a whole, so it is copied
  // element by element. Both parts being zero serves as "no dictionary found".
  ads_name xdict = {0, 0};
  bool inXdict = false;
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    // Group 102 both opens and closes a bracketed section. The opening "{ACAD_XDICTIONARY" sets
    // the flag and the closing "}" clears it again, so a 360 reference belonging to another
    // section or to the entity itself is not taken for the dictionary.
    if (rb->restype == 102 && rb->resval.rstring)
      inXdict = std::string(rb->resval.rstring) == "{ACAD_XDICTIONARY";
    if (inXdict && rb->restype == 360) {
      xdict[0] = rb->resval.rlname[0];
      xdict[1] = rb->resval.rlname[1];
      break;
    }
  }
  if (!xdict[0] && !xdict[1]) return false;
  // The 1 rewinds to the first dictionary entry and the 0 steps on from there; a 1 in the step
  // would return the first entry for ever. The walk ends when no entry is returned.
  for (ov::ResBufPtr entry(acdbDictNext(xdict, 1)); entry; entry.reset(acdbDictNext(xdict, 0)))
    for (const resbuf* rb = entry.get(); rb; rb = rb->rbnext)
      if (rb->restype == 0 && rb->resval.rstring) {
        // Compared in upper case and by substring, so "ACAD_PROXY_OBJECT" matches. Proxies count
        // because an object shows up as one when the application that defines it is not loaded.
        const std::string type = ov::utf8Upper(rb->resval.rstring);
        if (type.find("IRD") != std::string::npos || type.find("ACAD_PROXY") != std::string::npos)
          return true;
      }
  return false;
}

// Turns a handle text into an entity name. out may be used only after true, as callers pass it
// uninitialised.
bool entityOf(ads_name out, const char* handle) {
  return !IsEmptyText(handle) && acdbHandEnt(handle, out) == RTNORM;
}

}  // namespace

// Both flags are zeroed first, so they read 0 after KBX_ERR_ENTITY. The handle is checked before
// the module, and an unknown module is no error here, just moduleInstalled 0. Passing null for
// objectData skips the search through the entity's data.
int KBX$MAP_CheckEntityData(const char* handle, int* objectData, int* moduleInstalled) {
  if (objectData) *objectData = 0;
  if (moduleInstalled) *moduleInstalled = 0;
  ads_name entity;
  if (!entityOf(entity, handle)) return KBX_ERR_ENTITY;
  if (moduleInstalled && FindDsmModule(kMapModule)) *moduleInstalled = 1;
  if (objectData && carriesObjectData(entity)) *objectData = 1;
  return 0;
}

// The module is checked before the handle, so 2 wins over KBX_ERR_ENTITY. A return of 0 says only
// that both were found; it is also given when the module lacks the function. What the module
// itself reports can come back only through result, which is 0 until the module writes it.
int KBX$MAP_SaveEntityData(int* result, const char* handle) {
  if (result) *result = 0;
  const KbxDsmModule* module = FindDsmModule(kMapModule);
  if (!module) return kUnknownModule;
  ads_name entity;
  if (!entityOf(entity, handle)) return KBX_ERR_ENTITY;
  using Save = int (*)(int*, const char*);
  if (auto save = functionOf<Save>(*module, "MAP_SaveEntityData")) save(result, handle);
  return 0;
}

// Checks run in the order data, module, handle, and the first failure decides the code. As with
// saving, 0 does not tell whether the module offered the function or what it answered.
int KBX$MAP_RestoreEntityData(const char* handle, void* data, int flag) {
  if (!data) return KBX_ERR_MAP_NO_DATA;
  const KbxDsmModule* module = FindDsmModule(kMapModule);
  if (!module) return kUnknownModule;
  ads_name entity;
  if (!entityOf(entity, handle)) return KBX_ERR_ENTITY;
  using Restore = int (*)(const char*, void*, int);
  if (auto restore = functionOf<Restore>(*module, "MAP_RestoreEntityData")) restore(handle, data, flag);
  return 0;
}

// Hands these entry points over as function pointers, so the lookup code can call them without
// depending on this layer. It has to run before anything relies on them, and a changed signature
// of one of the three KBX$ functions must be matched in KernelLookups.
void InstallKernelLookups() {
  KernelLookups lookups;
  lookups.findDsmDatabase = KBX$FindDSMDatabase;
  lookups.getAliasInfo = KBX$GetAliasInfo;
  lookups.getTableDefinition = KBX$GetTableDefinition;
  lookups.driverText = MessageText;
  SetKernelLookups(lookups);
}

#include "tabledriver/kernel/KernelDispatch.h"

#include <string>

#include "platform/win/Module.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/Guard.h"
#include "tabledriver/store/KbxSystem.h"

namespace {

constexpr int kUnknownModule = 2;
constexpr int kMissingFunction = 3;

bool isEmpty(const char* text) { return !text || !*text; }
bool isEveryModule(const char* dsm) { return dsm && std::string(dsm) == "*"; }

template <typename Fn>
Fn functionOf(const KbxDsmModule& module, const char* name) {
  if (!module.library) return nullptr;
  return reinterpret_cast<Fn>(GetProcAddress(module.library, (std::string("DSM$") + name).c_str()));
}

// Looks the module up (2), resolves its function (3) and calls it.
template <typename Fn, typename... Args>
int forward(const char* dsm, const char* name, Args... args) {
  const KbxDsmModule* module = FindDsmModule(dsm);
  if (!module) return kUnknownModule;
  auto fn = functionOf<Fn>(*module, name);
  return fn ? fn(args...) : kMissingFunction;
}

// Calls the function of every module that offers it, with that module's own name.
template <typename Call>
void forEveryModule(Call&& call) {
  for (KbxDsmModule* m = pKbxSystem ? pKbxSystem->pModules : nullptr; m; m = m->next) call(*m);
}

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
  void* last = nullptr;
  for (void* browser = nullptr; find(&browser) && browser; browser = nullptr) {
    if (browser == last) break;  // the close did not remove it
    KBX$DBB_CloseTableWnd(browser);
    last = browser;
  }
}

}  // namespace

int KBX$UpdateMonitor() {
  return Guarded("KBX$UpdateMonitor", 1, [] {
    if (!pKbxSystem || !pKbxSystem->pMonitor) return 0;
    broadcast<DSM_NoArguments>("UpdateMonitor");
    return 1;
  });
}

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

int KBX$QuitDSM() {
  return Guarded("KBX$QuitDSM", 1, [] {
    forEveryModule([](KbxDsmModule& m) {
      if (!m.library) return;
      if (auto quit = functionOf<DSM_NoArguments>(m, "QuitDSM")) quit();
      FreeLibrary(m.library);
      m.library = nullptr;
    });
    return 1;
  });
}

int KBX$GetInstalledDsm(CStringList* names) {
  return Guarded("KBX$GetInstalledDsm", 1, [&] {
    if (!names) return 0;
    names->RemoveAll();
    forEveryModule([&](const KbxDsmModule& m) { names->AddHead(m.moduleName); });
    return names->IsEmpty() ? 0 : 1;
  });
}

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

int KBX$FindDSMAlias(const char* dsm, const char* alias) {
  return Guarded("KBX$FindDSMAlias", kMissingFunction, [&] {
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (isEmpty(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    return forward<DSM_FindDSMAlias>(dsm, "FindDSMAlias", dsm, alias);
  });
}

int KBX$FindDSMDatabase(CString* alias, const char* dsm, const char* db) {
  return Guarded("KBX$FindDSMDatabase", kMissingFunction, [&] {
    if (alias) alias->Empty();
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (isEmpty(db)) return static_cast<int>(KBX_ERR_NO_ALIAS_FOR_DATABASE);
    return forward<DSM_FindDSMDatabase>(dsm, "FindDSMDatabase", alias, dsm, db);
  });
}

int KBX$RegisterAlias(const char* dsm, const char* alias, const char* db, int flags) {
  return Guarded("KBX$RegisterAlias", kMissingFunction, [&] {
    if (!FindDsmModule(dsm)) return kUnknownModule;
    if (isEmpty(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    if (isEmpty(db)) return static_cast<int>(KBX_ERR_DATABASE_EMPTY);
    return forward<DSM_RegisterAlias>(dsm, "RegisterAlias", dsm, alias, db, flags);
  });
}

int KBX$GetRegisteredAlias(CStringList* aliases, const char* dsm) {
  return Guarded("KBX$GetRegisteredAlias", kMissingFunction, [&] {
    if (aliases) aliases->RemoveAll();
    return forward<DSM_GetRegisteredAlias>(dsm, "GetRegisteredAlias", aliases, dsm);
  });
}

int KBX$GetAliasInfo(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                     const char* alias) {
  return Guarded("KBX$GetAliasInfo", kMissingFunction, [&] {
    if (isEmpty(dsm)) return kUnknownModule;
    if (isEmpty(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
    return forward<DSM_GetAliasInfo>(dsm, "GetAliasInfo", tables, db, text, flags, dsm, alias);
  });
}

int KBX$RenameAlias(const char* dsm, const char* oldAlias, const char* newAlias) {
  return Guarded("KBX$RenameAlias", 0, [&] {
    if (isEmpty(dsm)) return kUnknownModule;
    if (isEmpty(oldAlias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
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
    if (isEmpty(dsm)) return kUnknownModule;
    if (isEmpty(alias)) return static_cast<int>(KBX_ERR_ALIAS_EMPTY);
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
    if (count) *count = 0;
    if (bad) *bad = 0;
    if (isEmpty(dsm)) return kUnknownModule;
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

int KBX$CreateDBTables(const char* dsm, const char* alias, const DsmTableDef* tables) {
  return Guarded("KBX$CreateDBTables", kMissingFunction, [&] {
    if (!tables) return static_cast<int>(KBX_ERR_TABLE_LIST);
    return forward<DSM_CreateDBTables>(dsm, "CreateDBTables", dsm, alias, tables);
  });
}

int KBX$GetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm, const char* alias,
                    int unused) {
  return Guarded("KBX$GetDBTables", kMissingFunction, [&] {
    if (names) names->RemoveAll();
    if (tables) FreeTableDefs(tables);
    return forward<DSM_GetDBTables>(dsm, "GetDBTables", names, tables, dsm, alias, unused);
  });
}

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

int KBX$DeleteTables(const char* dsm, const char* alias, const CStringList* tables) {
  if (!tables || tables->IsEmpty()) return KBX_ERR_TABLE_LIST;
  if (!FindDsmModule(dsm)) return kUnknownModule;
  int result = forward<DSM_DeleteTables>(dsm, "DeleteTables", dsm, alias, tables);
  for (POSITION p = tables->GetHeadPosition(); p;) {
    const CString& table = tables->GetNext(p);
    closeBrowsers(
        [&](void** browser) { return KBX$DBB_FindBrowserByAliasTable(browser, dsm, alias, table); });
  }
  return result;
}

int KBX$DirectDeleteTables(const char* dsm, const char* db, const CStringList* tables) {
  if (!tables || tables->IsEmpty()) return KBX_ERR_TABLE_LIST;
  if (!FindDsmModule(dsm)) return kUnknownModule;
  int result = forward<DSM_DeleteTables>(dsm, "DirectDeleteTables", dsm, db, tables);
  for (POSITION p = tables->GetHeadPosition(); p;) {
    const CString& table = tables->GetNext(p);
    closeBrowsers(
        [&](void** browser) { return KBX$DBB_FindBrowserByDatabaseTable(browser, dsm, db, table); });
  }
  return result;
}

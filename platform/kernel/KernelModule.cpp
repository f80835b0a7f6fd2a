// The database kernel's stand-in, the module ovhv_kbx: it keeps its own
// record, loads the storage drivers (tablevault.kbx and those its settings
// file ovhv_kbx.ini names), calls their start exports in the kernel's order,
// reloads them when a drawing becomes current, quits them at unload, and
// lets scripts call the exports:
//   (kbx "NAME" args...)   calls DSM$NAME and answers the code or (code out...)
//   (kbx-monitor T|nil)    shows or hides the recording monitor window
//   (kbx-calls)            the export calls so far, as texts
//   (kbx-rs-make dsm alias db table rows)  a row-form recordset in a new slot
//   (kbx-rs N)             the lines of slot N with their names and value texts
//   (kbx-rs-set N row column text)  edits a value text of slot N and marks it
//   (kbx-rs-sort N column [T])  sorts the rows of slot N by a column (T: descending)
//   (kbx-rs-delete N row)  deletes the row at a position of slot N; the rest renumbered
// Every export call is recorded in the transcript with its arguments and result.
// It also stands in for the kernel's database browser: the KBX$DBB_...
// functions keep a list of open browser windows, each showing tables of one
// module's database, and record every call.
#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/ed/Output.h"
#include "platform/kernel/ExportCalls.h"
#include "platform/kernel/KbxInterface.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/Module.h"
#include "platform/win/Profile.h"
#include "platform/win/Window.h"

namespace {

constexpr int kCodeKbx = 1;
constexpr int kCodeMonitor = 2;
constexpr int kCodeCalls = 3;
constexpr int kCodeRsMake = 4;
constexpr int kCodeRs = 5;
constexpr int kCodeRsSet = 6;
constexpr int kCodeRsSort = 7;
constexpr int kCodeRsDelete = 8;

using kbxkernel::Value;

// The monitor window: records every update a driver sends it.
class KernelMonitor : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A browser window of the kernel's database browser: the tables of one
// module's database it shows, each with the view request it was opened with.
class BrowserWindow : public CWnd {
 public:
  ~BrowserWindow() override {
    for (KbxViewRequest*& request : requests) {
      request->pBrowser = nullptr;  // this window
      FreeViewRequest(nullptr, &request, 0);
    }
  }
  std::string dsm, database;
  std::vector<KbxViewRequest*> requests;
  bool shows(const char* table) const {
    return std::any_of(requests.begin(), requests.end(), [&](const KbxViewRequest* r) {
      return r->table.CompareNoCase(table ? table : "") == 0;
    });
  }
  bool showsAliasTable(const char* alias, const char* table) const {
    return std::any_of(requests.begin(), requests.end(), [&](const KbxViewRequest* r) {
      return r->recordset && r->recordset->alias.CompareNoCase(alias ? alias : "") == 0 &&
             r->table.CompareNoCase(table ? table : "") == 0;
    });
  }
};

struct Kernel {
  KbxSystemHead record;
  KbxDsmModule* modules = nullptr;
  std::vector<std::string> calls;
  std::unique_ptr<kbxkernel::Slots> slots = std::make_unique<kbxkernel::Slots>();
  bool loaded = false;
  std::list<std::unique_ptr<BrowserWindow>> browsers;
} g_kernel;

void recordCall(const std::string& call) {
  g_kernel.calls.push_back(call);
  ov::transcript().record(ov::TranscriptKind::Call, "kbx: " + call);
}

std::string quotedText(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

LRESULT KernelMonitor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_kernel.record.monitorMessage) {
    auto* module = reinterpret_cast<KbxDsmModule*>(lParam);
    recordCall("monitor update " + std::to_string(wParam) + " " +
               (module ? std::string(module->moduleName.GetString()) : std::string("?")));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

template <typename Fn>
Fn exportOf(const KbxDsmModule& module, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(module.library, name));
}

KbxDsmModule* driverFor(const char* dsm) {
  for (KbxDsmModule* m = g_kernel.modules; m; m = m->next)
    if (dsm && m->moduleName.CompareNoCase(dsm) == 0) return m;
  return nullptr;
}

// Quits a driver the kernel will not keep and frees its library.
void dropDriver(KbxDsmModule* module) {
  if (auto quit = exportOf<DSM_NoArguments>(*module, "DSM$QuitDSM"))
    recordCall("DSM$QuitDSM " + std::string(module->moduleName.GetString()) + " -> " +
               std::to_string(quit()));
  FreeLibrary(module->library);
  delete module;
}

// Loads and starts one driver. shownName is the name the messages use (as
// the settings give it); a driver that cannot be used says why and leaves
// the drivers already loaded as they were.
void loadDriver(const std::string& file, const std::string& shownName) {
  const char* shown = shownName.c_str();
  HMODULE library = LoadLibrary(file.c_str());
  if (!library) {
    const DWORD error = GetLastError();
    if (error == ERROR_MOD_NOT_FOUND)
      acutPrintf("\nDatenbank-Treiber %s nicht gefunden.", shown);
    else if (error == ERROR_DLL_INIT_FAILED)
      acutPrintf("\nDatenbank-Treiber %s: die Bibliothek hat ihren Start verweigert.", shown);
    else
      acutPrintf("\nDatenbank-Treiber %s ist keine ladbare Bibliothek.", shown);
    return;
  }
  // The same file named twice would be started twice on one driver record.
  for (const KbxDsmModule* m = g_kernel.modules; m; m = m->next) {
    if (m->library != library) continue;
    FreeLibrary(library);
    acutPrintf("\nDatenbank-Treiber %s ist schon geladen.", shown);
    return;
  }
  auto* module = new KbxDsmModule;
  module->libraryName = file.c_str();
  module->library = library;
  auto initDll = exportOf<DSM_InitDll>(*module, "DSM$InitDll");
  if (!initDll) {
    acutPrintf("\nDatenbank-Treiber %s ist kein Datenbank-Treiber (DSM$InitDll fehlt).", shown);
    FreeLibrary(library);
    delete module;
    return;
  }
  // A driver's module name is asked for before it starts: a copy of a
  // driver loaded already is refused before it says or does anything.
  if (auto info = exportOf<DSM_GetModuleInfo>(*module, "DSM$GetModuleInfo")) {
    CString name;
    info(&name, nullptr, nullptr, nullptr);
    if (!name.IsEmpty() && driverFor(name)) {
      acutPrintf("\nDatenbank-Treiber %s: das Modul %s ist schon geladen.", shown, name.GetString());
      FreeLibrary(library);
      delete module;
      return;
    }
  }
  int started = initDll(reinterpret_cast<HINSTANCE>(library));
  recordCall(std::string("DSM$InitDll -> ") + std::to_string(started));
  if (!started) {
    FreeLibrary(library);
    delete module;
    return;
  }
  if (auto setData = exportOf<DSM_SetModuleData>(*module, "DSM$SetModuleData")) {
    module->driverSystem = setData(&g_kernel.record, module);
    recordCall("DSM$SetModuleData -> record");
  }
  if (auto info = exportOf<DSM_GetModuleInfo>(*module, "DSM$GetModuleInfo")) {
    int answer = info(&module->moduleName, &module->info1, &module->info2, &module->drivers);
    module->displayName = module->info1;
    recordCall("DSM$GetModuleInfo -> " + std::to_string(answer) + " " + quotedText(module->moduleName));
  }
  // Calls name a driver by its module name: a second driver of one name could
  // never be reached, and one without a name not at all.
  if (module->moduleName.IsEmpty() || driverFor(module->moduleName)) {
    if (module->moduleName.IsEmpty())
      acutPrintf("\nDatenbank-Treiber %s nennt keinen Modulnamen.", shown);
    else
      acutPrintf("\nDatenbank-Treiber %s: das Modul %s ist schon geladen.", shown,
                 module->moduleName.GetString());
    dropDriver(module);
    return;
  }
  if (auto features = exportOf<DSM_GetModuleFeatures>(*module, "DSM$GetModuleFeatures")) {
    features(&module->fileExtension, &module->featureMask);
    recordCall("DSM$GetModuleFeatures -> " + quotedText(module->fileExtension) + " " +
               std::to_string(module->featureMask));
  }
  int count = 0;
  for (KbxDsmModule* m = g_kernel.modules; m; m = m->next) ++count;
  module->moduleNumber = count + 1;
  module->next = g_kernel.modules;
  g_kernel.modules = module;
}

// Calls an export without arguments on every driver; the first answer.
int broadcast(const char* exportName) {
  int first = 0;
  bool any = false;
  for (KbxDsmModule* m = g_kernel.modules; m; m = m->next) {
    auto fn = exportOf<DSM_NoArguments>(*m, exportName);
    if (!fn) continue;
    int answer = fn();
    recordCall(std::string(exportName) + " " + m->moduleName.GetString() + " -> " + std::to_string(answer));
    if (!any) first = answer;
    any = true;
  }
  return first;
}

void unloadDrivers() {
  broadcast("DSM$QuitDSM");
  while (KbxDsmModule* m = g_kernel.modules) {
    g_kernel.modules = m->next;
    FreeLibrary(m->library);
    delete m;
  }
}

// ---- LISP ---------------------------------------------------------------------------------

class ListBuilder {
 public:
  void add(resbuf* rb) {
    if (!rb) return;
    if (!head_)
      head_ = rb;
    else
      ov::rbLast(head_)->rbnext = rb;
  }
  void text(const char* s) { add(acutBuildList(RTSTR, s ? s : "", 0)); }
  void number(int n) { add(acutBuildList(RTLONG, n, 0)); }
  void open() { add(acutNewRb(RTLB)); }
  void close() { add(acutNewRb(RTLE)); }
  resbuf* take() {
    resbuf* out = head_;
    head_ = nullptr;
    return out;
  }
  ~ListBuilder() { acutRelRb(head_); }

 private:
  resbuf* head_ = nullptr;
};

const char* textArg(const resbuf* rb) { return rb && rb->restype == RTSTR ? rb->resval.rstring : nullptr; }

bool intArg(const resbuf* rb, int& out) {
  if (!rb) return false;
  if (rb->restype == RTSHORT)
    out = rb->resval.rint;
  else if (rb->restype == RTLONG)
    out = rb->resval.rlong;
  else
    return false;
  return true;
}

int returnList(ListBuilder& list) {
  ov::ResBufPtr answer(list.take());
  return acedRetList(answer.get());
}

int kbxGetModuleData(const resbuf* args) {
  const char* dsm = textArg(args);
  KbxDsmModule* m = driverFor(dsm);
  DsmAlias* head = nullptr;
  int code = KBX_ERR_MODULE;
  if (m) {
    if (auto fn = exportOf<DSM_GetModuleData>(*m, "DSM$GetModuleData")) code = fn(dsm, &head);
  }
  recordCall(std::string("DSM$GetModuleData ") + quotedText(dsm) + " -> " + std::to_string(code));
  ListBuilder list;  // acedRetList makes the outer list
  list.number(code);
  list.open();
  for (const DsmAlias* a = head; a; a = a->next) {
    list.open();
    list.text(a->dsmName);
    list.text(a->aliasName);
    list.text(a->databaseName);
    list.text(a->description);
    list.number(a->aliasFlags);
    list.number(a->aliasFlags2);
    list.open();
    for (POSITION p = a->tables.GetHeadPosition(); p;) list.text(a->tables.GetNext(p));
    list.close();
    list.close();
  }
  list.close();
  return returnList(list);
}

int kbxProofConsistency(const resbuf* args) {
  const char* dsm = textArg(args);
  int flags = 0;
  intArg(args ? args->rbnext : nullptr, flags);
  int count = 0, bad = 0, code = 0;
  // "*" and no module: every driver, the counters summed.
  for (KbxDsmModule* m = g_kernel.modules; m; m = m->next) {
    if (dsm && std::string(dsm) != "*" && m->moduleName.CompareNoCase(dsm) != 0) continue;
    auto fn = exportOf<DSM_ProofConsistency>(*m, "DSM$ProofConsistency");
    if (fn) code = fn(&count, &bad, m->moduleName, flags);
  }
  recordCall(std::string("DSM$ProofConsistency ") + quotedText(dsm) + " " + std::to_string(flags) + " -> " +
             std::to_string(code) + " " + std::to_string(count) + " " + std::to_string(bad));
  ListBuilder list;
  list.number(code);
  list.number(count);
  list.number(bad);
  return returnList(list);
}

int kbxGetModuleInfo(const resbuf* args) {
  KbxDsmModule* m = driverFor(textArg(args));
  if (!m) return acedRetInt(KBX_ERR_MODULE);
  CString name, text1, text2;
  CStringList list;
  int code = exportOf<DSM_GetModuleInfo>(*m, "DSM$GetModuleInfo")(&name, &text1, &text2, &list);
  recordCall("DSM$GetModuleInfo -> " + std::to_string(code));
  ListBuilder answer;
  answer.number(code);
  answer.text(name);
  answer.text(text1);
  answer.text(text2);
  return returnList(answer);
}

std::vector<Value> lispArguments(const resbuf* rb) {
  std::vector<Value> values;
  while (rb) values.push_back(ov::lisp::fromResBuf(rb, &rb));
  return values;
}

std::string printed(const std::vector<Value>& values) {
  std::string out;
  for (const Value& v : values) out += " " + ov::lisp::print(v);
  return out;
}

int returnValues(int code, const std::vector<Value>& outputs) {
  if (outputs.empty()) return acedRetInt(code);
  std::vector<Value> items = {Value::integerValue(code)};
  items.insert(items.end(), outputs.begin(), outputs.end());
  ov::ResBufPtr chain = ov::lisp::argumentsToResBuf(items);
  return acedRetList(chain.get());
}

// The drivers an export goes to: the one its module argument names, or
// every driver for an export without one.
std::vector<KbxDsmModule*> driversOf(const std::string& function, const std::vector<Value>& args) {
  int position = -1;
  kbxkernel::ExportModuleArgument(function, position);
  std::vector<KbxDsmModule*> drivers;
  if (position == -1) {
    for (KbxDsmModule* m = g_kernel.modules; m; m = m->next) drivers.push_back(m);
    return drivers;
  }
  const char* dsm = nullptr;
  if (position == -2) {
    kbxkernel::Slot* slot = args.empty() || args[0].kind != Value::Kind::Int
                                ? nullptr
                                : g_kernel.slots->at(static_cast<int>(args[0].integer));
    if (slot && slot->recordset) dsm = slot->recordset->moduleName.GetString();
  } else if (position < static_cast<int>(args.size()) && args[position].kind == Value::Kind::String) {
    dsm = args[position].text().c_str();
  }
  if (KbxDsmModule* m = driverFor(dsm)) drivers.push_back(m);
  return drivers;
}

int kbxCallExport(const std::string& function, const resbuf* rest) {
  int position = 0;
  // A call of an export no driver offers is a mistake of the script: it
  // fails as a LISP error does, instead of going on with nil.
  if (!kbxkernel::ExportModuleArgument(function, position)) {
    acutPrintf("\nkbx: no export DSM$%s here\n", function.c_str());
    return RTERROR;
  }
  std::vector<Value> args = lispArguments(rest);
  kbxkernel::CallAnswer answer;
  answer.code = KBX_ERR_MODULE;  // no driver of that module
  bool first = true;
  for (KbxDsmModule* m : driversOf(function, args)) {
    kbxkernel::CallAnswer one = kbxkernel::CallExport(*m, function, args, *g_kernel.slots);
    if (!one.known) continue;
    // Of several drivers the first answer that is not 0 counts.
    if (first || (answer.code == 0 && one.code != 0)) answer = std::move(one);
    first = false;
  }
  recordCall("DSM$" + function + printed(args) + " -> " + std::to_string(answer.code) +
             printed(answer.outputs));
  return returnValues(answer.code, answer.outputs);
}

// Takes its arguments as values: the rows (the fifth argument, a list; a
// point or anything else is no rows) go to the recordset one at a time.
int kbxRsMakeFunction(std::vector<Value>&& args, Value& answer) {
  std::vector<Value> rows;
  if (args.size() > 4 && args[4].kind == Value::Kind::List && !args[4].isPoint())
    rows = std::move(args[4].mutableItems());
  auto textAt = [&](std::size_t i) {
    return i < args.size() && args[i].kind == Value::Kind::String ? args[i].text().c_str() : "";
  };
  const char* dsm = textAt(0);
  DsmTableDef* definition = nullptr;
  if (KbxDsmModule* m = driverFor(dsm)) {
    int count = 0;
    if (auto fn = exportOf<DSM_GetTableDefinition>(*m, "DSM$GetTableDefinition"))
      fn(&definition, &count, dsm, textAt(1), textAt(3));
  }
  KbxRecordset* rs =
      kbxkernel::MakeRecordset(dsm, textAt(1), textAt(2), textAt(3), definition, std::move(rows));
  FreeTableDefs(&definition);
  answer = Value::integerValue(g_kernel.slots->add(kbxkernel::Slot{rs, nullptr}));
  return RTNORM;
}

int kbxRsFunction() {
  std::vector<Value> args = lispArguments(acedGetArgs());
  kbxkernel::Slot* slot = !args.empty() && args[0].kind == Value::Kind::Int
                              ? g_kernel.slots->at(static_cast<int>(args[0].integer))
                              : nullptr;
  if (!slot) return acedRetNil();
  Value lines = kbxkernel::LinesValue(slot->firstLine());
  if (lines.items().empty()) return acedRetNil();
  ov::ResBufPtr chain = ov::lisp::argumentsToResBuf(std::move(lines.mutableItems()));
  return acedRetList(chain.get());
}

int kbxRsSetFunction() {
  std::vector<Value> args = lispArguments(acedGetArgs());
  if (args.size() < 4 || args[0].kind != Value::Kind::Int || args[1].kind != Value::Kind::Int)
    return acedRetNil();
  kbxkernel::Slot* slot = g_kernel.slots->at(static_cast<int>(args[0].integer));
  const char* column = args[2].kind == Value::Kind::String ? args[2].text().c_str() : nullptr;
  const char* value = args[3].kind == Value::Kind::String ? args[3].text().c_str() : "";
  bool set =
      slot && kbxkernel::SetCellText(slot->firstLine(), static_cast<int>(args[1].integer), column, value);
  return set ? acedRetT() : acedRetNil();
}

// The slot a script names in its first argument, or null.
kbxkernel::Slot* slotArgument(const std::vector<Value>& args) {
  if (args.empty() || args[0].kind != Value::Kind::Int) return nullptr;
  return g_kernel.slots->at(static_cast<int>(args[0].integer));
}

int kbxRsSortFunction() {
  std::vector<Value> args = lispArguments(acedGetArgs());
  kbxkernel::Slot* slot = slotArgument(args);
  const char* column =
      args.size() > 1 && args[1].kind == Value::Kind::String ? args[1].text().c_str() : nullptr;
  const bool descending = args.size() > 2 && args[2].kind == Value::Kind::T;
  const bool sorted = slot && kbxkernel::SortRows(*slot, column, descending);
  recordCall(std::string("sort ") + quotedText(column) + (descending ? " descending" : " ascending") +
             (sorted ? "" : " -> not sorted"));
  return sorted ? acedRetT() : acedRetNil();
}

int kbxRsDeleteFunction() {
  std::vector<Value> args = lispArguments(acedGetArgs());
  kbxkernel::Slot* slot = slotArgument(args);
  const int row =
      args.size() > 1 && args[1].kind == Value::Kind::Int ? static_cast<int>(args[1].integer) : -1;
  const bool deleted = slot && kbxkernel::DeleteRow(*slot, row);
  recordCall("delete row " + std::to_string(row) + (deleted ? "" : " -> no such row"));
  return deleted ? acedRetT() : acedRetNil();
}

int kbxFunction() {
  const resbuf* args = acedGetArgs();
  const char* name = textArg(args);
  if (!name) {
    acutPrintf("\nkbx: (kbx \"NAME\" args...) expects the export's name\n");
    return RTERROR;
  }
  std::string function = name;
  const resbuf* rest = args->rbnext;
  if (function == "GetModuleData") return kbxGetModuleData(rest);
  if (function == "ProofConsistency") return kbxProofConsistency(rest);
  if (function == "GetModuleInfo") return kbxGetModuleInfo(rest);
  if (function == "ReInit" || function == "SaveDSM" || function == "UpdateMonitor" || function == "QuitDSM")
    return acedRetInt(broadcast(("DSM$" + function).c_str()));
  return kbxCallExport(function, rest);
}

int kbxMonitorFunction() {
  const resbuf* args = acedGetArgs();
  bool show = args && args->restype == RTT;
  if (show && !g_kernel.record.pMonitor) {
    auto* monitor = new KernelMonitor;
    monitor->CreateEx(0, "Window", "Monitor", WS_POPUP, RECT{50, 50, 250, 300}, nullptr, 0);
    g_kernel.record.pMonitor = monitor;
  }
  if (g_kernel.record.pMonitor) g_kernel.record.pMonitor->ShowWindow(show ? SW_SHOW : SW_HIDE);
  recordCall(std::string("monitor ") + (show ? "shown" : "hidden"));
  return show ? acedRetT() : acedRetNil();
}

int kbxCallsFunction() {
  ListBuilder list;
  for (const std::string& call : g_kernel.calls) list.text(call.c_str());
  return returnList(list);
}

void startKernel(HINSTANCE self) {
  KbxSystemHead& r = g_kernel.record;
  r.moduleInstance = self;
  r.syncMessage = RegisterWindowMessage("KBX_MESSAGE_SYNCRONIZE");
  r.kbxMessage = RegisterWindowMessage("OVAX_KBX_MESSAGE");
  r.dbbMessage = RegisterWindowMessage("OVAX_DBB_MESSAGE");
  r.monitorMessage = RegisterWindowMessage("OVHV_KBX_MONITOR_MESSAGE");
  r.controlMessage = RegisterWindowMessage("OVHV_KBX_CONTROL_MESSAGE");
  r.docReactorMessage = RegisterWindowMessage("OVHV_KBX_DOC_REACTOR_MESSAGE");
  r.edReactorMessage = RegisterWindowMessage("OVHV_KBX_DBED_REACTOR_MESSAGE");
  // Drivers are looked for beside the kernel first, then along the module
  // path. The table driver always comes first; the settings file beside the
  // kernel (its own name with ".ini") names further drivers, every entry of
  // its section [Drivers] one file, in the order they stand.
  char path[kKbxTextUnits] = {};
  std::string folder, settings;
  if (GetModuleFileName(reinterpret_cast<HMODULE>(self), path, sizeof path) > 0) {
    const std::string own = path;
    const std::size_t slash = own.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
    const std::size_t dot = own.rfind('.');
    settings =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? own : own.substr(0, dot)) +
        ".ini";
  }
  std::vector<std::string> drivers{"tablevault.kbx"};
  if (!settings.empty())
    for (const auto& [key, value] : ov::getProfileSection("Drivers", settings))
      if (!value.empty()) drivers.push_back(value);
  for (const std::string& name : drivers) {
    std::string file = name;
    if (name.find_first_of("\\/") == std::string::npos && !folder.empty()) {
      if (std::FILE* f = std::fopen((folder + name).c_str(), "rb")) {
        std::fclose(f);
        file = folder + name;
      }
    }
    loadDriver(file, name);
  }
}

void stopKernel() {
  g_kernel.slots = std::make_unique<kbxkernel::Slots>();  // what the drivers handed out, freed first
  g_kernel.browsers.clear();
  unloadDrivers();
  if (CWnd* monitor = g_kernel.record.pMonitor) {
    monitor->DestroyWindow();
    delete monitor;
    g_kernel.record.pMonitor = nullptr;
  }
}

// Forwards a kernel function to the named driver's export: 2 for an
// unknown module, 3 when the driver lacks the export.
template <typename Fn, typename... Args>
int forwardToDriver(const char* dsm, const char* name, Args... args) {
  KbxDsmModule* m = driverFor(dsm);
  int code = 2;
  if (m) {
    auto fn = exportOf<Fn>(*m, (std::string("DSM$") + name).c_str());
    code = fn ? fn(args...) : 3;
  }
  recordCall(std::string("KBX$") + name + " " + quotedText(dsm) + " -> " + std::to_string(code));
  return code;
}

}  // namespace

// The kernel functions a driver's alias dialog finds by name in the kernel's module.
extern "C" int KBX$GetRegisteredAlias(CStringList* aliases, const char* dsm) {
  if (aliases) aliases->RemoveAll();
  return forwardToDriver<DSM_GetRegisteredAlias>(dsm, "GetRegisteredAlias", aliases, dsm);
}

extern "C" int KBX$GetAliasInfo(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                                const char* alias) {
  if (!dsm || !*dsm) return KBX_ERR_NO_MODULE;
  if (!alias || !*alias) return KBX_ERR_ALIAS_EMPTY;
  return forwardToDriver<DSM_GetAliasInfo>(dsm, "GetAliasInfo", tables, db, text, flags, dsm, alias);
}

extern "C" int KBX$DirectGetDBTables(CStringList* names, DsmTableDef** tables, const char* dsm,
                                     const char* db, int unused) {
  if (names) names->RemoveAll();
  if (tables) FreeTableDefs(tables);
  return forwardToDriver<DSM_GetDBTables>(dsm, "DirectGetDBTables", names, tables, dsm, db, unused);
}

extern "C" int KBX$RegisterAlias(const char* dsm, const char* alias, const char* db, int flags) {
  if (!driverFor(dsm)) return forwardToDriver<DSM_RegisterAlias>(dsm, "RegisterAlias", dsm, alias, db, flags);
  if (!alias || !*alias) return KBX_ERR_ALIAS_EMPTY;
  if (!db || !*db) return KBX_ERR_DATABASE_EMPTY;
  return forwardToDriver<DSM_RegisterAlias>(dsm, "RegisterAlias", dsm, alias, db, flags);
}

extern "C" int KBX$GetInstalledDsm(CStringList* names) {
  if (!names) return 0;
  names->RemoveAll();
  for (KbxDsmModule* m = g_kernel.modules; m; m = m->next) names->AddHead(m->moduleName);
  return names->IsEmpty() ? 0 : 1;
}

namespace {

bool sameText(const CString& a, const char* b) { return a.CompareNoCase(b ? b : "") == 0; }

BrowserWindow* browserOf(void* handle) {
  for (const auto& b : g_kernel.browsers)
    if (b.get() == handle) return b.get();
  return nullptr;
}

// The first open browser that fits, handed out in *browser: 1, else 0.
template <typename Fits>
int findBrowser(void** browser, const std::string& call, Fits&& fits) {
  if (browser) *browser = nullptr;
  for (const auto& b : g_kernel.browsers)
    if (fits(*b)) {
      if (browser) *browser = b.get();
      recordCall(call + " -> " + b->dsm + " " + b->database);
      return 1;
    }
  recordCall(call + " -> none");
  return 0;
}

std::string requestText(const KbxViewRequest& r) {
  return quotedText(r.moduleName) + " " + quotedText(r.database) + " " + quotedText(r.table) + " " +
         std::to_string(r.option1) + " " + std::to_string(r.option2);
}

}  // namespace

// The kernel's database browser. A request names a module's database and
// table; a request that carries an open browser adds its table there, else
// a new browser opens. The browser keeps the request until it closes.
extern "C" int KBX$DBB_OpenBrowser(void** browser, KbxViewRequest* request, const char* title, CWnd*,
                                   const RECT*) {
  if (!request) return 0;
  BrowserWindow* target = browserOf(request->pBrowser);
  request->pBrowser = nullptr;  // the window is the browser's own
  const bool reused = target != nullptr;
  if (!target) {
    auto window = std::make_unique<BrowserWindow>();
    window->CreateEx(0, "Window", title && *title ? title : request->title.GetString(), WS_POPUP,
                     RECT{400, 300, 1000, 750}, nullptr, 0);
    window->dsm = request->moduleName.GetString();
    window->database = request->database.GetString();
    target = window.get();
    g_kernel.browsers.push_back(std::move(window));
  }
  recordCall("KBX$DBB_OpenBrowser " + requestText(*request) +
             (reused ? " in the open browser" : " new browser"));
  target->requests.push_back(request);
  if (browser) *browser = target;
  return 1;
}

extern "C" int KBX$DBB_FindBrowserByDatabase(void** browser, const char* dsm, const char* db) {
  return findBrowser(browser, "KBX$DBB_FindBrowserByDatabase " + quotedText(dsm) + " " + quotedText(db),
                     [&](const BrowserWindow& b) {
                       return sameText(b.dsm.c_str(), dsm) && sameText(b.database.c_str(), db);
                     });
}

extern "C" int KBX$DBB_FindBrowserByAliasTable(void** browser, const char* dsm, const char* alias,
                                               const char* table) {
  return findBrowser(browser,
                     "KBX$DBB_FindBrowserByAliasTable " + quotedText(dsm) + " " + quotedText(alias) + " " +
                         quotedText(table),
                     [&](const BrowserWindow& b) {
                       return sameText(b.dsm.c_str(), dsm) && b.showsAliasTable(alias, table);
                     });
}

extern "C" int KBX$DBB_FindBrowserByDatabaseTable(void** browser, const char* dsm, const char* db,
                                                  const char* table) {
  return findBrowser(browser,
                     "KBX$DBB_FindBrowserByDatabaseTable " + quotedText(dsm) + " " + quotedText(db) + " " +
                         quotedText(table),
                     [&](const BrowserWindow& b) {
                       return sameText(b.dsm.c_str(), dsm) && sameText(b.database.c_str(), db) &&
                              b.shows(table);
                     });
}

// Closes a browser window with every table it shows: 1, or 0 for a window
// that is no open browser.
extern "C" int KBX$DBB_CloseTableWnd(void* browser) {
  const auto it = std::find_if(g_kernel.browsers.begin(), g_kernel.browsers.end(),
                               [&](const auto& b) { return b.get() == browser; });
  if (it == g_kernel.browsers.end()) {
    recordCall("KBX$DBB_CloseTableWnd -> no browser");
    return 0;
  }
  recordCall("KBX$DBB_CloseTableWnd " + (*it)->dsm + " " + (*it)->database);
  (*it)->DestroyWindow();
  g_kernel.browsers.erase(it);
  return 1;
}

// A view of a request (recorded); the request is freed.
extern "C" int KBX$DBB_OpenView(int view, KbxViewRequest* request, CWnd*, CWnd*) {
  if (!request) return 0;
  recordCall("KBX$DBB_OpenView " + std::to_string(view) + " " + requestText(*request));
  FreeViewRequest(nullptr, &request, 0);
  return 1;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      HMODULE self = nullptr;
      GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                        reinterpret_cast<const char*>(&acrxEntryPoint), &self);
      startKernel(reinterpret_cast<HINSTANCE>(self));
      break;
    }
    case AcRx::kLoadDwgMsg:
      acedDefun("kbx", kCodeKbx);
      acedRegFunc(kbxFunction, kCodeKbx);
      acedDefun("kbx-monitor", kCodeMonitor);
      acedRegFunc(kbxMonitorFunction, kCodeMonitor);
      acedDefun("kbx-calls", kCodeCalls);
      acedRegFunc(kbxCallsFunction, kCodeCalls);
      acedDefun("kbx-rs-make", kCodeRsMake);
      ov::bindLispValueFunction(kbxRsMakeFunction, kCodeRsMake);
      acedDefun("kbx-rs", kCodeRs);
      acedRegFunc(kbxRsFunction, kCodeRs);
      acedDefun("kbx-rs-set", kCodeRsSet);
      acedRegFunc(kbxRsSetFunction, kCodeRsSet);
      acedDefun("kbx-rs-sort", kCodeRsSort);
      acedRegFunc(kbxRsSortFunction, kCodeRsSort);
      acedDefun("kbx-rs-delete", kCodeRsDelete);
      acedRegFunc(kbxRsDeleteFunction, kCodeRsDelete);
      broadcast("DSM$ReInit");  // a drawing became current
      break;
    case AcRx::kUnloadDwgMsg:
      acedUndef("kbx", kCodeKbx);
      acedUndef("kbx-monitor", kCodeMonitor);
      acedUndef("kbx-calls", kCodeCalls);
      acedUndef("kbx-rs-make", kCodeRsMake);
      acedUndef("kbx-rs", kCodeRs);
      acedUndef("kbx-rs-set", kCodeRsSet);
      acedUndef("kbx-rs-sort", kCodeRsSort);
      acedUndef("kbx-rs-delete", kCodeRsDelete);
      break;
    case AcRx::kUnloadAppMsg:
      stopKernel();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }

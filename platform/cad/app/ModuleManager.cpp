#include "platform/cad/app/ModuleManager.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/base/Transcript.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/ed/Documents.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"

namespace ov {

namespace {

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "libTraffic.so", "Traffic.arx" and "traffic" all name "traffic".
std::string moduleKey(const std::string& name) {
  std::string key = utf8Lower(baseName(name));
  const auto dot = key.rfind('.');
  if (dot != std::string::npos && dot > 0) key = key.substr(0, dot);
  if (key.rfind("lib", 0) == 0 && key.size() > 3) key = key.substr(3);
  return key;
}

std::vector<AcApDocument*> openDocuments() {
  std::vector<AcApDocument*> docs;
  std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
  for (; !it->done(); it->step()) docs.push_back(it->document());
  return docs;
}

}  // namespace

// ---- Module ------------------------------------------------------------------------

Module::Module(std::string path, void* handle, AcRxEntryPointFn entry)
    : path_(std::move(path)), name_(baseName(path_)), handle_(handle), entry_(entry) {}

Module::~Module() { FreeLibrary(static_cast<HMODULE>(handle_)); }

AcRx::AppRetCode Module::send(AcRx::AppMsgCode msg, void* pkt) {
  ModuleScope scope(this);
  return entry_(msg, pkt);
}

bool Module::contains(const void* address) const {
  HMODULE owner = nullptr;
  if (!address || !GetModuleHandleEx(
                      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                      static_cast<const char*>(address), &owner))
    return false;
  return owner == handle_;
}

ModuleScope::ModuleScope(Module* module) { ModuleManager::instance().pushCurrent(module); }
ModuleScope::~ModuleScope() { ModuleManager::instance().popCurrent(); }

// ---- ModuleManager ---------------------------------------------------------------------

ModuleManager& ModuleManager::instance() {
  // Never destroyed: a module still loaded at exit is not unloaded after
  // the host's other objects are gone.
  static ModuleManager* manager = new ModuleManager;
  return *manager;
}

ModuleManager::ModuleManager() {
  AcApDocManager::Listener listener;
  listener.created = [this](AcApDocument* doc) {
    for (Module* m : modules()) sendLoadDwg(*m, doc);
  };
  listener.toBeDestroyed = [this](AcApDocument* doc) {
    for (Module* m : modules()) sendUnloadDwg(*m, doc);
    dropLispContext(doc);
  };
  acDocManager->ovAddListener(std::move(listener));
}

void ModuleManager::setSearchPath(std::vector<std::string> folders) {
  setModuleSearchPath(std::move(folders));
}

const std::vector<std::string>& ModuleManager::searchPath() const { return moduleSearchPath(); }

void ModuleManager::sendLoadDwg(Module& m, AcApDocument* doc) {
  LispTargetScope target(doc);
  m.send(AcRx::kLoadDwgMsg, nullptr);
}

void ModuleManager::sendUnloadDwg(Module& m, AcApDocument* doc) {
  LispTargetScope target(doc);
  m.send(AcRx::kUnloadDwgMsg, nullptr);
}

Module* ModuleManager::load(const std::string& name, std::string& error) {
  // A module sets up its registry keys as it loads: one write for them all.
  const RegistryBatch registryBatch;
  if (name.empty()) {
    error = "No module named.";
    return nullptr;
  }
  ::dlerror();
  HMODULE h = LoadLibrary(name.c_str());
  if (!h) {
    const char* why = ::dlerror();
    if (GetLastError() == ERROR_BAD_FORMAT)
      error =
          "\"" + name + "\" is not a loadable module" + (why ? std::string(": ") + why : std::string()) + ".";
    else
      error = "Cannot find the module \"" + name + "\".";
    return nullptr;
  }
  for (const auto& m : modules_) {
    if (m->handle() == h) {
      FreeLibrary(h);
      return m.get();
    }
  }
  char path[4096] = {0};
  GetModuleFileName(h, path, sizeof path);
  const auto entry = reinterpret_cast<AcRxEntryPointFn>(GetProcAddress(h, "acrxEntryPoint"));
  const auto version = reinterpret_cast<AcRxApiVersionFn>(GetProcAddress(h, "acrxGetApiVersion"));
  if (!entry || !version) {
    FreeLibrary(h);
    error = "\"" + name + "\" is no module of this host (it exports no " +
            (entry ? "acrxGetApiVersion" : "acrxEntryPoint") + ").";
    return nullptr;
  }
  modules_.push_back(std::make_unique<Module>(path, h, entry));
  Module* module = modules_.back().get();
  if (module->send(AcRx::kInitAppMsg, module) != AcRx::kRetOK) {
    for (Cleanup c : cleanups_) c(*module);
    removeLispFunctionsOf(module);
    modules_.pop_back();
    error = "\"" + name + "\" refused to load (its initialisation failed).";
    return nullptr;
  }
  for (AcApDocument* doc : openDocuments()) sendLoadDwg(*module, doc);
  return module;
}

bool ModuleManager::unload(const std::string& name, std::string& error, bool force) {
  Module* module = find(name);
  if (!module) {
    error = "\"" + name + "\" is not loaded.";
    return false;
  }
  if (!module->isUnlocked() && !force) {
    error = "Cannot unload \"" + module->name() + "\": the module is locked.";
    return false;
  }
  for (AcApDocument* doc : openDocuments()) sendUnloadDwg(*module, doc);
  module->send(AcRx::kUnloadAppMsg, module);
  // What the module left registered must not outlive its code.
  removeLispFunctionsOf(module);
  for (Cleanup c : cleanups_) c(*module);
  std::erase_if(modules_, [&](const auto& m) { return m.get() == module; });
  return true;
}

void ModuleManager::unloadAll() {
  while (!modules_.empty()) {
    std::string ignored;
    unload(modules_.back()->path(), ignored, true);
  }
}

Module* ModuleManager::find(const std::string& name) const {
  for (const auto& m : modules_)
    if (m->path() == name) return m.get();
  const std::string key = moduleKey(name);
  for (const auto& m : modules_)
    if (moduleKey(m->name()) == key) return m.get();
  return nullptr;
}

Module* ModuleManager::findByAppId(const void* appId) const {
  for (const auto& m : modules_)
    if (m.get() == appId) return m.get();
  return nullptr;
}

Module* ModuleManager::moduleContaining(const void* address) const {
  for (const auto& m : modules_)
    if (m->contains(address)) return m.get();
  return nullptr;
}

std::vector<Module*> ModuleManager::modules() const {
  std::vector<Module*> out;
  for (const auto& m : modules_) out.push_back(m.get());
  return out;
}

Module* ModuleManager::current() const { return running_.empty() ? nullptr : running_.back(); }

void ModuleManager::broadcast(AcRx::AppMsgCode msg, void* pkt) {
  for (Module* m : modules()) m->send(msg, pkt);
}

}  // namespace ov

// ---- the dynamic linker and the acrx functions ---------------------------------------

using ov::Module;
using ov::ModuleManager;

AcRxDynamicLinker& AcRxDynamicLinker::instance() {
  static AcRxDynamicLinker linker;
  return linker;
}

namespace {

// The host's own object enablers, part of the host here: loading one
// succeeds without a file.
bool isHostObjectEnabler(const char* fileName) {
  std::string name = fileName;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return ov::utf8EqualNoCase(name, "acISMobj16.dbx") || ov::utf8EqualNoCase(name, "acISMobj17.dbx");
}

}  // namespace

bool AcRxDynamicLinker::loadModule(const char* fileName, bool printit, bool) {
  if (fileName && isHostObjectEnabler(fileName)) return true;
  std::string error;
  const bool ok = fileName && ModuleManager::instance().load(fileName, error);
  if (!ok && printit) ov::transcript().record(ov::TranscriptKind::Output, "\n" + error + "\n");
  return ok;
}

bool AcRxDynamicLinker::unloadModule(const char* fileName, bool) {
  std::string error;
  return fileName && ModuleManager::instance().unload(fileName, error);
}

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
  Module* m = ModuleManager::instance().findByAppId(appId);
  if (!m) return false;
  m->setUnlocked(true);
  return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const {
  Module* m = ModuleManager::instance().findByAppId(appId);
  if (!m) return false;
  m->setUnlocked(false);
  return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const char* name) const {
  Module* m = name ? ModuleManager::instance().find(name) : nullptr;
  return m && !m->isUnlocked();
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
  Module* m = ModuleManager::instance().findByAppId(appId);
  if (!m) return false;
  m->setMdiAware(true);
  return true;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
  Module* m = ModuleManager::instance().findByAppId(appId);
  if (!m) return false;
  m->setMdiAware(false);
  return true;
}

const char* AcRxDynamicLinker::ovAppName(void* appId) const {
  Module* m = ModuleManager::instance().findByAppId(appId);
  return m ? m->name().c_str() : nullptr;
}

bool acrxUnlockApplication(void* appId) { return acrxDynamicLinker->unlockApplication(appId); }
bool acrxLockApplication(void* appId) { return acrxDynamicLinker->lockApplication(appId); }
bool acrxApplicationIsLocked(const char* modulename) {
  return acrxDynamicLinker->isApplicationLocked(modulename);
}
bool acrxRegisterAppMDIAware(void* appId) { return acrxDynamicLinker->registerAppMDIAware(appId); }
bool acrxRegisterAppNotMDIAware(void* appId) { return acrxDynamicLinker->registerAppNotMDIAware(appId); }

const char* acrxProductKey() { return "Software\\OvHost\\R17.0\\OVHOST-0001:409"; }
const char* acrxObjectDBXRegistryKey() { return "Software\\OvHost\\ObjectDBX\\R17.0"; }

bool acrxRegisterApp(AcadApp::LoadReasons alr, const char* logicalName, bool) {
  if (!logicalName || !*logicalName) return false;
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(alr));
  ov::transcript().record(ov::TranscriptKind::Call,
                          std::string("demand-load registration ") + logicalName + " reasons " + buf);
  return true;
}

bool acrxUnregisterApp(const char* logicalName, bool) {
  if (!logicalName || !*logicalName) return false;
  ov::transcript().record(ov::TranscriptKind::Call,
                          std::string("demand-load registration removed ") + logicalName);
  return true;
}

void acrxBuildClassHierarchy() {}

int acedArxLoad(const char* app) {
  std::string error;
  if (app && ModuleManager::instance().load(app, error)) return RTNORM;
  ov::transcript().record(ov::TranscriptKind::Output,
                          "\n" + (app ? error : std::string("No module named.")) + "\n");
  return RTERROR;
}

int acedArxUnload(const char* app) {
  std::string error;
  if (app && ModuleManager::instance().unload(app, error)) return RTNORM;
  ov::transcript().record(ov::TranscriptKind::Output,
                          "\n" + (app ? error : std::string("No module named.")) + "\n");
  return RTERROR;
}

resbuf* acedArxLoaded() {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (Module* m : ModuleManager::instance().modules()) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(m->name().c_str());
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  }
  return head;
}

const char* acedGetAppName() {
  Module* m = ModuleManager::instance().current();
  return m ? m->path().c_str() : "";
}

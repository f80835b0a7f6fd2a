// Loaded modules: finding a module by name on the module path, loading it
// (dlopen) and sending it the entry messages at the moments the host does,
// unloading it, and knowing whose code is running.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/app/Rx.h"

class AcApDocument;

namespace ov {

class Module {
 public:
  Module(std::string path, void* handle, AcRxEntryPointFn entry);  // handle: HMODULE
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // The file name as loaded ("traffic.so") and the full path.
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  bool isMdiAware() const { return mdiAware_; }
  bool isUnlocked() const { return unlocked_; }
  void setMdiAware(bool on) { mdiAware_ = on; }
  void setUnlocked(bool on) { unlocked_ = on; }

  // Sends one message with the module as the running code.
  AcRx::AppRetCode send(AcRx::AppMsgCode msg, void* pkt);
  // True when the address (a function, an object's class table) lies in
  // the module's code.
  bool contains(const void* address) const;
  void* handle() const { return handle_; }

 private:
  std::string path_;
  std::string name_;
  void* handle_;
  AcRxEntryPointFn entry_;
  void* base_ = nullptr;
  bool mdiAware_ = false;
  bool unlocked_ = false;
};

// Marks a module's code as running for the lifetime of the guard.
class ModuleScope {
 public:
  explicit ModuleScope(Module* module);
  ~ModuleScope();
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;
};

class ModuleManager {
 public:
  static ModuleManager& instance();

  // Folders searched for modules named without a folder, in order (the
  // operating-system layer's module search path: a name is tried as given,
  // with ".so", as "lib" + name + ".so", and with an ".arx"/".dll" extension
  // replaced, in any letter case).
  void setSearchPath(std::vector<std::string> folders);
  const std::vector<std::string>& searchPath() const;

  // Loads a module: kInitAppMsg, then kLoadDwgMsg for every open drawing.
  // A module already loaded is not loaded again (answers it). Null with the
  // reason in error when the file is missing, is no module, or refuses.
  Module* load(const std::string& name, std::string& error);
  // Unloads: kUnloadDwgMsg for every open drawing, kUnloadAppMsg; removes
  // what the module left registered (LISP functions, commands, reactors)
  // and closes the library. Refused for a module that is still locked,
  // unless force (the end of the session).
  bool unload(const std::string& name, std::string& error, bool force = false);
  // Unloads every module, newest first (the end of the session).
  void unloadAll();

  Module* find(const std::string& name) const;
  Module* findByAppId(const void* appId) const;
  Module* moduleContaining(const void* address) const;
  std::vector<Module*> modules() const;
  // The module whose code runs now, or null.
  Module* current() const;
  void pushCurrent(Module* m) { running_.push_back(m); }
  void popCurrent() { running_.pop_back(); }

  // Sends a message to every module, oldest first.
  void broadcast(AcRx::AppMsgCode msg, void* pkt = nullptr);

  // Called for each removal so the other layers can drop what a module left
  // (command stack, reactors); the argument is the module being unloaded.
  using Cleanup = void (*)(Module& module);
  void addCleanup(Cleanup cleanup) { cleanups_.push_back(cleanup); }

 private:
  ModuleManager();
  void sendLoadDwg(Module& m, AcApDocument* doc);
  void sendUnloadDwg(Module& m, AcApDocument* doc);

  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<Module*> running_;
  std::vector<Cleanup> cleanups_;
};

}  // namespace ov

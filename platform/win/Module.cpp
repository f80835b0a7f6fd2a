/*
 * Provides the Windows module calls on top of the dynamic loader. A handle is the loader's own
 * pointer, except for the HTML help library, whose handle is the address of a static object and
 * which never reaches the loader. LoadLibrary and the lookups enter handles in one table of known
 * modules, which the other calls consult. An entry's count covers LoadLibrary calls alone, so a
 * module merely looked up has count zero. Start-up handlers run at the first load and the last
 * free.
 */
#include "platform/win/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/win/CBuffer.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/Shell.h"

namespace {

// A library that is part of the system here rather than a file.
struct BuiltinModule {
  const char* name;
  std::map<std::string, FARPROC> exports;
  int references = 0;
};

// The address of this one static object serves as the handle, so callers must use the reference
// and not a copy.
BuiltinModule& htmlHelpModule() {
  static BuiltinModule module{"hhctrl.ocx",
                              {{"HtmlHelpA", reinterpret_cast<FARPROC>(&HtmlHelpA)},
                               {"HtmlHelpW", reinterpret_cast<FARPROC>(&HtmlHelpW)}}};
  return module;
}

BuiltinModule* builtinByHandle(HMODULE h) {
  return reinterpret_cast<BuiltinModule*>(h) == &htmlHelpModule() ? &htmlHelpModule() : nullptr;
}

// Every handle this layer handed out, so a stale or foreign one is refused
// instead of being passed to the loader.
struct KnownModule {
  std::string requested;  // the name LoadLibrary was called with
  std::string path;       // the file
  int references = 0;     // LoadLibrary calls not yet freed
};

struct ModuleSystem {
  std::vector<std::string> searchPath;
  std::map<void*, KnownModule> known;
  void* program = nullptr;
};

ModuleSystem& moduleSystem() {
  static ModuleSystem instance;
  return instance;
}

std::string fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Cuts the last extension: "a.b.dll" gives "a.b". A name whose only dot comes first stays whole.
std::string stemOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// In order of preference: "zip.dll" gives zip.dll, zip.dll.so, libzip.dll.so, zip.so and
// libzip.so.
std::vector<std::string> fileVariants(const std::string& name) {
  std::vector<std::string> out{name, name + ".so", "lib" + name + ".so"};
  const std::string stem = stemOf(name);
  if (stem != name) {
    out.push_back(stem + ".so");
    out.push_back("lib" + stem + ".so");
  }
  return out;
}

std::string programPath() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

void* programHandle() {
  ModuleSystem& s = moduleSystem();
  if (!s.program) {
    s.program = ::dlopen(nullptr, RTLD_LAZY);
    // Enters the program in the table with count zero, so that GetModuleFileName finds its path as
    // it does a library's.
    s.known[s.program].path = programPath();
  }
  return s.program;
}

std::string absolute(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// The file a loader handle belongs to (the program when it has no name).
std::string pathOfHandle(void* handle) {
  link_map* map = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
    return absolute(map->l_name);
  return programPath();
}

// Tries the candidate files for a name; loadFlags decide whether this loads
// or only finds an already loaded library. Sets error for the caller.
void* openByName(const std::string& name, int loadFlags, std::string& path, DWORD& error) {
  error = ERROR_MOD_NOT_FOUND;
  const std::string native = ov::nativePath(name);
  // A name with a folder is looked for in that folder alone; a bare name goes through the search
  // path and then the system's search.
  const std::size_t slash = native.find_last_of('/');
  std::vector<std::string> folders;
  std::string base = native;
  if (slash != std::string::npos) {
    folders.push_back(slash == 0 ? "/" : native.substr(0, slash));
    base = native.substr(slash + 1);
  } else {
    folders = moduleSystem().searchPath;
  }
  for (const std::string& folder : folders) {
    for (const std::string& file : fileVariants(base)) {
      const auto real = ov::findPathNoCase(ov::joinPath(folder, file));
      if (!real || !ov::isRegularFile(*real)) continue;
      if (void* h = ::dlopen(real->c_str(), loadFlags)) {
        path = absolute(*real);
        return h;
      }
      // A file was there but did not load. The search goes on, and this error stands if nothing
      // later loads.
      error = ERROR_BAD_FORMAT;
    }
  }
  if (slash != std::string::npos) return nullptr;
  // The system's own search (LD_LIBRARY_PATH, the cache, the default folders).
  for (const std::string& file : fileVariants(base)) {
    if (void* h = ::dlopen(file.c_str(), loadFlags)) {
      path = pathOfHandle(h);
      return h;
    }
    // Found but not loadable (no library, or one missing what it needs):
    // the loader names the file it could not open only when it is missing.
    const char* why = ::dlerror();
    // rfind at position 0 is a prefix test. While opening zip.so, a message that starts with
    // "zip.so: cannot open shared object file" leaves the error as it is; one that starts with
    // another library's name, which zip.so needs, makes it a bad format.
    if (why && std::string_view(why).rfind(file + ": cannot open shared object file", 0) != 0)
      error = ERROR_BAD_FORMAT;
  }
  return nullptr;
}

bool sameModuleName(const std::string& wanted, const KnownModule& m) {
  const std::string w = fileNameOf(wanted);
  const std::string file = fileNameOf(m.path);
  if (ov::utf8EqualNoCase(w, fileNameOf(m.requested)) || ov::utf8EqualNoCase(w, file)) return true;
  std::string fileStem = stemOf(file);
  // Lets "zip.dll" match libzip.so: "libzip" loses "lib" and equals the stem "zip". The length
  // test keeps a file named lib.so from ending up with an empty stem.
  if (fileStem.size() > 3 && ov::utf8EqualNoCase(fileStem.substr(0, 3), "lib")) fileStem = fileStem.substr(3);
  return ov::utf8EqualNoCase(stemOf(w), fileStem) || ov::utf8EqualNoCase(w, fileStem);
}

HMODULE noModule(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

namespace {

std::vector<ov::LibraryStartup>& libraryStartups() {
  static std::vector<ov::LibraryStartup> list;
  return list;
}

// Runs the start-up of a newly mapped library; on a refusal the handlers
// that had attached already are detached again.
bool attachLibrary(HMODULE module) {
  const auto& list = libraryStartups();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A handler without attach counts as accepting. If the third one refuses, the first two are
    // detached in the order they attached, and the third is not.
    if (!list[i].attach || list[i].attach(module)) continue;
    for (std::size_t j = 0; j < i; ++j)
      if (list[j].detach) list[j].detach(module);
    return false;
  }
  return true;
}

}  // namespace

namespace ov {

void setModuleSearchPath(std::vector<std::string> folders) { moduleSystem().searchPath = std::move(folders); }

// Register a handler before loading the libraries it is meant for: attach is not run for those
// already loaded.
void addLibraryStartup(LibraryStartup startup) { libraryStartups().push_back(startup); }

const std::vector<std::string>& moduleSearchPath() { return moduleSystem().searchPath; }

}  // namespace ov

HMODULE LoadLibrary(const char* name) {
  if (!name || !*name) return noModule(ERROR_MOD_NOT_FOUND);
  BuiltinModule& help = htmlHelpModule();
  if (ov::utf8EqualNoCase(fileNameOf(name), help.name)) {
    ++help.references;
    return reinterpret_cast<HMODULE>(&help);
  }
  std::string path;
  DWORD error = ERROR_SUCCESS;
  // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL keeps
  // the library's symbols out of the lookups of libraries loaded later.
  void* handle = openByName(name, RTLD_NOW | RTLD_LOCAL, path, error);
  if (!handle) return noModule(error);
  // The loader returns the same handle for a library already open, so a repeated load finds its
  // entry and raises the count. An entry left by a lookup has count zero, so its first LoadLibrary
  // still runs the start-up handlers.
  KnownModule& m = moduleSystem().known[handle];
  const bool firstLoad = m.references == 0;
  if (firstLoad || m.requested.empty()) m.requested = name;
  m.path = path;
  ++m.references;
  if (firstLoad && !attachLibrary(reinterpret_cast<HMODULE>(handle))) {
    moduleSystem().known.erase(handle);
    ::dlclose(handle);
    return noModule(ERROR_DLL_INIT_FAILED);
  }
  return reinterpret_cast<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module) {
  if (BuiltinModule* b = builtinByHandle(module)) {
    if (b->references == 0) return ov::fail(ERROR_INVALID_HANDLE);
    --b->references;
    return TRUE;
  }
  void* handle = reinterpret_cast<void*>(module);
  // The program cannot be unloaded; freeing it succeeds and changes nothing.
  if (handle == programHandle()) return TRUE;
  auto& known = moduleSystem().known;
  const auto it = known.find(handle);
  if (it == known.end() || it->second.references == 0) return ov::fail(ERROR_INVALID_HANDLE);
  // Each LoadLibrary took one loader reference, so each free gives one back with dlclose. After
  // two loads the first free only lowers the count from 2 to 1; the second drops the entry and
  // runs the detach handlers, which must come before dlclose, while the library's code is still
  // mapped.
  if (--it->second.references == 0) {
    known.erase(it);
    for (const ov::LibraryStartup& startup : libraryStartups())
      if (startup.detach) startup.detach(module);
  }
  ::dlclose(handle);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  // Names below 0x10000 are export ordinals, which libraries here do not have.
  if (!name || reinterpret_cast<std::uintptr_t>(name) < 0x10000) return nullptr;
  if (BuiltinModule* b = builtinByHandle(module)) {
    const auto it = b->exports.find(name);
    if (it == b->exports.end()) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    return it->second;
  }
  void* handle = reinterpret_cast<void*>(module);
  if (!handle) handle = programHandle();
  // Only the program's handle or one in the table goes on to dlsym, which needs a live loader
  // handle.
  if (handle != programHandle() && !moduleSystem().known.count(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* symbol = ::dlsym(handle, name);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandle(const char* name) {
  if (!name) return reinterpret_cast<HMODULE>(programHandle());
  BuiltinModule& help = htmlHelpModule();
  if (ov::utf8EqualNoCase(fileNameOf(name), help.name))
    return help.references > 0 ? reinterpret_cast<HMODULE>(&help) : noModule(ERROR_MOD_NOT_FOUND);
  for (const auto& [handle, m] : moduleSystem().known)
    if (handle != moduleSystem().program && sameModuleName(name, m)) return reinterpret_cast<HMODULE>(handle);
  // Loaded by someone else (the host's own loader): find it without loading.
  std::string path;
  DWORD error = ERROR_SUCCESS;
  void* handle = openByName(name, RTLD_LAZY | RTLD_NOLOAD, path, error);
  // openByName also reports a bad format for a file that exists but is not loaded, so its error is
  // replaced by "not found" here.
  if (!handle) return noModule(ERROR_MOD_NOT_FOUND);
  ::dlclose(handle);  // NOLOAD still counts a reference
  // Kept with count zero: GetProcAddress and GetModuleFileName accept the handle, while
  // FreeLibrary refuses it until a LoadLibrary has been counted.
  KnownModule& m = moduleSystem().known[handle];
  if (m.path.empty()) {
    m.path = path;
    m.requested = name;
  }
  return reinterpret_cast<HMODULE>(handle);
}

BOOL GetModuleHandleEx(DWORD flags, const char* nameOrAddress, HMODULE* module) {
  if (!module) return ov::fail(ERROR_INVALID_PARAMETER);
  *module = nullptr;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    *module = GetModuleHandle(nameOrAddress);
    return *module ? TRUE : FALSE;
  }
  // With the flag set, nameOrAddress is a pointer into some module and is not read as a string.
  Dl_info info{};
  if (!::dladdr(nameOrAddress, &info) || !info.dli_fname) return ov::fail(ERROR_MOD_NOT_FOUND);
  // Opened only to turn the file name into a handle and closed at once, so the caller gets no
  // reference that keeps the library loaded.
  void* handle = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  // The program itself does not reopen by its file name.
  if (!handle || absolute(info.dli_fname) == programPath()) handle = programHandle();
  KnownModule& m = moduleSystem().known[handle];
  if (m.path.empty()) m.path = pathOfHandle(handle);
  *module = reinterpret_cast<HMODULE>(handle);
  return TRUE;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
  std::string path;
  if (!module) {
    path = programPath();
  } else if (BuiltinModule* b = builtinByHandle(module)) {
    path = b->name;
  } else {
    const auto it = moduleSystem().known.find(reinterpret_cast<void*>(module));
    if (it == moduleSystem().known.end()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = it->second.path;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::size_t copied = ov::copyToBuffer(path, buffer, size);
  // A path that does not fit returns size, not the length needed: a 25-byte path with a size of 10
  // gives 10.
  if (copied < path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(copied);
}

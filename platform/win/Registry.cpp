#include "platform/win/Registry.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/win/CBuffer.h"
#include "platform/win/FileSystem.h"
#include "platform/win/RegistryStore.h"

namespace {

using ov::RegistryStore;

// An open key: which root, the path below it, and the access asked for. The
// key is found again by its path on every call, so a handle to a deleted key
// answers ERROR_KEY_DELETED instead of touching freed memory.
struct OpenKey {
  int root;
  std::vector<std::string> path;
  REGSAM access;
};

// What identifies one version of the file on disk.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOfFile(const std::string& path) {
  FileStamp s;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

struct RegistrySystem {
  RegistryStore store;
  std::string loadedPath;
  FileStamp loadedStamp;
  std::set<OpenKey*> handles;
  int batches = 0;     // open RegistryBatch scopes
  bool dirty = false;  // changes a batch holds back from the file
};

RegistrySystem& registrySystem() {
  static RegistrySystem instance;
  return instance;
}

LONG writeOut();

// Brings the store up to date with the file of the current home folder.
// Changes a batch holds back are newer than the file: they stay, and go to
// their own file first when the home folder changes.
void sync() {
  RegistrySystem& s = registrySystem();
  const std::string path = ov::registryFilePath();
  if (s.dirty && path == s.loadedPath) return;
  if (s.dirty) writeOut();
  const FileStamp stamp = stampOfFile(path);
  if (path == s.loadedPath && stamp == s.loadedStamp) return;
  s.store.clear();
  if (stamp.exists) {
    if (const auto text = ov::readWholeFile(path)) s.store.parse(*text);
  }
  s.loadedPath = path;
  s.loadedStamp = stamp;
}

// Writes the store to its file. The content stays in memory when the file
// cannot be written, and the caller reports ERROR_CANTWRITE.
LONG writeOut() {
  RegistrySystem& s = registrySystem();
  s.dirty = false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(s.loadedPath).parent_path(), ec);
  if (!ov::writeFileAtomically(s.loadedPath, s.store.serialize())) return ERROR_CANTWRITE;
  s.loadedStamp = stampOfFile(s.loadedPath);
  return ERROR_SUCCESS;
}

// A change was made: written now, or when the outermost batch ends.
LONG persist() {
  RegistrySystem& s = registrySystem();
  if (s.batches > 0) {
    s.dirty = true;
    return ERROR_SUCCESS;
  }
  return writeOut();
}

int predefinedRoot(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return RegistryStore::kClassesRoot;
  if (key == HKEY_CURRENT_USER) return RegistryStore::kCurrentUser;
  if (key == HKEY_LOCAL_MACHINE) return RegistryStore::kLocalMachine;
  return -1;
}

// Resolves a handle to its root, path and access; false for a handle that
// was never opened or is already closed.
bool describe(HKEY key, OpenKey& out) {
  const int root = predefinedRoot(key);
  if (root >= 0) {
    out = OpenKey{root, {}, KEY_ALL_ACCESS};
    return true;
  }
  auto* open = reinterpret_cast<OpenKey*>(key);
  if (!registrySystem().handles.count(open)) return false;
  out = *open;
  return true;
}

struct Resolved {
  LONG error = ERROR_SUCCESS;
  OpenKey handle;
  RegistryStore::Key* key = nullptr;
};

// The key behind a handle, after checking the handle and its access.
Resolved resolve(HKEY key, REGSAM needed) {
  Resolved r;
  if (!describe(key, r.handle)) {
    r.error = ERROR_INVALID_HANDLE;
    return r;
  }
  if ((r.handle.access & needed) != needed) {
    r.error = ERROR_ACCESS_DENIED;
    return r;
  }
  sync();
  r.key = registrySystem().store.find(r.handle.root, r.handle.path);
  if (!r.key) r.error = ERROR_KEY_DELETED;
  return r;
}

HKEY newKeyHandle(int root, std::vector<std::string> path, REGSAM access) {
  auto* open = new OpenKey{root, std::move(path), access};
  registrySystem().handles.insert(open);
  return reinterpret_cast<HKEY>(open);
}

// The real spelling of every part of a path that exists below key.
std::vector<std::string> spelledPath(const Resolved& base, const std::vector<std::string>& parts) {
  std::vector<std::string> path = base.handle.path;
  RegistryStore::Key* k = base.key;
  for (const std::string& part : parts) {
    k = k ? k->findSubkey(part) : nullptr;
    path.push_back(k ? k->name : part);
  }
  return path;
}

// The system's size protocol for handing out a value's bytes.
LONG answerData(const RegistryStore::Value& v, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type) *type = v.type;
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(v.data.size());
  if (!data) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  const DWORD available = *size;
  *size = needed;
  if (available < needed) return ERROR_MORE_DATA;
  if (needed) std::memcpy(data, v.data.data(), needed);
  return ERROR_SUCCESS;
}

// A name into the caller's buffer: size in bytes with the NUL on entry,
// the length without it on return.
LONG answerName(const std::string& text, char* name, LPDWORD nameSize) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  if (text.size() + 1 > *nameSize) return ERROR_MORE_DATA;
  std::memcpy(name, text.c_str(), text.size() + 1);
  *nameSize = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

}  // namespace

namespace ov {

std::string registryFilePath() { return services().homeDir() + "/registry.dat"; }

}  // namespace ov

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                    PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Resolved base = resolve(key, 0);
  if (base.error) return base.error;
  const auto parts = RegistryStore::splitPath(subKey ? subKey : "");
  if (base.handle.path.size() + parts.size() > RegistryStore::kMaxDepth) return ERROR_BADKEY;
  const std::vector<std::string> path = spelledPath(base, parts);
  // Nothing is created unless the handle may create keys.
  RegistryStore::Key* existing = base.key;
  for (std::size_t i = 0; i < parts.size() && existing; ++i) existing = existing->findSubkey(parts[i]);
  const bool created = existing == nullptr;
  if (created && !(base.handle.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  RegistryStore::Key* k = base.key;
  for (const std::string& part : parts) k = &k->ensureSubkey(part);
  const LONG saved = created ? persist() : ERROR_SUCCESS;
  if (saved) return saved;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = newKeyHandle(base.handle.root, path, access);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Resolved base = resolve(key, 0);
  if (base.error) return base.error;
  const auto parts = RegistryStore::splitPath(subKey ? subKey : "");
  RegistryStore::Key* k = base.key;
  for (const std::string& part : parts) {
    k = k->findSubkey(part);
    if (!k) return ERROR_FILE_NOT_FOUND;
  }
  *result = newKeyHandle(base.handle.root, spelledPath(base, parts), access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (predefinedRoot(key) >= 0) return ERROR_SUCCESS;
  auto* open = reinterpret_cast<OpenKey*>(key);
  if (!registrySystem().handles.erase(open)) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  Resolved r = resolve(key, KEY_SET_VALUE);
  if (r.error) return r.error;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // Text ends at its first NUL and always carries one, whatever size the caller passed.
    bytes = bytes.substr(0, bytes.find('\0'));
    bytes += '\0';
  }
  r.key->setValue(valueName ? valueName : "", type, std::move(bytes));
  return persist();
}

LONG RegQueryValueEx(HKEY key, const char* valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  Resolved r = resolve(key, KEY_QUERY_VALUE);
  if (r.error) return r.error;
  const RegistryStore::Value* v = r.key->findValue(valueName ? valueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  return answerData(*v, type, data, size);
}

LONG RegDeleteValue(HKEY key, const char* valueName) {
  Resolved r = resolve(key, KEY_SET_VALUE);
  if (r.error) return r.error;
  if (!r.key->removeValue(valueName ? valueName : "")) return ERROR_FILE_NOT_FOUND;
  return persist();
}

LONG RegDeleteKey(HKEY key, const char* subKey) {
  Resolved r = resolve(key, 0);
  if (r.error) return r.error;
  auto parts = RegistryStore::splitPath(subKey ? subKey : "");
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a key cannot delete itself through its own handle
  RegistryStore::Key* parent = r.key;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = parent->findSubkey(parts[i]);
    if (!parent) return ERROR_FILE_NOT_FOUND;
  }
  const RegistryStore::Key* target = parent->findSubkey(parts.back());
  if (!target) return ERROR_FILE_NOT_FOUND;
  if (!target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  parent->removeSubkey(parts.back());
  return persist();
}

LONG RegDeleteTree(HKEY key, const char* subKey) {
  Resolved r = resolve(key, 0);
  if (r.error) return r.error;
  auto parts = RegistryStore::splitPath(subKey ? subKey : "");
  if (parts.empty()) {
    r.key->subkeys.clear();
    r.key->values.clear();
    return persist();
  }
  RegistryStore::Key* parent = r.key;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = parent->findSubkey(parts[i]);
    if (!parent) return ERROR_FILE_NOT_FOUND;
  }
  if (!parent->findSubkey(parts.back())) return ERROR_FILE_NOT_FOUND;
  parent->removeSubkey(parts.back());
  return persist();
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, LPDWORD nameSize, LPDWORD, char* keyClass,
                  LPDWORD classSize, FILETIME* lastWriteTime) {
  Resolved r = resolve(key, KEY_ENUMERATE_SUB_KEYS);
  if (r.error) return r.error;
  if (index >= r.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const LONG result = answerName(r.key->subkeys[index]->name, name, nameSize);
  if (result) return result;
  if (keyClass && classSize && *classSize) keyClass[0] = '\0';
  if (classSize) *classSize = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
  Resolved r = resolve(key, KEY_QUERY_VALUE);
  if (r.error) return r.error;
  if (index >= r.key->values.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryStore::Value& v = r.key->values[index];
  const LONG named = answerName(v.name, name, nameSize);
  if (named) return named;
  return answerData(v, type, data, dataSize);
}

namespace ov {

RegistryBatch::RegistryBatch() { ++registrySystem().batches; }

RegistryBatch::~RegistryBatch() {
  RegistrySystem& s = registrySystem();
  if (--s.batches > 0 || !s.dirty) return;
  if (writeOut() != ERROR_SUCCESS)
    transcript().record(TranscriptKind::Output, "Cannot write the registry file \"" + s.loadedPath + "\": " +
                                                    writeFailureText(s.loadedPath, GetLastError()) + ".\n");
}

}  // namespace ov

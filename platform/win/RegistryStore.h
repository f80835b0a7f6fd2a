// The registry's content in memory: three root keys, each a tree of keys
// with typed values, and its text form on disk. Key and value names compare
// case-insensitively and keep the case they were created with. Subkeys are
// kept in name order (as the system enumerates them), values in the order
// they were first set.
//
// Text form, one item per line:
//   [HKEY_CURRENT_USER\Software\Maker]   a key (each name part %-escaped)
//   "name"=sz:"text"                      REG_SZ (text %-escaped, no NUL)
//   "name"=expand_sz:"text"               REG_EXPAND_SZ
//   "name"=dword:0000002a                 REG_DWORD of four bytes
//   "name"=binary:0a0b0c                  REG_BINARY
//   "name"=hex(7):610000                  any other type, raw bytes
//   @=sz:"text"                           the key's default (unnamed) value
// %-escaping turns control characters, '%', '"', '\', '[' and ']' into %XX.
// Lines that cannot be read are skipped (and keys deeper than kMaxDepth); a
// damaged file loses only them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ov {

class RegistryStore {
 public:
  struct Value {
    std::string name;
    DWORD type = 0;
    std::string data;  // the bytes as the system hands them out
  };

  struct Key {
    std::string name;
    std::vector<std::unique_ptr<Key>> subkeys;
    std::vector<Value> values;

    Key* findSubkey(std::string_view name) const;
    // The existing subkey of that name, or a new one in name order.
    Key& ensureSubkey(std::string_view name);
    bool removeSubkey(std::string_view name);
    Value* findValue(std::string_view name);
    void setValue(std::string_view name, DWORD type, std::string data);
    bool removeValue(std::string_view name);
  };

  enum Root { kClassesRoot, kCurrentUser, kLocalMachine, kRootCount };
  // How many levels of keys a root may hold, as on the original system.
  static constexpr std::size_t kMaxDepth = 512;
  static const char* rootName(int root);

  RegistryStore();

  Key& root(int r) { return *roots_[r]; }
  // The key at the path below a root, or nullptr.
  Key* find(int root, const std::vector<std::string>& path);

  // Replaces the content by the text form's.
  void parse(std::string_view text);
  std::string serialize() const;
  void clear();

  // The name parts of a key path ("a\b\" gives a, b; empty parts are skipped).
  static std::vector<std::string> splitPath(std::string_view path);

 private:
  std::unique_ptr<Key> roots_[kRootCount];
};

}  // namespace ov

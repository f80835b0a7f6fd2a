/*
 * Holds the registry as one tree of keys per root and turns it into text and back. Going out,
 * serialize walks the trees and writes a bracketed header line for each key, followed by one line
 * per value. Coming in, parse clears the trees, rebuilds keys from the headers and adds each value
 * line to the key of the header above it. Both directions share one escape scheme, so a change to
 * how a line is written needs the matching change in the reader. Name lookups ignore case, and
 * subkeys stay sorted by that same comparison because the searches are binary.
 */
#include "platform/win/RegistryStore.h"

#include <algorithm>
#include <cstdio>

#include "platform/win/CodePage.h"

namespace ov {

namespace {

// These must equal REG_SZ, REG_EXPAND_SZ, REG_BINARY and REG_DWORD in Registry.h, as RegSetValueEx
// passes its type number straight into the store.
constexpr DWORD kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4;

// Control characters would break the line format, and the rest are its own delimiters. Bytes from
// 0x80 up pass unchanged, so UTF-8 text stays readable in the file.
bool needsEscape(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '"' || c == '\\' || c == '[' || c == ']';
}

std::string escape(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // A plain char may be signed; without the cast a byte such as 0xC3 could compare as below 0x20
    // and give a negative index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (!needsEscape(c)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

// Both cases are needed: escape writes capitals, while toHex and the dword form write small
// letters.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False for a malformed escape.
bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two digits must follow the percent sign: "%41" gives "A", while "%4" is refused.
    if (i + 2 >= text.size()) return false;
    const int hi = hexDigit(text[i + 1]);
    const int lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string toHex(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

bool fromHex(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 2) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

std::string valueLine(const RegistryStore::Value& v) {
  std::string line = v.name.empty() ? "@" : "\"" + escape(v.name) + "\"";
  line += '=';
  // The quoted form fits only text with exactly one NUL, at its end, since the reader adds that
  // NUL back. Other string data, such as an empty one or one with an inner NUL, falls through to
  // the hex form and keeps its exact bytes.
  const bool text = (v.type == kSz || v.type == kExpandSz) && !v.data.empty() && v.data.back() == '\0' &&
                    v.data.find('\0') == v.data.size() - 1;
  if (text) {
    line += v.type == kSz ? "sz:\"" : "expand_sz:\"";
    line += escape(std::string_view(v.data).substr(0, v.data.size() - 1));
    line += '"';
  } else if (v.type == kDword && v.data.size() == 4) {
    // The data is little-endian: bytes 01 02 00 00 become 0x201 and are written as dword:00000201.
    const auto b = [&](int i) { return static_cast<DWORD>(static_cast<unsigned char>(v.data[i])); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
    line += buf;
  } else if (v.type == kBinary) {
    line += "binary:" + toHex(v.data);
  } else {
    line += "hex(" + std::to_string(v.type) + "):" + toHex(v.data);
  }
  return line;
}

// Parses a value line; false when it is malformed.
bool parseValueLine(std::string_view line, RegistryStore::Value& v) {
  std::size_t pos;
  if (line[0] == '@') {
    v.name.clear();
    pos = 1;
  } else {
    // The first quote after the opening one must end the name, because a quote inside it is
    // written as %22.
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos || !unescape(line.substr(1, close - 1), v.name)) return false;
    pos = close + 1;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  const std::string_view rest = line.substr(pos + 1);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view kind = rest.substr(0, colon);
  const std::string_view data = rest.substr(colon + 1);
  if (kind == "sz" || kind == "expand_sz") {
    // The size test refuses a lone quote, which would count as both front and back and make size()
    // - 2 wrap around.
    if (data.size() < 2 || data.front() != '"' || data.back() != '"') return false;
    if (!unescape(data.substr(1, data.size() - 2), v.data)) return false;
    // An escaped %00 would put a second NUL into the text, which the quoted form never holds.
    if (v.data.find('\0') != std::string::npos) return false;
    v.data += '\0';
    v.type = kind == "sz" ? kSz : kExpandSz;
    return true;
  }
  if (kind == "dword") {
    std::string bytes;
    if (data.size() != 8 || !fromHex(data, bytes)) return false;
    v.type = kDword;
    v.data.assign({bytes[3], bytes[2], bytes[1], bytes[0]});  // written most significant first
    return true;
  }
  if (kind == "binary") {
    v.type = kBinary;
    return fromHex(data, v.data);
  }
  // For "hex(11)" the size is 7, so substr(4, 2) yields "11"; a size above 5 guarantees at least
  // one digit.
  if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
    DWORD type = 0;
    for (const char c : kind.substr(4, kind.size() - 5)) {
      if (c < '0' || c > '9' || type > 0x0FFFFFFF) return false;
      type = type * 10 + static_cast<DWORD>(c - '0');
    }
    v.type = type;
    return fromHex(data, v.data);
  }
  return false;
}

bool lessNoCase(const std::unique_ptr<RegistryStore::Key>& k, std::string_view name) {
  return utf8CompareNoCase(k->name, name) < 0;
}

}  // namespace

RegistryStore::Key* RegistryStore::Key::findSubkey(std::string_view n) const {
  const auto it = std::lower_bound(subkeys.begin(), subkeys.end(), n, lessNoCase);
  return it != subkeys.end() && utf8EqualNoCase((*it)->name, n) ? it->get() : nullptr;
}

// Inserting at the lower bound keeps the order the binary searches rely on. Keys sit behind
// unique_ptr, so pointers to other keys survive the insertion.
RegistryStore::Key& RegistryStore::Key::ensureSubkey(std::string_view n) {
  const auto it = std::lower_bound(subkeys.begin(), subkeys.end(), n, lessNoCase);
  if (it != subkeys.end() && utf8EqualNoCase((*it)->name, n)) return **it;
  auto key = std::make_unique<Key>();
  key->name = std::string(n);
  return **subkeys.insert(it, std::move(key));
}

bool RegistryStore::Key::removeSubkey(std::string_view n) {
  const auto it = std::lower_bound(subkeys.begin(), subkeys.end(), n, lessNoCase);
  if (it == subkeys.end() || !utf8EqualNoCase((*it)->name, n)) return false;
  subkeys.erase(it);
  return true;
}

// A linear search, because values keep the order in which they were first set, which RegEnumValue
// exposes.
RegistryStore::Value* RegistryStore::Key::findValue(std::string_view n) {
  for (Value& v : values)
    if (utf8EqualNoCase(v.name, n)) return &v;
  return nullptr;
}

void RegistryStore::Key::setValue(std::string_view n, DWORD type, std::string data) {
  if (Value* v = findValue(n)) {
    // Only type and data change; the name keeps its first spelling and its place. Setting "Path"
    // and then "PATH" leaves one value called "Path".
    v->type = type;
    v->data = std::move(data);
    return;
  }
  values.push_back(Value{std::string(n), type, std::move(data)});
}

bool RegistryStore::Key::removeValue(std::string_view n) {
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (utf8EqualNoCase(it->name, n)) {
      values.erase(it);
      return true;
    }
  }
  return false;
}

const char* RegistryStore::rootName(int root) {
  switch (root) {
    case kClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case kCurrentUser:
      return "HKEY_CURRENT_USER";
    case kLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    default:
      return "";
  }
}

RegistryStore::RegistryStore() { clear(); }

// Replaces the root keys too, so every Key pointer obtained earlier is invalid afterwards.
void RegistryStore::clear() {
  for (int r = 0; r < kRootCount; ++r) {
    roots_[r] = std::make_unique<Key>();
    roots_[r]->name = rootName(r);
  }
}

// An empty path answers the root itself.
RegistryStore::Key* RegistryStore::find(int r, const std::vector<std::string>& path) {
  if (r < 0 || r >= kRootCount) return nullptr;
  Key* key = roots_[r].get();
  for (const std::string& part : path) {
    key = key->findSubkey(part);
    if (!key) return nullptr;
  }
  return key;
}

std::vector<std::string> RegistryStore::splitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    // min turns npos into the end of the path, so the last part needs no special case. Empty parts
    // are dropped: "\A\\B\" gives A and B.
    const std::size_t next = std::min(path.find('\\', pos), path.size());
    if (next > pos) parts.emplace_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  return parts;
}

void RegistryStore::parse(std::string_view text) {
  clear();
  Key* current = nullptr;  // lines after an unreadable key header are dropped with it
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      current = nullptr;
      if (line.back() != ']') continue;
      // Split before unescaping, so a backslash written as %5C stays inside its name. A line of
      // just "[" has already failed the test above, so size() - 2 cannot wrap.
      const auto parts = splitPath(line.substr(1, line.size() - 2));
      if (parts.empty()) continue;
      int r = 0;
      while (r < kRootCount && parts[0] != rootName(r)) ++r;
      // The root name is not a level, hence the minus one.
      if (r == kRootCount || parts.size() - 1 > kMaxDepth) continue;
      Key* key = roots_[r].get();
      std::string name;
      for (std::size_t i = 1; i < parts.size() && key; ++i)
        key = unescape(parts[i], name) && !name.empty() ? &key->ensureSubkey(name) : nullptr;
      current = key;
      continue;
    }
    if (!current || (line[0] != '"' && line[0] != '@')) continue;
    Value v;
    // A malformed value line is skipped alone; the following lines still go to the current key.
    if (parseValueLine(line, v)) current->setValue(v.name, v.type, std::move(v.data));
  }
}

std::string RegistryStore::serialize() const {
  std::string out = "; registry of the OV host\r\n";
  // Depth first, parents before children, so reading recreates every key;
  // a list of keys to do instead of recursion, so depth costs no stack.
  struct Pending {
    const Key* key;
    std::string path;
  };
  std::vector<Pending> todo;
  // The list is taken from its end, so roots and subkeys are pushed in reverse to come out in
  // order: with children A and B, B is pushed first, then A with its whole subtree is written
  // before B.
  for (int r = kRootCount - 1; r >= 0; --r) todo.push_back({roots_[r].get(), rootName(r)});
  while (!todo.empty()) {
    // Moved out before pop_back, because the pushes below reuse the vector's storage while at is
    // still being read.
    Pending at = std::move(todo.back());
    todo.pop_back();
    // Keys without values get a header as well, otherwise they would vanish on the next read. The
    // path is already escaped; each child adds only its own escaped name.
    out += "[" + at.path + "]\r\n";
    for (const Value& v : at.key->values) out += valueLine(v) + "\r\n";
    for (auto sub = at.key->subkeys.rbegin(); sub != at.key->subkeys.rend(); ++sub)
      todo.push_back({sub->get(), at.path + "\\" + escape((*sub)->name)});
  }
  return out;
}

}  // namespace ov

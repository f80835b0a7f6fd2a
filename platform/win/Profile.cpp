#include "platform/win/Profile.h"

#include <algorithm>
#include <functional>

#include "platform/base/Services.h"
#include "platform/win/CBuffer.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"

namespace ov {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct LoadedProfile {
  IniDocument doc;
  bool utf8 = false;  // the file carries a UTF-8 byte-order mark
};

LoadedProfile decode(std::string_view bytes) {
  LoadedProfile p;
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    p.utf8 = true;
    p.doc = IniDocument::parse(bytes.substr(kUtf8Bom.size()));
  } else {
    p.doc = IniDocument::parse(cp1252ToUtf8(bytes));
  }
  return p;
}

std::string encode(const LoadedProfile& p) {
  if (p.utf8) return std::string(kUtf8Bom) + p.doc.text();
  return utf8ToCp1252(p.doc.text());
}

std::optional<LoadedProfile> load(std::string_view file) {
  const auto bytes = readWholeFile(profileFilePath(file));
  if (!bytes) return std::nullopt;
  return decode(*bytes);
}

// Loads the file (or starts an empty one), applies edit and writes the file
// back when edit reports a change. A missing file is created only by an edit
// that changes something.
bool editProfile(std::string_view file, const std::function<bool(IniDocument&)>& edit) {
  const std::string path = profileFilePath(file);
  LoadedProfile profile;
  if (findPathNoCase(path)) {
    auto loaded = load(path);
    if (!loaded) return false;  // exists but cannot be read: never overwrite it
    profile = std::move(*loaded);
  }
  if (!edit(profile.doc)) return true;
  return writeFileAtomically(path, encode(profile));
}

bool fail(DWORD error) {
  SetLastError(error);
  return false;
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Signed decimal, or hexadecimal after "0x", up to the first other character.
UINT parseProfileInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  UINT value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      break;
    value = value * base + digit;  // wraps like the system's conversion
  }
  return negative ? 0u - value : value;
}

}  // namespace

std::string profileFilePath(std::string_view file) {
  if (file.find_first_of("/\\") == std::string_view::npos)
    return services().homeDir() + "/" + std::string(file);
  return resolvePath(file);
}

std::optional<IniDocument> readProfileFile(std::string_view file) {
  auto loaded = load(file);
  if (!loaded) return std::nullopt;
  return std::move(loaded->doc);
}

std::optional<std::string> findProfileString(std::string_view section, std::string_view key,
                                             std::string_view file) {
  const auto doc = readProfileFile(file);
  return doc ? doc->value(section, key) : std::nullopt;
}

std::string getProfileString(std::string_view section, std::string_view key, std::string_view def,
                             std::string_view file) {
  auto found = findProfileString(section, key, file);
  return found ? std::move(*found) : std::string(trimTrailingBlanks(def));
}

std::vector<std::string> getProfileSectionNames(std::string_view file) {
  const auto doc = readProfileFile(file);
  return doc ? doc->sectionNames() : std::vector<std::string>{};
}

std::vector<std::string> getProfileKeyNames(std::string_view section, std::string_view file) {
  const auto doc = readProfileFile(file);
  return doc ? doc->keyNames(section) : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> getProfileSection(std::string_view section,
                                                                   std::string_view file) {
  const auto doc = readProfileFile(file);
  return doc ? doc->entries(section) : std::vector<std::pair<std::string, std::string>>{};
}

bool writeProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                        std::string_view file) {
  if (!IniDocument::isValidSectionName(section) || !IniDocument::isValidKeyName(key) ||
      (value && !IniDocument::isValidValue(*value)))
    return fail(ERROR_INVALID_PARAMETER);
  if (!value) return editProfile(file, [&](IniDocument& doc) { return doc.removeKey(section, key); });
  // The system drops the value's leading blanks; trailing ones are trimmed on read anyway.
  const std::string_view text = value->substr(std::min(value->find_first_not_of(" \t"), value->size()));
  return editProfile(file, [&](IniDocument& doc) {
    const std::vector<std::string> before = doc.lines();
    doc.setValue(section, key, text);
    return doc.lines() != before;  // an unchanged file is not rewritten
  });
}

bool deleteProfileSection(std::string_view section, std::string_view file) {
  if (!IniDocument::isValidSectionName(section)) return fail(ERROR_INVALID_PARAMETER);
  return editProfile(file, [&](IniDocument& doc) { return doc.removeSection(section); });
}

}  // namespace ov

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                              const char* file) {
  if (!buffer || size == 0) return 0;
  if (!file) {
    buffer[0] = '\0';
    return 0;
  }
  if (!section)
    return static_cast<DWORD>(ov::copyListToBuffer(ov::getProfileSectionNames(file), buffer, size));
  if (!key)
    return static_cast<DWORD>(ov::copyListToBuffer(ov::getProfileKeyNames(section, file), buffer, size));
  return static_cast<DWORD>(
      ov::copyToBuffer(ov::getProfileString(section, key, def ? def : "", file), buffer, size));
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT def, const char* file) {
  if (!section || !key || !file) return static_cast<UINT>(def);
  const auto value = ov::findProfileString(section, key, file);
  if (!value || value->empty()) return static_cast<UINT>(def);
  return ov::parseProfileInt(*value);
}

DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* file) {
  if (!buffer || size == 0) return 0;
  std::vector<std::string> lines;
  if (section && file)
    for (const auto& [key, value] : ov::getProfileSection(section, file)) lines.push_back(key + "=" + value);
  return static_cast<DWORD>(ov::copyListToBuffer(lines, buffer, size));
}

DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* file) {
  if (!buffer || size == 0) return 0;
  return static_cast<DWORD>(ov::copyListToBuffer(
      file ? ov::getProfileSectionNames(file) : std::vector<std::string>{}, buffer, size));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!file || !*file) return ov::fail(ERROR_INVALID_PARAMETER);
  if (!section) return !key && !value ? TRUE : ov::fail(ERROR_INVALID_PARAMETER);  // all null: a flush
  if (!key) return ov::deleteProfileSection(section, file);
  return ov::writeProfileString(section, key, value ? std::optional<std::string_view>(value) : std::nullopt,
                                file);
}

BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file) {
  if (!section || !file || !*file) return ov::fail(ERROR_INVALID_PARAMETER);
  if (!lines) return ov::deleteProfileSection(section, file);
  if (!ov::IniDocument::isValidSectionName(section)) return ov::fail(ERROR_INVALID_PARAMETER);
  std::vector<std::string> newLines;
  for (const char* p = lines; *p; p += std::char_traits<char>::length(p) + 1) {
    const std::string_view line = ov::IniDocument::trim(p);
    if (!ov::IniDocument::isValidValue(line)) return ov::fail(ERROR_INVALID_PARAMETER);
    if (!line.empty()) newLines.emplace_back(line);
  }
  return ov::editProfile(file, [&](ov::IniDocument& doc) {
    doc.replaceSection(section, newLines);
    return true;
  });
}

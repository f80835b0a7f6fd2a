// The private-profile (INI file) functions with the operating system's
// behaviour. Files are Windows-1252 on disk (a file that starts with a UTF-8
// byte-order mark is read and written as UTF-8); strings here are UTF-8.
// The rules for sections, keys and values are those of IniDocument.
//
// A file name without any folder is looked for in the host's home folder (the
// stand-in of the system folder the original falls back to). Folder and file
// names match in any case.
//
// Buffers: a value that does not fit is cut to the buffer (size-1 bytes at
// most, never inside a character) and the count copied is returned. Lists
// (section names, key names, a section's entries) are strings each ended by
// NUL with one more NUL at the end; one that does not fit is cut and the
// answer is size-2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/IniDocument.h"
#include "platform/win/WinTypes.h"

// The value of key in section, or def (trailing blanks removed; nullptr is
// "") when the file, section or key is missing. A nullptr section lists the
// section names; a nullptr key lists the section's key names.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                              const char* file);
// The value read as a decimal (or 0x hexadecimal) number with optional sign,
// up to the first character that is not a digit; def when the key is missing
// or empty; 0 when the value does not start with a number. A decimal number
// beyond the range of INT reads as INT_MIN or INT_MAX, never wrapped into the
// range; a hexadecimal one is a 32-bit pattern (0xFFFFFFFF is -1), and one
// of more bits reads as INT_MIN or INT_MAX.
UINT GetPrivateProfileInt(const char* section, const char* key, INT def, const char* file);
// The section's entries as "key=value" strings (a list as above).
DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* file);
DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* file);

// Writes key=value into section, creating the section (at the end of the
// file) or the file (its folder must exist) when missing. A nullptr value
// deletes the key; a nullptr key deletes the whole section. Leading blanks of
// the value are dropped. FALSE with the last error set when the file cannot be
// written or a name or value would not read back as itself (line breaks, '='
// in a key, a key starting with ';' or '[').
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
// Replaces the section's entries by the given "key=value" list (strings ended
// by NUL, the list by one more NUL). A nullptr list deletes the section.
BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file);

namespace ov {

// The path the profile functions use for a file name (see above).
std::string profileFilePath(std::string_view file);

// The file's text, or nullopt when it does not exist or cannot be read.
std::optional<IniDocument> readProfileFile(std::string_view file);

// Conveniences on std::string with the same rules.
std::optional<std::string> findProfileString(std::string_view section, std::string_view key,
                                             std::string_view file);
std::string getProfileString(std::string_view section, std::string_view key, std::string_view def,
                             std::string_view file);
std::vector<std::string> getProfileSectionNames(std::string_view file);
std::vector<std::string> getProfileKeyNames(std::string_view section, std::string_view file);
std::vector<std::pair<std::string, std::string>> getProfileSection(std::string_view section,
                                                                   std::string_view file);
// nullopt deletes the key.
bool writeProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                        std::string_view file);
bool deleteProfileSection(std::string_view section, std::string_view file);

}  // namespace ov

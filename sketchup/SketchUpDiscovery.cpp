/*
 * Finds SketchUp through the registry, tells its release from the file version, and with that
 * release number reads and writes its import preferences. The functions share no state: the caller
 * passes the path from findSketchUpExe to detectSketchUpVersion, and the resulting 0 or 1 selects
 * the registry root for the preferences. The same path serves to check for the provider's files
 * beside the program and to run the provider's installer. Results are plain numbers in which 0
 * means success, except for the release, where 0 is a valid release and -1 means unknown. Two
 * small tables translate unit codes.
 */
#include "sketchup/SketchUpDiscovery.h"

#include <fstream>
#include <vector>

#include "framework/PathHelpers.h"
#include "framework/TextFormat.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FileVersion.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"
#include "platform/win/Registry.h"

namespace skl {

namespace {

// A key's default value: its size first, then the value into size + 2
// zeroed bytes.
std::string defaultValueOf(const char* subKey) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD size = 0;
  std::string value;
  if (RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    // The spare zero bytes end the string even when the stored value lacks its own terminator, so
    // the conversion below cannot run past the buffer. A size of 0 gives an empty string.
    std::vector<BYTE> buffer(size + 2, 0);
    // Passes the size measured before, so a value that grew between the two calls makes the second
    // one fail and the result stays empty.
    DWORD got = size;
    if (RegQueryValueEx(key, nullptr, nullptr, nullptr, buffer.data(), &got) == ERROR_SUCCESS)
      value = reinterpret_cast<const char*>(buffer.data());
  }
  RegCloseKey(key);
  return value;
}

// Callers reject releases other than 0 and 1 first, as an unknown one has an empty root. Release 1
// gives "Software\Google\SketchUp6\Preferences".
std::string preferencesKey(SketchUpVersion version) {
  return "Software\\" + sketchUpRegistryRoot(version) + "\\Preferences";
}

bool readDword(HKEY key, const char* name, std::uint32_t& out) {
  BYTE data[4] = {};
  DWORD size = sizeof data;
  if (RegQueryValueEx(key, name, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return false;
  // Puts the value together from its lowest byte up: the bytes 00 01 00 00 give 1 << 8 = 256. A
  // value shorter than four bytes is filled with zeros, a longer one fails the query above, and on
  // failure out keeps what it had.
  out = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16 |
        std::uint32_t{data[3]} << 24;
  return true;
}

void writeText(HKEY key, const char* name, const std::string& text) {
  // The size counts the terminating zero, as REG_SZ data has to include it.
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                static_cast<DWORD>(text.size() + 1));
}

void writeDword(HKEY key, const char* name, DWORD value) {
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::string trim(std::string line) {
  const char* blanks = " \t\r\n\f\v";
  // For a line of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line
  // is erased. The carriage return is among the blanks because getline leaves it on lines that end
  // in CR LF.
  line.erase(line.find_last_not_of(blanks) + 1);
  line.erase(0, line.find_first_not_of(blanks));
  return line;
}

}  // namespace

std::string sketchUpRegistryRoot(SketchUpVersion version) {
  switch (version) {
    case 0:
      return "@Last Software\\SketchUp5";
    case 1:
      return "Google\\SketchUp6";
    default:
      return {};
  }
}

std::string stripQuotes(std::string path) {
  if (!path.empty() && path.front() == '"') path.erase(0, 1);
  // Tests for empty again because the first step may have removed the one character there was: a
  // lone quote gives an empty path.
  if (!path.empty() && path.back() == '"') path.pop_back();
  return path;
}

std::string findSketchUpExe() {
  // Two steps: the program's name leads to its class id, and the class id to the server's path.
  // With "{1234}" as the id, the second key is "CLSID\{1234}\LocalServer32". A failure in either
  // step ends in an empty string.
  const std::string clsid = defaultValueOf("SketchUp.Application\\CLSID");
  if (clsid.empty()) return {};
  return stripQuotes(defaultValueOf(ov::fw::formatText("CLSID\\%s\\LocalServer32", clsid.c_str()).c_str()));
}

SketchUpVersion detectSketchUpVersion(const std::string& path) {
  if (!fileExists(path)) return -1;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
  if (size == 0) return -1;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfo(path.c_str(), handle, size, block.data())) return -1;
  void* fixed = nullptr;
  UINT length = 0;
  // The root block "\" holds the fixed file information. The pointer returned points into block,
  // so block has to outlive its use.
  if (!VerQueryValue(block.data(), "\\", &fixed, &length) || !fixed) return -1;
  // The high word is the major number and the low word the minor one: version 6.4 is stored as
  // 0x00060004, and the shift leaves 6.
  const DWORD major = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS >> 16;
  if (major == 5) return 0;
  if (major == 6) return 1;
  return -1;
}

int readSketchUpImportPrefs(SketchUpImportPrefs& prefs, SketchUpVersion version) {
  if (version != 0 && version != 1) return 13;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, preferencesKey(version).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return 1;
  std::uint32_t units = 0, origin = 0;
  // Both values are read into locals first, so prefs stays unchanged unless both are there. The
  // other members of prefs are not read and keep their contents.
  const bool ok =
      readDword(key, "ImportDwgUnits", units) && readDword(key, "DwgImportPreserveOrigin", origin);
  RegCloseKey(key);
  if (!ok) return 1;
  prefs.importDwgUnits = units;
  // Any number other than 1 counts as false, so a stored 2 reads as off.
  prefs.dwgImportPreserveOrigin = origin == 1;
  return 0;
}

int writeSketchUpImportPrefs(const SketchUpImportPrefs& prefs, unsigned flags, SketchUpVersion version) {
  // Tested before the release, so a request for nothing succeeds even for release -1.
  if (flags == 0) return 0;
  if (version != 0 && version != 1) return 13;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, preferencesKey(version).c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
    return 1;
  // The values are written in this fixed order, which is not that of the flag bits: the directory
  // (4) comes before the units (2). Members without their flag leave the registry value as it is.
  if (flags & kPrefDefaultId) writeText(key, "ImportDefaultId", prefs.importDefaultId);
  if (flags & kPrefInitialDirectory) writeText(key, "ImportInitialDirectory", prefs.importInitialDirectory);
  if (flags & kPrefDwgUnits) writeDword(key, "ImportDwgUnits", prefs.importDwgUnits);
  if (flags & kPrefMergeFaces) writeDword(key, "ImportMergeFaces", prefs.importMergeFaces ? 1 : 0);
  if (flags & kPrefOrientFaces) writeDword(key, "ImportOrientFaces", prefs.importOrientFaces ? 1 : 0);
  if (flags & kPrefPreserveOrigin)
    writeDword(key, "DwgImportPreserveOrigin", prefs.dwgImportPreserveOrigin ? 1 : 0);
  RegCloseKey(key);
  return 0;
}

bool fileExists(const std::string& path) {
  return !path.empty() && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int checkSketchUpProvider(const std::string& skpPath, const std::string& moduleFolder) {
  if (!fileExists(skpPath)) return 3;
  const std::string listPath = moduleFolder + "skp\\filelist.txt";
  // The list is looked up without regard to case, and the name actually found is the one opened.
  const auto real = ov::findPathNoCase(ov::nativePath(listPath));
  if (!real) return 4;
  std::ifstream list(*real);
  if (!list) return 4;
  const std::string plugins = driveDir(skpPath) + "Plugins\\";
  for (std::string line; std::getline(list, line);) {
    const std::string entry = trim(line);
    // The marks for comment lines are tested after trimming, so an indented ";" line is skipped
    // too. A list with no entries left gives 0.
    if (entry.empty() || entry[0] == '#' || entry[0] == ';') continue;
    if (!fileExists(plugins + entry)) return 1;
  }
  return 0;
}

int installSketchUpProvider(const std::string& skpPath, const std::string& moduleFolder) {
  if (!fileExists(skpPath)) return 3;
  const std::string installer = moduleFolder + "skp\\sopsetup.exe";
  if (!fileExists(installer)) return 4;
  // The path goes into quotes of its own below, so outer quotes have to go first.
  const std::string target = stripQuotes(skpPath);
  // A quote inside the path would end the argument and add arguments of its own.
  if (target.find('"') != std::string::npos) return 5;
  // The installer is named as the program and quoted in the command line, so
  // a folder with blanks cannot start another program on the way.
  std::string commandLine =
      ov::fw::formatText("\"%s\" /silent /SkpExe=\"%s\"", installer.c_str(), target.c_str());
  STARTUPINFO startup;
  PROCESS_INFORMATION process;
  if (!CreateProcess(installer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &startup, &process))
    return 5;
  // Blocks the caller without a time limit until the installer ends, because its exit code is the
  // result.
  WaitForSingleObject(process.hProcess, INFINITE);
  // Starts as a failure, so an exit code that cannot be read is reported as 5 and not as
  // installed.
  DWORD exitCode = 1;
  if (!GetExitCodeProcess(process.hProcess, &exitCode)) exitCode = 1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode == 0 ? 0 : 5;
}

const char* unitName(int code) {
  // The index is the unit code, so the order is fixed: 4 is "millimeters", 20 is "parsecs". The
  // names are static and not the caller's to free.
  static const char* const kNames[] = {"Undefined",
                                       "inches",
                                       "feet",
                                       "miles",
                                       "millimeters",
                                       "centimeters",
                                       "meters",
                                       "kilometers",
                                       "microinches",
                                       "mils",
                                       "yards",
                                       "angstroms",
                                       "nanometers",
                                       "microns",
                                       "decimeters",
                                       "dekameters",
                                       "hectometers",
                                       "gigameters",
                                       "astronomical_unit",
                                       "light_years",
                                       "parsecs"};
  if (code < 0 || code > 20) return kNames[0];
  return kNames[code];
}

// The results are indexes into unitName's table: 2 becomes 4, "millimeters". The host's code 3,
// miles, has no counterpart here. SketchUp's 4 and every number above it give 6, meters.
int sketchUpUnitToHostUnits(std::uint32_t sketchUpUnit) {
  switch (sketchUpUnit) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 5;
    default:
      return 6;
  }
}

}  // namespace skl

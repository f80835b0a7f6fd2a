// The provider's installer, a program of its own: sopsetup.exe /silent
// /SkpExe="<path of SketchUp.exe>". It copies the files filelist.txt names
// from its own folder into the Plugins folder beside SketchUp.exe and turns
// the provider on in SketchUp's extension settings ("OVHV Tools" = 1), so
// SketchUp loads it at its next start. Exit code 0 on success; 2 for bad
// arguments, 3 for a file it cannot copy, 4 for SketchUp's release unknown
// or its settings not writable. A SketchUp whose peer line has the switch
// "setupfails" makes it fail with 5 before it changes anything.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/PeerFile.h"
#include "platform/win/Registry.h"

namespace {

namespace fs = std::filesystem;

std::string trim(std::string line) {
  const char* blanks = " \t\r\n\f\v";
  line.erase(line.find_last_not_of(blanks) + 1);
  line.erase(0, line.find_first_not_of(blanks));
  return line;
}

// An entry stays below the Plugins folder: relative, no "..".
bool staysInside(const fs::path& entry) {
  if (entry.is_absolute() || entry.has_root_name()) return false;
  for (const fs::path& part : entry)
    if (part == "..") return false;
  return true;
}

int fail(int code, const std::string& why) {
  std::fprintf(stderr, "sopsetup: %s\n", why.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string skpExe;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("/SkpExe=", 0) == 0) skpExe = arg.substr(8);
  }
  if (skpExe.empty()) return fail(2, "usage: sopsetup /silent /SkpExe=\"<SketchUp.exe>\"");
  const auto skp = ov::findPathNoCase(ov::nativePath(skpExe));
  if (!skp) return fail(2, "no SketchUp at " + skpExe);
  const auto peer = ov::readPeerFile(*skp);
  if (peer && peer->has("setupfails")) return fail(5, "installation refused");

  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path source = self.parent_path();
  std::ifstream list(source / "filelist.txt");
  if (!list) return fail(3, "no filelist.txt beside the installer");
  const fs::path plugins = fs::path(*skp).parent_path() / "Plugins";
  for (std::string line; std::getline(list, line);) {
    const std::string entry = trim(line);
    if (entry.empty() || entry[0] == '#' || entry[0] == ';') continue;
    const fs::path relative(ov::nativePath(entry));
    if (!staysInside(relative)) return fail(3, "refusing the entry " + entry);
    const fs::path target = plugins / relative;
    fs::create_directories(target.parent_path(), ec);
    if (!fs::copy_file(source / relative, target, fs::copy_options::overwrite_existing, ec))
      return fail(3, "cannot copy " + entry + ": " + ec.message());
  }

  const int major = peer ? peer->version[0] : 0;
  const char* root = major == 5   ? "Software\\@Last Software\\SketchUp5\\Extensions"
                     : major == 6 ? "Software\\Google\\SketchUp6\\Extensions"
                                  : nullptr;
  if (!root) return fail(4, "unknown SketchUp release");
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, root, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return fail(4, "cannot open SketchUp's extension settings");
  const DWORD on = 1;
  const LONG written =
      RegSetValueEx(key, "OVHV Tools", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) return fail(4, "cannot turn the provider on");
  return 0;
}

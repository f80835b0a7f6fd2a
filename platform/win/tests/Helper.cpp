// A small program the tests start as a separate process: it exits with a
// given code, reports what it was given, blocks until it is ended, or reads
// and writes the registry of a given home folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/base/Services.h"
#include "platform/win/Registry.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: helper exit N | argv OUT ARGS... | cwd OUT | env NAME OUT | block\n"
               "       | regset HOME KEY NAME VALUE | regcheck HOME KEY NAME EXPECTED\n");
  // Lies outside the codes 0 to 4 of the registry modes, so a malformed command is not mistaken
  // for one of their results.
  return 100;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  // The exit status keeps only the low eight bits, so 256 arrives as 0, and text that is no number
  // also gives 0.
  if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
  if (mode == "argv" && argc >= 3) {
    std::ofstream out(argv[2], std::ios::binary);
    // One argument per line; without arguments the file is created empty.
    for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
    return 0;
  }
  if (mode == "cwd" && argc == 3) {
    char buf[4096];
    std::ofstream out(argv[2], std::ios::binary);
    out << (::getcwd(buf, sizeof buf) ? buf : "?");
    return 0;
  }
  if (mode == "env" && argc == 4) {
    const char* value = std::getenv(argv[2]);
    std::ofstream out(argv[3], std::ios::binary);
    // Keeps an unset variable apart from one set to an empty text.
    out << (value ? value : "<unset>");
    return 0;
  }
  if (mode == "block") {
    // pause() returns after a handled signal, so the loop is needed to keep blocking.
    for (;;) ::pause();
  }
  if ((mode == "regset" || mode == "regcheck") && argc == 6) {
    // Has to come before the first registry call, so that the keys are looked up under the given
    // folder.
    ov::services().setHomeDir(argv[2]);
    HKEY key = nullptr;
    if (mode == "regset") {
      if (RegCreateKeyEx(HKEY_CURRENT_USER, argv[3], 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != 0)
        return 3;
      const auto* data = reinterpret_cast<const BYTE*>(argv[5]);
      // The size counts the closing NUL, so "abc" is stored as 4 bytes. regcheck depends on it,
      // because it compares the stored bytes with strcmp.
      const LONG rc =
          RegSetValueEx(key, argv[4], 0, REG_SZ, data, static_cast<DWORD>(std::strlen(argv[5]) + 1));
      RegCloseKey(key);
      return rc == ERROR_SUCCESS ? 0 : 4;
    }
    // The exit code tells the cases apart: 1 when the key or value cannot be read, 2 when the
    // value differs, 0 when it matches.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, argv[3], 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
    char value[256];
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueEx(key, argv[4], nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return 1;
    return std::strcmp(value, argv[5]) == 0 ? 0 : 2;
  }
  return usage();
}

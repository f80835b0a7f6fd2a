/*
 * Starts the program: main splits the command line into the library's options and the program's
 * own arguments, prepares the home folder and the driver, then runs WinMain. The arguments left
 * over go into the list behind params(), which ParamCount and ParamStr read later. Failures during
 * this setup end with status 2, a request without an answer with status 1.
 */
#include "platform/vcl/ProgramMain.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/base/HomeDir.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/win/FileSystem.h"

namespace {

std::vector<std::string>& params() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

namespace ov::vcl {

// Entry 0 is the program's name and is not counted, so main must have filled the list before this
// is called.
int ParamCount() { return static_cast<int>(params().size()) - 1; }

std::string ParamStr(int index) {
  return index >= 0 && index < static_cast<int>(params().size()) ? params()[static_cast<std::size_t>(index)]
                                                                 : std::string();
}

}  // namespace ov::vcl

int main(int argc, char** argv) {
  std::string script = std::getenv("OV_SCRIPT") ? std::getenv("OV_SCRIPT") : "";
  std::string home;
  params().push_back(argc > 0 ? argv[0] : "");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option needs a value after it: a "--home" that comes last falls through and is passed to
    // the program as an ordinary argument. If an option is repeated, its last value wins.
    if ((arg == "--script" || arg == "--home") && i + 1 < argc) {
      (arg == "--script" ? script : home) = argv[++i];
      continue;
    }
    params().push_back(arg);
  }
  if (std::string why; !home.empty() && !ov::useHomeDir(home, why)) {
    std::cerr << why << "\n";
    return 2;
  }

  auto driver = std::make_unique<ov::ScriptedDriver>();
  if (!script.empty()) {
    const auto text = ov::readWholeFile(script);
    if (!text) {
      std::cerr << "cannot read the script " << script << "\n";
      return 2;
    }
    try {
      driver->addScript(*text);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 2;
    }
  }
  // The driver must be in place before WinMain runs, as the program's requests go to it; ownership
  // passes on here.
  ov::setDriver(std::move(driver));
  // Boxes and dialogs are shown to the user as the transcript records them.
  ov::transcript().setListener([](const ov::TranscriptEntry& e) {
    std::cout << ov::toString(e.kind) << ": " << e.text << "\n" << std::flush;
  });
  std::string commandLine;
  // Joins the arguments with single spaces, leaving out the program's name and adding no quotes:
  // the two arguments "a" and "b c" become "a b c".
  for (std::size_t i = 1; i < params().size(); ++i) commandLine += (i > 1 ? " " : "") + params()[i];
  try {
    return WinMain(nullptr, nullptr, commandLine.data(), 1);
  } catch (const ov::NoAnswerError& e) {
    std::cerr << "script: " << e.what() << "\n";
    return 1;
  }
}

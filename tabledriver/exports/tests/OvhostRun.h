// Runs ovhost with the kernel stand-in on a drawing in a scratch folder and
// collects its console output.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/TestSupport.h"

namespace kbx::test {

inline ov::test::ProgramRun runOvhost(const std::filesystem::path& dir, const std::string& script,
                                      const std::filesystem::path& drawing,
                                      const std::string& kernel = "ovhv_kbx") {
  std::ofstream(dir / "script.scr") << script;
  return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (dir / "home").string() + " --load " +
                              kernel + " --script " + (dir / "script.scr").string() + " " + drawing.string());
}

}  // namespace kbx::test

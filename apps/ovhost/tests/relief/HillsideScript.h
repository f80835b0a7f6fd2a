// Runs one of the relief module's sample scripts through the console host
// on a copy of the sample hillside in the scratch folder, as its header
// says to run it: the script's out/ folder is the scratch folder.
#pragma once

#include <filesystem>
#include <string>

#include "testing/TestSupport.h"

namespace ov::terrain::test {

// The run of the script text on <home>/hillside.dxf (a fresh copy of the
// sample), saved to the result.
inline ov::test::ProgramRun run_on_hillside(const ov::test::ScratchFolder& home, const std::string& script,
                                            const std::string& result) {
  const std::string drawing = home / "hillside.dxf";
  std::filesystem::copy_file(ov::test::sampleFile("hillside.dxf"), drawing,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string script_file = home / "script.scr";
  ov::test::writeBytes(script_file, script);
  return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home / "host") +
                              " --load relief --script " + script_file + " -o " + result + " " + drawing);
}

// The run of examples/<script> on <home>/hillside.dxf, saved to the result.
inline ov::test::ProgramRun run_hillside_script(const ov::test::ScratchFolder& home,
                                                const std::string& script_name, const std::string& result) {
  std::string script = ov::test::readBytes(ov::test::sampleFile(script_name));
  for (std::size_t at = script.find("out/"); at != std::string::npos; at = script.find("out/", at))
    script.replace(at, 4, home.path() + "/");
  return run_on_hillside(home, script, result);
}

// A saved drawing opened again with nothing to do and saved: 0 when it
// reads without a repair.
inline ov::test::ProgramRun reopen_saved(const ov::test::ScratchFolder& home, const std::string& drawing) {
  const std::string script_file = home / "empty.scr";
  ov::test::writeBytes(script_file, "");
  return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home / "host") +
                              " --load relief --script " + script_file + " -o " + (home / "reopened.dxf") +
                              " " + drawing);
}

}  // namespace ov::terrain::test

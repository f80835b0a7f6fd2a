/*
 * Gives tests a temporary home folder, whole-file access and captured shell runs. A ScratchFolder
 * redirects the global services() object, so guards that overlap must end in reverse order for the
 * first home folder to return.
 */
#include "testing/TestSupport.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/base/Services.h"

namespace ov::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ovtest-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real folder name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
  path_ = pattern;
  previousHome_ = services().homeDir();
  services().setHomeDir(path_);
}

ScratchFolder::~ScratchFolder() {
  services().setHomeDir(previousHome_);
  // With an error code remove_all does not throw on a file system error, which would end the
  // program inside a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

ProgramRun runProgram(const std::string& commandLine) {
  ProgramRun run;
  // The parentheses make the redirection cover every command of a line such as "a; b".
  FILE* pipe = popen(("(" + commandLine + ") 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string sampleFile(const std::string& name) { return std::string(OV_EXAMPLES_DIR) + "/" + name; }

}  // namespace ov::test

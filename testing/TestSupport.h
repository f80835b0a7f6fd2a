// What the tests of every layer share: a scratch folder that is the host's
// home folder for its lifetime, whole-file access, running a program the way
// a user starts it from a shell, a file-size limit that makes writes fail as
// on a full disk, the shipped sample drawings and the test program's own
// fixtures. Header only: a test program needs nothing more
// than the platform's base library it links anyway.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/base/Services.h"

namespace ov::test {

// A fresh folder under the system temp folder, removed with the guard. The
// host's home folder points there meanwhile, so registry and profile files
// written by the code under test stay inside.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
    previousHome_ = services().homeDir();
    services().setHomeDir(path_);
  }
  ~ScratchFolder() {
    services().setHomeDir(previousHome_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previousHome_;
};

// Files this process writes stop growing at `bytes` while the guard lives:
// a write beyond fails with the file-size error (its signal is ignored, as
// the host does), as a write on a full disk fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

// The whole file; empty when it cannot be read.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes as they are, making the folders on the way.
inline void writeBytes(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// What a program started through the shell printed (standard output and
// error together) and its exit status (-1 when it did not exit normally).
struct ProgramRun {
  int status = -1;
  std::string output;
};

inline ProgramRun runProgram(const std::string& commandLine) {
  ProgramRun run;
  FILE* pipe = popen(("(" + commandLine + ") 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The folders the build names for each test program: its own tests/data,
// the shipped samples in examples/, and the build folder.
const char* testDataFolder();
const char* examplesFolder();
const char* binaryFolder();

// A file shipped in examples/ (the sample drawings and their scripts).
inline std::string sampleFile(const std::string& name) { return std::string(examplesFolder()) + "/" + name; }

// A fixture in the test program's own tests/data folder.
inline std::string fixture(const std::string& name) { return std::string(testDataFolder()) + "/" + name; }

}  // namespace ov::test

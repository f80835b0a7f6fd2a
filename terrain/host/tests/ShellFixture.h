// What the shell's tests share: a scratch home folder (registry, user INI
// folder), one new drawing, a scripted driver, and the product core's LISP
// functions. Test sources compile with the module's character set, so plain
// literals are Windows-1252; u8 literals give the host's UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ed/Documents.h"
#include "platform/core/CoreFunctions.h"

namespace ov::terrain::test {

// UTF-8 text from a u8 literal.
inline std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovshell-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
    previous_ = services().homeDir();
    services().setHomeDir(path_);
  }
  ~ScratchHome() {
    services().setHomeDir(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// What a program started through the shell printed (standard output and
// error) and its exit status (-1 when it did not exit normally).
struct HostRun {
  int status = -1;
  std::string output;
};

inline HostRun run_program(const std::string& command) {
  HostRun r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) r.output.append(buf.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::install();
    transcript().clear();
    document_ = acDocManager->ovNewDocument(home_ / "Plan.dwg");
    ASSERT_NE(document_, nullptr);
  }
  void TearDown() override { acDocManager->ovCloseAll(); }

  ScratchHome home_;
  ScopedScriptedDriver driver_;
  AcApDocument* document_ = nullptr;
};

}  // namespace ov::terrain::test

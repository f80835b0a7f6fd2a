// Shared helpers of the operating-system stand-in's tests: a scratch folder
// that is removed afterwards, and whole-file access for fixtures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/base/Services.h"

namespace ov::test {

// A fresh folder under the system temp folder; the host's home folder points
// there for the guard's lifetime, so registry and profile files stay inside.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovwin-XXXXXX").string();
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

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string fixture(const std::string& name) { return std::string(OV_TEST_DATA) + "/" + name; }

}  // namespace ov::test

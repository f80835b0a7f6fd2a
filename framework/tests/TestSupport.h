// Helpers of the framework's tests: a scratch folder that becomes the host's
// home folder for its lifetime, whole-file access, and a driver that keeps
// the message-box requests it answered.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/win/MessageBox.h"

namespace ov::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovfw-XXXXXX").string();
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

inline HostRun runHost(const std::string& command) {
  HostRun r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) r.output.append(buf.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A scripted driver that also keeps every message-box request it answered.
class RecordingDriver : public ScriptedDriver {
 public:
  int messageBox(const MessageBoxRequest& request) override {
    boxes.push_back(request);
    return ScriptedDriver::messageBox(request);
  }
  std::vector<MessageBoxRequest> boxes;
};

// Installs a RecordingDriver for the guard's lifetime.
class ScopedRecordingDriver {
 public:
  ScopedRecordingDriver() {
    auto driver = std::make_unique<RecordingDriver>();
    driver_ = driver.get();
    previous_ = setDriver(std::move(driver));
  }
  ~ScopedRecordingDriver() { setDriver(std::move(previous_)); }
  ScopedRecordingDriver(const ScopedRecordingDriver&) = delete;
  ScopedRecordingDriver& operator=(const ScopedRecordingDriver&) = delete;
  RecordingDriver* operator->() { return driver_; }
  RecordingDriver& operator*() { return *driver_; }

 private:
  RecordingDriver* driver_;
  std::unique_ptr<InteractionDriver> previous_;
};

}  // namespace ov::test

// What the tests of every layer share: a scratch folder that is the host's
// home folder for its lifetime, whole-file access, running a program the way
// a user starts it from a shell, and the shipped sample drawings.
#pragma once

#include <string>

namespace ov::test {

// A fresh folder under the system temp folder, removed with the guard. The
// host's home folder points there meanwhile, so registry and profile files
// written by the code under test stay inside.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previousHome_;
};

// The whole file; empty when it cannot be read.
std::string readBytes(const std::string& path);

// Writes the bytes as they are, making the folders on the way.
void writeBytes(const std::string& path, const std::string& bytes);

// What a program started through the shell printed (standard output and
// error together) and its exit status (-1 when it did not exit normally).
struct ProgramRun {
  int status = -1;
  std::string output;
};

ProgramRun runProgram(const std::string& commandLine);

// A file shipped in examples/ (the sample drawings and their scripts).
std::string sampleFile(const std::string& name);

}  // namespace ov::test

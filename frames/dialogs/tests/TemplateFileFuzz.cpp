#include "frames/dialogs/tests/TemplateFileFuzz.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "frames/dialogs/MapTemplates.h"
#include "frames/dialogs/PlanTemplateFile.h"
#include "platform/base/Services.h"

namespace {

// A file of this process in the temp folder, removed again.
class ScratchFile {
 public:
  explicit ScratchFile(const char* name)
      : path_(ov::services().tempDir() + "/" + name + "-" + std::to_string(::getpid())) {}
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& path() const { return path_; }
  bool write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
  }

 private:
  std::string path_;
};

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the bytes in the unit the file names and writes what was read;
// that file read and written again gives the same bytes (compared as bytes:
// a damaged number may read as NaN).
template <typename Check, typename Read, typename Write>
bool roundTrip(const char* name, const std::uint8_t* data, std::size_t size, Check check, Read read,
               Write write) {
  try {
    const ScratchFile input(name), once((std::string(name) + "-1").c_str()),
        twice((std::string(name) + "-2").c_str());
    if (!input.write(data, size)) return true;
    auto first = read(input.path(), check(input.path()).inch);
    if (first.templates.empty() || !write(once.path(), first.inch, first.templates)) return true;
    auto again = read(once.path(), first.inch);
    if (again.templates.size() != first.templates.size()) return false;
    return write(twice.path(), again.inch, again.templates) && bytesOf(once.path()) == bytesOf(twice.path());
  } catch (...) {
    return false;  // the readers report damage; they never throw
  }
}

}  // namespace

bool planTemplateFileFuzz(const std::uint8_t* data, std::size_t size) {
  return roundTrip(
      "plan-fuzz.pvd", data, size, [](const std::string& p) { return checkPlanTemplateFile(p); },
      [](const std::string& p, int inch) { return readPlanTemplateFile(p, inch); },
      [](const std::string& p, int inch, std::vector<CVeroduduvuData>& t) {
        return writePlanTemplateFile(p, inch, t);
      });
}

bool mapTemplateFileFuzz(const std::uint8_t* data, std::size_t size) {
  return roundTrip(
      "map-fuzz.mvd", data, size, [](const std::string& p) { return checkMapTemplateFile(p); },
      [](const std::string& p, int inch) { return readMapTemplateFile(p, inch); },
      [](const std::string& p, int inch, std::vector<CKartenRahmenData>& t) {
        return writeMapTemplateFile(p, inch, t);
      });
}

#include "platform/cad/ed/Files.h"

#include <sys/stat.h>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/base/Services.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/win/Module.h"

namespace ov {

namespace {

bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(std::string folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + name;
}

std::vector<std::pair<int, SupportFolderSource>>& supportSources() {
  static std::vector<std::pair<int, SupportFolderSource>> sources;
  return sources;
}

}  // namespace

int addSupportFolders(SupportFolderSource source) {
  static int nextId = 1;
  supportSources().emplace_back(nextId, std::move(source));
  return nextId++;
}

void removeSupportFolders(int id) {
  std::erase_if(supportSources(), [id](const auto& entry) { return entry.first == id; });
}

std::optional<std::string> findFile(const std::string& raw) {
  if (raw.empty()) return std::nullopt;
  std::string name = raw;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (isFile(name)) return name;
  if (name[0] == '/') return std::nullopt;
  std::vector<std::string> folders{hostvars::text("DWGPREFIX"), services().homeDir() + "/support"};
  for (const auto& [id, source] : supportSources())
    for (std::string& f : source()) folders.push_back(std::move(f));
  for (const std::string& f : moduleSearchPath()) folders.push_back(f);
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string candidate = join(folder, name);
    if (isFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace ov

int acedFindFile(const char* fname, char* result) { return acedFindFile(fname, result, 512); }

int acedFindFile(const char* fname, char* result, std::size_t bufLen) {
  if (!fname || !result || bufLen == 0) return RTERROR;
  const auto found = ov::findFile(fname);
  if (!found || found->size() >= bufLen) return RTERROR;
  std::memcpy(result, found->c_str(), found->size() + 1);
  return RTNORM;
}

#include "platform/win/Profile.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/Services.h"
#include "platform/win/CBuffer.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

namespace ov {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct LoadedProfile {
  IniDocument doc;
  bool utf8 = false;  // the file carries a UTF-8 byte-order mark
};

LoadedProfile decode(std::string_view bytes) {
  LoadedProfile p;
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    p.utf8 = true;
    p.doc = IniDocument::parse(bytes.substr(kUtf8Bom.size()));
  } else {
    p.doc = IniDocument::parse(cp1252ToUtf8(bytes));
  }
  return p;
}

std::string encode(const LoadedProfile& p) {
  if (p.utf8) return std::string(kUtf8Bom) + p.doc.text();
  return utf8ToCp1252(p.doc.text());
}

std::optional<LoadedProfile> load(std::string_view file) {
  const auto bytes = readWholeFile(profileFilePath(file));
  if (!bytes) return std::nullopt;
  return decode(*bytes);
}

// What a file's inode says about its contents: equal stamps, same file.
struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  bool operator==(const Stamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Stamp stampOfStat(const struct stat& st) {
  return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Profile files are read far more often than they change: a module builds
// every prompt of a pick run from its text file, a missing one as often as
// one that is there. Finding a file by name in any case lists its folder,
// so each read cost a folder listing and a parse. What a file held (or that
// it was missing) is kept and used again while nothing has changed in its
// folder: the system reports every change of a watched folder's entries
// (another process's writes too), and the stamps of the file and the
// folder are compared besides, so a folder put in the place of another is
// noticed as well. Only full paths whose folder exists under that exact
// name are kept, and only plain files (a link's target may change
// elsewhere).
class ProfileCache {
 public:
  // The profile kept for the path (the home folder already prefixed to a
  // bare name), or nullptr when none is kept; missing tells a file known
  // to be absent.
  std::shared_ptr<const LoadedProfile> find(const std::string& path, bool& missing) {
    std::lock_guard<std::mutex> lock(mutex_);
    missing = false;
    drainEvents();
    const auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    const auto folder = folders_.find(e.watch);
    struct stat st;
    const bool current = folder != folders_.end() && folder->second.generation == e.generation &&
                         ::stat(e.folder.c_str(), &st) == 0 && stampOfStat(st) == e.folderStamp &&
                         (e.profile ? ::lstat(path.c_str(), &st) == 0 && stampOfStat(st) == e.fileStamp
                                    : ::lstat(path.c_str(), &st) != 0 && errno == ENOENT);
    if (!current) {
      entries_.erase(it);
      return nullptr;
    }
    missing = !e.profile;
    return e.profile;
  }

  // Reads the file as the profile functions always did and keeps the
  // answer when it can be checked later. The folder is watched before the
  // file is read, so a change while it is read is seen at the next look.
  std::shared_ptr<const LoadedProfile> read(const std::string& path, std::string_view file) {
    std::unique_lock<std::mutex> lock(mutex_);
    Entry e;
    const bool keep = prepare(path, e);
    lock.unlock();
    auto loaded = load(file);
    std::shared_ptr<const LoadedProfile> profile =
        loaded ? std::make_shared<const LoadedProfile>(std::move(*loaded)) : nullptr;
    if (!keep) return profile;
    const DWORD error = GetLastError();
    struct stat st;
    if (profile) {
      // Kept only when the name itself was found, as a plain file.
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !(stampOfStat(st) == e.fileStamp))
        return profile;
    } else if (error != ERROR_FILE_NOT_FOUND || ::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
      return profile;
    }
    e.profile = profile;
    lock.lock();
    if (entries_.size() >= kMaxEntries) forgetAll();
    if (folders_.count(e.watch)) entries_[path] = std::move(e);
    SetLastError(error);
    return profile;
  }

  ~ProfileCache() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  static constexpr std::size_t kMaxEntries = 64;

  struct Entry {
    std::shared_ptr<const LoadedProfile> profile;  // null: the file is missing
    std::string folder;
    int watch = -1;
    std::uint64_t generation = 0;
    Stamp folderStamp, fileStamp;
  };
  struct Folder {
    std::uint64_t generation = 0;
  };

  // Watches the path's folder and takes the stamps before the read.
  bool prepare(const std::string& path, Entry& e) {
    const std::size_t slash = path.find_last_of('/');
    if (path.empty() || path[0] != '/' || slash + 1 >= path.size()) return false;
    e.folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    if (::stat(e.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (fd_ == -1) {
      fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (fd_ < 0) fd_ = -2;
    }
    if (fd_ < 0) return false;
    if (folders_.size() >= kMaxEntries) forgetAll();
    constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                       IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    e.watch = ::inotify_add_watch(fd_, e.folder.c_str(), kChanges);
    if (e.watch < 0) return false;
    drainEvents();
    e.generation = folders_[e.watch].generation;
    if (::stat(e.folder.c_str(), &st) != 0) return false;
    e.folderStamp = stampOfStat(st);
    if (::lstat(path.c_str(), &st) == 0) e.fileStamp = stampOfStat(st);
    return true;
  }

  // Every reported change makes what was kept for its folder old.
  void drainEvents() {
    if (fd_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) return;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_Q_OVERFLOW) {
          for (auto& [watch, folder] : folders_) ++folder.generation;
        } else if (event->mask & IN_IGNORED) {
          folders_.erase(event->wd);
        } else {
          ++folders_[event->wd].generation;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  void forgetAll() {
    entries_.clear();
    for (const auto& [watch, folder] : folders_) ::inotify_rm_watch(fd_, watch);
    folders_.clear();
    drainEvents();
  }

  std::mutex mutex_;
  int fd_ = -1;  // -2: the system gives no watches; nothing is kept
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<int, Folder> folders_;
};

ProfileCache& profileCache() {
  static ProfileCache cache;
  return cache;
}

// The file's profile, from what is kept when the file is unchanged.
std::shared_ptr<const LoadedProfile> loadKept(std::string_view file) {
  const std::string path = file.find_first_of("/\\") == std::string_view::npos
                               ? services().homeDir() + "/" + std::string(file)
                               : nativePath(file);
  bool missing = false;
  if (auto kept = profileCache().find(path, missing)) return kept;
  if (missing) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return profileCache().read(path, file);
}

// Loads the file (or starts an empty one), applies edit and writes the file
// back when edit reports a change. A missing file is created only by an edit
// that changes something.
bool editProfile(std::string_view file, const std::function<bool(IniDocument&)>& edit) {
  const std::string path = profileFilePath(file);
  LoadedProfile profile;
  if (findPathNoCase(path)) {
    auto loaded = load(path);
    if (!loaded) return false;  // exists but cannot be read: never overwrite it
    profile = std::move(*loaded);
  }
  if (!edit(profile.doc)) return true;
  return writeFileAtomically(path, encode(profile));
}

std::string_view trimTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Signed decimal, or hexadecimal after "0x", up to the first other character.
// A decimal number beyond the 32-bit signed range reads as the nearer end of
// that range, so that a caller's range check refuses it instead of seeing the
// number wrapped into range; a hexadecimal number is a 32-bit pattern
// (0xFFFFFFFF reads as -1) and one of more bits ends the range the same way.
UINT parseProfileInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  constexpr std::uint64_t kBeyond = std::uint64_t{1} << 40;  // past every 32-bit value
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      break;
    magnitude = std::min(magnitude * base + digit, kBeyond);
  }
  if (base == 16 && magnitude <= 0xFFFFFFFFu) {
    const auto pattern = static_cast<UINT>(magnitude);
    return negative ? 0u - pattern : pattern;
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<UINT>(static_cast<INT>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)));
}

}  // namespace

std::string profileFilePath(std::string_view file) {
  if (file.find_first_of("/\\") == std::string_view::npos)
    return services().homeDir() + "/" + std::string(file);
  return resolvePath(file);
}

std::optional<IniDocument> readProfileFile(std::string_view file) {
  const auto loaded = loadKept(file);
  if (!loaded) return std::nullopt;
  return loaded->doc;
}

std::optional<std::string> findProfileString(std::string_view section, std::string_view key,
                                             std::string_view file) {
  const auto loaded = loadKept(file);
  return loaded ? loaded->doc.value(section, key) : std::nullopt;
}

std::string getProfileString(std::string_view section, std::string_view key, std::string_view def,
                             std::string_view file) {
  auto found = findProfileString(section, key, file);
  return found ? std::move(*found) : std::string(trimTrailingSpaces(def));
}

std::vector<std::string> getProfileSectionNames(std::string_view file) {
  const auto loaded = loadKept(file);
  return loaded ? loaded->doc.sectionNames() : std::vector<std::string>{};
}

std::vector<std::string> getProfileKeyNames(std::string_view section, std::string_view file) {
  const auto loaded = loadKept(file);
  return loaded ? loaded->doc.keyNames(section) : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> getProfileSection(std::string_view section,
                                                                   std::string_view file) {
  const auto loaded = loadKept(file);
  return loaded ? loaded->doc.entries(section) : std::vector<std::pair<std::string, std::string>>{};
}

bool writeProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                        std::string_view file) {
  if (!IniDocument::isValidSectionName(section) || !IniDocument::isValidKeyName(key) ||
      (value && !IniDocument::isValidValue(*value)))
    return fail(ERROR_INVALID_PARAMETER);
  if (!value) return editProfile(file, [&](IniDocument& doc) { return doc.removeKey(section, key); });
  // The system drops the value's leading blanks; trailing ones are trimmed on read anyway.
  const std::string_view text = value->substr(std::min(value->find_first_not_of(" \t"), value->size()));
  return editProfile(file, [&](IniDocument& doc) {
    const std::vector<std::string> before = doc.lines();
    doc.setValue(section, key, text);
    return doc.lines() != before;  // an unchanged file is not rewritten
  });
}

bool deleteProfileSection(std::string_view section, std::string_view file) {
  if (!IniDocument::isValidSectionName(section)) return fail(ERROR_INVALID_PARAMETER);
  return editProfile(file, [&](IniDocument& doc) { return doc.removeSection(section); });
}

}  // namespace ov

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                              const char* file) {
  if (!buffer || size == 0) return 0;
  if (!file) {
    buffer[0] = '\0';
    return 0;
  }
  if (!section)
    return static_cast<DWORD>(ov::copyListToBuffer(ov::getProfileSectionNames(file), buffer, size));
  if (!key)
    return static_cast<DWORD>(ov::copyListToBuffer(ov::getProfileKeyNames(section, file), buffer, size));
  return static_cast<DWORD>(
      ov::copyToBuffer(ov::getProfileString(section, key, def ? def : "", file), buffer, size));
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT def, const char* file) {
  if (!section || !key || !file) return static_cast<UINT>(def);
  const auto value = ov::findProfileString(section, key, file);
  if (!value || value->empty()) return static_cast<UINT>(def);
  return ov::parseProfileInt(*value);
}

DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* file) {
  if (!buffer || size == 0) return 0;
  std::vector<std::string> lines;
  if (section && file)
    for (const auto& [key, value] : ov::getProfileSection(section, file)) lines.push_back(key + "=" + value);
  return static_cast<DWORD>(ov::copyListToBuffer(lines, buffer, size));
}

DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* file) {
  if (!buffer || size == 0) return 0;
  return static_cast<DWORD>(ov::copyListToBuffer(
      file ? ov::getProfileSectionNames(file) : std::vector<std::string>{}, buffer, size));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!file || !*file) return ov::fail(ERROR_INVALID_PARAMETER);
  if (!section) return !key && !value ? TRUE : ov::fail(ERROR_INVALID_PARAMETER);  // all null: a flush
  if (!key) return ov::deleteProfileSection(section, file);
  return ov::writeProfileString(section, key, value ? std::optional<std::string_view>(value) : std::nullopt,
                                file);
}

BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file) {
  if (!section || !file || !*file) return ov::fail(ERROR_INVALID_PARAMETER);
  if (!lines) return ov::deleteProfileSection(section, file);
  if (!ov::IniDocument::isValidSectionName(section)) return ov::fail(ERROR_INVALID_PARAMETER);
  std::vector<std::string> newLines;
  for (const char* p = lines; *p; p += std::char_traits<char>::length(p) + 1) {
    const std::string_view line = ov::IniDocument::trim(p);
    if (!ov::IniDocument::isValidValue(line)) return ov::fail(ERROR_INVALID_PARAMETER);
    if (!line.empty()) newLines.emplace_back(line);
  }
  return ov::editProfile(file, [&](ov::IniDocument& doc) {
    doc.replaceSection(section, newLines);
    return true;
  });
}

/*
 * Carries out file and folder operations on a POSIX disk while matching names without regard to
 * case. A path is first turned to '/' separators, then walked component by component to find the
 * real spelling, and only that spelling reaches the system calls. Whole-file writing goes through
 * a temporary file and a rename, and folder listings are snapshots held behind a handle until it
 * is closed. The global functions turn errno into the last error, and the helpers in the namespace
 * are shared between them.
 */
#include "platform/win/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/base/Services.h"
#include "platform/win/CBuffer.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/Path.h"

namespace ov {

namespace {

// Uses lstat, so a link counts as existing even when its target is missing.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Names in a folder, sorted so a case-insensitive match is deterministic.
std::vector<std::string> folderEntries(const std::string& folder) {
  // A folder that cannot be opened gives an empty list, which callers treat as no match. The empty
  // string means the current folder, as it does for the relative prefixes built by resolvePrefix.
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  // Names that differ only in case compare equal in the first test, so the byte comparison breaks
  // the tie. Without it their order, and so which of them a lookup picks, would be left to the
  // sort.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = utf8CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The parts are views into path, which
// must outlive them.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    const std::size_t next = std::min(path.find('/', pos), path.size());
    if (next > pos) parts.push_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  return parts;
}

// Resolves as many leading components as exist. Returns the resolved prefix
// and sets `rest` to the index of the first component that does not exist.
std::string resolvePrefix(const std::string& native, std::vector<std::string_view>& parts,
                          std::size_t& rest) {
  // The parts point into native, so the caller has to keep that string alive while it uses them.
  // base is either empty or ends in '/', which lets a name be appended directly.
  parts = components(native);
  std::string base = !native.empty() && native[0] == '/' ? "/" : "";
  rest = 0;
  for (; rest < parts.size(); ++rest) {
    const std::string_view part = parts[rest];
    std::string candidate = base + std::string(part);
    // The spelling given is tried first and wins over other cases; the folder is listed only when
    // that fails. This also saves reading a folder for each component that is already right.
    if (!exists(candidate)) {
      // These two are never matched against a listing, so the walk stops here and leaves them to
      // the caller as unresolved parts.
      if (part == "." || part == "..") return base;
      bool found = false;
      for (const std::string& name : folderEntries(base)) {
        if (name != "." && name != ".." && utf8EqualNoCase(name, part)) {
          candidate = base + name;
          found = true;
          break;
        }
      }
      if (!found) return base;
    }
    base = candidate + "/";
  }
  return base;
}

// Takes off a single slash and leaves "/" alone, which would otherwise become the empty path.
std::string withoutTrailingSlash(std::string path) {
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Shifts the 1970 epoch to 1601 before scaling. For a time of 0 this gives 116444736000000000
// ticks, split into high 0x019DB1DE and low 0xD53E8000. A time before 1970 still comes out right,
// because the unsigned addition wraps back into range.
FILETIME toFileTime(const timespec& t) {
  // 100 ns ticks since 1601-01-01.
  const std::uint64_t ticks = (static_cast<std::uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull +
                              static_cast<std::uint64_t>(t.tv_nsec) / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ft;
}

// The hidden, system and archive bits have no POSIX form: they are kept in an
// extended attribute of the file, so they follow renames and other processes
// see them.
constexpr const char* kAttributeName = "user.ov.attributes";
// Masks the bits both when they are stored and when they are read back. Read-only is left out
// because the file mode holds it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The value is stored as decimal text, so hidden plus archive (0x22) reads "34". One byte of the
// zeroed buffer is held back so that strtoul finds a terminator. A file without the attribute, or
// a file system that has none, counts as having no bits set.
DWORD keptAttributes(const std::string& path) {
  char text[16] = {};
  const ssize_t n = ::getxattr(path.c_str(), kAttributeName, text, sizeof text - 1);
  if (n <= 0) return 0;
  return static_cast<DWORD>(std::strtoul(text, nullptr, 10)) & kKeptAttributes;
}

DWORD attributesOf(const std::string& path, const struct stat& st) {
  const DWORD kept = keptAttributes(path);
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY | kept;
  // The attribute belongs to the file, not to who asks: the owner's write
  // bit, which SetFileAttributes clears and sets (an administrator may
  // write to any file, yet a read-only one is read-only for him too).
  const DWORD readOnly = (st.st_mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY;
  // NORMAL stands only for a file with no other attribute.
  return readOnly | kept ? readOnly | kept : FILE_ATTRIBUTE_NORMAL;
}

// Works on the text alone: "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Keeps the caller's spelling, unlike resolvePath, which is what MoveFile needs for a change of
// case.
std::string lastComponent(std::string_view path) {
  const std::string native = withoutTrailingSlash(nativePath(path));
  const std::size_t slash = native.find_last_of('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

}  // namespace

std::optional<std::string> findPathNoCase(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const std::string native = nativePath(path);
  if (exists(native)) return native;
  std::vector<std::string_view> parts;
  std::size_t rest = 0;
  const std::string base = resolvePrefix(native, parts, rest);
  // Any component left over means that part of the path has no match on disk in any case.
  if (rest < parts.size()) return std::nullopt;
  return withoutTrailingSlash(base);
}

// If the disk holds "data" but nothing below it, "Data/New/x.txt" becomes "data/New/x.txt": the
// prefix comes back as "data/" and the other two parts are added unchanged. The slash added after
// the last part is removed again unless the path given ended in one.
std::string resolvePath(std::string_view path) {
  const std::string native = nativePath(path);
  if (native.empty() || exists(native)) return native;
  std::vector<std::string_view> parts;
  std::size_t rest = 0;
  std::string out = resolvePrefix(native, parts, rest);
  for (std::size_t i = rest; i < parts.size(); ++i) {
    out += parts[i];
    out += '/';
  }
  if (native.back() != '/') out = withoutTrailingSlash(out);
  return out;
}

std::optional<std::string> realPathOnDisk(std::string_view path) {
  // Beyond this many links the system gives up too (ELOOP).
  constexpr int kMaxLinks = 40;
  std::string native = nativePath(path);
  if (native.empty()) return std::nullopt;
  if (native[0] != '/') {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return std::nullopt;
    native = std::string(cwd) + "/" + native;
  }
  // Works as a queue of names still to walk. A link puts the parts of its target at the front, so
  // they are walked before whatever followed the link. With "/a/link" leading to "/b/c", the path
  // "/a/link/../x" ends at "/b/x", not at "/a/x".
  std::deque<std::string> pending;
  for (std::string_view part : components(native)) pending.emplace_back(part);
  // The real folder reached so far, "" standing for the root; it never holds
  // a link, so its parent is found by text.
  std::string real;
  int links = 0;
  while (!pending.empty()) {
    const std::string part = std::move(pending.front());
    pending.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      const std::size_t slash = real.find_last_of('/');
      // Cuts the last name, so "/a/b" becomes "/a" and "/a" becomes the empty root. At the root
      // there is nothing to cut, so ".." stays there.
      real.erase(slash == std::string::npos ? 0 : slash);
      continue;
    }
    std::string next = real + "/" + part;
    struct stat st;
    bool found = ::lstat(next.c_str(), &st) == 0;
    if (!found) {
      for (const std::string& name : folderEntries(real.empty() ? "/" : real)) {
        if (name == "." || name == ".." || !utf8EqualNoCase(name, part)) continue;
        next = real + "/" + name;
        found = ::lstat(next.c_str(), &st) == 0;
        break;
      }
    }
    if (found && S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return std::nullopt;
      // Some file systems report a size of 0 for a link, so PATH_MAX is used then. readlink adds
      // no terminator, which is why the text is taken by the count it returns.
      std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
      const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
      if (n <= 0) return std::nullopt;
      const std::string_view text(target.data(), static_cast<std::size_t>(n));
      const std::vector<std::string_view> parts = components(text);
      // Pushed in reverse so that the first part of the target ends up at the front.
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) pending.emplace_front(*it);
      // An absolute target starts again from the root; a relative one goes on from the folder
      // holding the link, which real still names.
      if (text[0] == '/') real.clear();
      continue;
    }
    real = std::move(next);
  }
  return real.empty() ? "/" : real;
}

// The character after the shared prefix must be a slash, so "/a/bc" is not inside "/a/b". The root
// is handled apart, because taking off its slash would leave an empty folder name.
bool isSameOrInsideFolder(std::string_view realPath, std::string_view realFolder) {
  if (realFolder.empty() || realPath.empty()) return false;
  if (realFolder == "/") return realPath[0] == '/';
  if (realFolder.back() == '/') realFolder.remove_suffix(1);
  return realPath == realFolder ||
         (realPath.size() > realFolder.size() && realPath.substr(0, realFolder.size()) == realFolder &&
          realPath[realFolder.size()] == '/');
}

bool isDirectory(std::string_view path) {
  const auto real = findPathNoCase(path);
  struct stat st;
  // stat follows links, so a link to a folder counts as a folder and a link with no target does
  // not.
  return real && ::stat(real->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(std::string_view path) {
  const auto real = findPathNoCase(path);
  struct stat st;
  return real && ::stat(real->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool wildcardMatchNoCase(std::string_view pattern, std::string_view name) {
  // Both texts are compared as upper-case code points, so '?' stands for one character even where
  // UTF-8 needs several bytes. decodeUtf8 moves the index on, which is why the loops have no step
  // of their own.
  std::u32string p, n;
  for (std::size_t i = 0; i < pattern.size();) p += toUpperCodePoint(decodeUtf8(pattern, i));
  for (std::size_t i = 0; i < name.size();) n += toUpperCodePoint(decodeUtf8(name, i));
  // Greedy match with one backtrack point: the last '*' seen.
  std::size_t pi = 0, ni = 0, starP = std::u32string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::u32string::npos) {
      // On a mismatch the last '*' takes one more character and matching resumes just after it.
      // For "*ab" against "aab", the star first takes nothing, "b" fails on the second "a", then
      // the star takes one "a" and the rest fits.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  // The name is used up here, so the pattern matches only if nothing but stars was left of it.
  return pi == p.size();
}

std::optional<std::string> readWholeFile(std::string_view path) {
  const auto real = findPathNoCase(path);
  if (!real) {
    fail(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::FILE* f = std::fopen(real->c_str(), "rb");
  if (!f) {
    fail(errorFromErrno(errno));
    return std::nullopt;
  }
  std::string content;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, got);
  // The error flag has to be read before fclose ends the stream. A read that failed midway gives
  // nullopt, not the part already read.
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    fail(ERROR_READ_FAULT);
    return std::nullopt;
  }
  return content;
}

namespace {

// Writes all bytes to fd; false with errno set.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A write that makes no progress sets no errno of its own, so one is supplied for callers
      // that report it.
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Keeps the file at target under the name backup, replacing an older backup:
// a second link to the same data where the file system has them, a copy
// otherwise. False with errno set.
bool keepBackup(const std::string& target, const std::string& backup) {
  // link refuses a name that exists, so the old backup has to go first; having none is no failure.
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
  // The later rename only moves the name target to the new file, so this second link still leads
  // to the old data without copying it.
  if (::link(target.c_str(), backup.c_str()) == 0) return true;
  const auto content = readWholeFile(target);
  if (!content) return false;
  const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, *content) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  // Half a copy is removed, and errno is restored afterwards because close and unlink may change
  // it.
  if (!ok) ::unlink(backup.c_str());
  errno = savedErrno;
  return ok;
}

}  // namespace

bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string_view backupPath) {
  return streamFileAtomically(
      path, [bytes](const ByteSink& sink) { return sink(bytes); }, backupPath);
}

bool streamFileAtomically(std::string_view path, const std::function<bool(const ByteSink&)>& produce,
                          std::string_view backupPath) {
  const std::string target = resolvePath(path);
  if (target.empty()) return fail(ERROR_INVALID_NAME);
  if (!isDirectory(parentOf(target))) return fail(ERROR_PATH_NOT_FOUND);
  struct stat old;
  const bool hadFile = ::stat(target.c_str(), &old) == 0;
  if (hadFile && S_ISDIR(old.st_mode)) return fail(ERROR_ACCESS_DENIED);

  // The temporary name lies beside the target, because rename replaces a file in one step only
  // within one file system. mkstemp writes the name it chose back into temp.
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(errorFromErrno(errno));
  // The data is on the disk before the name points at it, so a crash or a
  // full disk leaves either the old file or the new one, never a fragment.
  bool written = true;
  // A failed piece is remembered, and later ones are refused without being written, so the
  // producer cannot leave a gap in the content. The sink refers to a local variable and must not
  // be kept after produce returns.
  const ByteSink sink = [fd, &written](std::string_view piece) {
    written = written && writeAll(fd, piece);
    return written;
  };
  const bool produced = produce(sink);
  bool ok = produced && written && ::fsync(fd) == 0;
  // No system call failed in this case, so errno would hold something unrelated.
  if (!produced && written) errno = EIO;  // the producer gave up
  // mkstemp makes the file private; give it the old file's mode, or the
  // usual mode of a new file.
  if (ok) {
    mode_t mode = 0666;
    if (hadFile) {
      mode = old.st_mode & 07777;
    } else {
      // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
      // new file gets mode 0644.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode &= ~mask;
    }
    ::fchmod(fd, mode);
  }
  int savedErrno = ok ? 0 : errno;
  // close can report a write error too, and that must stop the rename. An earlier error is kept,
  // as it is the real cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  const std::string backup = backupPath.empty() ? std::string() : resolvePath(backupPath);
  // The backup is made once the new content is complete and before the name changes, and a failed
  // backup stops the replacement. A backup name equal to the target is skipped, because keepBackup
  // would begin by unlinking the target itself.
  if (ok && hadFile && !backup.empty() && backup != target && !keepBackup(target, backup)) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(errorFromErrno(savedErrno ? savedErrno : EIO));
  }
  return true;
}

// The path is looked at again when the message is made, so the text describes the disk at that
// moment, which is how one error code can tell a folder from a read-only file.
std::string writeFailureText(std::string_view path, DWORD error) {
  switch (static_cast<LONG>(error)) {
    case ERROR_DISK_FULL:
      return "the disk is full";
    case ERROR_FILE_TOO_LARGE:
      return "the file-size limit was reached";
    case ERROR_WRITE_PROTECT:
      return "the disk is read-only";
    case ERROR_ACCESS_DENIED:
      return isDirectory(resolvePath(path)) ? "a folder has that name"
                                            : "the file or its folder is read-only";
    case ERROR_PATH_NOT_FOUND:
      return "the folder \"" + parentOf(resolvePath(path)) + "\" does not exist";
    default: {
      std::string text = systemErrorText(error);
      // The other answers have no full stop, so the system's text loses its own to fit the same
      // sentence.
      if (!text.empty() && text.back() == '.') text.pop_back();
      return text;
    }
  }
}

}  // namespace ov

DWORD GetFileAttributes(const char* path) {
  const auto real = path ? ov::findPathNoCase(path) : std::nullopt;
  struct stat st;
  if (!real || ::stat(real->c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return ov::attributesOf(*real, st);
}

BOOL SetFileAttributes(const char* path, DWORD attributes) {
  const auto real = path ? ov::findPathNoCase(path) : std::nullopt;
  if (!real) return ov::fail(ERROR_FILE_NOT_FOUND);
  struct stat st;
  if (::stat(real->c_str(), &st) != 0) return ov::fail(ov::errorFromErrno(errno));
  if (!S_ISDIR(st.st_mode)) {
    const mode_t write = S_IWUSR | S_IWGRP | S_IWOTH;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Clearing read-only gives write permission to those the mask allows, and to the owner in any
    // case, since attributesOf looks at the owner's bit. With a mask of 022, mode 0444 becomes
    // 0644; setting read-only turns 0644 into 0444.
    const mode_t mode =
        (attributes & FILE_ATTRIBUTE_READONLY) ? st.st_mode & ~write : st.st_mode | (write & ~mask) | S_IWUSR;
    if (::chmod(real->c_str(), mode & 07777) != 0) return ov::fail(ov::errorFromErrno(errno));
  }
  const std::string text = std::to_string(attributes & ov::kKeptAttributes);
  if (::setxattr(real->c_str(), ov::kAttributeName, text.data(), text.size(), 0) != 0)
    return ov::fail(ov::errorFromErrno(errno));
  return TRUE;
}

BOOL CreateDirectory(const char* path, LPSECURITY_ATTRIBUTES) {
  if (!path || !*path) return ov::fail(ERROR_PATH_NOT_FOUND);
  // The resolved path keeps a slash the caller ended with, so it is taken off before the checks.
  const std::string target = ov::withoutTrailingSlash(ov::resolvePath(path));
  if (ov::exists(target)) return ov::fail(ERROR_ALREADY_EXISTS);
  if (::mkdir(target.c_str(), 0777) != 0)
    return ov::fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ov::errorFromErrno(errno));
  return TRUE;
}

BOOL RemoveDirectory(const char* path) {
  const auto real = path ? ov::findPathNoCase(path) : std::nullopt;
  if (!real) return ov::fail(ERROR_FILE_NOT_FOUND);
  if (::rmdir(real->c_str()) != 0) return ov::fail(ov::errorFromErrno(errno));
  return TRUE;
}

BOOL DeleteFile(const char* path) {
  const auto real = path ? ov::findPathNoCase(path) : std::nullopt;
  if (!real) return ov::fail(ERROR_FILE_NOT_FOUND);
  // Folders are refused before unlink is tried; a link to a folder is refused as well, because
  // isDirectory follows it.
  if (ov::isDirectory(*real)) return ov::fail(ERROR_ACCESS_DENIED);
  if (::unlink(real->c_str()) != 0) return ov::fail(ov::errorFromErrno(errno));
  return TRUE;
}

BOOL CopyFile(const char* existingFile, const char* newFile, BOOL failIfExists) {
  const auto source = existingFile ? ov::findPathNoCase(existingFile) : std::nullopt;
  if (!source) return ov::fail(ERROR_FILE_NOT_FOUND);
  if (!ov::isRegularFile(*source)) return ov::fail(ERROR_ACCESS_DENIED);
  if (!newFile || !*newFile) return ov::fail(ERROR_PATH_NOT_FOUND);
  const std::string target = ov::resolvePath(newFile);
  std::error_code ec;
  if (ov::exists(target)) {
    if (failIfExists) return ov::fail(ERROR_FILE_EXISTS);
    // Catches one file reached by two paths, such as a link, where overwriting would destroy the
    // source.
    if (std::filesystem::equivalent(*source, target, ec)) return ov::fail(ERROR_ACCESS_DENIED);
    // The attribute is checked separately because an administrator's write would succeed despite
    // the mode.
    const DWORD attributes = GetFileAttributes(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      return ov::fail(ERROR_ACCESS_DENIED);
  }
  if (!ov::isDirectory(ov::parentOf(target))) return ov::fail(ERROR_PATH_NOT_FOUND);
  std::filesystem::copy_file(*source, target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return ov::fail(ov::errorFromErrno(ec.value()));
  return TRUE;
}

// For a change of case, "a.txt" to "A.TXT", resolvePath finds the source itself and gives "a.txt".
// Because both are the same file, the target is rebuilt as "./A.TXT" from its folder and the
// spelling asked for.
BOOL MoveFile(const char* existingFile, const char* newFile) {
  const auto source = existingFile ? ov::findPathNoCase(existingFile) : std::nullopt;
  if (!source) return ov::fail(ERROR_FILE_NOT_FOUND);
  if (!newFile || !*newFile) return ov::fail(ERROR_PATH_NOT_FOUND);
  std::string target = ov::withoutTrailingSlash(ov::resolvePath(newFile));
  std::error_code ec;
  if (ov::exists(target)) {
    if (!std::filesystem::equivalent(*source, target, ec)) return ov::fail(ERROR_ALREADY_EXISTS);
    // The same file under another case: rename to the spelling asked for.
    target = ov::parentOf(target) + "/" + ov::lastComponent(newFile);
  }
  if (!ov::isDirectory(ov::parentOf(target))) return ov::fail(ERROR_PATH_NOT_FOUND);
  if (::rename(source->c_str(), target.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return ov::fail(ov::errorFromErrno(errno));
  // Another device: copy, then remove the original.
  std::filesystem::copy(*source, target, std::filesystem::copy_options::recursive, ec);
  if (ec) return ov::fail(ov::errorFromErrno(ec.value()));
  std::filesystem::remove_all(*source, ec);
  return TRUE;
}

namespace {

// One listing in progress: the matching names as they stood at FindFirstFile, and the index of the
// next one to hand out. Its address serves as the find handle.
struct FindState {
  std::string folder;
  std::vector<std::string> names;
  std::size_t next = 0;
};

// A handle is looked up here before it is dereferenced, so an unknown or already closed one gives
// an error.
std::set<FindState*>& openFinds() {
  static std::set<FindState*> finds;
  return finds;
}

// False leaves data untouched. A link without a target fails here as well, since stat follows it,
// and so is left out of listings.
bool fillFindData(const FindState& state, const std::string& name, WIN32_FIND_DATA* data) {
  struct stat st;
  const std::string path = state.folder + "/" + name;
  if (::stat(path.c_str(), &st) != 0) return false;
  *data = WIN32_FIND_DATA{};
  data->dwFileAttributes = ov::attributesOf(path, st);
  data->ftCreationTime = ov::toFileTime(st.st_ctim);
  data->ftLastAccessTime = ov::toFileTime(st.st_atim);
  data->ftLastWriteTime = ov::toFileTime(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    // A file of 5 GiB gives high 1 and low 0x40000000; folders keep both at zero.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  }
  ov::copyToBuffer(name, data->cFileName, sizeof data->cFileName);
  return true;
}

// Hands out the next entry that can still be read (a file may vanish while
// the listing is walked).
bool nextEntry(FindState& state, WIN32_FIND_DATA* data) {
  while (state.next < state.names.size()) {
    // The index moves on before the result is known, so an entry that cannot be read is passed
    // over and not tried again.
    if (fillFindData(state, state.names[state.next++], data)) return true;
  }
  return false;
}

// For "readme.*" and the name "readme", the first test fails for want of a dot, and the second
// compares with "readme" alone.
bool patternMatches(std::string_view pattern, std::string_view name) {
  if (ov::wildcardMatchNoCase(pattern, name)) return true;
  // "name.*" also matches "name" itself, and "*.*" everything.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         ov::wildcardMatchNoCase(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data) {
  if (!pattern || !*pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string native = ov::nativePath(pattern);
  const std::size_t slash = native.find_last_of('/');
  const std::string folderPart =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  const std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
  const auto folder = ov::findPathNoCase(folderPart);
  if (!folder || !ov::isDirectory(*folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto state = std::make_unique<FindState>();
  state->folder = *folder;
  for (std::string& name : ov::folderEntries(*folder))
    if (patternMatches(namePattern, name)) state->names.push_back(std::move(name));
  // "." and ".." first, as the system lists them.
  std::stable_partition(state->names.begin(), state->names.end(),
                        [](const std::string& n) { return n == "." || n == ".."; });
  if (!nextEntry(*state, data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Ownership passes to the handle only after a first entry was delivered; until then an early
  // return frees the state. The caller must end the search with FindClose.
  FindState* handle = state.release();
  openFinds().insert(handle);
  return handle;
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
  auto* state = static_cast<FindState*>(find);
  if (!openFinds().count(state) || !data) return ov::fail(ERROR_INVALID_HANDLE);
  if (!nextEntry(*state, data)) return ov::fail(ERROR_NO_MORE_FILES);
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  auto* state = static_cast<FindState*>(find);
  // Erasing comes first, so closing the same handle twice fails here and does not delete the state
  // again.
  if (!openFinds().erase(state)) return ov::fail(ERROR_INVALID_HANDLE);
  delete state;
  return TRUE;
}

namespace {

// The system's answer for a text into a caller's buffer: the length copied,
// or the size needed (NUL included) when it does not fit.
DWORD answerText(const std::string& text, DWORD size, char* buffer) {
  // A result above size means nothing was copied: "abc" needs a size of 4, and with 3 the answer
  // is 4.
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  return static_cast<DWORD>(ov::copyToBuffer(text, buffer, size));
}

}  // namespace

DWORD GetTempPath(DWORD size, char* buffer) { return answerText(ov::services().tempDir(), size, buffer); }

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  if (ec) {
    SetLastError(ov::errorFromErrno(ec.value()));
    // Zero marks a failure; it cannot be mistaken for a needed size, which is at least 1.
    return 0;
  }
  return answerText(cwd, size, buffer);
}

BOOL SetCurrentDirectory(const char* path) {
  const auto real = path ? ov::findPathNoCase(path) : std::nullopt;
  if (!real) return ov::fail(ERROR_FILE_NOT_FOUND);
  // The current folder belongs to the whole process, so this changes where relative paths lead in
  // every function here.
  if (::chdir(real->c_str()) != 0) return ov::fail(ov::errorFromErrno(errno));
  return TRUE;
}

/*
 * Lets the module call file, registry, message and shell functions with ANSI text, converting it
 * on the way in and out. Whole-file writes first follow links with written_path and then replace
 * the file atomically; ansi_write_text_set extends this to several files by staging them, keeping
 * the old ones and renaming. Text is held with '\n' in memory and "\r\n" on disk, converted by
 * to_text_mode and from_text_mode. A failed write leaves its reason in the last error, so
 * ansi_write_failure has to be called before anything else changes it.
 */
#include "terrain/host/SystemCalls.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/MessageBox.h"
#include "platform/win/Error.h"
#include "platform/win/FileHandle.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "terrain/host/HostArgs.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

// A null path is answered like a failed open, so callers compare with INVALID_HANDLE_VALUE, not
// with null.
HANDLE ansi_create_file(const char* path, DWORD access, DWORD share, DWORD disposition) {
  if (!path) return INVALID_HANDLE_VALUE;
  return CreateFile(ansi_to_wide(path).c_str(), access, share, nullptr, disposition, 0, nullptr);
}

// The mode's 't' and 'b' are dropped and one 'b' added: "rt" becomes "rb", "w+t" becomes "w+b".
// Line ends therefore pass unchanged, and callers convert them themselves.
UniqueFile ansi_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string bytesMode;
  for (const char* m = mode; *m; ++m) {
    if (*m != 't' && *m != 'b') bytesMode += *m;
  }
  bytesMode += 'b';
  return UniqueFile(std::fopen(resolvePath(ansi_to_wide(path)).c_str(), bytesMode.c_str()));
}

bool ansi_remove(const char* path) { return path && DeleteFile(ansi_to_wide(path).c_str()); }

// MoveFile does not replace an existing file, so the new name must be free.
bool ansi_rename(const char* from, const char* to) {
  return from && to && MoveFile(ansi_to_wide(from).c_str(), ansi_to_wide(to).c_str());
}

bool ansi_file_exists(const char* path) { return path && isRegularFile(resolvePath(ansi_to_wide(path))); }

// The bytes come back as stored, line ends included; text callers pass them through
// from_text_mode.
std::optional<std::string> ansi_read_file(const char* path) {
  if (!path) return std::nullopt;
  return readWholeFile(ansi_to_wide(path));
}

namespace {

// Where a write of the path lands: through every symbolic link to the file
// it leads to, so that replacing the file keeps the link (and a file the
// link leads to elsewhere gets the new content, not a copy beside the link).
std::string written_path(const char* path) {
  const std::string resolved = resolvePath(ansi_to_wide(path));
  return realPathOnDisk(resolved).value_or(resolved);
}

}  // namespace

bool ansi_write_file(const char* path, std::string_view bytes) {
  return path && writeFileAtomically(written_path(path), bytes);
}

bool ansi_write_text(const char* path, std::string_view text) {
  return ansi_write_file(path, to_text_mode(text));
}

namespace {

// A C stream whose bytes go to the sink of an atomic write; the first
// failure's error number is kept for the reason.
struct SinkStream {
  const ByteSink* sink = nullptr;
  int error = 0;
};

// After the first failure the sink is not called again, and later calls repeat the same error
// number. EIO stands in when the sink set none.
ssize_t write_to_sink(void* cookie, const char* data, std::size_t size) {
  SinkStream& stream = *static_cast<SinkStream*>(cookie);
  if (stream.error == 0 && (*stream.sink)(std::string_view(data, size))) return static_cast<ssize_t>(size);
  if (stream.error == 0) stream.error = errno != 0 ? errno : EIO;
  errno = stream.error;
  return -1;
}

}  // namespace

bool ansi_replace_file(const char* path, const std::function<bool(std::FILE*)>& write) {
  if (!path) return false;
  return streamFileAtomically(written_path(path), [&](const ByteSink& sink) {
    SinkStream stream{&sink};
    std::FILE* file =
        fopencookie(&stream, "w", cookie_io_functions_t{nullptr, write_to_sink, nullptr, nullptr});
    if (!file) return false;
    bool ok = write(file);
    // fflush and fclose stand left of "&& ok" so that they run even after write failed. Flushing
    // pushes the last buffered bytes to the sink, whose failure would otherwise go unnoticed.
    ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    // The closing calls may have changed errno, so the first failure's number is put back for the
    // caller.
    if (stream.error != 0) errno = stream.error;
    return ok;
  });
}

// Nothing is renamed until every new text is on disk, so a failure while staging leaves the
// targets as they were. On failure, failed names the file and the last error holds the reason.
bool ansi_write_text_set(const std::vector<TextFile>& files, std::string& failed) {
  struct Staged {
    std::string target, fresh, kept;
  };
  std::vector<Staged> staged;
  // Unlinking a name that was already renamed away merely fails, so this may run at any stage.
  const auto undo = [&staged] {
    for (const Staged& s : staged) {
      ::unlink(s.fresh.c_str());
      if (!s.kept.empty()) ::unlink(s.kept.c_str());
    }
  };
  for (const TextFile& file : files) {
    const std::string target = written_path(file.path.c_str());
    // A folder of that name could not be replaced by the rename below.
    if (isDirectory(target)) {
      undo();
      failed = file.path;
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // The new text lies beside its target because rename works only within one file system.
    Staged s{target, target + ".~neu", {}};
    if (!writeFileAtomically(s.fresh, to_text_mode(file.text))) {
      // Saved before undo, whose calls could replace it.
      const DWORD error = GetLastError();
      undo();
      failed = file.path;
      SetLastError(error);
      return false;
    }
    staged.push_back(std::move(s));
  }
  // The old files stay reachable under a second name until every new one is
  // in place, so that a rename that fails halfway can put them back.
  for (Staged& s : staged) {
    // A leftover of that name would make link fail, so it is removed first. kept is set only when
    // the link was made.
    const std::string kept = s.target + ".~alt";
    ::unlink(kept.c_str());
    if (::link(s.target.c_str(), kept.c_str()) == 0) s.kept = kept;
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    // rename swaps the name in one step; the old content lives on under the kept link.
    if (::rename(staged[i].fresh.c_str(), staged[i].target.c_str()) == 0) continue;
    const DWORD error = errorFromErrno(errno);
    // Only the files before i were replaced. If the third of three fails, j runs over 0 and 1 and
    // puts their kept files back.
    for (std::size_t j = 0; j < i; ++j) {
      if (!staged[j].kept.empty())
        ::rename(staged[j].kept.c_str(), staged[j].target.c_str());
      else
        ::unlink(staged[j].target.c_str());
    }
    undo();
    failed = files[i].path;
    SetLastError(error);
    return false;
  }
  for (const Staged& s : staged)
    if (!s.kept.empty()) ::unlink(s.kept.c_str());
  return true;
}

// The error is fetched first, as the conversions below could overwrite it.
std::string ansi_write_failure(const char* path) {
  const DWORD error = GetLastError();
  return wide_to_ansi(writeFailureText(resolvePath(ansi_to_wide(path ? path : "")), error));
}

// FALSE allows overwriting, so an existing file at the destination is replaced.
bool ansi_copy_file(const char* from, const char* to) {
  return from && to && CopyFile(ansi_to_wide(from).c_str(), ansi_to_wide(to).c_str(), FALSE);
}

// Expects bare '\n': "a\nb" becomes "a\r\nb", but a "\r\n" already there would become "\r\r\n".
std::string to_text_mode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string from_text_mode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only a '\r' directly before '\n' is dropped: "a\r\nb\r" becomes "a\nb\r".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

std::optional<std::string> reg_query_text(HKEY key, const char* value) {
  const WideArg name(value);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, name.get(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // Stored text may lack its terminating zero. The buffer has one zero byte more than the call is
  // told of in got, so the text ends there at the latest.
  std::vector<BYTE> data(size + 1, 0);
  DWORD got = size;
  if (RegQueryValueEx(key, name.get(), nullptr, &type, data.data(), &got) != ERROR_SUCCESS)
    return std::nullopt;
  return wide_to_ansi(reinterpret_cast<const char*>(data.data()));
}

bool reg_set_text(HKEY key, const char* value, const char* text) {
  // A null text is stored as an empty one. The size passed below counts the terminating zero, as
  // REG_SZ requires.
  const std::string wide = ansi_to_wide(text ? text : "");
  return RegSetValueEx(key, WideArg(value).get(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>(wide.size() + 1)) == ERROR_SUCCESS;
}

int message_box(const char* text, const char* caption, unsigned flags) {
  return MessageBox(nullptr, WideArg(text).get(), WideArg(caption).get(), flags);
}

void warn(const char* text) { message_box(text, "Altivex Warnung", MB_OK | MB_ICONWARNING); }

void tell(const std::string& text) { AfxMessageBox(ansi_to_wide(text).c_str(), MB_OK); }

void tell(const std::string& text, const char* caption) { message_box(text.c_str(), caption, MB_OK); }

// The "open" verb hands the target, a file or a web address, to the program registered for it.
void shell_open(const char* target) {
  ShellExecute(nullptr, "open", WideArg(target).get(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ov::terrain

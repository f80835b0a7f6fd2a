// Operating-system calls with ANSI texts: files, registry values,
// message boxes and the shell. Paths and texts are converted on the
// way in and out as in the host calls (HostCalls.h).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Registry.h"

namespace ov::terrain {

// An open C file, closed when its owner goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// CreateFile with an ANSI path (FileHandle.h: access, sharing and
// disposition); INVALID_HANDLE_VALUE with the last error on failure.
HANDLE ansi_create_file(const char* path, DWORD access, DWORD share, DWORD disposition);

// fopen with an ANSI path (files are always opened as bytes; text-mode line
// ends are the callers' business, see to_text_mode). Null when it fails.
UniqueFile ansi_fopen(const char* path, const char* mode);
bool ansi_remove(const char* path);
// False when the source is missing or the target exists.
bool ansi_rename(const char* from, const char* to);
bool ansi_file_exists(const char* path);
// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ansi_read_file(const char* path);
// Replaces the file's bytes in one step (a reader sees the old or the new
// content, never a part); false when it cannot be written, and the old file
// stays as it was. A symbolic link is written through: the file it leads to
// is replaced and the link stays.
bool ansi_write_file(const char* path, std::string_view bytes);
// Writes the text as ansi_write_file does, its line ends in text mode.
bool ansi_write_text(const char* path, std::string_view text);
// The same for content written into a stream: `write` writes the new
// content into the file it is given and answers false to give up. The file
// is replaced only when every byte reached the disk; otherwise the old file
// stays as it was (or no file is made) and the answer is false.
bool ansi_replace_file(const char* path, const std::function<bool(std::FILE*)>& write);
// Writes several text files as one set (line ends in text mode): every file
// is written beside its target first, and only when all of them reached the
// disk are they renamed over their targets, so readers of the set never see
// new files beside old ones. False when any could not be written: then no
// target has changed, `failed` is the path that could not be written and
// ansi_write_failure(failed) says why.
struct TextFile {
  std::string path;
  std::string_view text;
};
bool ansi_write_text_set(const std::vector<TextFile>& files, std::string& failed);
// Why the last ansi_write_file, ansi_replace_file or ansi_write_text_set of
// the path failed, in words for a message ("the disk is full", ...).
std::string ansi_write_failure(const char* path);
// Copies a file over an existing target; false when that fails.
bool ansi_copy_file(const char* from, const char* to);
// Line ends as a text-mode file has them on disk (CR LF) and in memory (LF).
std::string to_text_mode(std::string_view text);
std::string from_text_mode(std::string_view bytes);

// A text (REG_SZ) value of an open registry key; nullopt when missing.
std::optional<std::string> reg_query_text(HKEY key, const char* value);
bool reg_set_text(HKEY key, const char* value, const char* text);

// A message box without owner window; answers the button pressed.
int message_box(const char* text, const char* caption, unsigned flags);
// A warning with only an OK button, under the module's warning caption.
void warn(const char* text);
// A message with only an OK button, under the application's own caption.
void tell(const std::string& text);
// The same under the given caption.
void tell(const std::string& text, const char* caption);
// Opens a document or address with the shell's "open" verb.
void shell_open(const char* target);

}  // namespace ov::terrain

// Errors and notes of DXF reading. A DxfError means nothing more could be
// recovered (it carries the line number); every repair or skipped item is a
// note instead, so a damaged drawing still loads as far as it can.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace ov {

// A file that cannot be read further. what() includes the line number.
class DxfError : public std::runtime_error {
 public:
  DxfError(int line, const std::string& message);
  // 1-based line of the group-code line the problem was found at (0: none).
  int line() const { return line_; }
  // The message without the line prefix.
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

struct DxfNote {
  int line = 0;  // 0 when the note is about the file as a whole
  std::string text;
  // True when the file was damaged and something was mended or dropped;
  // false for a remark: what a valid file may leave out and the reader
  // completes (standard records, dictionaries, handles), or plain facts.
  bool repair = true;
};

// Repairs and remarks of one read, in order. A damaged file can yield a note
// per tag, so only the first kMaxNotes are kept and the rest counted.
class DxfNotes {
 public:
  static constexpr std::size_t kMaxNotes = 200;

  // Something damaged was mended or dropped.
  void add(int line, std::string text);
  // Something the file may leave out was completed, or a plain fact.
  void remark(int line, std::string text);
  const std::vector<DxfNote>& list() const { return notes_; }
  std::size_t suppressed() const { return suppressed_; }
  // Every repair, shown or suppressed.
  std::size_t repairs() const { return repairs_; }
  bool empty() const { return notes_.empty(); }
  // True when some note contains needle.
  bool contains(const std::string& needle) const;
  // "line N: text" per note, for messages and the transcript.
  static std::string format(const DxfNote& note);
  // Adds other's notes after these, as if each had been added here in
  // turn (the same ones kept, the same counts).
  void append(const DxfNotes& other);

 private:
  void push(int line, std::string text, bool repair);

  std::vector<DxfNote> notes_;
  std::size_t suppressed_ = 0;
  std::size_t repairs_ = 0;
};

}  // namespace ov

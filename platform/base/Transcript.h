// The transcript: an ordered record of everything the platform shows the
// user or does on the user's behalf (prompts, command-line output, message
// boxes, dialogs, help calls, transient graphics, recorded calls). Tests
// assert on it; the console host echoes the command-line part of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ov {

enum class TranscriptKind {
  Prompt,      // a command-line prompt waiting for input
  Input,       // what the user (or script) answered at a prompt
  Output,      // command-line output (acutPrintf, acedPrompt)
  Alert,       // acedAlert
  MessageBox,  // caption, text and buttons of a message box
  Dialog,      // a dialog opened or closed, or an action applied to it
  FileDialog,  // a file or folder dialog and its answer
  Help,        // an HTML Help call or a help topic lookup
  Shell,       // a shell "open" or another outside program start
  Graphics,    // transient graphics (grdraw, grtext, redraw)
  Call,        // any other recorded platform call
};

const char* toString(TranscriptKind kind);

struct TranscriptEntry {
  TranscriptKind kind;
  std::string text;
};

class Transcript {
 public:
  using Listener = std::function<void(const TranscriptEntry&)>;

  void record(TranscriptKind kind, std::string text);
  const std::vector<TranscriptEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

  // Entries of one kind, in order.
  std::vector<std::string> texts(TranscriptKind kind) const;
  // True when some entry of this kind contains needle.
  bool contains(TranscriptKind kind, const std::string& needle) const;
  // True when some entry of any kind contains needle.
  bool contains(const std::string& needle) const;
  // Everything, one entry per line as "Kind: text" (for failure messages).
  std::string dump() const;

  // Called for every new entry (the console host prints the command line).
  void setListener(Listener listener) { setListener(std::move(listener), kAllKinds); }
  // Called for new entries of these kinds only.
  void setListener(Listener listener, const std::vector<TranscriptKind>& kinds);

  // Whether an entry of this kind is kept or heard. A caller that spends
  // real time on an entry's text (a preview of millions of transient
  // vectors) asks first and makes no entry nobody takes.
  bool records(TranscriptKind kind) const;

 private:
  static constexpr std::uint32_t kAllKinds = ~std::uint32_t{0};
  void setListener(Listener listener, std::uint32_t kinds) {
    listener_ = std::move(listener);
    listenerKinds_ = listener_ ? kinds : 0;
  }

  std::vector<TranscriptEntry> entries_;
  Listener listener_;
  std::uint32_t listenerKinds_ = 0;  // one bit per kind the listener takes
};

// The process-wide transcript every stand-in records into.
Transcript& transcript();

}  // namespace ov

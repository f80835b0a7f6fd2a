/*
 * Stores transcript entries and passes them to one listener. record() is the way in: it consults
 * the process-wide keeping switch and the listener's mask of kinds, and either, both or neither
 * may take the entry. The searches and dump() read only stored entries, so they find nothing
 * recorded while keeping was off.
 */
#include "platform/base/Transcript.h"

#include "platform/base/TranscriptKeeping.h"

namespace ov {

namespace {
bool keepingEntries = true;

// Call has to remain the last enumerator for this check to cover the others.
static_assert(static_cast<unsigned>(TranscriptKind::Call) < 32, "one bit per kind");
std::uint32_t bitOf(TranscriptKind kind) { return std::uint32_t{1} << static_cast<unsigned>(kind); }
}  // namespace

void setTranscriptKeeping(bool keeping) { keepingEntries = keeping; }

const char* toString(TranscriptKind kind) {
  switch (kind) {
    case TranscriptKind::Prompt:
      return "Prompt";
    case TranscriptKind::Input:
      return "Input";
    case TranscriptKind::Output:
      return "Output";
    case TranscriptKind::Alert:
      return "Alert";
    case TranscriptKind::MessageBox:
      return "MessageBox";
    case TranscriptKind::Dialog:
      return "Dialog";
    case TranscriptKind::FileDialog:
      return "FileDialog";
    case TranscriptKind::Help:
      return "Help";
    case TranscriptKind::Shell:
      return "Shell";
    case TranscriptKind::Graphics:
      return "Graphics";
    case TranscriptKind::Call:
      return "Call";
  }
  return "?";
}

void Transcript::setListener(Listener listener, const std::vector<TranscriptKind>& kinds) {
  std::uint32_t bits = 0;
  for (const TranscriptKind kind : kinds) bits |= bitOf(kind);
  // An empty list gives mask 0, so the listener is set but hears nothing.
  setListener(std::move(listener), bits);
}

bool Transcript::records(TranscriptKind kind) const {
  return keepingEntries || (listenerKinds_ & bitOf(kind)) != 0;
}

void Transcript::record(TranscriptKind kind, std::string text) {
  // A set bit implies a callable listener, because setListener zeroes the mask for an empty one.
  const bool heard = (listenerKinds_ & bitOf(kind)) != 0;
  if (!keepingEntries) {
    // This entry lives only for the call; a listener that needs the text later must copy it.
    if (heard) listener_(TranscriptEntry{kind, std::move(text)});
    return;
  }
  entries_.push_back({kind, std::move(text)});
  // The reference points into entries_ and holds only until the vector next grows or is cleared.
  if (heard) listener_(entries_.back());
}

std::vector<std::string> Transcript::texts(TranscriptKind kind) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.kind == kind) out.push_back(e.text);
  return out;
}

bool Transcript::contains(TranscriptKind kind, const std::string& needle) const {
  for (const auto& e : entries_)
    if (e.kind == kind && e.text.find(needle) != std::string::npos) return true;
  return false;
}

bool Transcript::contains(const std::string& needle) const {
  for (const auto& e : entries_)
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

std::string Transcript::dump() const {
  std::string out;
  for (const auto& e : entries_) {
    out += toString(e.kind);
    out += ": ";
    out += e.text;
    out += '\n';
  }
  return out;
}

Transcript& transcript() {
  static Transcript instance;
  return instance;
}

}  // namespace ov

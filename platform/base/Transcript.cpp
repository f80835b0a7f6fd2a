#include "platform/base/Transcript.h"

#include "platform/base/TranscriptKeeping.h"

namespace ov {

namespace {
bool keepingEntries = true;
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

void Transcript::record(TranscriptKind kind, std::string text) {
  if (!keepingEntries) {
    if (listener_) listener_(TranscriptEntry{kind, std::move(text)});
    return;
  }
  entries_.push_back({kind, std::move(text)});
  if (listener_) listener_(entries_.back());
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

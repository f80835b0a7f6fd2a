#include "platform/cad/dxf/DxfError.h"

namespace ov {

namespace {
std::string withLine(int line, const std::string& message) {
  if (line <= 0) return "DXF: " + message;
  return "DXF line " + std::to_string(line) + ": " + message;
}
}  // namespace

DxfError::DxfError(int line, const std::string& message)
    : std::runtime_error(withLine(line, message)), line_(line), message_(message) {}

void DxfNotes::add(int line, std::string text) { push(line, std::move(text), true); }

void DxfNotes::remark(int line, std::string text) { push(line, std::move(text), false); }

void DxfNotes::push(int line, std::string text, bool repair) {
  if (repair) ++repairs_;
  if (notes_.size() >= kMaxNotes) {
    ++suppressed_;
    return;
  }
  notes_.push_back({line, std::move(text), repair});
}

void DxfNotes::append(const DxfNotes& other) {
  std::size_t keptRepairs = 0;
  for (const DxfNote& n : other.notes_) {
    keptRepairs += n.repair;
    push(n.line, n.text, n.repair);
  }
  repairs_ += other.repairs_ - keptRepairs;
  suppressed_ += other.suppressed_;
}

bool DxfNotes::contains(const std::string& needle) const {
  for (const DxfNote& n : notes_)
    if (n.text.find(needle) != std::string::npos) return true;
  return false;
}

std::string DxfNotes::format(const DxfNote& note) { return withLine(note.line, note.text); }

}  // namespace ov

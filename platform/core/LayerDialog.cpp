#include "platform/core/LayerDialog.h"

#include "platform/base/Transcript.h"
#include "platform/win/CodePage.h"

namespace ov::core {
namespace {

constexpr const char* kTemplate = "OVAX_LAYER_DLG";

bool isOn(const std::string& value) {
  return utf8EqualNoCase(value, "on") || value == "1" || utf8EqualNoCase(value, "true");
}

}  // namespace

LayerDialog::LayerDialog(std::string title, std::vector<std::string> keys, std::string selected)
    : title_(std::move(title)), keys_(std::move(keys)), key_(std::move(selected)) {}

bool LayerDialog::run() {
  transcript().record(TranscriptKind::Dialog, dialogName() + " opened (" + key_ + ")");
  driver().runDialog(*this);
  transcript().record(TranscriptKind::Dialog, dialogName() + (ok_ ? " closed with OK" : " cancelled"));
  return ok_;
}

std::string LayerDialog::dialogName() const { return std::string(kTemplate) + " \"" + title_ + "\""; }

bool LayerDialog::matchesName(const std::string& name) const {
  return utf8EqualNoCase(name, kTemplate) || utf8EqualNoCase(name, title_);
}

bool LayerDialog::applyAction(const DialogAction& action, std::string& error) {
  using Kind = DialogAction::Kind;
  if (action.kind == Kind::Click) {
    const std::string& id = action.control;
    if (utf8EqualNoCase(id, "OK") || id == "1") {
      ok_ = true;
    } else if (!utf8EqualNoCase(id, "Cancel") && id != "2") {
      error = "no button " + id;
      return false;
    }
    ended_ = true;
    return true;
  }
  if ((action.kind == Kind::Set || action.kind == Kind::Select || action.kind == Kind::DblClick) &&
      action.control == "1000") {
    std::string wanted = action.value;
    if (!wanted.empty() && wanted[0] == '#') {
      const std::size_t index = static_cast<std::size_t>(std::atoi(wanted.c_str() + 1));
      if (index >= keys_.size()) {
        error = "no row " + wanted;
        return false;
      }
      wanted = keys_[index];
    }
    for (const std::string& key : keys_) {
      if (utf8EqualNoCase(key, wanted)) {
        key_ = key;
        plainLayer_.clear();
        if (action.kind == Kind::DblClick) ended_ = ok_ = true;
        return true;
      }
    }
    error = "no layer " + wanted + " in the list";
    return false;
  }
  if (action.kind == Kind::Set && action.control == "1001") {
    plainLayer_ = action.value;
    if (!plainLayer_.empty()) key_.clear();
    return true;
  }
  if (action.kind == Kind::Set && action.control == "1002") {
    current_ = isOn(action.value);
    return true;
  }
  error = "no control " + action.control + " for " + action.describe();
  return false;
}

}  // namespace ov::core

#include "platform/uikits/CommandBarTheme.h"

#include <memory>

#include "platform/base/Transcript.h"

namespace {

std::string& installedName() {
  static std::string name = "default";
  return name;
}

}  // namespace

void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* theme) {
  // Nothing draws with the theme here, and one made by a module must not
  // outlive the module's code: only its name is kept.
  const std::unique_ptr<CXTPPaintManager> taken(theme);
  installedName() = taken ? taken->GetThemeName() : std::string("default");
  ov::transcript().record(ov::TranscriptKind::Call, "command-bar theme " + installedName());
}

std::string CXTPPaintManager::GetCustomThemeName() { return installedName(); }

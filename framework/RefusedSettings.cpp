#include "framework/RefusedSettings.h"

namespace ov::fw {

void RefusedSettings::add(const std::string& section, const std::string& key, const std::string& text) {
  lines_ += "\n[" + section + "] " + key + "=" + text;
}

std::string RefusedSettings::message() const {
  return "Unzulässige Werte der Einstellungen wurden durch ihre Vorgabe ersetzt:" + lines_;
}

}  // namespace ov::fw

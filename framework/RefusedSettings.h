// Stored settings whose values no setting can hold (not a number, outside
// the key's range) are read as their keys' defaults. The reader collects
// them while it reads and says them all in one message, so the user learns
// which lines of the settings file or the drawing were not taken.
#pragma once

#include <string>

namespace ov::fw {

class RefusedSettings {
 public:
  // One refused key with the text it held.
  void add(const std::string& section, const std::string& key, const std::string& text);
  bool empty() const { return lines_.empty(); }
  // The message: its head, then one "[SECTION] KEY=value" line per key.
  std::string message() const;

 private:
  std::string lines_;
};

}  // namespace ov::fw

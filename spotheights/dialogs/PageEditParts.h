// What the files of the EDIT page (CPageEdit) share: its texts from the
// module's text file.
#pragma once

#include <string>

#include "spotheights/model/Texts.h"

namespace editpage {

inline std::string editText(const char* key, const char* def) { return moduleText("EDIT", key, def); }

inline std::string messageText(int index) {
  std::string text;
  return msgText(text, index);
}

}  // namespace editpage

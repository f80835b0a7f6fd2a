#include "images/photoshop/ComErrorReport.h"

#include <cstdio>

#include "images/ImageTexts.h"
#include "platform/win/Com.h"

namespace ov::images {

std::string comErrorText(const _com_error& error) {
  const std::string label = imageMessage("Error", "Error");
  char code[16];
  std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(error.Error()));
  std::string text = label + " " + code + ": " + error.ErrorMessage();
  if (!error.Source().empty() || !error.Description().empty()) {
    text += "\n" + imageMessage("ErrorSource", "Source") + ": " + error.Source() + "\n" +
            imageMessage("ErrorDescription", "Description") + ": " + error.Description();
  }
  return text;
}

void reportComError(const _com_error& error) { imageErrorBox(nullptr, comErrorText(error)); }

void reportUnknownException() {
  imageErrorBox(nullptr, imageMessage("UnknownException", "Unknown exception!!!"));
}

}  // namespace ov::images

/*
 * Turns a caught automation error into text and shows it; reportComError gets its message from
 * comErrorText, while an exception of unknown type gets one fixed text.
 */
#include "images/photoshop/ComErrorReport.h"

#include <cstdio>

#include "images/ImageTexts.h"
#include "platform/win/Com.h"

namespace ov::images {

std::string comErrorText(const ImageTexts& texts, const _com_error& error) {
  const std::string label = texts.message("Error", "Error");
  char code[16];
  // Through unsigned, a negative code such as E_FAIL prints as 80004005; eight digits and the
  // terminator fit the 16 bytes.
  std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(error.Error()));
  std::string text = label + " " + code + ": " + error.ErrorMessage();
  if (!error.Source().empty() || !error.Description().empty()) {
    text += "\n" + texts.message("ErrorSource", "Source") + ": " + error.Source() + "\n" +
            texts.message("ErrorDescription", "Description") + ": " + error.Description();
  }
  return text;
}

void reportComError(const ImageTexts& texts, const _com_error& error) {
  texts.errorBox(nullptr, comErrorText(texts, error));
}

void reportUnknownException(const ImageTexts& texts) {
  texts.errorBox(nullptr, texts.message("UnknownException", "Unknown exception!!!"));
}

}  // namespace ov::images

/*
 * Builds the text of one Script-Fu call piece by piece, and the list expression for the layer
 * names. A call needs begin, then its arguments, then end: begin("f"), a plain 3 and end give "(f
 * 3 )", outer quotes included.
 */
#include "images/gimp/ScriptFuCall.h"

namespace ov::images {

void ScriptFuCall::begin(std::string_view procedure) {
  text_ = "\"(";
  text_ += procedure;
  text_ += ' ';
}

bool ScriptFuCall::add(int kind, std::string_view value) {
  const bool textual = kind == kQuotedText || kind == kFilePath;
  if (textual && value.find('"') != std::string_view::npos) return false;
  switch (kind) {
    case kQuotedText:
      text_ += "\\\"";
      text_ += value;
      text_ += "\\\"";
      break;
    case kPlainValue:
      text_ += value;
      break;
    case kListStart:
      text_ += "'(";
      break;
    case kFilePath: {
      std::string path(value);
      // A backslash would start an escape inside a Scheme string, so C:\a becomes C:/a.
      for (char& c : path)
        if (c == '\\') c = '/';
      text_ += "\\\"" + path + "\\\"";
      break;
    }
    case kListEnd:
      text_ += ')';
      break;
    default:
      return false;
  }
  text_ += ' ';
  return true;
}

void ScriptFuCall::end() { text_ += ")\""; }

std::string gimpLayerListBytes(const std::vector<std::string>& layerNames) {
  std::string bytes = "(set! layers '(";
  for (const std::string& name : layerNames) {
    bytes += '"';
    for (char c : name) {
      if (c == '\\' || c == '"') bytes += '\\';
      bytes += c;
    }
    bytes += "\" ";
  }
  bytes += "))";
  return bytes;
}

}  // namespace ov::images

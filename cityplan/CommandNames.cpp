/*
 * Keeps one map from document pointer to command name, created on first use and shared by all
 * three functions. Entries outlive their documents unless forgetCommandName runs, and a reused
 * address would then inherit the old name.
 */
#include "cityplan/CommandNames.h"

#include <map>

#include "platform/cad/ed/Documents.h"

namespace ov::cityplan {

namespace {

std::map<const void*, std::string>& documentCommandNames() {
  static std::map<const void*, std::string> names;
  return names;
}

}  // namespace

std::string currentCommandName() { return documentCommandNames()[curDoc()]; }

void setCurrentCommandName(const std::string& registeredName) {
  const std::size_t colon = registeredName.find(':');
  documentCommandNames()[curDoc()] =
      colon == std::string::npos ? registeredName : registeredName.substr(colon + 1);
}

void forgetCommandName(const void* document) { documentCommandNames().erase(document); }

}  // namespace ov::cityplan

// The current command name of each document: the registered name of the
// function last dispatched there, without everything up to its first ':'.
// The product core receives it as the module key.
#pragma once

#include <string>

namespace ov::cityplan {

// The current document's name (an empty entry is made when there is none).
std::string currentCommandName();
void setCurrentCommandName(const std::string& registeredName);
// Forgets the entry of a document that is about to be destroyed.
void forgetCommandName(const void* document);

}  // namespace ov::cityplan

// How the image module reports an automation error caught in a command: the
// title line "Error <code>: <message>" and, when the failing object left
// them, its source and description.
#pragma once

#include <string>

class _com_error;

namespace ov::images {

class ImageTexts;

// "%s %x: %s" with the text of `Error`, the code in lower-case hexadecimal
// and the system's message for it; then "\n%s: %s\n%s: %s" with the source
// and the description when either is there.
std::string comErrorText(const ImageTexts& texts, const _com_error& error);

// Shows comErrorText in an error box without owner.
void reportComError(const ImageTexts& texts, const _com_error& error);
// Shows the text of `UnknownException` in an error box without owner.
void reportUnknownException(const ImageTexts& texts);

}  // namespace ov::images

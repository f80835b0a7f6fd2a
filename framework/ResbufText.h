// Small result-buffer helpers: finding an element of a chain by its type
// code and turning one element's value into text.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"

// The first element of the chain whose type code is code, or nullptr.
const resbuf* findResbuf(const resbuf* list, int code);
resbuf* findResbuf(resbuf* list, int code);

// The element's value as text by its type code: texts as they are, points as
// "%14.12lf,%14.12lf,%14.12lf", reals "%14.12lf", 16-bit integers "%d",
// 32-bit "%ld", an entity name as its two words, -3 as "EED". False and an
// empty text for every other code.
bool resbufToText(const resbuf* element, std::string& text);

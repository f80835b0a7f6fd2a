#include "platform/kernel/KbxInterface.h"

#include <cstring>

void KbxCopyText(char (&buffer)[kKbxTextUnits], const char* text) {
  std::size_t length = text ? std::strlen(text) : 0;
  if (length >= kKbxTextUnits) {
    length = kKbxTextUnits - 1;
    // Do not split a UTF-8 sequence: step back over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

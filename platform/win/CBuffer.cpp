#include "platform/win/CBuffer.h"

#include <algorithm>
#include <cstring>

namespace ov {

std::size_t utf8FitLength(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t n = maxBytes;
  // Back off continuation bytes: the byte at n must start a character.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::size_t copyToBuffer(std::string_view text, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return 0;
  const std::size_t n = utf8FitLength(text, size - 1);
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

std::size_t copyListToBuffer(const std::vector<std::string>& items, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t pos = 0;
  for (const std::string& item : items) {
    if (pos + item.size() + 1 > size - 1) {
      // Cut: what fits of this item before the two closing NULs, which take
      // the buffer's last two bytes at the latest.
      const std::size_t room = pos < size - 2 ? size - 2 - pos : 0;
      const std::size_t n = utf8FitLength(item, room);
      if (n) std::memcpy(buffer + pos, item.data(), n);
      const std::size_t end = std::min(pos + n, size - 2);
      buffer[end] = '\0';
      buffer[end + 1] = '\0';
      return size - 2;
    }
    if (!item.empty()) std::memcpy(buffer + pos, item.data(), item.size());
    pos += item.size();
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  if (pos == 0) buffer[1] = '\0';  // an empty list reads as "\0\0"
  return pos;
}

}  // namespace ov

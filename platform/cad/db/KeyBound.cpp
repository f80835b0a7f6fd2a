#include "platform/cad/db/KeyBound.h"

#include <cstdint>
#include <cstring>

namespace ov::db {

namespace {

unsigned char upper(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 32) : b;
}

bool isAscii(std::string_view key) {
  std::uint64_t bytes = 0;
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + i, 8);
    bytes |= word;
  }
  for (; i < key.size(); ++i) bytes |= static_cast<unsigned char>(key[i]);
  return (bytes & 0x8080808080808080ull) == 0;
}

// a after b (both ASCII): longer, or as long and greater letter by letter
// upper-cased. Keys mostly share a long start with the greatest, passed
// over eight bytes at a time before the letters are compared one by one.
bool after(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() > b.size();
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    std::uint64_t wordA = 0, wordB = 0;
    std::memcpy(&wordA, a.data() + i, 8);
    std::memcpy(&wordB, b.data() + i, 8);
    if (wordA != wordB) break;
  }
  for (; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const unsigned char ua = upper(a[i]), ub = upper(b[i]);
    if (ua != ub) return ua > ub;
  }
  return false;
}

}  // namespace

void KeyBound::note(std::string_view key) {
  if (!ascii_) return;
  if (!isAscii(key)) {
    forget();
    return;
  }
  if (after(key, greatest_)) greatest_.assign(key);
}

void KeyBound::noteNotBeyond(std::string_view key) {
  if (ascii_ && !isAscii(key)) forget();
}

void KeyBound::forget() {
  // A key in other letters may equal an ASCII key of another length (bytes
  // that read as an ASCII letter): from now on nothing is known.
  ascii_ = false;
  std::string().swap(greatest_);
}

bool KeyBound::beyond(std::string_view key) const {
  // Most keys asked for are held, and not after the greatest: the check for
  // other letters comes last.
  return ascii_ && key.size() >= greatest_.size() && after(key, greatest_) && isAscii(key);
}

}  // namespace ov::db

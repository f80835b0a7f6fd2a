// Deterministic damage for the fuzz tests: from a good file, a corpus of
// truncated and corrupted copies (cut files, flipped bytes, swapped and lost
// lines, huge numbers, wrong group codes, overlong lines).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ov::test {

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// count damaged copies of good; the same seed gives the same corpus.
inline std::vector<std::string> dxfMutations(const std::string& good, int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const std::vector<std::string> lines = splitLines(good);
  static const char* const kWrongCodes[] = {"abc", "5000", "-7",   "1071", "330",
                                            "0",   "10",   " 1 0", "",     "2147483648"};
  static const char* const kBadValues[] = {
      "1e400",   "99999999999999999999", "-1e308", "nan",    "inf", "0x10",    "",
      "   ",     "FFFFFFFFFFFFFFFFFF",   "1.5.5",  "-32769", "EOF", "SECTION", "ENDSEC",
      "\xC3\x28"};
  std::vector<std::string> out;
  out.reserve(count);
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> l = lines;
    std::string text;
    switch (i % 8) {
      case 0:  // cut anywhere, also mid-line
        text = good.substr(0, pick(good.size()));
        break;
      case 1: {  // flipped bytes
        text = good;
        for (int k = 0; k < 4 && !text.empty(); ++k)
          text[pick(text.size())] ^= static_cast<char>(1 << pick(8));
        break;
      }
      case 2:  // swapped neighbouring lines
        if (l.size() > 2) std::swap(l[pick(l.size() - 1)], l[l.size() > 1 ? pick(l.size() - 1) + 1 : 0]);
        text = joinLines(l);
        break;
      case 3:  // a value line replaced by a huge or malformed number
        if (l.size() > 1)
          l[(pick(l.size() / 2) * 2 + 1) % l.size()] = kBadValues[pick(std::size(kBadValues))];
        text = joinLines(l);
        break;
      case 4:  // a code line replaced by a wrong code
        if (!l.empty()) l[(pick(l.size() / 2) * 2) % l.size()] = kWrongCodes[pick(std::size(kWrongCodes))];
        text = joinLines(l);
        break;
      case 5:  // a lost line (everything after is off by one) or a lost pair
        if (!l.empty()) {
          const std::size_t at = pick(l.size());
          const std::size_t end = std::min(l.size(), at + 1 + rng() % 2);
          l.erase(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(end));
        }
        text = joinLines(l);
        break;
      case 6:  // a repeated block of lines
        if (l.size() > 4) {
          const std::size_t at = pick(l.size() - 4);
          l.insert(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(at),
                   l.begin() + static_cast<long>(at + 4));
        }
        text = joinLines(l);
        break;
      default:  // an overlong line, or a pair with a strange code among good ones
        if (!l.empty()) {
          const std::size_t at = (pick(l.size() / 2) * 2) % l.size();
          const std::size_t valueLine = at + 1 < l.size() ? at + 1 : at;
          if (rng() % 2)
            l[valueLine] = std::string(70000, 'x');
          else
            l.insert(l.begin() + static_cast<long>(at), {std::to_string(static_cast<int>(pick(1100))), "7"});
        }
        text = joinLines(l);
        break;
    }
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace ov::test

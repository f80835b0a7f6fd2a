#include "platform/cad/dxf/DxfTagReader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win/CodePage.h"

namespace ov {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A piece of outside text safe to quote in a message.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  const std::size_t n = s.size() < 24 ? s.size() : 24;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  if (n < s.size()) out += "...";
  return out + "\"";
}

// Some writers put a '+' before positive numbers; from_chars does not take it.
std::string_view numberText(std::string_view s) {
  s = trimmed(s);
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

// Plain decimals ("-850.586", "12", "0.064") as files mostly give them:
// when their digits (at most 16) make an integer of at most 2^53, integer
// and power of ten are exact doubles and one
// division rounds their quotient as the full conversion does. Others
// answer false and take the full conversion.
bool parsePlainDecimal(std::string_view s, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
  constexpr std::ptrdiff_t kMostDigits = 16;
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Digits past the most taken only make the answer false: the sum may
  // wrap meanwhile.
  std::uint64_t digits = 0;
  const char* const first = p;
  unsigned d;
  while (p != end && (d = static_cast<unsigned>(*p - '0')) < 10) {
    digits = digits * 10 + d;
    ++p;
  }
  const std::ptrdiff_t whole = p - first;
  if (whole == 0 || whole > kMostDigits) return false;
  std::ptrdiff_t decimals = 0;
  if (p != end && *p == '.') {
    const char* const point = ++p;
    while (p != end && (d = static_cast<unsigned>(*p - '0')) < 10) {
      digits = digits * 10 + d;
      ++p;
    }
    decimals = p - point;
    if (decimals == 0 || whole + decimals > kMostDigits) return false;
  }
  if (p != end || digits > (std::uint64_t{1} << 53)) return false;
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// The plain decimals of at most eight characters after their sign
// ("452.323", "-0.064"), as surveys give coordinates, from one load of
// eight bytes: bytesEnd is where the bytes the text lies in end (the bytes
// after the text are read but not used). The answers of parsePlainDecimal.
bool parseShortDecimal(std::string_view s, const char* bytesEnd, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  const char* p = s.data();
  std::size_t n = s.size();
  const bool negative = n != 0 && *p == '-';
  if (negative) {
    ++p;
    --n;
  }
  if (n == 0 || n > 8 || bytesEnd - p < 8) return false;
  // The low n bytes of a word (byte k of the text is byte k of the word).
  const auto low = [](std::size_t bytes) {
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  };
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  // The first '.' (the lowest flagged byte is exact), taken out of the
  // digits; a second one fails as a digit below.
  const std::uint64_t x = word ^ (kOnes * '.');
  const std::uint64_t points = (x - kOnes) & ~x & kHighs & low(n);
  std::size_t digits = n, decimals = 0;
  if (points) {
    const auto at = static_cast<std::size_t>(std::countr_zero(points) / 8);
    if (at == 0 || at + 1 == n) return false;  // a digit before and after it
    word = (word & low(at)) | ((word >> 8) & ~low(at));
    digits = n - 1;
    decimals = n - 1 - at;
  }
  // Every byte a digit: none below '0' (borrow) or above '9' (carry). A
  // borrow or carry only moves to higher bytes, so bytes past the digits
  // cannot spoil the test of the digits.
  const std::uint64_t v = word - kOnes * '0';
  if (((v + kOnes * 0x76) | v) & kHighs & low(digits)) return false;
  // The digits as an integer, pairs, quads and the eight at once, the
  // first digit the highest; right-aligned, the bytes before are zeros.
  std::uint64_t a = (v & low(digits)) << (8 * (8 - digits));
  a = (a * 10 + (a >> 8)) & 0x00FF00FF00FF00FFULL;
  a = (a * 100 + (a >> 16)) & 0x0000FFFF0000FFFFULL;
  a = (a * 10000 + (a >> 32)) & 0x00000000FFFFFFFFULL;
  const double magnitude = static_cast<double>(a) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// An integer as files mostly give it: blanks before it (16-bit values are
// right-aligned), a '-', at most 18 digits and nothing after them. Others
// answer false and take the full conversion.
bool parsePlainInteger(std::string_view s, std::int64_t& value) {
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p != end && *p == ' ') ++p;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  if (p == end || end - p > 18) return false;
  std::int64_t n = 0;
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    if (d >= 10) return false;
    n = n * 10 + static_cast<std::int64_t>(d);
  }
  value = negative ? -n : n;
  return true;
}

bool parseDouble(std::string_view s, double& value) {
  if (s.empty()) return false;
  if (parsePlainDecimal(s, value)) return true;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(value);
}

// A code line as files write it: blanks, the digits of a group code (a
// minus sign before them), blanks. Anything else is left to the full parse,
// which also names what is wrong.
bool plainCode(std::string_view line, int& code) {
  // Most code lines are three columns, the code right-aligned ("  0",
  // " 10", "330"), or four digits ("1001"); the rest take the loop below.
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
  if (line.size() == 3 && digit(line[2]) < 10) {
    const unsigned d2 = digit(line[2]);
    if (line[0] == ' ' && line[1] == ' ') {
      code = static_cast<int>(d2);
      return true;
    }
    if (line[0] == ' ' && digit(line[1]) < 10) {
      code = static_cast<int>(digit(line[1]) * 10 + d2);
      return true;
    }
    if (digit(line[0]) < 10 && digit(line[1]) < 10) {
      code = static_cast<int>(digit(line[0]) * 100 + digit(line[1]) * 10 + d2);
      return true;
    }
  } else if (line.size() == 4 && digit(line[0]) < 10 && digit(line[1]) < 10 && digit(line[2]) < 10 &&
             digit(line[3]) < 10) {
    const int value =
        static_cast<int>(digit(line[0]) * 1000 + digit(line[1]) * 100 + digit(line[2]) * 10 + digit(line[3]));
    if (!isDxfGroupCode(value)) return false;
    code = value;
    return true;
  }
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p != end && isBlank(*p)) ++p;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const digits = p;
  int value = 0;
  while (p != end && p - digits < 4 && static_cast<unsigned>(*p - '0') < 10)
    value = value * 10 + (*p++ - '0');
  if (p == digits) return false;
  while (p != end && isBlank(*p)) ++p;
  if (p != end) return false;
  if (negative) value = -value;
  if (!isDxfGroupCode(value)) return false;
  code = value;
  return true;
}

// "AC1015" -> 1015; 0 when the text is not a version.
int versionNumber(std::string_view v) {
  v = trimmed(v);
  if (v.size() != 6 || v[0] != 'A' || v[1] != 'C') return 0;
  int n = 0;
  auto [ptr, ec] = std::from_chars(v.data() + 2, v.data() + 6, n);
  return (ec == std::errc() && ptr == v.data() + 6) ? n : 0;
}

}  // namespace

DxfTagReader::DxfTagReader(std::string_view bytes, DxfNotes& notes) : bytes_(bytes), notes_(notes) {
  if (bytes_.size() >= 3 && std::memcmp(bytes_.data(), "\xEF\xBB\xBF", 3) == 0) {
    pos_ = 3;
    encoding_ = DxfEncoding::Utf8;
  }
}

DxfTagReader::DxfTagReader(std::string_view bytes, DxfNotes& notes, const Mark& from, std::size_t end)
    : bytes_(bytes.substr(0, end)), notes_(notes), part_(true), encoding_(from.encoding) {
  pos_ = from.pos < bytes_.size() ? from.pos : bytes_.size();
  lineNo_ = from.line;
}

// Read twice per group: kept inline, its rare failure out of the way.
[[gnu::always_inline]] inline bool DxfTagReader::nextLine(std::string_view& line) {
  if (pos_ >= bytes_.size()) return false;
  const char* start = bytes_.data() + pos_;
  const std::size_t rest = bytes_.size() - pos_;
  // Most lines of a file are a few bytes long: their ends are looked for
  // eight bytes at a time, longer lines' with memchr.
  static_assert(std::endian::native == std::endian::little);
  constexpr std::size_t kShortLine = 32;
  const char* nl = nullptr;
  std::size_t i = 0;
  for (; i + 8 <= rest && i < kShortLine; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, start + i, 8);
    // A byte of x is 0 where the word holds '\n'; the lowest flagged byte
    // is the first such one (bytes of a little-endian word, low first).
    const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0AULL;
    const std::uint64_t found = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
    if (found) {
      nl = start + i + static_cast<std::size_t>(std::countr_zero(found) / 8);
      break;
    }
  }
  if (!nl && i < rest) nl = static_cast<const char*>(std::memchr(start + i, '\n', rest - i));
  std::size_t len = nl ? static_cast<std::size_t>(nl - start) : rest;
  pos_ += nl ? len + 1 : len;
  ++lineNo_;
  if (len > 0 && start[len - 1] == '\r') --len;
  if (len > kMaxValueLength) throwOverlongLine(len);
  line = std::string_view(start, len);
  return true;
}

void DxfTagReader::throwOverlongLine(std::size_t length) const {
  throw DxfError(lineNo_, "line of " + std::to_string(length) + " bytes is longer than any DXF group allows");
}

bool DxfTagReader::onlyBlanksLeft() const {
  for (std::size_t i = pos_; i < bytes_.size(); ++i) {
    const char c = bytes_[i];
    if (!isBlank(c) && c != '\r' && c != '\n' && c != '\0' && c != '\x1A') return false;
  }
  return true;
}

void DxfTagReader::setPassed(Passed passed) {
  passed_ = std::move(passed);
  passedFrom_ = pos_;
  nextPassed_ = passed_ ? pos_ + kPassedStep : static_cast<std::size_t>(-1);
}

void DxfTagReader::keepPassed(bool keep) {
  keepPassed_ = keep;
  if (!keep) passedFrom_ = std::max(passedFrom_, groupStart_);
}

void DxfTagReader::seek(std::size_t pos, int line) {
  pos_ = pos < bytes_.size() ? pos : bytes_.size();
  lineNo_ = line;
  groupStart_ = pos_;
  hasBack_ = false;
  hasRawBack_ = false;
  // The bytes before pos were passed by the reader that reached it.
  keepPassed_ = false;
  passedFrom_ = pos_;
  if (passed_) nextPassed_ = pos_ + kPassedStep;
}

void DxfTagReader::tellPassed() {
  // The group read before this one may still be put back: its bytes stay.
  const std::size_t to = groupStart_;
  if (to > passedFrom_ && !keepPassed_) passed_(passedFrom_, to);
  passedFrom_ = to;
  nextPassed_ = pos_ + kPassedStep;
}

bool DxfTagReader::readRaw(RawTag& raw) {
  if (pos_ >= nextPassed_) [[unlikely]]
    tellPassed();
  groupStart_ = pos_;
  int code = 0;
  // Most code lines are three or four columns ending in LF: taken without
  // the search for the line's end.
  const char* const at = bytes_.data() + pos_;
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
  const bool room = bytes_.size() - pos_ >= 8;
  if (room && at[3] == '\n' && digit(at[2]) < 10 && (at[1] == ' ' ? at[0] == ' ' : digit(at[1]) < 10) &&
      (at[0] == ' ' || digit(at[0]) < 10)) {
    // "  0", " 10", "330"
    code = static_cast<int>(digit(at[2]) + (at[1] == ' ' ? 0 : digit(at[1]) * 10) +
                            (at[0] == ' ' ? 0 : digit(at[0]) * 100));
    pos_ += 4;
    raw.line = ++lineNo_;
  } else if (room && at[4] == '\n' && at[0] == '1' && digit(at[1]) == 0 && digit(at[2]) < 8 &&
             digit(at[3]) < 10 && (at[2] != '7' || at[3] <= '1')) {
    // 1000 to 1071: extended data
    code = 1000 + static_cast<int>(digit(at[2]) * 10 + digit(at[3]));
    pos_ += 5;
    raw.line = ++lineNo_;
  } else {
    std::string_view codeLine;
    if (!nextLine(codeLine)) return false;
    raw.line = lineNo_;
    if (!plainCode(codeLine, code)) {
      code = parseCode(codeLine, raw.line);
      if (code == kEndOfGroups) return false;
    }
  }
  raw.code = code;
  if (!nextLine(raw.value)) {
    // A part read again ends where a group begins, unless it runs to the
    // end of the bytes: the reader of the whole noted that end.
    if (!part_)
      notes_.add(raw.line, "file ends after group code " + std::to_string(code) + " without its value");
    return false;
  }
  return true;
}

int DxfTagReader::parseCode(std::string_view codeLine, int line) {
  const std::string_view text = trimmed(codeLine);
  if (text.empty()) {
    if (onlyBlanksLeft()) {
      pos_ = bytes_.size();
      return kEndOfGroups;
    }
    throw DxfError(line, "group code expected, found an empty line");
  }
  int code = 0;
  const std::string_view number = numberText(text);
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
  if (ec != std::errc() || ptr != number.data() + number.size())
    throw DxfError(line, "group code expected, found " + quoted(text));
  if (!isDxfGroupCode(code)) throw DxfError(line, "invalid group code " + std::to_string(code));
  return code;
}

// Both once per group: kept inline.
[[gnu::always_inline]] inline bool DxfTagReader::nextRaw(RawTag& raw) {
  if (hasRawBack_) {
    hasRawBack_ = false;
    raw = rawBack_;
    return true;
  }
  return readRaw(raw);
}

void DxfTagReader::pushBack(DxfTag tag) {
  back_ = std::move(tag);
  hasBack_ = true;
}

[[gnu::always_inline]] inline bool DxfTagReader::nextGroup(RawTag& raw) {
  if (done_) return false;
  if (nextRaw(raw)) return true;
  done_ = true;
  if (!part_) notes_.add(lineNo_, "file ends without an EOF group");
  return false;
}

// Once per group: kept inline.
[[gnu::always_inline]] inline void DxfTagReader::fill(const RawTag& raw, DxfTag& tag) {
  tag.code = raw.code;
  tag.line = raw.line;
  tag.kind = kinds_[raw.code + 5];  // the reader hands out group codes only
  tag.dims = 0;
  tag.v = {0, 0, 0};
  tag.integer = 0;
  tag.text.clear();
  typeValue(raw, tag);
  if (tag.code == 0 && tag.text == "EOF") {
    sawEof_ = true;
    done_ = true;
  }
  // Only a header variable's name and the value after it matter there.
  if (tag.code == 9 || pendingHeaderVar_ != 0) watchHeader(tag);
}

bool DxfTagReader::next(DxfTag& tag) {
  if (hasBack_) {
    hasBack_ = false;
    tag = std::move(back_);
    return true;
  }
  RawTag raw;
  if (!nextGroup(raw)) return false;
  fill(raw, tag);
  return true;
}

bool DxfTagReader::nextStructure(DxfTag& tag) {
  if (hasBack_) {
    hasBack_ = false;
    tag = std::move(back_);
    if (tag.code == 0) return true;
  }
  RawTag raw;
  do {
    if (!nextGroup(raw)) return false;
  } while (raw.code != 0);
  fill(raw, tag);
  return true;
}

namespace {

// Where "SEC" (of SECTION and ENDSEC) or "EOF" next stands in bytes at or
// after from; npos when nowhere.
std::size_t findBoundaryName(std::string_view bytes, std::size_t from) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = from;
#if defined(__SSE2__)
  // Sixteen places at a time, each with the two bytes after it.
  const __m128i s = _mm_set1_epi8('S'), e = _mm_set1_epi8('E'), c = _mm_set1_epi8('C');
  const __m128i o = _mm_set1_epi8('O'), f = _mm_set1_epi8('F');
  for (; i + 18 <= size; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 2));
    const __m128i sec =
        _mm_and_si128(_mm_cmpeq_epi8(a, s), _mm_and_si128(_mm_cmpeq_epi8(b, e), _mm_cmpeq_epi8(d, c)));
    const __m128i eof =
        _mm_and_si128(_mm_cmpeq_epi8(a, e), _mm_and_si128(_mm_cmpeq_epi8(b, o), _mm_cmpeq_epi8(d, f)));
    const int hits = _mm_movemask_epi8(_mm_or_si128(sec, eof));
    if (hits) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
  }
#endif
  for (; i + 3 <= size; ++i) {
    if (std::memcmp(data + i, "SEC", 3) == 0 || std::memcmp(data + i, "EOF", 3) == 0) return i;
  }
  return std::string_view::npos;
}

// The number of line ends in bytes[from, to).
std::size_t countLineEnds(std::string_view bytes, std::size_t from, std::size_t to) {
  const char* const data = bytes.data();
  std::size_t n = 0;
  std::size_t i = from;
#if defined(__SSE2__)
  // Per byte lane a count (a match is -1, subtracted), summed up before a
  // lane can overflow.
  const __m128i nl = _mm_set1_epi8('\n');
  while (i + 16 <= to) {
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && i + 16 <= to; ++k, i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(a, nl));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < to; ++i) n += data[i] == '\n';
  return n;
}

// The start of the line that holds bytes[at], not before from.
std::size_t lineStartOf(std::string_view bytes, std::size_t from, std::size_t at) {
  if (at <= from) return from;
  const void* nl = memrchr(bytes.data() + from, '\n', at - from);
  return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data()) + 1 : from;
}

// A line's text as the reader takes it: without its end and one CR
// before it.
std::string_view lineAt(std::string_view bytes, std::size_t start) {
  const void* nl = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
  std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
  if (end > start && bytes[end - 1] == '\r') --end;
  return bytes.substr(start, end - start);
}

}  // namespace

bool DxfTagReader::nextSectionBoundary(DxfTag& tag) {
  if (hasBack_ || hasRawBack_ || done_ || !searchBoundaries_) return nextStructure(tag);
  // Every group is two lines, so from here (between two groups) a line is
  // a code line when an even number of lines lie before it.
  const std::size_t from = pos_;
  std::size_t counted = from;  // line ends counted up to here
  std::size_t lines = 0;
  std::size_t at = from;
  while ((at = findBoundaryName(bytes_, at)) != std::string_view::npos) {
    const std::size_t start = lineStartOf(bytes_, from, at);
    at = start + lineAt(bytes_, start).size() + 1;  // on with the next line
    const std::string_view name = trimmed(lineAt(bytes_, start));
    if (name != "ENDSEC" && name != "SECTION" && name != "EOF") continue;
    lines += countLineEnds(bytes_, counted, start);
    counted = start;
    int code = 0;
    // A name where a code line stands stops a reader of every group: the
    // groups are read one by one to meet it (and say why) where they do.
    // So does a code line in another form than the plain one.
    if (lines % 2 == 0 || !plainCode(lineAt(bytes_, lineStartOf(bytes_, from, start - 1)), code)) {
      searchBoundaries_ = false;
      return nextStructure(tag);
    }
    if (code != 0) continue;
    pos_ = lineStartOf(bytes_, from, start - 1);
    lineNo_ += static_cast<int>(lines - 1);
    RawTag raw;
    if (!nextGroup(raw)) return false;
    fill(raw, tag);
    return true;
  }
  searchBoundaries_ = false;
  return nextStructure(tag);
}

double DxfTagReader::parseReal(const RawTag& raw, std::string_view text) {
  double value = 0;
  const char* const bytesEnd = bytes_.data() + bytes_.size();
  // Most values are plain decimals without blanks around them; those of up
  // to eight bytes are looked up first among those read lately (the same
  // text is the same value).
  const std::size_t n = text.size();
  if (n - 1 < 8 && bytesEnd - text.data() >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data(), 8);
    static_assert(std::endian::native == std::endian::little);
    word &= ~std::uint64_t{0} >> (64 - 8 * n);
    // Made on the first real: most readers of a file's sections read none.
    if (!knownReals_) [[unlikely]]
      knownReals_ = std::make_unique<KnownReal[]>(std::size_t{1} << kKnownRealBits);
    KnownReal& known = knownReals_[((word ^ n) * 0x9E3779B97F4A7C15ull) >> (64 - kKnownRealBits)];
    if (known.text == word && known.length == n) return known.value;
    if (parseShortDecimal(text, bytesEnd, value)) {
      known = KnownReal{word, value, n};
      return value;
    }
  } else if (parseShortDecimal(text, bytesEnd, value)) {
    return value;
  }
  if (parsePlainDecimal(text, value) || parseDouble(numberText(text), value)) return value;
  notes_.add(raw.line, "invalid real " + quoted(trimmed(text)) + " at group code " +
                           std::to_string(raw.code) + "; 0 used");
  return 0;
}

void DxfTagReader::readPoint(const RawTag& raw, DxfTag& tag) {
  tag.v[0] = parseReal(raw, raw.value);
  tag.dims = 2;
  RawTag y;
  const bool more = nextRaw(y);
  if (!more || y.code != raw.code + 10) {
    notes_.add(raw.line,
               "point at group code " + std::to_string(raw.code) + " lacks its y coordinate; 0 used");
    if (more) {
      rawBack_ = y;
      hasRawBack_ = true;
    }
    return;
  }
  tag.v[1] = parseReal(y, y.value);
  RawTag z;
  if (!nextRaw(z)) return;
  if (z.code != raw.code + 20) {
    rawBack_ = z;
    hasRawBack_ = true;
    return;
  }
  tag.v[2] = parseReal(z, z.value);
  tag.dims = 3;
}

// An integer's value line in a form other than the plain one: with a '+',
// blanks after it, written as a real, or damaged (noted, 0 used).
void DxfTagReader::integerValue(const RawTag& raw, std::int64_t& value) {
  auto code = [&raw] { return std::to_string(raw.code); };  // for notes only
  const std::string_view text = numberText(raw.value);
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
    double real = 0;
    if (parseDouble(text, real) && real == std::trunc(real) && std::fabs(real) < 9.2e18) {
      value = static_cast<std::int64_t>(real);
      notes_.remark(raw.line, "integer written as real at group code " + code());
    } else {
      notes_.add(raw.line,
                 "invalid integer " + quoted(trimmed(raw.value)) + " at group code " + code() + "; 0 used");
      value = 0;
    }
  }
}

void DxfTagReader::typeValue(const RawTag& raw, DxfTag& tag) {
  auto code = [&raw] { return std::to_string(raw.code); };  // for notes only
  switch (tag.kind) {
    case DxfKind::String: {
      std::string_view value = raw.value;
      if (raw.code == 0 || raw.code == 100) value = trimmed(value);  // structure names
      bool repaired = false;
      dxfDecodeText(value, encoding_, tag.text, &repaired);
      if (repaired) notes_.add(raw.line, "text is not valid UTF-8; read as Windows-1252");
      return;
    }
    case DxfKind::Real:
      tag.v[0] = parseReal(raw, raw.value);
      return;
    case DxfKind::Point:
      readPoint(raw, tag);
      return;
    case DxfKind::Handle: {
      std::uint64_t h = 0;
      if (!dxfParseHandle(raw.value, h))
        notes_.add(raw.line, "invalid handle " + quoted(trimmed(raw.value)) + " at group code " + code() +
                                 "; null handle used");
      tag.integer = static_cast<std::int64_t>(h);
      return;
    }
    case DxfKind::Binary: {
      const std::string_view hex = trimmed(raw.value);
      bool ok = hex.size() % 2 == 0;
      for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) ok = false;
      if (ok) {
        tag.text.assign(hex);
        for (char& c : tag.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      } else {
        notes_.add(raw.line, "invalid binary data at group code " + code() + "; dropped");
      }
      return;
    }
    case DxfKind::Int16:
    case DxfKind::Int32:
    case DxfKind::Int64:
      break;
  }

  std::int64_t value = 0;
  if (!parsePlainInteger(raw.value, value)) integerValue(raw, value);
  std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  std::int64_t unsignedMax = hi;
  if (tag.kind == DxfKind::Int16) {
    lo = -32768;
    hi = 32767;
    unsignedMax = 65535;
  } else if (tag.kind == DxfKind::Int32) {
    lo = std::numeric_limits<std::int32_t>::min();
    hi = std::numeric_limits<std::int32_t>::max();
    unsignedMax = std::numeric_limits<std::uint32_t>::max();
  }
  if (value > hi && value <= unsignedMax) {
    value -= unsignedMax + 1;  // written unsigned
  } else if (value < lo || value > hi) {
    notes_.add(raw.line,
               "integer " + std::to_string(value) + " out of range at group code " + code() + "; clamped");
    value = value < lo ? lo : hi;
  }
  tag.integer = value;
}

void DxfTagReader::watchHeader(const DxfTag& tag) {
  const int pending = pendingHeaderVar_;
  pendingHeaderVar_ = 0;
  if (tag.code == 9) {
    if (tag.text == "$ACADVER") pendingHeaderVar_ = 1;
    if (tag.text == "$DWGCODEPAGE") pendingHeaderVar_ = 2;
    return;
  }
  if (pending == 1 && tag.code == 1) {
    version_ = std::string(trimmed(tag.text));
    const int number = versionNumber(version_);
    if (number == 0) {
      notes_.remark(tag.line, "unknown drawing version " + quoted(version_));
      return;
    }
    if (encoding_ == DxfEncoding::Auto) encoding_ = number >= 1021 ? DxfEncoding::Utf8 : DxfEncoding::Cp1252;
    return;
  }
  if (pending == 2 && tag.code == 3 && encoding_ != DxfEncoding::Utf8 &&
      utf8CompareNoCase(trimmed(tag.text), "ANSI_1252") != 0) {
    notes_.remark(tag.line, "code page " + quoted(tag.text) + " is read as Windows-1252");
  }
}

}  // namespace ov

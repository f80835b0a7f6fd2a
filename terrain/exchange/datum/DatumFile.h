// The datum file datum.csv: one datum per line, fields separated by ";",
// of which the first eleven are used (name, a second text, numbers, the
// fifth a scale difference in parts per million). Knows the text only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov::terrain {

struct DatumRecord {
  std::string name;
  std::string text2;
  double value3 = 0.0;
  double value4 = 0.0;
  double scale = 1.0;  // 1 + field 5 x 1e-6
  double value6 = 0.0, value7 = 0.0, value8 = 0.0, value9 = 0.0, value10 = 0.0, value11 = 0.0;
};

inline constexpr std::size_t kMaxDatums = 999;
inline constexpr std::size_t kMaxDatumFields = 20;
inline constexpr std::size_t kMaxDatumFieldLength = 999;
inline constexpr std::size_t kMaxDatumLineLength = 1999;

// The datums of the file's bytes in file order: lines of fewer than 10
// characters or with 10 fields or fewer are skipped; a line counts with its
// first 1999 characters, a field with its first 999; datums past the 999th
// are left out. A number field is 0 when empty, else it must be wholly a
// finite number: a line with any other number field is left out too, with
// a message naming the line and the field added to refused (when given).
std::vector<DatumRecord> parse_datum_text(std::string_view bytes,
                                          std::vector<std::string>* refused = nullptr);

}  // namespace ov::terrain

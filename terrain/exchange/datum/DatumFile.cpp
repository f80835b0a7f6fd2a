#include "terrain/exchange/datum/DatumFile.h"

#include <cstdlib>

namespace ov::terrain {
namespace {

// As atof: leading blanks skipped, the number up to the first character
// that cannot continue it, 0 without a number.
double number_of(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < kMaxDatumFields) {
    const std::size_t end = line.find(';', start);
    fields.emplace_back(
        line.substr(start, std::min(end, line.size()) - start).substr(0, kMaxDatumFieldLength));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

}  // namespace

std::vector<DatumRecord> parse_datum_text(std::string_view bytes) {
  std::vector<DatumRecord> datums;
  while (!bytes.empty() && datums.size() < kMaxDatums) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    // The line end belongs to the last field and is cut off.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, kMaxDatumLineLength);
    if (line.size() < 10) continue;
    const std::vector<std::string> f = fields_of(line);
    if (f.size() <= 10) continue;
    DatumRecord d;
    d.name = f[0];
    d.text2 = f[1];
    d.value3 = number_of(f[2]);
    d.value4 = number_of(f[3]);
    d.scale = 1.0 + number_of(f[4]) * 1e-6;
    d.value6 = number_of(f[5]);
    d.value7 = number_of(f[6]);
    d.value8 = number_of(f[7]);
    d.value9 = number_of(f[8]);
    d.value10 = number_of(f[9]);
    d.value11 = number_of(f[10]);
    datums.push_back(std::move(d));
  }
  return datums;
}

}  // namespace ov::terrain

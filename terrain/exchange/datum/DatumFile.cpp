/*
 * Turns semicolon-separated text into datum records, one line at a time. Each line is cut to its
 * limit and split into fields, then fields 3 to 11 are converted to numbers. Only a line whose
 * numbers all convert becomes a record. Short lines drop out silently, while a bad number can
 * leave a message for the caller.
 */
#include "terrain/exchange/datum/DatumFile.h"

#include <optional>

#include "terrain/tin/NumberText.h"

namespace ov::terrain {
namespace {

constexpr const char* kBlanks = " \t";

// A field's number: 0 for an empty field, else the whole field read as a
// finite number; none for any other text.
std::optional<double> number_of(const std::string& field) {
  if (field.find_first_not_of(kBlanks) == std::string::npos) return 0.0;
  return read_whole_number(field.c_str());
}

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

std::vector<DatumRecord> parse_datum_text(std::string_view bytes, std::vector<std::string>* refused) {
  std::vector<DatumRecord> datums;
  for (int line_number = 1; !bytes.empty() && datums.size() < kMaxDatums; ++line_number) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    // The line end belongs to the last field and is cut off.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, kMaxDatumLineLength);
    // The shortest line with 11 fields is ten semicolons, exactly 10 characters; it gives a record
    // with empty texts, zeros and scale 1.
    if (line.size() < 10) continue;
    const std::vector<std::string> f = fields_of(line);
    if (f.size() <= 10) continue;
    double values[9] = {};
    int bad_field = 0;
    // values[i] is field i + 3 counted from 1, so a bad_field of 0 can mean that none failed; the
    // first bad field ends the loop.
    for (int i = 0; i < 9 && !bad_field; ++i) {
      const std::optional<double> value = number_of(f[i + 2]);
      if (value)
        values[i] = *value;
      else
        bad_field = i + 3;
    }
    if (bad_field) {
      if (refused)
        refused->push_back("datum.csv, Zeile " + std::to_string(line_number) + ": Feld " +
                           std::to_string(bad_field) + " ist keine Zahl, das Datum " + f[0] + " fehlt.");
      continue;
    }
    DatumRecord d;
    d.name = f[0];
    d.text2 = f[1];
    d.value3 = values[0];
    d.value4 = values[1];
    // A fifth field of 8.5 gives 1.0000085, an empty one exactly 1.
    d.scale = 1.0 + values[2] * 1e-6;
    d.value6 = values[3];
    d.value7 = values[4];
    d.value8 = values[5];
    d.value9 = values[6];
    d.value10 = values[7];
    d.value11 = values[8];
    datums.push_back(std::move(d));
  }
  return datums;
}

}  // namespace ov::terrain

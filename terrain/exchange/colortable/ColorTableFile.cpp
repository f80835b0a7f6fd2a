#include "terrain/exchange/colortable/ColorTableFile.h"

#include <unordered_map>

#include "terrain/exchange/colortable/ColorSeries.h"

namespace ov::terrain {

std::string write_color_table(const std::vector<ColorTableEntry>& entries) {
  std::string bytes = std::string(kColorTableHeader) + "\r\n";
  for (const ColorTableEntry& entry : entries) bytes += entry.name + ":" + entry.line + "\r\n\r\n";
  return bytes;
}

namespace {

// Why a stored line cannot go into relief.ini as it stands, or would not
// come back from there as the series it claims to be; null when it can.
const char* stored_line_problem(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return "kein Schlüssel=Wert";
  if (equals == 0) return "leerer Schlüssel";
  if (line[0] == ';') return "Schlüssel beginnt mit ;";
  if (line.find_first_of("[]") != std::string::npos) return "enthält [ oder ]";
  // A key the editor would refuse (too long, NUL or other control
  // characters, as a UTF-16 file has after every letter) is not the key the
  // store gives back: it would replace another series or show under
  // another name.
  const std::string_view key = std::string_view(line).substr(0, equals);
  if (key.size() > kMaxSeriesKeyLength) return "Schlüssel länger als 20 Zeichen";
  if (color_series_name_problem(key)) return "Schlüssel mit unzulässigen Zeichen";
  // A value the reader stops at would hide every later series; one that
  // gives no series would never be seen.
  ColorSeries series;
  switch (parse_color_series_value(std::string_view(line).substr(equals + 1), series)) {
    case SeriesLine::EndsReading:
      return "weniger als drei Kommas";
    case SeriesLine::NoSteps:
      return "keine Stufe";
    case SeriesLine::BadColour:
      return "Farbe außerhalb 1 bis 255";
    case SeriesLine::Series:
      break;
  }
  return nullptr;
}

}  // namespace

ColorTableContent read_color_table(std::string_view bytes) {
  ColorTableContent content;
  // The entry of each key, so that a key given again replaces its series
  // instead of counting as one more.
  std::unordered_map<std::string, std::size_t> by_key;
  std::size_t start = 0;
  int number = 0;
  while (start < bytes.size()) {
    // A line ends at CR LF, LF or a CR alone (as an old editor saves it).
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++number;
    if (line.size() > kMaxColorTableLine) {
      content.skipped.push_back({number, "Zeile zu lang"});
      continue;
    }
    if (!line.empty() && line.front() == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    ColorTableEntry entry{std::string(line.substr(0, colon)), std::string(line.substr(colon + 1))};
    if (const char* problem = stored_line_problem(entry.line)) {
      content.skipped.push_back({number, problem});
      continue;
    }
    const auto [at, added] =
        by_key.emplace(entry.line.substr(0, entry.line.find('=')), content.entries.size());
    if (added)
      content.entries.push_back(std::move(entry));
    else
      content.entries[at->second] = std::move(entry);
  }
  return content;
}

}  // namespace ov::terrain

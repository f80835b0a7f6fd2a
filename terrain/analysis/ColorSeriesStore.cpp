/*
 * Moves colour series between a section of the ini file, the callers in the dialogs and
 * colour-table files. Reading walks the section line by line, while writing first reads the
 * section, changes it in memory and hands it back whole. The two exchange commands copy the text
 * of the lines without building a ColorSeries, so the rules of the value parser apply to
 * read_color_series alone.
 */
#include "terrain/analysis/ColorSeriesStore.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/mfc/FileDialog.h"
#include "terrain/exchange/colortable/ColorTableFile.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

constexpr const char* kRlcFilter = "Altivex Farbtabellendatei (*.rlc)|*.rlc|Alle Dateien (*.*)|*.*||";

std::unique_ptr<IniSectionList> read_section() { return ini_read(nullptr, {kColorSeriesSection}); }

// The section read first, so that every other key stays; an empty one when
// the file has none.
std::unique_ptr<IniSectionList> section_for_writing(IniSection*& section) {
  // The returned list owns what section points to, so the caller has to keep it until the section
  // has been written.
  std::unique_ptr<IniSectionList> list = read_section();
  if (!list) list = std::make_unique<IniSectionList>();
  section = ini_find_section(list.get(), kColorSeriesSection);
  if (!section) {
    list->sections.push_back(IniSection{kColorSeriesSection, {}});
    // Taken only after push_back, which may move the elements and leave an earlier pointer
    // dangling.
    section = &list->sections.back();
  }
  return list;
}

// Text without a line end comes back whole, because find_first_of then gives npos as the length.
std::string without_line_end(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

std::vector<ColorSeries> read_color_series() {
  std::vector<ColorSeries> result;
  std::unique_ptr<IniSectionList> list = read_section();
  IniSection* section = ini_find_section(list.get(), kColorSeriesSection);
  if (!section) return result;
  for (const IniLine& line : section->lines) {
    // Without '=' this is npos, and npos + 1 wraps to 0, so the whole text is parsed as the value.
    const std::size_t equals = line.text.find('=');
    ColorSeries series;
    series.name = line.key;
    const SeriesLine outcome =
        parse_color_series_value(std::string_view(line.text).substr(equals + 1), series);
    if (outcome == SeriesLine::EndsReading) break;
    // A bad colour costs only its own series and the loop goes on with the next line, whereas
    // EndsReading above also drops the lines that follow.
    if (outcome == SeriesLine::BadColour)
      ads_printf("\nFarbreihe %s übergangen: eine Farbe liegt außerhalb 1 bis 255.", series.name.c_str());
    if (outcome == SeriesLine::Series) result.push_back(std::move(series));
  }
  return result;
}

void write_color_series(const ColorSeries& series) {
  IniSection* section = nullptr;
  std::unique_ptr<IniSectionList> list = section_for_writing(section);
  ini_set_string(section, series.name.c_str(), format_color_series_value(series).c_str());
  ini_write(list.get());
}

int cmd_export_color_tables() {
  CFileDialog dialog(FALSE, "rlc", nullptr, OFN_OVERWRITEPROMPT, ansi_to_wide(kRlcFilter).c_str(),
                     acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  std::vector<ColorTableEntry> entries;
  std::unique_ptr<IniSectionList> list = read_section();
  // Lines are exported unparsed, so a series that read_color_series would skip or stop at still
  // reaches the file.
  if (IniSection* section = ini_find_section(list.get(), kColorSeriesSection))
    for (const IniLine& line : section->lines) entries.push_back({line.key, without_line_end(line.text)});
  if (!ansi_write_file(path.c_str(), write_color_table(entries)))
    ads_printf("\nDatei %s kann nicht geschrieben werden: %s.", path.c_str(),
               ansi_write_failure(path.c_str()).c_str());
  return RTNORM;
}

int cmd_import_color_tables() {
  CFileDialog dialog(TRUE, "rlc", nullptr, OFN_FILEMUSTEXIST, ansi_to_wide(kRlcFilter).c_str(),
                     acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  const std::optional<std::string> bytes = ansi_read_file(path.c_str());
  if (!bytes) return RTNORM;
  const ColorTableContent content = read_color_table(*bytes);
  for (const ColorTableEntry& e : content.entries)
    ads_printf("\nName:%s : Line:%s", e.name.c_str(), e.line.c_str());
  for (const SkippedColorTableLine& s : content.skipped)
    ads_printf("\nZeile %d übergangen (%s).", s.number, s.reason.c_str());
  // A file without a usable line leaves the ini file untouched and is reported below with 0
  // tables.
  if (!content.entries.empty()) {
    IniSection* section = nullptr;
    std::unique_ptr<IniSectionList> list = section_for_writing(section);
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(content.entries.size());
    for (const ColorTableEntry& e : content.entries) {
      // Splits at the first '=' only: "Gras=0,1=2" gives the key "Gras" and the value "0,1=2".
      const std::size_t equals = e.line.find('=');
      pairs.emplace_back(e.line.substr(0, equals), e.line.substr(equals + 1));
    }
    // The pairs are collected first and set in one go, so a single write stores them together.
    ini_set_strings(section, pairs);
    // ini_write has said why nothing was stored.
    if (!ini_write(list.get())) return RTNORM;
  }
  ads_printf("\nEs wurden %d Farbtabellen importiert.", static_cast<int>(content.entries.size()));
  return RTNORM;
}

}  // namespace ov::terrain

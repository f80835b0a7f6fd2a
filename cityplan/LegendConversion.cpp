/*
 * Carries another application's block references and hatches over to legend keys in one sweep of
 * the drawing. setUp has to succeed before run, because run takes the mapping path and the legend
 * texts from it. Each run rereads the mapping into two maps, looks up INSERTs by block name and
 * hatches by their Kennung, and hands the key found to markSymbol. Hatches go one step further and
 * write key and legend text into the usage records of the entities their data names.
 */
#include "cityplan/LegendConversion.h"

#include "cityplan/AdsUtil.h"
#include "cityplan/Commands.h"
#include "cityplan/GetOvhv.h"
#include "cityplan/IniFileDwg.h"
#include "cityplan/SymbolMark.h"
#include "cityplan/SysVarGuard.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WhiteSpace.h"

namespace ov::cityplan {

namespace {

// Mapping lines are read in pieces of at most this many characters.
constexpr std::size_t kMaxMappingRead = 1023;
constexpr int kBlockMark = 1;
constexpr int kHatchMark = 2;

// Library parts joined by backslashes, one added only where missing.
std::string libraryPath(std::string path, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    appendUnlessEndsWith(path, '\\');
    path += part;
  }
  return path;
}

}  // namespace

// ---- the two files ---------------------------------------------------------------------

void classifyMappingLine(std::string_view line, LegendMap& blocks, LegendMap& hatches) {
  // With "$block:Baum*:Sym01" the first splitHead leaves kind "$BLOCK" and the second key "BAUM*",
  // so rest ends as the value "Sym01" in its own case.
  std::string rest(trimBlanks(line));
  if (rest.rfind("//", 0) == 0) return;
  const std::string kind = utf8Upper(splitHead(rest, ':'));
  LegendMap* map = nullptr;
  if (kind == "$BLOCK") {
    map = &blocks;
  } else if (kind == "$HATCH") {
    map = &hatches;
  } else if (kind != "$LINETYPE") {
    return;
  }
  const std::string key = utf8Upper(splitHead(rest, ':'));
  const std::string& value = rest;
  if (!map || key.empty() || value.empty()) return;
  // emplace leaves an existing key untouched; assigning through operator[] would let the last line
  // win.
  map->emplace(key, value);
}

std::string lookUpLegendText(std::string_view texts, const std::string& key) {
  const std::string marker = "/$" + key + "$/";
  const std::size_t at = texts.find(marker);
  if (at == std::string_view::npos) return key;
  // For texts "/$W1$/\nWohngebiet\n/$W2$/" and key "W1", start moves from 6 to 7, end is found at
  // 18 and drops to 17, which leaves the ten characters of "Wohngebiet".
  std::size_t start = at + marker.size();
  if (start < texts.size() && texts[start] == '\n') ++start;
  std::size_t end = texts.find("/$", start);
  if (end == std::string_view::npos) end = texts.size();
  if (end > start && texts[end - 1] == '\n') --end;
  if (end <= start) return key;
  return std::string(texts.substr(start, end - start));
}

std::string readKennung(const ads_name entity) {
  const COVAX_IniFileDwg data(entity, kSourceApplication);
  std::string kennung;
  data.GetValue("", "Kennung", kennung);
  return kennung;
}

bool cityPlanConversion::setUp() {
  library_ = readLibraryPath();
  // Without the library every product path would point at the drive's root.
  if (library_.empty()) return false;
  mappingPath_ = libraryPath(library_, {"pzv", "StadtBau", "autolgnd.alw"});
  std::string found;
  findProductFile(mappingPath_, found);
  // Only the legend texts decide the result; run tests for the mapping file itself and marks
  // nothing without it.
  ok_ = readLegendTexts();
  return ok_;
}

bool cityPlanConversion::readLegendTexts() {
  return readWholeTextFile(libraryPath(library_, {"pzv", "Legenden", "planzv.ltx"}), legendTexts_) == RTNORM;
}

bool cityPlanConversion::readLegendMapping() {
  std::string found;
  if (!findProductFile(mappingPath_, found)) return false;
  std::string text;
  if (!readTextFile(mappingPath_, text)) return false;
  // The maps are emptied only once the new text is in hand, so a failed read leaves them as they
  // were.
  blocks_.clear();
  hatches_.clear();
  for (const std::string& line : readPieces(text, kMaxMappingRead))
    classifyMappingLine(line, blocks_, hatches_);
  return true;
}

void cityPlanConversion::run() {
  counter_ = 0;
  if (readLegendMapping()) {
    markInserts();
    markHatches();
  }
  acutPrintf("\n** %d Stadtbau-Symbole markiert! **", counter_);
  Beep(5000, 100);
}

// ---- the passes ----------------------------------------------------------------------------

std::string lookUpBlockKey(const LegendMap& blocks, const std::string& blockName) {
  // With keys "BAUM*" and "BAUM1", the name "BAUM1" gets the exact entry although "BAUM*" sorts
  // first; "BAUM2" falls through to the pattern.
  if (const auto exact = blocks.find(blockName); exact != blocks.end()) return exact->second;
  for (const auto& [key, value] : blocks) {
    if (acutWcMatch(blockName.c_str(), key.c_str()) == RTNORM) return value;
  }
  return {};
}

void cityPlanConversion::markInserts() {
  ResBufPtr filter{acutBuildList(RTDXF0, "INSERT", 0)};
  SelectionSet inserts;
  if (!inserts.selectAll(filter.get())) return;
  ads_name entity;
  // The set is complete before the loop starts, so marker references that markSymbol inserts on
  // the way are not visited.
  for (std::int32_t i = 0, n = inserts.length(); i < n; ++i) {
    if (!inserts.name(i, entity)) continue;
    // Blocks that carry an identifier of the other application are its own objects.
    if (blocksWithKennungFiltered() && !readKennung(entity).empty()) continue;
    const std::string block = groupText(entity, 2);
    if (block.empty()) continue;
    const std::string legendKey = lookUpBlockKey(blocks_, block);
    if (legendKey.empty()) continue;
    if (markSymbol(kBlockMark, entity, legendKey, "")) ++counter_;
  }
}

void cityPlanConversion::markHatches() {
  ResBufPtr filter{acutBuildList(RTDXF0, "HATCH", 0)};
  SelectionSet hatches;
  if (!hatches.selectAll(filter.get())) return;
  ads_name entity;
  for (std::int32_t i = 0, n = hatches.length(); i < n; ++i) {
    if (!hatches.name(i, entity)) continue;
    if (solidHatchesFiltered() && groupHoldsText(entity, "SOLID", 2, false)) continue;
    const std::string kennung = readKennung(entity);
    if (kennung.empty()) continue;
    // Unlike block names, a Kennung has to equal a key exactly; no wild cards are tried.
    const auto mapped = hatches_.find(kennung);
    if (mapped == hatches_.end()) continue;
    if (markSymbol(kHatchMark, entity, mapped->second, "")) ++counter_;
    updateUsageRecords(entity, mapped->second);
  }
}

void cityPlanConversion::updateUsageRecords(const ads_name hatch, const std::string& legendKey) {
  const COVAX_IniFileDwg source(hatch, kSourceApplication);
  // A key without a legend text comes back unchanged, and Nutzung and Paragraph then hold the same
  // string.
  const std::string text = lookUpLegendText(legendTexts_, legendKey);
  for (const char* field : {"HANDLE", "HANDLE1", "HANDLE2"}) {
    std::string handle;
    if (!source.GetValue("", field, handle)) continue;
    COVAX_IniFileDwg usage(handle, kUsageApplication);
    if (!usage.ok()) continue;
    usage.SetValue("", "Nutzung", text);
    usage.SetValue("", "Paragraph", legendKey);
    usage.WriteXData();
  }
}

// ---- the command ---------------------------------------------------------------------------

int SB2OvhvLegende() {
  // Declared before the conversion and so destroyed after it: the variables go back and the UNDO
  // group ends once the marks are made.
  CityPlanSysVarGuard guard(CityPlanSysVarGuard::kConversionCommands);
  cityPlanConversion conversion;
  if (conversion.setUp()) conversion.run();
  return 0;
}

}  // namespace ov::cityplan

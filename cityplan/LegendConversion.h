// The legend conversion: marks the symbol block references and hatches of
// another application's urban-planning drawing (its "AGR_STADTBAU" extended
// data) with the product's legend keys, and records each area's use in the
// usage records of the entities its data names. Driven by the mapping file
// "autolgnd.alw" and the legend texts "planzv.ltx" of the product library.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/cad/ads/ResBuf.h"

namespace ov::cityplan {

inline constexpr const char* kSourceApplication = "AGR_STADTBAU";
inline constexpr const char* kUsageApplication = "OVAX_SB_NUTZUNG";

// Key text to value text, ordered by byte-wise comparison of the keys.
using LegendMap = std::map<std::string, std::string>;

// Files a mapping line into the block or the hatch map (the first line that
// names a key wins); comments, other kinds and incomplete lines change nothing.
void classifyMappingLine(std::string_view line, LegendMap& blocks, LegendMap& hatches);

// The block map's value for a block name: the exact key, else the first key
// in byte order that matches the name as a case-sensitive wild-card pattern;
// empty when none does.
std::string lookUpBlockKey(const LegendMap& blocks, const std::string& blockName);

// The legend text of a key in the legend-text buffer: what follows the
// marker "/$key$/" (one line feed skipped) up to the line end before the next
// "/$". The key itself when there is no marker or the text is empty.
std::string lookUpLegendText(std::string_view texts, const std::string& key);

class cityPlanConversion {
 public:
  // Finds the library, the mapping file and reads the legend texts.
  bool setUp();
  // Reads the mapping, runs the passes and reports the count.
  void run();
  int count() const { return counter_; }

  const LegendMap& blockMap() const { return blocks_; }
  const LegendMap& hatchMap() const { return hatches_; }

 private:
  bool readLegendMapping();
  bool readLegendTexts();
  void markInserts();
  void markHatches();
  void updateUsageRecords(const ads_name hatch, const std::string& legendKey);

  std::string library_;
  std::string mappingPath_;
  std::string legendTexts_;
  LegendMap blocks_;
  LegendMap hatches_;
  int counter_ = 0;
  bool ok_ = false;
};

// The Kennung of an entity's urban-planning data ("" when it has none).
std::string readKennung(const ads_name entity);

}  // namespace ov::cityplan

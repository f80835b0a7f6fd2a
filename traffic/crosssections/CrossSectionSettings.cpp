// Settings, layers and widths of the standard cross-section command.
#include <algorithm>

#include "traffic/SettingKeys.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"
#include "traffic/crosssections/CrossSection.h"

namespace trf {

namespace {

// The element keys of the eight descriptors, in their fixed order.
constexpr const char* kCrossSectionLayerObjects[CrossSectionState::kLayerCount] = {
    "CS_Track",     "CS_Parking",  "CS_Greenstrip", "CS_Strip",
    "CS_Cyclepath", "CS_FootPath", "CS_StdSection", "CS_Border"};

// The name is joined straight onto ModuleFolder() in resolveCrossSectionSlide, so that folder has
// to end with its separator.
constexpr const char* kNoPreviewSlide = "Ovax_TrfStdCrossSectionNoPreview.sld";

}  // namespace

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<CrossSectionState> kCrossSectionSettingKeys[] = {
    {"CrSectDlgPosX", "50", [](CrossSectionState& s) -> SettingField { return &s.dialog.x; },
     kScreenPositions},
    {"CrSectDlgPosY", "10", [](CrossSectionState& s) -> SettingField { return &s.dialog.y; },
     kScreenPositions},
    {"FillArea", "1", [](CrossSectionState& s) -> SettingField { return &s.fillArea; }},
    {"LibraryPath", "", [](CrossSectionState& s) -> SettingField { return &s.libraryPath; }},
    {"TypeDomain", "0", [](CrossSectionState& s) -> SettingField { return &s.area; }, {0.0, 10000.0}},
    {"TypeStreet", "0", [](CrossSectionState& s) -> SettingField { return &s.road; }, {0.0, 10000.0}},
};

// The keys must be read between OpenCommandSettings and Close, and the values are clamped only
// afterwards.
void readCrossSectionSettings(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  context.OpenCommandSettings(Command::CrossSection);
  readSettingKeys(context, s, kCrossSectionSettingKeys);
  context.Close();
  s.dialog.x = std::max(s.dialog.x, 0);
  s.dialog.y = std::max(s.dialog.y, 0);
  // Area and road are later cast to std::uint32_t as catalog indices. A negative setting would
  // turn into a huge index there, -1 into 4294967295, so it becomes 0 here.
  s.area = std::max(s.area, 0);
  s.road = std::max(s.road, 0);
}

void writeCrossSectionSettings(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  context.OpenCommandSettings(Command::CrossSection);
  writeSettingKeys(context, s, kCrossSectionSettingKeys);
  context.Close();
}

void initCrossSectionLayers(cTrafficDocCntx& context) {
  for (int i = 0; i < CrossSectionState::kLayerCount; ++i)
    resolveLayer(context.crossSection.layers[i], kCrossSectionLayerObjects[i], Command::CrossSection);
}

// Leaves s.slidePath usable in both cases: the catalog fills it, or the placeholder slide from the
// module folder replaces it.
void resolveCrossSectionSlide(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  if (!s.catalog.GetSlidePath(s.slidePath, static_cast<std::uint32_t>(s.area),
                              static_cast<std::uint32_t>(s.road), s.libraryPath)) {
    s.slidePath = trafficContext().ModuleFolder() + kNoPreviewSlide;
  }
}

// Spreads the strips of the chosen road over nine widths: index 4 is the middle, 4 - k the left
// strip k and 4 + k the right strip k. Left strip 2 lands in widths[2], right strip 2 in
// widths[6].
void loadCrossSectionWidths(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  const cCrSectCatalog& c = s.catalog;
  const auto a = static_cast<std::uint32_t>(s.area);
  const auto r = static_cast<std::uint32_t>(s.road);
  // Strip 0 of both sides shares the one middle width, so 1.75 left and 1.75 right show as 3.5.
  s.widths[4] = c.GetLeftStripWidth(a, r, 0) + c.GetRightStripWidth(a, r, 0);
  // The outer values are the highest strip index on each side: three strips give 2, and a side
  // without strips gives -1.
  s.leftOuter = static_cast<int>(c.GetLeftStripCount(a, r)) - 1;
  s.rightOuter = static_cast<int>(c.GetRightStripCount(a, r)) - 1;
  for (std::uint32_t k = 1; k <= 4; ++k) {
    s.widths[4 - k] = c.GetLeftStripWidth(a, r, k);
    s.widths[4 + k] = c.GetRightStripWidth(a, r, k);
  }
}

// The reverse of loadCrossSectionWidths, with the same index layout.
void storeCrossSectionWidths(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  cCrSectCatalog& c = s.catalog;
  const auto a = static_cast<std::uint32_t>(s.area);
  const auto r = static_cast<std::uint32_t>(s.road);
  // The middle width goes back in equal halves, 3.5 as 1.75 and 1.75, so loading it again yields
  // the same sum.
  c.SetLeftStripWidth(a, r, 0, s.widths[4] * 0.5);
  c.SetRightStripWidth(a, r, 0, s.widths[4] * 0.5);
  for (std::uint32_t k = 1; k <= 4; ++k) {
    c.SetLeftStripWidth(a, r, k, s.widths[4 - k]);
    c.SetRightStripWidth(a, r, k, s.widths[4 + k]);
  }
}

}  // namespace trf

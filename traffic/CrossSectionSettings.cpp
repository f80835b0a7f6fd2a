// Settings, layers and widths of the standard cross-section command.
#include <algorithm>

#include "traffic/CrossSection.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"

namespace trf {

namespace {

// The element keys of the eight descriptors, in their fixed order.
constexpr const char* kLayerObjects[CrossSectionState::kLayerCount] = {
    "CS_Track",     "CS_Parking",  "CS_Greenstrip", "CS_Strip",
    "CS_Cyclepath", "CS_FootPath", "CS_StdSection", "CS_Border"};

// Appended directly to ModuleFolder(), with no separator added in between.
constexpr const char* kNoPreviewSlide = "Ovax_TrfStdCrossSectionNoPreview.sld";

}  // namespace

// The defaults here replace the initial values of CrossSectionState: without stored keys the
// dialog position becomes 50, 10 instead of 200, 100, and fillArea becomes true.
void readCrossSectionSettings(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  context.OpenCommandSettings(Command::CrossSection);
  context.GetInt("CrSectDlgPosX", "50", s.dialog.x);
  context.GetInt("CrSectDlgPosY", "10", s.dialog.y);
  context.GetBool("FillArea", "1", s.fillArea);
  context.GetString("LibraryPath", "", s.libraryPath);
  context.GetInt("TypeDomain", "0", s.area);
  context.GetInt("TypeStreet", "0", s.road);
  context.Close();
  // Negative values are raised to 0. For area and road this matters because they are later cast to
  // unsigned catalog indexes, where -1 would become 4294967295. There is no upper limit here.
  s.dialog.x = std::max(s.dialog.x, 0);
  s.dialog.y = std::max(s.dialog.y, 0);
  s.area = std::max(s.area, 0);
  s.road = std::max(s.road, 0);
}

// Stores the choice of section and the library path; strip widths and layers are not part of these
// settings.
void writeCrossSectionSettings(cTrafficDocCntx& context) {
  const CrossSectionState& s = context.crossSection;
  context.OpenCommandSettings(Command::CrossSection);
  context.WriteInt("CrSectDlgPosX", s.dialog.x, true);
  context.WriteInt("CrSectDlgPosY", s.dialog.y, true);
  context.WriteBool("FillArea", s.fillArea, true);
  context.WriteString("LibraryPath", s.libraryPath, true);
  context.WriteInt("TypeDomain", s.area, true);
  context.WriteInt("TypeStreet", s.road, true);
  context.Close();
}

void initCrossSectionLayers(cTrafficDocCntx& context) {
  // The index links the Layer enum, the layers array and kLayerObjects, so all three must keep the
  // same order.
  for (int i = 0; i < CrossSectionState::kLayerCount; ++i)
    resolveLayer(context.crossSection.layers[i], kLayerObjects[i], Command::CrossSection);
}

void resolveCrossSectionSlide(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  // When the catalog reports no slide for this area and road, the placeholder picture takes its
  // place.
  if (!s.catalog.GetSlidePath(s.slidePath, static_cast<std::uint32_t>(s.area),
                              static_cast<std::uint32_t>(s.road), s.libraryPath)) {
    s.slidePath = trafficContext().ModuleFolder() + kNoPreviewSlide;
  }
}

void loadCrossSectionWidths(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  const cCrSectCatalog& c = s.catalog;
  const auto a = static_cast<std::uint32_t>(s.area);
  const auto r = static_cast<std::uint32_t>(s.road);
  // Strip 0 of both sides together forms the carriageway: 3.5 left and 3.5 right give 7.0 in
  // widths[4].
  s.widths[4] = c.GetLeftStripWidth(a, r, 0) + c.GetRightStripWidth(a, r, 0);
  // The count includes strip 0, so this is the index of the outermost strip: 3 strips give 2, and
  // no strips give -1.
  s.leftOuter = static_cast<int>(c.GetLeftStripCount(a, r)) - 1;
  s.rightOuter = static_cast<int>(c.GetRightStripCount(a, r)) - 1;
  for (std::uint32_t k = 1; k <= 4; ++k) {
    // The strips lie mirrored around slot 4: k = 1 fills slots 3 and 5, k = 4 fills slots 0 and 8.
    // All four are read whatever the count, so no width of an earlier section remains.
    s.widths[4 - k] = c.GetLeftStripWidth(a, r, k);
    s.widths[4 + k] = c.GetRightStripWidth(a, r, k);
  }
}

void storeCrossSectionWidths(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  cCrSectCatalog& c = s.catalog;
  const auto a = static_cast<std::uint32_t>(s.area);
  const auto r = static_cast<std::uint32_t>(s.road);
  // The reverse of loadCrossSectionWidths, with the carriageway split evenly: 7.0 is stored as 3.5
  // on each side, and loading adds it up to 7.0 again.
  c.SetLeftStripWidth(a, r, 0, s.widths[4] * 0.5);
  c.SetRightStripWidth(a, r, 0, s.widths[4] * 0.5);
  for (std::uint32_t k = 1; k <= 4; ++k) {
    c.SetLeftStripWidth(a, r, k, s.widths[4 - k]);
    c.SetRightStripWidth(a, r, k, s.widths[4 + k]);
  }
}

}  // namespace trf

// The frame module's per-document context: the framework's document context
// with the frame members (current plan and map templates, unit flags, the
// state of the frame dialog, the map-key counter) and their exchange with
// Veroduduvu.ini and its mirror in the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frames/core/KartenRahmenData.h"
#include "frames/core/VeroduduvuData.h"
#include "framework/DocContext.h"

// The rows of the plan tab's grid whose open state is kept between
// sessions, each named as its settings key (m_bPl1 ...): the index of the
// row's flag in cFrameDocCntx::planGridFlags.
enum PlanGridFlag : int {
  kPl1,      // units
  kPl2,      // general
  kPl2_1,    // sheet size
  kPl2_2,    // inner border
  kPl2_2_1,  // its distances
  kPl3,      // design
  kPl3_1,    // fold marks
  kPl3_1_1,  // their binding margins
  kPl3_1_2,  // their least rest sizes
  kPl3_2,    // title block
  kPl3_2_1,  // its offset
  kPl3_3,    // north arrow
  kPl3_3_1,  // its offset
  kPlanGridFlagCount
};

// The same for the map tab's grid (m_bMap_1 ...), in
// cFrameDocCntx::mapGridFlags.
enum MapGridFlag : int {
  kMap1,      // general
  kMap1_1,    // map area
  kMap1_1_1,  // its lower left corner
  kMap2,      // design
  kMap2_1,    // raster
  kMap2_1_1,  // its size
  kMap2_2,    // outer border
  kMap2_3,    // coordinate texts
  kMap2_3_1,  // their x sides
  kMap2_3_2,  // their y sides
  kMapGridFlagCount
};

class cFrameDocCntx : public cDocCntx {
 public:
  static constexpr int kPlanGridFlags = kPlanGridFlagCount;
  static constexpr int kMapGridFlags = kMapGridFlagCount;

  cFrameDocCntx();

  // N_ZOLL of LASTZOL (drawing only) into drawingInch, ZOLL of SETTINGS
  // into inch.
  void ReadUnitSettings();
  // Every setting but N_ZOLL and ZOLL, section by section.
  void ReadFrameSettings();
  // Every setting; SCALE only outside layout paper space.
  void WriteFrameSettings();
  // "MAP§<n>" of the incremented counter.
  std::string NewMapKey();
  // The number after "§" (0 when "§" is missing or first).
  static int MapKeyNumber(const std::string& key);

  // The folder of userIniPath with its separator (empty while the path has
  // none): the layer rows look there for the module's layer lists.
  std::string UserIniFolder() const;

  // The path of Veroduduvu.ini, set by the frame dialog.
  std::string userIniPath;
  double plotScaleRatio = 0.0001;
  std::int32_t toolBar = 0;
  std::int32_t inch = 0;
  std::array<std::int32_t, kPlanGridFlags> planGridFlags{};
  std::array<std::int32_t, kMapGridFlags> mapGridFlags{};
  CVeroduduvuData plan;
  CKartenRahmenData map;
  std::int32_t mapKeyCounter = 0;
  std::string lastFileName;
  std::string lastFilterName;
  std::string lastMapName;
  std::int32_t drawingInch = -1;
  std::int32_t lastTab = 0;
  std::int32_t autoSave = 0;
  std::int32_t rightPaneSize = 0;
  std::int32_t rightPaneExpanded = 0;

 private:
  class Exchange;
  void exchangeSettings(Exchange& io);
  void exchangeSections(Exchange& io);
};

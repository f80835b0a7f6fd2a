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

class cFrameDocCntx : public cDocCntx {
 public:
  static constexpr int kPlanGridFlags = 13;
  static constexpr int kMapGridFlags = 10;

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

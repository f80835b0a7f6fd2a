// The observe-limits page of the spot-height main dialog (template 132):
// the height and slope bands, the three highlight options and the switch
// for the value dialogs' checks, all kept in the settings record and
// written the moment a box is clicked or an edit is left. The page also
// carries the highlighting that the palette's "Observe" runs.
#pragma once

#include <cstdint>

#include "platform/mfc/Edit.h"
#include "platform/mfc/PropertySheet.h"
#include "spotheights/dialogs/NumEdit.h"

class CPageLimits : public CPropertyPage {
  DECLARE_DYNAMIC(CPageLimits)
 public:
  static constexpr UINT kTemplateId = 132;
  static constexpr int kSwitchGroup = 3290;
  static constexpr int kHighlightSlopes = 3284;
  static constexpr int kHighlightHeights = 3285;
  static constexpr int kHighlightLines = 3286;
  static constexpr int kCheckInDialogs = 3287;
  static constexpr int kSettingsGroup = 3291;
  static constexpr int kMinLabel = 3292;
  static constexpr int kMaxLabel = 3293;
  static constexpr int kSlopesLabel = 3294;
  static constexpr int kHeightsLabel = 3295;
  static constexpr int kMinSlope = 1021;
  static constexpr int kMaxSlope = 1022;
  static constexpr int kMinHeight = 1023;
  static constexpr int kMaxHeight = 1024;

  // Bits of the highlight mask.
  static constexpr std::uint8_t kMarkSlopes = 1;
  static constexpr std::uint8_t kMarkHeights = 2;
  static constexpr std::uint8_t kMarkCrossings = 4;

  CPageLimits();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void onOptionClicked(int id);
  void onLimitKillFocus(int id);
  // Marks in the drawing, through the product core's highlighting, the
  // points out of the height band, the slope texts of connections out of
  // the slope band and the curves of connections that cross another one;
  // the palette steps aside meanwhile. Answers true.
  bool highlightOutOfLimits(std::uint8_t mask);

 private:
  void showSlopeLimits();
  // The range each height limit's field takes: up to the other limit.
  void keepHeightLimitsInOrder();

  CEdit m_minSlope;
  CEdit m_maxSlope;
  CNumEdit m_minHeight;
  CNumEdit m_maxHeight;
};

// The highlight mask of the three options in the settings.
std::uint8_t highlightMaskFromSettings();

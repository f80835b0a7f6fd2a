// The annotation settings dialog of the SETUP page: the look of the four
// annotation texts, how distances are measured, the 2D projections, the two
// point blocks with their scales, the point-text offsets, the rise used to
// divide 3D arcs, and the module's three object snaps (which act at once).
// OK writes the settings file; Cancel stores nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/NumEdit.h"
#include "spotheights/dialogs/PointBlockGroup.h"

class CComboBox;

// The decimals an entry of a decimals list stands for: "0" 0 ... "0.0000"
// 4; -1 for any other text.
int decimalsFromText(const std::string& text);

class CPageAnnotation : public CDialog {
  DECLARE_DYNAMIC(CPageAnnotation)

 public:
  static constexpr UINT kTemplateId = 139;
  enum : int {
    kVariableScale = 1007,
    kFixedScale = 1008,
    kRiseArc = 1017,
    kUseStandardVariable = 1002,
    kUseStandardFixed = 1004,
    kPerpOsnap = 1003,
    kPointOsnap = 3348,
    kConnectionOsnap = 3349,
    kAnnotFromBlock = 3337,
    kProjection = 3282,
    kDistance3D = 3283,
    kObjects2D3D = 3284,
    kObjects3D = 3285,
    kVariableGroup = 3303,
    kFixedGroup = 3305,
    kVariablePath = 4044,
    kFixedPath = 4045,
    kHeightX = 3314,
    kHeightY = 3315,
    kNameX = 3253,
    kNameY = 3254,
    kHelp = 9,
    // The text table: a row each for the slope, the distance, the height
    // and the name (which has no decimals), under a row of headings.
    kPrefixHeading = 56502,
    kSuffixHeading = 3,
    kTextHeightHeading = 4,
    kDecimalsHeading = 5,
    kTextTypeHeading = 6,
    kSlopeRowLabel = 8,
    kSlopePrefix = 56501,
    kSlopeSuffix = 13,
    kSlopeDecimals = 11,
    kSlopeStyle = 12,
    kDistanceRowLabel = 7,
    kDistancePrefix = 15,
    kDistanceSuffix = 18,
    kDistanceDecimals = 16,
    kDistanceStyle = 17,
    kHeightRowLabel = 56509,
    kHeightPrefix = 20,
    kHeightSuffix = 23,
    kHeightDecimals = 21,
    kHeightStyle = 22,
    kNameRowLabel = 10,
    kNamePrefix = 25,
    kNameSuffix = 28,
    kNameStyle = 27,
    kFirstHeightEdit = 4040,    // + row
    kFirstHeightButton = 4030,  // + row: the text-height module for the edit
    // Labels and group boxes of the other settings.
    kArcGroup = 3338,
    kRiseArcLabel = 3339,
    kVariableScaleLabel = 3304,
    kFixedScaleLabel = 3306,
    kHeightDistanceGroup = 3312,
    kHeightXLabel = 3316,
    kHeightYLabel = 3317,
    kNameDistanceGroup = 3313,
    kNameXLabel = 3251,
    kNameYLabel = 3252,
    kDistanceTypeLabel = 3301,
    kObjectsLabel = 3302,
  };
  static constexpr int kTextRows = 4;

  CPageAnnotation();
  ~CPageAnnotation() override = default;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Empties the list; kind 0 adds the decimals entries, kind 1 the text styles.
  void fillValueCombo(CComboBox& combo, int kind);

  CPointBlockGroup& variableGroup() { return variableGroup_; }
  CPointBlockGroup& fixedGroup() { return fixedGroup_; }

 private:
  void onTextHeightButton(int id);
  void onSnap(int id);
  void enableDistanceEdits();
  void onOk();

  CNumEdit heights_[kTextRows];
  CNumEdit variableScale_, fixedScale_;
  CPointBlockGroup variableGroup_, fixedGroup_;
  CNumEdit heightX_, heightY_, nameX_, nameY_;
  CNumEdit rise_;
  std::vector<std::string> textStyles_;
};

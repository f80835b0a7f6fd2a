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
    kFirstHeightButton = 4030,  // 4030-4033, their edits 4040-4043
    kHelp = 9,
  };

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

  CNumEdit heights_[4];
  CNumEdit variableScale_, fixedScale_;
  CPointBlockGroup variableGroup_, fixedGroup_;
  CNumEdit heightX_, heightY_, nameX_, nameY_;
  CNumEdit rise_;
  std::vector<std::string> textStyles_;
};

// The SETUP page of the palette: the three settings dialogs, the global
// scale factor, the keep-text-position switch, re-applying the settings to
// every point and connection of the drawing, and saving or loading the
// whole settings record to or from a file of the user's choice.
#pragma once

#include "platform/mfc/PropertySheet.h"
#include "spotheights/dialogs/NumEdit.h"

class CPageSetup : public CPropertyPage {
  DECLARE_DYNAMIC(CPageSetup)

 public:
  static constexpr UINT kTemplateId = 134;
  enum : int {
    kSettingsGroup = 3296,
    kAnnotation = 3297,
    kLayer = 3301,
    kArrow = 3302,
    kGlobalFactorLabel = 3336,
    kGlobalFactor = 1017,
    kUpdateDrawing = 3311,
    kKeepTextPos = 1002,
    kConfigurationGroup = 3298,
    kSave = 3299,
    kLoad = 3300,
  };

  CPageSetup();
  ~CPageSetup() override = default;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void onAnnotation();
  void onLayer();
  void onArrow();
  void onUpdateDrawing();
  void onSaveIni();
  void onLoadIni();
  void onKeepTextPos();
  void onGlobalFactorKillFocus();

 private:
  CNumEdit factor_;
};

// The create page of the spot-height main dialog (template 129): the pick
// run's options, the start number, the snap boxes and the pick button.
#pragma once

#include "platform/mfc/PropertySheet.h"
#include "spotheights/dialogs/NumEdit.h"

class CPageCreate : public CPropertyPage {
  DECLARE_DYNAMIC(CPageCreate)
 public:
  static constexpr UINT kTemplateId = 129;
  // The page's controls.
  static constexpr int kSettingsGroup = 3279;
  static constexpr int kDrawInOneDirectionLabel = 1012;
  static constexpr int kDrawInOneDirection = 3284;
  static constexpr int kConnectWithLinesLabel = 1014;
  static constexpr int kConnectWithLines = 1006;
  static constexpr int kStartNumberLabel = 1016;
  static constexpr int kStartNumber = 1017;
  static constexpr int kSnapGroup = 3350;
  static constexpr int kPerpOsnap = 3351;
  static constexpr int kPointOsnap = 3352;
  static constexpr int kConnectionOsnap = 3353;
  static constexpr int kSelectPointsGroup = 1008;
  static constexpr int kPickPoints = 1009;
  static constexpr int kPointsInserted = 1010;
  static constexpr int kOpenInputDialog = 1011;

  CPageCreate();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

  void OnPickPoints();
  // A click on one of the three snap boxes: the snap follows at once.
  void onSnapClicked(int id);
  // The create-points driver: a whole pick run; the points inserted.
  int pickPoints();

 private:
  void showSnapBoxes();
  CNumEdit m_startNumber;
};

// The connection dialog (template 7018, "Anbindung an Kreisverkehr"): which
// elements are picked, the exit and entry fillet radii edited straight into
// the context, the tie-in option; picks, Preview and Apply end it with
// their code and the loop shows it again.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/DialogLayout.h"
#include "traffic/SmallControls.h"

namespace trf {

struct CircleConState;

class DlgCircleCon : public CDialog {
 public:
  enum { IDD = 7018 };
  // The controls; the pick buttons end the dialog with their own id.
  enum : int {
    kOverviewGroup = 7065,
    kPicture = 7016,
    kElementsGroup = 7123,
    kPickCircle = 7113,
    kCircleLabel = 7101,
    kCircleStatus = 7104,  // "vorhanden" or "fehlt!"
    kPickLeftEdge = 7036,
    kLeftEdgeLabel = 7102,
    kLeftEdgeStatus = 7105,
    kPickRightEdge = 7037,
    kRightEdgeLabel = 7103,
    kRightEdgeStatus = 7106,
    kFilletsGroup = 7124,
    kExitLabel = 7112,
    kExitRadius = 7115,
    kPickExitRadius = 7117,
    kCopyExitToEntry = 7118,
    kCopyEntryToExit = 7119,
    kEntryLabel = 7111,
    kEntryRadius = 7114,
    kPickEntryRadius = 7116,
    kTieArc = 7125,
    // The bottom row beside OK (Apply) and Cancel; its own Help.
    kPreview = kPreviewButton,
    kHelp = 7122,
  };
  static constexpr int kIconButtonCount = 7;
  explicit DlgCircleCon(CircleConState& state);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Set by the loop from each element pick's result.
  bool circleChosen = false;
  bool leftChosen = false;
  bool rightChosen = false;

 private:
  void showRadius(int id);
  void readRadius(int id);
  void copyRadius(int from, int to);
  void keepPosition();
  double& radiusOf(int id);
  std::string& shownOf(int id);

  CircleConState& state_;
  std::string shownExit_, shownEntry_;  // what each radius edit shows
  cBtnIndic buttons_[kIconButtonCount];
  CImageList pictures_;
};

}  // namespace trf

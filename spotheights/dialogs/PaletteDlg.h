// The spot-height main dialog as far as the module's command needs it: the
// create page's controls (template 129) on one modal dialog, and the
// "Input values" dialog (template 3004) that continues a pick run.
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"

class CSlopePoint;
struct PickRunState;

// The create page: its options, the start number and the pick button.
class CPageCreate {
 public:
  explicit CPageCreate(CDialog& host) : host_(host) {}
  void initControls();
  void onPickPoints();
  void onSnapClicked(int id);
  // The create-points driver: a whole pick run; the points inserted.
  int pickPoints();

 private:
  void showSnapBoxes();
  CDialog& host_;
};

class CPaletteDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 129;
  static constexpr int kDrawInOneDirection = 3284;
  static constexpr int kConnectWithLines = 1006;
  static constexpr int kOpenInputDialog = 1011;
  static constexpr int kPerpOsnap = 3351;
  static constexpr int kPointOsnap = 3352;
  static constexpr int kConnectionOsnap = 3353;
  static constexpr int kStartNumber = 1017;
  static constexpr int kPickPoints = 1009;
  static constexpr int kPointsInserted = 1010;

  explicit CPaletteDlg(CWnd* parent = nullptr);
  // Writes the model's extended data into the drawing.
  ~CPaletteDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CPageCreate create_;
};

class cDlgCreate : public CDialog {
 public:
  static constexpr UINT kTemplateId = 3004;
  cDlgCreate(PickRunState* run, CWnd* parent = nullptr);
  ~cDlgCreate() override;
  std::vector<CSlopePoint*> m_points;  // copies of point records, owned

 private:
  PickRunState* run_;
};

// Installs the main dialog and the input dialog in the module.
void installSlopeDialogs();

// The input-values dialog (cDlgCreate, template 3004) that continues a pick
// run: the run's last two points side by side with their names, coordinates,
// locks and the slope and height difference between them, and below the
// right one the slope or height difference for the next connection. Next
// writes the values and picks the next point, Undo takes back the last step,
// Finish writes the values and ends the run.
#pragma once

#include <string>

#include "spotheights/dialogs/CtlBitmapButton.h"
#include "spotheights/dialogs/DlgEditBase.h"
#include "spotheights/dialogs/NumEdit.h"
#include "spotheights/dialogs/Preview.h"
#include "spotheights/dialogs/TxtEdit.h"

struct PickRunState;

class cDlgCreate : public cDlgEditBase {
  DECLARE_DYNAMIC(cDlgCreate)
 public:
  static constexpr UINT kTemplateId = 3004;
  enum Id : int {
    kUndo = 3036,
    kHelp = 9,
    kDirection = 3311,
    kXYLock = 3410,    // + column
    kZLock = 3413,     // + column
    kRiseFall = 3418,  // + set
  };
  // Bitmaps of the direction and rise/fall buttons.
  static constexpr UINT kBitmapRise = vd::kBmpLockOff;  // letter S
  static constexpr UINT kBitmapFall = vd::kBmpLockOn;   // letter G
  static constexpr UINT kBitmapToRight = vd::kBmpArrowRight;
  static constexpr UINT kBitmapToLeft = vd::kBmpArrowLeft;
  static constexpr UINT kBitmapLevel = vd::kBmpLine;

  // The run belongs to the driver, which outlives the dialog; before the
  // dialog runs it appends a copy of the run's first point, which the
  // dialog then owns like every copy it makes.
  explicit cDlgCreate(PickRunState* run, CWnd* parent = nullptr);
  ~cDlgCreate() override;

  BOOL OnInitDialog() override;
  void initControls();

  // Next and Undo, with the steps they take on the run's points below, are
  // in DlgCreateSteps.cpp; the rest in DlgCreate.cpp.
  void OnNext();
  void OnUndo();
  void OnFinish();
  void OnPickPosition(int id);
  void OnXYLock(int id);
  void OnZLock(int id);
  void OnSlopeLock(int id);
  void OnRiseFall(int id);
  void OnDirection();
  void OnSlopeSetFocus(int id);
  void OnDeltaHSetFocus(int id);
  void OnNameKillFocus(int id);
  void OnValueCommitted(int id);
  void commitSlope(int id);
  void commitDeltaH(int id);
  // Give B (or A) the height that a typed height difference or slope asks
  // for, on the dialog's copies.
  void applyDeltaH(CSlopePoint* a, CSlopePoint* b, const std::string& text);
  void applySlope(CSlopePoint* a, CSlopePoint* b, const std::string& text, int j);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter where no button has the focus is Next; Escape, the close box and
  // Finish end the run with the values written.
  void OnOK() override;
  void OnCancel() override;

 private:
  void takeFocusInSet(int id, int otherField, std::string& textAtFocus);
  void writeBack();
  void stepAside();
  void stepBack();
  void applyPendingSet(int k);
  // The dialog's copies of the run's two last points in both columns.
  void copyRunPoints();
  // The dialog in its one-point state again; false when it has ended
  // because the user gave no new first point.
  bool restartWithCurrentPoint();
  bool newFirstPoint();
  // After a prompt that left the run with its first point only.
  bool backToFirstPoint();
  void showColumns();
  void removePointsFrom(std::size_t first);
  void appendPoint(CSlopePoint* point) { m_points.push_back(point); }
  void showLockPicture(int id, int state) {
    showPicture(id, state ? editids::kBitmapLocked : editids::kBitmapFree);
  }
  void showDirection();
  // What the user typed into a field of a pending set: empty when the field
  // is read-only or holds only what the dialog put there.
  std::string typedText(int id);
  void carryToSecondSet(int id, const std::string& text);
  bool isReadOnly(int id);

  CPreview m_preview;
  PickRunState* m_run;
  CNumEdit m_x1, m_y1, m_z1, m_slope1, m_deltaH1;
  CNumEdit m_x2, m_y2, m_z2, m_slope2, m_deltaH2;
  CCtlBitmapButton m_pick1, m_pick2, m_direction, m_xyLock1, m_xyLock2, m_zLock1, m_zLock2;
  CCtlBitmapButton m_slopeLock1, m_slopeLock2, m_riseFall1, m_riseFall2;
  std::string m_slopeTextAtFocus;
  std::string m_deltaHTextAtFocus;
  CTxtEdit m_name1, m_name2;
};

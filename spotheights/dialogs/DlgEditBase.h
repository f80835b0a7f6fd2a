// The base of the spot-height value dialogs (cDlgEditBase): the points a
// dialog edits, which of their coordinates are fixed, and the rules that
// follow from that: which fields are read-only, which pick and lock buttons
// act and what they show, how heights, slopes and height differences are
// shown and how typed values move the points. The derived dialog owns the
// controls (it subclasses them) and calls these from its handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/ge/Point3d.h"
#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/ValueDialogIds.h"

class CSlopePoint;
class CIniFile;
class CNumEdit;
class CTxtEdit;
class CCtlBitmapButton;
class CPreview;

// Control ids of a value dialog; i is a point's index, j a connection's.
namespace editids {
inline constexpr int kPick = vd::kPick1;                   // + i
inline constexpr int kPositionLabel = vd::kPositionLabel;  // + i
inline constexpr int kXLabel = vd::kXLabel;                // + i
inline constexpr int kYLabel = vd::kYLabel;                // + i
inline constexpr int kZLabel = vd::kZLabel;                // + i
inline constexpr int kNameLabel = vd::kNameLabel;          // + i
inline constexpr int kFixedLabel = vd::kFixedLabel;        // + i
inline constexpr int kX = 5013;                            // + i
inline constexpr int kY = 5016;                            // + i
inline constexpr int kZ = 5019;                            // + i
inline constexpr int kName = vd::kName1;                   // + i
inline constexpr int kSlope = 5022;                        // + j
inline constexpr int kDeltaH = 5024;                       // + j
inline constexpr int kSlopeLabel = vd::kSlopeLabel;        // + j
inline constexpr int kDeltaHLabel = vd::kDeltaHLabel;      // + j
inline constexpr int kSetFixedLabel = vd::kSetFixedLabel;  // + j
inline constexpr int kSlopeLock = 3416;                    // + j
inline constexpr int kPreview = vd::kPreview;
// Bitmaps of the picture buttons.
inline constexpr unsigned kBitmapLocked = vd::kBmpClosed;
inline constexpr unsigned kBitmapFree = vd::kBmpOpen;
inline constexpr unsigned kBitmapPick = vd::kBmpPick;
}  // namespace editids

class cDlgEditBase : public CDialog {
  DECLARE_DYNAMIC(cDlgEditBase)
 public:
  cDlgEditBase(UINT templateId, CWnd* parent);
  ~cDlgEditBase() override;

  BOOL OnInitDialog() override;

  void applyXYFixed(int i);
  void applyZFixed(int i);
  void applyConnectionReadOnly(int j);
  void showPoint(int i);
  void showName(int i);
  void showSlope(int j);
  void showDeltaH(int j);
  void applyCoordinateEdits(int i);
  void applyName(int i);
  void applySlopeEdit(int j);
  void applyDeltaHEdit(int j);
  // Moves point i, keeping its fixed parts; false (with a message) when it
  // would fall on another point of the dialog.
  bool setPointPosition(int i, const AcGePoint3d& position);
  // Lets the user pick point i's new position in the drawing.
  bool pickPosition(int i);

  // The edited points; the dialog does not own them.
  std::vector<CSlopePoint*> m_points;
  std::unique_ptr<CIniFile> m_texts;
  int m_xyFixed[3] = {0, 0, 0};
  int m_zFixed[3] = {0, 0, 0};
  int m_slopeLocked[2] = {0, 0};
  bool m_reversed[2] = {false, false};
  int m_dhSign[2] = {1, 1};
  int m_slopeSign[2] = {1, 1};

 protected:
  // What both fixed states decide: the pick button, and whether the
  // adjoining connection's slope can be typed.
  void applyFixedCommon(int i);
  CNumEdit* numEdit(int id) const;
  CTxtEdit* txtEdit(int id) const;
  CCtlBitmapButton* pictureButton(int id) const;
  CPreview* preview() const;
  // A picture on a button (stretched), repainted.
  void showPicture(int id, unsigned bitmap, bool stretch = true);
  void setReadOnly(int id, bool readOnly);
  void enable(int id, bool on);
  int connectionCount() const { return m_points.empty() ? 0 : static_cast<int>(m_points.size()) - 1; }
  bool fixedHeight(int i) const { return m_zFixed[i] != 0; }
  std::string editText(const char* key, const char* def) const;
};

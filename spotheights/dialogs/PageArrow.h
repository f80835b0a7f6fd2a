// The arrow settings dialog of the SETUP page: arrow scale and shape, the
// slope unit, and how far the slope arrow and the slope text stand off a
// connection, shown as pictures. OK writes the settings file; Cancel
// stores nothing.
#pragma once

#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/NumEdit.h"
#include "spotheights/dialogs/PictureButtons.h"

class CPageArrow : public CDialog {
  DECLARE_DYNAMIC(CPageArrow)

 public:
  static constexpr UINT kTemplateId = 3026;
  enum : int {
    kArrowScaleLabel = 3229,
    kArrowScale = 3230,
    kArrowTypeLabel = 3231,
    kArrowType0 = 3232,
    kArrowType1 = 3233,
    kArrowType2 = 3234,
    kSlopeTypeLabel = 3235,
    kSlopeType0 = 3236,
    kSlopeType1 = 3237,
    kSlopeType2 = 3238,
    kSlopeType3 = 3251,
    kArrowDistanceGroup = 3239,
    kArrowPicture = 3240,
    kArrowXLabel = 3241,
    kArrowYLabel = 3242,
    kArrowX = 3243,
    kArrowY = 3244,
    kSlopeDistanceGroup = 3245,
    kSlopePicture = 3246,
    kSlopeXLabel = 3247,
    kSlopeYLabel = 3248,
    kSlopeX = 3249,
    kSlopeY = 3250,
    kHelp = 9,
  };

  CPageArrow();
  ~CPageArrow() override = default;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int arrowType = 0;
  int slopeType = 0;
  const CCtlArrowPos& arrowPicture() const { return arrowPicture_; }
  const CCtlSlopePos& slopePicture() const { return slopePicture_; }

 private:
  void chooseArrowType(int type);
  void chooseSlopeType(int type);
  // A distance edit left: its whole number goes to its picture.
  void onDistanceKillFocus(int editId);
  void onOk();

  CCtlArrowtype arrowButtons_[3];
  CCtlSlopeType slopeButtons_[4];
  CCtlArrowPos arrowPicture_;
  CCtlSlopePos slopePicture_;
  CNumEdit scale_, arrowX_, arrowY_, slopeX_, slopeY_;
  bool initialising_ = false;
};

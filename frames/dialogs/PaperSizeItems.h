// Rows whose text stands for several numbers, with a child row for each:
// the sheet size (chosen from the size list or typed width and height) and
// the four distances of the inner border. Parent and children always show
// the same working copy; the bound frame-core object follows the parent.
#pragma once

#include <string>

#include "frames/core/OffsetInnen.h"
#include "frames/core/PaperSize.h"
#include "frames/dialogs/InplaceControls.h"
#include "platform/uikits/PropertyGridItem.h"

class COVDlgBasis;
class COVPropertyGridPaperSize;

// The rectangle pick of the sheet size.
class CInplacePicRectButton : public CXTButton {
 public:
  explicit CInplacePicRectButton(COVPropertyGridPaperSize* owner) : owner_(owner) {}
  void SetPickInPaperSpace(bool paperSpace) { pickInPaperSpace_ = paperSpace; }
  bool PickInPaperSpace() const { return pickInPaperSpace_; }
  // Two corners shown in the drawing (in paper space when asked for) give
  // the sheet's width and height.
  void OnClicked();
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  const CInplaceBackground& Background() const { return background_; }

 private:
  CInplaceBackground background_;
  COVPropertyGridPaperSize* owner_ = nullptr;
  bool pickInPaperSpace_ = false;
};

class COVPropertyGridPaperSize : public CXTPPropertyGridItem {
 public:
  COVPropertyGridPaperSize(const CString& caption, COVDlgBasis* dialog, const CPaperSize& value,
                           CPaperSize* bound);
  // The list file: INCH= and SUFIX= header lines, then one size per line.
  void LoadSizeList(const std::string& path);
  void SetPaperSize(const CPaperSize& size);
  const CPaperSize& GetPaperSize() const { return size_; }
  // A child was edited: the size of that width (height), named after the
  // last list entry of the same size, or unnamed.
  void SetWidthText(const std::string& text);
  void SetHeightText(const std::string& text);
  void SetWidthCaption(const CString& caption);
  void SetHeightCaption(const CString& caption);
  void SetDescriptions(const CString& height, const CString& width);
  void SetReadOnly(BOOL readOnly);
  void SetValue(CString value) override;
  void OnAddChildItem() override;
  // The rectangle pick of the small button left of the value (in paper
  // space when asked for) takes the sheet of that width and height.
  void SetPickInPaperSpace(bool paperSpace) { button_.SetPickInPaperSpace(paperSpace); }
  void TakePickedSize(const std::string& width, const std::string& height);
  COVDlgBasis* Dialog() const { return dialog_; }
  // The button lives from selection to deselection.
  void OnSelect() override;
  void OnDeselect() override;
  BOOL OnDrawItemValue(CDC& dc, CRect rect) override;

 private:
  class Child;
  void UpdateChildren();
  void nameFromList();
  CInplacePicRectButton button_{this};

  Child* width_ = nullptr;
  Child* height_ = nullptr;
  CPaperSize size_;
  CPaperSize* bound_ = nullptr;
  CString widthCaption_ = "Width";
  COVDlgBasis* dialog_ = nullptr;
  CString heightCaption_ = "Height";
};

class COVPropGridItemOffsetInnen : public CXTPPropertyGridItem {
 public:
  COVPropGridItemOffsetInnen(const CString& caption, const COffsetInnen& value, COffsetInnen* bound);
  void SetOffset(const COffsetInnen& offset);
  void SetValue(CString value) override;
  void OnAddChildItem() override;
  void SetCaptions(const CString& left, const CString& top, const CString& right, const CString& bottom);
  void SetDescriptions(const CString& left, const CString& top, const CString& right, const CString& bottom);

 private:
  class Child;
  void UpdateChildren();
  void writeBound();

  Child* sides_[4] = {};
  COffsetInnen offset_;
  COffsetInnen* bound_ = nullptr;
  CString captions_[4] = {"Left", "Top", "Right", "Bottom"};
};

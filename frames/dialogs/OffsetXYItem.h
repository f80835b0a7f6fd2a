// A point row "x ; y" in the drawing's units, optionally with an X and a Y
// child. The row keeps the point as numbers: its text and the children's
// texts only show it, and a typed text is read in the drawing's units, so a
// point never passes through its own rounded or unit-formatted text.
#pragma once

#include <string>

#include "frames/core/FrameGeometry.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/PropItemBase.h"

class COVPropGridItemOffsetXY : public COVAcadPropItemBase {
 public:
  COVPropGridItemOffsetXY(const CString& caption, bool withChildren, const CPoint2D& value, CPoint2D* bound);
  // The point goes into the bound one now and at every change.
  void BindToPoint(CPoint2D* bound);
  void SetPoint(const CPoint2D& point);
  const CPoint2D& GetPoint() const { return point_; }
  std::string FormatPoint() const;
  // The point of a typed "x;y", each part in the drawing's units. A text
  // that is not two such coordinates is refused with the row's error box
  // (false, the point unchanged).
  bool ReadPoint(const std::string& text, CPoint2D& point) const;
  // ReadPoint into the working copy.
  void ParsePoint(const std::string& text);
  // A typed text: read, then shown in the drawing's units.
  void SetValue(CString value) override;
  void OnAddChildItem() override;
  void SetDescriptions(const CString& x, const CString& y);
  // The range each coordinate is typed in (any place of a frame unless set).
  void SetRange(double low, double high) {
    low_ = low;
    high_ = high;
  }

 protected:
  // A child changed one coordinate: the new point, as a number. The row
  // takes it and tells the grid's owner, as a typed value would.
  virtual void OnPointEdited(const CPoint2D& point);

 private:
  class Child;
  void UpdateChildren();

  Child* x_ = nullptr;
  Child* y_ = nullptr;
  CPoint2D point_;
  CPoint2D* bound_ = nullptr;
  bool withChildren_ = false;
  double low_ = -ov::frames::kMaxFrameLength;
  double high_ = ov::frames::kMaxFrameLength;
};

// A point row "x ; y" in the drawing's units, optionally with an X and a Y
// child. The row's text is the single source: a child edit rewrites it and
// the row reads it back into its working copy and the bound point.
#pragma once

#include <string>

#include "frames/core/FrameGeometry.h"
#include "frames/dialogs/PropItemBase.h"

class COVPropGridItemOffsetXY : public COVAcadPropItemBase {
 public:
  COVPropGridItemOffsetXY(const CString& caption, bool withChildren, const CPoint2D& value, CPoint2D* bound);
  // The point goes into the bound one now and at every change.
  void BindToPoint(CPoint2D* bound);
  void SetPoint(const CPoint2D& point);
  const CPoint2D& GetPoint() const { return point_; }
  std::string FormatPoint() const;
  // "x;y" in plain decimals; the part missing reads as 0.
  void ParsePoint(const std::string& text);
  void SetValue(CString value) override;
  void OnAddChildItem() override;
  void SetDescriptions(const CString& x, const CString& y);

 private:
  class Child;
  void UpdateChildren();

  Child* x_ = nullptr;
  Child* y_ = nullptr;
  CPoint2D point_;
  CPoint2D* bound_ = nullptr;
  bool withChildren_ = false;
};

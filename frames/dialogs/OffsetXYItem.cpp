/*
 * Shows and edits a point as one grid row with optional X and Y children. A text typed into the
 * row goes through SetValue and ReadPoint, one typed into a child through OnPointEdited; both end
 * in SetPoint, which updates the bound point, the row's text and the children together.
 */
#include "frames/dialogs/OffsetXYItem.h"

#include "platform/uikits/PropertyGrid.h"

class COVPropGridItemOffsetXY::Child : public CXTPPropertyGridItem {
 public:
  Child(const CString& caption, COVPropGridItemOffsetXY& parent, bool isX)
      : CXTPPropertyGridItem(caption), parent_(parent), isX_(isX) {}
  void OnValueChanged(CString value) override {
    // The edit works on a copy: the other coordinate keeps its full value, and a refused text
    // leaves the parent's point alone.
    CPoint2D point = parent_.point_;
    if (!readRowNumber(GetCaption(), value.str(), RowReading::kDistance, parent_.low_, parent_.high_,
                       isX_ ? point.x : point.y)) {
      // Puts the old number back in place of the refused text.
      parent_.UpdateChildren();
      return;
    }
    parent_.OnPointEdited(point);
  }

 private:
  COVPropGridItemOffsetXY& parent_;
  bool isX_;
};

COVPropGridItemOffsetXY::COVPropGridItemOffsetXY(const CString& caption, bool withChildren,
                                                 const CPoint2D& value, CPoint2D* bound)
    : COVAcadPropItemBase(caption, nullptr), point_(value), withChildren_(withChildren) {
  BindToPoint(bound);
  CXTPPropertyGridItem::SetValue(CString(FormatPoint()));
}

void COVPropGridItemOffsetXY::BindToPoint(CPoint2D* bound) {
  bound_ = bound;
  // Binding writes the row's point out; the value the bound point had is not read.
  if (bound_) *bound_ = point_;
}

std::string COVPropGridItemOffsetXY::FormatPoint() const {
  return ConvertDoubleToString(point_.x) + " ; " + ConvertDoubleToString(point_.y);
}

bool COVPropGridItemOffsetXY::ReadPoint(const std::string& text, CPoint2D& point) const {
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) {
    refuseRowText(GetCaption(), text, "zwei Zahlen (x ; y)", low_, high_);
    return false;
  }
  // Both parts are read before point is touched, so a good x with a bad y changes nothing.
  CPoint2D read;
  if (!readRowNumber(GetCaption(), text.substr(0, semicolon), RowReading::kDistance, low_, high_, read.x) ||
      !readRowNumber(GetCaption(), text.substr(semicolon + 1), RowReading::kDistance, low_, high_, read.y))
    return false;
  point = read;
  return true;
}

void COVPropGridItemOffsetXY::ParsePoint(const std::string& text) { ReadPoint(text, point_); }

void COVPropGridItemOffsetXY::SetPoint(const CPoint2D& point) {
  point_ = point;
  if (bound_) *bound_ = point_;
  // The base version is called on purpose: this class's SetValue would parse the displayed text
  // and call SetPoint again.
  CXTPPropertyGridItem::SetValue(CString(FormatPoint()));
  UpdateChildren();
}

void COVPropGridItemOffsetXY::SetValue(CString value) {
  ParsePoint(value.str());
  // Runs after a refused text too, which brings the old point back into view.
  SetPoint(point_);
}

void COVPropGridItemOffsetXY::OnPointEdited(const CPoint2D& point) {
  SetPoint(point);
  NotifyOwner(XTP_PGN_ITEMVALUE_CHANGED);
}

void COVPropGridItemOffsetXY::UpdateChildren() {
  if (x_) x_->SetValue(CString(ConvertDoubleToString(point_.x)));
  if (y_) y_->SetValue(CString(ConvertDoubleToString(point_.y)));
}

void COVPropGridItemOffsetXY::OnAddChildItem() {
  if (!withChildren_) return;
  x_ = static_cast<Child*>(AddChildItem(new Child("X", *this, true)));
  y_ = static_cast<Child*>(AddChildItem(new Child("Y", *this, false)));
  UpdateChildren();
}

void COVPropGridItemOffsetXY::SetDescriptions(const CString& x, const CString& y) {
  if (x_) x_->SetDescription(x);
  if (y_) y_->SetDescription(y);
}

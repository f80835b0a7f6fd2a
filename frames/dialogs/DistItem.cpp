#include "frames/dialogs/DistItem.h"

#include "frames/core/RecordChecks.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "platform/cad/ads/ResBuf.h"

COVAcadDistItem::COVAcadDistItem(const CString& caption, COVDlgBasis* dialog, double value)
    : COVAcadPropItemBase(caption, dialog) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
  SetDouble(value);
}

void COVAcadDistItem::BindToDouble(double* bound) {
  bound_ = bound;
  if (bound_) *bound_ = value_;
}

void COVAcadDistItem::SetDouble(double value) {
  value_ = value;
  if (bound_) *bound_ = value_;
  CXTPPropertyGridItem::SetValue(CString(ConvertDoubleToString(value_)));
}

// A distance of the map's design (the outer border's distance, the size of
// a cross): none below 0, none beyond a frame.
void COVAcadDistItem::SetValue(CString value) {
  double distance = value_;
  readRowNumber(GetCaption(), value.str(), RowReading::kDistance, 0, ov::frames::kMaxFrameLength, distance);
  SetDouble(distance);
}

void COVAcadDistItem::OnInplaceButtonDown() {
  if (!Dialog()) return;
  double picked = value_;
  if (Dialog()->GetAcadDist(picked, true) == RTNORM) SetDouble(picked);
}

#include "frames/dialogs/DistItem.h"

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

void COVAcadDistItem::SetValue(CString value) { SetDouble(StringToDistance(value.str())); }

void COVAcadDistItem::OnInplaceButtonDown() {
  if (!Dialog()) return;
  double picked = value_;
  if (Dialog()->GetAcadDist(picked, true) == RTNORM) SetDouble(picked);
}

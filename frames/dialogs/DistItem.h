// A distance row with a pick button, as the fold-mark and map groups use it.
#pragma once

#include "frames/dialogs/PropItemBase.h"

// A distance row with a pick button ("..."): typed in the drawing's units
// or shown in the drawing.
class COVAcadDistItem : public COVAcadPropItemBase {
 public:
  COVAcadDistItem(const CString& caption, COVDlgBasis* dialog, double value);
  void BindToDouble(double* bound);
  void SetDouble(double value);
  double GetDouble() const { return value_; }
  void SetValue(CString value) override;
  // Picks the distance in the drawing.
  void OnInplaceButtonDown() override;

 private:
  double value_ = 0;
  double* bound_ = nullptr;
};

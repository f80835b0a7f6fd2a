// The kit's group box for resizable dialogs. A plain group box erases its
// whole rectangle, wiping out the controls it frames whenever the dialog is
// laid out again, and leaves its old edges behind when it grows. This one
// never erases its inside and is drawn again whole, frame and caption, after
// every change of size.
#pragma once

#include "platform/mfc/Button.h"

class CXTResizeGroupBox : public CButton {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void paint();
};

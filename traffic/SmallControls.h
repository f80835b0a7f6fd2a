// The small controls the traffic dialogs subclass onto their items: a push
// button that never erases its background, an edit that hands Enter and
// Escape to its owner as a notification, and an edit that accepts only a
// non-negative decimal number.
#pragma once

#include "framework/EditEx.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Edit.h"

namespace trf {

// Paints an owner-drawn colour swatch: the colour in a sunken frame (button
// shadow above and left, button highlight below and right).
void drawSwatch(LPDRAWITEMSTRUCT item, COLORREF colour);

class cBtnIndic : public CButton {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class cEditReal : public CEdit {
 public:
  explicit cEditReal(bool zeroAllowed = false) : zeroAllowed_(zeroAllowed) {}
  virtual bool SetZeroAllowed(bool zeroAllowed);
  // The window text as a number: digits and at most one point, at least one
  // digit, blanks around it only; a length of 0.001 … 100000, or 0 when
  // zero is allowed. The value is 0.0 after a refusal.
  virtual bool Validate();
  virtual double GetValue() const { return value_; }
  // The validation rule on a text.
  static bool ParseText(const char* text, bool zeroAllowed, double& value);

 private:
  bool zeroAllowed_;
  double value_ = 0.0;
};

}  // namespace trf

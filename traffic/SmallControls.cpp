/*
 * Paints the colour swatch and implements a button that skips background erasing and an edit that
 * checks its text as a length. Validate() fetches the window text and hands it to the static
 * ParseText(), which stores the outcome in value_. GetValue() only returns that stored number, so
 * Validate() must run after each change of the text.
 */
#include "traffic/SmallControls.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/mfc/DeviceContext.h"
#include "platform/win/Keyboard.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WhiteSpace.h"
#include "platform/win/Window.h"
#include "traffic/FieldValues.h"

namespace trf {

void drawSwatch(LPDRAWITEMSTRUCT item, COLORREF colour) {
  CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
  if (!dc) return;
  CRect r(item->rcItem);
  dc->FillSolidRect(&r, colour);
  // The frame goes over the fill as strips one pixel wide. The highlight pair comes last and so
  // takes the top right and bottom left corner pixels.
  dc->FillSolidRect(r.left, r.top, r.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
  dc->FillSolidRect(r.left, r.top, 1, r.Height(), GetSysColor(COLOR_BTNSHADOW));
  dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), GetSysColor(COLOR_BTNHIGHLIGHT));
}

LRESULT cBtnIndic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The button paints all of itself; an erased background would show through.
  if (message == WM_ERASEBKGND) return TRUE;
  return CButton::WindowProc(message, wParam, lParam);
}

bool cEditReal::SetZeroAllowed(bool zeroAllowed) {
  zeroAllowed_ = zeroAllowed;
  return zeroAllowed_;
}

bool cEditReal::ParseText(const char* raw, bool zeroAllowed, double& value) {
  // Cleared first, so that each early return below leaves 0.0.
  value = 0.0;
  const std::string text(ov::trimBlanks(raw ? raw : ""));
  if (text.empty()) return false;
  int points = 0, digits = 0;
  // This scan keeps out what sscanf() would accept: a sign, an exponent as in "1e5", or trailing
  // text as in "5abc".
  for (char c : text) {
    if (c == '.')
      ++points;
    else if (c >= '0' && c <= '9')
      ++digits;
    else
      return false;
  }
  // "5." and ".5" pass; a lone "." has no digit and fails.
  if (digits < 1 || points > 1) return false;
  double number = 0.0;
  // Some hundred digits are beyond a double: no finite value.
  if (std::sscanf(text.c_str(), "%lf", &number) != 1 || !std::isfinite(number)) return false;
  // A width that shows as 0.000 without being 0 draws a strip nobody sees.
  if (!(zeroAllowed ? kPositiveLengthsOrZero : kPositiveLengths).holds(number)) return false;
  value = number;
  return true;
}

bool cEditReal::Validate() {
  CString text;
  GetWindowText(text);
  return ParseText(static_cast<const char*>(text), zeroAllowed_, value_);
}

}  // namespace trf

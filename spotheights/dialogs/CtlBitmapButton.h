// The owner-drawn bitmap button of the value dialogs (fix, lock, direction
// and pick buttons): a push-button frame with a bitmap of the module drawn
// with white left out, tinted grey while the button is disabled, and dots
// round the edge while it has the focus.
#pragma once

#include "platform/mfc/Button.h"

class CDC;

class CCtlBitmapButton : public CButton {
 public:
  CCtlBitmapButton() = default;

  // The bitmap resource to draw (0: none) and whether it fills the button;
  // the caller invalidates the button.
  void setBitmap(UINT bitmapId, bool stretch);
  UINT bitmapId() const { return m_bitmapId; }
  bool stretch() const { return m_stretch; }

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  // Turns the bitmap selected into dc (width x height) into shades of k:
  // each pixel's mean of red, green and blue scales k (white for black).
  static void tintBitmap(CDC& dc, int width, int height, COLORREF k);
  // Every other pixel along a frame 3 pixels inside client.
  static void drawFocusDots(CDC& dc, const RECT& client);

 private:
  UINT m_bitmapId = 0;
  bool m_stretch = true;
  COLORREF m_transparent = RGB(255, 255, 255);
};

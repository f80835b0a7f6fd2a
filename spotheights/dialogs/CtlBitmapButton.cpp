/*
 * Paints a push button in layers: the frame, then the bitmap out of a memory device context with
 * the transparent colour left out, then the focus dots. setBitmap just stores the choice, and
 * DrawItem loads the bitmap anew for each paint. The tint of a disabled button therefore changes a
 * temporary copy, and the next paint starts from the original colours.
 */
#include "spotheights/dialogs/CtlBitmapButton.h"

#include <algorithm>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"

void CCtlBitmapButton::setBitmap(UINT bitmapId, bool stretch) {
  m_bitmapId = bitmapId;
  m_stretch = stretch;
}

void CCtlBitmapButton::tintBitmap(CDC& dc, int width, int height, COLORREF k) {
  // Black scaled by any brightness stays black, which would wipe out the picture.
  if (k == RGB(0, 0, 0)) k = RGB(255, 255, 255);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const COLORREF c = dc.GetPixel(x, y);
      // Pure red has the mean 85, so f is about 0.333 and a component of 200 in k becomes 66.
      const double g = std::min(255.0, (GetRValue(c) + GetGValue(c) + GetBValue(c)) * 0.3333333333333333);
      const double f = g * 0.00392156862745098;
      dc.SetPixel(x, y,
                  RGB(static_cast<BYTE>(GetRValue(k) * f), static_cast<BYTE>(GetGValue(k) * f),
                      static_cast<BYTE>(GetBValue(k) * f)));
    }
}

void CCtlBitmapButton::drawFocusDots(CDC& dc, const RECT& client) {
  const COLORREF colour = dc.GetBkColor() != RGB(0, 0, 0) ? RGB(0, 0, 0) : RGB(255, 255, 255);
  // A client of 30 x 20 gives w = 25 and h = 15: rows at y 3 and 15, columns at x 3 and 25. Below
  // 10 pixels a side gets no dots.
  const int w = client.right - client.left - 5;
  const int h = client.bottom - client.top - 5;
  for (int x = 4; x < w; x += 2) {
    dc.SetPixel(x, 3, colour);
    dc.SetPixel(x, h, colour);
  }
  for (int y = 4; y < h; y += 2) {
    dc.SetPixel(3, y, colour);
    dc.SetPixel(w, y, colour);
  }
}

void CCtlBitmapButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  RECT frame = drawItem->rcItem;
  const bool pressed = (drawItem->itemState & ODS_SELECTED) != 0;
  dc->DrawFrameControl(&frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  if (m_bitmapId == 0) return;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(m_bitmapId)) {
    // A bitmap that is missing leaves the frame, with the focus its dots.
    if (drawItem->itemState & ODS_FOCUS) {
      RECT client{};
      GetClientRect(&client);
      drawFocusDots(*dc, client);
    }
    return;
  }
  CDC memory;
  CDC* window = GetDC();
  memory.CreateCompatibleDC(window);
  ReleaseDC(window);
  CBitmap* previous = memory.SelectObject(&bitmap);
  BITMAP size{};
  bitmap.GetBitmap(&size);
  RECT client{};
  GetClientRect(&client);
  const int cw = std::abs(client.right - client.left), ch = std::abs(client.bottom - client.top);
  const int p = pressed ? 1 : 0;
  if (drawItem->itemState & ODS_DISABLED) tintBitmap(memory, size.bmWidth, size.bmHeight, dc->GetBkColor());
  if (m_stretch)
    dc->TransparentBlt(2 + p, 2 + p, cw - 6, ch - 6, &memory, 0, 0, size.bmWidth, size.bmHeight,
                       m_transparent);
  else
    dc->TransparentBlt((cw - size.bmWidth) / 2 + p, (ch - size.bmHeight) / 2 + p, size.bmWidth, size.bmHeight,
                       &memory, 0, 0, std::min(cw, static_cast<int>(size.bmWidth)),
                       std::min(ch, static_cast<int>(size.bmHeight)), m_transparent);
  if (drawItem->itemState & ODS_FOCUS) drawFocusDots(*dc, client);
  // GDI wants the original bitmap back in the memory context before the context is deleted.
  memory.SelectObject(previous);
}

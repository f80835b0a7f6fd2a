/*
 * Paints a group box's frame and caption in place of the stock button drawing. A size change only
 * invalidates the client area, and the WM_PAINT that follows draws it through paint().
 */
#include "platform/uikits/ResizeGroupBox.h"

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win/SystemInfo.h"

LRESULT CXTResizeGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;  // the framed controls keep what they drew
    case WM_SIZE:
      Invalidate(FALSE);
      break;
    case WM_PAINT:
      paint();
      return 0;
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void CXTResizeGroupBox::paint() {
  CPaintDC dc(this);
  CRect box;
  GetClientRect(&box);
  CString caption;
  GetWindowText(caption);
  // The text height sets the frame's top edge: a caption 16 pixels high puts it at 8.
  const CSize text = dc.GetTextExtent(caption.GetString(), static_cast<int>(caption.str().size()));
  // The frame runs through the middle of the caption's line.
  const int top = text.cy / 2;
  CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_3DSHADOW));
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(box.left, box.top + top);
  dc.LineTo(box.right - 1, box.top + top);
  dc.LineTo(box.right - 1, box.bottom - 1);
  dc.LineTo(box.left, box.bottom - 1);
  dc.LineTo(box.left, box.top + top);
  // The pen must leave the device context before its destructor deletes it.
  dc.SelectObject(old);
  if (caption.IsEmpty()) return;
  dc.SetBkColor(::GetSysColor(COLOR_3DFACE));
  // The opaque background covers the frame line behind the caption, so the text has to be drawn
  // last.
  dc.SetBkMode(OPAQUE);
  dc.TextOut(box.left + 8, box.top, caption);
}

/*
 * Draws into a memory bitmap that the destructor copies onto the target.
 */
#include "platform/uikits/BufferDC.h"

CXTPBufferDC::CXTPBufferDC(HDC target, const CRect& rect) : target_(target), rect_(rect) {
  CDC* screen = CDC::FromHandle(target);
  CreateCompatibleDC(screen);
  bitmap_.CreateCompatibleBitmap(screen, std::max(1, rect.Width()), std::max(1, rect.Height()));
  oldBitmap_ = SelectObject(&bitmap_);
  // The target point (left, top) falls on bitmap pixel (0, 0), so callers draw with target
  // coordinates.
  SetWindowOrg(rect.left, rect.top);
  // The target's current font is the one the buffer starts with.
  if (screen) SelectObject(screen->GetCurrentFont());
  ov::mfc::recordAlsoOn(GetSafeHdc(), target);
}

CXTPBufferDC::~CXTPBufferDC() {
  ov::mfc::recordAlsoOn(GetSafeHdc(), nullptr);
  if (CDC* screen = CDC::FromHandle(target_))
    screen->BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), this, rect_.left, rect_.top,
                   SRCCOPY);
  // A bitmap must not be deleted while selected, and bitmap_ is destroyed after this body.
  SelectObject(oldBitmap_);
}

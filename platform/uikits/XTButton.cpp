/*
 * Loads a button's bitmap resource and records where image and text sit.
 */
#include "platform/uikits/XTButton.h"

BOOL CXTButton::SetBitmap(CSize size, UINT bitmapId) {
  bitmap_.DeleteObject();
  // After a failed load the id stays 0, while imageSize_ keeps its earlier value.
  bitmapId_ = 0;
  if (!bitmap_.LoadBitmap(bitmapId)) {
    if (m_hWnd) CButton::SetBitmap(nullptr);
    return FALSE;
  }
  bitmapId_ = bitmapId;
  imageSize_ = size;
  if (m_hWnd) CButton::SetBitmap(static_cast<HBITMAP>(bitmap_.GetSafeHandle()));
  return TRUE;
}

void CXTButton::SetTextAndImagePos(CPoint image, CPoint text) {
  imagePos_ = image;
  textPos_ = text;
}

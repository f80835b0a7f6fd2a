// The kit's push button with an image: a bitmap resource shown beside (or
// instead of) the text, each at its own offset inside the button.
#pragma once

#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObjects.h"

class CXTButton : public CButton {
 public:
  // The bitmap resource bitmapId, shown at size; FALSE when the resources
  // have no such bitmap (the button then shows its text alone).
  BOOL SetBitmap(CSize size, UINT bitmapId);
  UINT GetBitmapId() const { return bitmapId_; }
  CSize GetImageSize() const { return imageSize_; }
  // Where the image and the text sit, from the button's top-left corner.
  void SetTextAndImagePos(CPoint image, CPoint text);
  CPoint GetImagePos() const { return imagePos_; }
  CPoint GetTextPos() const { return textPos_; }

 private:
  CBitmap bitmap_;
  UINT bitmapId_ = 0;
  CSize imageSize_{0, 0};
  CPoint imagePos_{0, 0};
  CPoint textPos_{0, 0};
};

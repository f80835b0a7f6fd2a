// The kit's buffered device context: drawing goes into a memory bitmap the
// size of one rectangle and is copied onto the target in one block when the
// context ends, so a row never flickers through its intermediate states.
// Coordinates stay those of the target.
#pragma once

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Geometry.h"

class CXTPBufferDC : public CDC {
 public:
  CXTPBufferDC(HDC target, const CRect& rect);
  ~CXTPBufferDC() override;
  CXTPBufferDC(const CXTPBufferDC&) = delete;
  CXTPBufferDC& operator=(const CXTPBufferDC&) = delete;

 private:
  HDC target_;
  CRect rect_;
  CBitmap bitmap_;
  CBitmap* oldBitmap_ = nullptr;
};

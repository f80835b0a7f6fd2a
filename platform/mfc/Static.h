// CStatic: text, bitmap and icon statics. A static with SS_NOTIFY reports
// clicks (STN_CLICKED, STN_DBLCLK); statics never take the focus.
#pragma once

#include "platform/mfc/Window.h"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
};

// CButton: push buttons, check boxes (two- and three-state), radio buttons
// (an automatic radio button unchecks the other radio buttons of its group:
// the siblings from the nearest WS_GROUP at or before it up to the next
// WS_GROUP), group boxes and owner-drawn buttons (the parent gets
// WM_DRAWITEM when the button paints; the default OnDrawItem passes it to
// the button's DrawItem).
#pragma once

#include "platform/mfc/Window.h"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  UINT GetState() const;
  void SetState(BOOL highlight);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  // Clicks the button as the user would.
  void Click();

  // Draws an owner-drawn button.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

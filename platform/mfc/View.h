// Views: CView, a child window that draws its contents in OnDraw whenever it
// is painted (after OnPrepareDC has prepared the device context), and
// CScrollView, a view with a mapping mode and a total size in logical units.
//
// A view is usually made from its run-time class (DECLARE_DYNCREATE,
// RUNTIME_CLASS(...)->CreateObject()) and then created as a child window;
// its owner calls OnInitialUpdate once, or sends WM_INITIALUPDATE. A view
// lives on the heap and deletes itself when its window is destroyed.
//
// The scroll view keeps its position at the origin: nothing here scrolls
// (no scroll bars are shown, no scroll messages are handled).
#pragma once

#include "platform/mfc/Window.h"

// The class library's message that asks a view to initialise itself.
constexpr UINT WM_INITIALUPDATE = 0x0364;

class CDC;
struct CPrintInfo;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  // The view's first update: the default repaints it.
  virtual void OnInitialUpdate();
  // Draws the view's contents; called on every paint.
  virtual void OnDraw(CDC* dc) = 0;
  // Prepares the context before OnDraw; the base leaves it as it is.
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  CView() = default;
  // A bordered view gets the sunken edge instead of the border.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
};

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  // The mapping mode OnPrepareDC selects and the size of the contents in
  // its logical units.
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = CSize(0, 0),
                      const SIZE& line = CSize(0, 0));
  int GetMapMode() const { return mapMode_; }
  CSize GetTotalSize() const { return total_; }
  // Selects the mapping mode with the origin at the scroll position.
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

 protected:
  CScrollView() = default;

 private:
  int mapMode_ = 0;  // 0 until SetScrollSizes
  CSize total_{0, 0};
};

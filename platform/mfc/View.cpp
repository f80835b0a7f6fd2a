#include "platform/mfc/View.h"

#include "platform/mfc/DeviceContext.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

void CView::OnInitialUpdate() {
  if (m_hWnd) Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.style & static_cast<LONG>(WS_BORDER)) {
    cs.style &= ~static_cast<LONG>(WS_BORDER);
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
  }
  return CWnd::PreCreateWindow(cs);
}

// Views are made on the heap from their run-time class; nobody else owns them.
void CView::PostNcDestroy() { delete this; }

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      OnPrepareDC(&dc);
      OnDraw(&dc);
      return 0;
    }
    case WM_INITIALUPDATE:
      OnInitialUpdate();
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// Page and line steps matter only to scrolling, which does not happen here.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE&, const SIZE&) {
  mapMode_ = mapMode;
  total_ = CSize(total.cx, total.cy);
  if (m_hWnd) Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (dc && mapMode_ != 0) {
    dc->SetMapMode(mapMode_);
    dc->SetViewportOrg(0, 0);
  }
  CView::OnPrepareDC(dc, info);
}

// The frame dialog's preview panel: the view that draws the current plan
// template, and hiding and showing the panel.

#include "frames/dialogs/MainFrameDialog.h"

#include <algorithm>

#include "frames/core/FrameDocContext.h"
#include "frames/dialogs/Preview.h"
#include "platform/cad/ui/HostFrame.h"

void COKHVDerIruduviduv::OnTogglePreviewPanel() {
  if (context_.rightPaneExpanded) {
    CollapsePreviewPanel(true);
    setToggleImage(kBitmapArrowRight);
  } else {
    ExpandPreviewPanel();
    setToggleImage(kBitmapArrowLeft);
  }
  context_.rightPaneExpanded = context_.rightPaneExpanded ? 0 : 1;
  Invalidate(TRUE);
}

void COKHVDerIruduviduv::CollapsePreviewPanel(bool measure) {
  const CRect frame = controlRect(kPreviewFrame);
  GetDlgItem(kPreviewFrame)->ShowWindow(SW_HIDE);
  if (CViewVorschau* view = PreviewView()) view->ShowWindow(SW_HIDE);
  // The tabs take the panel's place and follow the whole width change.
  CRect tabs = controlRect(kTabs);
  tabs.right = frame.right;
  tabs_.MoveWindow(&tabs, FALSE);
  SetResize(kTabs, 0, 0, 1, 1);
  if (!measure) {
    layout();
    return;
  }
  CRect window;
  GetWindowRect(&window);
  int width = window.Width() - frame.Width() + 1;
  context_.rightPaneSize = frame.Width();
  if (width < 320) {
    width = 321;
    context_.rightPaneSize = std::max(0, static_cast<int>(window.Width()) - 320);
  }
  MoveWindow(window.left, window.top, width, window.Height());
}

void COKHVDerIruduviduv::ExpandPreviewPanel() {
  // The tabs keep their width while the window grows by the panel's.
  SetResize(kTabs, 0, 0, 0, 1);
  CRect window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.Width() + context_.rightPaneSize, window.Height());
  CRect client, tabs = controlRect(kTabs), frame = controlRect(kPreviewFrame);
  GetClientRect(&client);
  frame.left = tabs.right + panelGap_;
  frame.right = std::max(frame.left, client.right - panelMargin_);
  GetDlgItem(kPreviewFrame)->MoveWindow(&frame, FALSE);
  CRect view = frame;
  view.DeflateRect(20, 20);
  if (CViewVorschau* preview = PreviewView()) preview->MoveWindow(&view, FALSE);
  SetResizeRules();
  GetDlgItem(kPreviewFrame)->ShowWindow(SW_SHOW);
  if (CViewVorschau* preview = PreviewView()) preview->ShowWindow(SW_SHOW);
  RepaintPreview();
}

void COKHVDerIruduviduv::createPreview() {
  CRect area;
  GetDlgItem(kPreviewFrame)->GetWindowRect(&area);
  ScreenToClient(&area);
  area.DeflateRect(20, 20);
  auto* view = static_cast<CViewVorschau*>(RUNTIME_CLASS(CViewVorschau)->CreateObject());
  // A view that cannot be created has deleted itself; the dialog works without its preview.
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, this, kPreviewView)) return;
  foldDrawing_ = std::make_unique<CGrfFaltMarken>();
  planDrawing_ = std::make_unique<CGrfkVeroduduvu>();
  planDrawing_->Connect(&context_.plan, foldDrawing_.get());
  // The drawing area's background; lines in its contrast colour.
  AcColorSettings colors;
  acedGetCurrentColors(&colors);
  const COLORREF background =
      static_cast<COLORREF>(modelSpace_ ? colors.dwGfxModelBkColor : colors.dwGfxLayoutBkColor);
  planDrawing_->SetColors(background, contrastColor(background, background));
  view->SetDrawable(planDrawing_.get());
  view->OnInitialUpdate();
}

CViewVorschau* COKHVDerIruduviduv::PreviewView() const {
  CWnd* view = m_hWnd ? CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kPreviewView)) : nullptr;
  return view && view->IsKindOf(RUNTIME_CLASS(CViewVorschau)) ? static_cast<CViewVorschau*>(view) : nullptr;
}

void COKHVDerIruduviduv::RepaintPreview() {
  if (CViewVorschau* view = PreviewView()) view->Invalidate(TRUE);
}

/*
 * Keeps a dialog's controls in proportion to its client area. SetResize captures a control's
 * rectangle and the client size; on WM_SIZE, WindowProc either grows the window to the minimum or
 * calls ResizeLayout. Each layout starts from the captured reference, not from the control's
 * present place, so rounding does not build up over repeated resizes.
 */
#include "platform/uikits/ResizeDialog.h"

#include <algorithm>
#include <cmath>

CXTResizeDialog::CXTResizeDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CXTResizeDialog::Record* CXTResizeDialog::find(int id) {
  for (auto& r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

const CXTResizeDialog::Record* CXTResizeDialog::find(int id) const {
  return const_cast<CXTResizeDialog*>(this)->find(id);
}

BOOL CXTResizeDialog::SetResize(int id, double left, double top, double right, double bottom) {
  CWnd* control = GetDlgItem(id);
  if (!control || !m_hWnd) return FALSE;
  Record* record = find(id);
  // Registering an id again overwrites its record, which also discards earlier OffsetResize
  // changes. The pointer into records_ holds only until the vector next changes.
  if (!record) record = &records_.emplace_back();
  record->id = id;
  control->GetWindowRect(&record->reference);
  ScreenToClient(&record->reference);
  CRect client;
  GetClientRect(&client);
  record->referenceClient = CSize(client.Width(), client.Height());
  record->left = left;
  record->top = top;
  record->right = right;
  record->bottom = bottom;
  return TRUE;
}

void CXTResizeDialog::RemoveResize(int id) {
  records_.erase(
      std::remove_if(records_.begin(), records_.end(), [id](const Record& r) { return r.id == id; }),
      records_.end());
}

BOOL CXTResizeDialog::OffsetResize(int id, int left, int top, int right, int bottom) {
  Record* record = find(id);
  if (!record) return FALSE;
  record->reference.left += left;
  record->reference.top += top;
  record->reference.right += right;
  record->reference.bottom += bottom;
  return TRUE;
}

void CXTResizeDialog::SetMinSize(CSize size) {
  // Without a window the size is only stored; WindowProc applies it at a later WM_SIZE.
  minSize_ = size;
  if (!m_hWnd) return;
  CRect window;
  GetWindowRect(&window);
  if (window.Width() < size.cx || window.Height() < size.cy)
    MoveWindow(window.left, window.top, std::max<int>(window.Width(), size.cx),
               std::max<int>(window.Height(), size.cy));
}

BOOL CXTResizeDialog::HasResize(int id) const { return find(id) != nullptr; }

void CXTResizeDialog::ResizeLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  for (const Record& r : records_) {
    CWnd* control = GetDlgItem(r.id);
    if (!control) continue;
    // Negative when the dialog has shrunk. With a reference width of 200 and a client width of
    // 300, dx is 100, so an edge at 150 with fraction 0.5 lands at 200.
    const double dx = client.Width() - r.referenceClient.cx;
    const double dy = client.Height() - r.referenceClient.cy;
    const auto moved = [](long edge, double fraction, double change) {
      return static_cast<int>(edge + std::lround(fraction * change));
    };
    const int left = moved(r.reference.left, r.left, dx);
    const int top = moved(r.reference.top, r.top, dy);
    // Edges that would cross in a small dialog give a width of 0, not a negative one.
    const int right = std::max(left, moved(r.reference.right, r.right, dx));
    const int bottom = std::max(top, moved(r.reference.bottom, r.bottom, dy));
    control->MoveWindow(left, top, right - left, bottom - top, FALSE);
  }
}

LRESULT CXTResizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && m_hWnd) {
    CRect window;
    GetWindowRect(&window);
    // A window made smaller than the minimum takes the minimum instead.
    if (!enforcing_ && (window.Width() < minSize_.cx || window.Height() < minSize_.cy)) {
      // MoveWindow sends a nested WM_SIZE before it returns. The flag sends that message on to
      // ResizeLayout instead of enforcing again, so the layout is already done when this call
      // returns 0.
      enforcing_ = true;
      MoveWindow(window.left, window.top, std::max<int>(window.Width(), minSize_.cx),
                 std::max<int>(window.Height(), minSize_.cy));
      enforcing_ = false;
      return 0;
    }
    ResizeLayout();
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

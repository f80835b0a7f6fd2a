// The kit's resizable dialog: each control registered with SetResize keeps
// a layout record (its rectangle at a reference client size and four
// anchors). When the dialog is resized, every edge of the control moves by
// its anchor's fraction of the size change: (0, 0, 0, 0) stays put,
// (0, 0, 1, 1) grows with the dialog, (1, 0, 1, 0) moves with the right edge.
// The dialog is never laid out below its minimum size.
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"

class CXTResizeDialog : public CDialog {
 public:
  explicit CXTResizeDialog(UINT templateId = 0, CWnd* parent = nullptr);

  // Registers (or re-registers) the control with anchors given as
  // fractions of the size change; its current rectangle at the current
  // client size becomes the reference. FALSE when there is no such control.
  BOOL SetResize(int id, double left, double top, double right, double bottom);
  void RemoveResize(int id);
  // Moves edges of the control's reference rectangle by the pixels given;
  // the control takes them at the next layout (ResizeLayout or WM_SIZE).
  BOOL OffsetResize(int id, int left, int top, int right, int bottom);
  BOOL HasResize(int id) const;
  // The smallest window size the dialog accepts (pixels); a smaller window
  // grows to it at once.
  void SetMinSize(CSize size);
  CSize GetMinSize() const { return minSize_; }
  // Places every registered control for the current client size.
  void ResizeLayout();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Record {
    int id = 0;
    CRect reference;
    CSize referenceClient;
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  Record* find(int id);
  const Record* find(int id) const;

  std::vector<Record> records_;
  CSize minSize_{0, 0};
  bool enforcing_ = false;
};

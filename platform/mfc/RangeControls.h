// Controls with a position in a range: CSliderCtrl (track bar),
// CSpinButtonCtrl (up-down) and CProgressCtrl.
//
// A user moving a slider (the driver's Set with the new position) sends
// WM_HSCROLL (WM_VSCROLL for a vertical one) with TB_THUMBTRACK,
// TB_THUMBPOSITION and TB_ENDTRACK. A user clicking a spin button (Set
// "up", "down" or a target position) sends UDN_DELTAPOS (a non-zero answer
// refuses the change), moves the position, writes it into the buddy window
// with UDS_SETBUDDYINT (no thousands separators), and sends WM_VSCROLL
// (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and SB_ENDSCROLL.
#pragma once

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/Window.h"

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetPos() const;
  void SetPos(int pos);
  void GetRange(int& minimum, int& maximum) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE);
  void SetRangeMax(int maximum, BOOL redraw = FALSE);
  int SetPageSize(int size);
  int GetPageSize() const;
  int SetLineSize(int size);
  int GetLineSize() const;
  void SetTicFreq(int frequency);
  void ClearTics(BOOL redraw = FALSE);
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetPos() const;
  int SetPos(int pos);
  int GetPos32(BOOL* error = nullptr) const;
  int SetPos32(int pos);
  void GetRange(int& lower, int& upper) const;
  void SetRange(short lower, short upper);
  void GetRange32(int& lower, int& upper) const;
  void SetRange32(int lower, int upper);
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  int SetBase(int base);
  UINT GetBase() const;
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int GetPos() const;
  int SetPos(int pos);
  int OffsetPos(int delta);
  int SetStep(int step);
  // Advances by the step; past the upper end it starts again at the lower.
  int StepIt();
};

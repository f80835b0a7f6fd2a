// CToolTipCtrl: tool tips are never shown here; the tools and their texts
// are kept (tests read them with GetText) and each text given to a tool is
// recorded in the transcript.
#pragma once

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/Window.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
  void GetText(CString& text, CWnd* wnd, UINT_PTR toolId = 0) const;
  int GetToolCount() const;
  void Activate(BOOL activate);
  int SetMaxTipWidth(int width);
  void SetDelayTime(UINT delay);
  void RelayEvent(LPMSG msg);
  void Pop();
};

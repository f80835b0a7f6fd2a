#include "platform/mfc/Paint.h"

namespace ov::mfc {

void paintOwnerDrawn(HWND control, UINT controlType, UINT action, UINT state, UINT itemId, ULONG_PTR itemData) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  DRAWITEMSTRUCT dis;
  dis.CtlType = controlType;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  dis.itemID = itemId;
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = control;
  dis.hDC = nullptr;
  GetClientRect(control, &dis.rcItem);
  dis.itemData = itemData;
  SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace ov::mfc

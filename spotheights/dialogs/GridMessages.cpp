/*
 * Packs cell and field texts into message parameters that point at the sender's own locals, so
 * each goes out through SendMessage, which returns only once the receiver is done; a posted
 * message would arrive with dangling addresses.
 */
#include "spotheights/dialogs/GridMessages.h"

#include "platform/mfc/CommonControlMessages.h"

LRESULT sendGridShowValue(HWND page, int controlId, const std::string& text) {
  return SendMessage(page, WM_GRID_SHOWVALUE, reinterpret_cast<WPARAM>(&controlId),
                     reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT sendGridSetValue(HWND page, int row, int column, const std::string& text) {
  int cell[2] = {row, column};
  return SendMessage(page, WM_GRID_SETVALUE, reinterpret_cast<WPARAM>(cell),
                     reinterpret_cast<LPARAM>(text.c_str()));
}

void sendEndOfCellEdit(HWND table, int editorId, int row, int column, const std::string& text) {
  // The item's pszText is a non-const pointer, so the notification carries a writable copy that
  // lives until SendMessage returns.
  std::string buffer = text;
  NMLVDISPINFO info;
  info.hdr.hwndFrom = table;
  info.hdr.idFrom = static_cast<UINT_PTR>(editorId);
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = column;
  info.item.pszText = buffer.data();
  info.item.cchTextMax = static_cast<int>(buffer.size());
  SendMessage(GetParent(table), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(table)),
              reinterpret_cast<LPARAM>(&info));
}

/*
 * Stores tooltip texts by control id, along with option bits and a count of relayed messages.
 */
#include "platform/uikits/ToolTipCtrl.h"

BOOL COXToolTipCtrl::Create(CWnd* parent) {
  parent_ = parent;
  return parent != nullptr;
}

BOOL COXToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
  if (!tool) return FALSE;
  // Adding a tool with the same id replaces its text; null is stored as an empty string.
  tools_[tool->GetDlgCtrlID()] = text ? text : "";
  return TRUE;
}

void COXToolTipCtrl::SetDisplayOption(DWORD option, BOOL on) {
  if (on)
    options_ |= option;
  else
    options_ &= ~option;
}

std::string COXToolTipCtrl::GetToolText(int controlId) const {
  auto it = tools_.find(controlId);
  return it == tools_.end() ? std::string() : it->second;
}

void COXToolTipCtrl::RelayEvent(MSG* msg) {
  if (msg) ++relayed_;
}

#include "platform/mfc/OleControls.h"

#include <map>

#include "platform/mfc/ControlEvents.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

std::map<std::string, DispatchFactory>& factories() {
  static std::map<std::string, DispatchFactory> table;
  return table;
}

std::map<HWND, std::unique_ptr<DispatchObject>>& dispatchObjects() {
  static std::map<HWND, std::unique_ptr<DispatchObject>> table;
  return table;
}

std::string classKey(const std::string& clsid) { return ov::cp1252Upper(clsid); }

std::map<std::string, DISPID>& clickEvents() {
  static std::map<std::string, DISPID> events;
  return events;
}

// The class id of each window CreateControl made.
std::map<HWND, std::string>& classOfWindow() {
  static std::map<HWND, std::string> classes;
  return classes;
}

}  // namespace

void registerControlClass(const std::string& clsid, DispatchFactory factory) {
  factories()[classKey(clsid)] = std::move(factory);
}

void unregisterControlClass(const std::string& clsid) { factories().erase(classKey(clsid)); }

DispatchObject* dispatchObjectOf(HWND window) {
  const auto it = dispatchObjects().find(window);
  return it == dispatchObjects().end() || !IsWindow(window) ? nullptr : it->second.get();
}

void setClickEvent(const std::string& clsid, DISPID event) { clickEvents()[classKey(clsid)] = event; }

DISPID clickEventOf(HWND control) {
  if (!dispatchObjectOf(control)) return 0;
  const auto cls = classOfWindow().find(control);
  if (cls == classOfWindow().end()) return 0;
  const auto it = clickEvents().find(cls->second);
  return it == clickEvents().end() ? 0 : it->second;
}

bool raiseControlEvent(HWND control, DISPID event) {
  CWnd* container = CWnd::FromHandlePermanent(GetParent(control));
  if (!container || !dispatchObjectOf(control)) return false;
  AFX_EVENT raised;
  raised.m_dispid = event;
  return container->OnCmdMsg(static_cast<UINT>(GetDlgCtrlID(control)), CN_EVENT, &raised, nullptr) != FALSE;
}

}  // namespace ov::mfc

BOOL CWnd::CreateControl(LPCTSTR clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id) {
  const auto it = ov::mfc::factories().find(ov::mfc::classKey(clsid ? clsid : ""));
  if (it == ov::mfc::factories().end()) return FALSE;
  if (!Create("Static", windowName, style, rect, parent, id)) return FALSE;
  ov::mfc::dispatchObjects()[m_hWnd] = it->second(m_hWnd);
  ov::mfc::classOfWindow()[m_hWnd] = ov::mfc::classKey(clsid);
  return TRUE;
}

void CWnd::SetProperty(DISPID id, const ov::mfc::PropertyValue& value) {
  ov::mfc::DispatchObject* object = ov::mfc::dispatchObjectOf(m_hWnd);
  std::string error = "no control";
  if (!object || !object->setProperty(id, value, error)) throw COleDispatchException(error, id);
}

void CWnd::SetProperty(DISPID id, bool value) {
  ov::mfc::PropertyValue v;
  v.kind = ov::mfc::PropertyValue::Kind::Bool;
  v.boolValue = value;
  SetProperty(id, v);
}

void CWnd::SetProperty(DISPID id, LONG value) {
  ov::mfc::PropertyValue v;
  v.kind = ov::mfc::PropertyValue::Kind::Long;
  v.longValue = value;
  SetProperty(id, v);
}

void CWnd::SetProperty(DISPID id, LPCTSTR value) {
  ov::mfc::PropertyValue v;
  v.kind = ov::mfc::PropertyValue::Kind::String;
  v.text = value ? value : "";
  SetProperty(id, v);
}

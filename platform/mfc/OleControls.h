// Controls that a program or its host provides by class id (the ActiveX
// controls a dialog places). A provider registers a factory for its class
// id; CWnd::CreateControl makes the control's window and object, and
// CWnd::SetProperty hands it dispatch properties.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win/WinTypes.h"

using DISPID = LONG;

// An event of a hosted control as its container's OnCmdMsg receives it
// (code CN_EVENT, extra the event).
constexpr int CN_EVENT = 0xFFFFFFFA;
struct AFX_EVENT {
  enum Kind { event = 0 } m_eventKind = event;
  DISPID m_dispid = 0;
};

// What a control raises when it refuses a property.
class COleDispatchException : public std::runtime_error {
 public:
  COleDispatchException(const std::string& description, DISPID id)
      : std::runtime_error(description), m_strDescription(description), m_dispid(id) {}
  std::string m_strDescription;
  DISPID m_dispid;
};

namespace ov::mfc {

// A property value as the dispatch interface carries it.
struct PropertyValue {
  enum class Kind { Bool, Long, String } kind = Kind::Long;
  bool boolValue = false;
  LONG longValue = 0;
  std::string text;
};

class DispatchObject {
 public:
  virtual ~DispatchObject() = default;
  // False (with the control's error text) when the control refuses it.
  virtual bool setProperty(DISPID id, const PropertyValue& value, std::string& error) = 0;
  // The event the control raises when the user clicks it; 0 for none.
  virtual DISPID clickEvent() const { return 0; }
};

using DispatchFactory = std::function<std::unique_ptr<DispatchObject>(HWND window)>;

// Class ids compare without case ("{8695A9D3-...}").
void registerControlClass(const std::string& clsid, DispatchFactory factory);
void unregisterControlClass(const std::string& clsid);
// The object of a window made by CreateControl, or nullptr.
DispatchObject* dispatchObjectOf(HWND window);
// The control raises an event: its parent's event sink entries hear it as
// OnCmdMsg(control id, CN_EVENT, AFX_EVENT*). True when an entry took it.
bool raiseControlEvent(HWND control, DISPID event);

}  // namespace ov::mfc

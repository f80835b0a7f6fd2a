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
};

using DispatchFactory = std::function<std::unique_ptr<DispatchObject>(HWND window)>;

// Class ids compare without case ("{8695A9D3-...}").
void registerControlClass(const std::string& clsid, DispatchFactory factory);
void unregisterControlClass(const std::string& clsid);
// The object of a window made by CreateControl, or nullptr.
DispatchObject* dispatchObjectOf(HWND window);

}  // namespace ov::mfc

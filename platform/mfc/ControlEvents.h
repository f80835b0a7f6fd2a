// Events of hosted controls (the ActiveX controls of OleControls.h): a
// control raises an event, and its container hears it through its event
// sink entries, as OnCmdMsg(control id, CN_EVENT, AFX_EVENT*). A control
// class may name the event a user's click on it raises.
#pragma once

#include <string>

#include "platform/mfc/OleControls.h"

constexpr int CN_EVENT = 0xFFFFFFFA;
struct AFX_EVENT {
  enum Kind { event = 0 } m_eventKind = event;
  DISPID m_dispid = 0;
};

namespace ov::mfc {

// The control raises an event to its container; true when a sink entry took it.
bool raiseControlEvent(HWND control, DISPID event);
// The event that a click on a control of the class raises (0: none).
void setClickEvent(const std::string& clsid, DISPID event);
DISPID clickEventOf(HWND control);

}  // namespace ov::mfc

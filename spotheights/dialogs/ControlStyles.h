// The window styles of the controls the spot-height dialogs and pages
// create at run time, so that every page lays out the same kind of control
// the same way.
#pragma once

#include "platform/mfc/ControlMessages.h"

inline constexpr DWORD kTabStop = WS_VISIBLE | WS_TABSTOP;
inline constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
inline constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
inline constexpr DWORD kEditField = kTabStop | WS_BORDER | ES_AUTOHSCROLL;
inline constexpr DWORD kPushButton = kTabStop | BS_PUSHBUTTON;
inline constexpr DWORD kCheckBox = kTabStop | BS_AUTOCHECKBOX;
inline constexpr DWORD kRadioButton = kTabStop | BS_AUTORADIOBUTTON;
inline constexpr DWORD kPictureButton = kTabStop | BS_OWNERDRAW;
inline constexpr DWORD kDropList = kTabStop | WS_VSCROLL | CBS_DROPDOWNLIST;

// The size limits of a resizable window. Before a window with a sizing
// frame (WS_THICKFRAME) changes its size through MoveWindow or SetWindowPos,
// it is sent WM_GETMINMAXINFO with the limits filled with defaults that
// limit nothing; what its handler leaves in the minimum and maximum tracking
// sizes bounds the new width and height, as the system's default handling
// of a window position change does.
#pragma once

#include "platform/win/WinTypes.h"

constexpr UINT WM_GETMINMAXINFO = 0x0024;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

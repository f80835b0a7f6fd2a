// CSlide: the window that hosts the host's slide display control (class id
// kSlideControlClassId) in a dialog, with the properties the modules set.
#pragma once

#include <string>

#include "platform/mfc/Window.h"

class CSlide : public CWnd {
 public:
  // Creates the control as a child window with that class id.
  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Property 1: the slide file shown.
  void SetSlideFile(const std::string& path);
  // Property 2: the background colour (0x00BBGGRR).
  void SetBackColor(LONG colour);
  // Property 8: a flag set to false before each change of slide.
  void SetProperty8(bool value);
};

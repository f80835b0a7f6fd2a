// The module's resource switch: dialogs, bitmaps and icons of a module come
// from the class library's current resource handle, which the switch turns
// to the module's own instance before a dialog of the module is created and
// back to the handle it found afterwards.
#pragma once

#include "platform/win/GdiTypes.h"
#include "platform/win/WinTypes.h"

class cModuleRes {
 public:
  // Keeps the module's instance and the resource handle current now.
  void Init(HINSTANCE instance);
  void SwitchToModule();
  void SwitchBack();
  // An icon or bitmap resource of the module; nullptr when it has none.
  HICON LoadIcon(UINT id) const;
  HBITMAP LoadBitmap(UINT id) const;

  HINSTANCE Instance() const { return instance_; }

 private:
  HINSTANCE instance_ = nullptr;
  HINSTANCE saved_ = nullptr;
};

#include "framework/Context.h"

#include "framework/ModuleEntry.h"
#include "framework/MsgTexts.h"
#include "framework/PathHelpers.h"
#include "platform/cad/ed/Input.h"
#include "platform/win/Module.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Window.h"

namespace {

// The buffer of the module file name: 519 characters and the terminator.
constexpr DWORD kModuleNameBuffer = 520;

}  // namespace

cContext::cContext() { ReadSysColors(); }

void cContext::InitModulePath() {
  if (HMODULE module = ownModuleInstance()) InitModulePath(module);
}

void cContext::InitModulePath(HMODULE module) {
  char buffer[kModuleNameBuffer];
  const DWORD n = GetModuleFileName(module, buffer, kModuleNameBuffer);
  // A name cut to the buffer is no name at all.
  if (n == 0 || n >= kModuleNameBuffer) return;
  const std::string path(buffer, n);
  moduleFolder_ = driveDir(path);
  moduleFileName_ = fileNameExt(path);
  moduleTitle_ = pathWithoutExt(moduleFileName_);
}

void cContext::ReadSysColors() {
  colors_.btnFace = GetSysColor(COLOR_BTNFACE);
  colors_.btnShadow = GetSysColor(COLOR_BTNSHADOW);
  colors_.btnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  colors_.btnText = GetSysColor(COLOR_BTNTEXT);
  colors_.window = GetSysColor(COLOR_WINDOW);
  colors_.windowText = GetSysColor(COLOR_WINDOWTEXT);
  colors_.highlight = GetSysColor(COLOR_HIGHLIGHT);
  colors_.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  colors_.scrollBar = GetSysColor(COLOR_SCROLLBAR);
}

int cContext::WaitForReturn() {
  int ignored = 0;
  return acedGetInt(msgTexts().Text(msgkey::TxPressReturnToContinue).c_str(), &ignored);
}

void cContext::PumpMessages(int count) {
  MSG msg{};
  for (int i = 0; i < count; ++i) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

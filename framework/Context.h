// The module context: one static object per module holding where the
// module file lies, its title and the system colours, and (through its
// settings-store base) the module's user settings. A module derives its own
// context from it and appends its members.
#pragma once

#include <string>

#include "framework/Setup.h"
#include "platform/win/WinTypes.h"

class cContext : public cSetup {
 public:
  // The system colours, read when the context is built.
  struct SysColors {
    COLORREF btnFace = 0;
    COLORREF btnShadow = 0;
    COLORREF btnHighlight = 0;
    COLORREF btnText = 0;
    COLORREF window = 0;
    COLORREF windowText = 0;
    COLORREF highlight = 0;
    COLORREF highlightText = 0;
    COLORREF scrollBar = 0;
  };

  cContext();

  // Splits the full name of the module file that holds this code into
  // folder (with trailing separator), file name and title (the name of the
  // module's .msg, .top, .chm and INI files). Nothing changes when the name
  // cannot be read.
  void InitModulePath();
  // The same for a given module (nullptr: the running program).
  void InitModulePath(HMODULE module);
  // Reads the nine system colours.
  void ReadSysColors();
  // Waits on the command line for Return (prompt TxPressReturnToContinue);
  // the host's result code.
  int WaitForReturn();
  // Dispatches up to count pending window messages, one per step; a step
  // without a message counts too.
  void PumpMessages(int count);

  const std::string& ModuleFolder() const { return moduleFolder_; }
  const std::string& ModuleFileName() const { return moduleFileName_; }
  const std::string& ModuleTitle() const { return moduleTitle_; }
  const SysColors& Colors() const { return colors_; }

 private:
  std::string moduleFolder_;
  std::string moduleFileName_;
  std::string moduleTitle_;
  SysColors colors_;
};

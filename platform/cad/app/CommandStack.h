// The command stack: commands that modules add under a group, a global and
// a local name, found by those names when typed at the command prompt (the
// newest group first; "_NAME" finds global names only) and run with the
// drawing locked for the command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/win/WinTypes.h"

using AcRxFunctionPtr = void (*)();

constexpr int ACRX_CMD_MODAL = 0x00000000;
constexpr int ACRX_CMD_TRANSPARENT = 0x00000001;
constexpr int ACRX_CMD_USEPICKSET = 0x00000002;
constexpr int ACRX_CMD_REDRAW = 0x00000004;
constexpr int ACRX_CMD_NOPERSPECTIVE = 0x00000008;
constexpr int ACRX_CMD_NOMULTIPLE = 0x00000010;
constexpr int ACRX_CMD_NOTILEMODE = 0x00000020;
constexpr int ACRX_CMD_NOPAPERSPACE = 0x00000040;
constexpr int ACRX_CMD_NOOEM = 0x00000100;
constexpr int ACRX_CMD_UNDEFINED = 0x00000200;
constexpr int ACRX_CMD_INPROGRESS = 0x00000400;
constexpr int ACRX_CMD_DEFUN = 0x00000800;
constexpr int ACRX_CMD_NONEWSTACK = 0x00010000;
constexpr int ACRX_CMD_NOINTERNALLOCK = 0x00020000;
constexpr int ACRX_CMD_DOCREADLOCK = 0x00080000;
constexpr int ACRX_CMD_DOCEXCLUSIVELOCK = 0x00100000;
constexpr int ACRX_CMD_SESSION = 0x00200000;
constexpr int ACRX_CMD_INTERRUPTIBLE = 0x00400000;
constexpr int ACRX_CMD_NOHISTORY = 0x00800000;

class AcEdUIContext;

class AcEdCommand {
 public:
  const char* globalName() const { return global_.c_str(); }
  const char* localName() const { return local_.c_str(); }
  const char* groupName() const { return group_.c_str(); }
  int commandFlags() const { return flags_; }
  AcRxFunctionPtr functionAddr() const { return fn_; }
  int functionCode() const { return code_; }
  HINSTANCE resourceHandle() const { return resource_; }

 private:
  friend class AcEdCommandStack;
  std::string group_, global_, local_;
  int flags_ = 0;
  AcRxFunctionPtr fn_ = nullptr;
  int code_ = -1;
  HINSTANCE resource_ = nullptr;
};

class AcEdCommandStack {
 public:
  static AcEdCommandStack& instance();

  // eDuplicateKey when the group already holds the global or local name;
  // eInvalidInput without names or function.
  Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName, const char* cmdLocalName,
                               int commandFlags, AcRxFunctionPtr functionAddr,
                               AcEdUIContext* UIContext = nullptr, int fcode = -1,
                               HINSTANCE hResourceHandle = nullptr, AcEdCommand** cmdPtrRet = nullptr);
  Acad::ErrorStatus removeCmd(const char* cmdGroupName, const char* cmdGlobalName);
  Acad::ErrorStatus removeGroup(const char* groupName);
  AcEdCommand* lookupGlobalCmd(const char* globalName) const;
  AcEdCommand* lookupLocalCmd(const char* localName) const;
  // A typed name: "_X" and "._X" find global names; otherwise local names,
  // then global names.
  AcEdCommand* lookupCmd(const char* typedName) const;

  // Project: removes the commands whose function lies in a module's code.
  template <typename Pred>
  void ovRemoveIf(Pred pred) {
    std::erase_if(commands_, [&](const std::unique_ptr<AcEdCommand>& c) { return pred(*c); });
  }

 private:
  std::vector<std::unique_ptr<AcEdCommand>> commands_;  // in the order added
};

#define acedRegCmds (&AcEdCommandStack::instance())

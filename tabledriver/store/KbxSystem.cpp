/*
 * Holds the driver's single state record from construction to teardown, and turns reported faults
 * into one error box. Constructing the static record installs the exception reporter and registers
 * the window messages; Release takes down reactors, windows, loaded texts and lists, and the
 * destructor calls it too. Text lookups read the record's tables and give an empty string when a
 * table is null. ReportException uses theKbxSystem directly, so it does not depend on pKbxSystem,
 * which Release sets to null.
 */
#include "tabledriver/store/KbxSystem.h"

#include <cstdio>
#include <string>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/View.h"
#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Exceptions.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

KbxSystem theKbxSystem;
// Initialised with a constant address, so it is set before the record's constructor runs. Null
// later means that Release has run.
KbxSystem* pKbxSystem = &theKbxSystem;
KbxSystemHead* pKernelSystem = nullptr;
KbxDsmModule* kernelModuleNumber = nullptr;

namespace {

constexpr UINT kCommandException = 1005;

}  // namespace

void FreeAliasList(DsmAlias** head) {
  GuardedVoid("FreeAliasList", [&] { FreeChain(head); });
}
void FreeLinkDefList(DsmLinkDef** head) {
  GuardedVoid("FreeLinkDefList", [&] { FreeChain(head); });
}

void FreeModuleList(KbxDsmModule** head) {
  GuardedVoid("FreeModuleList", [&] {
    if (!head) return;
    // The libraries are released in a pass of their own, because the nodes holding their handles
    // are gone after FreeChain.
    for (KbxDsmModule* module = *head; module; module = module->next)
      if (module->library) FreeLibrary(module->library);
    FreeChain(head);
  });
}

// Answers 0 on a fault, the same value RegisterWindowMessage gives when it fails, so callers have
// one failure value to test. The same string yields the same number in every process of the
// session, so changing it cuts off whoever registers the old one.
UINT RegisterKbxMessage() {
  return Guarded("RegisterKbxMessage", 0,
                 [&]() -> UINT { return RegisterWindowMessage("OVAX_KBX_MESSAGE"); });
}
UINT RegisterDbbMessage() {
  return Guarded("RegisterDbbMessage", 0,
                 [&]() -> UINT { return RegisterWindowMessage("OVAX_DBB_MESSAGE"); });
}

KbxSystem::KbxSystem() {
  // Comes first because RegisterKbxMessage and RegisterDbbMessage below run under guards, which
  // may need the reporter.
  SetExceptionReporter(&ReportException);
  syncMessage = RegisterWindowMessage("KBX_MESSAGE_SYNCRONIZE");
  kbxMessage = RegisterKbxMessage();
  dbbMessage = RegisterDbbMessage();
  monitorMessage = RegisterWindowMessage("OVHV_KBX_MONITOR_MESSAGE");
  controlMessage = RegisterWindowMessage("OVHV_KBX_CONTROL_MESSAGE");
  docReactorMessage = RegisterWindowMessage("OVHV_KBX_DOC_REACTOR_MESSAGE");
  edReactorMessage = RegisterWindowMessage("OVHV_KBX_DBED_REACTOR_MESSAGE");
}

KbxSystem::~KbxSystem() { Release(); }

// Pointers are tested and then set to null, so the later call from the destructor finds nothing
// left to delete. Reactors are detached while the rest of the record is still intact, and modules
// are unloaded last, after the kernel object and the lists.
void KbxSystem::Release() {
  if (pDocReactor || pEdReactor) DetachReactors();
  if (controlWnd) {
    DestroyWindow(controlWnd);
    controlWnd = nullptr;
  }
  if (pMonitor) {
    delete pMonitor;
    pMonitor = nullptr;
  }
  if (pKernelObject) {
    delete pKernelObject;
    pKernelObject = nullptr;
  }
  FreeTextFile(&helpTopics);
  FreeTextFile(&cfgTexts);
  FreeTextFile(&iniTexts);
  FreeTextFile(&msgTexts);
  FreeAliasList(&pAliases);
  FreeLinkDefList(&pLinkDefs);
  FreeModuleList(&pModules);
  // Cleared only if it still points to this record, so a pointer redirected elsewhere survives.
  if (pKbxSystem == this) pKbxSystem = nullptr;
}

// The members ending in 2 (kernelStrings2, kernelLists2, kernelWords2) are not part of this reset
// and keep their contents.
void KbxSystem::ResetKernelState() {
  GuardedVoid("ResetKernelState", [&] {
    for (CString& text : kernelStrings) text.Empty();
    for (CStringList& list : kernelLists) list.RemoveAll();
    kernelWords[0] = kernelWords[1] = 0;
    kernelWord = 0;
    kernelWord17 = 0;
  });
}

// Returns string literals, so the caller must not free or change them. Codes without a case, such
// as kForeignExceptionCode, get the default text.
const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return "EXCEPTION_DATATYPE_MISALIGNMENT";
    case EXCEPTION_BREAKPOINT:
      return "EXCEPTION_BREAKPOINT";
    case EXCEPTION_SINGLE_STEP:
      return "EXCEPTION_SINGLE_STEP";
    case EXCEPTION_ACCESS_VIOLATION:
      return "EXCEPTION_ACCESS_VIOLATION";
    case STATUS_ILLEGAL_INSTRUCTION:
      return "STATUS_ILLEGAL_INSTRUCTION";
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
      return "EXCEPTION_NONCONTINUABLE_EXCEPTION";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    case EXCEPTION_FLT_DENORMAL_OPERAND:
      return "EXCEPTION_FLT_DENORMAL_OPERAND";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
      return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
    case EXCEPTION_FLT_INEXACT_RESULT:
      return "EXCEPTION_FLT_INEXACT_RESULT";
    case EXCEPTION_FLT_INVALID_OPERATION:
      return "EXCEPTION_FLT_INVALID_OPERATION";
    case EXCEPTION_FLT_OVERFLOW:
      return "EXCEPTION_FLT_OVERFLOW";
    case EXCEPTION_FLT_STACK_CHECK:
      return "EXCEPTION_FLT_STACK_CHECK";
    case EXCEPTION_FLT_UNDERFLOW:
      return "EXCEPTION_FLT_UNDERFLOW";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case EXCEPTION_INT_OVERFLOW:
      return "EXCEPTION_INT_OVERFLOW";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "EXCEPTION_PRIV_INSTRUCTION";
    default:
      return "NOT IDENTIFIED EXCEPTION ERROR";
  }
}

void ReportException(DWORD code) {
  KbxSystem& s = theKbxSystem;
  const char* name = ExceptionName(code);
  // Faults after the first end here, without a box or a posted command.
  if (s.exceptionShown > 0) return;
  // The box's buffer holds 1024 units: the text is cut to fit.
  std::string text =
      ov::mfc::formatPrintf("%s\n\n%s\n\n%s\n%s\n%s\n\n%s\n%s\n", s.exceptionText1, name, s.exceptionText2,
                            s.exceptionText2a, s.exceptionText2b, s.exceptionText3, s.exceptionText3a);
  // 1023 leaves one unit of the 1024 for the terminator.
  text = CopyFieldText(text, 1023);
  MessageBoxW(nullptr, text.c_str(), "OVHV KBX System", MB_SYSTEMMODAL | MB_DEFBUTTON2 | MB_ICONERROR);
  s.exceptionShown = 1;
  // Posted rather than sent, so the reporter does not wait for the window to handle it; without a
  // control window the step is skipped.
  if (s.pControlWnd) PostMessage(s.pControlWnd->GetSafeHwnd(), WM_COMMAND, kCommandException, 0);
}

void ReadHostWindows() {
  KbxSystem& s = theKbxSystem;
  s.hostFrameWnd = adsw_acadMainWnd();
  s.docWnd = adsw_acadDocWnd();
  s.pHostFrame = s.hostFrameWnd ? CWnd::FromHandle(s.hostFrameWnd) : nullptr;
  s.pDocWnd = s.docWnd ? CWnd::FromHandle(s.docWnd) : nullptr;
  s.pCmdLine = acedGetAcadDockCmdLine();
  resbuf program{};
  // programName changes only when a string comes back; otherwise it keeps its former text. The
  // string is allocated for the caller, hence the free below.
  if (acedGetVar("PROGRAM", &program) == RTNORM && program.restype == RTSTR && program.resval.rstring) {
    KbxCopyText(s.programName, ov::utf8Upper(program.resval.rstring).c_str());
    std::free(program.resval.rstring);
  }
}

std::string ConfigValue(const char* key) { return LookupText(key, theKbxSystem.cfgTexts); }

// Goes through pKbxSystem, so a call after Release passes a null table and gets an empty text.
std::string MessageText(const char* key) {
  return LookupText(key, pKbxSystem ? pKbxSystem->msgTexts : nullptr);
}

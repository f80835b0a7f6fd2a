// The driver's one state record: the head it shares with the kernel's
// record, its module files, the aliases and link definitions of the
// current drawing, and the exception reporter every guard calls.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/kernel/KbxInterface.h"
#include "platform/win/Module.h"
#include "tabledriver/store/KbxTextFile.h"

struct KbxSystem : KbxSystemHead {
  int kernelWord17 = 0;  // kernel
  int monitorX = 50;
  int monitorY = 50;
  int monitorWidth = 200;
  int monitorHeight = 250;
  int monitorView = 0;  // kernel
  HWND controlWnd = nullptr;
  KbxKernelObject* pKernelObject = nullptr;
  CWnd* pControlWnd = nullptr;
  int exceptionShown = 0;
  char exceptionText1[kKbxTextUnits] = {};
  char exceptionText2[kKbxTextUnits] = {};
  char exceptionText2a[kKbxTextUnits] = {};
  char exceptionText2b[kKbxTextUnits] = {};
  char exceptionText3[kKbxTextUnits] = {};
  char exceptionText3a[kKbxTextUnits] = {};
  CString helpTopicKey;  // kernel
  char moduleFolder[kKbxTextUnits] = {};
  char msgPath[kKbxTextUnits] = {};
  char cfgPath[kKbxTextUnits] = {};
  char iniPath[kKbxTextUnits] = {};
  char helpFile[kKbxTextUnits] = {};    // kernel
  char kernelText[kKbxTextUnits] = {};  // kernel
  KbxTextFile* helpTopics = nullptr;    // kernel
  KbxTextFile* cfgTexts = nullptr;
  KbxTextFile* iniTexts = nullptr;
  KbxTextFile* msgTexts = nullptr;
  CStringList kernelLists[2];
  CString kernelStrings2[7];
  int kernelWords2[2] = {500, 500};
  KbxDsmModule* pModules = nullptr;  // kernel
  DsmAlias* pAliases = nullptr;
  DsmLinkDef* pLinkDefs = nullptr;
  ads_name nodName = {0, 0};
  ads_name curDict = {0, 0};
  CString drawingPath;
  CString drawingName;
  CStringList kernelLists2[2];

  // Sets every field and registers the seven window messages in order.
  KbxSystem();
  ~KbxSystem();
  KbxSystem(const KbxSystem&) = delete;
  KbxSystem& operator=(const KbxSystem&) = delete;

  // Detaches the reactors, destroys the windows, frees the loaded lists and
  // the alias, link and module lists and clears pKbxSystem. Safe twice.
  void Release();
  // The kernel's reset of its part of the record: the four strings of the
  // head and its two string lists emptied, its four words (the two of the
  // head, the head's single word and field 17) zeroed.
  void ResetKernelState();
  // Adds the document and editor reactors unless they are there (errors swallowed).
  void AttachReactors();
  // Removes and deletes the editor and document reactors (errors swallowed).
  void DetachReactors();
};

// The driver's record (static), reached through pKbxSystem until DSM$QuitDSM.
extern KbxSystem theKbxSystem;
extern KbxSystem* pKbxSystem;
// The kernel's record and the module number it gave the driver.
extern KbxSystemHead* pKernelSystem;
extern KbxDsmModule* kernelModuleNumber;

// A function of the kernel's module (the record's kernelInstance) by name;
// null when there is no record or kernel, or the kernel lacks it (a failed call).
template <typename Fn>
Fn KernelFunction(const KbxSystem* record, const char* name) {
  if (!record || !record->kernelInstance) return nullptr;
  return reinterpret_cast<Fn>(GetProcAddress(reinterpret_cast<HMODULE>(record->kernelInstance), name));
}

// Shows the first fault while the module is loaded in one error box naming
// it (later faults are silent) and posts command 1005 to pControlWnd.
void ReportException(DWORD code);
// The name of an exception code ("NOT IDENTIFIED EXCEPTION ERROR" outside the table).
const char* ExceptionName(DWORD code);
// A value of the driver's configuration file (empty when missing).
std::string ConfigValue(const char* key);
// A text of the driver's message file tablevault.msg (empty when missing,
// and once the driver has quit).
std::string MessageText(const char* key);
// Host windows and the program name into the record.
void ReadHostWindows();
// The numbers of the registered messages "OVAX_KBX_MESSAGE" and "OVAX_DBB_MESSAGE".
UINT RegisterKbxMessage();
UINT RegisterDbbMessage();

void FreeAliasList(DsmAlias** head);
void FreeLinkDefList(DsmLinkDef** head);
void FreeModuleList(KbxDsmModule** head);

/*
 * Connects the driver to the kernel and keeps its state in step with the current drawing.
 * DSM$InitDll loads the module files, and DSM$SetModuleData exchanges the two sides' system data,
 * which DSM$UpdateMonitor needs before it can reach the monitor window. DSM$ReInit then reads
 * aliases and links from the drawing into theKbxSystem, the state the exports share, until
 * DSM$QuitDSM releases it.
 */
#include "tabledriver/exports/Exports.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Window.h"
#include "tabledriver/exports/AliasDialog.h"
#include "tabledriver/exports/ExportFrame.h"
#include "tabledriver/exports/ModuleFiles.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/EntityLinks.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/Guard.h"

namespace {

constexpr int kFeatureMask = 0xA8;
constexpr WPARAM kMonitorUpdate = 2;

void rememberCurrentDrawing() {
  // Cleared first, so that without an open document the name stays empty and does not show the
  // previous drawing.
  theKbxSystem.drawingName = "";
  AcApDocument* doc = curDoc();
  if (!doc) return;
  std::string path = doc->fileName();
  theKbxSystem.drawingPath = path.c_str();
  // Either kind of slash ends the folder part: "C:\plans\house.dwg" gives "house.dwg", and a path
  // without one is used whole.
  std::size_t slash = path.find_last_of("\\/");
  theKbxSystem.drawingName = (slash == std::string::npos ? path : path.substr(slash + 1)).c_str();
}

void reloadFromDrawing() {
  acdbRegApp(ConfigValue("APPIDNAME").c_str());
  ReadHostWindows();
  LoadAliasRegistry(ConfigValue("APPID_DICT").c_str(), 0);
  LoadLinkDefinitions(ConfigValue("APPID_LINXDICT").c_str(), 0);
  // The monitor is told last, when the aliases and links are already those of the drawing.
  DSM$UpdateMonitor();
}

}  // namespace

int DSM$InitDll(HINSTANCE instance) {
  DbmodKeeper dbmod;
  theKbxSystem.moduleInstance = instance;
  RegisterDriverResources(instance);
  // A fault while the files load is a failed start, not a success.
  int loaded = Guarded("LoadModuleFiles", 0, [] { return LoadModuleFiles(); });
  if (!loaded) return 0;
  acutPrintf("\n%s", MessageText("ini0").c_str());
  return 1;
}

void* DSM$SetModuleData(void* kernelSystem, KbxDsmModule* moduleNumber) {
  pKernelSystem = static_cast<KbxSystemHead*>(kernelSystem);
  kernelModuleNumber = moduleNumber;
  // A null kernel pointer is accepted and leaves the instance null; DSM$UpdateMonitor then does
  // nothing.
  theKbxSystem.kernelInstance = pKernelSystem ? pKernelSystem->moduleInstance : nullptr;
  return &theKbxSystem;
}

int DSM$GetModuleInfo(CString* name, CString* text1, CString* text2, CStringList* list) {
  return Guarded("DSM$GetModuleInfo", 1, [&] {
    if (name) *name = kDriverModuleName;
    if (text1) *text1 = MessageText("ini1").c_str();
    if (text2) *text2 = MessageText("ini2").c_str();
    if (list) list->RemoveAll();
    return 1;
  });
}

void DSM$GetModuleFeatures(CString* extension, int* mask) {
  GuardedVoid("DSM$GetModuleFeatures", [&] {
    if (extension) *extension = ConfigValue("FileExtension").c_str();
    if (mask) *mask = kFeatureMask;
  });
}

int DSM$UpdateMonitor() {
  if (!pKernelSystem || !pKernelSystem->pMonitor) return 0;
  HWND monitor = pKernelSystem->pMonitor->GetSafeHwnd();
  if (!monitor || !IsWindowVisible(monitor)) return 0;
  // SendMessage returns only after the monitor has handled the message, so the lists must be
  // complete before this call.
  SendMessage(monitor, pKernelSystem->monitorMessage, kMonitorUpdate,
              reinterpret_cast<LPARAM>(kernelModuleNumber));
  return 1;
}

int DSM$QuitDSM() {
  return Guarded("DSM$QuitDSM", 1, [] {
    theKbxSystem.Release();
    pKbxSystem = nullptr;
    return 1;
  });
}

int DSM$ReInit() {
  // The two steps are guarded separately, so a fault in the first need not cost the second.
  GuardedVoid("RememberCurrentDrawing", [] { rememberCurrentDrawing(); });
  GuardedVoid("ReloadFromDrawing", [] { reloadFromDrawing(); });
  return 1;
}

int DSM$SaveDSM() {
  SaveDefinitions();  // the kernel's broadcast takes no answer
  return 1;
}

int DSM$GetModuleData(const char* dsm, DsmAlias** head) {
  if (head) *head = nullptr;
  return Guarded("DSM$GetModuleData", static_cast<int>(KBX_FAULT), [&] {
    if (!IsOurModule(dsm)) return static_cast<int>(KBX_ERR_MODULE);
    if (head) *head = theKbxSystem.pAliases;
    return static_cast<int>(KBX_OK);
  });
}

int DSM$ProofConsistency(int* count, int* bad, const char* dsm, int flags) {
  if (!IsOurModule(dsm)) return KBX_ERR_MODULE;
  CStringList inconsistent;
  int repaired = CountLinkedEntities(inconsistent, flags != 0);
  // Added to the caller's values, not assigned, so the caller has to start them at 0 and can sum
  // over several calls.
  if (count) *count += repaired;
  if (bad) *bad += inconsistent.GetCount();
  return KBX_OK;
}

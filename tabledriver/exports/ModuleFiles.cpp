/*
 * Finds the driver's files at start and fills the shared record theKbxSystem with their paths and
 * texts. LoadModuleFiles runs the sequence: the program name decides which module is looked up,
 * and that module's folder gives the message and configuration paths. GetUserIniFilePath falls
 * back on the folder stored in the record, so the folder has to be set before it is called. A
 * missing message or configuration file, or a missing storage name, ends the load with an error
 * box and 0.
 */
#include "tabledriver/exports/ModuleFiles.h"

#include <cstdlib>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/Lisp.h"
#include "platform/win/CodePage.h"
#include "platform/win/Module.h"
#include "platform/win/WhiteSpace.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/MessageBoxes.h"

namespace {

// One trailing separator removed, leading blanks and trailing white space trimmed.
std::string cleanedFolder(std::string path) {
  // Just one separator goes: " C:\Apps\" becomes "C:\Apps", while "C:\Apps\\" keeps one.
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  path.resize(ov::trimTrailingBlanks(path).size());
  std::size_t start = path.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : path.substr(start);
}

std::string programName() {
  resbuf value{};
  // On failure the name is empty, which makes LoadModuleFiles look for the .kbx module.
  if (acedGetVar("PROGRAM", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return "";
  std::string name = ov::utf8Upper(value.resval.rstring);
  // The string in the result buffer belongs to the caller, so it is freed once the upper-case copy
  // exists.
  std::free(value.resval.rstring);
  return name;
}

}  // namespace

std::string GetModuleFolder(const char* moduleName) {
  // GetModuleHandle finds a module already in the process; it neither loads it nor holds on to it.
  HMODULE module = GetModuleHandle(moduleName);
  if (!module) return std::string();
  char path[kKbxTextUnits] = {};
  if (GetModuleFileName(module, path, sizeof path) == 0) return std::string();
  std::string folder = path;
  std::size_t slash = folder.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  return cleanedFolder(folder);
}

std::string GetUserIniFilePath(const char* name) {
  std::string file = name ? name : "";
  // A folder in the name is dropped: "sub\a.ini" becomes "a.ini".
  if (std::size_t slash = file.find_last_of("\\/"); slash != std::string::npos) file.erase(0, slash + 1);
  std::string path = std::string(pKbxSystem ? pKbxSystem->moduleFolder : "") + "\\" + file;
  ov::ResBufPtr args(acutBuildList(RTSTR, "ovax_GetUserIniPath", RTSTR, "ovax_NoModule", 0));
  resbuf* answer = nullptr;
  // The module folder's path set above stands unless the Lisp function answers with a string. The
  // file name is appended without a separator, so that answer has to end in one.
  if (acedInvoke(args.get(), &answer) == RTNORM && answer && answer->restype == RTSTR &&
      answer->resval.rstring)
    path = std::string(answer->resval.rstring) + file;
  acutRelRb(answer);
  return cleanedFolder(path);
}

int LoadModuleFiles() {
  KbxSystem& s = theKbxSystem;
  std::string program = programName();
  KbxCopyText(s.programName, program.c_str());
  const char* moduleFile = program.find("ACLT") != std::string::npos ? "tablevault.dsx" : "tablevault.kbx";
  // Must come before the paths below, which are built from this folder.
  KbxCopyText(s.moduleFolder, GetModuleFolder(moduleFile).c_str());
  KbxCopyText(s.msgPath, (std::string(s.moduleFolder) + "\\tablevault.msg").c_str());
  KbxCopyText(s.cfgPath, (std::string(s.moduleFolder) + "\\tablevault.cfg").c_str());
  KbxCopyText(s.iniPath, GetUserIniFilePath("tablevault.ini").c_str());
  // Without its messages the driver cannot speak, without its configuration
  // it has no names to store under: every change would be lost unseen.
  for (const char* file : {s.msgPath, s.cfgPath}) {
    // The settings file is not tested, so a user without one can still start.
    if (!FindFile(file).empty()) continue;
    ShowMessageBox(kBoxError, "Error / Fehler", "File not found / Datei nicht gefunden", file);
    return 0;
  }
  // Texts of an earlier load are released first, so the function can run again.
  FreeTextFile(&s.cfgTexts);
  FreeTextFile(&s.iniTexts);
  FreeTextFile(&s.msgTexts);
  s.cfgTexts = ReadKeyValueFile(s.cfgPath);
  s.iniTexts = ReadKeyValueFile(s.iniPath);
  s.msgTexts = ReadKeyValueFile(s.msgPath);
  // The names the driver stores under: without one, its data would go
  // under an empty name, so the driver starts not, as without the file.
  for (const char* key : {"APPID_DICT", "APPID_LINXDICT", "APPID_DICT_TABLES", "APPIDNAME", "APPID_LINX"}) {
    // A key with an empty value counts as missing.
    if (!LookupText(key, s.cfgTexts).empty()) continue;
    ShowMessageBox(kBoxError, "Error / Fehler", "Key not found / Schlüssel nicht gefunden",
                   (std::string(s.cfgPath) + "\n" + key).c_str());
    // All three are released, so a refused start leaves no half-loaded texts.
    FreeTextFile(&s.cfgTexts);
    FreeTextFile(&s.iniTexts);
    FreeTextFile(&s.msgTexts);
    return 0;
  }
  KbxCopyText(s.exceptionText1, LookupText("exception_1", s.msgTexts).c_str());
  KbxCopyText(s.exceptionText2, LookupText("exception_2", s.msgTexts).c_str());
  KbxCopyText(s.exceptionText2a, LookupText("exception_2a", s.msgTexts).c_str());
  KbxCopyText(s.exceptionText2b, LookupText("exception_2b", s.msgTexts).c_str());
  KbxCopyText(s.exceptionText3, LookupText("exception_3", s.msgTexts).c_str());
  KbxCopyText(s.exceptionText3a, LookupText("exception_3a", s.msgTexts).c_str());
  return 1;
}

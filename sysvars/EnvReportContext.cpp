/*
 * Holds the module-wide context and the per-drawing contexts, and moves a drawing's settings
 * between memory and their stores. Integers and two strings go through the document context's
 * store, opened and closed around each pass, while the editor is read and written directly in the
 * user INI file. That file's path lives in the module context, so updateUserIniFile has to run
 * before settings are read or written.
 */
#include "sysvars/EnvReportContext.h"

#include <iterator>
#include <string_view>

#include "framework/OvInvoce.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/win/Profile.h"
#include "sysvars/EnvReportTexts.h"

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kDrawingPrefix = "Ovax_EnvReport";

// The integer keys in the order they are read and written.
struct IntKey {
  // One row ties a stored key to its field and its default, so reading and writing share the same
  // list. For "ConfigSizeX" the member pointer resolves to s.ConfigSizeX, with "300" as default.
  const char* key;
  int EnvReportSettings::*member;
  const char* def;
};
const IntKey kIntKeys[] = {
    {"MainPosX", &EnvReportSettings::MainPosX, "20"},
    {"MainPosY", &EnvReportSettings::MainPosY, "20"},
    {"MainSizeX", &EnvReportSettings::MainSizeX, "450"},
    {"MainSizeY", &EnvReportSettings::MainSizeY, "320"},
    {"SelectionPosX", &EnvReportSettings::SelectionPosX, "20"},
    {"SelectionPosY", &EnvReportSettings::SelectionPosY, "20"},
    {"SelectionSizeX", &EnvReportSettings::SelectionSizeX, "450"},
    {"SelectionSizeY", &EnvReportSettings::SelectionSizeY, "320"},
    {"SearchPosX", &EnvReportSettings::SearchPosX, "20"},
    {"SearchPosY", &EnvReportSettings::SearchPosY, "20"},
    {"SearchSizeX", &EnvReportSettings::SearchSizeX, "200"},
    {"SearchSizeY", &EnvReportSettings::SearchSizeY, "120"},
    {"ConfigPosX", &EnvReportSettings::ConfigPosX, "20"},
    {"ConfigPosY", &EnvReportSettings::ConfigPosY, "20"},
    {"ConfigSizeX", &EnvReportSettings::ConfigSizeX, "300"},
    {"ConfigSizeY", &EnvReportSettings::ConfigSizeY, "130"},
    {"ListCtrlFirstCol", &EnvReportSettings::ListCtrlFirstCol, "200"},
    {"ListCtrlSecCol", &EnvReportSettings::ListCtrlSecCol, "100"},
    {"ListCtrlThirdCol", &EnvReportSettings::ListCtrlThirdCol, "100"},
    {"ListCtrl2FirstCol", &EnvReportSettings::ListCtrl2FirstCol, "200"},
    {"ListCtrl2SecCol", &EnvReportSettings::ListCtrl2SecCol, "100"},
    {"ListCtrl2ThirdCol", &EnvReportSettings::ListCtrl2ThirdCol, "100"},
    {"SearchCheck", &EnvReportSettings::SearchCheck, "15"},
};

// The drawing name of the settings: the user settings file's title.
void openStore(cEnvDocCntx& context) {
  context.OpenNamedByIni(envContext().UserIniFile, kDrawingPrefix, kSection);
}

std::string readEditor(const std::string& ini) {
  char buffer[512] = {};
  // A missing key yields the default; a value longer than 511 characters is cut to fit the buffer.
  GetPrivateProfileString(kSection, "Editor", kDefaultEditor, buffer, sizeof buffer, ini.c_str());
  // The editor earlier versions wrote as their default exists on no machine
  // this runs on: the platform's viewer stands for it.
  if (std::string_view(buffer) == "C:\\WINDOWS\\notepad.exe") return kDefaultEditor;
  return buffer;
}

}  // namespace

void cEnvContext::Init() {
  // The module path comes first, since folder and title form the name of the text file.
  InitModulePath();
  loadEnvReportTexts(ModuleFolder() + ModuleTitle() + ".msg", ModuleTitle());
}

cEnvContext& envContext() {
  static cEnvContext instance;
  return instance;
}

cDocCntxList& envDocContexts() {
  // The factory creates cEnvDocCntx objects, which is what currentEnvContext relies on when it
  // asks for that type.
  static cDocCntxList list([] { return std::make_unique<cEnvDocCntx>(); });
  return list;
}

cEnvDocCntx* currentEnvContext() { return envDocContexts().CurrentAs<cEnvDocCntx>(); }

void updateUserIniFile(cEnvContext& context) {
  cOvInvoce core;
  // On failure the path is cleared, so one from an earlier call does not linger.
  if (core.GetUserIniFile("OVAX_ENVREP", context.ModuleTitle() + ".ini", context.UserIniFile) != RTNORM)
    context.UserIniFile.clear();
}

std::string defaultVariableListPath() { return envContext().ModuleFolder() + "EnvReport.avl"; }

void readEnvReportSettings(cEnvDocCntx& context) {
  EnvReportSettings& s = context.Settings;
  openStore(context);
  for (const IntKey& k : kIntKeys) {
    // The value passes through a 32-bit local because GetInt2 fills a variable, starting from what
    // the field holds now.
    std::int32_t value = s.*k.member;
    context.GetInt2(k.key, k.def, value);
    s.*k.member = value;
  }
  context.GetString("AutoCADVarList", defaultVariableListPath(), s.AutoCADVarList);
  context.GetString("SearchPattern", "", s.SearchPattern);
  context.Close();
  s.Editor = readEditor(envContext().UserIniFile);
}

void writeEnvReportSettings(cEnvDocCntx& context) {
  const EnvReportSettings& s = context.Settings;
  openStore(context);
  for (const IntKey& k : kIntKeys) context.WriteInt2(k.key, s.*k.member, true);
  context.WriteString("AutoCADVarList", s.AutoCADVarList, true);
  context.WriteString("SearchPattern", s.SearchPattern, true);
  context.Close();
  // Bypasses the store just as readEditor does, so both sides must keep the same section and key.
  WritePrivateProfileString(kSection, "Editor", s.Editor.c_str(), envContext().UserIniFile.c_str());
}

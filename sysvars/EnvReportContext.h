// The variable browser's contexts: the module context (where the module
// lies, the user settings file) and one document context per drawing with
// its settings, its view state, its variable model and the host variables
// the description file lacks.
#pragma once

#include <string>
#include <vector>

#include "framework/Context.h"
#include "framework/DocContext.h"
#include "sysvars/SysVarModel.h"

// The per-drawing settings; stored keys in "Settings" of EnvReport.ini and
// of the drawing entry "Ovax_EnvReport<title>", the rest kept while the
// module is loaded.
struct EnvReportSettings {
  int MainPosX = 20, MainPosY = 20, MainSizeX = 450, MainSizeY = 320;
  int SelectionPosX = 20, SelectionPosY = 20, SelectionSizeX = 450, SelectionSizeY = 320;
  int SearchPosX = 20, SearchPosY = 20, SearchSizeX = 200, SearchSizeY = 120;
  int ConfigPosX = 20, ConfigPosY = 20, ConfigSizeX = 300, ConfigSizeY = 130;
  int ListCtrlFirstCol = 200, ListCtrlSecCol = 100, ListCtrlThirdCol = 100;
  int ListCtrl2FirstCol = 200, ListCtrl2SecCol = 100, ListCtrl2ThirdCol = 100;
  int SearchCheck = 15;
  std::string Editor;
  std::string AutoCADVarList;
  std::string SearchPattern;
  // Not stored.
  int ViewUserList = 0;
  int Compare = 0;
  int Arrangement = 0;
  int ErrorCount = 0;
};

class cEnvContext : public cContext {
 public:
  // Module path and texts (EnvReport.msg beside the module).
  void Init();
  std::string UserIniFile;  // the user's EnvReport.ini
};

class cEnvDocCntx : public cDocCntx {
 public:
  EnvReportSettings Settings;
  SysVarList Model;
  std::vector<std::string> Undescribed;
};

cEnvContext& envContext();
cDocCntxList& envDocContexts();
// The current drawing's context; nullptr before the first document event.
cEnvDocCntx* currentEnvContext();

// The user settings path from the product core (empty when it does not answer).
void updateUserIniFile(cEnvContext& context);
// The stored settings of the drawing: defaults, the user INI file, the
// drawing. The editor is kept in the user INI file only: a drawing from
// elsewhere must not name the program the browser starts.
void readEnvReportSettings(cEnvDocCntx& context);
void writeEnvReportSettings(cEnvDocCntx& context);
// The description file the module ships beside itself.
std::string defaultVariableListPath();
// No editor of its own: the error log opens in the platform's viewer for
// text files.
inline constexpr const char* kDefaultEditor = "";

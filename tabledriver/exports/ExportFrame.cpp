#include "tabledriver/exports/ExportFrame.h"

#include "platform/win/CodePage.h"
#include "tabledriver/exports/Exports.h"
#include "tabledriver/store/KbxSystem.h"

bool IsOurModule(const char* dsm) { return dsm && ov::utf8EqualNoCase(dsm, kDriverModuleName); }

bool IsEmptyText(const char* text) { return !text || !*text; }

std::string TableDictionaryName() { return ConfigValue("APPID_DICT_TABLES"); }

void SaveAndUpdateMonitor() {
  DSM$SaveDSM();
  DSM$UpdateMonitor();
}

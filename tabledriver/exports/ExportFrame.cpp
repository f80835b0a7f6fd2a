/*
 * Holds the module check and the save steps shared by the exports, with storage names read from
 * the configuration on each call.
 */
#include "tabledriver/exports/ExportFrame.h"

#include "tabledriver/exports/Exports.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/TextHelpers.h"

bool IsOurModule(const char* dsm) { return SameName(kDriverModuleName, dsm); }

std::string TableDictionaryName() { return ConfigValue("APPID_DICT_TABLES"); }

bool SaveDefinitions() {
  // Both saves run before the results are combined, so a failed registry does not keep the links
  // from being written.
  const bool registry = SaveAliasRegistry(ConfigValue("APPID_DICT").c_str()) == 0;
  const bool links = SaveLinkDefinitions(ConfigValue("APPID_LINXDICT").c_str()) == 0;
  return registry && links;
}

int SaveAndUpdateMonitor() {
  const bool saved = SaveDefinitions();
  DSM$UpdateMonitor();
  return saved ? KBX_OK : kNotSaved;
}

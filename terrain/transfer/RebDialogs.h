// The dialogs of the REB import and export: the three file fields, the
// prefixes of the imported surfaces' names and layers, the surface to
// export and the combined and single-column choices.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

// What the import dialog keeps while the module is loaded.
struct RebImportSettings {
  std::string file45, file49, file58;
  std::string layer_prefix = "REBLAYER";
  std::string name_prefix = "REBIMPORT";
};
RebImportSettings& reb_import_settings();

class CRebInDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 170;
  static constexpr int kFile45 = 1475;
  static constexpr int kBrowse45 = 1476;
  static constexpr int kFile49 = 1477;
  static constexpr int kBrowse49 = 1478;
  static constexpr int kFile58 = 1479;
  static constexpr int kBrowse58 = 1480;
  static constexpr int kNamePrefix = 1034;
  static constexpr int kLayerPrefix = 1017;
  static constexpr int kLayers = 1406;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;

  explicit CRebInDialog(RebImportSettings& settings, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void choose(int type);
  RebImportSettings& settings_;
};

// What the export dialog keeps while the module is loaded.
struct RebExportSettings {
  std::string file45 = "RLFREB45.ASC", file49 = "RLFREB49.ASC", file58 = "RLFREB58.ASC";
  bool single45 = false, single49 = false, single58 = false;
};
RebExportSettings& reb_export_settings();

class CRebOutDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 171;
  static constexpr int kSurfaces = 1355;
  static constexpr int kCombined = 1486;
  static constexpr int kFile45 = 1475;
  static constexpr int kBrowse45 = 1476;
  static constexpr int kFile49 = 1477;
  static constexpr int kBrowse49 = 1478;
  static constexpr int kFile58 = 1479;
  static constexpr int kBrowse58 = 1480;
  static constexpr int kSingle45 = 1482;
  static constexpr int kSingle49 = 1492;
  static constexpr int kSingle58 = 1483;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;

  explicit CRebOutDialog(RebExportSettings& settings, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  int chosen_surface = -1;  // index into the surface list, after OK

 private:
  std::string surface_name() const;
  void propose_names();
  void combine_changed();
  void choose(int type);
  RebExportSettings& settings_;
  std::string base_;  // drawing folder and name up to its first dot, and "_"
};

// The dialogs run and their choices stored: 1 on OK, else 0. The export's
// makes the chosen surface the current one.
int run_reb_import_dialog();
int run_reb_export_dialog();

}  // namespace ov::terrain

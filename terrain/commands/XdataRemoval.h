// Repair commands that strip extended data: relief-eedlösch removes the
// data of the registered applications the user picks from every entity of
// the drawing; relief-sfeedlösch removes a surface's terrain data in four
// graded steps, so the surface can be rebuilt from its plain entities. The
// entities stay (only the last step erases the definition insert).
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

// One registered application of the drawing and whether it was chosen.
struct AppListEntry {
  std::string name;  // Windows-1252
  bool selected = false;
};
// Newest first: the reverse of the APPID table's order.
using AppList = std::vector<AppListEntry>;

class RmvEEDdlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 124;
  static constexpr int kList = 1098;
  static constexpr int kSelectAll = 1099;
  static constexpr int kClear = 1202;
  static constexpr int kHelp = 1096;
  static constexpr int kPicture = kLogoControl;

  explicit RmvEEDdlg(AppList& apps, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  AppList& apps_;
};

// Options of relief-sfeedlösch: what goes, by entity type.
enum SurfaceXdataOption : int {
  kRemoveTriangleLinks = 0,   // 3DFACE
  kRemoveLineLinks = 1,       // and POLYLINE
  kRemovePointData = 2,       // and POINT
  kRemoveAllSurfaceData = 3,  // and the definition INSERT is erased
};

class CRemoveSfEED : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr int kSurfaces = 1406;
  static constexpr int kOptions[4] = {1407, 1400, 1441, 1411};
  static constexpr int kHelp = 1096;
  static constexpr int kPicture = kLogoControl;

  explicit CRemoveSfEED(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  int surface = -1;  // list position of the chosen surface
  int option = kRemoveTriangleLinks;
};

// 1 after OK, 0 after Cancel or for no list.
int run_remove_xdata_dialog(AppList* apps);

// Drops one application's extended data from the entity; false when it has
// none or cannot be written back.
bool remove_xdata(const DtmEntityName& name, const char* app);

int cmd_remove_xdata();
int cmd_remove_surface_xdata();

}  // namespace ov::terrain

// relief-elling: the earthwork volume between two surfaces from cross
// profiles laid perpendicular to an axis at a fixed spacing, by average
// end areas; with profile lines drawn, a mass report and profile plots.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/earthworks/core/ProfileVolumes.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

// What the command keeps while the module is loaded.
struct VolumeProfileSettings {
  double spacing = 10.0;
  std::string file_name = "PROFIL.DAT";
  bool write_file = true;
  bool plots = true;
  bool base_lines = true;
  bool lines_3d = false;
};
VolumeProfileSettings& volume_profile_settings();

// The surfaces and the axis of one run (cleared at every start).
struct VolumeProfileInput {
  DtmSurface* computed = nullptr;
  DtmSurface* reference = nullptr;
  double start[3] = {0, 0, 0};
  double target[3] = {0, 0, 0};
  bool axis_picked = false;
};

class CVolProfDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 148;
  static constexpr int kComputed = 1378;
  static constexpr int kPickComputed = 1368;
  static constexpr int kReference = 1070;
  static constexpr int kPickReference = 1370;
  static constexpr int kAxis = 1338;
  static constexpr int kSpacing = 1022;
  static constexpr int kPlots = 1382;
  static constexpr int kBaseLines = 1383;
  static constexpr int kLines3d = 1384;
  static constexpr int kWriteFile = 1373;
  static constexpr int kFileName = 1220;
  static constexpr int kBrowse = 1222;
  static constexpr int kStart = 1377;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;
  static constexpr int kPickComputedResult = 4661;
  static constexpr int kPickReferenceResult = 4662;
  static constexpr int kPickAxisResult = 4663;

  VolumeProfileSettings values;
  VolumeProfileInput input;

  CVolProfDialog(const VolumeProfileSettings& settings, const VolumeProfileInput& input,
                 CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  DtmSurface* chosen(int combo) const;
  void take_surfaces();
  void start();
  void browse();

  int plots_ = 0;
  int base_lines_ = 0;
  int lines_3d_ = 0;
  int write_file_ = 0;
  CString file_name_;
};

// relief-elling. RTNORM.
int cmd_volume_from_profiles();
// 1 after "Start" with the settings and input taken over, else 0.
int run_volume_profile_dialog(VolumeProfileSettings& settings, VolumeProfileInput& input);
// The computation and all its output, between the clipped axis ends.
void volume_from_profiles(DtmSurface& computed, DtmSurface& reference, const double start[3],
                          const double end[3], double spacing);

}  // namespace ov::terrain

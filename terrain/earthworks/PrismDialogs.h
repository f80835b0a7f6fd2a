// The dialogs of relief-prisma: the settings dialog (surfaces, reference
// kind, report file, result dialog, fill and cut plan, small prisms) and
// the result list in a fixed-pitch font.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "terrain/earthworks/core/PrismVolumes.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;

// The settings kept from one run to the next while the module is loaded.
struct PrismSettings {
  bool show_dialog = false;
  bool draw_plan = false;
  bool write_file = false;
  double horizon = 0.0;
  std::string file_name = "prisma.txt";
  int reference_kind = 1;  // 0 a reference surface, 1 the horizon
  bool suppress = false;
  double threshold = 0.0;
};
PrismSettings& prism_settings();

class CPrismaDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 146;
  static constexpr int kSurface = 1378;
  static constexpr int kPickSurface = 1368;
  static constexpr int kReference = 1070;
  static constexpr int kPickReference = 1370;
  static constexpr int kKindSurface = 1371;
  static constexpr int kKindHorizon = 1372;
  static constexpr int kHorizon = 1021;
  static constexpr int kWriteFile = 1373;
  static constexpr int kFileName = 1220;
  static constexpr int kBrowse = 1222;
  static constexpr int kShowDialog = 1374;
  static constexpr int kDrawPlan = 1375;
  static constexpr int kSuppress = 1381;
  static constexpr int kThreshold = 1040;
  static constexpr int kRun = 1377;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;
  // End codes that ask for a pick of surface 1 or of the reference.
  static constexpr int kPickSurfaceResult = 4661;
  static constexpr int kPickReferenceResult = 4662;

  // The surfaces the lists preselect; on "Durchführen" the chosen ones.
  DtmSurface* surface = nullptr;
  DtmSurface* reference = nullptr;
  PrismSettings values;

  CPrismaDialog(const PrismSettings& settings, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void run();
  void browse();
  DtmSurface* chosen(int combo) const;

  int kind_ = 1;
  int write_file_ = 0;
  int show_dialog_ = 0;
  int draw_plan_ = 0;
  int suppress_ = 0;
  CString file_name_;
};

class CPrismaResult : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 147;
  static constexpr int kList = 1098;
  static constexpr int kColumns = 1379;
  static constexpr int kHeading = 1380;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;

  CPrismaResult(PrismResultTexts texts, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  PrismResultTexts texts_;
  CFont fixed_font_;
};

}  // namespace ov::terrain

// relief-srtm-import: the SRTM import dialog with its preview, the window
// over the preview that takes the two clicks of a selection, and the
// drawing of the selected samples as a new surface, as points added to the
// current surface, as a polygon mesh or as plain points.
#pragma once

#include <memory>
#include <optional>

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/RangeControls.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/String.h"
#include "terrain/exchange/srtm/SrtmTile.h"
#include "terrain/host/DialogText.h"
#include "terrain/transfer/SrtmSelection.h"

namespace ov::terrain {

class CAcSRTMDialog;

// The window over the preview: the first click starts a selection, the
// pointer drags its frame, the second click ends it.
class CMapView : public CWnd {
 public:
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CPoint corner;  // the first corner of the selection
  CAcSRTMDialog* dialog = nullptr;
  int selecting = 1;
  std::optional<CPoint> first;
  std::optional<CPoint> second;

 private:
  void map_click(CPoint at);
  void map_track(CPoint at);
};

class CAcSRTMDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 164;
  static constexpr int kFileName = 1453;
  static constexpr int kChooseFile = 1222;
  static constexpr int kLatitude = 1469;
  static constexpr int kLongitude = 1470;
  static constexpr int kFtp = 1468;
  static constexpr int kSystem = 1454;
  static constexpr int kFromH = 1457;
  static constexpr int kFromR = 1458;
  static constexpr int kToH = 1459;
  static constexpr int kToR = 1460;
  static constexpr int kPointCount = 1467;
  static constexpr int kNewSurface = 1463;
  static constexpr int kDensify = 1471;
  static constexpr int kDraw = 1353;
  static constexpr int kPreview = 1452;
  static constexpr int kStatus = 1462;
  static constexpr int kProgress = 1461;
  static constexpr int kLogo = 1376;

  explicit CAcSRTMDialog(CWnd* parent = nullptr);
  ~CAcSRTMDialog() override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Shows the members in the controls, or takes them from the controls
  // (false when a value is out of its range).
  void show();
  bool take();
  // take() with the download fields' range check.
  bool take_for_download();
  // The status text, shown at once.
  void set_status(const std::string& text);

  int coordinateSystem = kSrtmGaussKrueger;
  CMapView selectionWindow;
  std::unique_ptr<SrtmTile> tile;
  const std::uint8_t* picture = nullptr;
  SrtmRect rect;
  CButton drawButton;
  CProgressCtrl progressBar;
  CComboBox systemList;
  CStatic previewArea;
  double fromH = 0, toH = 0, fromR = 0, toR = 0;
  CString fileName;
  CString status;
  int drawMode = 0;
  CString pointCount = "-";
  int latitude = 51;
  int longitude = 14;
  int densify = 0;

 private:
  bool checking_download_range_ = false;
};

// Loads the tile named by the file field into the dialog, with its picture.
void srtm_load_into_dialog(CAcSRTMDialog& dialog);
// The selection of two points of the selection window.
void srtm_select_rect(CAcSRTMDialog& dialog, CPoint p, CPoint q);
// "FTP...": the tile of the latitude and longitude fields, found or downloaded.
void srtm_fetch_tile(CAcSRTMDialog& dialog);
// "Zeichnen".
void srtm_draw_selection(CAcSRTMDialog& dialog);

// relief-srtm-import: 0.
int cmd_srtm_import();

}  // namespace ov::terrain

// The frame module's command window (template 202): the plan-frame tab, the
// commands of its menu, and the push buttons that insert a frame.
#pragma once

#include <memory>
#include <string>

#include "frames/dialogs/FrameDlgBasis.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/TabCtrl.h"

class CTabPageGestaltung;
class CTabPageOptionen;
class CViewVorschau;
class CGrfkVeroduduvu;
class CGrfFaltMarken;
class cFrameDocCntx;

class COKHVDerIruduviduv : public COVDlgBasis {
 public:
  enum {
    IDD = 202,
    kTabs = 203,
    kPreviewFrame = 209,
    kPreviewButton = 201,
    kInsertButton = 200,
    kEndButton = 231,
    kHelpButton = 202,
    kTogglePreview = 235,
    kPreviewView = 102,
  };
  // Menu commands.
  enum {
    kCmdEnd = 32820,
    kCmdPlanInsert = 32790,
    kCmdPlanDelete = 32791,
    kCmdButtonRow = 32777,
    kCmdHelp = 32772,
    kCmdPlanTemplatesOpen = 32798,
    kCmdPlanTemplatesSave = 32822,
    kCmdPlanTemplatesSaveAs = 32796,
    kCmdPlanTemplateNew = 32793,
    kCmdPlanTemplateDelete = 32794,
    kCmdMapTemplatesExport = 32779,
    kCmdMapTemplatesImport = 32797,
    kCmdMapInsert = 32787,
    kCmdMapDelete = 32788,
    kCmdMapDeleteAll = 32789,
    kCmdMapAreaPick = 32800,
    kCmdMapAreaSelect = 32815,
    kCmdMapAreaAppend = 32805,
    kCmdMapAreaPosition = 32802,
    kCmdMapAreaCopy = 32811,
    kCmdMapAreaRotate = 32804,
    kCmdMapTemplateSave = 32769,
    kCmdMapTemplateDelete = 32784,
    kCmdMapTemplateDeleteAll = 32785,
    kCmdScaleBar = 32823,
    kCmdZoom = 32818,
  };

  COKHVDerIruduviduv(CWnd* hostWindow, cFrameDocCntx& context);
  ~COKHVDerIruduviduv() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Escape: the checks of closing, then the end.
  void OnCancel() override;
  void OnOK() override {}

  // The main dialog's own pair: no focus message to the drawing view, no hook.
  void HideForPicking() override;
  void ShowAfterPicking() override;
  // The frame of the current template is placed for the element whose pick
  // flag the calling row has set (block offset or north-arrow direction) and
  // taken away again; 0 when the user cancelled.
  int PickPosition(CPoint2D& point) override;

  // LUNITS 3 or 4 switch the dialog to inch (with a warning when the drawing
  // last used metres); then the frame settings of the unit are read.
  void CheckUnits();
  // Inserts a plan frame from the current template (preview: the user may
  // keep it or not).
  void InsertPlanFrame(int preview);
  // Inserts a map from the current map template.
  void InsertMap(int preview);
  // Picks a map in the drawing and erases its group after a Yes; all maps
  // after the question.
  void DeleteMap();
  void DeleteAllMaps();
  // The product's scale-bar module, loaded when its function is missing.
  void StartScaleBar();
  void Zoom();
  // The map tab follows the current map template.
  void UpdateMapPage() override;
  void ShowButtonRow(bool show);
  void UpdateCaption();
  void RepaintPreview();
  void OnHelp();
  // Picks a frame in the drawing and erases its group after a Yes.
  void DeletePlanFrame();
  cFrameDocCntx& Context() { return context_; }
  // LUNITS as the dialog found it.
  int Lunits() const { return lunits_; }

 private:
  void createMenu();
  // The preview view inside frame 209, drawing the current plan template.
  void createPreview();
  // The commands of the tab not shown are greyed (the menu's update rules).
  void updateCommands();
  void showTab(int index);
  bool onMapTab() const;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The checks every way out runs; false keeps the dialog open.
  bool canClose();
  void onDestroy();

  cFrameDocCntx& context_;
  CTabCtrl tabs_;
  CMenu menu_;
  std::unique_ptr<CTabPageGestaltung> planTab_;
  std::unique_ptr<CTabPageOptionen> mapTab_;
  std::unique_ptr<CViewVorschau> preview_;
  std::unique_ptr<CGrfkVeroduduvu> planDrawing_;
  std::unique_ptr<CGrfFaltMarken> foldDrawing_;
  bool modelSpace_ = true;
  int lunits_ = 2;
};

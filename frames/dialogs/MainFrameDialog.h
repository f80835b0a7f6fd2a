// The frame module's command window (template 202): the plan-frame tab, the
// commands of its menu, and the push buttons that insert a frame.
#pragma once

#include <memory>
#include <string>

#include "frames/dialogs/FrameTabOwner.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/uikits/ResizeGroupBox.h"
#include "platform/uikits/TabControl.h"

class CCmdUI;
class CTabPageGestaltung;
class CTabPageOptionen;
class CViewVorschau;
class CGrfkVeroduduvu;
class CGrfFaltMarken;
class cFrameDocCntx;

class COKHVDerIruduviduv : public COVFrameTabOwner {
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
  // The menu commands (kCmd...) are COVFrameTabOwner's.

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
  // The button row; the tabs and the panel take its room when it is hidden.
  void ShowButtonRow(bool show);
  // The menu bar and, below it, the two tool bars in the rebar above the
  // tabs; the rebar's band layout as the user left it (the application's
  // profile, see withBarProfile).
  void CreateCommandBars();
  // Tooltips of the tool-bar buttons; the menu's captions, check mark and
  // caption-only items.
  void SetCommandTexts();
  // Runs the update rules as the dialog's idle time does: the tool bars ask
  // OnUpdateCommand for the state of each of their buttons.
  void UpdateCommandStates();
  // The update rules: greyed by tab, the icon sets by what is changed, the
  // tooltip of button 200 by tab, the check mark of the button row. FALSE
  // for a command without a rule (it stays enabled).
  BOOL OnUpdateCommand(UINT id, CCmdUI& ui);
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  CToolTipCtrl& ToolTips() { return tips_; }
  // Anchors: the tabs take 0.4 of a width change, the panel the rest; the
  // buttons move by half of it along the bottom edge.
  void SetResizeRules();
  // Button 235: hides the preview panel (the window loses its width, never
  // below 320 pixels) or shows it again with the width it had.
  void OnTogglePreviewPanel();
  // Hides the panel and lets the tabs take its place; measuring, the window
  // loses the panel's width and RESIZE_RIGTH remembers it.
  void CollapsePreviewPanel(bool measure);
  void UpdateCaption() override;
  void RepaintPreview() override;
  // The preview view while its window exists (it deletes itself with it).
  CViewVorschau* PreviewView() const;
  void OnHelp();
  // Picks a frame in the drawing and erases its group after a Yes.
  void DeletePlanFrame();
  cFrameDocCntx& Context() { return context_; }
  // LUNITS as the dialog found it.
  int Lunits() const override { return lunits_; }

 private:
  // The icon set of the plan tab's state and the one shown.
  UINT planIconSet() const;
  void showIconSet(UINT icons);
  void ExpandPreviewPanel();
  CRect controlRect(int id) const;
  void setToggleImage(UINT bitmapId);
  // The anchored controls, then the tab pages inside the tab control.
  void layout();
  // The application's registry key and profile name of the frame dialog's
  // rebar state, for the duration of the call.
  template <typename Action>
  void withBarProfile(Action action);
  // The preview view inside frame 209, drawing the current plan template.
  void createPreview();
  void showTab(int index);
  bool onMapTab() const;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The checks every way out runs; false keeps the dialog open.
  bool canClose();
  void onDestroy();

  cFrameDocCntx& context_;
  CXTPTabControl tabs_;
  CToolTipCtrl tips_;
  CXTResizeGroupBox previewFrame_;
  std::unique_ptr<CTabPageGestaltung> planTab_;
  std::unique_ptr<CTabPageOptionen> mapTab_;
  std::unique_ptr<CGrfkVeroduduvu> planDrawing_;
  std::unique_ptr<CGrfFaltMarken> foldDrawing_;
  CBitmap toggleImage_;
  int panelGap_ = 0;
  int panelMargin_ = 0;
  bool modelSpace_ = true;
  int lunits_ = 2;
};

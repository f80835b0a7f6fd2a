// The spot-height main dialog (the palette, template 3012): a menu bar, a
// two-button tool bar, the tab control with the six pages and the buttons
// OK, Cancel and Help, whose row changes with the page.
#pragma once

#include <array>
#include <memory>

#include "platform/mfc/Button.h"
#include "platform/mfc/ControlBars.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/PropertySheet.h"
#include "spotheights/dialogs/HwUiTabCtrl.h"

// The host's question whether a dialog keeps the keyboard focus.
inline constexpr UINT WM_KEEPFOCUS = WM_USER + 0x6D01;

class CPaletteDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 3012;
  static constexpr int kTabControl = 3311;
  static constexpr int kHelpButton = 9;
  // Pages by tab index.
  enum Page { kCreate, kEdit, kMainPointData, kObserveLimits, kDelete, kSetup, kPageCount };

  explicit CPaletteDlg(CWnd* parent = nullptr);
  // Writes the model's extended data into the drawing; the palette is no
  // longer registered for picks.
  ~CPaletteDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void onOkButton();
  void onHelp();
  void onLoadSettings();
  void onSaveSettings();
  void onTabLabelMode(UINT commandId);
  void onViewToolbar();
  // Moves the children down by the tool bar's strip and makes the window
  // taller (or the reverse); the tool bar keeps its visible style.
  void showToolbar(bool show);
  // The button row of a page (see layoutPaletteButtons).
  void layoutButtons(int index);

  CHwUiTabCtrl& tabs() { return m_tabs; }
  CToolBar& toolBar() { return m_toolBar; }
  CImageList& tabImages() { return m_images; }
  CPropertyPage* page(int index) const;
  bool toolbarShown() const { return m_toolbarShown; }

 private:
  void takeButtonPositions();
  void moveButton(int id, POINT to);

  CHwUiTabCtrl m_tabs;
  CImageList m_images;
  CMenu m_menu;
  CToolBar m_toolBar;
  HICON m_icon = nullptr;
  bool m_toolbarShown = true;
  bool m_positionsTaken = false;
  POINT m_cancelHome{}, m_cancelShifted{}, m_helpHome{}, m_helpShifted{};
  std::array<std::unique_ptr<CPropertyPage>, kPageCount> m_pages;
};

// The palette the command runs (null while none runs).
CPaletteDlg* currentPalette();
void setCurrentPalette(CPaletteDlg* palette);
// The button row of the current palette for a page: on CREATE, EDIT,
// MAIN_POINT_DATA and DELETE OK is hidden and Cancel and Help stand 37
// pixels to the left; on OBSERVE_LIMITS OK reads "Observe", on SETUP "OK",
// with Cancel and Help at home. Other indices leave the row as it is.
void layoutPaletteButtons(int index);

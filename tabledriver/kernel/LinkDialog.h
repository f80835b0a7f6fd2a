// The kernel's link-definition dialog (template 1094): the alias and table
// of a link, the link names of the table to choose from or type, and the
// table's columns, of which a click on a row's image marks the key column.
// The two launchers store the definition when the user applies.
#pragma once

#include <memory>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/StringCollections.h"
#include "platform/uikits/ToolTipCtrl.h"

class CKeySelect : public CDialog {
 public:
  static constexpr UINT IDD = 1094;
  static constexpr UINT kKeyBitmap = 133;
  static constexpr int kAliasLabel = 1598, kAlias = 1602, kTableLabel = 1599, kTable = 1603;
  static constexpr int kLinkLabel = 1600, kLinks = 1597, kKeyLabel = 1619, kKeys = 1347;

  CKeySelect();
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  virtual void FillLinkCombo();
  virtual void FillKeyList();
  virtual void OnKeyListClick(const POINT& at);
  virtual void OnLinkEditChange();
  virtual void OnLinkSelEnd();
  virtual void OnUpdateLinkCombo();
  virtual void OnUpdateKeyList();
  virtual void OnUpdateApply();
  virtual void OnUpdateClose();

  CString m_title, m_dsmName, m_alias, m_table, m_linkName, m_keyColumn;
  int m_editable = 1;
  int m_options = 1;  // 1: another link definition may be chosen
  int m_changed = 0;
  CStringList m_links;

 private:
  void updateControls();
  // Marks the row (image 1, item data 1) and unmarks every other one.
  void markKeyRow(int row);
  std::unique_ptr<CImageList> m_pImageList;
  std::unique_ptr<COXToolTipCtrl> m_pTips;
};

// The in-place edit the monitor renames with: Escape puts the first text
// back and Enter ends the edit, both by handing the focus to the owner.
class CMfcEdit : public CEdit {
 public:
  static constexpr int kEscapeScanCode = 1;
  static constexpr int kEnterScanCode = 28;

  CMfcEdit();
  BOOL Create(const char* text, int maxLength, DWORD style, const RECT& rect, CWnd* owner, UINT id);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The colours of the reflected control-colour message: black on light yellow.
  virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);

  CWnd* m_owner = nullptr;
  CString m_initialText;
  COLORREF m_textColour = RGB(0, 0, 0);
  COLORREF m_backColour = RGB(255, 255, 100);
  CBrush m_brush;
};

// Creates a link definition of the table through the dialog: 4, 5, 13, 2, 9
// for the arguments; 0 when the user applied and it was stored (the link
// name goes back), else 1.
int KBX$DLG_CreateLinkDef(CString* link, const char* dsm, const char* alias, const char* table,
                          const char* title);
// Edits a stored link definition: 4, 38, 2 for the arguments; 0 when the
// user applied and it was stored, else 1.
int KBX$DLG_EditLinkDef(const char* dsm, const char* link, const char* title, int editable, int options);

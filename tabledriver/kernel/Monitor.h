// The kernel's monitor: a tool window with a tree of the installed storage
// modules, their drivers, the aliases of each module with database file,
// connection and tables, and the link definitions of each table; commands
// on the selected item open the kernel's dialogs and confirmations. It
// refreshes one module on the monitor message the module sends.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/kernel/KbxInterface.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/uikits/BCMenu.h"
#include "platform/uikits/ToolTipCtrl.h"
#include "tabledriver/kernel/LinkDialog.h"

class CKbxMonitor : public CDialog {
 public:
  static constexpr UINT IDD = 123;
  static constexpr UINT kTreeBitmap = 137, kMenuBitmap = 144;
  static constexpr int kTree = 1210, kReinitAll = 1211, kProofButton = 40043, kCloseAll = 1216,
                       kOpenAll = 1215, kRenameEdit = 1016;
  static constexpr int kMinimumSize = 50;
  // Item data of the tree items other than modules.
  enum Kind : DWORD_PTR {
    kRoot = 1,
    kDrivers = 2,
    kDriver = 20,
    kActiveDatabases = 3,
    kAlias = 30,
    kDatabaseFile = 31,
    kConnection = 32,
    kTables = 4,
    kTable = 40,
    kLink = 41,
  };

  CKbxMonitor();
  ~CKbxMonitor() override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnSysColorChange();
  virtual BOOL OnSysCommand(UINT command);
  // The eleven context menus, one per item kind that has one.
  virtual void BuildMenus();
  // Selects the tree item under the mouse and opens the menu of its kind there.
  virtual void OnContextMenu(CWnd* wnd, CPoint point);
  virtual void OnSelChanged();
  virtual HTREEITEM FindChildByData(HTREEITEM parent, DWORD_PTR data);
  virtual HTREEITEM FindChildByText(HTREEITEM parent, const char* text);
  virtual void CollectChildTexts(HTREEITEM parent, CStringList& texts);
  // Removes the children whose text the list lacks (the scan restarts after each).
  virtual void RemoveChildrenNotIn(HTREEITEM parent, const CStringList& texts);
  virtual void BeginRename(HTREEITEM item, const char* dsm);
  virtual void EndRename();

  // The whole tree, and one module's subtree.
  void BuildTree();
  void RefreshModule(KbxDsmModule* module);
  CTreeCtrl& Tree();
  // The context menu of a tree item (by its item data; a module item's data
  // is its module record), or null for a kind without one.
  BCMenu* MenuOf(HTREEITEM item);
  // The tree and button images (bitmap 137) and the menu images (144).
  void CreateImageLists();

  CWnd* m_parent = nullptr;
  int m_initialised = 0;
  CString m_title;
  CRect m_createRect;
  CMfcEdit* m_renameEdit = nullptr;  // owned while a rename runs
  std::unique_ptr<CMfcEdit> m_endedEdit;
  CString m_renameModule;
  HTREEITEM m_renameItem = nullptr;
  CString m_renameOld;
  HTREEITEM m_hitItem = nullptr;
  DWORD_PTR m_hitData = 0;

 private:
  void refreshTitle();
  void insertAliasDetails(HTREEITEM aliasItem, const DsmAlias& alias, const DsmLinkDef* links,
                          const CString& dsm);
  void saveGeometry();
  // Opens the alias's tables in the kernel's browser, each after the first
  // in the browser the one before it gave.
  void openTables(const CString& dsm, const CString& alias);
  // Opens one table, in the browser already open for its database when there is one.
  void openTable(const CString& dsm, const CString& alias, const CString& table, bool clearOption);
  void expandAll(HTREEITEM item, UINT code);
  // The module record of the module item above the item, or null.
  KbxDsmModule* moduleAbove(HTREEITEM item);
  // The alias text of the alias item above the item (kind 30), or empty.
  CString aliasAbove(HTREEITEM item);
  std::unique_ptr<CImageList> m_treeImages, m_menuImages;
  std::unique_ptr<COXToolTipCtrl> m_pTips;
  // Menus in the order of the kinds: root, module, drivers, driver, active
  // databases, alias, database file, connection, tables, table, link.
  std::array<std::unique_ptr<BCMenu>, 11> m_menus;
  std::vector<HICON> m_buttonIcons;
};

// Shows the monitor (made on first use) and refreshes every module: 1, or 0
// when none could be made.
int KBX$ShowMonitor();
// Hides a visible monitor: 1, else 0.
int KBX$CloseMonitor();
// Writes the monitor's position and size into the record's settings file.
void SaveMonitorGeometry();

/*
 * Keeps a modeless tool window with a tree of the storage modules and their drivers, aliases,
 * tables and link definitions, and turns commands on the selected item into KBX$ calls.
 * KBX$ShowMonitor creates the window on first use and shows it again later, since closing merely
 * hides it. BuildTree fills the tree from scratch, while RefreshModule merges one module's current
 * data into its branch. The item data says what an item is: a kind constant, or the KbxDsmModule
 * pointer on a module item; commands find module and alias by walking up from the selection. Moves
 * and resizes are written to the kernel record and its ini texts.
 */
#include "tabledriver/kernel/Monitor.h"

#include <string>
#include <vector>

#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/CoolControls.h"
#include "platform/win/Module.h"
#include "tabledriver/kernel/KernelDispatch.h"
#include "tabledriver/kernel/QuestionDialog.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/InterfaceHelpers.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/TextHelpers.h"
#include "tabledriver/values/ViewRequests.h"

namespace {

constexpr UINT kSysClose = 0xF060;
// Tree styles the tool window's tree has beyond the class library's usual set.
constexpr DWORD kTrackSelect = 0x0200;
constexpr DWORD kInfoTip = 0x0800;
constexpr UINT kSysColourChange = 0x0015;
// The wParam of the record's monitorMessage that asks WindowProc to refresh the module in lParam.
constexpr WPARAM kRefreshModule = 2;
// Serves twice: as the button's control id and as the wParam sent with controlMessage to the
// control window.
constexpr WPARAM kReinitAll = 2;
// The constructor creates these buttons with the others; OnInitDialog hides them.
constexpr int kHiddenButtons[] = {1213, 1214, 1217, 1218};
constexpr int kRenameUnits = 255;
constexpr int kBrowseOptionBit = 1;  // cleared in the second option word to only show a table
const RECT kBrowserRect = {400, 300, 1000, 750};

// Commands of the tree's context menus and buttons.
enum Command : int {
  kProofAll = 40042,
  kProofModule = 40043,
  kAttachAlias = 40069,
  kEditAlias = 40053,
  kReattachFile = 40050,
  kRenameAlias = 40067,
  kDetachAlias = 40054,
  kEraseTable = 40072,
  kDefineLink = 40049,
  kEditLink = 40051,
  kEraseLink = 40052,
  kOpenDatabase = 40036,
  kOpenAllTables = 40039,
  kOpenTable = 40040,
  kEditTable = 40075,
  kOpenView = 40047,
  kRebuild = 40074,
  kFocusHost = 40076,
};

// Tree images (bitmap 137).
enum Image : int {
  // The values are positions in the 16-image strip that KBX$ShowMonitor registers, so they must
  // stay below 16. The button icons take their images from the same strip.
  kRootImage = 0,
  kModuleImage = 1,
  kDriverImage = 2,
  kAliasImage = 3,
  kTablesImage = 4,
  kFileImage = 5,
  kConnectImage = 6,
  kLinkImage = 7,
  kModuleWithAliases = 8,
  kFileMarked = 10,
  kConnectMarked = 11,
};

// Images with a light grey mask: count squares in distinct shades.
void registerImages(UINT id, int count) {
  if (ov::mfc::findBitmap(id)) return;
  ov::mfc::ResourceImage images;
  images.width = 16 * count;
  images.height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < images.width; ++x) {
      const int inner = x % 16;
      // Each image gets its own shade: image 3 has 40 + 3 * 12 = 76 and is RGB(76, 0, 179). Image
      // 17, the last of the menu strip, reaches 244; an image 18 would give 256 and no longer fit
      // a colour byte.
      const int shade = 40 + (x / 16) * 12;
      const bool square = inner >= 2 && inner < 14 && y >= 2 && y < 14;
      // The surrounding grey is the mask colour CreateImageLists passes on, so the two must be
      // changed together.
      images.pixels.push_back(square ? RGB(shade, 0, 255 - shade) : RGB(0xC0, 0xC0, 0xC0));
    }
  ov::mfc::setBitmapResource(id, std::move(images), pKbxSystem ? pKbxSystem->moduleInstance : nullptr);
}

// Looks up an exported function of the module by its exact name. Null means that the module has no
// library or lacks the function, and callers test for it. Fn has to match the real signature, as
// the cast checks nothing.
template <typename Fn>
Fn moduleFunction(const KbxDsmModule& module, const char* name) {
  if (!module.library) return nullptr;
  return reinterpret_cast<Fn>(GetProcAddress(module.library, name));
}

// The module's aliases and link definitions, read in place.
void moduleData(const KbxDsmModule& module, DsmAlias*& aliases, DsmLinkDef*& links) {
  // Cleared first, so a module without one of the functions simply appears without aliases or
  // links. The chains stay the module's and are not freed by the callers here.
  aliases = nullptr;
  links = nullptr;
  if (auto data = moduleFunction<DSM_GetModuleData>(module, "DSM$GetModuleData"))
    data(module.moduleName, &aliases);
  if (auto list = moduleFunction<DSM_Get_LinkDefList>(module, "DSM$Get_LinkDefList"))
    list(&links, module.moduleName);
}

// The one test that decides whether an alias appears in the tree; BuildTree and RefreshModule must
// both use it, or a refresh would add or drop items.
bool shown(const DsmAlias& alias) { return alias.aliasFlags2 == 0 && !alias.aliasName.IsEmpty(); }

// The state word kept after the second flag word.
int stateOf(const DsmAlias& alias) { return alias.reserved; }

// The alias's database and tables; false when the module does not know the alias.
bool aliasInfo(const CString& dsm, const CString& alias, CString& database, CStringList& tables) {
  // The call demands these two outputs, but the callers need just the database and the tables.
  CString description;
  int flags = 0;
  return KBX$GetAliasInfo(&tables, &database, &description, &flags, dsm, alias) == KBX_OK;
}

// One entry of a context menu: a command with the text of a key (or a plain
// text) and a menu image (-1: none); command 0 is a separator.
struct MenuEntry {
  UINT command;
  const char* text;
  int image;
  bool plain = false;
};
constexpr MenuEntry kSeparator{0, "", -1};

// The menus by item kind, in the order of CKbxMonitor::m_menus.
const std::vector<MenuEntry> kMenus[] = {
    {{kProofAll, "CM_KBX_PROOF", -1}},
    {{kProofModule, "CM_DSM_PROOF", -1}},
    {{40044, "DriversRoot", -1, true}},
    {{40045, "DriverItem", -1, true}},
    {{kAttachAlias, "CM_DBALIAS_ATTACH", 3}},
    {{kOpenDatabase, "CM_DBALIAS_OPEN", 11},
     kSeparator,
     {kEditAlias, "CM_DBALIAS_EDIT", 9},
     {kRenameAlias, "CM_DBALIAS_RENAME", 15},
     kSeparator,
     {kDetachAlias, "CM_DBALIAS_DETACH", 14}},
    {{kReattachFile, "CM_DBFILE_REATTACH", 5}},
    {{40038, "DBConnect", -1, true}},
    {{kOpenAllTables, "CM_DBTABLE_OPENALL", 11}},
    {{kOpenTable, "CM_DBTABLE_OPEN", 10},
     {kEditTable, "CM_DBTABLE_EDIT", 17},
     kSeparator,
     {kEraseTable, "CM_DBTABLE_ERASE", 16},
     kSeparator,
     {kDefineLink, "CM_DBTABLE_DEFINELINK", 7}},
    {{kEditLink, "CM_DBLINK_EDITLINK", 12}, kSeparator, {kEraseLink, "CM_DBLINK_ERASELINK", 13}},
};
// The item kinds of the menus after the root's and the module's.
constexpr DWORD_PTR kMenuKinds[] = {
    CKbxMonitor::kDrivers, CKbxMonitor::kDriver,       CKbxMonitor::kActiveDatabases,
    CKbxMonitor::kAlias,   CKbxMonitor::kDatabaseFile, CKbxMonitor::kConnection,
    CKbxMonitor::kTables,  CKbxMonitor::kTable,        CKbxMonitor::kLink};
// Icons of the buttons from the tree images.
constexpr std::pair<int, int> kButtonIcons[] = {{1211, 12}, {40043, 13}, {1216, 14}, {1215, 15}};

// All three names must agree, since a table of the same name may exist under another alias.
bool linkOf(const DsmLinkDef& link, const CString& dsm, const CString& alias, const CString& table) {
  return SameName(link.dsmName, dsm) && SameName(link.aliasName, alias) && SameName(link.tableName, table);
}

}  // namespace

CKbxMonitor::CKbxMonitor() : CDialog(IDD) {
  SetTemplate("Monitor", 128, 117, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  AddControl(kTree, "SysTreeView32", "",
             WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                 TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | kTrackSelect | kInfoTip,
             0, 15, 128, 102, "tree");
  // The second number is the horizontal position; the buttons stand 16 units apart in the strip
  // above the tree.
  const std::pair<int, int> buttons[] = {{kReinitAll, 1}, {kProofButton, 17}, {kCloseAll, 33}, {kOpenAll, 49},
                                         {1213, 65},      {1214, 81},         {1217, 97},      {1218, 113}};
  for (const auto& [id, x] : buttons)
    AddControl(id, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_ICON, x, 1, 14, 12);
}

// The window is destroyed in the destructor's body, while the members its messages may still use
// exist. The icons come from ExtractIcon and are therefore this object's to destroy.
CKbxMonitor::~CKbxMonitor() {
  delete m_renameEdit;
  for (HICON icon : m_buttonIcons) DestroyIcon(icon);
  if (GetSafeHwnd()) DestroyWindow();
}

// Has to run after the bitmaps are registered and before the window is created, because
// OnInitDialog hands these lists to the tree, the buttons and the menus.
void CKbxMonitor::CreateImageLists() {
  m_treeImages = std::make_unique<CImageList>();
  m_treeImages->Create(kTreeBitmap, 16, 16, RGB(0xC0, 0xC0, 0xC0));
  m_menuImages = std::make_unique<CImageList>();
  m_menuImages->Create(kMenuBitmap, 16, 16, RGB(0xC0, 0xC0, 0xC0));
}

// Usable only while the dialog window exists, because the control is dereferenced without a test.
CTreeCtrl& CKbxMonitor::Tree() { return *static_cast<CTreeCtrl*>(GetDlgItem(kTree)); }

BOOL CKbxMonitor::OnInitDialog() {
  CCoolControlsManager::Instance().Install(GetSafeHwnd());
  Tree().SetImageList(m_treeImages.get(), TVSIL_NORMAL);
  for (const auto& [id, image] : kButtonIcons) {
    // The button merely refers to its icon, so the handle is kept in m_buttonIcons until the
    // destructor.
    m_buttonIcons.push_back(m_treeImages->ExtractIcon(image));
    static_cast<CButton*>(GetDlgItem(id))->SetIcon(m_buttonIcons.back());
  }
  m_pTips = std::make_unique<COXToolTipCtrl>();
  m_pTips->Create(this);
  const std::pair<int, const char*> tips[] = {{kReinitAll, "MON_TIP_REINIT_ALL"},
                                              {kProofButton, "MON_TIP_DSM_PROOF"},
                                              {kCloseAll, "MON_TIP_CLOSEALL"},
                                              {kOpenAll, "MON_TIP_OPENALL"}};
  for (const auto& [id, key] : tips) m_pTips->AddTool(GetDlgItem(id), MessageText(key).c_str());
  BuildMenus();
  // Replaces the template's size with the saved one in pixels. The size and move messages this
  // causes are not saved, because m_initialised is still 0.
  MoveWindow(&m_createRect);
  CRect client;
  GetClientRect(&client);
  CRect tree;
  Tree().GetWindowRect(&tree);
  ScreenToClient(&tree);
  // The tree keeps its top left corner and is stretched to the client area's edges: with its top
  // at 28 in a client area 300 by 200, it becomes 300 by 172.
  Tree().MoveWindow(tree.left, tree.top, client.right - tree.left, client.bottom - tree.top);
  for (int id : kHiddenButtons)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CKbxMonitor::PreTranslateMessage(MSG* msg) {
  if (m_pTips) m_pTips->RelayEvent(msg);
  return FALSE;
}

void CKbxMonitor::refreshTitle() {
  CString title = m_title;
  title += " : ";
  if (pKbxSystem) title += pKbxSystem->drawingName;
  SetWindowText(title);
}

// Fills a new alias item and also updates an existing one. Tables and links are merged with the
// items already there, but the file and the connection are inserted unconditionally, so
// RefreshModule deletes those two before the call.
void CKbxMonitor::insertAliasDetails(HTREEITEM aliasItem, const DsmAlias& alias, const DsmLinkDef* links,
                                     const CString& dsm) {
  CTreeCtrl& tree = Tree();
  if (!alias.databaseName.IsEmpty()) {
    // Bit 1 of the state marks the file and bit 2 the connection; a state of 3 marks both.
    const int image = (stateOf(alias) & 1) ? kFileMarked : kFileImage;
    HTREEITEM file =
        tree.InsertItem((MessageText("MON_ACTIVE_DBFILE") + " " + alias.databaseName.GetString()).c_str(),
                        image, image, aliasItem, TVI_FIRST);
    tree.SetItemData(file, kDatabaseFile);
  }
  if (!alias.description.IsEmpty()) {
    const int image = (stateOf(alias) & 2) ? kConnectMarked : kConnectImage;
    // Inserted at the front after the file, so the connection ends up above it.
    HTREEITEM connect =
        tree.InsertItem((MessageText("MON_ACTIVE_CONNECT") + " " + alias.description.GetString()).c_str(),
                        image, image, aliasItem, TVI_FIRST);
    tree.SetItemData(connect, kConnection);
  }
  HTREEITEM tables = FindChildByData(aliasItem, kTables);
  // Without tables the folder item goes too, together with everything below it.
  if (alias.tables.IsEmpty()) {
    if (tables) tree.DeleteItem(tables);
    return;
  }
  if (!tables) {
    tables = tree.InsertItem(MessageText("MON_ACTIVE_TABLES").c_str(), kTablesImage, kTablesImage, aliasItem,
                             TVI_SORT);
    tree.SetItemData(tables, kTables);
  }
  for (POSITION p = alias.tables.GetHeadPosition(); p;) {
    const CString& name = alias.tables.GetNext(p);
    // An item that exists is reused, which keeps its expansion and the selection through a
    // refresh.
    HTREEITEM table = FindChildByText(tables, name);
    if (!table) {
      table = tree.InsertItem(name, kTablesImage, kTablesImage, tables, TVI_LAST);
      tree.SetItemData(table, kTable);
    }
    CStringList linkNames;
    for (const DsmLinkDef* l = links; l; l = l->next) {
      if (!linkOf(*l, dsm, alias.aliasName, name)) continue;
      // Noted before the test for an existing item; otherwise RemoveChildrenNotIn below would
      // delete links that are still valid.
      linkNames.AddTail(l->linkName);
      if (FindChildByText(table, l->linkName)) continue;
      HTREEITEM link = tree.InsertItem(l->linkName, kLinkImage, kLinkImage, table, TVI_SORT);
      tree.SetItemData(link, kLink);
    }
    RemoveChildrenNotIn(table, linkNames);
  }
  RemoveChildrenNotIn(tables, alias.tables);
}

// Discards the old items, and with them selection and expansion, and reads every module anew.
// Without a kernel record just the root appears.
void CKbxMonitor::BuildTree() {
  refreshTitle();
  CTreeCtrl& tree = Tree();
  tree.DeleteAllItems();
  HTREEITEM root = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM,
                                   MessageText("MON_DATASYSTEMS").c_str(), kRootImage, kRootImage, TVIS_BOLD,
                                   TVIS_BOLD, kRoot, TVI_ROOT, TVI_LAST);
  for (KbxDsmModule* m = pKbxSystem ? pKbxSystem->pModules : nullptr; m; m = m->next) {
    DsmAlias* aliases = nullptr;
    DsmLinkDef* links = nullptr;
    moduleData(*m, aliases, links);
    // The record's address is the item data, so the record must outlive the item. A module item is
    // therefore recognised by its place directly below the root and not by a kind constant.
    HTREEITEM module = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM,
                                       m->displayName, kModuleImage, kModuleImage, TVIS_BOLD, TVIS_BOLD,
                                       reinterpret_cast<LPARAM>(m), root, TVI_SORT);
    m->monitorItem = module;
    if (!m->drivers.IsEmpty()) {
      HTREEITEM drivers =
          tree.InsertItem(MessageText("MON_DATADRIVERS").c_str(), kDriverImage, kDriverImage, module);
      tree.SetItemData(drivers, kDrivers);
      for (POSITION p = m->drivers.GetHeadPosition(); p;) {
        HTREEITEM driver = tree.InsertItem(m->drivers.GetNext(p), kDriverImage, kDriverImage, drivers);
        tree.SetItemData(driver, kDriver);
      }
    }
    HTREEITEM active =
        tree.InsertItem(MessageText("MON_ACTIVE_DB").c_str(), kAliasImage, kAliasImage, module);
    tree.SetItemData(active, kActiveDatabases);
    for (const DsmAlias* a = aliases; a; a = a->next) {
      if (!shown(*a)) continue;
      HTREEITEM alias = tree.InsertItem(a->aliasName, kAliasImage, kAliasImage, active);
      tree.SetItemData(alias, kAlias);
      insertAliasDetails(alias, *a, links, m->moduleName);
    }
    // The other image tells that at least one alias is listed; RefreshModule sets it by the same
    // test.
    if (tree.ItemHasChildren(active)) tree.SetItemImage(module, kModuleWithAliases, kModuleWithAliases);
  }
  tree.Expand(root, TVE_EXPAND);
  // Posted and not sent, so the focus goes to the host after the current work is finished.
  PostMessage(WM_COMMAND, kFocusHost, 0);
}

// Updates one module's branch in two passes: the first adds missing aliases and removes those that
// are gone, the second renews the details of each alias left. A module that has no item yet is not
// added; that takes BuildTree.
void CKbxMonitor::RefreshModule(KbxDsmModule* module) {
  refreshTitle();
  if (!module) return;
  DsmAlias* aliases = nullptr;
  DsmLinkDef* links = nullptr;
  moduleData(*module, aliases, links);
  CTreeCtrl& tree = Tree();
  HTREEITEM item = FindChildByData(tree.GetRootItem(), reinterpret_cast<DWORD_PTR>(module));
  if (!item) return;
  // Back to the plain image first, since the last alias may have disappeared; it is raised again
  // below if some remain.
  tree.SetItemImage(item, kModuleImage, kModuleImage);
  if (HTREEITEM active = FindChildByData(item, kActiveDatabases)) {
    CStringList names;
    for (const DsmAlias* a = aliases; a; a = a->next)
      if (shown(*a)) {
        // Collected for existing items as well, because the list names what RemoveChildrenNotIn
        // has to keep.
        names.AddTail(a->aliasName);
        if (FindChildByText(active, a->aliasName)) continue;
        HTREEITEM alias = tree.InsertItem(a->aliasName, kAliasImage, kAliasImage, active);
        tree.SetItemData(alias, kAlias);
      }
    RemoveChildrenNotIn(active, names);
    for (HTREEITEM alias = tree.GetChildItem(active); alias; alias = tree.GetNextSiblingItem(alias)) {
      const CString name = tree.GetItemText(alias);
      // The item holds only its kind, so the alias record is found again through the item's text.
      const DsmAlias* record = nullptr;
      for (const DsmAlias* a = aliases; a && !record; a = a->next)
        if (shown(*a) && SameName(a->aliasName, name)) record = a;
      if (!record) continue;
      // The text or the image of these two may have changed, so they are dropped and inserted
      // afresh.
      for (DWORD_PTR kind : {kDatabaseFile, kConnection})
        if (HTREEITEM old = FindChildByData(alias, kind)) tree.DeleteItem(old);
      insertAliasDetails(alias, *record, links, module->moduleName);
    }
    if (tree.ItemHasChildren(active)) tree.SetItemImage(item, kModuleWithAliases, kModuleWithAliases);
  }
  if (pKbxSystem && pKbxSystem->pendingMonitorRefresh) {
    PostMessage(WM_COMMAND, kFocusHost, 0);
    // Cleared after use, so that one request moves the focus to the host once.
    pKbxSystem->pendingMonitorRefresh = 0;
  }
}

// Searches direct children only. A null parent gives null, so calls can be chained without a test.
HTREEITEM CKbxMonitor::FindChildByData(HTREEITEM parent, DWORD_PTR data) {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM c = parent ? tree.GetChildItem(parent) : nullptr; c; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemData(c) == data) return c;
  return nullptr;
}

// The comparison is exact, including case.
HTREEITEM CKbxMonitor::FindChildByText(HTREEITEM parent, const char* wanted) {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM c = parent ? tree.GetChildItem(parent) : nullptr; c; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == wanted) return c;
  return nullptr;
}

// Appends to the list and leaves what is already in it.
void CKbxMonitor::CollectChildTexts(HTREEITEM parent, CStringList& texts) {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM c = parent ? tree.GetChildItem(parent) : nullptr; c; c = tree.GetNextSiblingItem(c))
    texts.AddTail(tree.GetItemText(c));
}

void CKbxMonitor::RemoveChildrenNotIn(HTREEITEM parent, const CStringList& texts) {
  CTreeCtrl& tree = Tree();
  // A deleted item has no next sibling to go on from, so the scan starts again after each
  // deletion. With children A, B, C and B to keep, the first round deletes A, the second passes B
  // and deletes C, and the third finds nothing and ends.
  bool removed = true;
  while (removed) {
    removed = false;
    for (HTREEITEM c = parent ? tree.GetChildItem(parent) : nullptr; c && !removed;
         c = tree.GetNextSiblingItem(c))
      if (!texts.Find(tree.GetItemText(c))) {
        tree.DeleteItem(c);
        removed = true;
      }
  }
}

// Climbs until the parent is the root: a link goes through its table, the table folder, the alias
// and the alias folder up to the module. The root itself and a null item give null.
KbxDsmModule* CKbxMonitor::moduleAbove(HTREEITEM item) {
  CTreeCtrl& tree = Tree();
  HTREEITEM root = tree.GetRootItem();
  for (HTREEITEM i = item; i; i = tree.GetParentItem(i))
    if (tree.GetParentItem(i) == root) return reinterpret_cast<KbxDsmModule*>(tree.GetItemData(i));
  return nullptr;
}

// The item itself counts, so an alias item answers its own text. Outside an alias the result is
// empty, which the commands test before acting.
CString CKbxMonitor::aliasAbove(HTREEITEM item) {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM i = item; i; i = tree.GetParentItem(i))
    if (tree.GetItemData(i) == kAlias) return tree.GetItemText(i);
  return CString();
}

void CKbxMonitor::BeginRename(HTREEITEM item, const char* dsm) {
  CTreeCtrl& tree = Tree();
  m_renameModule = dsm;
  m_renameItem = item;
  m_renameOld = tree.GetItemText(item);
  CRect textRect, fullRect;
  tree.GetItemRect(item, &textRect, TRUE);
  tree.GetItemRect(item, &fullRect, FALSE);
  // The added 1 avoids a division by zero for an empty text. A text 90 pixels wide with 8
  // characters gives 90 / 9 = 10.
  const int charWidth = textRect.Width() / (m_renameOld.GetLength() + 1);
  int right = fullRect.right - 2 * charWidth;
  // The edit leaves two characters free at the right edge of the row but reaches at least two
  // beyond the text. With a character width of 10 and the text ending at 150, a row ending at 300
  // gives 280, and one ending at 160 gives 170 instead of 140.
  if (right < textRect.right + 2 * charWidth) right = textRect.right + 2 * charWidth;
  CRect edit(textRect.left, textRect.top, right, textRect.bottom);
  // The rectangle comes in the tree's coordinates, while the edit is a child of the dialog, hence
  // the way through screen coordinates.
  tree.ClientToScreen(&edit);
  ScreenToClient(&edit);
  if (m_renameEdit) EndRename();
  m_renameEdit = new CMfcEdit;
  m_renameEdit->Create(m_renameOld, kRenameUnits, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, edit,
                       this, kRenameEdit);
  m_renameEdit->EnableWindow(TRUE);
  m_renameEdit->SetFocus();
}

// Reached through EN_KILLFOCUS, whether the user pressed Enter or Escape or clicked elsewhere.
// After Escape the edit holds the old name again, so nothing is renamed.
void CKbxMonitor::EndRename() {
  if (!m_renameEdit) return;
  CString typed;
  m_renameEdit->GetWindowText(typed);
  // The edit usually ends inside one of its own messages (the key that hands
  // the focus on): its window goes now, the object when the next edit ends.
  CMfcEdit* edit = m_renameEdit;
  // Cleared before the window goes: destroying an edit that has the focus sends EN_KILLFOCUS
  // again, and the nested call must return at the first test.
  m_renameEdit = nullptr;
  edit->DestroyWindow();
  m_endedEdit.reset(edit);
  // An empty name, or one that counts as the same, leaves item and alias as they were.
  if (!typed.IsEmpty() && !SameName(typed, m_renameOld) && m_renameItem) {
    Tree().SetItemText(m_renameItem, typed);
    if (Tree().GetItemData(m_renameItem) == kAlias) KBX$RenameAlias(m_renameModule, m_renameOld, typed);
  }
  m_renameModule.Empty();
  m_renameItem = nullptr;
  m_renameOld.Empty();
}

// Works through the branch level by level, the given item included, and applies the code to each
// item with children. Parents are thus handled before their children. Without an item nothing
// happens.
void CKbxMonitor::expandAll(HTREEITEM item, UINT code) {
  CTreeCtrl& tree = Tree();
  if (!item) return;
  std::vector<HTREEITEM> level{item};
  while (!level.empty()) {
    std::vector<HTREEITEM> next;
    for (HTREEITEM i : level) {
      if (tree.ItemHasChildren(i)) tree.Expand(i, code);
      for (HTREEITEM c = tree.GetChildItem(i); c; c = tree.GetNextSiblingItem(c)) next.push_back(c);
    }
    level = std::move(next);
  }
  tree.SetFocus();
}

void CKbxMonitor::openTables(const CString& dsm, const CString& alias) {
  CString database;
  CStringList tables;
  if (!aliasInfo(dsm, alias, database, tables)) return;
  // Starts as null, so the first table opens a browser; the pointer that comes back goes into the
  // next request, which places the remaining tables in the same window.
  void* browser = nullptr;
  for (POSITION p = tables.GetHeadPosition(); p;) {
    KbxViewRequest* request = nullptr;
    CreateViewRequest(&request, dsm, database, tables.GetNext(p), nullptr, nullptr, "", 0, 0);
    request->pBrowser = static_cast<CWnd*>(browser);
    // The request belongs to the browser from here on and must not be freed or reused.
    kernelbrowser::OpenBrowser(&browser, request, "", this, &kBrowserRect);
  }
}

void CKbxMonitor::openTable(const CString& dsm, const CString& alias, const CString& table,
                            bool clearOption) {
  CString database;
  CStringList tables;
  if (!aliasInfo(dsm, alias, database, tables)) return;
  void* browser = nullptr;
  // Looks for a browser already showing this database, so that the table joins it; if there is
  // none the pointer stays null and a new one is opened.
  kernelbrowser::FindBrowserByDatabase(&browser, dsm, database);
  KbxViewRequest* request = nullptr;
  CreateViewRequest(&request, dsm, database, table, nullptr, nullptr, "", 0, 0);
  // Clears one bit and leaves the others: an option word of 3 becomes 2. kOpenTable asks for this,
  // kEditTable does not.
  if (clearOption) request->option2 &= ~kBrowseOptionBit;
  request->pBrowser = static_cast<CWnd*>(browser);
  kernelbrowser::OpenBrowser(&browser, request, "", this, &kBrowserRect);
}

// Copies the window's screen rectangle into the record and writes it out at once, so the position
// survives without an orderly shutdown.
void CKbxMonitor::saveGeometry() {
  if (!pKbxSystem) return;
  CRect window;
  GetWindowRect(&window);
  pKbxSystem->monitorX = window.left;
  pKbxSystem->monitorY = window.top;
  pKbxSystem->monitorWidth = std::abs(window.right - window.left);
  pKbxSystem->monitorHeight = std::abs(window.bottom - window.top);
  SaveMonitorGeometry();
}

void CKbxMonitor::OnSize(UINT type, int, int) {
  CRect window;
  GetWindowRect(&window);
  if (window.Width() < kMinimumSize || window.Height() < kMinimumSize) {
    // The correction causes another WM_SIZE with an allowed size, and that one lays out the tree
    // and saves; hence the return.
    SetWindowPos(nullptr, 0, 0, std::max<int>(window.Width(), kMinimumSize),
                 std::max<int>(window.Height(), kMinimumSize), SWP_NOMOVE | SWP_NOZORDER);
    return;
  }
  // Type 0 is SIZE_RESTORED, so a minimised or maximised window does not overwrite the saved size.
  // Before m_initialised is set, the sizes come from creation and not from the user.
  if (!m_initialised || type != 0) return;
  CRect client, tree;
  GetClientRect(&client);
  Tree().GetWindowRect(&tree);
  ScreenToClient(&tree);
  Tree().MoveWindow(tree.left, tree.top, client.right - tree.left, client.bottom - tree.top);
  saveGeometry();
}

void CKbxMonitor::OnMove(int, int) {
  if (m_initialised) saveGeometry();
}

// Common controls do not receive this message themselves; the top-level window has to pass it on.
void CKbxMonitor::OnSysColorChange() { Tree().SendMessage(kSysColourChange); }

BOOL CKbxMonitor::OnSysCommand(UINT command) {
  if (command != kSysClose) return FALSE;
  // Window, tree and menus are kept, and KBX$ShowMonitor makes them visible again.
  ShowWindow(SW_HIDE);
  return TRUE;
}

// m_menus and kMenus are walked with one index, so they need the same length and order. The image
// list must exist already, because the entries refer to it.
void CKbxMonitor::BuildMenus() {
  for (std::size_t i = 0; i < m_menus.size(); ++i) {
    m_menus[i] = std::make_unique<BCMenu>();
    m_menus[i]->CreatePopupMenu();
    for (const MenuEntry& e : kMenus[i]) {
      if (e.command == 0)
        m_menus[i]->AppendODMenu("", MF_SEPARATOR);
      else
        m_menus[i]->AppendODMenu(e.plain ? e.text : MessageText(e.text).c_str(), MF_STRING, e.command,
                                 m_menuImages.get(), e.image);
    }
  }
}

BCMenu* CKbxMonitor::MenuOf(HTREEITEM item) {
  CTreeCtrl& tree = Tree();
  if (!item) return nullptr;
  const DWORD_PTR data = tree.GetItemData(item);
  if (data == kRoot && !tree.GetParentItem(item)) return m_menus[0].get();
  // A module item carries a pointer as its data and no kind, so its position below the root
  // selects the menu.
  if (tree.GetParentItem(item) && tree.GetParentItem(item) == tree.GetRootItem()) return m_menus[1].get();
  // The first two menus belong to root and module, so a kind's menu is its index plus 2: kAlias is
  // at index 3 and gets menu 5, the one that starts with kOpenDatabase.
  for (std::size_t i = 0; i < std::size(kMenuKinds); ++i)
    if (kMenuKinds[i] == data) return m_menus[i + 2].get();
  return nullptr;
}

void CKbxMonitor::OnContextMenu(CWnd* wnd, CPoint point) {
  CTreeCtrl& tree = Tree();
  if (!wnd || wnd->GetSafeHwnd() != tree.GetSafeHwnd()) return;
  CPoint inTree = point;
  tree.ScreenToClient(&inTree);
  HTREEITEM item = tree.HitTest(inTree);
  if (!item) return;
  // Selected before the menu opens, because OnCommand acts on the selected item and not on the
  // point clicked.
  tree.SelectItem(item);
  if (BCMenu* menu = MenuOf(item))
    menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CKbxMonitor::OnSelChanged() {
  m_hitItem = Tree().GetSelectedItem();
  m_hitData = m_hitItem ? Tree().GetItemData(m_hitItem) : 0;
}

LRESULT CKbxMonitor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message numbers are read from the record at run time, so they cannot be case labels. The
  // test for a non-zero message keeps a number still at 0 from matching WM_NULL.
  if (pKbxSystem && message == pKbxSystem->monitorMessage && message) {
    if (wParam == kRefreshModule && lParam) RefreshModule(reinterpret_cast<KbxDsmModule*>(lParam));
    refreshTitle();
    return 0;
  }
  if (pKbxSystem && message == pKbxSystem->dbbMessage && message) {
    BroadcastView(static_cast<int>(wParam), reinterpret_cast<KbxViewRequest*>(lParam));
    return 0;
  }
  switch (message) {
    case WM_SIZE: {
      // The base class goes first, so that OnSize works on a window that has finished its own
      // handling.
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_MOVE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      OnMove(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case kSysColourChange: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      OnSysColorChange();
      return result;
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by Windows itself and must be masked off:
      // 0xF063 becomes 0xF060 and still counts as close.
      if (OnSysCommand(static_cast<UINT>(wParam & 0xFFF0))) return 0;
      break;
    case WM_CONTEXTMENU:
      // The casts to short keep the sign, which points on a screen left of or above the main one
      // need: 0xFFF6 becomes -10 and not 65526.
      OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                    CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CKbxMonitor::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kTree) && header->code == TVN_SELCHANGED) {
    OnSelChanged();
    return FALSE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Gathers module, alias and text of the selection once and then dispatches. Buttons and posted
// commands can arrive with any item selected, so each case checks the kind itself and does nothing
// when it does not fit.
BOOL CKbxMonitor::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kRenameEdit && HIWORD(wParam) == EN_KILLFOCUS) {
    EndRename();
    return TRUE;
  }
  CTreeCtrl& tree = Tree();
  HTREEITEM selected = tree.GetSelectedItem();
  const DWORD_PTR kind = selected ? tree.GetItemData(selected) : 0;
  KbxDsmModule* module = moduleAbove(selected);
  // Empty on the root or without a selection, which the alias commands use as their test for a
  // missing module.
  const CString dsm = module && kind != kRoot ? module->moduleName : CString();
  const CString alias = aliasAbove(selected);
  const CString item = selected ? tree.GetItemText(selected) : CString();
  auto tableUnderTables = [&](HTREEITEM table) {
    return table && tree.GetItemData(table) == kTable &&
           tree.GetItemData(tree.GetParentItem(table)) == kTables;
  };
  switch (id) {
    case kReinitAll:
      // Posted, so the host gets the focus later, while the request to the control window below is
      // sent and completed before returning.
      if (pKbxSystem && pKbxSystem->hostFrameWnd) ::PostMessage(pKbxSystem->hostFrameWnd, WM_SETFOCUS, 0, 0);
      if (pKbxSystem && pKbxSystem->controlWnd)
        ::SendMessage(pKbxSystem->controlWnd, pKbxSystem->controlMessage, kReinitAll, 0);
      return TRUE;
    case kProofAll:
    case kProofModule: {
      int count = 0, bad = 0;
      // On the root either command checks every module through "*". Elsewhere kProofModule alone
      // acts, and only with the module item itself selected.
      if (kind == kRoot)
        KBX$ProofConsistency(&count, &bad, "*", 1);
      else if (id == kProofModule && module && tree.GetParentItem(selected) == tree.GetRootItem())
        KBX$ProofConsistency(&count, &bad, module->moduleName, 1);
      return TRUE;
    }
    case kCloseAll:
      expandAll(selected, TVE_COLLAPSE);
      return TRUE;
    case kOpenAll:
      expandAll(selected, TVE_EXPAND);
      return TRUE;
    case kAttachAlias:
      if (kind == kActiveDatabases && !dsm.IsEmpty()) {
        CString created;
        KBX$DLG_CreateAlias(&created, dsm, "", "");
      }
      return TRUE;
    case kEditAlias:
    case kReattachFile:
      // Reattaching is also allowed on the file item; the alias name then comes from the item
      // above it.
      if ((kind == kAlias || (id == kReattachFile && kind == kDatabaseFile)) && !alias.IsEmpty()) {
        CString edited = alias;
        KBX$DLG_EditAlias(&edited, dsm, "", 2);
      }
      return TRUE;
    case kRenameAlias:
      if (kind == kAlias && !dsm.IsEmpty()) BeginRename(selected, dsm);
      return TRUE;
    case kDetachAlias:
      if (kind == kAlias && !alias.IsEmpty())
        KBX$DLG_RemoveAlias(dsm, alias, MessageText("ALIAS_ERASE_TITLE").c_str(), 1);
      return TRUE;
    case kEraseTable:
      if (kind == kTable && !alias.IsEmpty() && !item.IsEmpty()) KBX$DLG_DeleteTable(dsm, alias, item, "");
      return TRUE;
    case kDefineLink:
      if (tableUnderTables(selected) && !alias.IsEmpty()) {
        CString link;
        KBX$DLG_CreateLinkDef(&link, dsm, alias, item, MessageText("LINK_CREATE_TITLE").c_str());
      }
      return TRUE;
    case kEditLink:
    case kEraseLink:
      if (kind == kLink && tableUnderTables(tree.GetParentItem(selected))) {
        // Options 0 locks the link name in the dialog, so that only the key column of this
        // definition can be changed.
        if (id == kEditLink)
          KBX$DLG_EditLinkDef(dsm, item, MessageText("LINK_EDIT_TITLE_A").c_str(), 1, 0);
        else
          KBX$DLG_RemoveLinkDef(dsm, item, MessageText("LINK_ERASE_TITLE").c_str(), 1);
      }
      return TRUE;
    case kOpenDatabase:
      if (kind == kAlias && module && !alias.IsEmpty()) {
        DsmAlias* aliases = nullptr;
        DsmLinkDef* links = nullptr;
        moduleData(*module, aliases, links);
        const DsmAlias* record = nullptr;
        for (const DsmAlias* a = aliases; a && !record; a = a->next)
          if (SameName(a->aliasName, alias)) record = a;
        // Any state bit, the ones that mark the file or the connection included, stops the opening
        // with a message box, as does an alias the module no longer lists.
        if (!record || stateOf(*record) != 0) {
          ::MessageBox(nullptr, MessageText("err4").c_str(), MessageText("err1").c_str(),
                       MB_ICONERROR);  // no owner
          return TRUE;
        }
        openTables(dsm, alias);
      }
      return TRUE;
    case kOpenAllTables:
      if (kind == kTables && !alias.IsEmpty()) openTables(dsm, alias);
      return TRUE;
    case kOpenTable:
    case kEditTable:
      if (kind == kTable && !alias.IsEmpty() && !item.IsEmpty())
        openTable(dsm, alias, item, id == kOpenTable);
      return TRUE;
    case kOpenView:
      if (kind == kTable && !alias.IsEmpty() && !item.IsEmpty()) {
        CString database;
        CStringList tables;
        if (!aliasInfo(dsm, alias, database, tables)) return TRUE;
        KbxViewRequest* request = nullptr;
        CreateViewRequest(&request, dsm, database, item, nullptr, nullptr, "", 0, 0);
        kernelbrowser::OpenView(pKbxSystem ? pKbxSystem->monitorView : 0, request, &tree, this);
      }
      return TRUE;
    case kRebuild:
      BuildTree();
      return TRUE;
    case kFocusHost:
      if (pKbxSystem && pKbxSystem->hostFrameWnd) ::PostMessage(pKbxSystem->hostFrameWnd, WM_SETFOCUS, 0, 0);
      return TRUE;
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void SaveMonitorGeometry() {
  if (!pKbxSystem) return;
  if (!pKbxSystem->iniTexts) pKbxSystem->iniTexts = new KbxTextFile;
  // The keys and values lists are parallel: the index found in one addresses the other, so a new
  // entry has to be appended to both.
  KbxTextFile* ini = pKbxSystem->iniTexts;
  const std::pair<const char*, int> values[] = {{"MONITOR_POS_X", pKbxSystem->monitorX},
                                                {"MONITOR_POS_Y", pKbxSystem->monitorY},
                                                {"MONITOR_WIDTH", pKbxSystem->monitorWidth},
                                                {"MONITOR_HEIGHT", pKbxSystem->monitorHeight}};
  for (const auto& [key, value] : values) {
    const int index = FindTextKey(key, ini);
    const CString number = std::to_string(value).c_str();
    if (index < 0) {
      ini->keys.AddTail(key);
      ini->values.AddTail(number);
    } else {
      ini->values.SetAt(ini->values.FindIndex(index), number);
    }
  }
  // Without a path the values live on in the record's texts alone.
  if (pKbxSystem->iniPath[0]) WriteKeyValueFile(pKbxSystem->iniPath, ini);
}

int KBX$ShowMonitor() {
  return Guarded("KBX$ShowMonitor", 1, [] {
    if (!pKbxSystem) return 0;
    InstallKernelLookups();  // the requests the monitor opens are completed through the dispatch
    if (pKbxSystem->pMonitor) {
      pKbxSystem->pMonitor->ShowWindow(SW_SHOW);
    } else {
      DriverResourceScope resources;
      // The tree strip holds 16 images and the menu strip 18. Both must be registered before
      // CreateImageLists loads them.
      registerImages(CKbxMonitor::kTreeBitmap, 16);
      registerImages(CKbxMonitor::kMenuBitmap, 18);
      // Held by a unique_ptr until everything has worked, so a failed Create frees the monitor and
      // leaves the record's pointer null for another try.
      auto monitor = std::make_unique<CKbxMonitor>();
      monitor->m_parent = pKbxSystem->pHostFrame;
      monitor->m_title = MessageText("MON_TITLE").c_str();
      // The record keeps position and size, the rectangle needs edges: x 100, y 50, width 200 and
      // height 300 give 100, 50, 300, 350.
      monitor->m_createRect =
          CRect(pKbxSystem->monitorX, pKbxSystem->monitorY, pKbxSystem->monitorX + pKbxSystem->monitorWidth,
                pKbxSystem->monitorY + pKbxSystem->monitorHeight);
      monitor->CreateImageLists();
      if (!monitor->Create(CKbxMonitor::IDD, monitor->m_parent)) return 0;
      monitor->BuildTree();
      monitor->ShowWindow(SW_RESTORE);
      // Set after the window is shown, so the moves and sizes of its creation are not saved as the
      // user's.
      monitor->m_initialised = 1;
      if (pKbxSystem->hostFrameWnd) ::PostMessage(pKbxSystem->hostFrameWnd, WM_SETFOCUS, 0, 0);
      pKbxSystem->pMonitor = monitor.release();
    }
    SetActiveWindow(pKbxSystem->pMonitor->GetSafeHwnd());  // to the foreground
    KBX$UpdateMonitor();
    return 1;
  });
}

int KBX$CloseMonitor() {
  return Guarded("KBX$CloseMonitor", 1, [] {
    // A monitor that is already hidden answers 0, the same as one that was never created.
    if (!pKbxSystem || !pKbxSystem->pMonitor || !pKbxSystem->pMonitor->IsWindowVisible()) return 0;
    // Takes the same way as the window's own close box, so the monitor is hidden and the record's
    // pointer stays valid.
    pKbxSystem->pMonitor->SendMessage(WM_SYSCOMMAND, kSysClose, 0);
    return 1;
  });
}

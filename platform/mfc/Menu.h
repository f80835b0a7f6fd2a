// Menus: menu bars of windows and pop-up menus behind HMENU handles, with
// items by command id or position, checks, radio checks and enabling, and
// the class library's CMenu. Menu resources are registered like the other
// resources (setMenuResource).
//
// A pop-up menu (TrackPopupMenu) asks the interaction driver which item the
// user chooses: the answer (a script's @answer) is the item's command id or
// its text, empty when the user dismisses the menu. Choosing a disabled
// item, a separator or an item the menu does not have is a script error.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Geometry.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/GdiTypes.h"

class CWnd;

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// For MF_POPUP items the id is the pop-up's HMENU.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCTSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCTSTR text);
// Removes the item; DeleteMenu also destroys its pop-up.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// The previous state (MF_CHECKED / MF_UNCHECKED, MF_ENABLED / MF_GRAYED /
// MF_DISABLED), or 0xFFFFFFFF when there is no such item. By command, the
// pop-ups are searched too.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
int GetMenuItemCount(HMENU menu);
// 0xFFFFFFFF for a pop-up or a position outside the menu.
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
// With TPM_RETURNCMD the chosen command id (0 when dismissed); otherwise
// the choice is sent to the owner as WM_COMMAND and the answer is TRUE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
HMENU LoadMenu(HINSTANCE module, LPCTSTR name);

namespace ov::mfc {

// A menu resource: items with text ("" and MF_SEPARATOR for a separator),
// command id and flags; an item with pop-up items is a pop-up.
struct MenuTemplateItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  std::vector<MenuTemplateItem> popup;
};
void setMenuResource(UINT id, std::vector<MenuTemplateItem> items, HINSTANCE module = nullptr);

// The pop-up of `menu` (searched in depth) that holds the command, or
// nullptr; position receives the item's place in it.
HMENU findCommand(HMENU menu, UINT id, int* position = nullptr);

}  // namespace ov::mfc

class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)
 public:
  HMENU m_hMenu = nullptr;

  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU menu);
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags);
  UINT CheckMenuItem(UINT item, UINT check);
  UINT EnableMenuItem(UINT item, UINT enable);
  UINT GetMenuState(UINT item, UINT flags) const;
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);
  BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  int GetMenuString(UINT item, LPTSTR buffer, int maxCount, UINT flags) const;
  CMenu* GetSubMenu(int position) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};

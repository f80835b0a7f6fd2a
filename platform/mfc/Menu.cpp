/*
 * Keeps menus as in-memory trees behind Win32 menu functions and the CMenu wrapper. A handle is a
 * key into one shared registry, so calls look it up before touching any data, and an unknown
 * handle gives a failure value. Menus start empty or are built from registered templates, are
 * edited through one shared item lookup, and can be tied to windows in a separate table. A pop-up
 * is not drawn: its contents are written out as text, the interaction driver answers with an item,
 * and that choice is returned or posted to the owner as WM_COMMAND. CMenu owns the handle it
 * holds, except for the cached temporary wrappers, which let go of theirs first.
 */
#include "platform/mfc/Menu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"

namespace {

// Equals (UINT)-1. Besides being the failure result, it is accepted as input: InsertMenu by
// position takes it as the end of the menu, SetMenuDefaultItem as "no default".
constexpr UINT kNotFound = 0xFFFFFFFF;

// MF_POPUP in flags decides which field counts: with it popup holds the nested menu and id stays
// 0, without it id holds the command.
struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;
  std::string text;
  HMENU popup = nullptr;
};

struct MenuData {
  bool bar = false;
  std::vector<MenuItem> items;
};

// The map owns the menu data through unique_ptr, so a MenuData keeps its address while other menus
// are added or erased. The functions here hold pointers across such changes.
std::unordered_map<const void*, std::unique_ptr<MenuData>>& menus() {
  static std::unordered_map<const void*, std::unique_ptr<MenuData>> map;
  return map;
}

// Records only which menu a window has. Replacing or pruning an entry does not destroy the menu.
std::unordered_map<HWND, HMENU>& windowMenus() {
  static std::unordered_map<HWND, HMENU> map;
  return map;
}

// Keyed by module and resource id together, so two modules can use the same id. An ordered map
// serves here because std::pair has no standard hash.
std::map<std::pair<HINSTANCE, UINT>, std::vector<ov::mfc::MenuTemplateItem>>& menuResources() {
  static std::map<std::pair<HINSTANCE, UINT>, std::vector<ov::mfc::MenuTemplateItem>> map;
  return map;
}

// Checks a handle without dereferencing it: null, foreign and destroyed handles are simply not in
// the map and give nullptr.
MenuData* menuData(HMENU menu) {
  const auto it = menus().find(menu);
  return it == menus().end() ? nullptr : it->second.get();
}

HMENU newMenu(bool bar) {
  auto d = std::make_unique<MenuData>();
  d->bar = bar;
  // The handle is the address of the data, so it must be taken before the unique_ptr is moved into
  // the map.
  auto* h = reinterpret_cast<HMENU>(d.get());
  menus().emplace(h, std::move(d));
  return h;
}

// The item a position or command names; by command the pop-ups are searched too.
MenuItem* itemOf(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr) {
  // By position only this menu is looked at. By command the search runs depth first in item order
  // and the first match wins; pop-ups and separators never match, so they can be reached by
  // position only. owner receives the menu that really holds the item, which may be a nested one.
  // The returned pointer points into that menu's vector and is good only until items are added to
  // or removed from it.
  MenuData* d = menuData(menu);
  if (!d) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= d->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &d->items[item];
  }
  for (MenuItem& it : d->items) {
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      return &it;
    }
    if (it.flags & MF_POPUP)
      if (MenuItem* inner = itemOf(it.popup, item, flags, owner)) return inner;
  }
  return nullptr;
}

MenuItem makeItem(UINT flags, UINT_PTR id, LPCTSTR text) {
  MenuItem it;
  // These bits tell a call how to find or treat an item and are not part of its state, so they are
  // not stored.
  it.flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE);
  if (flags & MF_POPUP) {
    // For a pop-up the id argument carries the handle of the nested menu, as in the Win32 call.
    it.popup = reinterpret_cast<HMENU>(id);
  } else {
    it.id = id;
  }
  if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) it.text = text;
  return it;
}

// Builds nested menus first, because the parent item needs their handle. An entry with a non-empty
// popup list becomes a pop-up and its id is not used.
HMENU build(const std::vector<ov::mfc::MenuTemplateItem>& items, bool bar) {
  const HMENU menu = newMenu(bar);
  for (const auto& t : items) {
    if (!t.popup.empty())
      AppendMenu(menu, t.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(build(t.popup, false)), t.text.c_str());
    else
      AppendMenu(menu, t.flags, t.id, t.text.c_str());
  }
  return menu;
}

// The item text as the user reads it: without '&' markers and the accelerator part.
std::string shownText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    // Skips the marker and copies the character after it: "&Open\tCtrl+O" gives "Open", "Save &&
    // Exit" gives "Save & Exit". A lone '&' at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Appends one level to out, for example "101 Open (checked) | Recent > [201 a.txt]". The ids are
// shown because the driver may answer with one.
void describe(HMENU menu, std::string& out) {
  const MenuData* d = menuData(menu);
  if (!d) return;
  for (const MenuItem& it : d->items) {
    if (it.flags & MF_SEPARATOR) continue;
    if (!out.empty()) out += " | ";
    if (it.flags & MF_POPUP) {
      // A fresh string is needed: with out passed down, the first nested entry would get a leading
      // " | ".
      std::string inner;
      describe(it.popup, inner);
      out += shownText(it.text) + " > [" + inner + "]";
      continue;
    }
    out += std::to_string(it.id) + " " + shownText(it.text);
    if (it.flags & (MF_GRAYED | MF_DISABLED)) out += " (disabled)";
    if (it.flags & MF_CHECKED) out += " (checked)";
  }
}

// Finds a command by its visible caption, going into pop-ups where they stand in the order. A
// pop-up's own caption is not a match, since it has no command to send.
const MenuItem* findByText(HMENU menu, const std::string& text) {
  const MenuData* d = menuData(menu);
  if (!d) return nullptr;
  for (const MenuItem& it : d->items) {
    if (it.flags & MF_POPUP) {
      if (const MenuItem* inner = findByText(it.popup, text)) return inner;
    } else if (!(it.flags & MF_SEPARATOR) && ov::utf8EqualNoCase(shownText(it.text), text)) {
      return &it;
    }
  }
  return nullptr;
}

}  // namespace

namespace ov::mfc {

// Registering the same module and id again replaces the earlier template. Menus already loaded
// from it are separate copies and do not change.
void setMenuResource(UINT id, std::vector<MenuTemplateItem> items, HINSTANCE module) {
  menuResources()[{module, id}] = std::move(items);
}

// Returns the menu that directly holds the command, possibly a pop-up inside the given one, with
// the index counted in that menu. When nothing is found, position is left untouched.
HMENU findCommand(HMENU menu, UINT id, int* position) {
  HMENU owner = nullptr;
  const MenuItem* item = itemOf(menu, id, MF_BYCOMMAND, &owner);
  if (!item) return nullptr;
  if (position) {
    const MenuData* d = menuData(owner);
    *position = static_cast<int>(item - d->items.data());
  }
  return owner;
}

}  // namespace ov::mfc

HMENU CreateMenu() { return newMenu(true); }
HMENU CreatePopupMenu() { return newMenu(false); }
BOOL IsMenu(HMENU menu) { return menuData(menu) ? TRUE : FALSE; }

// Destroys the nested pop-ups too, so a pop-up that must outlive its parent has to be taken out
// with RemoveMenu first. The entry is erased last because the loop still reads its items.
BOOL DestroyMenu(HMENU menu) {
  MenuData* d = menuData(menu);
  if (!d) return FALSE;
  for (const MenuItem& it : d->items)
    if (it.flags & MF_POPUP) DestroyMenu(it.popup);
  menus().erase(menu);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCTSTR text) {
  MenuData* d = menuData(menu);
  if (!d) return FALSE;
  d->items.push_back(makeItem(flags, id, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  MenuData* d = menuData(menu);
  if (!d) return FALSE;
  // The end is the default place: with three items, position 7 or 0xFFFFFFFF appends, as does a
  // command id that this menu does not hold directly.
  std::size_t at = d->items.size();
  if (flags & MF_BYPOSITION) {
    if (position != kNotFound) at = std::min<std::size_t>(position, d->items.size());
  } else {
    for (std::size_t i = 0; i < d->items.size(); ++i)
      if (!(d->items[i].flags & MF_POPUP) && d->items[i].id == position) at = i;
  }
  d->items.insert(d->items.begin() + static_cast<long>(at), makeItem(flags, id, text));
  return TRUE;
}

// flags serve twice, to find the item and as the new item's state. The whole item is replaced, so
// a check mark or grayed state not given again is lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  MenuItem* it = itemOf(menu, position, flags);
  if (!it) return FALSE;
  *it = makeItem(flags, id, text);
  return TRUE;
}

namespace {

// With destroyPopup false a removed pop-up stays alive and its handle belongs to the caller.
BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
  HMENU owner = nullptr;
  MenuItem* it = itemOf(menu, position, flags, &owner);
  if (!it) return FALSE;
  // Destroying the nested menu erases another map entry and leaves the owner's vector alone, so
  // the item pointer still holds for the erase below.
  if (destroyPopup && (it->flags & MF_POPUP)) DestroyMenu(it->popup);
  // The item may lie in a nested menu, so it is erased from its owner. The pointer difference to
  // the start of the vector is its index.
  auto& items = menuData(owner)->items;
  items.erase(items.begin() + (it - items.data()));
  return TRUE;
}

}  // namespace

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }

// check carries both the addressing bit and the new state. Without MF_CHECKED in it the mark is
// cleared; the result is the former state.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* it = itemOf(menu, item, check);
  if (!it) return kNotFound;
  const DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* it = itemOf(menu, item, enable);
  if (!it) return kNotFound;
  const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are cleared first. MF_ENABLED is zero, so passing it leaves the item enabled.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* it = itemOf(menu, item, flags);
  if (!it) return kNotFound;
  if (it->flags & MF_POPUP) {
    const MenuData* d = menuData(it->popup);
    // For a pop-up the item count goes above the low byte: MF_POPUP (0x10) with three items gives
    // 0x310.
    return (it->flags & 0xFF) | (static_cast<UINT>(d ? d->items.size() : 0) << 8);
  }
  return it->flags & 0xFFFF;
}

// Works on this menu only, without entering pop-ups. Items in first..last other than check lose
// their mark; if check names no plain item in that range, they are all cleared and the result is
// FALSE.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuData* d = menuData(menu);
  if (!d) return FALSE;
  bool found = false;
  for (std::size_t i = 0; i < d->items.size(); ++i) {
    MenuItem& it = d->items[i];
    const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : static_cast<UINT>(it.id);
    if (key < first || key > last || (it.flags & (MF_POPUP | MF_SEPARATOR))) continue;
    const bool on = key == check;
    found = found || on;
    it.flags = on ? (it.flags | MF_CHECKED | MFT_RADIOCHECK) : (it.flags & ~MF_CHECKED);
  }
  return found ? TRUE : FALSE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  MenuData* d = menuData(menu);
  if (!d) return FALSE;
  // The old default goes before the new one is looked up, so a failed lookup leaves this menu
  // without a default.
  for (MenuItem& it : d->items) it.flags &= ~MF_DEFAULT;
  if (item == kNotFound) return TRUE;
  MenuItem* it = itemOf(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  it->flags |= MF_DEFAULT;
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  const MenuData* d = menuData(menu);
  return d ? static_cast<int>(d->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const MenuData* d = menuData(menu);
  if (!d || position < 0 || position >= static_cast<int>(d->items.size())) return kNotFound;
  const MenuItem& it = d->items[static_cast<std::size_t>(position)];
  return (it.flags & MF_POPUP) ? kNotFound : static_cast<UINT>(it.id);
}

// maxCount includes the terminating zero: "Open" with maxCount 3 copies "Op" and returns 2.
// Without a buffer the full length is returned, which callers use to size one. The text is raw,
// with '&' and the accelerator part.
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags) {
  const MenuItem* it = itemOf(menu, item, flags);
  if (!it) return 0;
  if (!buffer || maxCount <= 0) return static_cast<int>(it->text.size());
  const std::size_t n = std::min(it->text.size(), static_cast<std::size_t>(maxCount) - 1);
  std::memcpy(buffer, it->text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuData* d = menuData(menu);
  if (!d || position < 0 || position >= static_cast<int>(d->items.size())) return nullptr;
  const MenuItem& it = d->items[static_cast<std::size_t>(position)];
  return (it.flags & MF_POPUP) ? it.popup : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!menuData(menu)) return FALSE;
  // Sent before the menu is described, so that changes the owner makes to the items in its handler
  // show up in the request and in the choice.
  if (!(flags & TPM_NONOTIFY) && owner)
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  std::string items;
  describe(menu, items);
  const std::string request = "at " + std::to_string(x) + "," + std::to_string(y) + ": [" + items + "]";
  ov::transcript().record(ov::TranscriptKind::Call, "popup menu " + request);
  const std::string answer = ov::driver().outsideAnswer("popup menu", request);
  ov::transcript().record(ov::TranscriptKind::Call,
                          "popup menu -> " + (answer.empty() ? std::string("dismissed") : answer));
  // An empty answer means the user closed the menu; nothing is posted, and 0 is also what
  // TPM_RETURNCMD callers expect then.
  if (answer.empty()) return 0;
  const MenuItem* chosen = nullptr;
  char* end = nullptr;
  const unsigned long number = std::strtoul(answer.c_str(), &end, 10);
  // An answer that is a number throughout is tried as a command id first. If no item has that id
  // it is still tried as a caption, so an item called "2024" can be chosen by its text.
  if (*end == '\0') chosen = itemOf(menu, static_cast<UINT>(number), MF_BYCOMMAND);
  if (!chosen) chosen = findByText(menu, answer);
  if (!chosen) throw ov::NoAnswerError("the pop-up menu has no item \"" + answer + "\": " + items);
  if (chosen->flags & (MF_GRAYED | MF_DISABLED))
    throw ov::NoAnswerError("the pop-up menu item \"" + answer + "\" is disabled");
  const auto id = static_cast<UINT>(chosen->id);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  // Posted, not sent, so the command is handled from the message queue and not inside this call.
  if (owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!IsWindow(hwnd)) return FALSE;
  // Drops entries of windows that no longer exist, so the table does not keep growing. erase
  // returns the next iterator, which keeps the loop valid.
  for (auto it = windowMenus().begin(); it != windowMenus().end();)
    it = IsWindow(it->first) ? std::next(it) : windowMenus().erase(it);
  windowMenus()[hwnd] = menu;
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  const auto it = windowMenus().find(hwnd);
  // The entry of a destroyed window stays until the next SetMenu, hence the IsWindow check.
  return it == windowMenus().end() || !IsWindow(hwnd) ? nullptr : it->second;
}

BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }

// Takes integer resource names only. The template is looked for in the given module, then in the
// current resource module, then among those registered without a module. Each call builds a new
// menu, which the caller must destroy or hand over.
HMENU LoadMenu(HINSTANCE module, LPCTSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  auto& resources = menuResources();
  auto it = resources.find({module, id});
  if (it == resources.end()) it = resources.find({AfxGetResourceHandle(), id});
  if (it == resources.end()) it = resources.find({nullptr, id});
  if (it == resources.end()) return nullptr;
  return build(it->second, true);
}

// ---- CMenu -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// A temporary object wraps a menu it does not own: it goes without
// destroying the menu.
struct DetachAndDelete {
  void operator()(CMenu* menu) const {
    // Without this the CMenu destructor would destroy the wrapped menu.
    menu->Detach();
    delete menu;
  }
};

std::unordered_map<const void*, std::unique_ptr<CMenu, DetachAndDelete>>& temporaryMenus() {
  static std::unordered_map<const void*, std::unique_ptr<CMenu, DetachAndDelete>> map;
  return map;
}

}  // namespace

// Destroys the held menu with its pop-ups. Call Detach first if the menu must live on.
CMenu::~CMenu() { DestroyMenu(); }

// Returns the same wrapper for a handle on each call while it is cached. The cache owns it, so
// callers must not delete it.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  auto& slot = temporaryMenus()[menu];
  if (!slot) {
    slot.reset(new CMenu);
    slot->m_hMenu = menu;
  }
  return slot.get();
}

BOOL CMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) {
  return Attach(::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id))));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // This object may itself be the cached wrapper, which the erase below deletes. The handle is
  // therefore moved to a local first, and no member is used afterwards. With m_hMenu already null,
  // the destructor that runs during the erase does nothing.
  const HMENU h = Detach();
  const auto it = temporaryMenus().find(h);
  if (it != temporaryMenus().end()) temporaryMenus().erase(it);
  return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
  return ::AppendMenu(m_hMenu, flags, id, text);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  return ::InsertMenu(m_hMenu, position, flags, id, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  return ::ModifyMenu(m_hMenu, position, flags, id, text);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) {
  return ::SetMenuDefaultItem(m_hMenu, item, static_cast<UINT>(byPosition));
}
// For an invalid handle the -1 becomes 0xFFFFFFFF, so a loop up to this count needs a valid menu.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // The first call only asks for the length; the second gets one more for the terminating zero. A
  // missing item gives length 0 and an empty string.
  const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  ::GetMenuString(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
  text.ReleaseBuffer(length);
  return length;
}
int CMenu::GetMenuString(UINT item, LPTSTR buffer, int maxCount, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, buffer, maxCount, flags);
}
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

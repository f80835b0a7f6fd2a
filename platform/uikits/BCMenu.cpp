/*
 * Appends items through CMenu and keeps the image of each command in a map beside the menu.
 */
#include "platform/uikits/BCMenu.h"

BOOL BCMenu::AppendODMenu(LPCTSTR text, UINT flags, UINT_PTR id, CImageList* images, int image) {
  if (!AppendMenu(flags, id, text)) return FALSE;
  if (images && image >= 0 && !(flags & (MF_SEPARATOR | MF_POPUP)))
    images_[static_cast<UINT>(id)] = ItemImage{images, image};
  return TRUE;
}

int BCMenu::GetMenuImage(UINT id, CImageList** images) const {
  if (images) *images = nullptr;
  // Removing an item from the menu leaves its map entry behind, so the menu itself is asked first.
  if (GetMenuState(id, MF_BYCOMMAND) == 0xFFFFFFFFu) return -1;
  const auto it = images_.find(id);
  if (it == images_.end()) return -1;
  if (images) *images = it->second.list;
  return it->second.index;
}

// The bitmap-menu kit's menu: a pop-up menu whose items are drawn with an
// image of an image list beside their text. Nothing is drawn here; the image
// of each item is kept so a window's menus can be checked, and the menu is
// tracked like any other pop-up menu (the driver chooses the item).
#pragma once

#include <map>

#include "platform/mfc/ImageList.h"
#include "platform/mfc/Menu.h"

class BCMenu : public CMenu {
 public:
  // Appends an item drawn with image `image` of the list (no list or a
  // negative index: the text alone).
  BOOL AppendODMenu(LPCTSTR text, UINT flags = MF_STRING, UINT_PTR id = 0, CImageList* images = nullptr,
                    int image = -1);
  // The image index of the command's item and its list; -1 when the item
  // has no image or the menu no such item.
  int GetMenuImage(UINT id, CImageList** images = nullptr) const;

 private:
  struct ItemImage {
    CImageList* list = nullptr;
    int index = -1;
  };
  std::map<UINT, ItemImage> images_;
};

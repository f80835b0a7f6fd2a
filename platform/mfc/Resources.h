// The resources of the program and of its modules: string tables, bitmaps
// and icons by id. There are no resource files here; a module (or a test)
// registers what its resource script would hold. Look-ups follow the class
// library: the current resource handle first, then the program, then every
// other module.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ov::mfc {

// A bitmap or icon resource: rows top-down, one COLORREF per pixel.
struct ResourceImage {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
};

// module nullptr stands for the program itself.
void setStringResource(UINT id, std::string text, HINSTANCE module = nullptr);
void setBitmapResource(UINT id, ResourceImage image, HINSTANCE module = nullptr);
// A bitmap resource named by a text ("SELECT_OBJECTS"); names ignore case.
void setNamedBitmapResource(const std::string& name, ResourceImage image, HINSTANCE module = nullptr);
void setIconResource(UINT id, ResourceImage image, HINSTANCE module = nullptr);
// A tool-bar resource: the size of one button's image and the command ids
// in order, ID_SEPARATOR (0) for a separator. The buttons' images are the
// bitmap resource of the same id, one image per button from the left.
struct ToolBarResource {
  int imageWidth = 16;
  int imageHeight = 15;
  std::vector<UINT> commands;
};
void setToolBarResource(UINT id, ToolBarResource bar, HINSTANCE module = nullptr);

const std::string* findString(UINT id);
const ResourceImage* findBitmap(UINT id);
const ResourceImage* findNamedBitmap(const std::string& name);
const ResourceImage* findIcon(UINT id);
const ToolBarResource* findToolBar(UINT id);

// Forgets every registered resource and resets the resource handle.
void clearResources();

}  // namespace ov::mfc

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();

// The module's resources beyond its texts: the bitmaps (the arrows of the
// preview toggle, the images of the rows' in-place buttons), the menu and
// the tool bars of the main dialog with their icon sets.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

enum : UINT {
  kBitmapPickRect = 212,    // 16 x 15: a dashed rectangle with a red diagonal arrow
  kBitmapTextHeight = 215,  // 16 x 16: two letters T with red measuring lines
  kBitmapArrowRight = 220,  // preview hidden: show it
  kBitmapArrowLeft = 221,   // preview shown: hide it
};

// Tool bars; the icon sets carry the commands of the main tool bar with
// red images for what is not stored yet.
enum : UINT {
  kToolBarMain = 202,
  kIconsFileChanged = 203,      // the button of 32822 red
  kIconsBothChanged = 205,      // the buttons of 32793 and 32822 red
  kIconsTemplateChanged = 206,  // the button of 32793 red
  kIconsMapChanged = 207,       // the button of 32769 red
  kToolBarMapArea = 216,
};

// The main dialog's menu; 32777 is its item "Schalterleiste".
enum : UINT { kMenuMain = 201, kMenuButtonRow = 32777 };

// The commands of a tool bar of the module (ID_SEPARATOR for a separator).
const std::vector<UINT>& frameToolBar(UINT resourceId);

void registerFrameResources(HINSTANCE module);

class CXTPControls;
// Gives the entries of the main menu, as the kit's menu bar holds them, their
// texts from the message table (the resource holds placeholders), the
// button-row item its check mark and the items shown as caption only their
// style.
void setFrameMenuTexts(CXTPControls& menu, bool buttonRowShown);

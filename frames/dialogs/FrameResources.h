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

// The commands of the main dialog's menu and tool bars; a tab passes on the
// ones it handles itself.
enum : UINT {
  kCmdEnd = 32820,
  kCmdPlanInsert = 32790,
  kCmdPlanDelete = 32791,
  kCmdButtonRow = 32777,  // the menu item "Schalterleiste"
  kCmdHelp = 32772,
  kCmdPlanTemplatesOpen = 32798,
  kCmdPlanTemplatesSave = 32822,
  kCmdPlanTemplatesSaveAs = 32796,
  kCmdPlanTemplateNew = 32793,
  kCmdPlanTemplateDelete = 32794,
  kCmdMapTemplatesExport = 32779,
  kCmdMapTemplatesImport = 32797,
  kCmdMapInsert = 32787,
  kCmdMapDelete = 32788,
  kCmdMapDeleteAll = 32789,
  kCmdMapAreaPick = 32800,
  kCmdMapAreaSelect = 32815,
  kCmdMapAreaAppend = 32805,
  kCmdMapAreaPosition = 32802,
  kCmdMapAreaCopy = 32811,
  kCmdMapAreaRotate = 32804,
  kCmdMapTemplateSave = 32769,
  kCmdMapTemplateDelete = 32784,
  kCmdMapTemplateDeleteAll = 32785,
  kCmdScaleBar = 32823,
  kCmdZoom = 32818,
};

// Tool bars; the icon sets carry the commands of the main tool bar with
// red images for what is not stored yet.
enum : UINT {
  kToolBarMain = 202,
  kIconsFileChanged = 203,      // kCmdPlanTemplatesSave red
  kIconsBothChanged = 205,      // kCmdPlanTemplateNew and kCmdPlanTemplatesSave red
  kIconsTemplateChanged = 206,  // kCmdPlanTemplateNew red
  kIconsMapChanged = 207,       // kCmdMapTemplateSave red
  kToolBarMapArea = 216,
};

// The main dialog's menu.
enum : UINT { kMenuMain = 201 };

// The commands of a tool bar of the module (ID_SEPARATOR for a separator).
const std::vector<UINT>& frameToolBar(UINT resourceId);

void registerFrameResources(HINSTANCE module);

class CXTPControls;
// Gives the entries of the main menu, as the kit's menu bar holds them, their
// texts from the message table (the resource holds placeholders), the
// button-row item its check mark and the items shown as caption only their
// style.
void setFrameMenuTexts(CXTPControls& menu, bool buttonRowShown);

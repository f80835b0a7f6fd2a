/*
 * Builds the module's bitmaps, main menu and tool bars in code and registers them as if they came
 * from a resource script. registerFrameResources has to run before a dialog loads any of them by
 * id. The menu is registered with message keys in place of its texts, and setFrameMenuTexts later
 * puts the real texts into the loaded menu. It finds commands by id but pop-ups by position, so
 * the caption arrays and the menu tree must keep the same order.
 */
#include "frames/dialogs/FrameResources.h"

#include <iterator>

#include "frames/core/FrameTexts.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/CommandBars.h"

namespace {

// The background of the images; each pixel that is not drawn keeps this grey.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A small drawing surface over a ResourceImage. Pixels are stored row by row, so (x, y) is at y *
// width + x; in a 16-wide image (5, 4) is pixel 69.
struct Canvas {
  ov::mfc::ResourceImage image;
  Canvas(int width, int height) {
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height), kFace);
  }
  // Points outside the image are ignored, so the line methods need no clipping of their own.
  void set(int x, int y, COLORREF colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
      image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
  }
  // Both ends are included. A step of 2 leaves gaps and gives a dashed line: from 1 to 14 it sets
  // 1, 3, 5 and so on up to 13.
  void hline(int x0, int x1, int y, COLORREF colour, int step = 1) {
    for (int x = x0; x <= x1; x += step) set(x, y, colour);
  }
  void vline(int x, int y0, int y1, COLORREF colour, int step = 1) {
    for (int y = y0; y <= y1; y += step) set(x, y, colour);
  }
};

// A filled triangle pointing right (or left) in a 16 x 16 image.
ov::mfc::ResourceImage arrow(bool right) {
  Canvas c(16, 16);
  for (int row = 0; row < 9; ++row) {
    // The row lengths grow and shrink again: reach runs 0, 1, 2, 3, 4, 3, 2, 1, 0. In the middle
    // row, y = 8, the right arrow fills x = 5 to 9 and the left arrow x = 10 down to 6, so the two
    // are mirror images within the 16 columns.
    const int reach = row <= 4 ? row : 8 - row;
    for (int i = 0; i <= reach; ++i) c.set(right ? 5 + i : 10 - i, 4 + row, kInk);
  }
  return c.image;
}

ov::mfc::ResourceImage pickRectangle() {
  Canvas c(16, 15);
  // The dashed top and bottom edges end at x = 13 because of the step; the right edge at x = 14
  // starts at y = 1 and closes the corners.
  c.hline(1, 14, 1, kInk, 2);
  c.hline(1, 14, 13, kInk, 2);
  c.vline(1, 1, 13, kInk, 2);
  c.vline(14, 1, 13, kInk, 2);
  // The arrow's shaft runs where x + y = 14, from (3, 11) up to (11, 3). The two short red lines
  // after it meet in that last point and form the head.
  for (int i = 3; i <= 11; ++i) c.set(i, 14 - i, kRed);
  c.hline(8, 11, 3, kRed);
  c.vline(11, 3, 6, kRed);
  return c.image;
}

ov::mfc::ResourceImage textHeight() {
  Canvas c(16, 16);
  // Each letter is five pixels wide, at x = 1 to 5 and 8 to 12, with its stem in the middle at x =
  // 3 and x = 10.
  for (int left : {1, 8}) {
    c.hline(left, left + 4, 3, kInk);
    c.vline(left + 2, 3, 12, kInk);
  }
  // The measuring line runs from y = 2 to 13, one pixel beyond the letters, which take up y = 3 to
  // 12, at either end.
  c.vline(14, 2, 13, kRed);
  c.hline(13, 15, 2, kRed);
  c.hline(13, 15, 13, kRed);
  return c.image;
}

using MenuItem = ov::mfc::MenuTemplateItem;

// The texts are placeholders: the dialog gives every entry its text from
// the message table (the placeholder is the key it takes).
MenuItem command(UINT id, const char* key) {
  MenuItem item;
  item.text = key;
  item.id = id;
  return item;
}

// Carries neither key nor command, so setFrameMenuTexts has nothing to replace in it.
MenuItem separator() {
  MenuItem item;
  item.flags = MF_SEPARATOR;
  return item;
}

MenuItem popup(const char* key, std::vector<MenuItem> items) {
  // Pop-ups share the id 0 and so cannot be told apart by id, which is why their captions are set
  // by position.
  MenuItem item = command(0, key);
  item.popup = std::move(items);
  return item;
}

// Pairs a command id with its message key. A command missing from the table would go on showing
// the key that mainMenu gave it.
struct MenuText {
  UINT id;
  const char* key;
};

// The menu texts of the commands.
constexpr MenuText kMenuTexts[] = {{kCmdPlanTemplatesOpen, "RsTxMnuFilePlanBorderTemplOpen"},
                                   {kCmdPlanTemplatesSave, "RsTxMnuFilePlanBorderTemplSave"},
                                   {kCmdPlanTemplatesSaveAs, "RsTxMnuFilePlanBorderTemplSaveAs"},
                                   {kCmdMapTemplatesExport, "RsTxMnuFileMapTemplExport"},
                                   {kCmdMapTemplatesImport, "RsTxMnuFileMapTemplImport"},
                                   {kCmdEnd, "RsTxMnuBeenden"},
                                   {kCmdPlanInsert, "RsTxMnuObjPlanBorderInsert"},
                                   {kCmdPlanDelete, "RsTxMnuObjPlanBorderDelete"},
                                   {kCmdPlanTemplateNew, "RsTxMnuObjPlanTemplateNeu"},
                                   {kCmdPlanTemplateDelete, "RsTxMnuObjPlanTemplateDelete"},
                                   {kCmdMapInsert, "RsTxMnuObjMapInsert"},
                                   {kCmdMapDelete, "RsTxMnuObjMapDelete"},
                                   {kCmdMapDeleteAll, "RsTxMnuObjMapallDelete"},
                                   {kCmdMapAreaPick, "RsTxMnuObjMapPick"},
                                   {kCmdMapAreaSelect, "RsTxMnuObjMapSelect"},
                                   {kCmdMapAreaAppend, "RsTxMnuObjMapAppend"},
                                   {kCmdMapAreaPosition, "RsTxMnuObjMapPosition"},
                                   {kCmdMapAreaCopy, "RsTxMnuObjMapCopy"},
                                   {kCmdMapTemplateSave, "RsTxMnuObjMapTmplIntoDWGSave"},
                                   {kCmdMapTemplateDelete, "RsTxMnuObjMapTmplIntoDWGDelete"},
                                   {kCmdMapTemplateDeleteAll, "RsTxMnuObjMapTmplIntoDWGAllDelete"},
                                   {kCmdScaleBar, "RsTxMnuObjSkalenBandStart"},
                                   {kCmdButtonRow, "RsTxMnuViewSchalterleiste"},
                                   {kCmdZoom, "RsTxMnuViewZoom"},
                                   {kCmdHelp, "RsTxMnuHilfeHilfe"}};

// Captions of the menu's top level and of the "Objekt" pop-ups, in order.
constexpr const char* kMenuCaptions[] = {"RsTxMnuFile", "RsTxMnuObject", "RsTxMnuView", "RsTxMnuHilfe"};
// One caption for each pop-up directly under RsTxMnuObject in mainMenu, in the same order.
// Separators and the scale-bar command do not count: the third caption, RsTxMnuObjMap, belongs to
// the fourth entry there, because a separator stands before it.
constexpr const char* kObjectCaptions[] = {"RsTxMnuObjPlanBorder", "RsTxMnuObjPlanTemplate", "RsTxMnuObjMap",
                                           "RsTxMnuObjMapArea", "RsTxMnuObjMapTmplIntoDWG"};

// The top level follows the order of kMenuCaptions and the second pop-up that of kObjectCaptions;
// moving or adding a pop-up here means changing those arrays as well. Commands may move freely,
// since their texts are found by id.
std::vector<MenuItem> mainMenu() {
  return {popup("RsTxMnuFile", {command(kCmdPlanTemplatesOpen, "RsTxMnuFilePlanBorderTemplOpen"),
                                command(kCmdPlanTemplatesSave, "RsTxMnuFilePlanBorderTemplSave"),
                                command(kCmdPlanTemplatesSaveAs, "RsTxMnuFilePlanBorderTemplSaveAs"),
                                separator(), command(kCmdMapTemplatesExport, "RsTxMnuFileMapTemplExport"),
                                command(kCmdMapTemplatesImport, "RsTxMnuFileMapTemplImport"), separator(),
                                command(kCmdEnd, "RsTxMnuBeenden")}),
          popup("RsTxMnuObject",
                {popup("RsTxMnuObjPlanBorder", {command(kCmdPlanInsert, "RsTxMnuObjPlanBorderInsert"),
                                                command(kCmdPlanDelete, "RsTxMnuObjPlanBorderDelete")}),
                 popup("RsTxMnuObjPlanTemplate",
                       {command(kCmdPlanTemplateNew, "RsTxMnuObjPlanTemplateNeu"),
                        command(kCmdPlanTemplateDelete, "RsTxMnuObjPlanTemplateDelete")}),
                 separator(),
                 popup("RsTxMnuObjMap", {command(kCmdMapInsert, "RsTxMnuObjMapInsert"),
                                         command(kCmdMapDelete, "RsTxMnuObjMapDelete"),
                                         command(kCmdMapDeleteAll, "RsTxMnuObjMapallDelete")}),
                 popup("RsTxMnuObjMapArea", {command(kCmdMapAreaPick, "RsTxMnuObjMapPick"),
                                             command(kCmdMapAreaSelect, "RsTxMnuObjMapSelect"),
                                             command(kCmdMapAreaAppend, "RsTxMnuObjMapAppend"),
                                             command(kCmdMapAreaPosition, "RsTxMnuObjMapPosition"),
                                             command(kCmdMapAreaCopy, "RsTxMnuObjMapCopy")}),
                 popup("RsTxMnuObjMapTmplIntoDWG",
                       {command(kCmdMapTemplateSave, "RsTxMnuObjMapTmplIntoDWGSave"),
                        command(kCmdMapTemplateDelete, "RsTxMnuObjMapTmplIntoDWGDelete"),
                        command(kCmdMapTemplateDeleteAll, "RsTxMnuObjMapTmplIntoDWGAllDelete")}),
                 separator(), command(kCmdScaleBar, "RsTxMnuObjSkalenBandStart")}),
          popup("RsTxMnuView",
                {command(kCmdButtonRow, "RsTxMnuViewSchalterleiste"), command(kCmdZoom, "RsTxMnuViewZoom")}),
          popup("RsTxMnuHilfe", {command(kCmdHelp, "RsTxMnuHilfeHilfe")})};
}

}  // namespace

// The lists are static, so the returned reference stays valid. An id other than kToolBarMapArea
// gets the main tool bar, not an empty list.
const std::vector<UINT>& frameToolBar(UINT resourceId) {
  static const std::vector<UINT> main = {
      kCmdPlanInsert,         kCmdPlanDelete,        ID_SEPARATOR,
      kCmdPlanTemplatesOpen,  kCmdPlanTemplatesSave, kCmdPlanTemplateNew,
      kCmdPlanTemplateDelete, ID_SEPARATOR,          kCmdMapInsert,
      kCmdMapDelete,          kCmdMapDeleteAll,      ID_SEPARATOR,
      kCmdMapTemplateSave,    kCmdMapTemplateDelete, kCmdMapTemplateDeleteAll};
  static const std::vector<UINT> mapArea = {kCmdMapAreaPick,   kCmdMapAreaSelect, kCmdMapAreaPosition,
                                            kCmdMapAreaAppend, kCmdMapAreaCopy,   ID_SEPARATOR,
                                            kCmdScaleBar,      ID_SEPARATOR,      kCmdZoom,
                                            ID_SEPARATOR,      kCmdEnd,           ID_SEPARATOR,
                                            kCmdHelp};
  return resourceId == kToolBarMapArea ? mapArea : main;
}

// Tool bars are registered by id alone, while the menu and bitmaps are also tied to the module
// handle, so the handle passed here has to be the one they are later loaded with.
void registerFrameResources(HINSTANCE module) {
  XTPSetToolBarResource(kToolBarMain, frameToolBar(kToolBarMain));
  XTPSetToolBarResource(kToolBarMapArea, frameToolBar(kToolBarMapArea));
  ov::mfc::setMenuResource(kMenuMain, mainMenu(), module);
  ov::mfc::setBitmapResource(kBitmapArrowRight, arrow(true), module);
  ov::mfc::setBitmapResource(kBitmapArrowLeft, arrow(false), module);
  ov::mfc::setBitmapResource(kBitmapPickRect, pickRectangle(), module);
  ov::mfc::setBitmapResource(kBitmapTextHeight, textHeight(), module);
}

void setFrameMenuTexts(CXTPControls& menu, bool buttonRowShown) {
  // Bounded by the loaded menu as well as by the array, so a menu with fewer entries is captioned
  // as far as it goes.
  for (int i = 0; i < menu.GetCount() && i < static_cast<int>(std::size(kMenuCaptions)); ++i)
    menu.GetAt(i)->SetCaption(frameText(kMenuCaptions[i]).c_str());
  // The pop-ups of "Objekt" are its controls of the pop-up types.
  if (CXTPControls* object = menu.GetCount() > 1 ? menu.GetAt(1)->GetPopupControls() : nullptr) {
    // Counts captions used, not controls visited; it advances only on a pop-up, which keeps the
    // two in step when other controls lie between.
    std::size_t next = 0;
    for (int i = 0; i < object->GetCount() && next < std::size(kObjectCaptions); ++i) {
      // The comparison in the next line takes in each type numbered from xtpControlPopup to
      // xtpControlSplitButtonPopup, so the kit's different kinds of pop-up all receive a caption.
      const XTPControlType type = object->GetAt(i)->GetType();
      if (type >= xtpControlPopup && type <= xtpControlSplitButtonPopup)
        object->GetAt(i)->SetCaption(frameText(kObjectCaptions[next++]).c_str());
    }
  }
  // TRUE makes the search go down into the pop-ups; the command sits in the view menu and not on
  // the top level.
  if (CXTPControl* buttonRow = menu.FindControl(kCmdButtonRow, TRUE)) buttonRow->SetChecked(buttonRowShown);
  // Save as, export and import show their caption only.
  for (int id : {kCmdPlanTemplatesSaveAs, kCmdMapTemplatesExport, kCmdMapTemplatesImport})
    if (CXTPControl* item = menu.FindControl(id, TRUE)) item->SetStyle(xtpButtonCaption);
  // Commands that are not in the menu are skipped. Since the lookup uses ids and not the old
  // captions, the function can be called again on the same menu.
  for (const MenuText& text : kMenuTexts)
    if (CXTPControl* item = menu.FindControl(static_cast<int>(text.id), TRUE))
      item->SetCaption(frameText(text.key).c_str());
}

#include "frames/dialogs/FrameResources.h"

#include <iterator>

#include "frames/core/FrameTexts.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/CommandBars.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

struct Canvas {
  ov::mfc::ResourceImage image;
  Canvas(int width, int height) {
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height), kFace);
  }
  void set(int x, int y, COLORREF colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
      image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
  }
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
    const int reach = row <= 4 ? row : 8 - row;
    for (int i = 0; i <= reach; ++i) c.set(right ? 5 + i : 10 - i, 4 + row, kInk);
  }
  return c.image;
}

ov::mfc::ResourceImage pickRectangle() {
  Canvas c(16, 15);
  c.hline(1, 14, 1, kInk, 2);
  c.hline(1, 14, 13, kInk, 2);
  c.vline(1, 1, 13, kInk, 2);
  c.vline(14, 1, 13, kInk, 2);
  for (int i = 3; i <= 11; ++i) c.set(i, 14 - i, kRed);
  c.hline(8, 11, 3, kRed);
  c.vline(11, 3, 6, kRed);
  return c.image;
}

ov::mfc::ResourceImage textHeight() {
  Canvas c(16, 16);
  for (int left : {1, 8}) {
    c.hline(left, left + 4, 3, kInk);
    c.vline(left + 2, 3, 12, kInk);
  }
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

MenuItem separator() {
  MenuItem item;
  item.flags = MF_SEPARATOR;
  return item;
}

MenuItem popup(const char* key, std::vector<MenuItem> items) {
  MenuItem item = command(0, key);
  item.popup = std::move(items);
  return item;
}

struct MenuText {
  UINT id;
  const char* key;
};

// The menu texts of the commands.
constexpr MenuText kMenuTexts[] = {{32798, "RsTxMnuFilePlanBorderTemplOpen"},
                                   {32822, "RsTxMnuFilePlanBorderTemplSave"},
                                   {32796, "RsTxMnuFilePlanBorderTemplSaveAs"},
                                   {32779, "RsTxMnuFileMapTemplExport"},
                                   {32797, "RsTxMnuFileMapTemplImport"},
                                   {32820, "RsTxMnuBeenden"},
                                   {32790, "RsTxMnuObjPlanBorderInsert"},
                                   {32791, "RsTxMnuObjPlanBorderDelete"},
                                   {32793, "RsTxMnuObjPlanTemplateNeu"},
                                   {32794, "RsTxMnuObjPlanTemplateDelete"},
                                   {32787, "RsTxMnuObjMapInsert"},
                                   {32788, "RsTxMnuObjMapDelete"},
                                   {32789, "RsTxMnuObjMapallDelete"},
                                   {32800, "RsTxMnuObjMapPick"},
                                   {32815, "RsTxMnuObjMapSelect"},
                                   {32805, "RsTxMnuObjMapAppend"},
                                   {32802, "RsTxMnuObjMapPosition"},
                                   {32811, "RsTxMnuObjMapCopy"},
                                   {32769, "RsTxMnuObjMapTmplIntoDWGSave"},
                                   {32784, "RsTxMnuObjMapTmplIntoDWGDelete"},
                                   {32785, "RsTxMnuObjMapTmplIntoDWGAllDelete"},
                                   {32823, "RsTxMnuObjSkalenBandStart"},
                                   {32777, "RsTxMnuViewSchalterleiste"},
                                   {32818, "RsTxMnuViewZoom"},
                                   {32772, "RsTxMnuHilfeHilfe"}};

// Captions of the menu's top level and of the "Objekt" pop-ups, in order.
constexpr const char* kMenuCaptions[] = {"RsTxMnuFile", "RsTxMnuObject", "RsTxMnuView", "RsTxMnuHilfe"};
constexpr const char* kObjectCaptions[] = {"RsTxMnuObjPlanBorder", "RsTxMnuObjPlanTemplate", "RsTxMnuObjMap",
                                           "RsTxMnuObjMapArea", "RsTxMnuObjMapTmplIntoDWG"};

std::vector<MenuItem> mainMenu() {
  return {
      popup(
          "RsTxMnuFile",
          {command(32798, "RsTxMnuFilePlanBorderTemplOpen"), command(32822, "RsTxMnuFilePlanBorderTemplSave"),
           command(32796, "RsTxMnuFilePlanBorderTemplSaveAs"), separator(),
           command(32779, "RsTxMnuFileMapTemplExport"), command(32797, "RsTxMnuFileMapTemplImport"),
           separator(), command(32820, "RsTxMnuBeenden")}),
      popup("RsTxMnuObject",
            {popup("RsTxMnuObjPlanBorder", {command(32790, "RsTxMnuObjPlanBorderInsert"),
                                            command(32791, "RsTxMnuObjPlanBorderDelete")}),
             popup("RsTxMnuObjPlanTemplate", {command(32793, "RsTxMnuObjPlanTemplateNeu"),
                                              command(32794, "RsTxMnuObjPlanTemplateDelete")}),
             separator(),
             popup("RsTxMnuObjMap",
                   {command(32787, "RsTxMnuObjMapInsert"), command(32788, "RsTxMnuObjMapDelete"),
                    command(32789, "RsTxMnuObjMapallDelete")}),
             popup("RsTxMnuObjMapArea",
                   {command(32800, "RsTxMnuObjMapPick"), command(32815, "RsTxMnuObjMapSelect"),
                    command(32805, "RsTxMnuObjMapAppend"), command(32802, "RsTxMnuObjMapPosition"),
                    command(32811, "RsTxMnuObjMapCopy")}),
             popup("RsTxMnuObjMapTmplIntoDWG", {command(32769, "RsTxMnuObjMapTmplIntoDWGSave"),
                                                command(32784, "RsTxMnuObjMapTmplIntoDWGDelete"),
                                                command(32785, "RsTxMnuObjMapTmplIntoDWGAllDelete")}),
             separator(), command(32823, "RsTxMnuObjSkalenBandStart")}),
      popup("RsTxMnuView", {command(32777, "RsTxMnuViewSchalterleiste"), command(32818, "RsTxMnuViewZoom")}),
      popup("RsTxMnuHilfe", {command(32772, "RsTxMnuHilfeHilfe")})};
}

}  // namespace

const std::vector<UINT>& frameToolBar(UINT resourceId) {
  static const std::vector<UINT> main = {32790, 32791,        ID_SEPARATOR, 32798, 32822,
                                         32793, 32794,        ID_SEPARATOR, 32787, 32788,
                                         32789, ID_SEPARATOR, 32769,        32784, 32785};
  static const std::vector<UINT> mapArea = {32800,        32815,        32802,        32805, 32811,
                                            ID_SEPARATOR, 32823,        ID_SEPARATOR, 32818, ID_SEPARATOR,
                                            32820,        ID_SEPARATOR, 32772};
  return resourceId == kToolBarMapArea ? mapArea : main;
}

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
  for (int i = 0; i < menu.GetCount() && i < static_cast<int>(std::size(kMenuCaptions)); ++i)
    menu.GetAt(i)->SetCaption(frameText(kMenuCaptions[i]).c_str());
  // The pop-ups of "Objekt" are its controls of the pop-up types.
  if (CXTPControls* object = menu.GetCount() > 1 ? menu.GetAt(1)->GetPopupControls() : nullptr) {
    std::size_t next = 0;
    for (int i = 0; i < object->GetCount() && next < std::size(kObjectCaptions); ++i) {
      const XTPControlType type = object->GetAt(i)->GetType();
      if (type >= xtpControlPopup && type <= xtpControlSplitButtonPopup)
        object->GetAt(i)->SetCaption(frameText(kObjectCaptions[next++]).c_str());
    }
  }
  if (CXTPControl* buttonRow = menu.FindControl(kMenuButtonRow, TRUE)) buttonRow->SetChecked(buttonRowShown);
  // Save as, export and import show their caption only.
  for (int id : {32796, 32779, 32797})
    if (CXTPControl* item = menu.FindControl(id, TRUE)) item->SetStyle(xtpButtonCaption);
  for (const MenuText& text : kMenuTexts)
    if (CXTPControl* item = menu.FindControl(static_cast<int>(text.id), TRUE))
      item->SetCaption(frameText(text.key).c_str());
}

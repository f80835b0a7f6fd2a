// The bitmap button takes over a dialog's button and shows a named bitmap.
#include "platform/cad/ui/BitmapButton.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"

namespace {

class PictureDialog : public CDialog {
 public:
  PictureDialog() : CDialog(900) {
    SetTemplate("Pictures", 100, 40);
    AddControl(10, "Button", "", WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, 5, 5, 19, 16);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The name is matched without regard to case: the test registers SELECT_OBJECTS. LoadBitmaps
    // runs only once AutoLoad has taken over control 10.
    loaded = button.AutoLoad(10, this) && button.LoadBitmaps("Select_Objects");
    missing = button.LoadBitmaps("NO_SUCH_PICTURE");
    // Read after the failed load, so the width of 12 also shows that the first bitmap stayed.
    if (HBITMAP shown = button.GetBitmap()) {
      BITMAP info;
      GetObject(shown, sizeof info, &info);
      width = info.bmWidth;
    }
    // Closes the dialog during its own start, so DoModal returns without any scripted input.
    EndDialog(IDOK);
    return TRUE;
  }
  CHostBitmapButton button;
  // Both start opposite to what the test expects, so it fails if OnInitDialog never runs.
  BOOL loaded = FALSE, missing = TRUE;
  LONG width = 0;
};

TEST(BitmapButton, ShowsTheNamedBitmapOfTheResources) {
  ov::mfc::setNamedBitmapResource("SELECT_OBJECTS", {12, 10, std::vector<COLORREF>(120, RGB(0, 0, 255))});
  ov::ScopedScriptedDriver driver;
  PictureDialog dialog;
  dialog.DoModal();
  EXPECT_TRUE(dialog.loaded);
  EXPECT_FALSE(dialog.missing);
  EXPECT_EQ(dialog.width, 12);
  ov::mfc::clearResources();
}

}  // namespace

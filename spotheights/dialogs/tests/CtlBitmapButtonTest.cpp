// The bitmap button of the value dialogs: the grey tint of a disabled
// button, where the bitmap lands stretched and at its own size, pressed
// one pixel further, and the focus dots.
#include "spotheights/dialogs/CtlBitmapButton.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Resources.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kBlue = 3049;  // 4 x 4: a blue square on white
constexpr UINT kWide = 3051;  // 40 x 10, all blue
constexpr COLORREF kBlueInk = RGB(0, 0, 255);

class CtlBitmapButtonTest : public ::testing::Test {
 protected:
  // The dialog must exist before SubclassDlgItem can tie button_ to its control 10. MoveWindow
  // then sets the size in pixels, from which the expected coordinates below are counted.
  void SetUp() override {
    ov::mfc::ResourceImage square{4, 4, std::vector<COLORREF>(16, RGB(255, 255, 255))};
    // Blue goes to columns and rows 1 and 2, indexes 5, 6, 9 and 10, which leaves a white border
    // one pixel wide.
    for (int y = 1; y < 3; ++y)
      for (int x = 1; x < 3; ++x) square.pixels[static_cast<std::size_t>(y * 4 + x)] = kBlueInk;
    ov::mfc::setBitmapResource(kBlue, square);
    ov::mfc::setBitmapResource(kWide, {40, 10, std::vector<COLORREF>(400, kBlueInk)});
    dialog_.SetTemplate("Buttons", 100, 60, WS_POPUP | WS_VISIBLE);
    // 20 x 20 pixels.
    dialog_.AddControl(10, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 13, 12);
    ASSERT_TRUE(dialog_.Create(1));
    ASSERT_TRUE(button_.SubclassDlgItem(10, &dialog_));
    button_.MoveWindow(0, 0, 20, 20);
  }
  void TearDown() override {
    ov::destroyAllWindows();
    ov::mfc::clearResources();
    ov::transcript().clear();
  }
  const ov::mfc::Surface& painted() {
    button_.Invalidate();
    ov::mfc::paintPendingWindows();
    return ov::mfc::windowSurface(button_.GetSafeHwnd());
  }
  // The box of the pixels of one colour.
  static RECT boxOf(const ov::mfc::Surface& s, COLORREF c) {
    // With no pixel of the colour these start values stay, so right is -1. Right and bottom are
    // the last matching pixels, not one past them as is usual for a RECT.
    RECT r{1000, 1000, -1, -1};
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.pixel(x, y) == c)
          r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x),
               std::max<LONG>(r.bottom, y)};
    return r;
  }

  ov::ScopedScriptedDriver driver_;
  CDialog dialog_{1};
  CCtlBitmapButton button_;
};

TEST_F(CtlBitmapButtonTest, TheTintScalesTheBackgroundColourByEachPixelsGrey) {
  // The grey is the mean of the three channels: (90 + 60 + 30) / 3 = 60, and 60 * 240 / 255 gives
  // 56. Pure blue has the mean 85, which a white background leaves at 85.
  struct Case {
    COLORREF pixel, k, tinted;
  } cases[] = {
      {RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200)},  // white takes the colour
      {RGB(0, 0, 0), RGB(212, 208, 200), RGB(0, 0, 0)},              // black stays black
      {RGB(90, 60, 30), RGB(240, 240, 240), RGB(56, 56, 56)},        // grey 60: 60/255 of 240
      {RGB(0, 0, 255), RGB(0, 0, 0), RGB(85, 85, 85)},               // black background: white instead
  };
  for (const Case& c : cases) {
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // A COLORREF keeps red in its lowest byte, a 32-bit bitmap blue, so the two change places.
    // GetPixel returns a COLORREF again and needs no swap.
    const COLORREF bits = RGB(GetBValue(c.pixel), GetGValue(c.pixel), GetRValue(c.pixel));  // BGR bytes
    ASSERT_TRUE(bitmap.CreateBitmap(1, 1, 1, 32, &bits));
    CBitmap* previous = memory.SelectObject(&bitmap);
    CCtlBitmapButton::tintBitmap(memory, 1, 1, c.k);
    EXPECT_EQ(memory.GetPixel(0, 0), c.tinted) << std::hex << c.pixel;
    // The bitmap is declared after the DC and so destroyed before it, and GDI does not delete a
    // bitmap that is still selected.
    memory.SelectObject(previous);
  }
}

TEST_F(CtlBitmapButtonTest, AStretchedBitmapFillsTheButtonInsideItsMarginAndMovesWhenPressed) {
  // Stretching gives up the proportions: 40 x 10 becomes 14 x 14, on pixels 2 to 15 both ways.
  button_.setBitmap(kWide, true);
  RECT r = boxOf(painted(), kBlueInk);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 2 + 14 - 1);
  EXPECT_EQ(r.bottom, 2 + 14 - 1);
  button_.SendMessage(BM_SETSTATE, TRUE);
  r = boxOf(painted(), kBlueInk);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 3);
  // White is left out: the square's white border shows the frame's face.
  button_.SendMessage(BM_SETSTATE, FALSE);
  button_.setBitmap(kBlue, false);
  // The 4 x 4 bitmap is centred from pixel 8, so its blue part covers 9 and 10.
  r = boxOf(painted(), kBlueInk);
  EXPECT_EQ(r.left, (20 - 4) / 2 + 1);
  EXPECT_EQ(r.right, (20 - 4) / 2 + 2);
  EXPECT_NE(painted().pixel((20 - 4) / 2, (20 - 4) / 2), RGB(255, 255, 255));
}

TEST_F(CtlBitmapButtonTest, ADisabledButtonShowsItsBitmapTintedAndFocusShowsDots) {
  button_.setBitmap(kBlue, false);
  button_.EnableWindow(FALSE);
  const ov::mfc::Surface& disabled = painted();
  // -1 is the box of no match: tinting left no pure blue.
  EXPECT_EQ(boxOf(disabled, kBlueInk).right, -1);
  EXPECT_NE(disabled.pixel(9, 9), kBlueInk);
  button_.EnableWindow(TRUE);
  button_.SetFocus();
  const ov::mfc::Surface& focused = painted();
  // The dots alternate along row 3: columns 4 and 6 match, 5 differs.
  EXPECT_EQ(focused.pixel(4, 3), focused.pixel(6, 3));
  EXPECT_NE(focused.pixel(4, 3), focused.pixel(5, 3));
}

}  // namespace

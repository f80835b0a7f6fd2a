// The preview of the plan frame drawn into a memory bitmap: the sheet fitted
// with its 20-pixel margin and centred, fold strokes where the builder puts
// them, and colours that would not show replaced by their contrast colour.
#include "frames/dialogs/Preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "frames/core/VeroduduvuData.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Paint.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
};

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    dc_.CreateCompatibleDC(nullptr);
    bitmap_.CreateCompatibleBitmap(&dc_, 400, 300);
    dc_.SelectObject(&bitmap_);
    plan_.paperSize.width = 420;
    plan_.paperSize.height = 297;
    plan_.paperSize.color.code = 1;  // red
  }
  void draw(COLORREF background) {
    CGrfFaltMarken folds;
    CGrfkVeroduduvu frame;
    frame.Connect(&plan_, &folds);
    frame.SetColors(background, RGB(0, 0, 0));
    CViewVorschau::DrawFitted(dc_, CRect(0, 0, 400, 300), frame);
    // A second paint fits to the same size.
    dc_.ClearCalls();
    CViewVorschau::DrawFitted(dc_, CRect(0, 0, 400, 300), frame);
  }
  Box boxOf(COLORREF color) const { return boxOf(*ov::mfc::bitmapSurface(bitmap_), color); }
  static Box boxOf(const ov::mfc::Surface& surface, COLORREF color) {
    Box box;
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x)
        if (surface.pixel(x, y) == color) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
    return box;
  }
  int calls(const char* name) const {
    return static_cast<int>(std::count_if(dc_.Calls().begin(), dc_.Calls().end(),
                                          [&](const ov::mfc::GdiCall& c) { return c.name == name; }));
  }
  CDC dc_;
  CBitmap bitmap_;
  CVeroduduvuData plan_;
};

TEST_F(PreviewTest, SheetFillsTheViewUpToTheMarginAndIsCentred) {
  draw(kWhite);
  const Box sheet = boxOf(RGB(255, 0, 0));
  ASSERT_FALSE(sheet.empty());
  // 420 x 297 into 380 x 280 pixels: the width decides.
  EXPECT_NEAR(sheet.right - sheet.left, 380, 2);
  EXPECT_NEAR(sheet.bottom - sheet.top, 380 * 297 / 420, 2);
  EXPECT_NEAR((sheet.left + sheet.right) / 2.0, 200, 2);
  EXPECT_NEAR((sheet.top + sheet.bottom) / 2.0, 150, 2);
}

TEST_F(PreviewTest, TheViewMadeFromItsRuntimeClassPaintsTheFittedSheetWithoutABorder) {
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
  auto* view = static_cast<CViewVorschau*>(RUNTIME_CLASS(CViewVorschau)->CreateObject());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(
      view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 20, 420, 320), &dialog, 102));
  EXPECT_EQ(view->GetStyle() & WS_BORDER, 0u);
  EXPECT_EQ(view->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  CGrfFaltMarken folds;
  CGrfkVeroduduvu frame;
  frame.Connect(&plan_, &folds);
  frame.SetColors(kWhite, RGB(0, 0, 0));
  view->SetDrawable(&frame);
  view->OnInitialUpdate();
  ov::mfc::paintPendingWindows();
  const Box sheet = boxOf(ov::mfc::windowSurface(view->m_hWnd), RGB(255, 0, 0));
  ASSERT_FALSE(sheet.empty());
  EXPECT_NEAR(sheet.right - sheet.left, 380, 2);
  EXPECT_NEAR((sheet.left + sheet.right) / 2.0, 200, 2);
  EXPECT_NEAR((sheet.top + sheet.bottom) / 2.0, 150, 2);
  // Repainted after a change of the template: fitted again.
  plan_.paperSize.width = 297;
  plan_.paperSize.height = 420;
  view->Invalidate();
  ov::mfc::paintPendingWindows();
  const Box upright = boxOf(ov::mfc::windowSurface(view->m_hWnd), RGB(255, 0, 0));
  EXPECT_NEAR(upright.bottom - upright.top, 280, 2);
  EXPECT_NEAR((upright.left + upright.right) / 2.0, 200, 2);
  dialog.DestroyWindow();
}

TEST_F(PreviewTest, FoldStrokesOnAllFourEdgesWhereTheBuilderPutsThem) {
  plan_.faltMarken.enable = 1;
  plan_.faltMarken.Parse("DIN 824(210;297;20;16;40;16;10)");
  plan_.faltMarken.color.code = 5;  // blue
  plan_.paperSize.width = 1189;
  plan_.paperSize.height = 841;
  CVeroduduvuData builder = plan_;
  ASSERT_TRUE(builder.CalcFoldMarksWidth(1.0));
  ASSERT_GT(builder.CalcFoldMarksHeight(1.0), 0);
  draw(kWhite);
  // Two strokes for each position: from both edges.
  EXPECT_EQ(calls("LineTo"), 2 * static_cast<int>(builder.widthMarks.size() + builder.heightMarks.size()));
  const Box strokes = boxOf(RGB(0, 0, 255));
  ASSERT_FALSE(strokes.empty());
  const Box sheet = boxOf(RGB(255, 0, 0));
  // Within the sheet (a rectangle's outline ends a pixel before its right edge).
  EXPECT_LE(sheet.left, strokes.left);
  EXPECT_GE(sheet.right + 1, strokes.right);
}

TEST_F(PreviewTest, ColoursThatWouldNotShowTakeTheContrastColour) {
  EXPECT_EQ(contrastColor(kWhite, kWhite), RGB(0, 0, 0));
  EXPECT_EQ(contrastColor(RGB(0, 0, 0), RGB(0, 0, 0)), kWhite);
  // (30 R + 59 G + 11 B) / 255: 50 is light, 49 dark.
  EXPECT_EQ(contrastColor(RGB(128, 128, 128), RGB(128, 128, 128)), RGB(0, 0, 0));
  EXPECT_EQ(contrastColor(RGB(127, 127, 127), RGB(127, 127, 127)), kWhite);
  EXPECT_EQ(contrastColor(RGB(255, 0, 0), kWhite), RGB(255, 0, 0));
  // A white sheet on white is drawn in black.
  plan_.paperSize.color.code = 7;
  draw(kWhite);
  EXPECT_FALSE(boxOf(RGB(0, 0, 0)).empty());
  // No paper: only the background.
  plan_.paperSize.width = 0;
  draw(RGB(0, 0, 0));
  EXPECT_TRUE(boxOf(kWhite).empty());
  EXPECT_EQ(calls("Rectangle"), 0);
}

}  // namespace

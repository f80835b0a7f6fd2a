// The colour picking controls in a small dialog with their fixed
// arrangement: palette picture 1247 (bitmap 107), preview frame 1246 and the
// colour texts 1227 and 1249. Frames are checked in what the picking surface
// paints, picks by clicks, the preview in what it paints into 1246.
#include "terrain/commands/ColourSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/Static.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

class ColourDialog : public CDialog {
 public:
  ColourDialog() : CDialog(900) {
    SetTemplate("Farbe", 200, 120, WS_POPUP | WS_VISIBLE);
    AddControl(kPaletteControl, "Static", "#107", WS_VISIBLE | SS_BITMAP, 4, 4, 20, 20);
    AddControl(kPreviewControl, "Static", "", WS_VISIBLE, 120, 4, 24, 24);
    AddControl(kColourTextControl, "Edit", "", WS_VISIBLE | WS_BORDER, 120, 40, 24, 12);
    AddControl(kColourTextCopyControl, "Edit", "", WS_VISIBLE | WS_BORDER, 120, 60, 24, 12);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    created = create_colour_controls(this, palette, preview);
    palette.SetColor(start);
    return TRUE;
  }
  CColSelCtrl palette;
  CColSelShow preview;
  bool created = false;
  int start = -1;
};

// The window class is registered once per module: this test must run before
// any other creates a picking surface (it is the first of the file).
TEST(ColourSelectionClass, ARefusedRegistrationLeavesTheFixedName) {
  WNDCLASS wc;
  wc.lpfnWndProc = ::DefWindowProc;
  std::vector<std::string> names;
  for (int i = 0; i < 0x4000; ++i) {
    names.push_back("Filler" + std::to_string(i));
    wc.lpszClassName = names.back().c_str();
    if (!RegisterClass(&wc)) break;
  }
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Window", "p", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
  CColSelCtrl palette;
  ASSERT_TRUE(palette.Create("ignored", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &parent, 1247));
  EXPECT_EQ(GetClassNameOf(palette.m_hWnd), "Afx:00000000:0");
  destroyAllWindows();
}

class ColourSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_palette_bitmap();
    ASSERT_TRUE(dialog_.Create(900));
    ASSERT_TRUE(dialog_.created);
    mfc::paintPendingWindows();
  }
  void TearDown() override {
    destroyAllWindows();
    mfc::clearResources();
  }

  std::vector<std::string> frame_calls() {
    mfc::paintPendingWindows();
    std::vector<std::string> out;
    for (const mfc::GdiCall& call : mfc::windowCalls(dialog_.palette.m_hWnd)) out.push_back(call.describe());
    return out;
  }
  std::string texts() {
    return item_text(&dialog_, kColourTextControl) + "/" + item_text(&dialog_, kColourTextCopyControl);
  }
  const mfc::Surface& preview_surface() {
    return mfc::windowSurface(dialog_.GetDlgItem(kPreviewControl)->m_hWnd);
  }
  void click(int x, int y) {
    dialog_.palette.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }

  ScopedScriptedDriver driver_;
  ColourDialog dialog_;
};

TEST_F(ColourSelectionTest, ThePickingSurfaceCoversThePalettePictureInsideItsEdges) {
  CRect r;
  dialog_.GetDlgItem(kPaletteControl)->GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 158, 126));  // the bitmap's size
  dialog_.palette.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 158, 126));
  dialog_.palette.GetWindowRect(&r);
  dialog_.GetDlgItem(kPaletteControl)->ScreenToClient(&r);
  EXPECT_EQ(r, CRect(-3, -3, 161, 129));
  EXPECT_EQ(dialog_.palette.GetExStyle(), 0x20200u);
  EXPECT_EQ(GetClassNameOf(dialog_.palette.m_hWnd).rfind("Afx:", 0), 0u);
  EXPECT_EQ(dialog_.palette.GetDlgCtrlID(), kPaletteControl);
  EXPECT_EQ(dialog_.preview.GetDlgCtrlID(), kPreviewControl);
  EXPECT_EQ(dialog_.preview.GetParent(), dialog_.GetDlgItem(kPreviewControl));
  // The picture holds the swatches in the table's order.
  const mfc::ResourceImage* picture = mfc::findBitmap(kPaletteBitmap);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixels[static_cast<std::size_t>(70 * 158 + 3)],
            RGB(255, 0, 0));  // colour 1 in column 0, row 5
}

TEST_F(ColourSelectionTest, TheCurrentColoursCellIsFramedAndItsTextsShown) {
  // cw = 158 / 26, ch = 12.6.
  struct Case {
    int colour;
    std::vector<std::string> frame;
    std::string texts;
  };
  const std::vector<Case> cases = {
      {0,
       {"SelectPen(8,3,16777215,\"#FFFFFF\")", "MoveTo(-1,49)", "LineTo(7,49)", "LineTo(7,64)",
        "LineTo(-1,64)", "LineTo(-1,49)"},
       "*/*"},
      {1,
       {"SelectPen(8,3,16777215,\"#FFFFFF\")", "MoveTo(-1,62)", "LineTo(7,62)", "LineTo(7,76)",
        "LineTo(-1,76)", "LineTo(-1,62)"},
       "1/1"},
      {254,
       {"SelectPen(8,3,16777215,\"#FFFFFF\")", "MoveTo(150,36)", "LineTo(159,36)", "LineTo(159,51)",
        "LineTo(150,51)", "LineTo(150,36)"},
       "254/254"},
      {250, {}, "250/250"},
      {-1, {}, "*/*"},
      {256, {}, "*/*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    dialog_.palette.SetColor(c.colour);
    std::vector<std::string> calls = frame_calls();
    if (!calls.empty()) calls.pop_back();  // the old pen selected back
    EXPECT_EQ(calls, c.frame);
    EXPECT_EQ(texts(), c.texts);
  }
}

TEST_F(ColourSelectionTest, ClicksPickTheCellsColourAndIgnoreWhatLiesBesideTheGrid) {
  struct Case {
    int x, y, picked;
  };
  const Case cases[] = {{3, 55, 0},   {3, 0, 8},     {10, 55, 10},  {157, 0, 251}, {157, 50, 254},
                        {157, 70, 0}, {157, 125, 0}, {40, 125, 69}, {0, 63, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    dialog_.palette.SetColor(77);
    click(c.x, c.y);
    EXPECT_EQ(dialog_.palette.color(), c.picked);
    EXPECT_EQ(last_picked_colour(), c.picked);
  }
  // Beside the grid: nothing is read, nothing changes.
  dialog_.palette.SetColor(77);
  for (auto [x, y] : {std::pair{158, 10}, {10, 126}, {-2, 10}, {10, -1}, {4000, 4000}}) click(x, y);
  EXPECT_EQ(dialog_.palette.color(), 77);
  EXPECT_EQ(texts(), "77/77");
}

TEST_F(ColourSelectionTest, ThePreviewShowsTheColourOrAGreyCrossedBox) {
  const mfc::Surface& s = preview_surface();  // 24 x 24 dialog units: 36 x 39 pixels
  ASSERT_EQ(s.width(), 36);
  ASSERT_EQ(s.height(), 39);
  dialog_.palette.SetColor(1);
  EXPECT_EQ(s.pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(s.pixel(35, 38), RGB(255, 0, 0));
  dialog_.palette.SetColor(250);
  EXPECT_EQ(s.pixel(17, 17), RGB(84, 84, 84));

  // A click on the last cells of column 25 picks 0: the grey box with both
  // diagonals, drawn from the lower right corner.
  click(157, 120);
  EXPECT_EQ(texts(), "*/*");
  EXPECT_EQ(s.pixel(0, 0), kGrey);
  EXPECT_EQ(s.pixel(5, 5), kWhite);    // upper left corner of the box
  EXPECT_EQ(s.pixel(5, 20), kWhite);   // left side
  EXPECT_EQ(s.pixel(20, 5), kWhite);   // top
  EXPECT_EQ(s.pixel(31, 20), kWhite);  // right side
  EXPECT_EQ(s.pixel(20, 34), kWhite);  // bottom
  EXPECT_EQ(s.pixel(10, 20), kGrey);
  std::vector<std::string> calls;
  for (const mfc::GdiCall& call : mfc::windowCalls(dialog_.GetDlgItem(kPreviewControl)->m_hWnd))
    calls.push_back(call.describe());
  const std::vector<std::string> box = {"MoveTo(31,34)", "LineTo(5,5)",  "LineTo(5,34)", "LineTo(31,5)",
                                        "LineTo(31,34)", "LineTo(5,34)", "LineTo(5,5)",  "LineTo(31,5)"};
  ASSERT_GE(calls.size(), box.size() + 2);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 9, calls.end() - 1), box);
}

}  // namespace
}  // namespace ov::terrain

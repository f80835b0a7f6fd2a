// The resizable dialog's layout: anchors as fractions of the size change,
// records taken again when anchors change, edges moved by hand, and the
// minimum size.
#include "platform/uikits/ResizeDialog.h"

#include <gtest/gtest.h>

#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

class ResizeDialogTest : public MfcTest {};

constexpr int kList = 10, kButton = 11, kPanel = 12;

// The constructor only describes the template; anchors are set in OnInitDialog, because SetResize
// needs the control windows to exist. The four fractions stand for left, top, right and bottom,
// and each says how much of the dialog's growth that edge takes.
class ResizingDialog : public CXTResizeDialog {
 public:
  ResizingDialog() : CXTResizeDialog(400) {
    SetTemplate("Resize", 200, 100, WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    AddControl(kList, "ListBox", "", WS_VISIBLE, 4, 4, 100, 80);
    AddControl(kButton, "Button", "OK", WS_VISIBLE, 150, 84, 40, 12);
    AddControl(kPanel, "Static", "", WS_VISIBLE, 110, 4, 80, 60);
  }
  BOOL OnInitDialog() override {
    CXTResizeDialog::OnInitDialog();
    SetResize(kList, 0, 0, 0.5, 1);
    SetResize(kButton, 1, 1, 1, 1);
    // With the dialog 100 wider, the left edge moves 50 and the right edge 100, so the panel gets
    // 50 wider while staying clear of the list, whose right edge also moves 50.
    SetResize(kPanel, 0.5, 0, 1, 1);
    SetMinSize(CSize(200, 150));
    return TRUE;
  }
  // Client coordinates keep the results independent of where the dialog stands on the screen.
  CRect rectOf(int id) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  }
  CRect windowRect() {
    CRect r;
    GetWindowRect(&r);
    return r;
  }
};

TEST_F(ResizeDialogTest, EdgesFollowTheirFractionsOfTheSizeChange) {
  ResizingDialog dlg;
  ASSERT_TRUE(dlg.Create(400));
  const CRect window = dlg.windowRect();
  const CRect list = dlg.rectOf(kList), button = dlg.rectOf(kButton), panel = dlg.rectOf(kPanel);

  // Different amounts for width and height make a mix-up of the two axes show in the expected
  // rectangles.
  dlg.MoveWindow(window.left, window.top, window.Width() + 100, window.Height() + 40);
  EXPECT_EQ(dlg.rectOf(kList), CRect(list.left, list.top, list.right + 50, list.bottom + 40));
  EXPECT_EQ(dlg.rectOf(kButton),
            CRect(button.left + 100, button.top + 40, button.right + 100, button.bottom + 40));
  EXPECT_EQ(dlg.rectOf(kPanel), CRect(panel.left + 50, panel.top, panel.right + 100, panel.bottom + 40));

  // Back to the template size: every control where the template put it.
  dlg.MoveWindow(window.left, window.top, window.Width(), window.Height());
  EXPECT_EQ(dlg.rectOf(kList), list);
  EXPECT_EQ(dlg.rectOf(kButton), button);
  dlg.DestroyWindow();
}

// At 60 extra pixels the list's right edge has moved 30 under its 0.5 anchor. Setting the anchor
// to 1 must keep that position as the new base; measured from the template size the edge would
// jump to 60.
TEST_F(ResizeDialogTest, NewAnchorsAndMovedEdgesStartFromWhereTheControlIs) {
  ResizingDialog dlg;
  ASSERT_TRUE(dlg.Create(400));
  const CRect window = dlg.windowRect();
  dlg.MoveWindow(window.left, window.top, window.Width() + 60, window.Height());
  const CRect list = dlg.rectOf(kList);

  // The list now takes the whole width change; 20 pixels off its bottom.
  ASSERT_TRUE(dlg.SetResize(kList, 0, 0, 1, 1));
  ASSERT_TRUE(dlg.OffsetResize(kList, 0, 0, 0, -20));
  dlg.ResizeLayout();
  EXPECT_EQ(dlg.rectOf(kList), CRect(list.left, list.top, list.right, list.bottom - 20));
  dlg.MoveWindow(window.left, window.top, window.Width() + 100, window.Height());
  // The window grew from 60 to 100 extra pixels since the anchor was set, and the list takes all
  // 40 of them.
  EXPECT_EQ(dlg.rectOf(kList).right, list.right + 40);

  EXPECT_FALSE(dlg.SetResize(99, 0, 0, 1, 1));
  EXPECT_FALSE(dlg.OffsetResize(99, 0, 0, 0, 1));
  dlg.RemoveResize(kList);
  EXPECT_FALSE(dlg.HasResize(kList));
  dlg.MoveWindow(window.left, window.top, window.Width() + 200, window.Height());
  // The dialog is another 100 wider, but a control without a record stays where the last layout
  // left it.
  EXPECT_EQ(dlg.rectOf(kList).right, list.right + 40);
  dlg.DestroyWindow();
}

// Width and height are limited separately: 120 by 400 becomes 200 by 400, and 500 by 90 becomes
// 500 by 150. The top left corner stays in place.
TEST_F(ResizeDialogTest, NeverSmallerThanTheMinimumSize) {
  ResizingDialog dlg;
  ASSERT_TRUE(dlg.Create(400));
  const CRect window = dlg.windowRect();
  dlg.MoveWindow(window.left, window.top, 120, 400);
  EXPECT_EQ(dlg.windowRect().Width(), 200);
  EXPECT_EQ(dlg.windowRect().Height(), 400);
  dlg.MoveWindow(window.left, window.top, 500, 90);
  EXPECT_EQ(dlg.windowRect(), CRect(window.left, window.top, window.left + 500, window.top + 150));
  // A larger minimum applies at once.
  dlg.SetMinSize(CSize(600, 200));
  EXPECT_EQ(dlg.windowRect(), CRect(window.left, window.top, window.left + 600, window.top + 200));
  dlg.DestroyWindow();
}

}  // namespace

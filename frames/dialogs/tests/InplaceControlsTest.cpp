// The rows' own controls: a window of the grid view from selection to
// deselection (never two, none for a read-only row), where each kind of row
// puts it, the click reaching the row, the check box protocol, and the
// brush that follows the grid's value background.
#include "frames/dialogs/InplaceControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames/dialogs/CheckGroupItem.h"
#include "frames/dialogs/LayoutItem.h"
#include "frames/dialogs/ValueItems.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/PaintManager.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/win/Keyboard.h"

namespace {

class CountingButtonItem : public COVAcadBigButtonItem {
 public:
  CountingButtonItem() : COVAcadBigButtonItem("Ansichtsfenster", nullptr, "Start") {}
  void OnButtonClicked() override { ++clicks; }
  int clicks = 0;
};

class CountingCheckItem : public COVPropGridCheckExpandItem {
 public:
  CountingCheckItem() : COVPropGridCheckExpandItem("Faltmarken", nullptr) {}
  void SetCheck(bool check) override {
    COVPropGridCheckExpandItem::SetCheck(check);
    checks.push_back(check);
  }
  void InplaceButtonDown() override { ++browses; }
  std::vector<bool> checks;
  int browses = 0;
};

// The grid's owner: the notifications it hears, as "code caption".
class Owner : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_PROPERTYGRID_NOTIFY) {
      heard.push_back(std::to_string(wParam) + " " +
                      reinterpret_cast<CXTPPropertyGridItem*>(lParam)->GetCaption().str());
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::string> heard;
};

class InplaceControlsTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    owner_.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
    grid_.Create(CRect(0, 0, 300, 300), &owner_, 101);
    grid_.SetCustomTheme(new CXTPPropertyGridPaintManager);
    CXTPPropertyGridItem* category = grid_.AddCategory("Allgemein");
    button_ = static_cast<CountingButtonItem*>(category->AddChildItem(new CountingButtonItem));
    check_ = static_cast<CountingCheckItem*>(category->AddChildItem(new CountingCheckItem));
    check_->BindToCheck(&switchedOn_);
    category->Expand();
    owner_.heard.clear();
  }
  CRect rectInView(CWnd& control) {
    CRect r;
    control.GetWindowRect(&r);
    grid_.GetGridView().ScreenToClient(&r);
    return r;
  }
  int childrenOfView() {
    int count = 0;
    const HWND view = grid_.GetGridView().m_hWnd;
    for (HWND c = ::GetNextChild(view, nullptr); c; c = ::GetNextChild(view, c)) ++count;
    return count;
  }

  Owner owner_;
  CXTPPropertyGrid grid_;
  CountingButtonItem* button_ = nullptr;
  CountingCheckItem* check_ = nullptr;
  std::int32_t switchedOn_ = 1;
};

TEST_F(InplaceControlsTest, TheButtonLivesFromSelectionToDeselectionOverTheValue) {
  CInplaceButton& button = button_->Button();
  EXPECT_EQ(button.m_hWnd, nullptr);
  grid_.SelectItem(button_);
  ASSERT_NE(button.m_hWnd, nullptr);
  EXPECT_EQ(button.GetParent(), &grid_.GetGridView());
  EXPECT_EQ(rectInView(button), button_->CXTPPropertyGridItem::GetValueRect());
  CString text;
  button.GetWindowText(text);
  EXPECT_EQ(text.str(), "Start");
  // The kit is told of no value area: it opens no editor there.
  EXPECT_EQ(button_->GetValueRect().top, -2);
  EXPECT_EQ(button_->GetValueRect().bottom, -2);

  // Selected again: the same window.
  const HWND first = button.m_hWnd;
  button_->OnSelect();
  EXPECT_EQ(button.m_hWnd, first);
  EXPECT_EQ(childrenOfView(), 1);

  // A click reaches the row, through the driver too.
  button.Click();
  std::string error;
  ASSERT_TRUE(grid_.ovApply("Allgemein/Ansichtsfenster", "!click", error)) << error;
  EXPECT_EQ(button_->clicks, 2);

  grid_.SelectItem(check_);
  EXPECT_EQ(button.m_hWnd, nullptr);
  EXPECT_FALSE(::IsWindow(first));

  // A read-only row shows none.
  grid_.SelectItem(nullptr);
  button_->SetReadOnly(TRUE);
  button_->OnSelect();
  EXPECT_EQ(button.m_hWnd, nullptr);
  EXPECT_FALSE(grid_.ovApply("Allgemein/Ansichtsfenster", "!click", error));
}

TEST_F(InplaceControlsTest, CheckBoxLeftOfTheValueTellsTheRowOfANewStateOnly) {
  grid_.SelectItem(check_);
  CInplaceCheckBox& box = check_->CheckBox();
  ASSERT_NE(box.m_hWnd, nullptr);
  const CRect value = check_->GetValueRect();
  EXPECT_EQ(value.left, check_->CXTPPropertyGridItem::GetValueRect().left + 17);
  EXPECT_EQ(rectInView(box), CRect(value.left - 17, value.top - 1, value.left - 3, value.bottom));
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);  // the bound switch
  owner_.heard.clear();

  // The state the row has: nothing happens.
  box.SendMessage(BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(check_->checks.empty());
  EXPECT_TRUE(owner_.heard.empty());

  // The user clears the box: the switch follows and the owner hears of it.
  box.Click();
  EXPECT_EQ(check_->checks, std::vector<bool>{false});
  EXPECT_EQ(switchedOn_, 0);
  EXPECT_EQ(owner_.heard, std::vector<std::string>{"3 Faltmarken"});

  std::string error;
  ASSERT_TRUE(grid_.ovApply("Allgemein/Faltmarken", "!check off", error)) << error;
  EXPECT_EQ(check_->checks.size(), 1u);  // already off: not clicked
  ASSERT_TRUE(grid_.ovApply("Allgemein/Faltmarken", "!check on", error)) << error;
  EXPECT_EQ(check_->checks, (std::vector<bool>{false, true}));
  EXPECT_EQ(switchedOn_, 1);
}

TEST_F(InplaceControlsTest, TheBrushFollowsTheGridsValueBackground) {
  grid_.SelectItem(button_);
  CInplaceButton& button = button_->Button();
  CXTPPropertyGridItemMetrics* metrics = grid_.GetPaintManager()->GetItemMetrics();
  auto brushColour = [&] {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(grid_.GetGridView().SendMessage(
        WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(button.m_hWnd)));
    LOGBRUSH log{};
    CBrush::FromHandle(brush)->GetLogBrush(&log);
    return log.lbColor;
  };
  metrics->clrBack = RGB(250, 240, 200);
  grid_.GetGridView().SendMessage(WM_PAINT);
  EXPECT_EQ(button.Background().LastColour(), RGB(250, 240, 200));
  EXPECT_EQ(brushColour(), RGB(250, 240, 200));

  metrics->clrBack = RGB(10, 20, 30);
  grid_.GetGridView().SendMessage(WM_PAINT);
  EXPECT_EQ(button.Background().LastColour(), RGB(10, 20, 30));
  EXPECT_EQ(brushColour(), RGB(10, 20, 30));
}

// Not selected, a check row draws its state: the mark only when ticked, a
// box in the text colour always. Selected, its browse button is there only
// while the group is ticked.
TEST_F(InplaceControlsTest, CheckRowsShowTheirStateSelectedOrNot) {
  check_->SetFlags(xtpGridItemHasExpandButton);
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    grid_.SelectItem(nullptr);
    switchedOn_ = on ? 1 : 0;
    check_->BindToCheck(&switchedOn_);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetTextColor(RGB(1, 2, 3));
    const CRect value = check_->GetValueRect();
    check_->OnDrawItemValue(dc, value);
    std::vector<std::string> calls;
    for (const ov::mfc::GdiCall& call : dc.Calls())
      if (call.name == "DrawFrameControl" || call.name == "Draw3dRect") calls.push_back(call.describe());
    const std::string box = std::to_string(value.left - 17) + "," + std::to_string(value.top - 1) + "," +
                            std::to_string(value.left - 3) + "," + std::to_string(value.bottom);
    std::vector<std::string> expected;
    if (on) expected.push_back("DrawFrameControl(" + box + ",2,1)");
    const std::string sized = std::to_string(value.left - 17) + "," + std::to_string(value.top - 1) + ",14," +
                              std::to_string(value.bottom - value.top + 1);
    expected.push_back("Draw3dRect(" + sized + "," + std::to_string(RGB(1, 2, 3)) + "," +
                       std::to_string(RGB(1, 2, 3)) + ")");
    EXPECT_EQ(calls, expected);

    grid_.SelectItem(check_);
    CWnd* browse = check_->GetInplaceButton();
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->IsWindowVisible() != FALSE, on);
  }
}

// Return presses the selected row's "..." button while it has the focus;
// anywhere else the key is left to the dialog.
TEST_F(InplaceControlsTest, ReturnOnTheRowsButtonPressesIt) {
  check_->SetFlags(xtpGridItemHasExpandButton);
  grid_.SelectItem(check_);
  CWnd* browse = check_->GetInplaceButton();
  ASSERT_NE(browse, nullptr);
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  browse->SetFocus();
  EXPECT_TRUE(pressInplaceButtonOnReturn(grid_, msg));
  EXPECT_EQ(check_->browses, 1);
  msg.wParam = VK_SPACE;
  EXPECT_FALSE(pressInplaceButtonOnReturn(grid_, msg));
  msg.wParam = VK_RETURN;
  grid_.GetGridView().SetFocus();
  EXPECT_FALSE(pressInplaceButtonOnReturn(grid_, msg));
  EXPECT_EQ(check_->browses, 1);
}

}  // namespace

// The frame grids' theme drawing rows into a memory bitmap: captions and
// boxes by indentation, the box only for switched-on groups, and grey
// text for read-only rows.
#include "frames/dialogs/GridTheme.h"

#include <gtest/gtest.h>

#include <string>

#include "frames/dialogs/ValueItems.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/win/SystemInfo.h"

namespace {

// A row that notes the text colour its value is drawn in.
class ProbeItem : public CXTPPropertyGridItem {
 public:
  using CXTPPropertyGridItem::CXTPPropertyGridItem;
  BOOL OnDrawItemValue(CDC& dc, CRect) override {
    valueColor = dc.GetTextColor();
    return FALSE;
  }
  COLORREF valueColor = 0;
};

// A row that is taller than the grid's rows when it is asked.
class TallItem : public CXTPPropertyGridItem {
 public:
  using CXTPPropertyGridItem::CXTPPropertyGridItem;
  void MeasureItem(MEASUREITEMSTRUCT* record) override {
    ++measured;
    record->itemHeight = 30;
  }
  int measured = 0;
};

class GridThemeTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    host_.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0);
    grid_.Create(CRect(0, 0, 300, 300), &host_, 101);
    theme_ = new COVHVAcadLikePropGridTheme(&grid_);
    grid_.SetCustomTheme(theme_);
    dc_.CreateCompatibleDC(nullptr);
    bitmap_.CreateCompatibleBitmap(&dc_, 300, 20);
    dc_.SelectObject(&bitmap_);
  }
  // The calls of one row drawn at the top of the bitmap.
  const std::vector<ov::mfc::GdiCall>& draw(CXTPPropertyGridItem* item) {
    dc_.ClearCalls();
    DRAWITEMSTRUCT record;
    record.hDC = dc_.GetSafeHdc();
    record.rcItem = CRect(0, 0, 300, 18);
    record.itemData = reinterpret_cast<ULONG_PTR>(item);
    theme_->DrawItem(&record);
    return dc_.Calls();
  }
  static const ov::mfc::GdiCall* find(const std::vector<ov::mfc::GdiCall>& calls, const std::string& name,
                                      const std::string& text = "") {
    for (const auto& c : calls)
      if (c.name == name && (text.empty() || c.text == text)) return &c;
    return nullptr;
  }

  CWnd host_;
  CXTPPropertyGrid grid_;
  COVHVAcadLikePropGridTheme* theme_ = nullptr;
  CDC dc_;
  CBitmap bitmap_;
};

TEST_F(GridThemeTest, CaptionAndBoxFollowTheIndentation) {
  CXTPPropertyGridItem* category = grid_.AddCategory("Design");
  CXTPPropertyGridItem* one = category->AddChildItem(new CXTPPropertyGridItem("Eins"));
  CXTPPropertyGridItem* two = one->AddChildItem(new CXTPPropertyGridItem("Zwei"));
  CXTPPropertyGridItem* three = two->AddChildItem(new CXTPPropertyGridItem("Drei"));
  three->AddChildItem(new CXTPPropertyGridItem("Vier"));
  ASSERT_EQ(three->GetIndent(), 3);
  const auto& calls = draw(three);
  const ov::mfc::GdiCall* caption = find(calls, "DrawText", "Drei");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->args[0], 45);  // 3 x 14 + 3
  const ov::mfc::GdiCall* box = find(calls, "Rectangle");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->args[0], 30);  // 2 + (3 - 1) x 14
  EXPECT_EQ(box->args[2] - box->args[0], 9);
  // Collapsed: a plus (two strokes); expanded: a minus.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "LineTo"; }), 5);
  three->Expand();
  const auto& open = draw(three);
  EXPECT_EQ(std::count_if(open.begin(), open.end(), [](const auto& c) { return c.name == "LineTo"; }), 4);
  // A category row: its caption from the gutter.
  const ov::mfc::GdiCall* title = find(draw(category), "DrawText", "Design");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->args[0], 14);
}

// The weight of the font selected last before the caption was drawn.
long long captionWeight(const std::vector<ov::mfc::GdiCall>& calls, const std::string& caption) {
  long long weight = -1;
  for (const auto& c : calls) {
    if (c.name == "SelectFont") weight = c.args[1];
    if (c.name == "DrawText" && c.text == caption) return weight;
  }
  return -2;
}

TEST_F(GridThemeTest, CategoryCaptionsAreBoldAndRowsReachTheTargetInOneCopy) {
  CXTPPropertyGridItem* category = grid_.AddCategory("Design");
  CXTPPropertyGridItem* row = category->AddChildItem(new CXTPPropertyGridItem("Layer", "0"));
  category->Expand();
  EXPECT_EQ(captionWeight(draw(category), "Design"), FW_BOLD);
  const auto& calls = draw(row);
  EXPECT_EQ(captionWeight(calls, "Layer"), FW_NORMAL);
  // Everything was drawn into the buffer, which then went onto the target
  // in one block over the row.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().describe(), "BitBlt(0,0,300,18,0,0," + std::to_string(SRCCOPY) + ")");
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "BitBlt"; }), 1);
  EXPECT_EQ(dc_.GetPixel(5, 5), static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)));   // gutter
  EXPECT_EQ(dc_.GetPixel(200, 5), static_cast<COLORREF>(GetSysColor(COLOR_WINDOW)));  // value
  EXPECT_EQ(dc_.GetPixel(150, 19), static_cast<COLORREF>(0));                         // below the row
}

TEST_F(GridThemeTest, SwitchedOffGroupsShowNoBoxAndReadOnlyRowsAreGrey) {
  CXTPPropertyGridItem* category = grid_.AddCategory("Allgemein");
  auto* border =
      static_cast<COVAcadItemBool*>(category->AddChildItem(new COVAcadItemBool("Rahmen", FALSE, nullptr)));
  border->AddChildItem(new CXTPPropertyGridItem("Abstand"));
  EXPECT_EQ(find(draw(border), "Rectangle"), nullptr);
  border->SetBool(TRUE);
  EXPECT_NE(find(draw(border), "Rectangle"), nullptr);

  auto* locked = static_cast<ProbeItem*>(category->AddChildItem(new ProbeItem("Einheit", "mm")));
  locked->SetReadOnly(TRUE);
  draw(locked);
  EXPECT_EQ(locked->valueColor, static_cast<COLORREF>(GetSysColor(COLOR_GRAYTEXT)));
  locked->SetReadOnly(FALSE);
  draw(locked);
  EXPECT_EQ(locked->valueColor, static_cast<COLORREF>(GetSysColor(COLOR_BTNTEXT)));
}

TEST_F(GridThemeTest, RowsMeasureThemselvesOnlyWhileTheViewHasVariableHeights) {
  CXTPPropertyGridItem* category = grid_.AddCategory("Allgemein");
  auto* tall = static_cast<TallItem*>(category->AddChildItem(new TallItem("Blattgröße")));
  CXTPPropertyGridItem* below = category->AddChildItem(new CXTPPropertyGridItem("Layer"));
  category->Expand();
  // The view without LBS_OWNERDRAWVARIABLE: no row is asked.
  EXPECT_EQ(below->GetValueRect().top, 2 * 18);
  EXPECT_EQ(tall->measured, 0);
  // As the frame dialogs build their grids.
  grid_.SetVariableItemsHeight(TRUE);
  EXPECT_EQ(below->GetValueRect().top, 18 + 30);
  EXPECT_GT(tall->measured, 0);
  // A request that names no row changes nothing.
  MEASUREITEMSTRUCT empty;
  empty.itemHeight = 18;
  theme_->MeasureItem(&empty);
  EXPECT_EQ(empty.itemHeight, 18u);
}

}  // namespace

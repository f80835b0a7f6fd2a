// Views made from their run-time class: they draw on every paint in the
// mapping mode of their scroll sizes, and go with their window.
#include "platform/mfc/View.h"

#include <algorithm>
#include <climits>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

// Draws a square of 25.4 mm (one inch) at the origin.
class InchView : public CScrollView {
  DECLARE_DYNCREATE(InchView)
 public:
  static int alive;
  static std::vector<int> paintedModes;
  InchView() { ++alive; }
  ~InchView() override { --alive; }
  void OnInitialUpdate() override {
    SetScrollSizes(MM_LOMETRIC, CSize(1000, 1000));
    CScrollView::OnInitialUpdate();
  }
  void OnDraw(CDC* dc) override {
    paintedModes.push_back(dc->GetMapMode());
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&red);
    dc->Rectangle(0, 0, 254, -254);
    dc->SelectObject(old);
  }
};
IMPLEMENT_DYNCREATE(InchView, CScrollView)
int InchView::alive = 0;
std::vector<int> InchView::paintedModes;

using ViewTest = MfcTest;

TEST_F(ViewTest, OnlyClassesDeclaredForDynamicCreationAreMadeFromTheirRuntimeClass) {
  CObject* made = RUNTIME_CLASS(InchView)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CScrollView)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(InchView));
  delete made;
  EXPECT_EQ(InchView::alive, 0);
  for (const CRuntimeClass* abstract :
       {RUNTIME_CLASS(CView), RUNTIME_CLASS(CScrollView), RUNTIME_CLASS(CWnd)})
    EXPECT_EQ(abstract->CreateObject(), nullptr) << abstract->m_lpszClassName;
}

TEST_F(ViewTest, AViewDrawsInItsMappingModeOnEveryPaintAndGoesWithItsWindow) {
  InchView::paintedModes.clear();
  CWnd parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  auto* view = static_cast<InchView*>(RUNTIME_CLASS(InchView)->CreateObject());
  ASSERT_TRUE(
      view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 160), &parent, 102));
  // The border becomes the sunken edge.
  EXPECT_EQ(view->GetStyle() & WS_BORDER, 0u);
  EXPECT_NE(view->GetExStyle() & WS_EX_CLIENTEDGE, 0u);

  view->SendMessage(WM_INITIALUPDATE);
  ov::mfc::paintPendingWindows();
  ASSERT_EQ(InchView::paintedModes, std::vector<int>{MM_LOMETRIC});
  // An inch at 96 pixels per inch, from the view's top-left corner downwards.
  const ov::mfc::Surface& surface = ov::mfc::windowSurface(view->m_hWnd);
  int right = INT_MIN, bottom = INT_MIN;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x)
      if (surface.pixel(x, y) == RGB(255, 0, 0)) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(right, 96, 2);
  EXPECT_NEAR(bottom, 96, 2);

  view->Invalidate();
  ov::mfc::paintPendingWindows();
  EXPECT_EQ(InchView::paintedModes.size(), 2u);

  EXPECT_EQ(InchView::alive, 1);
  parent.DestroyWindow();
  EXPECT_EQ(InchView::alive, 0);
}

}  // namespace

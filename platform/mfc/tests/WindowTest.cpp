#include "platform/mfc/Window.h"

#include <climits>

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/NativeControl.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/tests/MfcTestSupport.h"

namespace {

// A window that logs the messages it is sent.
class LoggingWnd : public CWnd {
 public:
  std::vector<std::string> log;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 1 || message >= 0xC000)
      log.push_back(std::to_string(message) + ":" + std::to_string(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    log.push_back("command " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
    return TRUE;
  }
};

// An edit that handles its own change notification: consumed or passed on.
class SelfNotifyingEdit : public CEdit {
 public:
  explicit SelfNotifyingEdit(bool passOn) : passOn_(passOn) {}
  int changes = 0;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
      ++changes;
      return passOn_ ? FALSE : TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
  }

 private:
  bool passOn_;
};

using WindowTest = MfcTest;

// A window that paints its background itself and colours its statics.
class PaintingWnd : public CWnd {
 public:
  PaintingWnd() { brush.CreateSolidBrush(RGB(1, 2, 3)); }
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override {
    asked.push_back(ctlColor);
    if (ctlColor == CTLCOLOR_EDIT) return CWnd::OnCtlColor(dc, control, ctlColor);
    controlAsking = control;
    dc->SetTextColor(RGB(200, 0, 0));
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  BOOL OnEraseBkgnd(CDC* dc) override {
    dc->SetPixel(3, 4, RGB(9, 8, 7));
    return TRUE;
  }
  CBrush brush;
  std::vector<UINT> asked;
  CWnd* controlAsking = nullptr;
};

TEST_F(WindowTest, TemporaryObjectsHaveTheControlsClass) {
  LoggingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Window", "p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  const HWND edit =
      ov::mfc::createControlWindow("Edit", "x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 5);
  const HWND combo = ov::mfc::createControlWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                                  CRect(0, 0, 10, 10), parent, 6);
  EXPECT_NE(dynamic_cast<CEdit*>(parent.GetDlgItem(5)), nullptr);
  EXPECT_NE(dynamic_cast<CComboBox*>(parent.GetDlgItem(6)), nullptr);
  EXPECT_TRUE(parent.GetDlgItem(5)->IsKindOf(RUNTIME_CLASS(CEdit)));
  EXPECT_FALSE(parent.GetDlgItem(5)->IsKindOf(RUNTIME_CLASS(CButton)));
  EXPECT_EQ(CWnd::FromHandle(edit), CWnd::FromHandle(edit));
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
  EXPECT_EQ(CWnd::FromHandle(combo)->GetParent(), &parent);

  CEdit attached;
  ASSERT_TRUE(attached.Attach(edit));
  EXPECT_EQ(CWnd::FromHandle(edit), &attached);
  EXPECT_FALSE(CEdit().Attach(edit));
  EXPECT_EQ(attached.Detach(), edit);
  EXPECT_TRUE(IsWindow(edit));  // detaching leaves the window
}

TEST_F(WindowTest, SubclassedControlsKeepTheirBehaviourAndSeeTheirNotificationsFirst) {
  for (const bool passOn : {false, true}) {
    LoggingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Window", "p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    const HWND hwnd =
        ov::mfc::createControlWindow("Edit", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 5);
    SelfNotifyingEdit edit(passOn);
    ASSERT_TRUE(edit.SubclassWindow(hwnd));
    edit.SetWindowText("new");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "new");
    EXPECT_EQ(edit.changes, 1);
    const std::vector<std::string> parentSaw =
        passOn ? std::vector<std::string>{"command 5/1024", "command 5/768"}
               : std::vector<std::string>{"command 5/1024"};
    EXPECT_EQ(parent.log, parentSaw);
    edit.DestroyWindow();
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
  }
}

TEST_F(WindowTest, PrivateAndRegisteredMessagesReachWindowProc) {
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "Window", "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  const UINT registered = RegisterWindowMessage("OV_TEST_MESSAGE");
  wnd.SendMessage(WM_APP + 1, 11);
  wnd.PostMessage(registered, 12);
  EXPECT_EQ(wnd.log.size(), 1u);  // the posted one waits for the loop
  PumpMessages();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{std::to_string(WM_APP + 1) + ":11",
                                               std::to_string(registered) + ":12"}));
}

TEST_F(WindowTest, ColourQuestionsAndBackgroundErasingReachTheirHandlers) {
  PaintingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "Window", "w", WS_POPUP, CRect(0, 0, 40, 40), nullptr, 0));
  CWnd label;
  ASSERT_TRUE(label.Create("Static", "x", WS_CHILD, CRect(0, 0, 10, 10), &wnd, 5));
  CBitmap surface;
  CDC screen;
  ASSERT_TRUE(surface.CreateCompatibleBitmap(nullptr, 20, 20));
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  screen.SelectObject(&surface);
  const LRESULT brush = wnd.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(screen.GetSafeHdc()),
                                        reinterpret_cast<LPARAM>(label.GetSafeHwnd()));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(wnd.brush.GetSafeHandle()));
  EXPECT_EQ(wnd.controlAsking, &label);
  EXPECT_EQ(screen.GetTextColor(), RGB(200, 0, 0));
  // An edit keeps the default colours: no brush of the window's.
  EXPECT_EQ(wnd.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(screen.GetSafeHdc()),
                            reinterpret_cast<LPARAM>(label.GetSafeHwnd())),
            0);
  EXPECT_EQ(wnd.asked, (std::vector<UINT>{CTLCOLOR_STATIC, CTLCOLOR_EDIT}));
  EXPECT_EQ(wnd.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen.GetSafeHdc())), TRUE);
  EXPECT_EQ(screen.GetPixel(3, 4), RGB(9, 8, 7));
}

TEST_F(WindowTest, ScreenCoordinatesAddUpTheParents) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, "Window", "t", WS_POPUP, CRect(100, 50, 400, 300), nullptr, 0));
  CButton button;
  ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 40), &top, 3));
  CRect r;
  button.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(110, 70, 160, 90));
  top.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 60, 40));
  button.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 50, 20));
}

TEST_F(WindowTest, FocusChangesNotifyBothEdits) {
  LoggingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Window", "p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CEdit a, b;
  ASSERT_TRUE(a.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
  ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2));
  a.SetFocus();
  b.SetFocus();
  EXPECT_EQ(parent.log, (std::vector<std::string>{"command 1/256", "command 1/512", "command 2/256"}));
  EXPECT_EQ(CWnd::GetFocus(), &b);
}

TEST_F(WindowTest, MessageBoxesGoThroughTheDriver) {
  driver_->box(IDNO);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "Window", "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(wnd.MessageBox("Replace?", "Question", MB_YESNO), IDNO);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Question: Replace? [Yes|No]"));
}

TEST_F(WindowTest, EdgesInsetTheClientAreaAndItsCoordinates) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, "Window", "t", WS_POPUP | WS_BORDER, CRect(100, 50, 400, 300), nullptr, 0));
  CRect r;
  top.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 300, 250));  // a top-level window's frame is not modelled
  struct Case {
    DWORD exStyle, style;
    int edge;
  };
  const Case cases[] = {{0, 0, 0},
                        {WS_EX_CLIENTEDGE, 0, 2},
                        {WS_EX_STATICEDGE, 0, 1},
                        {0, WS_BORDER, 1},
                        {WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0, 3},
                        {WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, WS_BORDER, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    CWnd child;
    ASSERT_TRUE(child.CreateEx(c.exStyle, "Window", "c", WS_CHILD | WS_VISIBLE | c.style,
                               CRect(10, 20, 60, 50), &top, 3));
    child.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 50 - 2 * c.edge, 30 - 2 * c.edge));
    CPoint p(0, 0);
    child.ClientToScreen(&p);
    EXPECT_EQ(p, CPoint(110 + c.edge, 70 + c.edge));
    child.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(110, 70, 160, 100));  // the window rectangle includes the edges
    child.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(-c.edge, -c.edge, 50 - c.edge, 30 - c.edge));
    // A grandchild sits in the child's client area.
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, "Window", "i", WS_CHILD | WS_VISIBLE, CRect(1, 2, 5, 6), &child, 4));
    inner.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(111 + c.edge, 72 + c.edge, 115 + c.edge, 76 + c.edge));
    EXPECT_EQ(child.GetExStyle(), c.exStyle);
  }
}

// A window that records what each paint was asked to cover.
class PaintRecordingWnd : public CWnd {
 public:
  std::vector<std::pair<CRect, BOOL>> paints;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    paints.emplace_back(CRect(dc.m_ps.rcPaint), dc.m_ps.fErase);
    return 0;
  }
};

TEST_F(WindowTest, InvalidatedRectanglesReachTheOverlappedDescendants) {
  PaintRecordingWnd top, overlapped, apart, grandchild, clipping, hidden;
  ASSERT_TRUE(top.CreateEx(0, "Window", "t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  ASSERT_TRUE(overlapped.CreateEx(WS_EX_CLIENTEDGE, "Window", "o", WS_CHILD | WS_VISIBLE,
                                  CRect(10, 10, 50, 50), &top, 1));
  ASSERT_TRUE(apart.CreateEx(0, "Window", "a", WS_CHILD | WS_VISIBLE, CRect(150, 150, 190, 190), &top, 2));
  ASSERT_TRUE(
      grandchild.CreateEx(0, "Window", "g", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &overlapped, 3));
  ASSERT_TRUE(clipping.CreateEx(0, "Window", "c", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 60, 100, 100), &top, 4));
  CWnd underClip;
  ASSERT_TRUE(underClip.CreateEx(0, "Window", "u", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &clipping, 5));
  ASSERT_TRUE(hidden.CreateEx(0, "Window", "h", WS_CHILD, CRect(0, 0, 100, 100), &top, 6));
  ov::mfc::paintPendingWindows();
  for (PaintRecordingWnd* w : {&top, &overlapped, &apart, &grandchild, &clipping, &hidden}) w->paints.clear();

  const CRect area(20, 20, 70, 70);
  top.InvalidateRect(&area, FALSE);
  ov::mfc::paintPendingWindows();
  ASSERT_EQ(top.paints.size(), 1u);
  EXPECT_EQ(top.paints[0].first, area);
  EXPECT_FALSE(top.paints[0].second);
  // The child's client area starts at (12,12) of the parent's (its edge is 2).
  ASSERT_EQ(overlapped.paints.size(), 1u);
  EXPECT_EQ(overlapped.paints[0].first, CRect(8, 8, 36, 36));
  EXPECT_FALSE(overlapped.paints[0].second);
  ASSERT_EQ(grandchild.paints.size(), 1u);
  EXPECT_EQ(grandchild.paints[0].first, CRect(8, 8, 10, 10));
  ASSERT_EQ(clipping.paints.size(), 1u);
  EXPECT_EQ(clipping.paints[0].first, CRect(20, 0, 70, 10));
  EXPECT_FALSE(ov::mfc::extrasOf(underClip.m_hWnd).needsPaint);  // WS_CLIPCHILDREN stops it
  EXPECT_TRUE(apart.paints.empty());
  EXPECT_TRUE(hidden.paints.empty());

  // Two rectangles before a paint: their union, erased when either asks.
  const CRect first(0, 0, 5, 5), second(100, 100, 120, 110);
  top.InvalidateRect(&first, FALSE);
  top.InvalidateRect(&second, TRUE);
  ov::mfc::paintPendingWindows();
  ASSERT_EQ(top.paints.size(), 2u);
  EXPECT_EQ(top.paints[1].first, CRect(0, 0, 120, 110));
  EXPECT_TRUE(top.paints[1].second);
  top.Invalidate(FALSE);
  ov::mfc::paintPendingWindows();
  ASSERT_EQ(top.paints.size(), 3u);
  EXPECT_EQ(top.paints[2].first, CRect(0, 0, 200, 200));
}

// A window at the ends of the coordinate range (moved there from a damaged
// setting) still invalidates and paints its children, and the class
// library's conversions end at the ends of the range instead of overflowing.
TEST_F(WindowTest, AWindowAtTheEndsOfTheRangeInvalidatesItsChildren) {
  for (const CPoint at : {CPoint(INT_MIN, INT_MIN), CPoint(INT_MAX, INT_MAX), CPoint(INT_MIN, INT_MAX),
                          CPoint(INT_MAX - 20, INT_MIN + 3)}) {
    PaintRecordingWnd top, child, grandchild;
    ASSERT_TRUE(top.CreateEx(0, "Window", "t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(WS_EX_CLIENTEDGE, "Window", "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50),
                               &top, 1));
    ASSERT_TRUE(grandchild.CreateEx(0, "Window", "g", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &child, 2));
    top.MoveWindow(at.x, at.y, 200, 200);
    top.Invalidate(TRUE);
    ov::mfc::paintPendingWindows();
    EXPECT_FALSE(top.paints.empty()) << at.x << "," << at.y;
    CRect r(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    child.ScreenToClient(&r);
    EXPECT_LE(r.left, r.right);
    child.ClientToScreen(&r);
    EXPECT_LE(r.top, r.bottom);
    CPoint p(INT_MAX, INT_MIN);
    grandchild.ScreenToClient(&p);
    grandchild.ClientToScreen(&p);
    top.MoveWindow(&r);
    top.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    top.CenterWindow();
    top.DestroyWindow();
  }
}

TEST_F(WindowTest, BitmapStaticsTakeTheSizeOfTheirBitmap) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, "Window", "t", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
  CStatic picture, text;
  ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 20, 30, 40), &top, 1));
  ASSERT_TRUE(text.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 20, 30, 40), &top, 2));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 158, 126));
  picture.SetBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
  text.SetBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
  CRect r;
  picture.GetWindowRect(&r);
  top.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 168, 146));
  text.GetWindowRect(&r);
  top.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 30, 40));  // only a bitmap static resizes

  // A bitmap static of a dialog resource names its bitmap in its text.
  ov::mfc::ResourceImage image;
  image.width = 7;
  image.height = 5;
  image.pixels.assign(35, RGB(1, 2, 3));
  ov::mfc::setBitmapResource(4711, image);
  CStatic named;
  ASSERT_TRUE(named.Create("#4711", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(1, 2, 3, 4), &top, 3));
  named.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 7, 5));
  EXPECT_NE(named.GetBitmap(), nullptr);
  ov::mfc::clearResources();
}

// Registering classes until the atom table is full leaves the process
// without free atoms: keep this the last test of the file.
TEST_F(WindowTest, RegisteredWindowClassesHaveGeneratedNamesUntilTheSystemRefuses) {
  const std::string plain = AfxRegisterWndClass(0);
  EXPECT_EQ(plain.rfind("Afx:", 0), 0u);
  EXPECT_EQ(plain.substr(plain.rfind(':')), ":0");
  EXPECT_STREQ(AfxRegisterWndClass(0), plain.c_str());  // registered once, the same name again
  CBrush black;
  black.CreateSolidBrush(RGB(0, 0, 0));
  const std::string withBrush =
      AfxRegisterWndClass(CS_HREDRAW, nullptr, static_cast<HBRUSH>(black.GetSafeHandle()));
  EXPECT_EQ(std::count(withBrush.begin(), withBrush.end(), ':'), 5);
  EXPECT_NE(withBrush.find(":2:00000000:"), std::string::npos);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, plain.c_str(), "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(GetClassNameOf(wnd.m_hWnd), plain);

  WNDCLASS wc;
  wc.lpfnWndProc = ::DefWindowProc;
  std::vector<std::string> names;
  for (int i = 0; i < 0x4000; ++i) {
    names.push_back("Filler" + std::to_string(i));
    wc.lpszClassName = names.back().c_str();
    if (!RegisterClass(&wc)) break;
  }
  EXPECT_THROW(AfxRegisterWndClass(CS_VREDRAW), CResourceException);
  EXPECT_STREQ(AfxRegisterWndClass(0), plain.c_str());  // what exists is still found
}

}  // namespace

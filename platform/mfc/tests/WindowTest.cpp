#include "platform/mfc/Window.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/NativeControl.h"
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

}  // namespace

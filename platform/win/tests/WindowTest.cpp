#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include "platform/win/WindowSizing.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

struct Recorder : WindowReceiver {
  std::vector<UINT> seen;
  LRESULT receiveMessage(HWND h, UINT m, WPARAM w, LPARAM l) override {
    seen.push_back(m);
    if (m == WM_USER + 1) return static_cast<LRESULT>(w + l);
    return DefWindowProc(h, m, w, l);
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void TearDown() override { ov::destroyAllWindows(); }
  // Outlives TearDown, which still sends WM_DESTROY to the windows left open.
  Recorder r;
};

TEST_F(WindowTest, SendReachesReceiverAndPostWaitsForThePump) {
  HWND h = CreateWindowFor(&r, "Test", "Caption", WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, 0);
  EXPECT_EQ(r.seen.front(), WM_CREATE);
  EXPECT_EQ(SendMessage(h, WM_USER + 1, 2, 3), 5);
  ASSERT_TRUE(PostMessage(h, WM_APP + 7, 0, 0));
  EXPECT_EQ(r.seen.back(), static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(QueuedMessageCount(), 1u);
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_EQ(r.seen.back(), static_cast<UINT>(WM_APP + 7));
  EXPECT_EQ(GetWindowTextString(h), "Caption");
}

TEST_F(WindowTest, BroadcastsReachEveryTopLevelWindowOnly) {
  Recorder second, child;
  HWND a = CreateWindowFor(&r, "Test", "a", 0, RECT{0, 0, 10, 10}, nullptr, 0);
  CreateWindowFor(&second, "Test", "b", 0, RECT{0, 0, 10, 10}, nullptr, 0);
  CreateWindowFor(&child, "Test", "c", WS_CHILD, RECT{0, 0, 5, 5}, a, 1);
  const UINT message = RegisterWindowMessage("OVAX_KBX_MESSAGE");
  EXPECT_EQ(SendMessage(HWND_BROADCAST, message, 5, 0), 0);
  EXPECT_EQ(r.seen.back(), message);
  EXPECT_EQ(second.seen.back(), message);
  EXPECT_NE(child.seen.back(), message);
  ov::destroyAllWindows();  // while the receivers live
}

TEST_F(WindowTest, MessageLoopEndsAtQuitOrEmptyQueue) {
  HWND h = CreateWindowFor(&r, "Test", "", 0, RECT{}, nullptr, 0);
  PostMessage(h, WM_USER, 0, 0);
  PostQuitMessage(3);
  PostMessage(h, WM_USER + 2, 0, 0);
  MSG m;
  int loops = 0;
  while (GetMessage(&m, nullptr, 0, 0)) {
    DispatchMessage(&m);
    ++loops;
  }
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));   // the one after WM_QUIT
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));  // empty: ends instead of waiting
}

TEST_F(WindowTest, ChildrenFocusAndDestruction) {
  Recorder parent, a, b;
  HWND p = CreateWindowFor(&parent, "Dlg", "", WS_VISIBLE, RECT{}, nullptr, 0);
  HWND ha = CreateWindowFor(&a, "Edit", "", WS_CHILD | WS_VISIBLE, RECT{}, p, 1001);
  HWND hb = CreateWindowFor(&b, "Button", "", WS_CHILD, RECT{}, p, 1002);
  EXPECT_EQ(GetDlgItem(p, 1002), hb);
  EXPECT_EQ(GetNextChild(p, nullptr), ha);
  EXPECT_EQ(GetNextChild(p, ha), hb);
  EXPECT_TRUE(IsWindowVisible(ha));
  EXPECT_FALSE(IsWindowVisible(hb));
  SetFocus(ha);
  SetFocus(hb);
  EXPECT_EQ(a.seen.back(), WM_KILLFOCUS);
  EXPECT_EQ(b.seen.back(), WM_SETFOCUS);
  EXPECT_FALSE(EnableWindow(ha, FALSE));
  EXPECT_FALSE(IsWindowEnabled(ha));
  PostMessage(ha, WM_USER, 0, 0);
  DestroyWindow(p);
  EXPECT_FALSE(IsWindow(ha));
  EXPECT_EQ(a.seen.back(), WM_DESTROY);
  EXPECT_EQ(QueuedMessageCount(), 0u);
  EXPECT_EQ(GetFocus(), nullptr);
}

// A window that is disabled while it has the focus gives it up, as the real
// system does, so a field left by disabling hears its kill-focus then and
// never later; disabling another window leaves the focus where it is.
TEST_F(WindowTest, ADisabledWindowGivesUpTheFocus) {
  Recorder parent, a, b;
  HWND p = CreateWindowFor(&parent, "Dlg", "", WS_VISIBLE, RECT{}, nullptr, 0);
  HWND ha = CreateWindowFor(&a, "Edit", "", WS_CHILD | WS_VISIBLE, RECT{}, p, 1001);
  HWND hb = CreateWindowFor(&b, "Edit", "", WS_CHILD | WS_VISIBLE, RECT{}, p, 1002);
  SetFocus(ha);
  EnableWindow(hb, FALSE);
  EXPECT_EQ(GetFocus(), ha);
  a.seen.clear();
  EnableWindow(ha, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(a.seen, (std::vector<UINT>{WM_KILLFOCUS, WM_ENABLE}));
  a.seen.clear();
  EnableWindow(hb, TRUE);
  SetFocus(hb);
  EXPECT_TRUE(std::find(a.seen.begin(), a.seen.end(), static_cast<UINT>(WM_KILLFOCUS)) == a.seen.end());
  DestroyWindow(p);
}

TEST_F(WindowTest, ThePointFindsTheTopmostVisibleChildUnderIt) {
  Recorder parent, a, b, hidden;
  HWND p = CreateWindowFor(&parent, "Dlg", "", WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0);
  HWND ha = CreateWindowFor(&a, "Static", "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, p, 1);
  HWND hb = CreateWindowFor(&b, "Static", "", WS_CHILD | WS_VISIBLE, RECT{40, 40, 90, 90}, p, 2);
  HWND hh = CreateWindowFor(&hidden, "Static", "", WS_CHILD, RECT{0, 0, 100, 100}, p, 3);
  EXPECT_EQ(ChildWindowFromPointEx(p, POINT{20, 20}, CWP_SKIPINVISIBLE), ha);
  EXPECT_EQ(ChildWindowFromPointEx(p, POINT{50, 50}, CWP_SKIPINVISIBLE), hb);  // the later one on top
  EXPECT_EQ(ChildWindowFromPointEx(p, POINT{95, 5}, CWP_SKIPINVISIBLE), p);
  EXPECT_EQ(ChildWindowFromPointEx(p, POINT{95, 5}, CWP_ALL), hh);
  EXPECT_EQ(ChildWindowFromPointEx(p, POINT{150, 5}, CWP_ALL), nullptr);
  DestroyWindow(p);
}

TEST_F(WindowTest, PlacementReadsBackWhatWasSet) {
  HWND h = CreateWindowFor(&r, "Dlg", "", 0, RECT{10, 20, 330, 260}, nullptr, 0);
  WINDOWPLACEMENT p;
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_EQ(sizeof(WINDOWPLACEMENT), 44u);
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));  // the restored state, hidden or not
  EXPECT_EQ(p.rcNormalPosition.left, 10);
  EXPECT_EQ(p.rcNormalPosition.bottom, 260);
  p.rcNormalPosition = RECT{100, 50, 900, 650};
  p.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(h, &p));
  RECT rect;
  GetWindowRect(h, &rect);
  EXPECT_EQ(rect.right - rect.left, 800);
  EXPECT_EQ(rect.top, 50);
  EXPECT_TRUE(IsWindowVisible(h));
  // A record of another length is refused.
  p.length = 40;
  EXPECT_FALSE(SetWindowPlacement(h, &p));
  EXPECT_FALSE(GetWindowPlacement(h, &p));
}

TEST_F(WindowTest, RegisteredMessagesAndFindWindow) {
  const UINT m1 = RegisterWindowMessage("OV_Refresh");
  EXPECT_GE(m1, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("ov_refresh"), m1);
  EXPECT_NE(RegisterWindowMessage("Other"), m1);
  static std::vector<UINT> procSeen;
  WNDCLASS wc;
  wc.lpszClassName = "Listener";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    procSeen.push_back(m);
    return DefWindowProc(h, m, w, l);
  };
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND h = CreateWindowEx(0, "Listener", "Hand-off", 0, 0, 0, 1, 1, nullptr, 0, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(FindWindow("LISTENER", nullptr), h);
  EXPECT_EQ(FindWindow(nullptr, "Hand-off"), h);
  EXPECT_EQ(FindWindow("Listener", "other"), nullptr);
  PostMessage(h, 0x700, 0, 0);
  PumpMessages();
  EXPECT_EQ(procSeen.back(), 0x700u);
}

// A program that stands for another thread: its window carries that
// thread's id, its step runs when the host waits, and a hook on that thread
// sees (and may change) only the messages its windows take.
TEST_F(WindowTest, AnotherThreadRunsWhileTheHostWaitsAndItsHookSeesItsMessages) {
  static std::vector<UINT> hooked;
  hooked.clear();
  HWND host = CreateWindowFor(&r, "Host", "", 0, RECT{}, nullptr, 0);
  HWND other = CreateWindowFor(&r, "Other", "", 0, RECT{}, nullptr, 0);
  ov::setWindowThread(other, 77);
  EXPECT_EQ(GetWindowThreadProcessId(other, nullptr), 77u);
  EXPECT_EQ(GetWindowThreadProcessId(host, nullptr), GetCurrentThreadId());
  EXPECT_EQ(SetWindowsHookEx(
                WH_GETMESSAGE, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr, 99),
            nullptr)
      << "a thread without windows";
  HHOOK hook = SetWindowsHookEx(
      WH_GETMESSAGE,
      [](int code, WPARAM, LPARAM l) -> LRESULT {
        MSG* m = reinterpret_cast<MSG*>(l);
        hooked.push_back(m->message);
        if (code == HC_ACTION && m->message == WM_CLOSE) m->message = WM_NULL;
        return 0;
      },
      nullptr, 77);
  ASSERT_NE(hook, nullptr);
  int steps = 0;
  const int thread = ov::addOtherThread([&] {
    ++steps;
    PostMessage(other, WM_CLOSE, 0, 0);
    MSG m;
    while (PeekMessage(&m, other, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    PostMessage(host, WM_USER + 5, 0, 0);
  });
  MSG m;
  ASSERT_TRUE(GetMessage(&m, host, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 5);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(hooked, std::vector<UINT>{WM_CLOSE})
      << "the host's own message passes no hook of the other thread";
  EXPECT_TRUE(IsWindow(other)) << "the hook turned the close into nothing";
  ov::removeOtherThread(thread);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_FALSE(UnhookWindowsHookEx(hook));

  // A timer keeps a wait going; without one the wait ends.
  EXPECT_EQ(SetTimer(host, 3, 500, nullptr), 3u);
  ASSERT_TRUE(GetMessage(&m, host, 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_TRUE(KillTimer(host, 3));
  EXPECT_FALSE(GetMessage(&m, host, 0, 0));
}

TEST_F(WindowTest, TopLevelWindowsKeepAZOrder) {
  HWND a = CreateWindowFor(&r, "A", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
  HWND b = CreateWindowFor(&r, "B", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
  HWND c = CreateWindowFor(&r, "C", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b) << "the newest on top";
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  ASSERT_TRUE(SetWindowPos(c, a, 5, 5, 1, 1, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  RECT rect;
  GetWindowRect(c, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 10) << "neither moved nor sized";
  DestroyWindow(a);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
}

// A child's rectangle is on the screen, as the real system answers it: its
// place in the parent's client area moved by the parents' places and edges,
// which a move of a parent carries along. A point a child's client area maps
// to the screen lies at the same offset inside that rectangle.
TEST_F(WindowTest, AChildsWindowRectIsInScreenCoordinates) {
  const HWND top = CreateWindowFor(&r, "Dlg", "", WS_VISIBLE, RECT{100, 50, 500, 450}, nullptr, 0);
  const HWND page =
      CreateWindowFor(&r, "Page", "", WS_VISIBLE | WS_CHILD | WS_BORDER, RECT{10, 20, 310, 320}, top, 1);
  const HWND child = CreateWindowFor(&r, "Edit", "", WS_VISIBLE | WS_CHILD, RECT{5, 6, 65, 26}, page, 2);
  const auto rectOf = [](HWND h) {
    RECT rect{};
    EXPECT_TRUE(GetWindowRect(h, &rect));
    return std::vector<int>{rect.left, rect.top, rect.right, rect.bottom};
  };
  // By hand: 100 + 10 + 1 (the page's border) + 5, and so on.
  EXPECT_EQ(rectOf(top), (std::vector<int>{100, 50, 500, 450}));
  EXPECT_EQ(rectOf(page), (std::vector<int>{110, 70, 410, 370}));
  EXPECT_EQ(rectOf(child), (std::vector<int>{116, 77, 176, 97}));
  ASSERT_TRUE(MoveWindow(top, -40, 300, 400, 400, TRUE));
  EXPECT_EQ(rectOf(child), (std::vector<int>{-24, 327, 36, 347}));
  POINT corner{0, 0};
  ASSERT_TRUE(ClientToScreen(child, &corner));
  EXPECT_EQ(corner.x, -24);
  EXPECT_EQ(corner.y, 327);
  // Far out at the ends of the coordinate range the rectangle ends there.
  ASSERT_TRUE(MoveWindow(top, INT_MAX - 8, INT_MIN, 400, 400, TRUE));
  EXPECT_EQ(rectOf(child), (std::vector<int>{INT_MAX, INT_MIN + 27, INT_MAX, INT_MIN + 47}));
}

// A window that can grow from 50 x 40 to 300 pixels wide and keeps its height.
struct Limited : Recorder {
  LRESULT receiveMessage(HWND h, UINT m, WPARAM w, LPARAM l) override {
    if (m != WM_GETMINMAXINFO) return Recorder::receiveMessage(h, m, w, l);
    seen.push_back(m);
    auto* info = reinterpret_cast<LPMINMAXINFO>(l);
    EXPECT_GT(info->ptMaxTrackSize.x, 1000);  // the defaults bound nothing
    info->ptMinTrackSize = POINT{50, 40};
    info->ptMaxTrackSize = POINT{300, 40};
    return 0;
  }
};

TEST_F(WindowTest, AWindowMovedToTheEndsOfTheCoordinateRangeEndsThere) {
  Recorder plain;
  const HWND w = CreateWindowFor(&plain, "Test", "w", 0, RECT{0, 0, 100, 40}, nullptr, 0);
  struct Case {
    int x, y;
    RECT kept;
  } const cases[] = {{INT_MAX, INT_MIN, {INT_MAX, INT_MIN, INT_MAX, INT_MIN + 40}},
                     {INT_MAX - 60, INT_MAX - 10, {INT_MAX - 60, INT_MAX - 10, INT_MAX, INT_MAX}},
                     {-30, 7, {-30, 7, 70, 47}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(MoveWindow(w, c.x, c.y, 100, 40, TRUE));
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, c.kept.left) << c.x;
    EXPECT_EQ(r.top, c.kept.top) << c.x;
    EXPECT_EQ(r.right, c.kept.right) << c.x;
    EXPECT_EQ(r.bottom, c.kept.bottom) << c.x;
  }
  DestroyWindow(w);
}

// Placements, moves and conversions at the ends of the coordinate range (a
// placement record or a position from a damaged settings file) end there:
// every rectangle read back is ordered, and a point converted to a client
// area and back is where it was whenever that is within range.
TEST_F(WindowTest, PlacementsAndConversionsAtTheEndsOfTheRangeEndThere) {
  const HWND top = CreateWindowFor(&r, "Test", "top", WS_VISIBLE, RECT{0, 0, 100, 40}, nullptr, 0);
  const HWND child =
      CreateWindowFor(&r, "Edit", "", WS_VISIBLE | WS_CHILD | WS_BORDER, RECT{5, 6, 65, 26}, top, 1);
  struct Case {
    RECT normal;
    RECT kept;
  } const cases[] = {
      // A size is an int: the widest window is INT_MAX pixels wide.
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, -1, -1}},
      {{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
      {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {{INT_MAX - 5, 0, INT_MAX, 30}, {INT_MAX - 5, 0, INT_MAX, 30}},
      {{10, 20, 110, 60}, {10, 20, 110, 60}},
  };
  for (const Case& c : cases) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.ptMinPosition = POINT{c.normal.left, c.normal.top};
    placement.ptMaxPosition = POINT{c.normal.right, c.normal.bottom};
    placement.rcNormalPosition = c.normal;
    ASSERT_TRUE(SetWindowPlacement(top, &placement));
    RECT got;
    ASSERT_TRUE(GetWindowRect(top, &got));
    EXPECT_EQ((std::vector<int>{got.left, got.top, got.right, got.bottom}),
              (std::vector<int>{c.kept.left, c.kept.top, c.kept.right, c.kept.bottom}))
        << c.normal.left << "," << c.normal.top;
    ASSERT_TRUE(GetWindowRect(child, &got));
    EXPECT_LE(got.left, got.right);
    EXPECT_LE(got.top, got.bottom);
    RECT client;
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_GE(client.right, 0);
    // Every point of the range, and the ends themselves, convert without
    // overflowing; a point that stays in range comes back as it was.
    for (const POINT p : {POINT{INT_MIN, INT_MIN}, POINT{INT_MAX, INT_MAX}, POINT{0, 0}, POINT{-7, 9}}) {
      for (const HWND h : {top, child}) {
        POINT q = p;
        ASSERT_TRUE(ScreenToClient(h, &q));
        POINT back = q;
        ASSERT_TRUE(ClientToScreen(h, &back));
        const bool exact = q.x != INT_MIN && q.x != INT_MAX && q.y != INT_MIN && q.y != INT_MAX;
        if (exact) {
          EXPECT_EQ(back.x, p.x) << p.x;
          EXPECT_EQ(back.y, p.y) << p.y;
        }
      }
    }
    // Moves by SetWindowPos from there, with and without a size.
    ASSERT_TRUE(SetWindowPos(top, nullptr, INT_MAX, INT_MIN, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, INT_MAX, INT_MAX, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(GetWindowRect(top, &got));
    EXPECT_EQ((std::vector<int>{got.left, got.top, got.right, got.bottom}),
              (std::vector<int>{INT_MAX, INT_MIN, INT_MAX, -1}));
  }
}

TEST_F(WindowTest, AWindowWithASizingFrameIsSizedWithinItsTrackingSizes) {
  Limited framed, plain;
  const HWND a = CreateWindowFor(&framed, "Test", "a", WS_THICKFRAME, RECT{0, 0, 100, 40}, nullptr, 0);
  const HWND b = CreateWindowFor(&plain, "Test", "b", 0, RECT{0, 0, 100, 40}, nullptr, 0);
  struct Case {
    int width, height, keptWidth, keptHeight;
  } const cases[] = {{10, 10, 50, 40}, {120, 90, 120, 40}, {500, 40, 300, 40}};
  for (const Case& c : cases) {
    RECT r;
    ASSERT_TRUE(MoveWindow(a, 5, 6, c.width, c.height, TRUE));
    ASSERT_TRUE(GetWindowRect(a, &r));
    EXPECT_EQ(r.right - r.left, c.keptWidth) << c.width;
    EXPECT_EQ(r.bottom - r.top, c.keptHeight) << c.height;
    ASSERT_TRUE(SetWindowPos(a, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(GetWindowRect(a, &r));
    EXPECT_EQ(r.right - r.left, c.keptWidth) << c.width;
    EXPECT_EQ(r.bottom - r.top, c.keptHeight) << c.height;
    // A window without a sizing frame takes any size and is not asked.
    ASSERT_TRUE(MoveWindow(b, 0, 0, c.width, c.height, TRUE));
    ASSERT_TRUE(GetWindowRect(b, &r));
    EXPECT_EQ(r.right - r.left, c.width);
  }
  EXPECT_EQ(std::count(plain.seen.begin(), plain.seen.end(), WM_GETMINMAXINFO), 0);
  // Only a move leaves the size alone and asks nothing.
  const auto asked = std::count(framed.seen.begin(), framed.seen.end(), WM_GETMINMAXINFO);
  ASSERT_TRUE(SetWindowPos(a, nullptr, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(std::count(framed.seen.begin(), framed.seen.end(), WM_GETMINMAXINFO), asked);
  DestroyWindow(a);
  DestroyWindow(b);
}

// Showing or hiding a window, by ShowWindow or by SetWindowPos, sends the
// position-change pair with the show or hide flag; a show of a window that
// is already visible sends nothing.
TEST_F(WindowTest, ShowingAWindowSendsThePositionChangePairWithTheShowFlag) {
  struct PosRecorder : WindowReceiver {
    std::vector<std::pair<UINT, UINT>> seen;  // message, SWP flags
    LRESULT receiveMessage(HWND h, UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_WINDOWPOSCHANGING || m == WM_WINDOWPOSCHANGED)
        seen.emplace_back(m, reinterpret_cast<const WINDOWPOS*>(l)->flags);
      if (m == WM_SHOWWINDOW) seen.emplace_back(m, static_cast<UINT>(w));
      return DefWindowProc(h, m, w, l);
    }
  } rec;
  HWND h = CreateWindowFor(&rec, "Test", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
  ShowWindow(h, SW_SHOW);
  ASSERT_EQ(rec.seen.size(), 3u);
  EXPECT_EQ(rec.seen[0].first, WM_WINDOWPOSCHANGING);
  EXPECT_EQ(rec.seen[1], std::make_pair(WM_SHOWWINDOW, static_cast<UINT>(TRUE)));
  EXPECT_EQ(rec.seen[2].first, WM_WINDOWPOSCHANGED);
  EXPECT_TRUE(rec.seen[2].second & SWP_SHOWWINDOW);
  rec.seen.clear();
  ShowWindow(h, SW_SHOW);
  EXPECT_TRUE(rec.seen.empty());
  SetWindowPos(h, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  ASSERT_EQ(rec.seen.size(), 3u);
  EXPECT_TRUE(rec.seen[2].second & SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(h));
  rec.seen.clear();
  SetWindowPos(h, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(rec.seen.size(), 2u);
  EXPECT_FALSE(rec.seen[1].second & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  DestroyWindow(h);
}

}  // namespace

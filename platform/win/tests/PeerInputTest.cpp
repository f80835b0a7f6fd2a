// Simulated programs started from peer files, the state of their
// user-interface threads, the foreground window and keyboard input.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Transcript.h"
#include "platform/win/Error.h"
#include "platform/win/GuiThreads.h"
#include "platform/win/Input.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Process.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

// Simulated program whose answers the test steers from outside: it keeps a shared pointer to the
// object and changes idle while the process runs. The timeout given to waitForInputIdle is
// ignored, so a wait of 60000 is answered at once.
struct FakePeer : PeerProcess {
  DWORD idle = 0;
  bool alive = true;
  DWORD waitForInputIdle(DWORD) override { return idle; }
  bool running() const override { return alive; }
  // The exit code is dropped here, so the 3 that GetExitCodeProcess reports after TerminateProcess
  // has to be kept outside the peer.
  void terminate(DWORD) override { alive = false; }
};

class PeerInputTest : public ::testing::Test {
 protected:
  // Registered programs, windows, the foreground lock and Caps Lock outlive a test, so they are
  // put back here, also after a failed ASSERT. Thread states and input sinks are dropped by the
  // tests that set them.
  void TearDown() override {
    unregisterPeerProgram("Fake");
    destroyAllWindows();
    lockForeground(nullptr);
    setCapsLock(false);
  }
  test::ScratchFolder dir_;
};

TEST_F(PeerInputTest, APeerFileRunsItsRegisteredSimulation) {
  test::writeBytes(dir_ / "fake.exe", "OV-PEER Fake 1.0 quiet\n");  // not executable
  std::shared_ptr<FakePeer> peer;
  PeerStart seen;
  // Registered as fake, written as Fake in the file and removed as Fake: upper and lower case do
  // not matter. The start data is copied into seen because it is checked after CreateProcess has
  // returned.
  registerPeerProgram("fake", [&](const PeerStart& start) {
    seen = start;
    peer = std::make_shared<FakePeer>();
    return peer;
  });
  transcript().clear();
  STARTUPINFO si;
  PROCESS_INFORMATION pi;
  const std::string line = "\"" + (dir_ / "fake.exe") + "\" one";
  ASSERT_TRUE(CreateProcess(nullptr, line.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(seen.args, std::vector<std::string>{"one"});
  EXPECT_TRUE(seen.file.has("quiet"));
  EXPECT_EQ(pi.dwProcessId, seen.processId);
  EXPECT_EQ(pi.dwThreadId, seen.threadId);
  EXPECT_EQ(transcript().texts(TranscriptKind::Shell).size(), 1u);

  peer->idle = WAIT_TIMEOUT;
  EXPECT_EQ(WaitForInputIdle(pi.hProcess, 60000), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 3));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  unregisterPeerProgram("Fake");
  EXPECT_FALSE(CreateProcess(nullptr, line.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
}

TEST_F(PeerInputTest, ThreadStateForegroundAndTabOrder) {
  const RECT r{0, 0, 100, 100};
  HWND mine = CreateWindowFor(nullptr, "Host", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r, nullptr, 0);
  HWND theirs = CreateWindowFor(nullptr, "Peer", "peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r, nullptr, 0);
  setWindowThread(theirs, 77);
  setThreadProcess(77, 70);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(theirs, &pid), 77u);
  EXPECT_EQ(pid, 70u);

  GUITHREADINFO info;
  EXPECT_FALSE(GetGUIThreadInfo(77, &info));
  setGuiThreadState(77, {theirs, theirs, nullptr, 0});
  ASSERT_TRUE(GetGUIThreadInfo(77, &info));
  EXPECT_EQ(info.hwndFocus, theirs);
  EXPECT_EQ(info.hwndCaret, nullptr);
  guiThreadState(77)->refusedWith = ERROR_ACCESS_DENIED;
  EXPECT_FALSE(GetGUIThreadInfo(77, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  EXPECT_TRUE(SetForegroundWindow(theirs));
  EXPECT_EQ(GetForegroundWindow(), theirs);
  // Locking does two things: it moves the foreground from theirs to mine and makes the next
  // request for theirs fail.
  lockForeground(mine);
  EXPECT_FALSE(SetForegroundWindow(theirs));
  EXPECT_EQ(GetForegroundWindow(), mine);

  // Tab order: visible, enabled tab stops in creation order, wrapping.
  HWND a = CreateWindowFor(nullptr, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, mine, 1);
  // Has no WS_TABSTOP, so the walk goes from a straight to c.
  CreateWindowFor(nullptr, "Static", "", WS_CHILD | WS_VISIBLE, r, mine, 2);
  HWND c = CreateWindowFor(nullptr, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, mine, 3);
  EXPECT_EQ(GetNextDlgTabItem(mine, a, FALSE), c);
  EXPECT_EQ(GetNextDlgTabItem(mine, c, FALSE), a);
  EXPECT_EQ(GetNextDlgTabItem(mine, a, TRUE), c);
  setThreadProcess(77, 0);
  forgetGuiThread(77);
}

TEST_F(PeerInputTest, KeysGoToTheForegroundThreadAndCapsLockToggles) {
  const RECT r{0, 0, 100, 100};
  HWND theirs = CreateWindowFor(nullptr, "Peer", "peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r, nullptr, 0);
  setWindowThread(theirs, 78);
  std::vector<WORD> got;
  // Above the four keys of the first batch, so the sink takes them all; it is captured by
  // reference, so the later change to 5 takes effect.
  int refuseAfter = 100;
  setThreadInputSink(78, [&](const KEYBDINPUT& k) {
    if (static_cast<int>(got.size()) >= refuseAfter) return false;
    got.push_back(k.wVk);
    return true;
  });
  ASSERT_TRUE(SetForegroundWindow(theirs));
  INPUT keys[4];
  keys[0].ki.wVk = VK_CAPITAL;
  keys[1].ki.wVk = VK_CAPITAL;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  keys[2].ki.wVk = 'F';
  keys[3].ki.wVk = 'F';
  keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  transcript().clear();
  EXPECT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
  EXPECT_EQ(got, (std::vector<WORD>{VK_CAPITAL, VK_CAPITAL, 'F', 'F'}));
  // Bit 0 is the toggle state: one press and release turns Caps Lock from off to on.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  EXPECT_EQ(transcript().texts(TranscriptKind::Call),
            (std::vector<std::string>{"SendInput Caps Lock down", "SendInput Caps Lock up",
                                      "SendInput F down", "SendInput F up"}));
  // Four keys are already in got, so the sink takes one more and refuses the next; SendInput stops
  // there and returns 1.
  refuseAfter = 5;
  EXPECT_EQ(SendInput(4, keys, sizeof(INPUT)), 1u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The sink refers to locals of this test, so it must go before they do.
  removeThreadInputSink(78);
}

}  // namespace
}  // namespace ov

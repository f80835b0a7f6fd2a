// The small services: system colours and metrics, names, environment, time,
// GUIDs and the clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Error.h"
#include "platform/win/Guid.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Time.h"

namespace ov {
namespace {

TEST(SystemInfo, ClassicColoursAndFixedMetrics) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(999), 0u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(12345), 0);
}

TEST(SystemInfo, NamesWithTheirSizeRules) {
  setUserName("Gärtner");
  char buf[32];
  DWORD size = sizeof buf;
  ASSERT_TRUE(GetUserName(buf, &size));
  EXPECT_STREQ(buf, "Gärtner");
  EXPECT_EQ(size, std::strlen("Gärtner") + 1);  // with the NUL
  size = 3;
  EXPECT_FALSE(GetUserName(buf, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, std::strlen("Gärtner") + 1);

  setComputerName("PLOTTER");
  size = sizeof buf;
  ASSERT_TRUE(GetComputerName(buf, &size));
  EXPECT_EQ(size, 7u);  // without the NUL
  size = 7;
  EXPECT_FALSE(GetComputerName(buf, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(size, 8u);
  setUserName("user");
  setComputerName("OVHOST");
}

TEST(SystemInfo, EnvironmentVariablesIgnoreCase) {
  ::setenv("OV_BLOCK_FOLDER", "/lib/blocks", 1);
  char buf[64];
  EXPECT_EQ(GetEnvironmentVariable("ov_block_folder", buf, sizeof buf), 11u);
  EXPECT_STREQ(buf, "/lib/blocks");
  EXPECT_EQ(GetEnvironmentVariable("OV_BLOCK_FOLDER", buf, 4), 12u);  // the size needed
  EXPECT_EQ(GetEnvironmentVariable("OV_NOT_SET_ANYWHERE", buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  ::unsetenv("OV_BLOCK_FOLDER");
}

TEST(Time, ComesFromTheServicesAndSleepMovesTheTickCount) {
  // 2026-12-14 23:30:05.250 UTC, a Monday; local time one hour ahead.
  services().setFixedTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(1797291005250LL)));
  services().setUtcOffsetMinutes(60);
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(utc.wYear, 2026);
  EXPECT_EQ(utc.wDay, 14);
  EXPECT_EQ(utc.wHour, 23);
  EXPECT_EQ(utc.wDayOfWeek, 1);
  EXPECT_EQ(utc.wMilliseconds, 250);
  EXPECT_EQ(local.wDay, 15);
  EXPECT_EQ(local.wHour, 0);
  EXPECT_EQ(local.wMinute, 30);
  EXPECT_EQ(local.wDayOfWeek, 2);
  char date[9];
  EXPECT_STREQ(_strdate(date), "12/15/26");  // the local day, not the UTC one

  transcript().clear();
  const DWORD before = GetTickCount();
  EXPECT_EQ(GetTickCount(), before);  // a pinned clock stands still
  Sleep(250);
  EXPECT_EQ(GetTickCount() - before, 250u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "Sleep 250"));
  services().reset();
}

TEST(Guid, TextFormsOfTheServicesGuids) {
  services().setGuidSource([] {
    Guid g;
    for (int i = 0; i < 16; ++i) g[i] = static_cast<std::uint8_t>(0x10 + i);
    return g;
  });
  GUID g;
  ASSERT_EQ(CoCreateGuid(&g), S_OK);
  EXPECT_EQ(g.Data1, 0x13121110u);
  char text[39];
  EXPECT_EQ(StringFromGUID2(g, text, 38), 0);  // no room for the NUL
  EXPECT_EQ(StringFromGUID2(g, text, sizeof text), 39);
  EXPECT_STREQ(text, "{13121110-1514-1716-1819-1A1B1C1D1E1F}");
  UUID u;
  ASSERT_EQ(UuidCreate(&u), RPC_S_OK);
  EXPECT_EQ(u, g);
  char* plain = nullptr;
  ASSERT_EQ(UuidToString(&u, &plain), RPC_S_OK);
  EXPECT_STREQ(plain, "13121110-1514-1716-1819-1a1b1c1d1e1f");
  RpcStringFree(&plain);
  EXPECT_EQ(plain, nullptr);
  EXPECT_EQ(fromGUID(toGUID(services().newGuid())), services().newGuid());
  services().reset();
}

TEST(Clipboard, TextGoesThroughGlobalMemory) {
  clearClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // open already
  ASSERT_TRUE(EmptyClipboard());
  const char text[] = "12,5";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_TRUE(CloseClipboard());

  EXPECT_EQ(clipboardText(), "12,5");
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);  // the same text here
  ASSERT_NE(wide, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(wide)), "12,5");
  GlobalUnlock(wide);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x99)), nullptr);  // not a block
  CloseClipboard();

  setClipboardText("Maß");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(clipboardText(), "Maß");
  clearClipboard();
  EXPECT_FALSE(clipboardText());
}

}  // namespace
}  // namespace ov

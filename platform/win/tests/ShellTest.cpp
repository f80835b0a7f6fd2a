#include "platform/win/Shell.h"

#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transcript().clear();
    test::writeBytes(dir / "help.chm", "chm");
    test::writeBytes(dir / "plan.pdf", "pdf");
  }
  void TearDown() override { destroyAllWindows(); }
  test::ScratchFolder dir;
};

TEST_F(ShellTest, OpenIsRecordedNotPerformed) {
  const auto answer = [](HINSTANCE h) { return reinterpret_cast<INT_PTR>(h); };
  EXPECT_GT(answer(ShellExecute(nullptr, "open", (dir / "PLAN.pdf").c_str(), nullptr, nullptr, SW_SHOW)), 32);
  EXPECT_GT(answer(ShellExecute(nullptr, nullptr, "https://example.org/a?b", nullptr, nullptr, SW_SHOW)), 32);
  EXPECT_GT(answer(ShellExecute(nullptr, "open", "plan.pdf", "/p", dir.path().c_str(), SW_SHOW)), 32);
  EXPECT_EQ(answer(ShellExecute(nullptr, "open", (dir / "missing.pdf").c_str(), nullptr, nullptr, SW_SHOW)),
            SE_ERR_FNF);
  EXPECT_EQ(transcript().texts(TranscriptKind::Shell),
            (std::vector<std::string>{"open " + (dir / "PLAN.pdf"), "open https://example.org/a?b",
                                      "open plan.pdf /p in " + dir.path(), "open " + (dir / "missing.pdf")}));
}

TEST_F(ShellTest, HtmlHelpOpensAWindowOnlyForAnExistingFile) {
  const std::string topic = dir.path() + "\\HELP.chm::/intro.htm";
  HWND w = HtmlHelp(nullptr, topic.c_str(), HH_DISPLAY_TOPIC, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindow("HH Parent", nullptr), w);
  EXPECT_EQ(HtmlHelp(nullptr, (dir / "help.chm").c_str(), HH_HELP_CONTEXT, 1234), w);  // the same window
  EXPECT_EQ(HtmlHelp(nullptr, (dir / "none.chm::/x.htm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
  EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(transcript().texts(TranscriptKind::Help),
            (std::vector<std::string>{"HH_DISPLAY_TOPIC " + topic,
                                      "HH_HELP_CONTEXT " + (dir / "help.chm") + " context 1234",
                                      "HH_DISPLAY_TOPIC " + (dir / "none.chm::/x.htm"), "HH_CLOSE_ALL"}));
}

TEST_F(ShellTest, TheHelpLibraryLoadsAtRunTime) {
  HMODULE hh = LoadLibrary("HHCTRL.OCX");
  ASSERT_NE(hh, nullptr);
  EXPECT_EQ(GetModuleHandle("hhctrl.ocx"), hh);
  using HtmlHelpFn = HWND (*)(HWND, const char*, UINT, DWORD_PTR);
  auto fn = reinterpret_cast<HtmlHelpFn>(GetProcAddress(hh, "HtmlHelpA"));
  ASSERT_NE(fn, nullptr);
  EXPECT_NE(fn(nullptr, (dir / "help.chm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
  EXPECT_EQ(GetProcAddress(hh, "NoSuchExport"), nullptr);
  EXPECT_TRUE(FreeLibrary(hh));
  EXPECT_EQ(GetModuleHandle("hhctrl.ocx"), nullptr);
}

}  // namespace
}  // namespace ov

/*
 * Starts a small helper program as a real child process and checks what comes back: exit codes,
 * waits, termination, arguments, folder, environment and start errors. Tests mostly go through
 * start, which fills a Started with the two handles; its destructor closes them at the end of the
 * scope. What the child did is read from its exit code or from a file it wrote in a scratch
 * folder, so a test has to wait for the process handle before it looks.
 */
#include "platform/win/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Transcript.h"
#include "platform/win/Error.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

// The first argument picks what the helper does, such as exit, block, argv, cwd or env.
const std::string kHelper = OV_WIN_TEST_HELPER;

struct Started {
  PROCESS_INFORMATION pi;
  ~Started() {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};

bool start(Started& s, const char* app, const std::string& line, const char* dir = nullptr,
           const char* env = nullptr) {
  STARTUPINFO si;
  return CreateProcess(app, line.c_str(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                       const_cast<char*>(env), dir, &si, &s.pi) != FALSE;
}

// Uses EXPECT because ASSERT works only in functions that return void; if the call fails, the test
// is marked as failed and a value still comes back.
DWORD exitCode(HANDLE h) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(h, &code));
  return code;
}

TEST(Process, ReportsTheExitCodeOfAChild) {
  for (int expected : {0, 3, 255}) {
    Started s;
    ASSERT_TRUE(start(s, nullptr, "\"" + kHelper + "\" exit " + std::to_string(expected)));
    EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(exitCode(s.pi.hProcess), static_cast<DWORD>(expected));
    EXPECT_EQ(WaitForSingleObject(s.pi.hThread, 0), WAIT_OBJECT_0);  // the thread handle ends with it
  }
}

TEST(Process, WaitTimesOutWhileTheChildRunsAndTerminateEndsIt) {
  Started s;
  ASSERT_TRUE(start(s, kHelper.c_str(), "helper block"));
  EXPECT_EQ(WaitForInputIdle(s.pi.hProcess, 60000), 0u);
  EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, 20), WAIT_TIMEOUT);
  EXPECT_EQ(exitCode(s.pi.hProcess), STILL_ACTIVE);
  EXPECT_TRUE(TerminateProcess(s.pi.hProcess, 7));
  EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(exitCode(s.pi.hProcess), 7u);
  EXPECT_FALSE(TerminateProcess(s.pi.hProcess, 8));
}

TEST(Process, PassesArgumentsFolderAndEnvironment) {
  test::ScratchFolder dir;
  {
    Started s;
    ASSERT_TRUE(
        start(s, nullptr,
              "\"" + kHelper + "\" argv " + (dir / "argv.txt") + " plain \"two words\" a\\\"q \"\" end"));
    WaitForSingleObject(s.pi.hProcess, INFINITE);
  }
  // The backslash guards the quote in a"q, and the empty pair of quotes still counts as an
  // argument, which shows as the blank line.
  EXPECT_EQ(test::readBytes(dir / "argv.txt"), "plain\ntwo words\na\"q\n\nend\n");
  {
    Started s;
    ASSERT_TRUE(start(s, nullptr, "\"" + kHelper + "\" cwd " + (dir / "cwd.txt"), dir.path().c_str()));
    WaitForSingleObject(s.pi.hProcess, INFINITE);
  }
  // The child may report its folder with links resolved, so the scratch path is resolved too
  // before comparing.
  EXPECT_EQ(std::filesystem::path(test::readBytes(dir / "cwd.txt")), std::filesystem::canonical(dir.path()));
  {
    Started s;
    // Each entry ends with a NUL, and the literal's own NUL adds the second one that closes the
    // block.
    const char env[] = "OV_ONE=1\0OV_TWO=zwei\0";
    ASSERT_TRUE(start(s, nullptr, "\"" + kHelper + "\" env OV_TWO " + (dir / "env.txt"), nullptr, env));
    WaitForSingleObject(s.pi.hProcess, INFINITE);
  }
  EXPECT_EQ(test::readBytes(dir / "env.txt"), "zwei");
  // With this process's environment the program shares the home folder.
  {
    Started s;
    ASSERT_TRUE(start(s, nullptr, "\"" + kHelper + "\" env OV_HOME " + (dir / "home.txt")));
    WaitForSingleObject(s.pi.hProcess, INFINITE);
  }
  EXPECT_EQ(test::readBytes(dir / "home.txt"), dir.path());
}

TEST(Process, FindsAnUnquotedProgramPathWithBlanks) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(dir / "Program Files/Tool Dir");
  // The file has no .exe, so the line below matches it only if that ending is dropped, and the
  // blanks in both folder names leave open where the path stops.
  const std::string program = dir / "Program Files/Tool Dir/tool";
  std::filesystem::copy_file(kHelper, program);
  transcript().clear();
  Started s;
  // Windows form: backslashes, ".exe" on the name, the path unquoted.
  std::string line = dir.path() + "\\Program Files\\Tool Dir\\tool.exe exit 4";
  ASSERT_TRUE(start(s, nullptr, line));
  WaitForSingleObject(s.pi.hProcess, INFINITE);
  EXPECT_EQ(exitCode(s.pi.hProcess), 4u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Shell, "CreateProcess " + program + " [exit] [4]"));
}

TEST(Process, StartFailuresAreReported) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "notexec", "data");
  struct Case {
    std::string line;
    DWORD error;
  } cases[] = {
      {dir / "missing", ERROR_FILE_NOT_FOUND},
      {dir / "nofolder/missing", ERROR_PATH_NOT_FOUND},
      {dir / "notexec", ERROR_ACCESS_DENIED},
      {"ov-no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    PROCESS_INFORMATION pi;
    EXPECT_FALSE(
        CreateProcess(nullptr, c.line.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), c.error) << c.line;
    // WinExec returns the error code itself, where CreateProcess leaves it in GetLastError.
    EXPECT_EQ(WinExec(c.line.c_str(), 1), c.error) << c.line;
  }
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x1234), 0), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x1234)));
}

TEST(Process, WinExecStartsWithoutWaiting) {
  test::ScratchFolder dir;
  transcript().clear();
  // Results above 31 mean success; no handle comes back, so there is nothing to wait for.
  EXPECT_GT(WinExec(("\"" + kHelper + "\" argv " + (dir / "out.txt") + " x").c_str(), 1), 31u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Shell, "WinExec "));
}

}  // namespace
}  // namespace ov

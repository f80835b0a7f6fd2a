// Files through handles: made anew, written, read, closed; and the failures
// a caller must see: no folder, a file that may not be made, a write past
// the file-size limit, a handle closed twice.
#include "platform/win/FileHandle.h"

#include <gtest/gtest.h>

#include "platform/win/Error.h"
#include "platform/win/Process.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

using test::readBytes;
using test::writeBytes;

TEST(FileHandle, CreateAlwaysReplacesTheFileAndReadsBack) {
  test::ScratchFolder dir;
  writeBytes(dir / "Bild.bmp", "old content that is longer");
  // Names match in any case, as on the original file system.
  HANDLE file = CreateFile((dir / "BILD.BMP").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "BM", 2, &written, nullptr));
  ASSERT_TRUE(WriteFile(file, "1234", 4, &written, nullptr));
  EXPECT_EQ(written, 4u);
  ASSERT_TRUE(CloseHandle(file));
  EXPECT_EQ(readBytes(dir / "Bild.bmp"), "BM1234");

  file = CreateFile((dir / "Bild.bmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                    nullptr);
  char buffer[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "BM1234");
  EXPECT_TRUE(CloseHandle(file));
  // Closed: the handle is gone.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
}

TEST(FileHandle, FailuresAreReported) {
  test::ScratchFolder dir;
  EXPECT_EQ(CreateFile((dir / "fehlt/a.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(CreateFile((dir / "b.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  writeBytes(dir / "c.bmp", "c");
  EXPECT_EQ(CreateFile((dir / "c.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  HANDLE file = CreateFile((dir / "d.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  {
    test::FileSizeLimit limit(1500);
    const std::string piece(1000, 'x');
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, piece.data(), 1000, &written, nullptr));
    EXPECT_FALSE(WriteFile(file, piece.data(), 1000, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(written, 500u);
  }
  EXPECT_TRUE(CloseHandle(file));
}

}  // namespace
}  // namespace ov

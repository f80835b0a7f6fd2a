/*
 * Loads a small test library under Windows module names and follows it from name to handle, from
 * handle to export and file name, and from an address back to the handle. The module search path
 * is state of the whole process, so the fixture sets it before each test and empties it
 * afterwards. A handle is valid only until its load is balanced by FreeLibrary. Failed lookups
 * return null and leave the reason in GetLastError.
 */
#include "platform/win/Module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/win/Error.h"
#include "platform/win/Path.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

using TwiceFn = int (*)(int);

class ModuleTest : public ::testing::Test {
 protected:
  // The first folder does not exist, so the search has to carry on to the second.
  void SetUp() override { setModuleSearchPath({"/nonexistent", OV_WIN_TEST_MODULE_DIR}); }
  void TearDown() override { setModuleSearchPath({}); }
};

TEST_F(ModuleTest, LoadsByNameAlongTheSearchPath) {
  // Built as libovtestmod.so: found as "ovtestmod", by its file name, and
  // with a foreign extension and another case.
  for (const char* name :
       {"ovtestmod", "libovtestmod.so", "OvTestMod.dll", "ovtestmod.kbx", "OVTESTMOD.DSX"}) {
    HMODULE h = LoadLibrary(name);
    ASSERT_NE(h, nullptr) << name;
    // Nothing checks this cast: TwiceFn must agree with the signature the library exports.
    auto twice = reinterpret_cast<TwiceFn>(GetProcAddress(h, "ov_test_module_twice"));
    ASSERT_NE(twice, nullptr) << name;
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(GetProcAddress(h, "missing_export"), nullptr);
    // Read directly after the failed call, since a later call may overwrite the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // Balances the load of this round, so the next spelling has to find the library again rather
    // than a copy still loaded.
    EXPECT_TRUE(FreeLibrary(h));
  }
  EXPECT_EQ(LoadLibrary("no_such_module"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleTest, KnowsItsModulesByNameAddressAndFile) {
  HMODULE h = LoadLibrary("ovtestmod.arx");
  ASSERT_NE(h, nullptr);
  // GetModuleHandle takes no reference, so these three lookups need no FreeLibrary and the single
  // one further down unloads the module.
  EXPECT_EQ(GetModuleHandle("OVTESTMOD.ARX"), h);
  EXPECT_EQ(GetModuleHandleW("libovtestmod.so"), h);
  EXPECT_EQ(GetModuleHandle("ovtestmod.kbx"), h);  // a storage driver's extension like any other

  char path[512];
  const DWORD n = GetModuleFileName(h, path, sizeof path);
  EXPECT_EQ(n, std::strlen(path));
  // canonical() resolves links and dots, so the reported path must be fully resolved too.
  EXPECT_EQ(std::filesystem::path(path),
            std::filesystem::canonical(std::string(OV_WIN_TEST_MODULE_DIR) + "/libovtestmod.so"));
  // The folder as the original splits it.
  char dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
  _splitpath(path, nullptr, dir, fname, ext);
  EXPECT_STREQ(fname, "libovtestmod");
  EXPECT_STREQ(ext, ".so");

  char small[8];
  // Eight bytes hold seven characters and the NUL. A cut is reported by returning the buffer size,
  // 8, not the 7 characters written.
  EXPECT_EQ(GetModuleFileName(h, small, sizeof small), sizeof small);  // cut
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::strlen(small), sizeof small - 1);

  // A module finds its own handle from an address inside it.
  HMODULE fromAddress = nullptr;
  const auto twice = GetProcAddress(h, "ov_test_module_twice");
  // With FROM_ADDRESS the second argument is an address, not a name. UNCHANGED_REFCOUNT leaves the
  // count alone, so no further FreeLibrary is owed.
  ASSERT_TRUE(
      GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                        reinterpret_cast<const char*>(twice), &fromAddress));
  EXPECT_EQ(fromAddress, h);

  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandle("ovtestmod.arx"), nullptr);
  // The module is already unloaded, so a second release must fail, and a made-up handle must give
  // length 0.
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(0x4321), path, sizeof path), 0u);
}

TEST_F(ModuleTest, TheRunningProgram) {
  char path[1024];
  ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical("/proc/self/exe"));
  HMODULE self = GetModuleHandle(nullptr);
  ASSERT_NE(self, nullptr);
  HMODULE fromAddress = nullptr;
  // A static lies inside the program's image; a local would be on the stack, which belongs to no
  // module.
  static int insideTheProgram = 0;
  ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                reinterpret_cast<const char*>(&insideTheProgram), &fromAddress));
  EXPECT_EQ(fromAddress, self);
  EXPECT_EQ(GetModuleFileName(self, path, sizeof path), std::strlen(path));
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical("/proc/self/exe"));
}

}  // namespace
}  // namespace ov

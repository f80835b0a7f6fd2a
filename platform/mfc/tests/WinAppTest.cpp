#include "platform/mfc/WinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win/Error.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

TEST(WinAppTest, ProfileFunctionsUseTheNamedFileOnly) {
  test::ScratchFolder home;
  const std::string file = home / "app.ini";
  CWinApp app;
  EXPECT_EQ(app.GetProfileString("Main", "Name", "fallback").str(), "fallback");
  EXPECT_FALSE(app.WriteProfileString("Main", "Name", "lost"));
  app.m_pszProfileName = file.c_str();
  EXPECT_TRUE(app.WriteProfileString("Main", "Name", "Bäume"));
  EXPECT_TRUE(app.WriteProfileInt("Main", "Count", -3));
  EXPECT_EQ(test::readBytes(file), "[Main]\r\nName=B\xE4ume\r\nCount=-3\r\n");
  EXPECT_EQ(app.GetProfileString("main", "name").str(), "Bäume");
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Main", "Count", 0)), -3);
  app.m_pszProfileName = nullptr;
  EXPECT_EQ(app.GetProfileInt("Main", "Count", 7), 7u);
}

TEST(WinAppTest, ALibrarysApplicationStartsWithItsLoadAndCanRefuseIt) {
  test::ScratchFolder home;
  const std::string file = home / "start.ini";
  ::setenv("OV_TEST_APP_PROFILE", file.c_str(), 1);
  setModuleSearchPath({OV_MFC_TEST_APP_DIR});
  HMODULE module = LoadLibrary("ovtestapp");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(test::readBytes(file), "[Start]\r\nModule=set\r\n");
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(test::readBytes(file), "[Start]\r\nModule=set\r\nExit=1\r\n");

  ::setenv("OV_TEST_APP_REFUSE", "1", 1);
  EXPECT_EQ(LoadLibrary("ovtestapp"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  ::unsetenv("OV_TEST_APP_REFUSE");
  // Nothing of the refused load stays: the next load starts afresh.
  module = LoadLibrary("ovtestapp");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  ::unsetenv("OV_TEST_APP_PROFILE");
  setModuleSearchPath({});
}

TEST(WinAppTest, BinaryValuesGoUnderTheRegistryKeyAndProfileName) {
  test::ScratchFolder home;
  CWinApp& app = *AfxGetApp();
  EXPECT_EQ(AfxGetApp(), &app);
  const BYTE bytes[] = {1, 0, 0xFF, 7};
  BYTE* read = nullptr;
  UINT size = 0;
  EXPECT_FALSE(app.WriteProfileBinary("Bars", "State", bytes, sizeof bytes));
  app.m_pszRegistryKey = "Maker";
  app.m_pszProfileName = "Product\\2007\\Part";
  ASSERT_TRUE(app.WriteProfileBinary("Bars", "State", bytes, sizeof bytes));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Product\\2007\\Part\\Bars", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_TRUE(app.GetProfileBinary("Bars", "State", &read, &size));
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(read[2], 0xFF);
  delete[] read;
  EXPECT_FALSE(app.GetProfileBinary("Bars", "Other", &read, &size));
  EXPECT_EQ(read, nullptr);
  app.m_pszRegistryKey = nullptr;
  app.m_pszProfileName = nullptr;
  EXPECT_FALSE(app.GetProfileBinary("Bars", "State", &read, &size));
}

}  // namespace
}  // namespace ov

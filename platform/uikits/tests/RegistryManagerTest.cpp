// The kit's registry manager in INI mode: binary values as hexadecimal
// text, read back byte for byte; nothing without an INI file.
#include "platform/uikits/RegistryManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win/Window.h"

namespace {

TEST(RegistryManagerTest, BinaryValuesGoToTheIniFileAsHexText) {
  const std::string path = std::string(::testing::TempDir()) + "xt_registry.ini";
  std::remove(path.c_str());
  CXTRegistryManager::SetINIFileName("");
  CXTRegistryManager registry;
  const BYTE bytes[5] = {0x00, 0x2C, 0xFF, 0x10, 0xA5};
  EXPECT_FALSE(registry.WriteProfileBinary("Dlg", "WindowPlacement", bytes, 5));

  CXTRegistryManager::SetINIFileName(CString(path));
  ASSERT_TRUE(registry.WriteProfileBinary("Dlg", "WindowPlacement", bytes, 5));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("WindowPlacement=002CFF10A5"), std::string::npos) << text;

  // Another manager reads what this one wrote.
  CXTRegistryManager other;
  BYTE* read = nullptr;
  UINT size = 0;
  ASSERT_TRUE(other.GetProfileBinary("Dlg", "WindowPlacement", &read, &size));
  ASSERT_EQ(size, 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(read[i], bytes[i]);
  delete[] read;
  EXPECT_FALSE(other.GetProfileBinary("Dlg", "Missing", &read, &size));
  EXPECT_EQ(read, nullptr);
  CXTRegistryManager::SetINIFileName("");
}

}  // namespace

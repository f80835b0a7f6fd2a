// relief-srtm-setup: the dialog shows the current connection, OK stores all
// five values (the password sealed), cancel stores nothing.
#include <gtest/gtest.h>

#include "platform/win/Registry.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/transfer/SrtmSetupDialog.h"

namespace ov::terrain {
namespace {

// Fixture that clears the settings in memory before each test, so a value a test expects comes
// from its own steps or from the defaults. stored() reads the registry directly and so checks what
// the command wrote without relying on its loading code.
class SrtmSetupTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    registry_settings() = RegistrySettings{};
  }
  // Gives nullopt when the key or the value is missing. REG_SZ text is converted to ANSI, other
  // kinds come back as raw bytes.
  static std::optional<std::string> stored(const char* name, DWORD* type = nullptr) {
    HKEY k = nullptr;
    const std::string key = std::string(kRegistryBase) + "SRTM";
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD kind = 0;
    DWORD size = 0;
    std::optional<std::string> text;
    // The query without a buffer only reports kind and size; the second one fetches the bytes.
    if (RegQueryValueEx(k, name, nullptr, &kind, nullptr, &size) == ERROR_SUCCESS) {
      std::string bytes(size, '\0');
      RegQueryValueEx(k, name, nullptr, &kind, reinterpret_cast<BYTE*>(bytes.data()), &size);
      // The stored size of a string counts its terminator, which would spoil the comparison with
      // plain text.
      if (kind == REG_SZ) bytes.resize(bytes.find('\0'));
      text = kind == REG_SZ ? wide_to_ansi(bytes) : bytes;
    }
    if (type) *type = kind;
    RegCloseKey(k);
    return text;
  }
};

TEST_F(SrtmSetupTest, OkStoresTheFiveValuesAndCancelNothing) {
  // The driver never types a password, so this value has to pass through the dialog unchanged.
  registry_settings().srtm.ftp_password = "geheim";
  driver_->set("1017", "ftp.kacheln.test")
      .set("1018", "/srtm/Afrika")
      .set("1019", ansi_to_wide("D:/H\xF6hen"))
      .click("Cancel");
  EXPECT_EQ(cmd_srtm_setup(), 0);
  EXPECT_FALSE(stored("SrtmFtpServer"));

  driver_->set("1017", "ftp.kacheln.test")
      .set("1018", "/srtm/Afrika")
      .set("1019", ansi_to_wide("D:/H\xF6hen"))
      .click("OK");
  EXPECT_EQ(cmd_srtm_setup(), 0);
  EXPECT_EQ(stored("SrtmFtpServer"), std::optional<std::string>("ftp.kacheln.test"));
  EXPECT_EQ(stored("SrtmFtpPath"), std::optional<std::string>("/srtm/Afrika"));
  EXPECT_EQ(stored("SrtmLocalPath"), std::optional<std::string>("D:/H\xF6hen"));
  // The user was not entered either: OK also stores fields left at their default.
  EXPECT_EQ(stored("SrtmFtpUser"), std::optional<std::string>("anonymous"));
  DWORD type = 0;
  const auto password = stored("SrtmFtpPwd", &type);
  ASSERT_TRUE(password);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(password->find("geheim"), std::string::npos);

  // The next opening shows what was stored.
  registry_settings() = RegistrySettings{};
  // The settings were just reset, so the values checked below can only come from the registry, the
  // password unsealed again.
  driver_->click("OK");
  EXPECT_EQ(cmd_srtm_setup(), 0);
  EXPECT_EQ(registry_settings().srtm.ftp_server, "ftp.kacheln.test");
  EXPECT_EQ(registry_settings().srtm.local_path, "D:/H\xF6hen");
  EXPECT_EQ(registry_settings().srtm.ftp_password, "geheim");
}

}  // namespace
}  // namespace ov::terrain

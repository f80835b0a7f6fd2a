// Registry settings: a new user's defaults, reading them back, the
// demand-load registration, and the settings a user changed or removed.
#include "terrain/host/RegistrySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/Services.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/Registry.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/relief/CommandTable.h"

namespace ov::terrain {
namespace {

// Runs the registry settings against the fixture's registry and looks at both sides: the stored
// values, read through the registry calls, and the state in memory that read_registry_settings
// fills. That state, the settings object and the layer locking flag, is global to the process. The
// tests therefore reset the settings object before a repeated read, so that what they find can
// only have come from the registry or the built-in defaults. Each test starts with a full read,
// which writes the defaults that the later steps change or remove.
class RegistrySettingsTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    registry_settings() = RegistrySettings{};
    // Locking starts off, so a test that finds it on knows that the read switched it on.
    set_layer_locking(false);
  }

  // Opens for reading only, so looking for a key never creates it; a key that can't be opened
  // gives nullopt.
  static std::optional<std::string> value(HKEY root, const std::string& key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    auto text = reg_query_text(k, name);
    RegCloseKey(k);
    return text;
  }
  // Creates the key if needed and otherwise opens the existing one. A failed ASSERT leaves only
  // this helper: the calling test is marked failed but runs on.
  static void set(const std::string& key, const char* name, const char* text) {
    HKEY k = nullptr;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    reg_set_text(k, name, text);
    RegCloseKey(k);
  }
  static std::string base(const std::string& sub = "") { return std::string(kRegistryBase) + sub; }
};

TEST_F(RegistrySettingsTest, ANewUserGetsTheDefaultsAndReadsThemBack) {
  read_registry_settings(command_table());
  // Written for the other parts of the product ...
  struct Expected {
    const char* key;
    const char* name;
    const char* text;
  };
  for (const Expected& e :
       {Expected{"Language", "BYLAYER", "VONLAYER"}, Expected{"Profile", "maxangseg", "1.6"},
        Expected{"Pnts", "Double", "%-.14lg"}, Expected{"Gradiente", "txty", "10.0"},
        Expected{"ColorSQ", "Graustufen", "0,0,9,1,251,2,252,3,253,4,254,5,7"},
        Expected{"SRTM", "SrtmFtpPath", "/srtm/Eurasia"},
        Expected{"", "HttpBase", "https://www.kelmo-software.example"}}) {
    EXPECT_EQ(value(HKEY_CURRENT_USER, base(e.key), e.name), std::optional<std::string>(e.text)) << e.name;
  }
  // ... and read back: locking is on, the SRTM settings are there.
  EXPECT_TRUE(layer_locking());
  // The SRTM key was absent before this call too, yet no setup is due: a new user's defaults are
  // written before the settings are read back.
  EXPECT_FALSE(registry_settings().srtm_setup_due);
  EXPECT_EQ(registry_settings().language, std::optional<std::string>("DEU"));

  // The module registered itself for loading on demand.
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Call, "demand-load registration Altivex_ARX reasons 0x0C"));
  // The registration lies under the host's product key in HKEY_LOCAL_MACHINE, unlike the settings,
  // which are per user. Under Commands each name is stored as its own value, with ö as the
  // Windows-1252 byte F6.
  const std::string app = std::string(acrxProductKey()) + "\\Applications\\Altivex_ARX";
  EXPECT_EQ(value(HKEY_LOCAL_MACHINE, app + "\\Groups", "Altivex"), std::optional<std::string>("Altivex"));
  EXPECT_EQ(value(HKEY_LOCAL_MACHINE, app + "\\Commands", "relief-tinl\xF6"),
            std::optional<std::string>("relief-tinl\xF6"));
  EXPECT_EQ(value(HKEY_LOCAL_MACHINE, app + "\\Commands", "RELIEF?"), std::optional<std::string>("RELIEF?"));
  EXPECT_TRUE(value(HKEY_LOCAL_MACHINE, app, "Loader").has_value());

  // A second start registers nothing again.
  transcript().clear();
  // The transcript had to be emptied first, or the first start's registration line would still be
  // found.
  read_registry_settings(command_table());
  EXPECT_FALSE(transcript().contains(TranscriptKind::Call, "demand-load registration"));
}

TEST_F(RegistrySettingsTest, WhatTheUserStoredWinsAndMissingPartsAreNoticed) {
  read_registry_settings(command_table());
  set(base("SETUP"), "locklayers", "0");
  set(base("SRTM"), "SrtmLocalPath", "D:\\Höhen");
  set(base("Language"), "Language", "");
  registry_settings() = RegistrySettings{};
  read_registry_settings(command_table());
  // The first read had turned locking on, so the stored "0" must have been applied here.
  EXPECT_FALSE(layer_locking());
  EXPECT_EQ(registry_settings().srtm.local_path, "D:\\H\xF6hen");
  // Stored values are taken one by one: changing the path leaves the user name at its default.
  EXPECT_EQ(registry_settings().srtm.ftp_user, "anonymous");
  EXPECT_FALSE(registry_settings().language.has_value());

  // Without the SRTM key the connection setup is due, and the defaults stay.
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base().c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  for (const char* name : {"SrtmLocalPath", "SrtmFtpServer", "SrtmFtpPath", "SrtmFtpUser", "SrtmFtpPwd"}) {
    HKEY srtm = nullptr;
    ASSERT_EQ(RegOpenKeyEx(k, "SRTM", 0, KEY_ALL_ACCESS, &srtm), ERROR_SUCCESS);
    RegDeleteValue(srtm, name);
    RegCloseKey(srtm);
  }
  // RegDeleteKey removes a key by name under its open parent, hence the handle on the base key.
  // The rest of the settings stays, which makes this a user with only the SRTM part missing, not a
  // new one.
  ASSERT_EQ(RegDeleteKey(k, "SRTM"), ERROR_SUCCESS);
  RegCloseKey(k);
  registry_settings() = RegistrySettings{};
  transcript().clear();
  read_registry_settings(command_table());
  EXPECT_TRUE(registry_settings().srtm_setup_due);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "SRTM connection setup due"));
  EXPECT_EQ(registry_settings().srtm.local_path, "C://SRTMDATA");

  // relief-default writes the full set again.
  EXPECT_EQ(cmd_registry_defaults(), 0);
  // The defaults overwrite what the user had stored: locklayers goes from "0" back to "1". It was
  // set under "SETUP" and is read under "Setup", as registry key names ignore case.
  EXPECT_EQ(value(HKEY_CURRENT_USER, base("SRTM"), "SrtmLocalPath"),
            std::optional<std::string>("C://SRTMDATA"));
  EXPECT_EQ(value(HKEY_CURRENT_USER, base("Setup"), "locklayers"), std::optional<std::string>("1"));
}

TEST_F(RegistrySettingsTest, TheFtpPasswordIsKeptSealedAndAnOldPlainOneIsSealedAtTheNextSave) {
  read_registry_settings(command_table());
  set(base("SRTM"), "SrtmFtpPwd", "geheim-1");
  registry_settings() = RegistrySettings{};
  read_registry_settings(command_table());
  // A password stored as plain text is still accepted on reading; only the save below changes its
  // form.
  EXPECT_EQ(registry_settings().srtm.ftp_password, "geheim-1");

  srtm_settings_save();
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base("SRTM").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer the call reports just type and size; the second call fills a string of that
  // size.
  ASSERT_EQ(RegQueryValueEx(k, "SrtmFtpPwd", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  std::string stored(size, '\0');
  RegQueryValueEx(k, "SrtmFtpPwd", nullptr, &type, reinterpret_cast<BYTE*>(stored.data()), &size);
  RegCloseKey(k);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(stored.find("geheim"), std::string::npos);

  // Emptied so that the load has to bring the password back from its sealed form.
  registry_settings().srtm.ftp_password.clear();
  srtm_settings_load();
  EXPECT_EQ(registry_settings().srtm.ftp_password, "geheim-1");
  // A seal that does not open (another user's) leaves the setting as it is.
  set(base("SRTM"), "SrtmFtpUser", "kunde");
  // Opening the seal depends on this file in the home directory, so removing it stands for another
  // user's seal.
  std::filesystem::remove(std::filesystem::path(services().homeDir()) / "userkey.dat");
  registry_settings().srtm.ftp_password = "vorher";
  srtm_settings_load();
  // The value put in memory beforehand shows that a failed opening neither clears nor replaces it,
  // while the user name from the same key is still loaded.
  EXPECT_EQ(registry_settings().srtm.ftp_password, "vorher");
  EXPECT_EQ(registry_settings().srtm.ftp_user, "kunde");
}

}  // namespace
}  // namespace ov::terrain

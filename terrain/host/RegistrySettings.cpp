/*
 * Moves the module's settings between the registry and the one object behind registry_settings().
 * read_registry_settings is the start-up path: it registers the commands if the machine key is
 * missing, writes the defaults if the user key is missing, and only then reads the subkeys, so a
 * new user's reads find what was just written. RegKey carries each access; a key that could not be
 * opened is an empty object whose read and write do nothing, so a setting keeps its initial value.
 * The SRTM password takes its own path, sealed on writing and opened on reading.
 */
#include "terrain/host/RegistrySettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/app/Rx.h"
#include "platform/win/DataProtection.h"
#include "platform/win/Registry.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {

namespace {

// An open registry key, closed with its owner.
class RegKey {
 public:
  // Failure is answered with an empty key, so callers test it as a bool or simply call read.
  // KEY_READ makes the result good for reading only.
  static RegKey open(HKEY root, const std::string& path) {
    RegKey key;
    if (RegOpenKeyEx(root, ansi_to_wide(path).c_str(), 0, KEY_READ, &key.key_) != ERROR_SUCCESS)
      key.key_ = nullptr;
    return key;
  }
  // An existing key is opened with its values intact, and missing parent keys are created on the
  // way.
  static RegKey create(HKEY root, const std::string& path) {
    RegKey key;
    DWORD disposition = 0;
    // The handle is asked for with full access so that the same key can be written and have values
    // deleted.
    if (RegCreateKeyEx(root, ansi_to_wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &key.key_, &disposition) != ERROR_SUCCESS) {
      key.key_ = nullptr;
    }
    return key;
  }
  RegKey() = default;
  // The source is left null, so only one destructor closes the handle.
  RegKey(RegKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegKey& operator=(RegKey&&) = delete;
  RegKey(const RegKey&) = delete;
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }

  explicit operator bool() const { return key_ != nullptr; }
  // Replaces target with the stored text when the value is there.
  void read(const char* value, std::string& target) const {
    if (!key_) return;
    // reg_query_text answers nothing for a missing value or a type that is not text, and the
    // target then stays. A stored empty text does replace it.
    if (auto text = reg_query_text(key_, value)) target = std::move(*text);
  }
  // Being harmless on an empty key, this can be called straight on the temporary that create
  // returns.
  void write(const char* value, const std::string& text) const {
    if (key_) reg_set_text(key_, value, text.c_str());
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// kRegistryBase ends in a backslash, so the subkey must not begin with one: base("SRTM") gives
// "...\3.7\SRTM".
std::string base(const char* subkey = "") { return std::string(kRegistryBase) + subkey; }

// One row of the defaults: the subkey below kRegistryBase, the value's name and its text. Numbers
// too are stored as text.
struct DefaultValue {
  const char* subkey;
  const char* value;
  const char* text;
};

// The defaults of the settings the module writes for the other parts of
// the product to read (profiles, contour and colour tables, slope classes,
// gradient and point formats).
const DefaultValue kDefaults[] = {
    {"Language", "Language", "DEU"},
    {"Language", "BYLAYER", "VONLAYER"},
    {"Language", "BYBLOCK", "VONBLOCK"},
    {"Profile", "minangseg", "1"},
    {"Profile", "maxangseg", "1.6"},
    {"Profile", "minseglength", "1.0"},
    {"Profile", "maxseglength", "5.0"},
    {"Isolinien", "default", "10,22,STRICHPUNKT,5,50,PUNKT,1,90,CONTINUOUS"},
    {"ColorSQ", "default", "0,2,3,0,170,50,90,100,10"},
    {"ColorSQ", "Graustufen", "0,0,9,1,251,2,252,3,253,4,254,5,7"},
    {"ColorSQ", "10 Farben",
     "0,100,120,102.222,170,104.444,150,106.667,130,108.889,110,111.111,90,113.333,70,115.556,50,117.778,30,"
     "120,10"},
    {"ColorSQ", "20 Farben",
     "0,100,125,101.471,170,102.941,160,104.412,150,105.882,140,107.353,130,108.824,120,110.294,110,111.765,"
     "100,"
     "113.235,90,114.706,80,116.176,70,117.647,60,119.118,50,120.588,40,122.059,30,123.529,20,125,10"},
    {"Gefaelle", "default", "0,5,5,4,10,3,15,2,25,1"},
    {"Gradiente", "scale", "1"},
    {"Gradiente", "grid", "1"},
    {"Gradiente", "gridx", "25.0"},
    {"Gradiente", "gridy", "10.0"},
    {"Gradiente", "txtx", "10.0"},
    {"Gradiente", "txty", "10.0"},
    {"Gradiente", "txtsize", "1.0"},
    {"Gradiente", "autozero", "1"},
    {"Gradiente", "zero", "0.0"},
    {"Gradiente", "a", "0"},
    {"Pnts", "Integer", "%ld"},
    {"Pnts", "Double", "%-.14lg"},
    {"Pnts", "String", "%s"},
    {"Pnts", "pnrtyp", "0"},
    {"Pnts", "pos", "0,1,2,3,4"},
    {"Setup", "locklayers", "1"},
};

// The SRTM values kept as text, with their names in the registry; the
// password follows them, sealed for the user.
std::vector<std::pair<const char*, std::string*>> srtm_values(SrtmSettings& srtm) {
  // The pointers lead into the caller's object, so one list serves reading and writing, and it
  // must not outlive srtm.
  return {{"SrtmLocalPath", &srtm.local_path},
          {"SrtmFtpServer", &srtm.ftp_server},
          {"SrtmFtpPath", &srtm.ftp_path},
          {"SrtmFtpUser", &srtm.ftp_user}};
}

constexpr const char* kPasswordValue = "SrtmFtpPwd";
// Binds the sealed password to its purpose.
constexpr char kPasswordEntropy[] = "Altivex SRTM FTP";

// The size leaves out the terminating zero. Sealing and opening must pass the same bytes: after a
// change of the constant, passwords already stored no longer open.
DATA_BLOB entropy_blob() {
  return {static_cast<DWORD>(sizeof kPasswordEntropy - 1),
          reinterpret_cast<BYTE*>(const_cast<char*>(kPasswordEntropy))};
}

// The password: a sealed REG_BINARY; a plain REG_SZ of an older setting is
// still taken (and sealed at the next save). Missing or not openable: the
// setting stays.
void read_password(const RegKey& key, std::string& password) {
  if (!key) return;
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer the call answers only the type and size, which decide how the value is read.
  if (RegQueryValueEx(key.get(), kPasswordValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return;
  if (type != REG_BINARY) {
    key.read(kPasswordValue, password);
    return;
  }
  // An empty value has size 0; one spare byte still gives the second call a real buffer.
  std::vector<BYTE> sealed(size ? size : 1);
  if (RegQueryValueEx(key.get(), kPasswordValue, nullptr, &type, sealed.data(), &size) != ERROR_SUCCESS)
    return;
  const DATA_BLOB in{size, sealed.data()};
  DATA_BLOB entropy = entropy_blob();
  DATA_BLOB out{};
  // UI_FORBIDDEN makes the call fail instead of prompting. The password is assigned only after
  // success, so a blob sealed for another user leaves the setting untouched.
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return;
  // The opened bytes carry no terminating zero, hence the explicit length. The buffer belongs to
  // the caller and is released with LocalFree.
  password.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
}

void write_password(const RegKey& key, const std::string& password) {
  if (!key) return;
  const DATA_BLOB in{static_cast<DWORD>(password.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(password.data()))};
  DATA_BLOB entropy = entropy_blob();
  DATA_BLOB out{};
  if (!CryptProtectData(&in, "SrtmFtpPwd", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    // Never in the clear: without a seal the stored password goes.
    RegDeleteValue(key.get(), kPasswordValue);
    return;
  }
  // The type is stored along with the value, so this turns an older REG_SZ into REG_BINARY and
  // read_password takes the sealed branch next time.
  RegSetValueEx(key.get(), kPasswordValue, 0, REG_BINARY, out.pbData, out.cbData);
  LocalFree(out.pbData);
}

void read_srtm(const RegKey& key, SrtmSettings& srtm) {
  for (auto& [name, target] : srtm_values(srtm)) key.read(name, *target);
  read_password(key, srtm.ftp_password);
}

// srtm is not changed here; the reference is non-const because srtm_values hands out writable
// pointers.
void write_srtm(const RegKey& key, SrtmSettings& srtm) {
  for (auto& [name, value] : srtm_values(srtm)) key.write(name, *value);
  write_password(key, srtm.ftp_password);
}

}  // namespace

// Built on the first call with the initial values of RegistrySettings, so it can be used before
// anything was read.
RegistrySettings& registry_settings() {
  static RegistrySettings settings;
  return settings;
}

void read_registry_settings(std::span<const CommandEntry> table) {
  RegistrySettings& settings = registry_settings();
  // register_demand_load creates this key itself. While it cannot be created, the registration is
  // tried again at each start.
  if (!RegKey::open(HKEY_LOCAL_MACHINE, base())) register_demand_load(table);

  if (const RegKey user = RegKey::open(HKEY_CURRENT_USER, base())) {
    user.read("HttpBase", settings.http_base);
    user.read("ProductURL", settings.product_url);
  } else {
    write_registry_defaults();
  }

  if (const RegKey setup = RegKey::open(HKEY_CURRENT_USER, base("SETUP\\"))) {
    std::string flag;
    setup.read("locklayers", flag);
    // A missing or empty flag leaves the lock as it is. Otherwise "0" or text without a leading
    // number switches it off, and "1" switches it on.
    if (!flag.empty()) set_layer_locking(std::atoi(flag.c_str()) != 0);
  }

  settings.srtm_setup_due = false;
  // write_registry_defaults above also creates this key, so for a new user the setup is due only
  // if that failed.
  if (const RegKey srtm = RegKey::open(HKEY_CURRENT_USER, base("SRTM\\"))) {
    read_srtm(srtm, settings.srtm);
  } else {
    settings.srtm_setup_due = true;
    transcript().record(TranscriptKind::Call, "relief: SRTM connection setup due (no SRTM settings)");
  }

  if (const RegKey language = RegKey::open(HKEY_CURRENT_USER, base("Language\\"))) {
    std::string text;
    language.read("Language", text);
    // Without the Language key the initial "DEU" stays; with the key but a missing or empty value
    // the language becomes none.
    settings.language = text.empty() ? std::nullopt : std::optional<std::string>(text);
  }
}

// Table values overwrite whatever the user has stored, while the web address and SRTM values are
// written from the current settings.
void write_registry_defaults() {
  RegistrySettings& settings = registry_settings();
  if (const RegKey user = RegKey::create(HKEY_CURRENT_USER, base())) {
    user.write("HttpBase", settings.http_base);
    user.write("ProductURL", settings.product_url);
  }
  for (const DefaultValue& d : kDefaults)
    RegKey::create(HKEY_CURRENT_USER, base(d.subkey)).write(d.value, d.text);
  write_srtm(RegKey::create(HKEY_CURRENT_USER, base("SRTM")), settings.srtm);
}

// Keeps the current values when the key is missing, and does not touch srtm_setup_due.
void srtm_settings_load() {
  if (const RegKey srtm = RegKey::open(HKEY_CURRENT_USER, base("SRTM\\")))
    read_srtm(srtm, registry_settings().srtm);
}

void srtm_settings_save() {
  if (!RegKey::create(HKEY_CURRENT_USER, base())) return;
  write_srtm(RegKey::create(HKEY_CURRENT_USER, base("SRTM")), registry_settings().srtm);
}

void register_demand_load(std::span<const CommandEntry> table) {
  const std::string applications = wide_to_ansi(acrxProductKey()) + "\\Applications";
  acrxRegisterApp(static_cast<AcadApp::LoadReasons>(AcadApp::kOnCommandInvocation | AcadApp::kOnLoadRequest),
                  "Altivex_ARX");
  // The marker read_registry_settings looks for; once it exists, start-up no longer registers.
  RegKey::create(HKEY_LOCAL_MACHINE, base());

  const std::string app = applications + "\\Altivex_ARX";
  if (!RegKey::create(HKEY_LOCAL_MACHINE, applications)) return;
  const RegKey appKey = RegKey::create(HKEY_LOCAL_MACHINE, app);
  if (!appKey) return;
  RegKey::create(HKEY_LOCAL_MACHINE, app + "\\Groups").write("Altivex", "Altivex");
  if (const RegKey commands = RegKey::create(HKEY_LOCAL_MACHINE, app + "\\Commands")) {
    for (const CommandEntry& row : table) {
      // Rows without a name or a handler are no commands to load for. The value's name is the
      // row's name and its text the global name, or the name again when there is none.
      if (!row.name || !*row.name || !row.handler) continue;
      commands.write(row.name, row.global_name && *row.global_name ? row.global_name : row.name);
    }
  }
  const std::string modulePath = ads_getappname();
  RegKey::create(HKEY_LOCAL_MACHINE, app + "\\Loader").write("MODULE", modulePath);
  appKey.write("Loader", modulePath);
  RegKey::create(HKEY_LOCAL_MACHINE, app + "\\Name").write("Altivex", "Altivex");
}

// Writes "1" or "0", which read_registry_settings turns back into the flag with atoi.
void write_layer_lock() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", layer_locking() ? 1 : 0);
  RegKey::create(HKEY_CURRENT_USER, base("Setup")).write("locklayers", text);
}

}  // namespace ov::terrain

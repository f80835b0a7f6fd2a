// The terrain module's few registry settings (layer locking, the SRTM
// connection, the interface language, the parts of its web address), read
// once at start-up; the defaults written for a new user and by
// relief-default; and the host's demand-load registration of the module.
// Everything else the module keeps lives in its INI file (ReliefIni.h).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "terrain/host/CommandEntry.h"

namespace ov::terrain {

// Below HKEY_CURRENT_USER for settings; below HKEY_LOCAL_MACHINE only as
// the marker that the demand-load registration was done.
inline constexpr const char* kRegistryBase = "Software\\Kelmo Software\\Altivex\\3.7\\";

struct SrtmSettings {
  std::string local_path = "C://SRTMDATA";
  std::string ftp_server = "ftp.srtm.example";
  std::string ftp_path = "/srtm/Eurasia";
  std::string ftp_user = "anonymous";
  std::string ftp_password;
};

struct RegistrySettings {
  std::string http_base = "https://www.kelmo-software.example";
  std::string product_url = "/altivex/relief";
  SrtmSettings srtm;
  // The language shown in the banner; none when the stored value is empty.
  std::optional<std::string> language = std::string("DEU");
  // True when the start-up found no SRTM settings and the connection setup
  // has to be shown.
  bool srtm_setup_due = false;
};

// The settings read at start-up (the defaults until then).
RegistrySettings& registry_settings();

// Start-up: registers the table's commands for demand loading when the
// machine key is missing, writes the defaults for a new user, then reads the
// layer lock, the SRTM connection and the language. A missing SRTM key makes
// the connection setup due.
void read_registry_settings(std::span<const CommandEntry> table);
// Writes the full set of defaults (and the current web address and SRTM
// values) below HKEY_CURRENT_USER.
void write_registry_defaults();
// The demand-load registration of the table's commands below the host's
// application key.
void register_demand_load(std::span<const CommandEntry> table);
// The five SRTM connection values below "%sSRTM\\": a missing value keeps
// its setting. The password is kept sealed for the user (REG_BINARY); an
// older plain text value is read and sealed at the next save.
void srtm_settings_load();
void srtm_settings_save();
// Stores the layer-lock flag ("%d" in SETUP\locklayers).
void write_layer_lock();

}  // namespace ov::terrain

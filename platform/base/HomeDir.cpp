/*
 * Accepts a folder as the host's home only after checking that it exists or can be made, and that
 * files can be created in it; the services are told last, so a refusal leaves the old home in
 * place.
 */
#include "platform/base/HomeDir.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/base/Services.h"

namespace ov {

bool useHomeDir(const std::string& dir, std::string& why) {
  namespace fs = std::filesystem;
  const std::string named = "the home folder \"" + dir + "\"";
  if (dir.empty()) {
    why = "the home folder has an empty name";
    return false;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    why = named + (fs::is_regular_file(status) ? " is a file" : " is a device or special file") +
          ", not a folder";
    return false;
  }
  // A false answer without an error is no failure here; the next check decides.
  if (!fs::exists(status) && !fs::create_directories(dir, ec) && ec) {
    why = named + " cannot be made: " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    why = named + " is not a folder";
    return false;
  }
  // Creating a file in a folder takes search permission as well as write permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    why = named + " cannot be written";
    return false;
  }
  // Stored as an absolute path, so a later change of the working directory does not move it.
  services().setHomeDir(fs::absolute(dir, ec).lexically_normal().string());
  return true;
}

}  // namespace ov

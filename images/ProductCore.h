// The product core's LISP functions as the image module calls them: texts
// as arguments, success only for RTNORM with a non-empty answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ov::images {

struct PictureMakerSettings;

std::optional<std::string> coreUserIniPath(const std::string& moduleKey);
std::optional<std::string> coreUserIniFile(const std::string& moduleKey, const std::string& fileName);
std::optional<std::string> corePathInfo(const std::string& fileName);
// The layer name of a layer key (only a text answer counts).
std::optional<std::string> coreLayerName(const std::string& moduleKey, const std::string& layerKey);
// Lets the core create the layer of the key; true when it answers a short.
bool coreNewLayer(const std::string& moduleKey, const std::string& layerKey);
// The core's layer dialog; nothing when the call fails, empty texts when
// no layer was chosen.
struct CoreLayerChoice {
  std::string key, name;
};
std::optional<CoreLayerChoice> coreLayerDialog(const std::string& moduleKey, const std::string& object,
                                               const std::string& objectClass, const std::string& folder);

// The image layer chosen in the core's dialog (for the settings' module key
// and user INI folder): false when the call fails or the chosen layer is not
// in the drawing; without a colour when the core cannot create the chosen
// key's layer.
bool chooseImageLayer(const PictureMakerSettings& settings, std::string& key, std::string& name,
                      std::optional<std::uint32_t>& colour);

}  // namespace ov::images

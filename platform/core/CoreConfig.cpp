/*
 * Turns one INI document into typed answers about folders, paths, modules, layers and line types.
 * load() picks the file and reads it once; the const lookups then work on that copy, with relative
 * product paths taken from the file's own folder. objectLayerKey also reads the user's layer file
 * on every call, so what assignObjectLayer wrote is seen without a reload. Absent entries give
 * nullopt, false or a default, not an error.
 */
#include "platform/core/CoreConfig.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "platform/base/Services.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"

namespace ov::core {
namespace {

constexpr const char* kConfigName = "ovcore.ini";
constexpr const char* kUserLayerFile = "OvLayers.ini";

std::string withSlash(std::string folder) {
  // An empty folder stays empty; adding a slash would turn it into the root.
  if (!folder.empty() && !isPathSeparator(folder.back())) folder += '/';
  return folder;
}

bool isAbsolute(std::string_view path) {
  // A drive prefix counts as absolute, so "C:x" is not joined to a folder either.
  return (!path.empty() && isPathSeparator(path[0])) || (path.size() > 1 && path[1] == ':');
}

// Splits "a|b|c" into its fields, blanks around each trimmed.
std::vector<std::string> fields(std::string_view text) {
  // The result has at least one field: "" gives one empty field, and "a||b" gives three with an
  // empty middle one.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    out.emplace_back(
        IniDocument::trim(text.substr(start, bar == std::string_view::npos ? bar : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

long number(const std::string& text, long fallback) {
  if (text.empty()) return fallback;
  char* end = nullptr;
  // Base 0 accepts decimal and 0x notation, as colour codes need. Text left over after the number,
  // as in "7x", gives the fallback.
  const long value = std::strtol(text.c_str(), &end, 0);
  return end && *end == '\0' ? value : fallback;
}

LayerEntry entryFrom(std::string_view key, std::string_view value) {
  LayerEntry e;
  e.key = key;
  const std::vector<std::string> f = fields(value);
  // Fields left out at the end keep the defaults of LayerEntry. "Walls|3||Outer|50" gives layer
  // Walls, colour 3, line type Continuous, description Outer, line weight 50, plot 1 and state 0.
  // A blank first field names the layer after the key.
  e.layer = f.size() > 0 && !f[0].empty() ? f[0] : std::string(key);
  if (f.size() > 1) e.colour = static_cast<std::uint32_t>(number(f[1], 7));
  if (f.size() > 2 && !f[2].empty()) e.linetype = f[2];
  if (f.size() > 3) e.description = f[3];
  if (f.size() > 4) e.lineweight = static_cast<short>(number(f[4], -3));
  if (f.size() > 5) e.plot = static_cast<short>(number(f[5], 1));
  if (f.size() > 6) e.state = static_cast<short>(number(f[6], 0));
  return e;
}

std::string objectKey(std::string_view moduleKey, std::string_view object) {
  return std::string(moduleKey) + "/" + std::string(object);
}

}  // namespace

std::string shippedDataFolder() { return OV_CORE_DATA_DIR; }

CoreConfig CoreConfig::load() {
  CoreConfig config;
  const std::string home = joinPath(services().homeDir(), kConfigName);
  // One file or the other is used; a home file is not completed from the shipped one.
  config.file_ = isRegularFile(home) ? home : joinPath(shippedDataFolder(), kConfigName);
  config.folder_ = withSlash(splitPath(config.file_).drive + splitPath(config.file_).dir);
  // An unreadable file leaves ini_ empty, and the lookups then answer as for missing entries.
  if (auto doc = readProfileFile(config.file_)) config.ini_ = std::move(*doc);
  return config;
}

std::string CoreConfig::resolve(std::string_view path) const {
  if (isAbsolute(path)) return std::string(path);
  return joinPath(folder_, path);
}

std::string CoreConfig::userIniFolder() const {
  const std::string value = ini_.value("Folders", "UserIni").value_or("user");
  // A relative entry is taken from the home folder here, not from the settings file's folder as in
  // resolve().
  std::string folder = isAbsolute(value) ? value : joinPath(services().homeDir(), value);
  if (!isDirectory(folder)) {
    std::error_code ignored;
    // A failure to create the folder is not reported; the path is answered all the same.
    std::filesystem::create_directories(resolvePath(folder), ignored);
  }
  return withSlash(folder);
}

std::string CoreConfig::userLayerFile() const { return userIniFolder() + kUserLayerFile; }

std::optional<std::string> CoreConfig::folder(std::string_view key) const {
  const auto value = ini_.value("Folders", key);
  if (!value || value->empty()) return std::nullopt;
  return withSlash(resolve(*value));
}

std::optional<std::string> CoreConfig::pathInfo(std::string_view key) const {
  const auto value = ini_.value("PathInfo", key);
  if (!value || value->empty()) return std::nullopt;
  // Normalising is done on the text alone, without the disk: "../lib/" under "/opt/ov/data/"
  // becomes "/opt/ov/lib". The loop below strips trailing slashes but keeps a lone "/".
  std::string path = std::filesystem::path(resolve(*value)).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::vector<std::string> CoreConfig::searchPath() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : ini_.entries("SearchPath")) {
    if (!value.empty()) out.push_back(withSlash(resolve(value)));
  }
  return out;
}

bool CoreConfig::knowsModule(std::string_view moduleKey) const {
  // The entry only has to exist; its title may be empty.
  return !moduleKey.empty() && ini_.value("Modules", moduleKey).has_value();
}

std::optional<std::string> CoreConfig::moduleTitle(std::string_view moduleKey) const {
  return ini_.value("Modules", moduleKey);
}

std::string CoreConfig::objectLayerKey(std::string_view moduleKey, std::string_view object,
                                       std::string_view objectClass) const {
  // For module M, object Door and class Inner the keys are "M/Door/Inner" and "M/Door". Both are
  // tried in the user's file before the catalogue, so a user's plain entry beats a catalogue entry
  // with the class. Empty values are passed over.
  const std::string withClass = objectKey(moduleKey, object) + "/" + std::string(objectClass);
  const std::string plain = objectKey(moduleKey, object);
  if (const auto user = readProfileFile(userLayerFile())) {
    if (auto v = user->value("ObjectLayers", withClass); v && !v->empty()) return *v;
    if (auto v = user->value("ObjectLayers", plain); v && !v->empty()) return *v;
  }
  if (auto v = ini_.value("ObjectLayers", withClass); v && !v->empty()) return *v;
  if (auto v = ini_.value("ObjectLayers", plain); v && !v->empty()) return *v;
  return std::string(object);
}

LayerEntry CoreConfig::layer(std::string_view key) const {
  if (const auto value = ini_.value("Layers", key)) return entryFrom(key, *value);
  LayerEntry e;
  e.key = key;
  e.layer = key;
  return e;
}

std::optional<std::string> CoreConfig::layerKeyOf(std::string_view drawingLayer) const {
  for (const LayerEntry& e : layers()) {
    // When several keys share a drawing layer, the first in file order is answered.
    if (utf8EqualNoCase(e.layer, drawingLayer)) return e.key;
  }
  return std::nullopt;
}

std::vector<LayerEntry> CoreConfig::layers() const {
  std::vector<LayerEntry> out;
  for (const std::string& key : ini_.keyNames("Layers")) out.push_back(layer(key));
  return out;
}

std::optional<LinetypeEntry> CoreConfig::linetype(std::string_view name) const {
  const auto value = ini_.value("Linetypes", name);
  if (!value) return std::nullopt;
  const std::vector<std::string> f = fields(*value);
  LinetypeEntry e;
  e.name = name;
  e.description = f.empty() ? std::string() : f[0];
  if (f.size() > 1) {
    // "0.5,-0.25" gives two dashes. A trailing comma adds none, while an empty or unreadable item
    // in between counts as 0.
    std::string_view list = f[1];
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      const std::string item(IniDocument::trim(list.substr(0, comma)));
      double dash = 0;
      std::from_chars(item.data(), item.data() + item.size(), dash);
      e.dashes.push_back(dash);
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
  }
  return e;
}

bool CoreConfig::outsideModuleAvailable(std::string_view name) const {
  const auto value = ini_.value("OutsideModules", name);
  // A missing entry, a 0 and a text that is no number all mean not available.
  return value && number(*value, 0) != 0;
}

bool CoreConfig::assignObjectLayer(std::string_view moduleKey, std::string_view object,
                                   std::string_view objectClass, std::string_view layerKey) const {
  // Must build the same key as objectLayerKey, or the stored assignment would not be found again.
  std::string key = objectKey(moduleKey, object);
  if (!objectClass.empty()) key += "/" + std::string(objectClass);
  return writeProfileString("ObjectLayers", key, layerKey, userLayerFile());
}

}  // namespace ov::core

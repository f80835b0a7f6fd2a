// The product core's settings: where the user's INI files and the product's
// folders are, which module keys it knows, the central layer catalogue and
// the outside modules it can load. Read from ovcore.ini in the host's home
// folder, or from the shipped defaults when there is none. The user's own
// layer assignments (made in the layer dialog) live in the user's layer file
// and win over the catalogue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/IniDocument.h"

namespace ov::core {

// One layer of the central layer system.
struct LayerEntry {
  std::string key;           // the layer system's name of the layer
  std::string layer;         // the drawing layer
  std::uint32_t colour = 7;  // colour code: index, 0x02RRGGBB true colour
  std::string linetype = "Continuous";
  std::string description;
  short lineweight = -3;  // hundredths of a millimetre; -3 default
  short plot = 1;
  short state = 0;  // 1 off, 2 frozen, 4 locked
};

struct LinetypeEntry {
  std::string name;
  std::string description;
  std::vector<double> dashes;
};

class CoreConfig {
 public:
  // The settings as they are on disk now.
  static CoreConfig load();

  // The file read: <home>/ovcore.ini, or the shipped one.
  const std::string& file() const { return file_; }
  // The user's INI folder, with a trailing '/' (created when missing).
  std::string userIniFolder() const;
  // The user's layer file in that folder.
  std::string userLayerFile() const;
  // A product folder by key, with a trailing '/'.
  std::optional<std::string> folder(std::string_view key) const;
  // A product path by key (ovax_pathInfo "OVHV_ROOT": the product root),
  // without a trailing separator.
  std::optional<std::string> pathInfo(std::string_view key) const;
  // The folders files are looked for in, in order.
  std::vector<std::string> searchPath() const;

  bool knowsModule(std::string_view moduleKey) const;
  // The file title of the module behind a module key.
  std::optional<std::string> moduleTitle(std::string_view moduleKey) const;

  // The layer key of an object: the user's assignment, else the catalogue
  // (module/object/class, then module/object), else the object's own name.
  std::string objectLayerKey(std::string_view moduleKey, std::string_view object,
                             std::string_view objectClass) const;
  // The catalogue's entry, or a drawing layer named after the key.
  LayerEntry layer(std::string_view key) const;
  // The layer key whose drawing layer has that name, if any.
  std::optional<std::string> layerKeyOf(std::string_view drawingLayer) const;
  // Every catalogue entry, in file order.
  std::vector<LayerEntry> layers() const;
  std::optional<LinetypeEntry> linetype(std::string_view name) const;

  bool outsideModuleAvailable(std::string_view name) const;

  // Stores the user's assignment of an object to a layer key.
  bool assignObjectLayer(std::string_view moduleKey, std::string_view object, std::string_view objectClass,
                         std::string_view layerKey) const;

 private:
  std::string resolve(std::string_view path) const;

  std::string file_;
  std::string folder_;  // of file_, with a trailing '/'
  IniDocument ini_;
};

// The shipped defaults' folder.
std::string shippedDataFolder();

}  // namespace ov::core

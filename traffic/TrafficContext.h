// The traffic module's module context: the framework's module context
// (module folder, file name, title, system colours) plus the layer-trace
// switch and, for each command, the path and folder of its settings file,
// built anew at every invocation of the command.
#pragma once

#include <array>
#include <string>

#include "framework/Context.h"

namespace trf {

// The eight commands by their function code.
enum class Command {
  ViewArea = 1,
  ElCurve = 2,
  BusBay = 3,
  RoundAbout = 4,
  CirCon = 5,
  EaeSymbols = 6,
  Deployment = 7,
  CrossSection = 8,
};
inline constexpr int kCommandCount = 8;

// What the command table says of one command.
struct CommandInfo {
  Command code;
  const char* lispName;   // "C:Ovax_Trf..."
  const char* moduleKey;  // for the settings file and the layer system
  const char* shortName;  // the settings file is <title>_<short>.ini; nullptr: none of its own
};
const CommandInfo& commandInfo(Command command);

class cTrafficContext : public cContext {
 public:
  struct SettingsFile {
    std::string path;    // full path of the command's settings file
    std::string folder;  // its drive and folder, with trailing separator
  };

  // Module path, then the trace switch from the message text SyTrace.
  void Start();

  // Asks the product core for "<title>_<short>.ini" under the command's
  // module key; both texts are empty when it answers nothing.
  void BuildCommandIniPath(Command command);
  // The block chooser's own settings file, "zibo_schlepp.ini".
  void BuildEaeSymbolsIniPath();

  const SettingsFile& Settings(Command command) const;
  // "<module title>_<short name>", the layer class and the drawing name.
  std::string CommandClass(Command command) const;

  bool LayerTrace() const { return layerTrace_; }
  void SetLayerTrace(bool on) { layerTrace_ = on; }

 private:
  bool layerTrace_ = false;
  std::array<SettingsFile, kCommandCount> settings_;
};

// The module's one context.
cTrafficContext& trafficContext();

}  // namespace trf

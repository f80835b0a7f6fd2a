// The module's per-document context and its user settings: SketchLink.ini,
// section Settings, kept in the INI file only (nothing in the drawing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/DocContext.h"

namespace skl {

// The settings store in the form this module links: the framework store
// plus getters whose default is typed; each formats its default, reads the
// key with that text as default and scans the result back.
class SketchLinkStore : public cDocCntx {
 public:
  void getTypedInt(std::string_view key, std::int32_t def, std::int32_t& out);     // "%d"
  void getTypedBool(std::string_view key, bool def, bool& out);                    // "%d", non-zero true
  void getTypedUInt(std::string_view key, std::uint32_t def, std::uint32_t& out);  // "%u"
  void getTypedDouble(std::string_view key, double def, double& out);              // "%.5lf" / "%lf"
  void getTypedLong(std::string_view key, std::int32_t def, std::int32_t& out);    // "%ld"
};

// The user settings of one document's context.
class SketchLinkContext : public SketchLinkStore {
 public:
  std::string settingsPath;  // the user's SketchLink.ini, asked at each run
  std::string pathToSkp;
  bool replaceBlocksInDrawing = false;
  bool replaceBlocksInObjects = false;
  std::string skpImportShortcut;
  std::int32_t xPos = 0;
  std::int32_t yPos = 0;

  // Reads or writes the six keys; both do nothing without a settings path.
  void readSketchLinkSettings();
  void writeSketchLinkSettings();

 private:
  void openStore();
};

// The module's list of document contexts (each a SketchLinkContext).
cDocCntxList& documentContexts();
// The current document's context, or nullptr.
SketchLinkContext* currentContext();

}  // namespace skl

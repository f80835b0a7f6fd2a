/*
 * Loads and saves the user settings through the framework store, and owns the list of document
 * contexts that hold them. Reading and writing both open the store, go through the same keys and
 * close it again, so a new setting needs a line in both.
 */
#include "sketchup/SketchLinkSettings.h"

#include <cstdio>
#include <memory>

#include "framework/TextFormat.h"

namespace skl {

namespace {

constexpr const char* kSection = "Settings";

}  // namespace

void SketchLinkStore::getTypedInt(std::string_view key, std::int32_t def, std::int32_t& out) {
  GetInt(key, ov::fw::formatText("%d", def), out);
}

void SketchLinkStore::getTypedBool(std::string_view key, bool def, bool& out) {
  GetBool(key, ov::fw::formatText("%d", def ? 1 : 0), out);
}

void SketchLinkStore::getTypedUInt(std::string_view key, std::uint32_t def, std::uint32_t& out) {
  GetUInt(key, ov::fw::formatText("%u", def), out);
}

// The default passes through text with five decimals, so 0.1234567 comes back as 0.12346 when the
// key is missing.
void SketchLinkStore::getTypedDouble(std::string_view key, double def, double& out) {
  GetDouble(key, ov::fw::formatText("%.5lf", def), out);
}

void SketchLinkStore::getTypedLong(std::string_view key, std::int32_t def, std::int32_t& out) {
  // The cast matches the argument to %ld, as long can be wider than 32 bits.
  GetLong(key, ov::fw::formatText("%ld", static_cast<long>(def)), out);
}

void SketchLinkContext::openStore() {
  Open(settingsPath, "Ovax_", "SketchLink", kSection, /*useDrawing=*/false, /*useIni=*/true);
}

void SketchLinkContext::readSketchLinkSettings() {
  // The path is filled in by the command before it reads; without one the members keep their
  // current values.
  if (settingsPath.empty()) return;
  openStore();
  GetString("PathToSkp", "", pathToSkp);
  GetBool("ReplaceBlocksInDrawing", "0", replaceBlocksInDrawing);
  GetBool("ReplaceBlocksInObjects", "0", replaceBlocksInObjects);
  GetString("SkpImportShortcut", "", skpImportShortcut);
  GetInt("XPos", "0", xPos);
  GetInt("YPos", "0", yPos);
  Close();
}

void SketchLinkContext::writeSketchLinkSettings() {
  if (settingsPath.empty()) return;
  openStore();
  WriteString("PathToSkp", pathToSkp, true);
  WriteBool("ReplaceBlocksInDrawing", replaceBlocksInDrawing, true);
  WriteBool("ReplaceBlocksInObjects", replaceBlocksInObjects, true);
  WriteString("SkpImportShortcut", skpImportShortcut, true);
  WriteInt("XPos", xPos, true);
  WriteInt("YPos", yPos, true);
  Close();
}

cDocCntxList& documentContexts() {
  // The factory makes only SketchLinkContext objects, which is what lets currentContext ask for
  // that type.
  static cDocCntxList list([] { return std::make_unique<SketchLinkContext>(); });
  return list;
}

SketchLinkContext* currentContext() { return documentContexts().CurrentAs<SketchLinkContext>(); }

}  // namespace skl

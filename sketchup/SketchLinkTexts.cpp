/*
 * Holds the module's message texts as a compiled table of keys and defaults and serves them
 * through the framework's text table, which msgTexts() hands out and which is the state shared
 * here. setTextDefaults fills that table from kKeys, and loadMessageTexts then lays the texts of a
 * file over it. The defaults have to be in place first, because a key the file lacks falls back to
 * them; loadMessageTexts sees to that itself when it finds the table unfilled. Readers fetch a
 * text with tx and put a value into it with replacePlaceholder.
 */
#include "sketchup/SketchLinkTexts.h"

#include "framework/MsgTexts.h"
#include "framework/TextFormat.h"
#include "platform/cad/ed/Output.h"

namespace skl {

namespace {

// The last entry doubles as a probe: loadMessageTexts takes an empty text for it as the sign that
// no defaults are set. Whatever entry stands last therefore needs a default that is not empty.
// Entries with "%1", such as EtFunctionFailed, are meant for replacePlaceholder and not for a
// printf-style call.
constexpr TextKey kKeys[] = {
    {"TiMsgBoxInfo", "OV·HORTAVO SketchLink - Hinweis"},
    {"TiMsgBoxWarn", "OV·HORTAVO SketchLink - Warnung"},
    {"TiMsgBoxError", "OV·HORTAVO SketchLink - Fehler"},
    {"TiMsgBoxQuestion", "OV·HORTAVO SketchLink - Rückfrage"},
    {"RsBtnOk", "OK"},
    {"RsBtnCancel", "Abbrechen"},
    {"RsBtnHelp", "Hilfe"},
    {"RsBtnClose", "Schließen"},
    {"RsMdTitle", "SketchLink"},
    {"RsSource", "Source"},
    {"RsSrcBlock", "Block:"},
    {"RsSrcDrawing", "Entire drawing"},
    {"RsSrcObjects", "Objects"},
    {"RsSrcSelectObjects", "Select objects"},
    {"RsSrcNoObjectSelected", "No object selected"},
    {"RsSrc1ObjectSelected", "1 object selected"},
    {"RsSrcXObjectsSelected", "objects selected"},
    {"RsSketchUp", "SketchUp settings"},
    {"RsSkpPath", "Path to SketchUp:"},
    {"RsSkpShortcut", "Shortcuts to import DWG file:"},
    {"RsDestination", "Destination"},
    {"RsDestReplaceReferences", "Replace references"},
    {"RsDestReplaceBlocks", "Replace blocks"},
    {"TtSelectObjects", "Select objects"},
    {"TtFindSkp", "Select path to SketchUp"},
    {"TtClose", "Das Programm verlassen"},
    {"TtCancel", "Abbrechen"},
    {"TtHelp", "Hilfe aufrufen"},
    {"TtChangeShortcuts", "Change shortcuts"},
    {"TtReplaceReferences", "Replace only block references, don't change block definitions"},
    {"TtReplaceBlocks", "Replace all block definitions"},
    {"RsSedTitle", "Edit shortcuts"},
    {"RsSedShortcut", "Shortcut:"},
    {"RsSedSequence", "Sequence of shortcuts:"},
    {"RsSedBtnAdd", "Add"},
    {"RsSedBtnRemove", "Remove"},
    {"RsSedBtnReplace", "Replace"},
    {"RsSedBtnUp", "Up"},
    {"RsSedBtnDown", "Down"},
    {"TtSedAdd", "Add a new shortcut to the list"},
    {"TtSedRemove", "Remove selected shortcut from the list"},
    {"TtSedReplace", "Replace selected shortcut with the new one"},
    {"TtSedUp", "Move selected shortcut up"},
    {"TtSedDown", "Move selected shortcut down"},
    {"TtSedShortcut", "Enter new shortcut"},
    {"TtSedClose", "Close window without save"},
    {"TtSedOk", "Save shortcuts and exit"},
    {"EtMemoryShortage", "Zu wenig Speicher verfügbar"},
    {"EtDwgIniException", "DwgIni: Ausnahmefehler"},
    {"TxPathNotFound1", "Pfad von"},
    {"TxPathNotFound2", "nicht gefunden"},
    {"TxHelpKeyNotFound1", "Hilfeschlüssel"},
    {"TxHelpKeyNotFound2", "nicht gefunden"},
    {"TxHelpFileNotFound1", "Hilfedatei"},
    {"TxHelpFileNotFound2", "nicht gefunden"},
    {"EtCfgFileNotFound1", "Konfigurationsdatei"},
    {"EtCfgFileNotFound2", "nicht gefunden"},
    {"EtWrongSkpExe", "You have selected a wrong file. Please specify path to \"SketchUp.exe\""},
    {"EtImportError", "An error has occured on import from SketchUp!"},
    {"EtReadDWGFailed", "Read drawing from SketchUp failed"},
    {"EtInvalidShortcut", "A shortcut for SketchUp's DWG-import is invalid!"},
    {"EtInvalidExportFileName", "An export file's name is invalid!"},
    {"EtInvalidSkpPath", "Path to SketchUp is invalid!"},
    {"EtWriteDataFailed", "Write exchange data failed!"},
    {"EtSkpRunFailed", "Run SketchUp.exe failed!"},
    {"EtSkpWaitTimeout", "Wait for SketchUp timed out."},
    {"EtFunctionFailed", "Function %1 failed."},
    {"EtSkpWindowNotFound", "Cannot find the main window of SketchUp."},
    {"EtSkpImportDialogNotFound", "Cannot find the SketchUp's import dialog."},
    {"EtSketchLinkError", "Error on data exchange with SketchUp."},
    {"EtWriteBlockFailed", "Write selected objects to the export file failed!"},
    {"EtReadDataFailed", "Read exchange data failed!"},
    {"TxPressReturnToContinue", "Weiter mit Return"},
    {"TxNoDrawingDocument", "Keine Zeichnung gefunden"},
    {"TxObjectsWereImported", "Objects were successfully imported!"},
    {"TxInsertEmptyDWG", "The drawing imported from SketchUp contains no entities!\n\nImport aborted."},
    {"TxSOPNotInstalled", "OV·HORTAVO Bridge for SketchUp is not installed."},
    {"TxSOPAskInstall", "Do you want to install OV·HORTAVO Bridge for SketchUp now?"},
    {"EtUnableInstallSOP", "Unable to install OV·HORTAVO Bridge for SketchUp"},
    {"EtNoSOPInstallFiles", "Unable to find installation files to install OV·HORTAVO Bridge for SketchUp"},
    {"TxSOPInstalled", "OV·HORTAVO Bridge for SketchUp was successfully installed"},
    {"EtSkpNotInstalled", "SketchUp is not installed at \"%1\"!"},
};

}  // namespace

// The array has static storage, so the pointer stays valid and the caller frees nothing. It has no
// end mark; use it together with textKeyCount.
const TextKey* textKeys() { return kKeys; }
int textKeyCount() { return static_cast<int>(std::size(kKeys)); }

// Clearing first drops texts from an earlier load, so afterwards the table holds the compiled
// defaults alone.
void setTextDefaults() {
  cMsgTexts& table = msgTexts();
  table.Clear();
  for (const TextKey& k : kKeys) table.SetDefault(k.key, k.defaultText);
}

bool loadMessageTexts(const std::string& msgPath) {
  cMsgTexts& table = msgTexts();
  // Covers a caller that did not run setTextDefaults before. When the last key already has a text,
  // the table is left alone, and texts from an earlier load stay as the fallback for this one.
  if (table.Text(kKeys[textKeyCount() - 1].key).empty()) setTextDefaults();
  // A key the file lacks keeps the text it has: the compiled default, as the
  // file is the only source besides it.
  table.Load(msgPath, "SketchLink");
  // MissCount is read after Load and decides the result: with 0 or 1 missing the load counts as
  // good, with 2 the alert reads "2 message texts not found" and the result is false. Even then
  // the table remains usable, since the missing keys keep their earlier texts.
  const int missing = table.MissCount();
  if (missing < 2) return true;
  acedAlert(ov::fw::formatText("%d message texts not found\n", missing).c_str());
  return false;
}

// Hands on the reference the table returns; no copy is made here.
const std::string& tx(std::string_view key) { return msgTexts().Text(key); }

// Works in one pass from left to right into a separate string, so the inserted value is not
// searched again: a value that itself contains "%1" comes out unchanged. "Function %1 failed."
// with "Save" gives "Function Save failed."
std::string replacePlaceholder(std::string text, std::string_view value) {
  std::string out;
  out.reserve(text.size() + value.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length test keeps a "%" at the very end from reading past the text; it is copied as it
    // stands. Just the two characters "%1" are matched, so "%10" becomes the value followed by
    // "0", and "%2" or "%%" pass through.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
      out += value;
      // Skips the "1"; the loop's own step skips the "%".
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace skl

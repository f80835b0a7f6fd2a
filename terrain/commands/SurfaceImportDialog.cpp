/*
 * Asks for a surface file and for the name and layer its surface will get. Choosing a file reads
 * its header and fills the controls from it; the public strings stay as they were. Only OnOK
 * carries the controls over into path, name and layer, after its checks have passed. The caller
 * therefore reads these strings after DoModal has returned IDOK, and reading the surface itself is
 * left to the caller.
 */
#include "terrain/commands/SurfaceImportDialog.h"

#include <vector>

#include "platform/mfc/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "terrain/exchange/SurfaceFile.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/SurfaceFiles.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

void box(const char* text) { message_box(text, "Altivex", MB_OK); }

}  // namespace

// The template is put together in code. Labels share the id -1 because nothing addresses them
// later; the fields that OnInitDialog, choose_file and OnOK read or fill carry ids of their own.
CSfImportDlg::CSfImportDlg(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("Flächendatei importieren", 260, 170);
  AddControl(-1, "Static", "Datei", WS_VISIBLE, 7, 9, 40, 10);
  AddControl(kPath, "Edit", "", kEdit, 50, 7, 140, 12);
  AddControl(kBrowse, "Button", "Datei..", kTab, 196, 6, 56, 14);
  AddControl(-1, "Static", "Flächenname:", WS_VISIBLE, 7, 27, 60, 10);
  AddControl(kName, "Edit", "", kEdit, 70, 25, 182, 12);
  AddControl(-1, "Static", "Layer", WS_VISIBLE, 7, 43, 60, 10);
  AddControl(kLayer, "Edit", "", kEdit, 70, 41, 182, 12);
  AddControl(-1, "Static", "Erstellt am:", WS_VISIBLE, 7, 63, 60, 10);
  AddControl(kDate, "Static", "", WS_VISIBLE, 70, 63, 80, 10);
  AddControl(-1, "Static", "Punkte", WS_VISIBLE, 7, 77, 60, 10);
  AddControl(kPoints, "Static", "", WS_VISIBLE, 70, 77, 80, 10);
  AddControl(-1, "Static", "Bruchlinien", WS_VISIBLE, 7, 91, 60, 10);
  AddControl(kLines, "Static", "", WS_VISIBLE, 70, 91, 80, 10);
  AddControl(-1, "Static", "Dreiecke", WS_VISIBLE, 7, 105, 60, 10);
  AddControl(kTriangles, "Static", "", WS_VISIBLE, 70, 105, 80, 10);
  AddControl(IDOK, "Button", "Importieren", kTab | BS_DEFPUSHBUTTON, 7, 148, 60, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 72, 148, 60, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 137, 148, 60, 14);
}

BOOL CSfImportDlg::OnInitDialog() {
  // The base call comes first, before the controls are filled from the members' start values.
  CDialog::OnInitDialog();
  set_item_text(this, kPath, path);
  set_item_text(this, kName, name);
  set_item_text(this, kLayer, layer);
  return TRUE;
}

BOOL CSfImportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kBrowse:
      choose_file();
      return TRUE;
    case kHelp:
      show_help(nullptr, "Import");
      return TRUE;
    default:
      // OK and Cancel take this way: the base class turns IDOK into the call of OnOK.
      return CDialog::OnCommand(wParam, lParam);
  }
}

// Fills the fields from the header of a chosen file. A cancelled choice, an unreadable header or a
// wrong magic number returns before the first field is set, so the earlier entries stay.
void CSfImportDlg::choose_file() {
  const std::string filter = ansi_to_wide("Altivex Flächendatei (*.rlf)|*.rlf|Alle Dateien (*.*)|*.*||");
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  const std::string chosen = wide_to_ansi(dialog.GetPathName().GetString());
  std::vector<std::uint8_t> bytes;
  if (!read_surface_file_header(chosen.c_str(), bytes)) {
    box("Datei nicht lesbar");
    return;
  }
  const SurfaceFileHeader header = parse_surface_header(bytes);
  if (header.magic != kSurfaceFileMagic) {
    box("Dateiversion nicht kompatibel");
    return;
  }
  // Name and layer from the header replace what was typed before, but both can still be edited
  // until OK.
  set_item_text(this, kPath, chosen);
  set_item_text(this, kDate, header.date);
  set_item_text(this, kName, header.name);
  set_item_text(this, kLayer, header.layer);
  set_item_text(this, kPoints, format_text("%d", static_cast<int>(header.points)));
  set_item_text(this, kLines, format_text("%d", static_cast<int>(header.lines)));
  set_item_text(this, kTriangles, format_text("%d", static_cast<int>(header.triangles)));
}

// Each refusal returns without calling the base class, which keeps the dialog open for a
// correction. The path is tested here only for being empty; whether the file can be read shows in
// the import itself.
void CSfImportDlg::OnOK() {
  const std::string new_path = item_text(this, kPath);
  // Name and layer are cut to the permitted length before the tests, so what is checked is exactly
  // what is stored.
  const std::string new_name = item_text(this, kName).substr(0, kMaxSurfaceNameLength);
  const std::string new_layer = item_text(this, kLayer).substr(0, kMaxSurfaceNameLength);
  if (new_path.empty() || new_name.empty() || new_layer.empty()) {
    box("unvollständige Eingabe");
    return;
  }
  // The new surface must be one the list takes: a second surface on a
  // layer would mix its entities with the first one's.
  ensure_surfaces_read();
  if (!valid_name(new_layer.c_str())) {
    box("Kein gültiger Layername.");
    return;
  }
  if (!surface_can_join(new_name, new_layer)) return;
  // The members change only after the last test. A refused entry followed by Cancel leaves them at
  // their former values.
  path = new_path;
  name = new_name;
  layer = new_layer;
  CDialog::OnOK();
}

}  // namespace ov::terrain

/*
 * Keeps one process-wide list of datums, read from datum.csv beside the module, and lets the user
 * pick from it in a modal dialog. The command copies the remembered choices into the dialog's
 * members; opening the dialog reads the file again and fills both boxes from the list. OK copies
 * the selections back into the members, and the command then remembers them, while Cancel leaves
 * the remembered ones alone. The choices are indexes into the list, so they depend on the order of
 * the datums in the file.
 */
#include "terrain/transfer/DatumDialog.h"

#include <string>
#include <vector>

#include "platform/mfc/ComboBox.h"
#include "platform/win/Module.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

std::vector<DatumRecord>& datums() {
  static std::vector<DatumRecord> list;
  return list;
}

// The folder of the module's own file (of the program when the module's
// code is linked into it), with its closing separator: datum.csv lies there.
std::string module_folder() {
  HMODULE module = nullptr;
  // Any address inside the module identifies it, here that of datums. The reference count stays
  // unchanged, so the handle needs no release.
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&datums), &module);
  std::string buffer(4096, '\0');
  const DWORD length = GetModuleFileName(module, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  const std::size_t slash = buffer.find_last_of("/\\");
  // The separator stays in the result, so a file name can be appended directly. If the module's
  // name cannot be read, the folder is empty and datum.csv is looked for in the current directory.
  return slash == std::string::npos ? std::string() : buffer.substr(0, slash + 1);
}

// The remembered choices: the drawing's datum and the one transformed from or into.
struct DatumChoice {
  int drawing = -1;
  int transform = -1;
};
DatumChoice& remembered() {
  static DatumChoice choice;
  return choice;
}

void fill(CComboBox* combo, int selection, bool enabled) {
  combo->ResetContent();
  for (const DatumRecord& d : datums()) combo->AddString(ansi_to_wide(d.name).c_str());
  combo->SetCurSel(selection < 0 ? 0 : selection);
  combo->EnableWindow(enabled ? TRUE : FALSE);
}

}  // namespace

const std::vector<DatumRecord>& datum_list() { return datums(); }

int datum_read_file() {
  const std::string folder = module_folder();
  UniqueFile file = ansi_fopen((folder + "datum.csv").c_str(), "rb");
  if (!file) {
    // No datum file comes with the module: the user makes one, and needs
    // to know where it is looked for and what a line holds.
    message_box(format_text("Kann Datumsdatei nicht öffnen.\nLegen Sie die Datei datum.csv in den Ordner %s "
                            "(eine Zeile je Datum: Name;Text;Zahl;Zahl;Maßstab in ppm;Zahl;...;Zahl, "
                            "mindestens 11 Felder).",
                            folder.empty() ? "." : folder.c_str())
                    .c_str(),
                "Altivex Warnung", MB_OK);
    return 0;
  }
  std::string bytes;
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  std::vector<std::string> refused;
  // The new list replaces the old one even when it is empty, so pointers to single records do not
  // outlive a read. Refused entries are reported on the command line and do not stop it.
  datums() = parse_datum_text(bytes, &refused);
  for (const std::string& message : refused) ads_printf("\n%s", message.c_str());
  return static_cast<int>(datums().size());
}

CDatumSelectDlg::CDatumSelectDlg(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("Koordinatensystem Datum", 250, 110);
  AddControl(-1, "Button", "Koordinatensystem aus dem / in das transformiert wird:", WS_VISIBLE | BS_GROUPBOX,
             7, 7, 236, 32);
  AddControl(kTransformList, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 20, 222, 80);
  AddControl(-1, "Button", "Koordinatensystem der Zeichnung", WS_VISIBLE | BS_GROUPBOX, 7, 45, 236, 32);
  AddControl(kDrawingList, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 58, 222, 80);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 88, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 62, 88, 50, 14);
}

BOOL CDatumSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The file must be read before the two fills, which take their entries from the list.
  datum_read_file();
  fill(static_cast<CComboBox*>(GetDlgItem(kTransformList)), transform_selection, transform_enabled);
  fill(static_cast<CComboBox*>(GetDlgItem(kDrawingList)), drawing_selection, drawing_enabled);
  return TRUE;
}

void CDatumSelectDlg::OnOK() {
  // The selections are fetched while the boxes still exist; after DoModal the command reads the
  // members alone.
  transform_selection = static_cast<CComboBox*>(GetDlgItem(kTransformList))->GetCurSel();
  drawing_selection = static_cast<CComboBox*>(GetDlgItem(kDrawingList))->GetCurSel();
  CDialog::OnOK();
}

int cmd_srtm_rect() {
  CDatumSelectDlg dialog(acad_main_wnd());
  dialog.transform_selection = remembered().transform;
  // The transform box is shown but locked; its selection still comes back on OK and is remembered.
  dialog.transform_enabled = false;
  dialog.drawing_selection = remembered().drawing;
  dialog.drawing_enabled = true;
  if (dialog.DoModal() == IDOK) {
    remembered().transform = dialog.transform_selection;
    remembered().drawing = dialog.drawing_selection;
  }
  return 0;
}

}  // namespace ov::terrain

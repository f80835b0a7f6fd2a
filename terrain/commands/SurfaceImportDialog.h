// The import dialog of relief-import: the surface file to read (with the
// name, layer, date and counts its header shows) and the name and layer of
// the new surface. OK is refused while a field is empty or while the name
// or layer belongs to a surface of the drawing.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

class CSfImportDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 157;
  static constexpr int kPath = 1220;
  static constexpr int kBrowse = 1222;
  static constexpr int kName = 1034;
  static constexpr int kLayer = 1419;
  static constexpr int kDate = 1420;
  static constexpr int kPoints = 1423;
  static constexpr int kLines = 1424;
  static constexpr int kTriangles = 1426;
  static constexpr int kHelp = 1002;

  explicit CSfImportDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  // Windows-1252, after OK.
  std::string path;
  std::string name = "import001";
  std::string layer = "relief_import001";

 private:
  void choose_file();
};

}  // namespace ov::terrain

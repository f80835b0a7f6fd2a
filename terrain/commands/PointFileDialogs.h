// The dialogs of the point-file commands: PktFileDlg chooses the file to
// read, the number type, what each of the five fields holds and the
// surface that receives the points; PnktEditDlg edits a point's number and
// code. Both carry the product picture, whose click opens the maker's page.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/exchange/PointFile.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/ModuleHelp.h"

namespace ov::terrain {

struct DtmSurface;

// What relief-pdin reads with (one instance while the module is loaded).
struct PointFileSettings {
  std::string file;  // Windows-1252
  PointFileLayout layout;
  DtmSurface* surface = nullptr;
};

// The dialog's answers go to the settings only on OK.
class PktFileDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 122;
  static constexpr int kTypes[kPointNumberTypes] = {1080, 1082, 1084, 1086};
  static constexpr int kColumns[kPointFields] = {1088, 1089, 1090, 1091, 1093};
  static constexpr int kSurfaces = 1094;
  static constexpr int kChooseFile = 1068;
  static constexpr int kHelp = 1002;
  static constexpr int kPicture = kLogoControl;

  explicit PktFileDlg(PointFileSettings& settings, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void choose_file();
  PointFileSettings& settings_;
  std::string file_;
};

class PnktEditDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 121;
  static constexpr int kNumber = 1026;
  static constexpr int kCode = 1045;
  static constexpr int kHelp = 1002;
  static constexpr int kPicture = kLogoControl;

  // kind: the point's number kind; an integer or real number is read
  // whole and in range, a text as typed.
  PnktEditDlg(std::string number, int code, PointNumberKind kind, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  std::string number;  // Windows-1252
  int code;

 private:
  PointNumberKind kind_;
};

// Runs PktFileDlg: 1 after OK, 0 after Cancel or for a drawing without surfaces.
int run_point_file_dialog(PointFileSettings& settings);

}  // namespace ov::terrain

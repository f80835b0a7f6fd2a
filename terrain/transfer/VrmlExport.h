// relief-vrmlout: a surface's TIN (coloured faces, or one face set with a
// texture image) or a raster net (an M x N mesh, as an elevation grid)
// written as a VRML 2.0 scene of two files: the main file under the chosen
// name and the geometry "<name>01.wrl" beside it.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/mfc/Dialog.h"
#include "terrain/exchange/vrml/VrmlScene.h"
#include "terrain/host/DialogText.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

class CVrmlDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 136;
  static constexpr int kKindTin = 1281;
  static constexpr int kKindRasterNet = 1282;
  static constexpr int kChooseSurface = 1290;
  static constexpr int kPickRasterNet = 1286;
  static constexpr int kChoice = 1288;
  static constexpr int kUseTexture = 1279;
  static constexpr int kTextureFile = 1285;
  static constexpr int kBrowseTexture = 1283;
  static constexpr int kOutputFile = 1284;
  static constexpr int kBrowseOutput = 1270;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;
  // The end code of a pick in the drawing: the command opens the dialog
  // again, which keeps every member.
  static constexpr int kPickResult = 777;

  int kind = 0;  // 0 the TIN of a surface, 1 a raster net
  std::string output_file;
  std::string texture_file;
  int use_texture = 0;
  std::string hint;
  std::string surface_name;
  ads_name raster_net = {0, 0};
  // Shown on the command line only.
  std::string vrml_path;
  std::string texture_path;

  explicit CVrmlDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  bool has_raster_net() const { return raster_net[0] != 0 || raster_net[1] != 0; }
  void show_choice();
  void browse_output();
  void browse_texture();
};

// Lets the user pick a raster net (a POLYLINE mesh with flags 16): 1 with
// the name set, else 0 with the name zeroed.
int pick_raster_net(ads_name net);

// The vertices of a raster net: its rows (group 71), columns (group 72) and
// the rows * columns vertices that follow it.
enum class RasterNetRead { Read, NoPolyline, NoRasterNet, Unreadable };
RasterNetRead read_raster_net(const ads_name net, VrmlMesh& mesh);
// 1 with the smallest and largest x, y and z of its vertices, or 0 when the
// entity cannot be read as a raster net.
int raster_net_bounds(const ads_name net, VrmlBounds& bounds);

// The geometry writers, each into the file at path: true when the file was
// written whole. A file that cannot be written leaves none behind, and the
// user is told why.
bool vrml_write_tin_shapes(DtmSurface& surface, const std::string& path);
bool vrml_write_tin_textured(DtmSurface& surface, const std::string& path, const std::string& texture);
bool vrml_write_elevation_grid(const ads_name net, const std::string& path, const std::string* texture);

// relief-vrmlout: 1 when both files were written, else 0.
int cmd_vrml_out();

}  // namespace ov::terrain

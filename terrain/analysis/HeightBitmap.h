// The height bitmap (LISP function xrelief-bmp): the current surface's TIN
// sampled on a grid over a rectangle picked in any orientation, resampled
// to a pixel raster coloured by a gradient through a colour series, written
// as a 24-bit bitmap beside the drawing, and the script RLFTEMP.LSP that
// attaches the image exactly over the rectangle (its LISP caller loads it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terrain/analysis/ColorSeriesEditor.h"
#include "terrain/exchange/bmp/HeightRaster.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

struct HeightBitmapParams {
  ColorSteps steps;  // at most 255, ascending
  double a[3] = {}, b[3] = {}, c[3] = {}, d[3] = {};
  int grid_columns = 100, grid_rows = 100;
  int pixel_width = 1024, pixel_height = 1024;
};

// The sizes of the last confirmed dialog, kept while the module stays loaded.
struct BitmapSizes {
  int grid_columns = 100, grid_rows = 100;
  int pixel_width = 1024, pixel_height = 1024;
};
BitmapSizes& remembered_bitmap_sizes();

class CHBitmapDlg : public CColorSeriesDialog {
 public:
  static constexpr UINT kTemplateId = 140;
  static constexpr int kPositionResult = 4660;
  enum Size {
    kPosition = 1323,
    kWidth = 1324,
    kHeight = 1325,
    kGridColumns = 1326,
    kGridRows = 1327,
    kPixelWidth = 1328,
    kPixelHeight = 1329
  };

  explicit CHBitmapDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  HeightBitmapParams params;
  double rect_width = 0.0, rect_height = 0.0;

  // Asks for the rectangle (A, B, then the height over A-B) and takes it
  // when it has a width and a height; false when nothing was taken.
  bool pick_rectangle();

 private:
  void show_sizes();
  void size_left(int id);
};

int choose_bitmap_params(HeightBitmapParams& params);

// Heights on the grid over the rectangle: row j from A + (D - A) j/(ny-1)
// to B + (C - B) j/(ny-1); 0 off the TIN.
HeightGrid interpolation_grid(const DtmHull& hull, const HeightBitmapParams& params);

// Writes the bitmap in pieces of 1000 bytes; an alert naming the failed
// call ("CreateFile", "WriteFile", "CloseHandle") and false on failure,
// after which no part of the file is left.
bool write_height_bitmap(const char* file_name, int width, int height, const HeightGrid& grid, double low,
                         double high, const std::vector<GradientEntry>& table);

// The bitmap's path in the folder for a picture of that size: "RL" and the
// second it is made, numbered on ("_1", "_2" ...) past the bitmaps already
// there. None, with an alert, when a BMP file cannot hold the pixels or
// the folder's disk cannot take the file.
std::optional<std::string> bitmap_file_for(const std::string& folder, int width, int height);

// The script's text for the image path (backslashes already turned into
// '/'); none when the path holds a control character.
std::optional<std::string> image_script_text(const std::string& path, const double a[3], const double b[3]);
// Writes RLFTEMP.LSP in the current folder; false with a message when it
// cannot.
bool write_image_script(const char* file_name, const double a[3], const double b[3]);

int cmd_height_bitmap();  // xrelief-bmp

}  // namespace ov::terrain

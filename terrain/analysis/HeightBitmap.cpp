/*
 * Samples the current surface's heights over a picked rectangle, colours them by a chosen colour
 * series and writes the result as a BMP file, together with a LISP script that attaches the image
 * to the drawing. cmd_height_bitmap drives the steps: the dialog yields HeightBitmapParams,
 * interpolation_grid fills a HeightGrid, the colour steps become a gradient table, and
 * write_height_bitmap renders from both. The interpolation grid and the pixel size are
 * independent, so a coarse grid can feed a fine picture. The sizes live in one static object
 * between runs and change when a dialog is accepted.
 */
#include "terrain/analysis/HeightBitmap.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/base/Printf.h"
#include "platform/base/Services.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/win/DiskSpace.h"
#include "platform/win/FileHandle.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Process.h"
#include "terrain/analysis/ColorSeriesStore.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/NumberText.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

constexpr std::size_t kPiece = 1000;
constexpr int kSmallestSize = 2;  // the sampling divides by size - 1
// Every grid point is located on the TIN and held in memory: beyond this a
// run takes hours and gigabytes for a picture no finer than its pixels.
constexpr int kLargestGridSize = 2000;
// A bitmap's side; the file's size is checked again before it is written.
constexpr int kLargestPixelSize = 1000000;

// A size truncated to a whole number and held to 2 .. largest.
int held_size(double value, int largest) {
  // Written as a negated comparison so that NaN also ends at the smallest size. The cast below
  // therefore sees nothing but values between 2 and largest, which fit an int.
  if (!(value >= kSmallestSize)) return kSmallestSize;
  return value >= largest ? largest : static_cast<int>(value);
}

}  // namespace

// Hands out a reference to a function-local static: choose_bitmap_params reads the sizes through
// it when it starts and assigns to it after OK.
BitmapSizes& remembered_bitmap_sizes() {
  static BitmapSizes sizes;
  return sizes;
}

// ---- CHBitmapDlg -------------------------------------------------------------------------------

CHBitmapDlg::CHBitmapDlg(CWnd* parent) : CColorSeriesDialog(kTemplateId, parent) {
  // The size fields and OK are created disabled; OnInitDialog enables them once there is a
  // rectangle, since without one there is nothing to sample and no proportion to keep.
  SetTemplate("Rasterbild aus Höhen", 330, 290);
  add_editor_controls(7, 5);
  AddControl(kPosition, "Button", "<< Position", kTab, 7, 186, 60, 14);
  AddControl(-1, "Static", "B", WS_VISIBLE, 75, 188, 10, 10);
  AddControl(kWidth, "Static", "", WS_VISIBLE, 87, 188, 60, 10);
  AddControl(-1, "Static", "H", WS_VISIBLE, 150, 188, 10, 10);
  AddControl(kHeight, "Static", "", WS_VISIBLE, 162, 188, 60, 10);
  AddControl(-1, "Static", "Stützpunktraster", WS_VISIBLE, 7, 208, 70, 10);
  AddControl(-1, "Static", "B", WS_VISIBLE, 80, 208, 10, 10);
  AddControl(kGridColumns, "Edit", "", kTab | WS_BORDER | WS_DISABLED, 92, 206, 50, 12);
  AddControl(-1, "Static", "H", WS_VISIBLE, 150, 208, 10, 10);
  AddControl(kGridRows, "Edit", "", kTab | WS_BORDER | WS_DISABLED, 162, 206, 50, 12);
  AddControl(-1, "Static", "Pixel", WS_VISIBLE, 7, 226, 70, 10);
  AddControl(-1, "Static", "B", WS_VISIBLE, 80, 226, 10, 10);
  AddControl(kPixelWidth, "Edit", "", kTab | WS_BORDER | WS_DISABLED, 92, 224, 50, 12);
  AddControl(-1, "Static", "H", WS_VISIBLE, 150, 226, 10, 10);
  AddControl(kPixelHeight, "Edit", "", kTab | WS_BORDER | WS_DISABLED, 162, 224, 50, 12);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON | WS_DISABLED, 7, 268, 70, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 82, 268, 70, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 157, 268, 70, 14);
}

BOOL CHBitmapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  init_editor();
  show_sizes();
  // A width of 0 stands for no rectangle yet. The dialog is run again after each position pick, so
  // this test is repeated with the new rectangle.
  const bool has_rectangle = rect_width != 0.0;
  for (int id : {static_cast<int>(kGridColumns), static_cast<int>(kGridRows), static_cast<int>(kPixelWidth),
                 static_cast<int>(kPixelHeight), static_cast<int>(IDOK)})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(has_rectangle);
  return TRUE;
}

void CHBitmapDlg::show_sizes() {
  set_item_text(this, kWidth, formatPrintf("%.2lf", rect_width));
  set_item_text(this, kHeight, formatPrintf("%.2lf", rect_height));
  set_item_text(this, kGridColumns, std::to_string(params.grid_columns));
  set_item_text(this, kGridRows, std::to_string(params.grid_rows));
  set_item_text(this, kPixelWidth, std::to_string(params.pixel_width));
  set_item_text(this, kPixelHeight, std::to_string(params.pixel_height));
}

// A size field left: a whole number of at least 2 is taken, held to its
// largest size, and its partner keeps the rectangle's proportion; anything
// else (also a number followed by more text) puts the previous value back.
void CHBitmapDlg::size_left(int id) {
  // An unreadable text becomes 0.0 with typed empty, and a value such as 12.5 fails the floor
  // test. In both cases params stays untouched and show_sizes() restores the field.
  const std::optional<double> typed = ov::terrain::read_whole_number(item_text(this, id).c_str());
  const double n = typed.value_or(0.0);
  const bool read = typed && n == std::floor(n);
  // Guards the divisions below. Without a rectangle a typed size is taken alone and its partner is
  // left as it is.
  const bool proportion = rect_width > 0.0 && rect_height > 0.0;
  if (read && n >= kSmallestSize) {
    const bool grid = id == kGridColumns || id == kGridRows;
    const int largest = grid ? kLargestGridSize : kLargestPixelSize;
    // With a rectangle of 200 x 100, typing 500 columns gives 500 * 100 / 200 = 250 rows. Typing 3
    // gives 1.5, which is raised to 2. The partner is held to the same limit, so for very long
    // rectangles the proportion can be lost.
    const int v = held_size(n, largest);
    switch (id) {
      case kGridColumns:
        params.grid_columns = v;
        if (proportion) params.grid_rows = held_size(v * rect_height / rect_width, largest);
        break;
      case kGridRows:
        params.grid_rows = v;
        if (proportion) params.grid_columns = held_size(v * rect_width / rect_height, largest);
        break;
      case kPixelWidth:
        params.pixel_width = v;
        if (proportion) params.pixel_height = held_size(v * rect_height / rect_width, largest);
        break;
      case kPixelHeight:
        params.pixel_height = v;
        if (proportion) params.pixel_width = held_size(v * rect_width / rect_height, largest);
        break;
      default:
        break;
    }
  }
  // Runs on success and on refusal alike: it shows the held value, the computed partner or the
  // previous number, so the fields agree with params again.
  show_sizes();
}

BOOL CHBitmapDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS && id >= kGridColumns && id <= kPixelHeight) {
    size_left(id);
    return TRUE;
  }
  // The points are picked in the drawing, so the dialog closes with its own result code;
  // choose_bitmap_params then calls pick_rectangle() and opens it again.
  if (code == BN_CLICKED && id == kPosition) {
    EndDialog(kPositionResult);
    return TRUE;
  }
  if (editor_command(id, code)) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CHBitmapDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (editor_notify(reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
  return CDialog::OnNotify(wParam, lParam, result);
}

// Takes two points for the base side and a third for the height. Members are written after the
// last check, so an aborted or refused pick keeps the previous rectangle.
bool CHBitmapDlg::pick_rectangle() {
  ads_point a, b, p;
  if (ads_getpoint(nullptr, "\nRaster Einfügepunkt:", a) != RTNORM) return false;
  if (ads_getpoint(a, "\nRaster zweiter Eckpunkt:", b) != RTNORM) return false;
  acedGrDraw(a, b, 2, 0);
  if (ads_getpoint(b, "\nRaster Höhe über der eingegebenen Seite:", p) != RTNORM) return false;
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length = std::hypot(dx, dy);
  // The cross product divided by the base length is the signed distance of p from the base line,
  // positive to the left of a-b. For a = (0,0), b = (10,0), p = (3,4) it is 40 / 10 = 4, so c =
  // (10,4) and d = (0,4); where p lies along the base does not matter.
  const double h = length > 0.0 ? (dx * (p[1] - a[1]) - dy * (p[0] - a[0])) / length : 0.0;
  const double angle = std::atan2(dy, dx);
  const double c[3] = {b[0] - std::sin(angle) * h, b[1] + std::cos(angle) * h, 0.0};
  const double d[3] = {a[0] - std::sin(angle) * h, a[1] + std::cos(angle) * h, 0.0};
  acedGrDraw(a, b, 1, 0);
  acedGrDraw(b, c, 1, 0);
  acedGrDraw(c, d, 1, 0);
  acedGrDraw(d, a, 1, 0);
  ads_printf("\nWeiter mit beliebiger Taste");
  int type = 0;
  // Waits for an input event, so the outline can be looked at before the dialog covers the drawing
  // again.
  resbuf event{};
  acedGrRead(0, &type, &event);
  // A rectangle without width or without height has no pixels to fill.
  if (length == 0.0 || h == 0.0) {
    message_box("Höhe=0 ! ungültige Eingabe", nullptr, MB_OK);
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    params.a[i] = a[i];
    params.b[i] = b[i];
    params.c[i] = c[i];
    params.d[i] = d[i];
  }
  rect_width = length;
  // h may be negative when p lies to the right of the base, so the height is taken as the distance
  // between b and c, which cannot be.
  rect_height = std::hypot(c[0] - b[0], c[1] - b[1]);
  // Pixel width and grid columns are kept and their partners recomputed: 800 pixels across a 200 x
  // 50 rectangle become 200 pixels high.
  params.pixel_height = held_size(params.pixel_width * rect_height / rect_width, kLargestPixelSize);
  params.grid_rows = held_size(params.grid_columns * rect_height / rect_width, kLargestGridSize);
  return true;
}

int choose_bitmap_params(HeightBitmapParams& params) {
  CHBitmapDlg dialog(acad_main_wnd());
  dialog.series = read_color_series();
  dialog.current = dialog.series.empty() ? -1 : 0;
  const BitmapSizes& sizes = remembered_bitmap_sizes();
  dialog.params.grid_columns = sizes.grid_columns;
  dialog.params.grid_rows = sizes.grid_rows;
  dialog.params.pixel_width = sizes.pixel_width;
  dialog.params.pixel_height = sizes.pixel_height;
  // One dialog object serves all rounds, so the rectangle, sizes and series survive each
  // reopening. A failed pick needs no handling, because the dialog returns with its former state.
  INT_PTR result;
  while ((result = dialog.DoModal()) == CHBitmapDlg::kPositionResult) dialog.pick_rectangle();
  if (result != IDOK) return 0;
  const ColorSeries* chosen = dialog.current_series();
  if (!chosen) {
    message_box("Farbreihe nicht zuweisbar.", nullptr, MB_OK);
    return 0;
  }
  params = dialog.params;
  // Copies the steps out, at most the first 255, because the series belong to the dialog and end
  // with it.
  params.steps.assign(
      chosen->steps.begin(),
      chosen->steps.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(chosen->steps.size(), 255)));
  remembered_bitmap_sizes() = {params.grid_columns, params.grid_rows, params.pixel_width,
                               params.pixel_height};
  return 1;
}

// ---- sampling and files --------------------------------------------------------------------------

HeightGrid interpolation_grid(const DtmHull& hull, const HeightBitmapParams& p) {
  HeightGrid grid;
  grid.columns = p.grid_columns;
  grid.rows = p.grid_rows;
  grid.heights.assign(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows), 0.0);
  const DtmTriangle* hint = nullptr;
  std::size_t k = 0;
  for (int j = 0; j < grid.rows; ++j) {
    const double t = grid.rows > 1 ? static_cast<double>(j) / (grid.rows - 1) : 0.0;
    const double lx = p.a[0] + (p.d[0] - p.a[0]) * t, ly = p.a[1] + (p.d[1] - p.a[1]) * t;
    const double rx = p.b[0] + (p.c[0] - p.b[0]) * t, ry = p.b[1] + (p.c[1] - p.b[1]) * t;
    for (int i = 0; i < grid.columns; ++i, ++k) {
      const double s = grid.columns > 1 ? static_cast<double>(i) / (grid.columns - 1) : 0.0;
      const double x = lx + (rx - lx) * s, y = ly + (ry - ly) * s;
      // The last triangle found serves as the hint, since the next point is usually close by. A
      // miss leaves the hint alone, and k still advances in the loop header, so heights stay
      // aligned with the grid.
      const DtmTriangle* found = find_triangle_on_surface(hull, x, y, hint);
      if (!found) continue;
      hint = found;
      triangle_height(*found, x, y, grid.heights[k]);
    }
  }
  return grid;
}

bool write_height_bitmap(const char* file_name, int width, int height, const HeightGrid& grid, double low,
                         double high, const std::vector<GradientEntry>& table) {
  const char* name = file_name ? file_name : "Bitmap.bmp";
  HANDLE file = ansi_create_file(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) {
    ads_alert("CreateFile");
    return false;
  }
  bool written = true;
  // written is sticky: after one failed write the later calls skip WriteFile and return false, so
  // a single test at the end covers the header and all pieces.
  auto put = [&](const std::uint8_t* data, std::size_t size) {
    DWORD done = 0;
    written = written && WriteFile(file, data, static_cast<DWORD>(size), &done, nullptr);
    return written;
  };
  const auto header = bitmap_header(width, height);
  put(header.data(), header.size());
  // The pixel rows go out in pieces of 1000 bytes, whatever the row size.
  std::uint8_t piece[kPiece];
  // Lives outside the row callback, so a piece may span rows. With rows of 600 bytes the second
  // row adds 400 to complete a piece and leaves 200 for the next.
  std::size_t filled = 0;
  if (written)
    render_height_bitmap(width, height, grid, low, high, table,
                         [&](const std::uint8_t* row, std::size_t size) {
                           while (size > 0) {
                             const std::size_t n = std::min(size, kPiece - filled);
                             std::memcpy(piece + filled, row, n);
                             filled += n;
                             row += n;
                             size -= n;
                             if (filled == kPiece) {
                               if (!put(piece, kPiece)) return false;
                               filled = 0;
                             }
                           }
                           return true;
                         });
  // The last piece is seldom full; without this write the end of the picture would be missing.
  if (written && filled > 0) put(piece, filled);
  if (!written) ads_alert("WriteFile");
  // The handle is closed whatever happened before, which also has to precede the removal, as the
  // file was opened without sharing. A close failure is reported if no write error was.
  const bool closed = CloseHandle(file);
  if (!closed && written) ads_alert("CloseHandle");
  // A cut-off bitmap would be taken for the image by whoever opens it.
  if (!(written && closed)) ansi_remove(name);
  return written && closed;
}

// Chooses a free name after checking the size against the BMP limit and the disk space. If the
// free space cannot be queried, that check is passed over and the writing itself has to show the
// failure.
std::optional<std::string> bitmap_file_for(const std::string& folder, int width, int height) {
  const std::uint64_t bytes = bitmap_file_size(width, height);
  if (bytes > kLargestBitmapFile) {
    ads_alert(format_text("Ein Rasterbild von %d x %d Pixeln ist für eine BMP-Datei zu groß.", width, height)
                  .c_str());
    return std::nullopt;
  }
  ULARGE_INTEGER available{};
  if (GetDiskFreeSpaceEx(folder.empty() ? "." : folder.c_str(), &available, nullptr, nullptr) &&
      available.QuadPart < bytes) {
    ads_alert(format_text("Für das Rasterbild (%llu Bytes) ist auf dem Datenträger kein Platz.",
                          static_cast<unsigned long long>(bytes))
                  .c_str());
    return std::nullopt;
  }
  // Named by the second it is made, and numbered on when a bitmap of that
  // second is there already.
  const long seconds = static_cast<long>(std::chrono::system_clock::to_time_t(ov::services().now()));
  // The folder is joined without a separator, so it must end in one, as DWGPREFIX does. An empty
  // folder means the current directory.
  std::string name = format_text("%sRL%ld.bmp", folder.c_str(), seconds);
  for (int n = 1; ansi_file_exists(name.c_str()); ++n)
    name = format_text("%sRL%ld_%d.bmp", folder.c_str(), seconds, n);
  return name;
}

std::optional<std::string> image_script_text(const std::string& path, const double a[3], const double b[3]) {
  // The path becomes a LISP string: quotes and backslashes escaped; a
  // control character cannot stand in one.
  std::string quoted;
  for (char ch : path) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) return std::nullopt;
    if (ch == '"' || ch == '\\') quoted += '\\';
    quoted += ch;
  }
  char command[4096 + 256];
  std::snprintf(command, sizeof command,
                "(command \"_.-image\" \"_a\" \"%s\"'( %lf %lf 0.0) '( %lf %lf 0.0) '( %lf %lf 0.0))",
                quoted.c_str(), a[0], a[1], b[0], b[1], b[0], b[1]);
  // The escaped length counts, in which each quote or backslash takes two characters. snprintf
  // stays within the buffer for longer paths, and its cut text is discarded here.
  if (quoted.size() > 4096) return std::nullopt;
  // CMDECHO and FILEDIA are saved and restored around the command. FILEDIA 0 keeps the file prompt
  // on the command line, where the script's path can answer it.
  return std::string("\n(setq ocmd (getvar \"CMDECHO\")ofdia (getvar \"FILEDIA\"))") +
         "\n(setvar \"CMDECHO\" 0 )\n(setvar \"FILEDIA\" 0)\n" + command +
         "\n(setvar \"CMDECHO\" ocmd )\n(setvar \"FILEDIA\" ofdia)";
}

bool write_image_script(const char* file_name, const double a[3], const double b[3]) {
  std::string path = file_name ? file_name : "";
  // Forward slashes need no escaping in a LISP string, so ordinary paths reach the script at their
  // own length.
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  const std::optional<std::string> text = image_script_text(path, a, b);
  if (!text) {
    ads_printf("\nDer Pfad des Bildes enthält Steuerzeichen: kein Skript RLFTEMP.LSP.");
    return false;
  }
  char folder[4096];
  const DWORD length = GetCurrentDirectory(sizeof folder, folder);
  // GetCurrentDirectory returns 0 on failure and the needed size when the buffer is too small;
  // both fall back to the relative path ".".
  std::string script = length > 0 && length < sizeof folder ? std::string(folder) : std::string(".");
  script = wide_to_ansi(script) + "/RLFTEMP.LSP";
  if (!ansi_write_file(script.c_str(), *text)) {
    ads_printf("\nKann %s nicht schreiben: %s.", script.c_str(), ansi_write_failure(script.c_str()).c_str());
    return false;
  }
  return true;
}

int cmd_height_bitmap() {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_printf("\nKeine RELIEF-Flächen vorhanden. Abbruch.");
    return RTNORM;
  }
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  // Loaded without the hull, which is enough to refuse a surface without triangles before the
  // dialog opens. The hull follows after OK, when the sampling needs it.
  load_surface_data(surface, kLoadPoints | kLoadTriangles);
  if (!surface->triangles) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return RTNORM;
  }
  HeightBitmapParams params;
  if (!choose_bitmap_params(params)) return RTNORM;
  surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
  if (!surface->triangles || !surface->hull) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return RTNORM;
  }
  std::string folder;
  read_text_variable("DWGPREFIX", folder);
  // Settled before the sampling, so a picture that is too large is refused without the long wait.
  const std::optional<std::string> name = bitmap_file_for(folder, params.pixel_width, params.pixel_height);
  if (!name) return RTNORM;
  // Corner a stands at both ends, so four strokes between neighbours close the outline.
  const double* corners[] = {params.a, params.b, params.c, params.d, params.a};
  for (int i = 0; i < 4; ++i) acedGrDraw(corners[i], corners[i + 1], 3, 1);
  ads_printf("\nBildraster          : %d x %d", params.pixel_width, params.pixel_height);
  ads_printf("\nInterpolationsraster: %d x %d", params.grid_columns, params.grid_rows);
  const HeightGrid grid = interpolation_grid(*surface->hull, params);
  double low = 1e99, high = -1e99;
  for (const ColorStep& s : params.steps) {
    low = std::min(low, s.height);
    high = std::max(high, s.height);
  }
  std::vector<GradientEntry> table;
  // A second pass is needed because each entry is formed from low and high, which are known once
  // all steps have been seen: steps at 100, 150 and 200 give 100 and 200.
  for (const ColorStep& s : params.steps) {
    double rgb[3];
    aci_to_rgb(s.colour, rgb);
    table.push_back(gradient_entry(s.height, low, high, rgb));
  }
  ads_printf("\nFüge Rasterbild: (%s) ein..", name->c_str());
  if (!write_height_bitmap(name->c_str(), params.pixel_width, params.pixel_height, grid, low, high, table))
    return RTNORM;
  // The script comes after the bitmap it refers to. If it cannot be written the bitmap stays on
  // disk, but the 1 that tells the LISP caller of success is not returned.
  if (!write_image_script(name->c_str(), params.a, params.b)) return RTNORM;
  ads_retint(1);
  return RTNORM;
}

}  // namespace ov::terrain

/*
 * Loads an SRTM tile, shows it as a shaded preview, lets two clicks narrow the area and puts the
 * samples into the drawing. A tile comes from a chosen file or from the latitude and longitude
 * fields; both ways end in srtm_load_into_dialog, which replaces tile, picture and selection.
 * srtm_draw_selection then combines the selection with the coordinate system and draw mode. The
 * handlers share the dialog's members: take() has to run before they read what the user entered,
 * and show() overwrites the controls with the members.
 */
#include "terrain/transfer/SrtmDialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/Input.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/Paint.h"
#include "terrain/exchange/srtm/SrtmPreview.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceReaders.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/TinLog.h"
#include "terrain/transfer/RgbImage.h"
#include "terrain/transfer/SrtmSources.h"

namespace ov::terrain {
namespace {

constexpr DWORD kEdges = 0x20200;  // static edge and client edge
constexpr std::uint32_t kPointsAndLines = kLoadPoints | kLoadLines;

CString host_text(const std::string& ansi) { return CString(ansi_to_wide(ansi).c_str()); }

// The drag frame drawn last and the pointer position seen last, for all views.
RECT& last_drag_rect() {
  static RECT r{};
  return r;
}
CPoint& last_pointer() {
  static CPoint p(-1000, -1000);
  return p;
}

// The selection itself stays in degrees in d.rect and the four fields are derived from it, so
// switching systems back and forth loses nothing. Only the members change here; the caller has to
// call show().
void fill_fields(CAcSRTMDialog& d) {
  const SrtmFields f = srtm_fields(d.coordinateSystem, d.rect);
  d.fromH = f.fromH;
  d.toH = f.toH;
  d.fromR = f.fromR;
  d.toR = f.toR;
}

void srtm_change_system(CAcSRTMDialog& d) {
  // The list index serves as the system's number, so the strings added in OnInitDialog must keep
  // the order of the system constants.
  d.coordinateSystem = d.systemList.GetCurSel();
  fill_fields(d);
  d.show();
}

void srtm_choose_file(CAcSRTMDialog& d) {
  d.take();
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "SRTM-Datendatei: hgt (*.hgt)|*.hgt|SRTM-Zip: hgt.zip (*.zip)|*.zip|DEM: .dem "
                     "(*.dem)|*.dem|Alle Dateien (*.*)|*.*||",
                     &d);
  // Cancelling leaves the file name, the loaded tile and its picture as they were.
  if (dialog.DoModal() != IDOK) return;
  d.fileName = dialog.GetPathName();
  d.show();
  srtm_load_into_dialog(d);
}

// The surface modes 0 and 1 draw on, with its points and lines loaded.
DtmSurface* surface_for(int mode, std::uint32_t& counter) {
  SurfaceState& state = working_surfaces();
  if (mode == 0 || !state.current) {
    ads_regapp(kDtmApp);
    if (state.surfaces.empty()) read_surfaces();
    // Mode 0 asks for a surface each time, mode 1 only when none is current.
    if (mode == 0 || !state.current) cmd_select_surface();
    if (!working_surfaces().current) return nullptr;
  }
  DtmSurface* surface = working_surfaces().current;
  load_surface_data(surface, kPointsAndLines);
  if (mode == 0) {
    // Mode 0 later replaces the surface's whole point array, so a surface that already holds
    // points is refused here. The null result makes srtm_draw_selection stop before it draws.
    if (surface->points && surface->points->count() > 0) {
      tell("Auf der gewählten Fläche gibt es bereits Punktdaten.\nLegen Sie bitte eine neue Fläche an.");
      return nullptr;
    }
    return surface;
  }
  // Only mode 1 goes on from the surface's own counter; in mode 0 the caller's starting value of 1
  // stays.
  counter = surface_id(*surface, 0);
  return surface;
}

// A polygon mesh of the grid, rows from south to north.
void draw_mesh(CAcSRTMDialog& d, const DtmPointArray& points, const SrtmGrid& grid) {
  const int m = grid.rows();
  const int n = grid.columns();
  ads_printf("\rZeichne Raster mit %d Stützpunkten", m * n);
  const double origin[3] = {0, 0, 0};
  ResBufPtr header(acutBuildList(RTDXF0, "POLYLINE", 10, origin, 70, 16, 71, m, 72, n, 0));
  // Flag 16 makes the polyline a polygon mesh with m rows (71) and n columns (72). If the header
  // is refused, no vertices are sent, as they would belong to nothing.
  if (ads_entmake(header.get()) != RTNORM) return;
  d.progressBar.SetRange32(0, m * n);
  for (int i = 1; i <= m * n; ++i) {
    // Slots are counted from 1, and the mesh expects its vertices row by row: with 3 columns, slot
    // 4 begins the second row.
    const DtmPoint* p = points.slot(static_cast<std::size_t>(i));
    const double at[3] = {p->x, p->y, p->z};
    ResBufPtr vertex(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 64, 0));
    ads_entmake(vertex.get());
    if (acedUsrBrk()) break;
    d.progressBar.SetPos(i);
  }
  // The entity is built only when SEQEND arrives, so it is also sent after the user breaks the
  // loop.
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
  ads_entmake(end.get());
  tell("Polynetz wurde gezeichnet.");
}

}  // namespace

// ---- the selection window ---------------------------------------------------------------

BOOL CMapView::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void*) {
  // The window grows by 3 pixels on each side to make room for its two edges. Its client area, in
  // which clicks are measured, then matches the preview area whose size srtm_select_rect divides
  // by.
  const RECT outer{rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3};
  return CreateEx(kEdges, plain_window_class(), windowName, style, outer, parent, id);
}

LRESULT CMapView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep positions left of or above the window negative: -5 arrives as 65531 in
  // the low word. Only the two mouse messages use the result.
  const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_PAINT: {
      // Constructing the paint context validates the window; without it Windows would go on
      // sending WM_PAINT.
      CPaintDC validated(this);  // paints nothing: the dialog draws the picture below
      return 0;
    }
    case WM_LBUTTONDOWN:
      map_click(at);
      break;
    case WM_MOUSEMOVE:
      map_track(at);
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Whether first is set tells the two clicks apart. The first click stores it and returns; the
// second takes both points, clears them and hands copies to the dialog, so the next click starts a
// new selection.
void CMapView::map_click(CPoint at) {
  if (selecting && !first) {
    Invalidate();
    first = at;
    corner = at;
    return;
  }
  if (!first) return;
  second = at;
  const CPoint p = *first;
  const CPoint q = *second;
  first.reset();
  second.reset();
  // The empty frame tells map_track that there is nothing to erase at the next selection, and the
  // position far outside keeps its first move from being taken for a repeat.
  last_drag_rect() = RECT{};
  last_pointer() = CPoint(-1000, -1000);
  if (dialog) srtm_select_rect(*dialog, p, q);
}

void CMapView::map_track(CPoint at) {
  if (!first) return;
  if (dialog) dialog->show();
  // Windows can send a move without any motion; the frame is redrawn only for a new position.
  if (at.x == last_pointer().x && at.y == last_pointer().y) return;
  // Sorting the coordinates lets the user drag in any direction: a corner at (40, 60) and the
  // pointer at (30, 90) give left 30, top 60, right 40, bottom 90.
  const RECT now{std::min(corner.x, at.x), std::min(corner.y, at.y), std::max(corner.x, at.x),
                 std::max(corner.y, at.y)};
  CClientDC dc(this);
  const RECT before = last_drag_rect();
  const bool hadOne = before.right > before.left || before.bottom > before.top;
  // DrawDragRect inverts pixels and erases the frame passed as the previous one, so that must be
  // exactly the frame drawn last, or null when there is none.
  dc.DrawDragRect(&now, SIZE{1, 1}, hadOne ? &before : nullptr, SIZE{1, 1});
  last_drag_rect() = now;
  last_pointer() = at;
}

// ---- the dialog ---------------------------------------------------------------------------

CAcSRTMDialog::CAcSRTMDialog(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("SRTM Import", 420, 270);
  AddControl(kFileName, "Edit", "", WS_VISIBLE | WS_BORDER | ES_READONLY | WS_DISABLED, 7, 7, 300, 12);
  AddControl(kChooseFile, "Button", "Datei...", kTab, 312, 6, 50, 14);
  AddControl(-1, "Button", "FTP Download", WS_VISIBLE | BS_GROUPBOX, 7, 24, 170, 32);
  AddControl(-1, "Static", "N", WS_VISIBLE, 14, 38, 8, 10);
  AddControl(kLatitude, "Edit", "", kEdit, 24, 36, 30, 12);
  AddControl(-1, "Static", "E", WS_VISIBLE, 60, 38, 8, 10);
  AddControl(kLongitude, "Edit", "", kEdit, 70, 36, 30, 12);
  AddControl(kFtp, "Button", "FTP...", kTab, 110, 35, 50, 14);
  AddControl(kSystem, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 62, 170, 60);
  AddControl(-1, "Button", "Auswahl", WS_VISIBLE | BS_GROUPBOX, 7, 80, 170, 50);
  AddControl(-1, "Static", "Von:", WS_VISIBLE, 14, 94, 20, 10);
  AddControl(kFromH, "Edit", "", kEdit | ES_READONLY, 36, 92, 65, 12);
  AddControl(kFromR, "Edit", "", kEdit | ES_READONLY, 105, 92, 65, 12);
  AddControl(-1, "Static", "Bis:", WS_VISIBLE, 14, 110, 20, 10);
  AddControl(kToH, "Edit", "", kEdit | ES_READONLY, 36, 108, 65, 12);
  AddControl(kToR, "Edit", "", kEdit | ES_READONLY, 105, 108, 65, 12);
  AddControl(-1, "Static", "Rasterpunkte", WS_VISIBLE, 7, 136, 50, 10);
  AddControl(kPointCount, "Static", "-", WS_VISIBLE, 60, 136, 117, 10);
  AddControl(-1, "Button", "Zeichnen", WS_VISIBLE | BS_GROUPBOX, 7, 150, 170, 90);
  // WS_GROUP here and on the check box after the last radio button bounds the group. DDX_Radio
  // numbers its buttons from 0 in this order, which gives drawMode its meaning: new surface 0, add
  // to the surface 1, mesh 2, plain points 3.
  AddControl(kNewSurface, "Button", "neue Fläche anlegen", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 14, 162, 150,
             10);
  AddControl(kNewSurface + 1, "Button", "zu aktiver Fläche hinzufügen", kTab | BS_AUTORADIOBUTTON, 14, 174,
             150, 10);
  AddControl(kNewSurface + 2, "Button", "Polyliniennetz", kTab | BS_AUTORADIOBUTTON, 14, 186, 150, 10);
  AddControl(kNewSurface + 3, "Button", "nur Punkte", kTab | BS_AUTORADIOBUTTON, 14, 198, 150, 10);
  AddControl(kDensify, "Button", "Netz verdichten", kTab | WS_GROUP | BS_AUTOCHECKBOX, 14, 210, 150, 10);
  AddControl(kDraw, "Button", "Zeichnen", kTab, 14, 222, 60, 14);
  AddControl(-1, "Static", "Ausschnitt wählen:", WS_VISIBLE, 185, 24, 100, 10);
  AddControl(kPreview, "Static", "", WS_VISIBLE | SS_BLACKFRAME, 185, 36, 200, 200);
  AddControl(kStatus, "Static", "", WS_VISIBLE, 7, 244, 300, 10);
  AddControl(kProgress, PROGRESS_CLASS, "", WS_VISIBLE, 7, 256, 300, 8);
  AddControl(IDOK, "Button", "Beenden", kTab | BS_DEFPUSHBUTTON, 340, 250, 60, 14);
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_BITMAP, 390, 6, 25, 25);
}

CAcSRTMDialog::~CAcSRTMDialog() = default;

void CAcSRTMDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kDraw, drawButton);
  DDX_Control(dx, kProgress, progressBar);
  DDX_Control(dx, kSystem, systemList);
  DDX_Control(dx, kPreview, previewArea);
  DDX_CBIndex(dx, kSystem, coordinateSystem);
  DDX_Text(dx, kFromH, fromH);
  DDX_Text(dx, kToH, toH);
  DDX_Text(dx, kFromR, fromR);
  DDX_Text(dx, kToR, toR);
  DDX_Text(dx, kFileName, fileName);
  DDX_Text(dx, kStatus, status);
  DDX_Radio(dx, kNewSurface, drawMode);
  DDX_Text(dx, kPointCount, pointCount);
  DDX_Text(dx, kLatitude, latitude);
  DDX_Text(dx, kLongitude, longitude);
  // The ranges are those of the download server: a tile loaded from a file
  // may lie anywhere, and its position in the fields must not stop drawing
  // or closing the dialog.
  if (checking_download_range_) {
    // Both limits are allowed values. Anything outside makes UpdateData return FALSE, so
    // take_for_download() reports false and srtm_fetch_tile stops.
    DDV_MinMaxInt(dx, latitude, 1, 69);
    DDV_MinMaxInt(dx, longitude, -20, 180);
  }
  DDX_Check(dx, kDensify, densify);
}

BOOL CAcSRTMDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const char* item : {"LAT-LONG", "UTM", "Gauss-Krüger"})
    systemList.AddString(ansi_to_wide(item).c_str());
  CWnd* preview = GetDlgItem(kPreview);
  if (!preview) return TRUE;
  CRect area;
  preview->GetWindowRect(&area);
  // The selection window becomes a child of the preview control, so its rectangle has to be in
  // that control's client coordinates, not the dialog's.
  preview->ScreenToClient(&area);
  // Set before the window exists, so that its first mouse message can already reach the dialog.
  selectionWindow.dialog = this;
  selectionWindow.Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, preview, kPreview);
  coordinateSystem = kSrtmGaussKrueger;
  picture = nullptr;
  rect = SrtmRect{};
  fromH = toH = fromR = toR = 0;
  // The base class exchanged data while the system list was still empty; this second exchange can
  // select the entry of coordinateSystem.
  show();
  return TRUE;
}

void CAcSRTMDialog::show() { UpdateData(FALSE); }

bool CAcSRTMDialog::take() { return UpdateData(TRUE) != FALSE; }

bool CAcSRTMDialog::take_for_download() {
  checking_download_range_ = true;
  const bool taken = take();
  // A failed check ends inside UpdateData, so this line is reached then too, and later calls of
  // take() run without the range check.
  checking_download_range_ = false;
  return taken;
}

void CAcSRTMDialog::set_status(const std::string& text) {
  status = host_text(text);
  show();
  // The handlers work for a while without returning to the message loop; UpdateWindow paints the
  // pending text now instead of after the work.
  UpdateWindow();
}

BOOL CAcSRTMDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kSystem && code == CBN_SELCHANGE) {
    srtm_change_system(*this);
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kChooseFile:
        srtm_choose_file(*this);
        return TRUE;
      case kDraw:
        srtm_draw_selection(*this);
        return TRUE;
      case kFtp:
        srtm_fetch_tile(*this);
        return TRUE;
      case kDensify:
        // Brings the new check state into the member, so that the next show() does not put the old
        // one back.
        take();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CAcSRTMDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CDialog::WindowProc(message, wParam, lParam);
  // The paint context is created even without a picture, since it validates the dialog. WM_PAINT
  // does not go on to the base class.
  CPaintDC dc(this);
  if (picture && previewArea.GetSafeHwnd()) {
    CRect area;
    previewArea.GetWindowRect(&area);
    // The picture is drawn on the dialog's own context, so the preview's rectangle is converted to
    // the dialog's client coordinates.
    ScreenToClient(&area);
    draw_rgb_image(&dc, picture, kSrtmSide, kSrtmSide, area.left, area.top, area.Width(), area.Height(),
                   nullptr);
  }
  return 0;
}

// ---- the handlers ------------------------------------------------------------------------

void srtm_load_into_dialog(CAcSRTMDialog& d) {
  // The picture points into the tile's image, so both are dropped together before set_status() can
  // cause a paint. A failed read therefore leaves the dialog without a tile, and drawing does
  // nothing until another one is loaded.
  d.tile.reset();
  d.picture = nullptr;
  auto tile = std::make_unique<SrtmTile>();
  tile->progress = [&d](int percent) {
    if (d.progressBar.GetSafeHwnd()) d.progressBar.SetPos(percent);
  };
  const std::string path = wide_to_ansi(d.fileName.GetString());
  d.set_status(format_text("Lese %s", path.c_str()));
  if (!srtm_read_tile(*tile, path)) {
    // The size in the message is 1201 x 1201 heights of two bytes each.
    tell(tile->status == kSrtmNotSrtm3
             ? "Kann Datei nicht laden: keine SRTM-3-Kachel (1201 x 1201 Höhen, 2884802 Bytes)."
             : "Kann Datei nicht laden");
  } else {
    d.tile = std::move(tile);
    d.latitude = d.tile->lat;
    d.longitude = d.tile->lon;
    // The whole tile is selected at first, one degree each way from its south-west corner:
    // latitude 51 and longitude 14 give 51 to 52 north and 14 to 15 east.
    d.rect = SrtmRect{static_cast<double>(d.tile->lat), d.tile->lat + 1.0, static_cast<double>(d.tile->lon),
                      d.tile->lon + 1.0};
    fill_fields(d);
    d.pointCount = "1201 x 1201";
    d.show();
    d.set_status("Berechne Farbdarstellung");
    srtm_alloc_image(*d.tile);
    srtm_colour_image(*d.tile, srtm_ramp_colours(), srtm_ramp_bounds());
    d.set_status("Berechne Schattierung");
    srtm_hill_shade(*d.tile, 0, 30);
    // Set only after colouring and shading are finished: the status updates in between can repaint
    // the dialog, and they must not find a half-made picture.
    d.picture = d.tile->image.empty() ? nullptr : d.tile->image.data();
    d.set_status("");
  }
  d.progressBar.SetPos(0);
  d.drawButton.EnableWindow(TRUE);
  // Runs after a failed read as well, where it clears the old preview because picture is null.
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void srtm_select_rect(CAcSRTMDialog& d, CPoint p, CPoint q) {
  if (!d.tile) return;
  CRect area;
  d.previewArea.GetWindowRect(&area);
  const double w = area.Width();
  const double h = area.Height();
  // An empty preview would make the divisions below divide by zero.
  if (w <= 0 || h <= 0) return;
  const double xmin = std::min(p.x, q.x);
  const double xmax = std::max(p.x, q.x);
  const double ymin = std::min(p.y, q.y);
  const double ymax = std::max(p.y, q.y);
  // The preview covers one degree each way, so a share of its width or height is that share of a
  // degree; y grows downwards, so the smaller y is the north edge. With tile 51/14 and a preview
  // of 400 x 400, clicks at (100, 100) and (300, 200) give 14.25 to 14.75 east and 51.5 to 51.75
  // north.
  d.rect.west = d.tile->lon + xmin / w;
  d.rect.east = d.tile->lon + xmax / w;
  d.rect.north = d.tile->lat + 1 - ymin / h;
  d.rect.south = d.tile->lat + 1 - ymax / h;
  fill_fields(d);
  const double across = d.rect.east - d.rect.west;
  const double up = d.rect.north - d.rect.south;
  char text[96];
  // The total is cut off separately from the two sides, so it need not be their product: 0.5 by
  // 0.25 degrees shows 600x300= 180300.
  std::snprintf(text, sizeof text, "%dx%d= %d", static_cast<int>(std::trunc(across * 1201)),
                static_cast<int>(std::trunc(up * 1201)),
                static_cast<int>(std::trunc(across * 1201 * 1201 * up)));
  d.pointCount = text;
  d.show();
}

void srtm_fetch_tile(CAcSRTMDialog& d) {
  if (!d.take_for_download()) return;
  const std::string path = srtm_obtain_tile(
      d.latitude, d.longitude, [&d](const std::string& text) { d.set_status(text); }, &d.progressBar);
  // Without a path the tile loaded before stays in place, with its picture and selection.
  if (path.empty()) return;
  d.fileName = host_text(path);
  d.show();
  srtm_load_into_dialog(d);
}

void srtm_draw_selection(CAcSRTMDialog& d) {
  if (!d.take()) return;
  // Without a tile nothing happens: no surface is asked for either.
  if (!d.tile || !d.tile->has_heights()) return;
  std::uint32_t counter = 1;
  DtmSurface* surface = nullptr;
  // Modes 2 and 3 belong to no surface and leave the pointer null; only cases 0 and 1 below may
  // use it.
  if (d.drawMode == 0 || d.drawMode == 1) {
    surface = surface_for(d.drawMode, counter);
    if (!surface) return;
  }

  const SrtmGrid grid = srtm_grid_range(*d.tile, d.rect);
  // One zone is worked out for the whole selection and passed on for all its points, so it cannot
  // change from point to point.
  const int zone = srtm_run_zone(d.coordinateSystem, d.rect);
  // A mesh takes the grid points only: its rows and columns have no room
  // for the midpoints.
  const bool densify = d.densify && d.drawMode != 2;
  // Points added to a surface go on from its counter and from its highest
  // number, so that no number is given twice (a REB export names points by
  // number).
  std::int32_t first_number = 0;
  if (d.drawMode == 1) {
    // The cap keeps the cast to a signed number in range and leaves over a billion numbers above
    // it for the new points. With a counter of 500 and a highest integer number of 812 among the
    // loaded points, first_number ends as 812.
    first_number = static_cast<std::int32_t>(std::min<std::uint32_t>(counter, INT32_MAX / 2));
    if (surface->points)
      for (const DtmPoint* p : surface->points->points())
        if (p->number_kind() == PointNumberKind::Integer)
          first_number = std::max(first_number, std::min(p->integer_number(), INT32_MAX / 2));
  }
  std::unique_ptr<DtmPointArray> points =
      srtm_selection_points(*d.tile, grid, d.coordinateSystem, zone, densify, counter, first_number);
  // Counted now because case 0 moves the array into the surface before it needs the count.
  // Midpoints are included when the net is densified.
  const auto n = static_cast<std::uint32_t>(points->count());
  std::string layer;
  // Only the plain points use the current layer; cases 0 and 1 draw on the surface's own layer.
  read_text_variable("CLAYER", layer);

  switch (d.drawMode) {
    case 0:
      ads_printf("\nErstelle neue Fläche:%s", surface->name.c_str());
      draw_points(*points, surface->layer, true);
      surface->points = std::move(points);
      // The next counter lies past the new points: a counter of 1 and 100 points give 102.
      surface_id(*surface, counter + 1 + n);
      tell("Neue Fläche wurde erstellt und gezeichnet.");
      break;
    case 1:
      // Drawn before the append below, which takes over the contents of the array.
      draw_points(*points, surface->layer, true);
      surface_id(*surface, counter + 1 + n);
      // The surface's loaded points take the new ones as the drawing has them.
      if (surface->points)
        surface->points->append(std::move(*points));
      else
        load_surface_data(surface, kPointsAndLines);
      tell("Punkte wurde hinzugefügt.");
      break;
    case 2:
      draw_mesh(d, *points, grid);
      break;
    default:
      draw_points(*points, layer, false);
      tell("Punktfeld wurde gezeichnet.");
      break;
  }
  d.progressBar.SetPos(0);
}

int cmd_srtm_import() {
  ads_printf("\nSRTM-Import..");
  CAcSRTMDialog dialog;
  // The drawing is done by the handlers while the dialog is open, so the result of DoModal does
  // not matter. The tile and its picture go with the local dialog.
  dialog.DoModal();
  return 0;
}

}  // namespace ov::terrain

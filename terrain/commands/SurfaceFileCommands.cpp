#include "terrain/commands/SurfaceFileCommands.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "platform/mfc/FileDialog.h"
#include "terrain/commands/SurfaceImportDialog.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceFiles.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {
namespace {

bool is_surface_file_extension(const std::string& ext) {
  return ext.size() == 3 && std::tolower(static_cast<unsigned char>(ext[0])) == 'r' &&
         std::tolower(static_cast<unsigned char>(ext[1])) == 'l' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'f';
}

// The highest element id of the imported points and lines: ids handed out
// later must not repeat one of them.
std::uint32_t highest_imported_id(const DtmSurface& surface) {
  std::uint32_t highest = 0;
  if (surface.points)
    for (const DtmPoint* p : surface.points->points()) highest = std::max(highest, p->element_id);
  if (surface.lines)
    for (const auto& line : surface.lines->lines) highest = std::max(highest, line->element_id);
  return highest;
}

// Draws what was read on the surface's layer: points with their ids from
// the file, the TIN numbered on from the surface's counter.
void draw_imported(DtmSurface& surface) {
  if (surface.points && surface.points->count() > 0) {
    ads_printf("\nZeichne Punkte");
    draw_points(*surface.points, surface.layer, true);
  }
  if (surface.lines) {
    bool announced = false;
    for (const auto& line : surface.lines->lines) {
      // A vertex with point index 0 names no point: it is left out, and a
      // line left with fewer than two vertices is not drawn.
      DtmLine drawn;
      drawn.closed = line->closed;
      drawn.kind = line->kind;
      drawn.element_id = line->element_id;
      for (const DtmLineVertex& vertex : line->vertices)
        if (vertex.point) drawn.vertices.push_back(vertex);
      if (drawn.vertices.size() < 2) continue;
      if (!announced) ads_printf("\nZeichne Linien");
      announced = true;
      write_line_polyline(drawn, surface.layer, drawn.kind, drawn.element_id);
    }
  }
  const std::uint32_t highest = highest_imported_id(surface);
  if (highest > surface_id(surface, 0)) surface_id(surface, highest);
  if (has_triangles(surface)) {
    ads_printf("\nZeichne Dreiecksnetz");
    write_tin(*surface.triangles, surface);
  }
}

}  // namespace

int cmd_write_surface_file() {
  ensure_surfaces_read();
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  const std::uint32_t parts = kLoadPoints | kLoadLines | kLoadTriangles;
  if (load_surface_data(surface, parts) & kLoadTriangles) load_surface_data(surface, parts | kLoadHull);

  const std::string filter =
      ansi_to_wide("Altivex Flächendatei (*.rlf)|*.rlf|Altivex Textausgabe (*.txt)|*.txt||");
  const std::string name = ansi_to_wide(surface->name);
  CFileDialog dialog(FALSE, "RLF", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                     acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  if (is_surface_file_extension(wide_to_ansi(dialog.GetFileExt().GetString())))
    write_surface_file(*surface, path.c_str());
  else
    write_surface_text(path.c_str());
  return RTNORM;
}

int cmd_import_surface_file() {
  CSfImportDlg dialog(acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  ads_printf("\nImportiere Fläche..");
  ensure_surfaces_read();
  auto record = std::make_unique<DtmSurface>();
  record->name = dialog.name;
  record->layer = dialog.layer;
  ads_printf("\nFläche  Name:%s", record->name.c_str());
  ads_printf("\nFläche  Name:%s", record->layer.c_str());
  ads_printf("\nDatei:%s", dialog.path.c_str());
  DtmSurface* surface = record.get();
  // The file first: a file that cannot be read leaves no empty surface.
  ads_printf("\nLese Datei..");
  if (!read_surface_file(surface, dialog.path.c_str())) {
    ads_printf("\nKeine Fläche erzeugt.");
    return RTNORM;
  }
  // The dialog checked name and layer; the list may refuse only what
  // changed since.
  if (!add_surface(std::move(record))) return RTNORM;
  ads_printf("\nFügeBlock ein");
  write_definition_insert(*surface);
  if (surface->points && surface->points->count() > 0)
    ads_printf("\nPunkte: %d", static_cast<int>(surface->points->count()));
  else
    ads_printf("\nKeine Punkte");
  if (surface->triangles)
    ads_printf("\nDreiecke:%d", static_cast<int>(surface->triangles->count()));
  else
    ads_printf("\nKeine Dreiecke");

  {
    LayerEditScope edit(surface->layer);
    draw_imported(*surface);
  }
  // The drawing now holds the surface: memory follows it on the next load.
  surface->hull.reset();
  surface->triangles.reset();
  surface->lines.reset();
  surface->points.reset();
  surface->loaded_parts = 0;
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

}  // namespace ov::terrain

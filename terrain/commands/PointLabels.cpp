// The label commands of the survey points: point numbers as TEXT entities
// of the surface (relief-pzeich, relief-pnlö) and height labels on the
// current layer (relief-phtext, relief-itptext).
#include <cstdio>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "terrain/commands/PointCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

// Where relief-phtext puts a label, relative to its point; kept while the
// module is loaded.
double g_label_offset[2] = {0.0, 0.0};

// "%.<LUPREC>lf", the drawing's linear precision.
std::string height_format() {
  resbuf rb{};
  int precision = 4;
  if (ads_getvar("LUPREC", &rb) == RTNORM && rb.restype == RTSHORT) precision = rb.resval.rint;
  char format[16];
  std::snprintf(format, sizeof format, "%%.%dlf", precision);
  return format;
}

// A height label on the current layer.
void write_height_label(const double at[3], double height, double value, const std::string& format) {
  char text[64];
  std::snprintf(text, sizeof text, format.c_str(), value);
  ResBufPtr list(acutBuildList(RTDXF0, "TEXT", 10, at, 40, height, 1, text, 50, 0.0, 0));
  ads_entmake(list.get());
}

// Moves the point's number text to the point with the new text and height;
// false when the entity is gone. A text the host refuses to change is left
// as it is, with a message, rather than drawn a second time.
bool update_number_text(const DtmPoint& point, const std::string& text, double height) {
  ResBufPtr list = entget_dtm(*point.number_text);
  if (!list) return false;
  if (resbuf* at = rb_find(10, list.get())) {
    at->resval.rpoint[0] = point.x;
    at->resval.rpoint[1] = point.y;
    at->resval.rpoint[2] = point.z;
  }
  if (resbuf* value = rb_find(1, list.get())) rbSetString(value, text);
  if (resbuf* size = rb_find(40, list.get())) size->resval.rreal = height;
  if (resbuf* id = first_item_of(dtm_items(list.get()), 1071))
    id->resval.rlong = static_cast<std::int32_t>(point.element_id);
  if (ads_entmod(list.get()) != RTNORM)
    ads_printf("\nPunktnummer %s kann nicht geändert werden.", text.c_str());
  return true;
}

void make_number_text(DtmPoint& point, const std::string& layer, const std::string& text, double height) {
  const double at[3] = {point.x, point.y, point.z};
  ResBufPtr list(acutBuildList(RTDXF0, "TEXT", 8, layer.c_str(), 10, at, 40, height, 1, text.c_str(), 50, 0.0,
                               -3, 1001, kDtmApp, 1070, kPointNumberMark, 1071,
                               static_cast<std::int32_t>(point.element_id), 0));
  if (ads_entmake(list.get()) != RTNORM) return;
  ads_name last;
  acdbEntLast(last);
  point.number_text = from_name(last);
}

}  // namespace

int cmd_draw_point_numbers() {
  // The texts already drawn are linked first, so that they are updated
  // instead of drawn a second time.
  DtmSurface* surface = surface_with_points(kLoadPointNumbers);
  if (!surface) return RTNORM;
  undo_mark();
  ads_printf("\nZeichne %u Punktnummern auf Layer:%s ", static_cast<unsigned>(surface->points->count()),
             surface->layer.c_str());
  LayerEditScope edit(surface->layer);
  const double height = read_real_variable("TEXTSIZE");
  for (DtmPoint* point : surface->points->points()) {
    const std::string text = " " + format_point_number(*point);
    if (point->number_text && update_number_text(*point, text, height)) continue;
    make_number_text(*point, surface->layer, text, height);
  }
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

int cmd_delete_point_numbers() {
  DtmSurface* surface = surface_with_points(0);
  if (!surface) return RTNORM;
  undo_mark();
  delete_point_numbers(*surface->points, surface->layer, true);
  return RTNORM;
}

int cmd_label_point_heights() {
  ads_printf("\nRELIEF-Punkte, Höhen beschriften.");
  const double height = read_real_variable("TEXTSIZE");
  const std::string format = height_format();
  DtmSurface* surface = surface_with_points(0);
  if (!surface) return RTNORM;
  ads_printf("\nAktueller Abstand der Beschriftung vom Punkt:%lf %lf", g_label_offset[0], g_label_offset[1]);
  ads_point first;
  int status = ads_getpoint(nullptr, "\nNeuer Offset/<Return>", first);
  if (status == RTCAN) return RTNORM;
  if (status == RTNORM) {
    ads_point second;
    status = ads_getpoint(first, "\nZweiter Punkt für Abstand:", second);
    if (status == RTCAN) return RTNORM;
    if (status == RTNORM) {
      g_label_offset[0] = second[0] - first[0];
      g_label_offset[1] = second[1] - first[1];
    }
  }
  undo_mark();
  for (const DtmPoint* point : surface->points->points()) {
    const double at[3] = {point->x + g_label_offset[0], point->y + g_label_offset[1], 0.0};
    write_height_label(at, height, point->z, format);
  }
  return RTNORM;
}

int cmd_label_interpolated_heights() {
  ads_printf("\nHöhentext an Interpolationspunkt:");
  const double height = read_real_variable("TEXTSIZE");
  const std::string format = height_format();
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiviert.");
    return RTNORM;
  }
  // Without a hull there is no TIN to look points up in.
  load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
  if (!surface->hull) {
    ads_printf("\nKein TIN auf aktiver Fläche.");
    return RTNORM;
  }
  const DtmTriangle* hint = nullptr;
  for (;;) {
    ads_point at;
    if (ads_getpoint(nullptr, "\nPunkt wählen:", at) != RTNORM) break;
    const DtmTriangle* triangle = find_triangle_on_surface(*surface->hull, at[0], at[1], hint);
    if (!triangle) {
      ads_printf("\rPunkt ausserhalb des TIN");
      continue;
    }
    hint = triangle;
    triangle_height(*triangle, at[0], at[1], at[2]);
    write_height_label(at, height, at[2], format);
  }
  return RTNORM;
}

}  // namespace ov::terrain

/*
 * Puts survey point numbers straight on the screen. The command finds a surface, loads its points
 * and hands them on with the layer's colour, or kComplementColour when the layer yields none. The
 * drawing routine settles font, text height and view window before its loop, so all points are
 * filtered and drawn against the same values.
 */
#include "terrain/commands/PointNumbersOnScreen.h"

#include <cmath>
#include <string>

#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {

namespace {

constexpr double kTextPixels = 10.0;

// Reads a system variable that holds a point. A 2D point gets height 0; on false, out is left
// untouched and must not be used.
bool read_point_variable(const char* name, double out[3]) {
  resbuf rb{};
  if (ads_getvar(name, &rb) != RTNORM) return false;
  if (rb.restype != RTPOINT && rb.restype != RT3DPOINT) return false;
  out[0] = rb.resval.rpoint[0];
  out[1] = rb.resval.rpoint[1];
  out[2] = rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0;
  return true;
}

// The square of the view in a plan view; every point counts in any other.
struct ViewWindow {
  bool plan = false;
  double cx = 0.0, cy = 0.0, half = 0.0;

  bool shows(double x, double y) const {
    return !plan || (std::fabs(x - cx) < half && std::fabs(y - cy) < half);
  }
};

ViewWindow current_view() {
  ViewWindow view;
  double direction[3], centre[3];
  resbuf size{};
  // When a variable cannot be read, the default window goes back; its plan is false, so shows()
  // accepts all points.
  if (!read_point_variable("VIEWDIR", direction) || !read_point_variable("VIEWCTR", centre)) return view;
  if (ads_getvar("VIEWSIZE", &size) != RTNORM || size.restype != RTREAL) return view;
  view.plan = direction[0] == 0.0 && direction[1] == 0.0 && direction[2] == 1.0;
  view.cx = centre[0];
  view.cy = centre[1];
  // VIEWSIZE is the height of the view, used here as half the side: with height 100 around (0, 0),
  // x = 80 is kept and x = 100 is not.
  view.half = size.resval.rreal;
  return view;
}

}  // namespace

void draw_point_numbers_transient(const DtmPointArray* points, int colour) {
  if (!points) return;
  // The style's font once for all texts: without one, asking again for
  // every point would only repeat the file dialog.
  if (!font_loaded()) select_font(nullptr);
  // The font choice may end without a font, hence the second test.
  if (!font_loaded()) return;
  const double height = kTextPixels * view_pixel_size();
  const ViewWindow view = current_view();
  for (const DtmPoint* point : points->points()) {
    if (!point) break;
    if (!view.shows(point->x, point->y)) continue;
    const double at[3] = {point->x, point->y, point->z};
    const std::string text = " " + format_point_number(*point);
    draw_text_vectors(at, 0.0, text.c_str(), colour, height);
  }
}

int cmd_show_point_numbers() {
  DtmSurface* surface = surface_for_command();
  if (!surface) return RTNORM;
  load_surface_data(surface, kLoadPoints);
  if (!surface->points || surface->points->count() == 0) {
    ads_printf("\nKeine Punkte auf aktiver Fläche.");
    return RTNORM;
  }
  draw_point_numbers_transient(surface->points.get(),
                               layer_colour_entry(surface->layer).value_or(kComplementColour));
  return RTNORM;
}

}  // namespace ov::terrain

// The contour commands: relief-iso traces the contours of the current
// surface and writes them as polylines on its contour layer, relief-isogl
// smooths them (the host's spline fit, or the weighted approximation into
// splines), relief-isoka takes the fit off again, relief-isolö erases them.
// A contour is an entity on "<surface layer>_ISO" whose extended data of
// "DTMISO" holds its height (group 1040).
#pragma once

#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/contours/core/ContourLevels.h"
#include "terrain/contours/core/ContourTracing.h"

namespace ov::terrain {

inline constexpr const char* kContourApp = "DTMISO";

// The contour settings of the module, kept from one command to the next.
struct ContourSettings {
  std::vector<ContourClass> classes;  // empty: the dialog offers interval 1, "*", "*"
  bool close_along_hull = false;
  bool draw_at_zero = false;
  double weight = 0.5;  // of the weighted approximation
};
ContourSettings& contour_settings();

// The contour layer of a surface layer: its first 250 characters and "_ISO".
std::string contour_layer_name(const std::string& surface_layer);

// One traced level with the style of its class.
struct ContourLevel {
  double height = 0.0;
  int colour = kByLayerColour;
  std::string linetype = "*";
  std::vector<ContourPiece> pieces;
};

// Writes every piece of at least two nodes as a polyline on the layer (made
// like the current layer when missing), in the order of the levels. The
// levels are used up: each piece's nodes go as soon as its polyline holds
// them, so that a whole tile's contours are not held twice.
void draw_contour_polyline(std::vector<ContourLevel> levels, const std::string& layer, bool draw_at_zero);

// The VERTEX lists of a POLYLINE entity, in order.
std::vector<ResBufPtr> polyline_vertex_lists(const ads_name polyline);

int cmd_contours();              // relief-iso
int cmd_smooth_contours();       // relief-isogl
int cmd_contours_to_polyline();  // relief-isoka
int cmd_delete_contours();       // relief-isolö

}  // namespace ov::terrain

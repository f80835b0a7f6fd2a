// The polyline tools: stationing, breaking, a valley line of uniform grade,
// joining two 3D polylines, showing and reversing the direction and tilting
// a polyline into a slope plane.
#pragma once

namespace ov::terrain {

int cmd_station_polyline();         // relief-plstat
int cmd_break_polyline();           // relief-plbruch
int cmd_valley_line();              // relief-plkehle
int cmd_join_polylines();           // relief-plverb
int cmd_show_polyline_direction();  // relief-plricht
int cmd_reverse_polyline();         // relief-plrev
int cmd_polyline_to_slope_plane();  // relief-plebene

}  // namespace ov::terrain

// relief-tropf and relief-tropfpl: the ways rain drops run off the current
// surface, shown as transient vectors and drawn as 3D polylines on request.
#pragma once

namespace ov::terrain {

// One drop from a picked point.
int cmd_rain_drop();
// One drop from the centroid of every triangle.
int cmd_rain_drops_surface();

}  // namespace ov::terrain

/*
 * Wraps the slope line routines that write to a TinLog: each wrapper hands over a fresh log and
 * replays it before it returns the line, so callers need no log of their own.
 */
#include "terrain/bodies/SlopeFootLine.h"

#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

VertexList prepare_slope_line(const StationVertex* first, double step, double turn_limit, int turn_mode,
                              bool closed) {
  TinLog log;
  // The sixth argument selects the overload that takes the log.
  VertexList line = prepare_slope_line(first, step, turn_limit, turn_mode, closed, log);
  replay_log(log);
  return line;
}

VertexList slope_foot_line(DtmSurface* terrain, const StationVertex* prepared, const FootLineAngles& angles,
                           int side, bool closed) {
  if (!terrain) return nullptr;
  load_surface_data(terrain, kLoadPoints | kLoadTriangles | kLoadHull);
  TinLog log;
  VertexList foot = slope_foot_line_on_tin(*terrain, prepared, angles, side, closed, log);
  replay_log(log);
  return foot;
}

}  // namespace ov::terrain

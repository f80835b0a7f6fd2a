/*
 * Turns an axis and two cross-sections into a body of 3D polylines. build_profile_body resamples
 * the axis, carries the sections along it as a list of lines, finds the slope feet if there is a
 * terrain, and then either ends a preview or closes the outline and writes it. The order of the
 * list matters: the foot lines stand at both ends, and once closed the outline is the first entry.
 * Part of the surface work acts on working_surfaces().current, which is set before such calls and
 * put back afterwards.
 */
#include "terrain/bodies/ProfileBody.h"

#include <algorithm>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/bodies/BodyPolylines.h"
#include "terrain/bodies/BreaklineTrimming.h"
#include "terrain/commands/BreaklineEditing.h"
#include "terrain/commands/BreaklineTakeoverCommands.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Makes the surface current for the rest of the command and gives the
// previous one back when the scope ends (unless told to keep it).
class CurrentSurfaceScope {
 public:
  CurrentSurfaceScope() : previous_(working_surfaces().current) {}
  ~CurrentSurfaceScope() { working_surfaces().current = previous_; }
  CurrentSurfaceScope(const CurrentSurfaceScope&) = delete;
  CurrentSurfaceScope& operator=(const CurrentSurfaceScope&) = delete;

 private:
  DtmSurface* previous_;
};

// Loads the terrain for the slopes; a surface with points but no TIN gets
// one in memory. False, with the message, when it has no points.
bool load_terrain(DtmSurface& terrain) {
  load_surface_data(&terrain, kLoadTin);
  if (!terrain.points || terrain.points->count() == 0) {
    ads_printf("\nKeine Punkt-Daten. Abbruch");
    return false;
  }
  if (!terrain.triangles || !terrain.hull) {
    // rebuild_tin takes no surface and works on the current one, so the terrain takes that place
    // for the call and the previous surface returns right after.
    DtmSurface* previous = working_surfaces().current;
    working_surfaces().current = &terrain;
    rebuild_tin();
    working_surfaces().current = previous;
  }
  return true;
}

// Each slope lies between a foot line and its neighbour in the list: with five lines these are 0
// and 1, and 3 and 4. A missing line leaves out the hatch on its side.
void hatch_slopes(const BodyLines& lines) {
  ads_printf("\nZeichne Böschung..");
  const std::size_t n = lines.size();
  if (n < 2) return;
  if (lines[0] && lines[1]) draw_slope_hatch_block(lines[0].get(), lines[1].get(), true);
  if (lines[n - 2] && lines[n - 1]) draw_slope_hatch_block(lines[n - 2].get(), lines[n - 1].get(), true);
}

// Writes the outline and the inner lines into a new selection set.
void write_body(const BodyLines& lines, const char* layer, ads_name set) {
  acedSSAdd(nullptr, nullptr, set);
  for (const VertexList& line : lines) {
    ads_name made = {0, 0};
    if (write_3d_polyline(line.get(), made, layer)) acedSSAdd(made, set, set);
  }
}

// The breakline the surface took over from the outline: the closed one
// among those newer than the counter. It becomes the boundary.
void mark_boundary(DtmSurface& surface, std::uint32_t counter_before) {
  load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines);
  if (!surface.lines) return;
  // With a counter of 41 a closed line with id 40 is passed over and one with id 42 is taken. The
  // first match ends the search.
  for (const auto& line : surface.lines->lines)
    if (line->closed && line->element_id > counter_before && line->polyline_entity) {
      set_line_kind(*line->polyline_entity, kBoundaryLine);
      return;
    }
}

}  // namespace

void build_profile_body(ProfileBodyParams& params) {
  if (!params.axis || !params.start_section || !params.end_section) return;
  VertexList samples = resample_vertex_list(params.axis_step, params.axis);
  if (!samples) {
    ads_alert("\nSegmentlänge zu kurz");
    return;
  }
  // The section changes from start to end vertex by vertex, so each vertex needs a partner in the
  // other section.
  if (vertex_count(params.start_section) != vertex_count(params.end_section)) {
    ads_alert("\nQuerschnitte haben ungleiche Stützpunktzahl\n *Abbruch*");
    return;
  }
  ads_command(RTSTR, "_redraw", 0);
  TinLog log;
  std::optional<BodyLines> made =
      body_parallel_lines(samples.get(), params.start_section, params.end_section, log);
  // The log is replayed before the result is checked, so that messages of a failed construction
  // still appear.
  replay_log(log);
  if (!made) return;
  BodyLines lines = std::move(*made);
  const BodySlopeAngles angles = normalised_angles(params.angles);
  DtmSurface* terrain = params.terrain;
  if (!terrain) {
    // Without a terrain there is nothing for the slopes to meet, so the entries for the foot lines
    // go from both ends.
    lines.erase(lines.begin());
    lines.pop_back();
  } else {
    if (!load_terrain(*terrain)) return;
    log.clear();
    if (!body_foot_lines(lines, samples.get(), params.start_section, params.end_section, *terrain, angles,
                         log))
      lines.clear();
    replay_log(log);
  }
  if (params.preview) {
    end_preview();
    return;
  }
  if (terrain && !lines.empty() && params.slope_hatch) hatch_slopes(lines);
  // Hatching has to come before this, while the foot lines still stand at the ends of the list.
  if (!close_body_outline(lines)) {
    ads_printf("\nFehler in Dammkonstruktion: Leere Profilliniendefinition");
    return;
  }

  // From here on each return, a cancelled dialog included, puts the surface that was current
  // before back in place.
  CurrentSurfaceScope restore;
  const int mode = params.output_mode;
  if (mode == kBodyAsNewSurface) {
    ads_printf("\nNeue Fläche anlegen...");
    if (new_surface_dialog() != 1 || !working_surfaces().current) return;
    DtmSurface* surface = working_surfaces().current;
    params.result_surface = surface;
    unlock_layer(surface->layer.c_str());
    ads_printf("\nNeue Fläche :%s auf Layer %s", surface->name.c_str(), surface->layer.c_str());
  } else if (mode == kBodyIntoTerrain) {
    ads_printf("\nIn bestehende Fläche einrechnen...");
    if (!terrain) {
      ads_printf("\nKeine Fläche vorhanden.Abbruch");
      return;
    }
    working_surfaces().current = terrain;
    params.result_surface = terrain;
    ads_printf("\nSchneide in Fläche :%s auf Layer %s", terrain->name.c_str(), terrain->layer.c_str());
    unlock_layer(terrain->layer.c_str());
    // The old triangles have to be released before the cut; if that fails, the terrain is left
    // uncut.
    if ((terrain->triangles || !terrain->faces_left_out.empty()) && !free_triangles(*terrain)) return;
    cut_into_terrain(*terrain, lines.front().get());
  }
  DtmSurface* current = working_surfaces().current;
  if (current) remove_orphan_breaklines(*current);

  std::string layer;
  if (mode == kBodyIntoTerrain || mode == kBodyAsNewSurface)
    layer = current ? current->layer : "";
  else
    read_text_variable("CLAYER", layer);
  ads_name set = {0, 0};
  write_body(lines, layer.c_str(), set);
  lines.clear();
  if ((mode == kBodyIntoTerrain || mode == kBodyAsNewSurface) && current) {
    // Read before the breaklines are taken, so that mark_boundary can tell the new line ids from
    // the older ones.
    const std::uint32_t counter = surface_id(*current, 0);
    take_breaklines(current, set, false, 1);
    if (mode == kBodyAsNewSurface) mark_boundary(*current, counter);
  }
  acedSSFree(set);
  if ((mode == kBodyIntoTerrain || mode == kBodyAsNewSurface) && current) {
    load_surface_data(current, kLoadForce | kLoadTin);
    // This takes no surface either, so it must run before restore goes out of scope.
    cmd_triangulate();
  }
}

}  // namespace ov::terrain

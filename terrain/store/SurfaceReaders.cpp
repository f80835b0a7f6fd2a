/*
 * Loads the parts of a surface that are asked for and not yet there, from its referenced file or
 * from the entities of the drawing. From the drawing the points come first, since lines and point
 * numbers are read only when there are points, and the hull is built after the triangles. The
 * points' read can hand its id lookup, the old triangle records and the faces it met to the
 * triangles' read. The answer is the requested bits less the parts found missing, but after a file
 * read it is all geometry present.
 */
#include "terrain/store/SurfaceReaders.h"

#include <cstdint>
#include <memory>
#include <string>

#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/LineReaders.h"
#include "terrain/store/PointReaders.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceFiles.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceReading.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/TriangleReaders.h"

namespace ov::terrain {

void print_padded(const char* text, int blanks) {
  std::string line = text;
  line.append(static_cast<std::size_t>(blanks), ' ');
  // Printed through %s, so that a percent sign in the text is not taken for a format.
  ads_printf("%s", line.c_str());
}

std::uint32_t load_surface_data(DtmSurface* surface, std::uint32_t flags) {
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) return 0;
  if (!surface) {
    cmd_select_surface();
    surface = working_surfaces().current;
    if (!surface) return 0;
  }
  const bool force = flags & kLoadForce;
  const std::uint32_t geometry = kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull;
  // Points in memory stand for a file already read: without force it is not read again.
  if (surface->file_reference && (!surface->points || force) && (flags & geometry)) {
    ads_printf("\nLese Referenzierte Datei %s  (Kennung:%u)", surface->file_reference->c_str(), flags);
    // A failed read leaves the surface as it was, so the parts reported below are then the ones it
    // held before.
    read_surface_file(surface, surface->file_reference->c_str());
    std::uint32_t present = 0;
    if (surface->points) present |= kLoadPoints;
    if (surface->triangles) present |= kLoadTriangles;
    if (surface->lines) present |= kLoadLines;
    if (surface->hull) present |= kLoadHull;
    ads_printf("\nDaten: (%s%s%s%s)", present & kLoadPoints ? "P" : "", present & kLoadTriangles ? "T" : "",
               present & kLoadLines ? "L" : "", present & kLoadHull ? "B" : "");
    surface->loaded_parts |= present;
    return present;
  }
  // An answer of 0 from surface_id counts as read only while the counter itself is 0; otherwise
  // kLoadDefinition is dropped from the result.
  bool counter_read = false;
  if (flags & (kLoadForce | kLoadDefinition))
    counter_read = surface_id(*surface, 0) != 0 || surface->element_id_counter == 0;
  // Points read here give the triangles' read their table by id, made
  // while their records still lie in the order they were read.
  PointsById by_id;
  PointsById* const keep_by_id = (flags & (kLoadTriangles | kLoadHull)) ? &by_id : nullptr;
  // The TIN read again takes the old one's records (declared before
  // `ahead`, which may hold a pointer to it).
  SpareTriangles spare;
  SpareTriangles* const keep_spare = keep_by_id ? &spare : nullptr;
  // The triangles read next, with nothing read between: the points' walk
  // reads the faces too.
  std::unique_ptr<FacesAhead, FreeFacesAhead> ahead;
  if (keep_by_id && !(flags & kLoadLines)) ahead = make_faces_ahead(keep_spare);
  // Any geometry flag brings the points in, even kLoadLines alone.
  if ((flags & geometry) && (!surface->points || force))
    read_points(*surface, keep_by_id, ahead.get(), keep_spare);
  if (surface->points && (flags & kLoadLines) && (!surface->lines || force)) read_lines(*surface);
  const bool want_hull = flags & kLoadHull;
  // Without force, a hull missing beside loaded triangles is built from them as they are. With
  // force it waits until the triangles are read again, so it is not built twice.
  if (want_hull && (!surface->hull || force) && surface->triangles && !force) build_hull(*surface);
  if ((flags & (kLoadTriangles | kLoadHull)) && (!surface->triangles || force)) {
    read_triangles(*surface, keep_by_id, ahead.get(), keep_spare);
    if (want_hull) build_hull(*surface);
  }
  int linked = 0;
  if (surface->points && (flags & kLoadPointNumbers))
    linked = read_point_numbers(*surface->points, surface->layer);

  // Starts from the request and strikes out what is missing: with points and triangles asked for
  // and surface->triangles still null, only the points bit is left.
  std::uint32_t result = flags;
  if (!surface->points) result &= ~static_cast<std::uint32_t>(kLoadPoints);
  if (!surface->lines) result &= ~static_cast<std::uint32_t>(kLoadLines);
  if (!surface->triangles) result &= ~static_cast<std::uint32_t>(kLoadTriangles);
  if (!surface->hull) result &= ~static_cast<std::uint32_t>(kLoadHull);
  if (!counter_read) result &= ~static_cast<std::uint32_t>(kLoadDefinition);
  if (linked == 0) result &= ~static_cast<std::uint32_t>(kLoadPointNumbers);
  surface->loaded_parts |= result;
  return result;
}

}  // namespace ov::terrain

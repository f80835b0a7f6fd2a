// Earthwork volumes by prisms: the TIN of surface 1 overlaid in plan with
// the TIN of a reference surface, or with a level (the horizon). Every
// piece where two triangles overlap gives one prism, split into its fill
// part (surface 1 above the reference) and its cut part (below). Also the
// texts the prisms are reported in: the report file and the result list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "terrain/earthworks/core/PieceOverlay.h"
#include "terrain/tin/LargeAllocator.h"

namespace ov::terrain {

struct DtmSurface;

// One prism. Millions of them are written once and read by the lists, so
// a record names its triangles by their positions in the triangle arrays
// (PrismList says which) instead of by pointers: 32 bytes instead of 40.
struct PrismRecord {
  static constexpr std::uint32_t kNoTriangle = ~std::uint32_t{0};
  // The triangle of the reference surface; in horizon mode that of surface 1.
  std::uint32_t reference = 0;
  std::uint32_t surface_triangle = kNoTriangle;  // none in horizon mode
  double area = 0.0;
  double fill = 0.0;  // >= 0
  double cut = 0.0;   // <= 0
};

// The rings of one prism: the piece where its triangles overlap, and its
// fill and cut parts.
struct PrismParts {
  PieceRing piece;
  PieceRing fill;
  PieceRing cut;
};

// The prisms of one computation, in their documented order. Two surfaces
// of a million triangles each give millions of prisms, so the records take
// the large-page blocks the TIN's arrays take. The parts' rings are not
// kept: they would take four times the records' memory, touched once, and
// only the plan drawing reads them, which clips the pair again for less
// than keeping them costs.
struct PrismList {
  std::vector<PrismRecord, LargeAllocator<PrismRecord>> records;
  // The arrays the records' positions refer to: the reference surface's
  // triangles (in horizon mode surface 1's) and surface 1's.
  std::span<const DtmTriangle> reference_triangles;
  std::span<const DtmTriangle> surface_triangles;
  double horizon = 0.0;  // the level, for records without a surface triangle

  const DtmTriangle& reference_of(const PrismRecord& record) const {
    return reference_triangles[record.reference];
  }
  // Null for a record without a surface triangle.
  const DtmTriangle* surface_triangle_of(const PrismRecord& record) const {
    return record.surface_triangle == PrismRecord::kNoTriangle ? nullptr
                                                               : &surface_triangles[record.surface_triangle];
  }

  // The parts of one record's prism: the same rings, to the last bit, as
  // the computation split it into (the split's messages are not logged
  // again). All empty when the triangles no longer overlap.
  void parts(const PrismRecord& record, PrismParts& parts) const;
};

// Sums over all records.
struct PrismSums {
  double area = 0.0;
  double fill = 0.0;
  double cut = 0.0;
};
PrismSums prism_sums(const PrismList& prisms);

// Surface 1 against the reference: for each reference triangle in array
// order, each surface-1 triangle whose box overlaps its box, in box order.
// Control messages and the totals line go to the log; with draw_pieces the
// parts are drawn there too. Empty without points or triangles on either.
PrismList prism_two_surfaces(const DtmSurface& surface, const DtmSurface& reference, TinLog& log,
                             bool draw_pieces);
// The surface against the level h, one prism per triangle in array order.
PrismList prism_against_horizon(const DtmSurface& surface, double height, TinLog& log);

// One computation and how it is reported.
struct PrismContext {
  const DtmSurface* surface = nullptr;
  const DtmSurface* reference = nullptr;  // none in horizon mode
  double horizon = 0.0;
  PrismList prisms;
  bool suppress = false;  // leave small prisms out of the lists (not out of the sums)
  double threshold = 0.0;
};

// True when the record is left out of the lists.
bool prism_suppressed(const PrismContext& context, const PrismRecord& record);

// The whole report file text (LF line ends).
std::string prism_report_text(const PrismContext& context);

// The result dialog's texts: its heading, its column header and its list.
struct PrismResultTexts {
  std::string heading;
  std::string columns;
  std::vector<std::string> lines;
};
PrismResultTexts prism_result_texts(const PrismContext& context);

}  // namespace ov::terrain

/*
 * Computes fill and cut between a surface and either a second surface or a flat horizon, one
 * record per overlapping piece, and writes the results as German report texts. Both calculations
 * clip in plan, split the piece where the two planes cross and store area, fill and cut with the
 * positions of the triangles involved. PrismList::parts later rebuilds a piece from such a record
 * by the same overlay, so the surfaces must still be as they were. Fill is stored positive and cut
 * negative, which makes fill + cut the net volume throughout.
 */
#include "terrain/earthworks/core/PrismVolumes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "terrain/earthworks/core/TriangleBoxes.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Colours of the transient piece drawing.
constexpr int kFillColour1 = 4;
constexpr int kFillColour2 = 3;
constexpr int kCutColour1 = 6;
constexpr int kCutColour2 = 1;

std::uint32_t id_of(const DtmTriangle* t) { return t ? t->element_id : 0; }

// Positions of triangles in their array fit a record's 32 bits.
void check_record_positions(std::size_t triangles) {
  // kNoTriangle is kept free as the mark for no triangle, so a count that reaches it is refused.
  // This must run before positions are cast to 32 bits, where a larger one would wrap and name a
  // different triangle.
  if (triangles >= PrismRecord::kNoTriangle) throw std::length_error("too many triangles for prism records");
}

std::string dashes(char c, int n) {
  // The line break comes first, as in the other report lines, so a rule ends its line without one
  // and the next text brings its own.
  std::string line(1, '\n');
  line.append(static_cast<std::size_t>(n), c);
  return line;
}

// Coordinates and triangles of a surface as the report lists them.
void append_surface_listing(std::string& out, const DtmSurface& s) {
  std::span<DtmPoint* const> points;
  // A surface with a boundary and an inside list is reported with that list alone. If the list is
  // empty the coordinate table is left out; there is no falling back to all points.
  if (s.lines && s.lines->boundary() && s.lines->inside)
    points = *s.lines->inside;
  else if (s.points)
    points = s.points->points();
  if (!points.empty()) {
    out += "\nPNR             rechts       hoch           Höhe";
    out += dashes('-', 49);
    for (const DtmPoint* p : points)
      out +=
          format_text("\n%-12s %12.3lf %12.3lf %12.3lf", format_point_number(*p).c_str(), p->x, p->y, p->z);
  }
  if (has_triangles(s)) {
    out += "\nDreiecke";
    out += "\nDNR  PNR          PNR          PNR";
    out += dashes('-', 35);
    for (const DtmTriangle& t : s.triangles->triangles()) {
      out += format_text("\n%-4d", static_cast<int>(t.element_id));
      for (const DtmPoint* c : t.corners)
        out += format_text(" %-12s", c ? format_point_number(*c).c_str() : "");
    }
  }
}

}  // namespace

// Rebuilds what the calculation did not store: the piece and its two parts. The argument order has
// to match the calculation, since the first triangle gives z1 and swapping the two would turn fill
// into cut. Both parts are emptied first, so they stay empty when there is no overlap.
void PrismList::parts(const PrismRecord& record, PrismParts& parts) const {
  parts.fill.clear();
  parts.cut.clear();
  const DtmTriangle& reference = reference_of(record);
  bool overlap = false;
  if (const DtmTriangle* surface_triangle = surface_triangle_of(record)) {
    overlap = tin_overlay_pieces(*surface_triangle, reference, parts.piece);
  } else {
    // In a horizon record the reference is the surface's own triangle. It is therefore the clipped
    // one here, against its flat copy at the stored height.
    const LooseTriangle level(reference, horizon);
    overlap = tin_overlay_pieces(reference, level.triangle(), parts.piece);
  }
  if (!overlap) return;
  // split_piece logs an alert when it fails; a log of its own keeps a mere rebuild from repeating
  // the message.
  TinLog unused;
  split_piece(parts.piece, parts.fill, parts.cut, unused);
}

PrismSums prism_sums(const PrismList& prisms) {
  PrismSums sums;
  for (const PrismRecord& r : prisms.records) {
    sums.area += r.area;
    sums.fill += r.fill;
    sums.cut += r.cut;
  }
  return sums;
}

PrismList prism_two_surfaces(const DtmSurface& surface, const DtmSurface& reference, TinLog& log,
                             bool draw_pieces) {
  PrismList prisms;
  // With either TIN missing, the list comes back empty and no summary is logged.
  if (!has_tin(surface) || !has_tin(reference)) return prisms;
  prisms.surface_triangles = surface.triangles->triangles();
  prisms.reference_triangles = reference.triangles->triangles();
  check_record_positions(prisms.surface_triangles.size());
  check_record_positions(prisms.reference_triangles.size());
  // The candidates' corners in box order: a window's candidates lie close
  // together in it, while their point records lie anywhere.
  const CornerBoxes candidates = triangle_corner_boxes(prisms.surface_triangles);
  const TriangleBoxIndex index(std::span<const TriangleCorners>(candidates.corners));
  // Holds positions in box order, not in the surface's triangle array; candidates.triangles
  // translates them. The vector is handed to each search again, so one buffer serves all reference
  // triangles.
  std::vector<std::uint32_t> found;
  const auto references = prisms.reference_triangles;
  PrismParts s;
  // Two overlaid TINs give about three pieces per triangle of both: room
  // for them up front spares the copies of a growing list (untouched room
  // costs no memory).
  prisms.records.reserve(3 * (surface.triangles->count() + reference.triangles->count()));
  double area_sum = 0.0, fill_sum = 0.0, cut_sum = 0.0, volume_sum = 0.0, piece_sum = 0.0;
  // The reference triangles' corners lie anywhere in the point records of
  // a large TIN, mostly on pages whose address translation the processor
  // has to look up. They are asked for and copied a block of triangles at
  // a time, in short loops in which many look-ups run at once; asked for
  // one triangle ahead at a time in the long loop of clipping, each one
  // held the loop up on its own.
  constexpr std::size_t kBlock = 64;
  std::array<TriangleCorners, kBlock> block;
  std::array<bool, kBlock> present;
  for (std::size_t start = 0; start < references.size(); start += kBlock) {
    // The last block may be short: 150 triangles are handled as 64, 64 and 22.
    const std::size_t count = std::min(kBlock, references.size() - start);
    for (std::size_t i = 0; i < count; ++i) prefetch_corners(references[start + i]);
    for (std::size_t i = 0; i < count; ++i) present[i] = triangle_corners(references[start + i], block[i]);
    for (std::size_t i = 0; i < count; ++i) {
      // triangle_corners leaves its output unchanged on a missing corner, so the slot would still
      // hold a triangle of the block before. Without this test that one would be clipped and
      // counted a second time.
      if (!present[i]) continue;
      const std::size_t k = start + i;
      index.positions_in_window(found, corners_box(block[i]));
      // The candidates' triangle positions lie scattered over a band of box
      // order and are read only after each clip: asked for now.
      for (const std::uint32_t candidate : found) __builtin_prefetch(&candidates.triangles[candidate]);
      const DtmTriangle& tb = references[k];
      // Prepared once per reference triangle and used for all its candidates. The candidate is the
      // clipped side, so z1 is the surface and z2 the reference, and a surface lying higher counts
      // as fill.
      const ClippingTriangle clipping(block[i]);
      for (const std::uint32_t candidate : found) {
        if (!clipping.clip(candidates.corners[candidate], s.piece)) continue;
        const std::uint32_t surface_position = candidates.triangles[candidate];
        const double area = piece_area(s.piece);
        const double volume = piece_volume(s.piece);
        area_sum += area;
        piece_sum += volume;
        // When no split point is found both parts come back empty: fill and cut are then 0 while
        // area keeps the full piece. The record is still added, and the checks below log the
        // difference if it exceeds 0.1.
        split_piece(s.piece, s.fill, s.cut, log);
        const bool no_part = s.fill.empty() && s.cut.empty();
        if (draw_pieces) {
          draw_piece(s.fill, kFillColour1, kFillColour2, log);
          draw_piece(s.cut, kCutColour1, kCutColour2, log);
          if (no_part) draw_piece(s.piece, kCutColour1, kCutColour1, log);
        }
        const double fill_area = piece_area(s.fill);
        const double cut_area = piece_area(s.cut);
        // The ids are read only for a message: surface 1's triangle records
        // are visited in box order, far apart in a large TIN, and the clip
        // needs nothing of them but the corners copied before.
        auto ida = [&] { return static_cast<int>(prisms.surface_triangles[surface_position].element_id); };
        // The reference triangle's id can be read directly, as tb is one record per pass of the
        // outer loop rather than one per candidate.
        const int idb = static_cast<int>(tb.element_id);
        if (std::fabs(fill_area + cut_area - area) > 0.1)
          log.message(format_text("\nDiff A:Dreieck %d/%d A:%lf A1:%lf A2:%lf", ida(), idb, area, fill_area,
                                  cut_area));
        const double fill = piece_volume(s.fill);
        const double cut = piece_volume(s.cut);
        if (std::fabs(fill + cut - volume) > 0.1) {
          log.message(
              format_text("\nDiff V:Dreieck %d/%d V:%lf V1:%lf V2:%lf", ida(), idb, volume, fill, cut));
          log.message(format_text("\n     A:Dreieck %d/%d A:%lf A1:%lf A2:%lf", ida(), idb, area, fill_area,
                                  cut_area));
        }
        prisms.records.push_back({.reference = static_cast<std::uint32_t>(k),
                                  .surface_triangle = surface_position,
                                  .area = area,
                                  .fill = fill,
                                  .cut = cut});
        fill_sum += fill;
        cut_sum += cut;
        // Summed from the parts, whereas piece_sum comes from the unsplit pieces. The two agree up
        // to rounding as long as the splits succeed, which is why the summary prints piece_sum as
        // its control value.
        volume_sum += fill + cut;
      }
    }
  }
  log.message(format_text(
      "\nGrundfläche %10.3lfm³ Auftrag: %10.3lfm³ Abtrag: %10.3lfm³ Volumen %10.3lfm³ (Kontrollwert %10.3lf)",
      area_sum, fill_sum, cut_sum, volume_sum, piece_sum));
  return prisms;
}

// Each triangle is measured against a flat copy of itself at the given height. A level triangle of
// 10 m² at 102 m gives fill 20 and cut 0 against a horizon of 100 m, and fill 0 and cut -10
// against 103 m.
PrismList prism_against_horizon(const DtmSurface& surface, double height, TinLog& log) {
  PrismList prisms;
  if (!surface.triangles || surface.triangles->count() == 0) return prisms;
  // Kept in the list because parts() needs the same height to build the flat copy again.
  prisms.horizon = height;
  prisms.reference_triangles = surface.triangles->triangles();
  check_record_positions(prisms.reference_triangles.size());
  PrismParts s;
  double area_sum = 0.0, fill_sum = 0.0, cut_sum = 0.0, piece_sum = 0.0;
  const auto triangles = prisms.reference_triangles;
  prisms.records.reserve(triangles.size());
  // k is lowered before the body uses it, so three triangles are visited as 2, 1, 0 and the
  // unsigned counter never enters the body below zero.
  for (std::size_t k = triangles.size(); k-- > 0;) {
    const DtmTriangle& t = triangles[k];
    const LooseTriangle level(t, height);
    // Both triangles share their plan corners, so the piece is the whole triangle and there is at
    // most one record per triangle. One without plan area fails here and gets no record.
    if (!tin_overlay_pieces(t, level.triangle(), s.piece)) continue;
    const double area = piece_area(s.piece);
    const double volume = piece_volume(s.piece);
    area_sum += area;
    piece_sum += volume;
    draw_piece(s.piece, kFillColour1, kFillColour2, log);
    split_piece(s.piece, s.fill, s.cut, log);
    const double fill_area = piece_area(s.fill);
    const double cut_area = piece_area(s.cut);
    if (area - (fill_area + cut_area) > 0.01)
      log.message(format_text("\nDifferenz Grundfläche:A %lf A+ %lf A- %lf", area, fill_area, cut_area));
    const double fill = piece_volume(s.fill);
    const double cut = piece_volume(s.cut);
    if (volume - (fill + cut) > 0.1)
      log.message(format_text("\nDifferenz D:%d Volumen:V %lf V+ %lf V- %lf diff:%lf",
                              static_cast<int>(t.element_id), volume, fill, cut, volume - (fill + cut)));
    draw_piece(s.fill, kFillColour1, kFillColour2, log);
    draw_piece(s.cut, kCutColour1, kCutColour2, log);
    // surface_triangle is not set here: the record's one triangle stands in reference, and parts()
    // takes its horizon branch when surface_triangle_of finds none.
    prisms.records.push_back(
        {.reference = static_cast<std::uint32_t>(k), .area = area, .fill = fill, .cut = cut});
    fill_sum += fill;
    cut_sum += cut;
  }
  // Computed from the last triangle to the first, listed in array order.
  std::reverse(prisms.records.begin(), prisms.records.end());
  log.message(
      format_text("\nPrismenberechnung   \nGrundfläche: %10.3lfm² \nAuftragsvolumen: %10.3lfm³ "
                  "\nAbtragsvolumen: %10.3lfm³ \nDifferenzvolumen %10.3lfm³\nKontrollwert "
                  "Volumenberechnung %10.3lfm³ ",
                  area_sum, fill_sum, cut_sum, fill_sum + cut_sum, piece_sum));
  return prisms;
}

// The absolute values are added so that fill and cut cannot cancel: with a threshold of 0.5, fill
// 3 and cut -3 count as 6 and stay listed, while 0.2 and -0.2 count as 0.4 and are hidden. A sum
// equal to the threshold is listed, and a threshold of 0 hides nothing.
bool prism_suppressed(const PrismContext& context, const PrismRecord& record) {
  return context.suppress && std::fabs(record.fill) + std::fabs(record.cut) < std::fabs(context.threshold);
}

// Whether c.reference is set decides the layout throughout, so it has to fit the way the records
// were made: set for two surfaces, null for a horizon. A missing surface 1 leaves its name empty
// and its listing out.
std::string prism_report_text(const PrismContext& c) {
  std::string out = "PRISMENBERECHNUNG";
  if (c.suppress) {
    out += format_text("\n* Prismen mit Volumen < %.2lf werden nicht nachgewiesen.", c.threshold);
    out += "\n* Die Volumenberechnung erfolgt mit allen Werten, die Grundflächensumme";
    out += "\n* kann deshalb von der Summe der Einzelwerte abweichen.\n";
  }
  const std::string name1 = c.surface ? c.surface->name : "";
  out += format_text("\nFläche 1 (neue Oberfläche) : %s\n", name1.c_str());
  out += "\nKoordinatenverzeichnis";
  if (c.surface) append_surface_listing(out, *c.surface);
  if (c.reference) {
    out += format_text("\nFläche 2 ( Bezugsfläche  ): %s", c.reference->name.c_str());
    out += "\nKoordinatenverzeichnis";
    append_surface_listing(out, *c.reference);
  } else {
    out += format_text("\nHorizont:%16.3lf", c.horizon);
  }
  out += "\n\nPrismen:";
  if (c.reference) {
    out += format_text("\nFläche 1 (neue Oberfläche) : %s\n", name1.c_str());
    out += format_text("\nFläche 2 (Bezugsfläche   ) : %s\n", c.reference->name.c_str());
    out += "\n   DNR    DNR     Fläche    Auftrag     Abtrag    Volumen";
  } else {
    out += "\n   DNR            Fläche    Auftrag     Abtrag    Volumen";
  }
  out += dashes('-', 57);
  for (const PrismRecord& r : c.prisms.records) {
    if (prism_suppressed(c, r)) continue;
    // The first number is the reference triangle, the second that of surface 1, or 0 if there is
    // none. Cut is negated for its column but not in the volume: fill 12 and cut -3.5 print as
    // 12.000, 3.500 and 8.500.
    if (c.reference)
      out += format_text(
          "\n%6d %6d %10.3lf %10.3lf %10.3lf %10.3lf", static_cast<int>(c.prisms.reference_of(r).element_id),
          static_cast<int>(id_of(c.prisms.surface_triangle_of(r))), r.area, r.fill, -r.cut, r.fill + r.cut);
    else
      out += format_text("\n%6d        %10.3lf %10.3lf %10.3lf %10.3lf",
                         static_cast<int>(c.prisms.reference_of(r).element_id), r.area, r.fill, -r.cut,
                         r.fill + r.cut);
  }
  // Summed over all records, suppressed ones included, so the totals may differ from the sum of
  // the printed lines, as the note at the top of the report says.
  const PrismSums sums = prism_sums(c.prisms);
  out += dashes('-', 57);
  out += "\nGesamt            Fläche    Auftrag     Abtrag    Volumen";
  out += format_text("\n              %10.3lf %10.3lf %10.3lf %10.3lf", sums.area, sums.fill, -sums.cut,
                     sums.fill + sums.cut);
  out += dashes('=', 57);
  return out;
}

// Gives the prism table in pieces, without the coordinate listings: heading, column titles and one
// string per line, none with a line break. Suppression works as in prism_report_text, so both
// texts list the same prisms.
PrismResultTexts prism_result_texts(const PrismContext& c) {
  PrismResultTexts texts;
  const std::string name1 = c.surface ? c.surface->name : "";
  if (c.reference) {
    texts.heading =
        format_text("Oberfläche:%s       Bezugsfläche:%s", name1.c_str(), c.reference->name.c_str());
    texts.columns = "   DNR     DNR        Fläche        Auftrag       Abtrag      Volumen";
  } else {
    texts.heading = format_text("Oberfläche:%s       Bezugshorizont %.2lf", name1.c_str(), c.horizon);
    texts.columns = "   DNR                Fläche        Auftrag       Abtrag      Volumen";
  }
  if (c.suppress) {
    texts.lines.push_back(
        format_text("* Prismen mit Volumen < %.2lf werden nicht nachgewiesen.", c.threshold));
    texts.lines.push_back("* Die Volumenberechnung erfolgt mit allen Werten,");
    texts.lines.push_back("* die Grundflächensumme kann von der Summe der Einzelwerte abweichen.");
    // An empty entry sets the note apart from the first prism; without suppression the lines begin
    // with the prisms directly.
    texts.lines.push_back("");
  }
  for (const PrismRecord& r : c.prisms.records) {
    if (prism_suppressed(c, r)) continue;
    if (c.reference)
      texts.lines.push_back(format_text(
          "%6d %6d %13.3lf %13.3lf %13.3lf %13.3lf", static_cast<int>(c.prisms.reference_of(r).element_id),
          static_cast<int>(id_of(c.prisms.surface_triangle_of(r))), r.area, r.fill, -r.cut, r.fill + r.cut));
    else
      texts.lines.push_back(format_text("%6d        %13.3lf %13.3lf %13.3lf %13.3lf",
                                        static_cast<int>(c.prisms.reference_of(r).element_id), r.area, r.fill,
                                        r.cut, r.fill + r.cut));
  }
  // As in the report, the totals cover the suppressed prisms too.
  const PrismSums sums = prism_sums(c.prisms);
  texts.lines.push_back(std::string(57, '-'));
  texts.lines.push_back("                      Fläche        Auftrag       Abtrag      Volumen");
  texts.lines.push_back(format_text("              %13.3lf %13.3lf %13.3lf %13.3lf", sums.area, sums.fill,
                                    sums.cut, sums.fill + sums.cut));
  texts.lines.push_back(std::string(57, '='));
  return texts;
}

}  // namespace ov::terrain

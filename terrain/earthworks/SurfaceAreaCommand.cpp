/*
 * Measures closed polylines against the current surface: the polygon's own plan area, the plan
 * area of the TIN inside it and the sloped area of that part. The command asks for a report file
 * and then loops over picks, while a LISP call with an entity name measures once and returns a
 * list. Both go through surface_area_run, where a given entity selects the LISP form. Each round
 * picks and prepares the polygon, triangulates it, sums the areas over the TIN and then reports,
 * in that order.
 */
#include "terrain/earthworks/SurfaceAreaCommand.h"

#include <cmath>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/FileDialog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr const char* kAreaFileFilter = "ASCII-Datei (*.asc)|*.asc| Alle Dateien (*.*)|*.*||";
// More than this share (in per cent) of the polygon off the TIN is alerted.
constexpr double kOffSurfaceAlert = 1.0;

// Numbers as the drawing shows lengths: ten wide with LUPREC decimals.
class NumberFormat {
 public:
  // Reads LUPREC once, so one run uses one precision throughout; if the variable cannot be read,
  // four decimals stay.
  NumberFormat() {
    resbuf value{};
    if (ads_getvar("LUPREC", &value) == RTNORM && value.restype == RTSHORT) precision_ = value.resval.rint;
  }
  // With LUPREC 2 the value 12.5 becomes "12.50" with five blanks before it. Ten is a least width:
  // longer numbers are not cut.
  std::string operator()(double value) const { return format_text("%10.*lf", precision_, value); }

 private:
  int precision_ = 4;
};

// The four result lines.
std::string result_lines(const NumberFormat& number, double polygon, double plan, double area_3d) {
  return format_text("\n2D-Fläche Polylinie:%s", number(polygon).c_str()) +
         format_text("\n2D-Fläche TIN:%s", number(plan).c_str()) +
         format_text("\n3D-Fläche TIN:%s", number(area_3d).c_str()) +
         format_text(" Differenz        :%s", number(area_3d - plan).c_str());
}

// The vertices of a POLYLINE up to its SEQEND, spline frame vertices left out.
std::vector<PolygonVertex> polyline_vertices(const ads_name entity) {
  std::vector<PolygonVertex> vertices;
  const std::vector<ResBufPtr> chain = entity_chain(entity, nullptr, "SEQEND");
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const resbuf* type = rb_find(0, chain[i].get());
    // The chain is filtered by type, so records other than vertices are passed over.
    if (!type || !type->resval.rstring || std::string(type->resval.rstring) != "VERTEX") continue;
    const resbuf* flags = rb_find(70, chain[i].get());
    if (flags && (flags->resval.rint & 16)) continue;
    const resbuf* at = rb_find(10, chain[i].get());
    if (!at) continue;
    // Group 42 may be absent, which means a straight segment, hence bulge 0. A bulge of 1 is a
    // half circle.
    const resbuf* bulge = rb_find(42, chain[i].get());
    vertices.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2],
                        bulge ? bulge->resval.rreal : 0.0});
  }
  return vertices;
}

// The report file, when the user named one: what it holds so far, written
// whole after each polygon, so a failed write leaves the last whole report.
struct AreaReport {
  std::string path;
  std::string text;
  // Once set, add() does nothing more, so a failing file is reported once and not after each
  // polygon.
  bool failed = false;

  void add(const std::string& more) {
    if (failed) return;
    text += more;
    if (ansi_write_text(path.c_str(), text)) return;
    failed = true;
    ads_printf("\nDer Bericht %s ist nicht geschrieben: %s.", path.c_str(),
               ansi_write_failure(path.c_str()).c_str());
  }
};

}  // namespace

std::optional<AreaPolygon> pick_area_polygon(const ads_name* entity, double* polygon_area) {
  ads_name picked;
  // An ads_name is an array and cannot be assigned, so its two parts are copied.
  if (entity) {
    picked[0] = (*entity)[0];
    picked[1] = (*entity)[1];
  } else if (select_entity_of_type("\nPolyline wählen:", "POLYLINE", nullptr, picked) != RTNORM) {
    return std::nullopt;
  }
  ResBufPtr header(ads_entget(picked));
  const resbuf* type = rb_find(0, header.get());
  // A LISP caller can pass any entity, so the type is checked again here. The test is for the
  // exact name: an LWPOLYLINE is turned away too.
  if (!type || !type->resval.rstring || std::string(type->resval.rstring) != "POLYLINE") return std::nullopt;
  const resbuf* flags = rb_find(70, header.get());
  // Bit 1 of group 70 marks a closed polyline.
  if (!flags || !(flags->resval.rint & 1)) {
    ads_printf("\nPolyline has to be closed !");
    return std::nullopt;
  }
  std::vector<PolygonVertex> vertices = polyline_vertices(picked);
  // Counted before the arcs are split, so a closed polyline of two vertices is refused even if its
  // segments are arcs.
  if (vertices.size() < 3) {
    ads_printf("\nZuwenig Stützpunkte");
    return std::nullopt;
  }
  AreaPolygon polygon;
  // The arcs are split before the area is taken, so the area belongs to the straight-sided polygon
  // that is also laid over the TIN.
  polygon.vertices = split_arcs(vertices);
  const double area = make_counter_clockwise(polygon.vertices);
  if (polygon_area) *polygon_area = area;
  return polygon;
}

int surface_area_run(const std::string* report_path, const ads_name* lisp_entity) {
  const bool lisp = lisp_entity != nullptr;
  std::optional<AreaReport> report;
  if (report_path) report = AreaReport{*report_path, {}, false};
  const NumberFormat number;
  if (!lisp) ads_printf("\n3D-Flächenberechnung Polygon zu RELIEF-Fläche ");
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return lisp ? ads_retnil() : RTNORM;
  }
  // The result tells which parts are there. Points alone are not enough, so the triangle bit
  // decides.
  if (!(load_surface_data(surface, kLoadPoints | kLoadTriangles) & kLoadTriangles)) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return lisp ? ads_retnil() : RTNORM;
  }
  if (!lisp) ads_printf("\nAktuelle RELIEF-Fläche:%s", surface->name.c_str());
  undo_mark();
  // The interactive loop ends when no usable polygon comes back, be it by cancel or by an open
  // polyline, or when the triangulation fails. The LISP form leaves in its first round on every
  // path, with nil or a list.
  for (;;) {
    double polygon_area = 0.0;
    std::optional<AreaPolygon> polygon = pick_area_polygon(lisp_entity, &polygon_area);
    if (!polygon) {
      if (!lisp) return RTNORM;
      ads_printf("\nlisp: Keine Fläche berechnet.");
      return ads_retnil();
    }
    if (triangulate_polygon(*polygon) != RTNORM) {
      if (!lisp) return RTNORM;
      ads_printf("\nlisp: Keine Füllung berechnet.");
      return ads_retnil();
    }
    double plan = 0.0;
    double area_3d = 0.0;
    TinLog log;
    // The plan area found is held against the polygon's area. For a polygon of 200, a TIN area of
    // 197 leaves 1.5 per cent uncovered and raises the alert; 199 leaves 0.5 and does not.
    polygon_tin_areas(*surface, *polygon, &plan, &area_3d, log);
    replay_log(log);
    // A polygon of no area has nothing off the surface to speak of.
    if (polygon_area > 0.0 && std::fabs((polygon_area - plan) / polygon_area) * 100.0 > kOffSurfaceAlert)
      ads_alert("\nPolygon liegt nicht vollständig in der Fläche");
    if (!lisp)
      ads_printf("\nOberflächenberechnung%s", result_lines(number, polygon_area, plan, area_3d).c_str());
    if (report) {
      std::string text = format_text("\n\nOberflächenberechnung\nRELIEF-Fläche:%s", surface->name.c_str());
      text += "\nBerechnungspolygon:";
      // These are the vertices after splitting and turning, so an arc appears as a run of points
      // and the order may differ from the drawn one.
      for (const PolygonVertex& v : polygon->vertices)
        text += format_text("\n%s %s", number(v.x).c_str(), number(v.y).c_str());
      text += result_lines(number, polygon_area, plan, area_3d);
      report->add(text);
    }
    // The list holds the TIN's plan and sloped area but not the polygon's own area.
    if (lisp) {
      ResBufPtr result(acutBuildList(RTREAL, plan, RTREAL, area_3d, 0));
      return ads_retlist(result.get());
    }
  }
}

int cmd_surface_area() {
  const resbuf* args = ads_getargs();
  // An entity name as first argument marks the LISP call; anything else leads to the interactive
  // form.
  if (args && args->restype == RTENAME) {
    ads_name entity = {args->resval.rlname[0], args->resval.rlname[1]};
    return surface_area_run(nullptr, &entity);
  }
  const std::string filter = ansi_to_wide(kAreaFileFilter);
  CFileDialog dialog(FALSE, "asc", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                     acad_main_wnd());
  // Cancelling the file dialog does not cancel the command: it measures on without a report.
  if (dialog.DoModal() != IDOK) return surface_area_run(nullptr, nullptr);
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  return surface_area_run(&path, nullptr);
}

}  // namespace ov::terrain

#include "terrain/earthworks/PrismCommand.h"

#include <cmath>
#include <cstdio>

#include "platform/cad/ads/EntityList.h"
#include "terrain/earthworks/PrismDialogs.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr int kFillPlanColour = 3;
constexpr int kCutPlanColour = 1;

// One part of a prism as a fan of SOLIDs from its first node, in plan.
void draw_part_solids(std::span<const PieceNode> part, const std::string& layer, int colour) {
  for (std::size_t k = 1; k + 1 < part.size(); ++k) {
    const double p1[3] = {part[0].x, part[0].y, 0.0};
    const double p2[3] = {part[k].x, part[k].y, 0.0};
    const double p3[3] = {part[k + 1].x, part[k + 1].y, 0.0};
    ResBufPtr solid(
        acutBuildList(RTDXF0, "SOLID", 8, layer.c_str(), 62, colour, 10, p1, 11, p2, 12, p3, 13, p3, 0));
    ads_entmake(solid.get());
  }
}

// Loads points, lines, triangles and hull; true when the TIN is there.
bool load_tin(DtmSurface* surface) { return (load_surface_data(surface, kLoadTin) & kLoadTriangles) != 0; }

}  // namespace

int run_prism_dialog(DtmSurface*& surface, DtmSurface*& reference) {
  PrismSettings& settings = prism_settings();
  DtmSurface* preselect_surface = nullptr;
  DtmSurface* preselect_reference = nullptr;
  PrismSettings values = settings;
  for (;;) {
    CPrismaDialog dialog(values, acad_main_wnd());
    dialog.surface = preselect_surface;
    dialog.reference = preselect_reference;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
      surface = dialog.surface;
      reference = dialog.values.reference_kind == 0 ? dialog.reference : nullptr;
      settings = dialog.values;
      return 1;
    }
    if (result != CPrismaDialog::kPickSurfaceResult && result != CPrismaDialog::kPickReferenceResult)
      return 0;
    // What the user set so far comes back when the dialog opens again.
    values = dialog.values;
    DtmSurface* picked = nullptr;
    if (pick_surface_by_element(picked, nullptr, "Prismenberechnung") != RTNORM) continue;
    (result == CPrismaDialog::kPickSurfaceResult ? preselect_surface : preselect_reference) = picked;
  }
}

int cmd_prism_volume() {
  ensure_surfaces_read();
  DtmSurface* surface = nullptr;
  DtmSurface* reference = nullptr;
  if (!run_prism_dialog(surface, reference)) return RTNORM;
  const PrismSettings& settings = prism_settings();
  const bool two_surfaces = settings.reference_kind == 0;
  if (!surface || (two_surfaces && !reference)) return RTNORM;
  if (!load_tin(surface)) {
    ads_alert("Erste gewählte Fläche: noch kein TIN vorhanden.");
    return RTNORM;
  }
  if (two_surfaces && !load_tin(reference)) {
    ads_alert("Zweite gewählte Fläche: noch kein TIN vorhanden.");
    return RTNORM;
  }
  PrismContext context;
  context.surface = surface;
  context.reference = two_surfaces ? reference : nullptr;
  context.horizon = settings.horizon;
  context.suppress = settings.suppress;
  context.threshold = settings.threshold;
  TinLog log;
  if (two_surfaces) {
    ads_printf("\nBerechne Massendifferenz Fläche:%s - Fläche:%s", surface->name.c_str(),
               reference->name.c_str());
    context.prisms = prism_two_surfaces(*surface, *reference, log, true);
  } else {
    ads_printf("\nAuf Horizont...");
    context.prisms = prism_against_horizon(*surface, settings.horizon, log);
  }
  replay_log(log);
  if (settings.write_file) write_prism_report(context, settings.file_name);
  if (settings.show_dialog) show_prism_result(context);
  if (settings.draw_plan) draw_prism_solids(context.prisms, settings.suppress, settings.threshold);
  return RTNORM;
}

void show_prism_result(const PrismContext& context) {
  CPrismaResult dialog(prism_result_texts(context), acad_main_wnd());
  dialog.DoModal();
}

void write_prism_report(const PrismContext& context, const std::string& file_name) {
  const std::string bytes = to_text_mode(prism_report_text(context));
  if (ansi_write_file(file_name.c_str(), bytes)) {
    ads_printf("\nGebe Massenberechnung auf Datei %s aus", file_name.c_str());
    return;
  }
  const std::string why = ansi_write_failure(file_name.c_str());
  ads_printf("\nKann Datei nicht öffnen, erzeuge Temporäre Datei %s", kFallbackReport);
  ads_printf(" (%s: %s)", file_name.c_str(), why.c_str());
  if (ansi_write_file(kFallbackReport, bytes)) {
    ads_printf("\nGebe Massenberechnung auf Datei %s aus", kFallbackReport);
    return;
  }
  ads_printf("\nAuch die Datei %s ist nicht geschrieben: %s.", kFallbackReport,
             ansi_write_failure(kFallbackReport).c_str());
}

void draw_prism_solids(const PrismList& prisms, bool suppress, double threshold) {
  std::string layer;
  read_text_variable("CLAYER", layer);
  const std::string fill_layer = format_text("%s_AUF", layer.c_str());
  const std::string cut_layer = format_text("%s_AB", layer.c_str());
  PrismParts parts;
  for (const PrismRecord& r : prisms.records) {
    const bool draw_cut = !(suppress && std::fabs(r.cut) < threshold);
    const bool draw_fill = !(suppress && std::fabs(r.fill) < threshold);
    if (!draw_cut && !draw_fill) continue;
    prisms.parts(r, parts);
    if (draw_cut) draw_part_solids(parts.cut, cut_layer, kCutPlanColour);
    if (draw_fill) draw_part_solids(parts.fill, fill_layer, kFillPlanColour);
  }
}

double prism_volume_two_surfaces(DtmSurface* surface, DtmSurface* reference, double* area, double* fill,
                                 double* cut) {
  if (!surface || !reference) {
    ads_alert("\nlsp-Prisma, ungültige Flächeneingabe");
    return 0.0;
  }
  if ((load_surface_data(surface, kLoadTin) & kLoadTriangles) == 0) {
    ads_alert("Erste Fläche: noch kein TIN vorhanden.");
    return 0.0;
  }
  if ((load_surface_data(reference, kLoadTin) & kLoadTriangles) == 0) {
    ads_alert("Zweite Fläche: noch kein TIN vorhanden.");
    return 0.0;
  }
  TinLog log;
  const PrismSums sums = prism_sums(prism_two_surfaces(*surface, *reference, log, false));
  replay_log(log);
  if (area) *area = sums.area;
  if (fill) *fill = sums.fill;
  if (cut) *cut = sums.cut;
  return sums.fill + sums.cut;
}

int lisp_prism_volume() {
  const resbuf* args = ads_getargs();
  if (!args) {
    ads_printf("\nFehlende Parameter");
    return ads_retnil();
  }
  if (args->restype != RTSTR || !args->resval.rstring) {
    ads_printf("\nFalscher Parameter Aufruf: Fname1, Fname2");
    return ads_retnil();
  }
  const resbuf* second = args->rbnext;
  if (!second || second->restype != RTSTR || !second->resval.rstring) {
    ads_printf("\nFalscher Parameter 2");
    return ads_retnil();
  }
  ensure_surfaces_read();
  DtmSurface* surface = find_surface_by_name(args->resval.rstring);
  DtmSurface* reference = find_surface_by_name(second->resval.rstring);
  if (!surface || !reference) {
    ads_printf("\nEine oder beide Flächen nicht vorhanden !");
    return ads_retnil();
  }
  double area = 0.0, fill = 0.0, cut = 0.0;
  const double volume = prism_volume_two_surfaces(surface, reference, &area, &fill, &cut);
  if (volume == 0.0) return ads_retnil();
  ResBufPtr list(acutBuildList(RTREAL, area, RTREAL, fill, RTREAL, cut, RTREAL, volume, 0));
  return ads_retlist(list.get());
}

}  // namespace ov::terrain

#include "terrain/earthworks/GradientCommands.h"

#include <cstdlib>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr const char* kSettingsSection = "RELIEF Gradiente";
constexpr const char* kAxisTypes = "POLYLINE;LWPOLYLINE";

void read_double(IniSection* section, const char* key, double& value) {
  if (const char* text = ini_get_value(section, key)) std::sscanf(text, "%lf", &value);
}
void read_int(IniSection* section, const char* key, int& value) {
  if (const char* text = ini_get_value(section, key)) std::sscanf(text, "%d", &value);
}

// Makes the entity; on a refusal prints the numbered message (0: none).
void make(ResBufPtr list, int failure) {
  if (ads_entmake(list.get()) != RTNORM && failure > 0) ads_printf("\ndraw_g_plan:%03d failed", failure);
}

void make_vertex(const PlanPoint& p, int failure) {
  const double at[3] = {p.x, p.y, 0.0};
  make(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 62, 0, 10, at, 70, 0, 0)), failure);
}

// An open polyline of the plan through the points (on the layer, when one
// is given); failure numbers for its header, its vertices and its end.
void make_plan_polyline(const std::vector<PlanPoint>& points, const double insertion[3], const char* layer,
                        int header_failure, int vertex_failure, int end_failure) {
  ResBufPtr header(layer ? acutBuildList(RTDXF0, "POLYLINE", 8, layer, 62, 0, 66, 1, 10, insertion, 70, 0, 0)
                         : acutBuildList(RTDXF0, "POLYLINE", 62, 0, 66, 1, 10, insertion, 70, 0, 0));
  make(std::move(header), header_failure);
  for (const PlanPoint& p : points) make_vertex(p, vertex_failure);
  make(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)), end_failure);
}

void make_text(const PlanText& t, double height, int failure) {
  const double at[3] = {t.at.x, t.at.y, 0.0};
  make(ResBufPtr(acutBuildList(RTDXF0, "TEXT", 62, 0, 10, at, 40, height, 1, t.text.c_str(), 50, 0.0, 0)),
       failure);
}

void make_line(const PlanLine& l, int failure) {
  const double a[3] = {l.from.x, l.from.y, 0.0};
  const double b[3] = {l.to.x, l.to.y, 0.0};
  make(ResBufPtr(acutBuildList(RTDXF0, "LINE", 62, 0, 10, a, 11, b, 0)), failure);
}

// Picks a polyline with the prompt; false for anything but a pick.
bool pick_polyline(const char* prompt, ads_name entity) {
  return select_entity_of_type(prompt, kAxisTypes, nullptr, entity) == RTNORM;
}

}  // namespace

double& gradient_segment_length() {
  static double length = 5.0;
  return length;
}

void prompt_segment_length() {
  double& length = gradient_segment_length();
  ads_printf("\nAuflösung Segmentlänge:<%lf>", length);
  std::string answer;
  if (ads_getstring(0, "", answer) == RTNORM && !answer.empty() && static_cast<signed char>(answer[0]) > 30) {
    const double value = std::atof(answer.c_str());
    if (value > 0.0)
      length = value;
    else
      ads_printf("\nSegmentlänge muß > 0 sein!");
  }
  ads_printf("\rAuflösung Segmentlänge: %lf ", length);
}

GradientSettings read_gradient_settings() {
  GradientSettings s;
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kSettingsSection});
  IniSection* section = ini ? ini_find_section(ini.get(), kSettingsSection) : nullptr;
  if (!section) return s;
  read_double(section, "scale", s.scale);
  read_int(section, "grid", s.grid);
  read_double(section, "gridx", s.gridx);
  read_double(section, "gridy", s.gridy);
  read_double(section, "txtsize", s.txtsize);
  read_double(section, "txtx", s.txtx);
  read_double(section, "txty", s.txty);
  read_int(section, "autozero", s.autozero);
  read_double(section, "zero", s.zero);
  return s;
}

int draw_g_plan(const StationVertex* axis, const StationVertex* section) {
  const GradientSettings s = read_gradient_settings();
  ads_printf(
      "\nscale\t:%lf\ngrid\t:%d\ngridx\t:%lf\ngridy\t:%lf\ntxtsize\t:%lf\ntxtx\t:%lf\ntxty\t:%lf\nautozero:%"
      "d\nzero\t:%lf",
      s.scale, s.grid, s.gridx, s.gridy, s.txtsize, s.txtx, s.txty, s.autozero, s.zero);
  // A plan that would not fit the drawing is refused before the user
  // places it.
  const GradientPlan plan = layout_gradient_plan(s, axis, section);
  if (!plan.refusal.empty()) {
    ads_printf("%s", plan.refusal.c_str());
    return 0;
  }
  ads_point insertion;
  // A cancelled point ends the command: there is nowhere to put the plan.
  if (ads_getpoint(nullptr, "\nEinfügepunkt:", insertion) != RTNORM) return 0;
  ads_printf("\nZmin:%lf Zmax:%lf L:%lf", plan.zmin, plan.zmax, plan.length);
  begin_anonymous_block();
  ads_printf("\nZero:%lf zmin:%lf zmax:%lf", plan.zero, plan.zmin, plan.zmax);

  const double normal[3] = {0.0, 0.0, 1.0};
  make(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 62, 0, 66, 1, 10, insertion, 70, 1, 40, 0.0, 41, 0.0, 210,
                               normal, 0)),
       1);
  const int vertex_failures[4] = {2, 3, 0, 4};
  for (int i = 0; i < 4; ++i) make_vertex(plan.frame[i], vertex_failures[i]);
  make(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)), 5);
  for (const PlanLine& l : plan.vertical_grid) make_line(l, 6);
  for (const PlanLine& l : plan.horizontal_grid) make_line(l, 7);
  for (const PlanText& t : plan.station_texts) make_text(t, s.txtsize, 0);
  for (const PlanText& t : plan.height_texts) make_text(t, s.txtsize, 8);
  if (plan.axis_has_heights) make_plan_polyline(plan.axis_line, insertion, nullptr, 9, 0, 0);
  const std::string layer = working_surfaces().current ? working_surfaces().current->layer : "0";
  for (const std::vector<PlanPoint>& line : plan.terrain_lines)
    make_plan_polyline(line, insertion, layer.c_str(), 10, 11, 12);

  const double at[3] = {insertion[0], insertion[1] - plan.zero, 0.0};
  end_block_insert(at);
  ads_printf("\nKlappt ?");
  return 0;
}

int cmd_gradient_profile() {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) return 0;
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return 0;
  }
  if (!load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull)) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return 0;
  }
  ads_name entity;
  if (!pick_polyline("\nAchse wählen:", entity)) return 0;
  VertexList axis = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
  if (!axis) {
    ads_printf("\nKann Profil nicht erzeugen");
    return 0;
  }
  VertexList section = copy_vertex_list(axis.get());
  if (!section_through_tin(section.get(), surface)) return 0;
  draw_g_plan(axis.get(), section.get());
  return 0;
}

int cmd_assign_gradient() {
  ads_name axis_entity;
  if (!pick_polyline("\nAchse wählen:", axis_entity)) return 0;
  prompt_segment_length();
  const double step = gradient_segment_length();
  VertexList axis;
  {
    VertexList read = read_polyline_vertices(axis_entity, nullptr, nullptr, nullptr, nullptr);
    if (read) {
      const double length = last_vertex(read.get())->station;
      axis = length > 0.0 ? resample_vertex_list(step, read.get()) : nullptr;
      if (!axis) {
        ads_alert("\nSegmentlänge zu kurz");
        return 0;
      }
    }
  }
  ads_name gradient_entity;
  if (!pick_polyline("\nGradiente wählen:", gradient_entity)) return 0;
  VertexList gradient;
  {
    VertexList read = read_polyline_vertices(gradient_entity, nullptr, nullptr, nullptr, nullptr);
    if (!read) return 0;
    const double gradient_length = last_vertex(read.get())->station;
    const double axis_length = axis ? last_vertex(axis.get())->station : 0.0;
    // Both lines get the same number of points: the gradient's path is
    // stretched to the axis length.
    if (axis && !(gradient_length > 0.0)) {
      ads_alert("\nSegmentlänge zu kurz");
      return 0;
    }
    if (axis) gradient = resample_vertex_list(step * gradient_length / axis_length, read.get());
  }

  double reference[3] = {0.0, 0.0, 0.0};
  ads_name plan;
  if (select_entity_of_type("\n<Gradientenplan als Bezug>:/return für Punkt:", "INSERT", nullptr, plan) ==
      RTNORM) {
    ResBufPtr list(ads_entget(plan));
    if (const resbuf* at = rb_find(10, list.get())) copy_point3(reference, at->resval.rpoint);
  } else if (ads_getpoint(nullptr, "\nBezugspunkt:", reference) != RTNORM) {
    return 0;
  }
  if (!axis) return 0;
  assign_gradient_heights(axis.get(), gradient.get(), reference[1], read_gradient_settings().scale);
  write_polyline_3d(axis.get(), false);

  if (ask_yes_no("\nUrsprüngliche Linie löschen ? <J>a /Nein :", YesNo::Yes) == YesNo::Yes)
    acdbEntDel(axis_entity);
  return 0;
}

}  // namespace ov::terrain

#include "terrain/profiles/SectionCommands.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "platform/win/CodePage.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/profiles/core/Sections.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

constexpr std::uint32_t kTinParts = kLoadPoints | kLoadTriangles | kLoadHull;
constexpr const char* kNoSurface = "\nKeine aktuelle Fläche. Abbruch";
constexpr const char* kNoTin = "\nKeine TIN-Daten. Abbruch";
constexpr const char* kMissesSurface = "\nKein Schnitt mit der Fläche";

// The current surface with its TIN loaded, or null after the message.
DtmSurface* current_surface_with_tin() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("%s", kNoSurface);
    return nullptr;
  }
  if ((load_surface_data(surface, kTinParts) & kTinParts) != kTinParts) {
    ads_printf("%s", kNoTin);
    return nullptr;
  }
  return surface;
}

// One node of the section A-B: a point on a triangle edge, or a picked
// point, with its place t on the line B + t (A - B).
struct SectionNode {
  double x, y, z;
  double t;
};

// The line through B towards A and which side of it a point lies on
// (positive on the right of the direction from B to A). A point exactly on
// the line counts as on the side the walk chooses: the walk follows the line
// moved a hair's breadth to the other side, so that it passes a survey point
// or runs along a triangle edge as between any others, and the crossings at
// such a point lie at the point itself.
class PickedLine {
 public:
  PickedLine(const ads_point a, const ads_point b, bool on_line_right)
      : bx_(b[X]), by_(b[Y]), dx_(a[X] - b[X]), dy_(a[Y] - b[Y]), on_line_right_(on_line_right) {}

  double side(const DtmPoint* p) const { return (p->x - bx_) * dy_ - (p->y - by_) * dx_; }
  bool right(const DtmPoint* p) const {
    const double s = side(p);
    return s > 0.0 || (s == 0.0 && on_line_right_);
  }

  // The crossing of the edge p-q with the line; false ("paralel") when they
  // run parallel.
  bool cut(const DtmPoint* p, const DtmPoint* q, SectionNode& node) const {
    const double ex = q->x - p->x, ey = q->y - p->y;
    const double k = ex * dy_ - ey * dx_;
    if (std::fabs(k) < 1e-10) {
      ads_printf("\nparalel");
      return false;
    }
    // p + f (q - p) = B + t (A - B); an end on the line is the crossing.
    const double f = side(p) == 0.0   ? 0.0
                     : side(q) == 0.0 ? 1.0
                                      : ((bx_ - p->x) * dy_ - (by_ - p->y) * dx_) / k;
    node.x = f == 1.0 ? q->x : p->x + f * ex;
    node.y = f == 1.0 ? q->y : p->y + f * ey;
    node.z = f == 1.0 ? q->z : p->z + f * (q->z - p->z);
    node.t = std::fabs(dx_) >= std::fabs(dy_) ? (node.x - bx_) / dx_ : (node.y - by_) / dy_;
    return true;
  }

  // The first edge of the triangle running from one side to the other.
  int edge_from(const DtmTriangle& t, bool from_right) const {
    for (int i = 0; i < 3; ++i) {
      const bool ri = right(t.corners[i]), rj = right(t.corners[edge_end(i)]);
      if (from_right ? (ri && !rj) : (!ri && rj)) return i;
    }
    return -1;
  }

 private:
  double bx_, by_, dx_, dy_;
  bool on_line_right_;
};

// A node goes in only where it is not the point of the node beside it: the
// walk meets a survey point on the line once per edge it crosses there.
void add_node(std::list<SectionNode>& nodes, const SectionNode& node, bool front) {
  const SectionNode* beside = nodes.empty() ? nullptr : front ? &nodes.front() : &nodes.back();
  if (beside && beside->x == node.x && beside->y == node.y) return;
  if (front)
    nodes.push_front(node);
  else
    nodes.push_back(node);
}

// The section nodes from hull to hull, with t falling from A's side to B's;
// empty when the line misses the surface.
std::list<SectionNode> section_nodes(const DtmHull& hull, const PickedLine& line) {
  std::list<SectionNode> nodes;
  DtmTriangle* start = nullptr;
  for (std::size_t h = 0; h < hull.size() && !start; ++h) {
    if (line.right(hull[h].point) && !line.right(hull[(h + 1) % hull.size()].point)) start = hull[h].triangle;
  }
  if (!start) return nodes;
  WalkGuard guard(start);
  for (DtmTriangle* t = start; t;) {
    const int edge = line.edge_from(*t, true);
    if (edge < 0) return {};
    SectionNode node;
    if (line.cut(t->corners[edge], t->corners[edge_end(edge)], node)) add_node(nodes, node, true);
    t = t->neighbours[edge];
    if (t && !guard.step(t)) return {};
  }
  const int edge = line.edge_from(*start, false);
  if (edge < 0) return {};
  SectionNode node;
  if (line.cut(start->corners[edge], start->corners[edge_end(edge)], node)) add_node(nodes, node, false);
  return nodes;
}

// The section along the picked line. A line along a hull edge lies on the
// surface seen from one side of it only: the other side is tried when the
// first finds no section.
std::list<SectionNode> section_nodes(const DtmHull& hull, const ads_point a, const ads_point b) {
  std::list<SectionNode> nodes = section_nodes(hull, PickedLine(a, b, true));
  if (nodes.size() < 2) nodes = section_nodes(hull, PickedLine(a, b, false));
  return nodes;
}

// The picked points go in where t passes 1 (A) and 0 (B).
void insert_picked_points(std::list<SectionNode>& nodes, const ads_point a, const ads_point b) {
  for (auto it = nodes.begin(); it != nodes.end(); ++it) {
    auto next = std::next(it);
    if (next == nodes.end()) break;
    for (double t : {1.0, 0.0}) {
      if (!(it->t > t && next->t < t)) continue;
      const double f = (it->t - t) / (it->t - next->t);
      const double* p = t == 1.0 ? a : b;
      next = nodes.insert(next, SectionNode{p[X], p[Y], it->z + f * (next->z - it->z), t});
      break;
    }
  }
}

int colour_of(double t) { return t <= 0.0 ? 2 : t <= 1.0 ? 5 : 3; }

// The arguments of relief-prof: a 3D point, a 3D point and a text.
bool profile_arguments(ads_point pa, ads_point pe, std::string& name) {
  const resbuf* arg = ads_getargs();
  for (int k = 1; k <= 3; ++k, arg = arg ? arg->rbnext : nullptr) {
    const bool ok = arg && (k < 3 ? arg->restype == RT3DPOINT : arg->restype == RTSTR && arg->resval.rstring);
    if (!ok) {
      ads_printf("\nParameter %d: PA PE SName ", k);
      return false;
    }
    if (k == 1) std::copy(arg->resval.rpoint, arg->resval.rpoint + 3, pa);
    if (k == 2) std::copy(arg->resval.rpoint, arg->resval.rpoint + 3, pe);
    if (k == 3) name = arg->resval.rstring;
  }
  return true;
}

StationVertex* two_vertex_list(const ads_point from, const ads_point to) {
  StationVertex* a = new_vertex();
  StationVertex* b = new_vertex();
  a->x = from[X], a->y = from[Y], a->z = from[Z], a->kind = kSourceVertex;
  b->x = to[X], b->y = to[Y], b->z = to[Z], b->kind = kSourceVertex;
  b->station = std::hypot(to[X] - from[X], to[Y] - from[Y]);
  a->next = b;
  return a;
}

bool keeps_place(const StationVertex* v) { return v->kind == kSourceVertex || v->kind == kGapMarker; }

// Drops segments shorter than the minimum where a vertex may go; counts
// what was removed and what had to stay at main points.
void filter_short_segments(StationVertex* first, double minimum, int& removed, int& kept) {
  StationVertex* before_p = nullptr;
  StationVertex* p = nullptr;
  StationVertex* d = first;
  while (d) {
    StationVertex* n = d->next;
    if (!n || std::hypot(n->x - d->x, n->y - d->y) >= minimum) {
      before_p = p, p = d, d = n;
      continue;
    }
    const bool n_is_last = !n->next;
    const bool n_stays = n_is_last || !n->next->next || keeps_place(n);
    if (!n_stays) {
      d->next = n->next;
      delete n;
      ++removed;
      continue;
    }
    const bool d_stays = n_is_last || d == first || keeps_place(d);
    if (d_stays) {
      ++kept;
      before_p = p, p = d, d = n;
      continue;
    }
    p->next = n;
    delete d;
    ++removed;
    d = p;
    p = before_p;
    before_p = nullptr;
    // Find the vertex before the new predecessor again.
    if (p) {
      for (StationVertex* v = first; v && v != p; v = v->next) before_p = v;
    }
  }
}

bool number_argument(const resbuf*& arg, double& value) {
  if (!arg) return false;
  if (arg->restype == RTREAL)
    value = arg->resval.rreal;
  else if (arg->restype == RTSHORT)
    value = arg->resval.rint;
  else if (arg->restype == RTLONG)
    value = arg->resval.rlong;
  else
    return false;
  arg = arg->rbnext;
  return true;
}

// Asks for a real from low to high until one comes, the prompt printed
// with the value first; Enter or a cancel keeps the value. Zero and below
// get the host's message, other answers outside the range ours.
void ask_in_range(const char* prompt, double low, double high, double& value) {
  for (;;) {
    ads_printf(prompt, value);
    double answer = 0.0;
    ads_initget(RSG_NOZERO | RSG_NONEG, nullptr);
    if (ads_getreal("", &answer) != RTNORM) return;
    if (answer >= low && answer <= high) {
      value = answer;
      return;
    }
    ads_printf("\nWert muss zwischen %g und %g liegen.", low, high);
  }
}

}  // namespace

int cmd_section_ab() {
  DtmSurface* surface = current_surface_with_tin();
  if (!surface) return 0;
  ads_printf("\nProfilschnitt erzeugen");
  ads_point a, b;
  if (ads_getpoint(nullptr, "\nVon :", a) != RTNORM) return 0;
  if (ads_getpoint(a, "\nNach:", b) != RTNORM) return 0;
  if (!surface->hull || surface->hull->empty()) {
    ads_printf("\nKein Außenbereich lokalisiert");
    return 0;
  }
  std::list<SectionNode> nodes = section_nodes(*surface->hull, a, b);
  if (nodes.size() < 2) {
    ads_printf("%s", kMissesSurface);
    return 0;
  }
  insert_picked_points(nodes, a, b);
  for (auto it = nodes.begin(); std::next(it) != nodes.end(); ++it) {
    const auto next = std::next(it);
    ads_point from = {it->x, it->y, it->z}, to = {next->x, next->y, next->z};
    acedGrDraw(from, to, colour_of(it->t), 0);
  }
  VertexList list;
  StationVertex* tail = nullptr;
  for (const SectionNode& node : nodes) {
    StationVertex* v = new_vertex();
    v->x = node.x, v->y = node.y, v->z = node.z;
    if (tail) {
      v->station = tail->station + std::hypot(v->x - tail->x, v->y - tail->y);
      tail->next = v;
    } else {
      list.reset(v);
    }
    tail = v;
  }
  ads_name made;
  draw_profile_polyline(list.get(), made, true);
  return 0;
}

int cmd_profile_between_points() {
  ads_point pa, pe;
  std::string name;
  if (!profile_arguments(pa, pe, name)) return ads_retnil();
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) {
    ads_printf("\nKeine Fläche vorhanden.");
    return ads_retnil();
  }
  DtmSurface* surface = nullptr;
  for (const auto& s : state.surfaces)
    if (!surface && cp1252EqualNoCase(s->name, name)) surface = s.get();
  if (!surface) {
    ads_printf("\nFläche %s nicht vorhanden.", name.c_str());
    return ads_retnil();
  }
  if ((load_surface_data(surface, kTinParts) & kTinParts) != kTinParts) {
    ads_printf("%s", kNoTin);
    return ads_retnil();
  }
  if (!surface->hull || !find_triangle_on_surface(*surface->hull, pa[X], pa[Y]) ||
      !find_triangle_on_surface(*surface->hull, pe[X], pe[Y])) {
    ads_alert("Punkt sind nicht in der RELIEF-Fläche enthalten.");
    return ads_retnil();
  }
  VertexList list(two_vertex_list(pa, pe));
  StationVertex* end = list->next;
  section_through_tin(list.get(), surface);
  if (list->next == end) {
    ads_printf("Keine Daten");
    return ads_retnil();
  }
  ResBufPtr answer;
  resbuf* tail = nullptr;
  for (const StationVertex* v = list.get(); v; v = v->next) {
    resbuf* rb = acutNewRb(RTPOINT);
    rb->resval.rpoint[X] = v->station;
    rb->resval.rpoint[Y] = v->z;
    rb->resval.rpoint[Z] = 0.0;
    if (tail)
      tail->rbnext = rb;
    else
      answer.reset(rb);
    tail = rb;
  }
  return ads_retlist(answer.get());
}

int cmd_project_polyline() {
  DtmSurface* surface = current_surface_with_tin();
  if (!surface) return 0;
  ProfileParams& params = profile_params();
  if (params.minseglength < 0.0) profile_params_read();

  const resbuf* arg = ads_getargs();
  const bool interactive = !arg;
  ads_name sources = {0, 0};
  bool own_set = true;
  bool by_name = false;
  double minimum = params.minseglength;
  double sagitta = params.maxangseg;
  if (interactive) {
    ads_printf("\nPolylinie(n) projizieren:");
    if (ads_ssget(nullptr, nullptr, nullptr, nullptr, sources) != RTNORM) return 0;
    ask_in_range("\nminimale Segmentlänge:<%.3lf>", kShortestSegmentStep, kLongestSegmentStep,
                 params.minseglength);
    ads_printf("\nminimale Segmentlänge:%.3lf", params.minseglength);
    ask_in_range("\nmaximale Bogenabweichung:(Pfeilhöhe/Sehne)<%.3lf>", kSmallestSagitta, kLargestSagitta,
                 params.maxangseg);
    ads_printf("\nmaximale Bogenabweichung:%.3lf", params.maxangseg);
    profile_params_write();
    minimum = params.minseglength;
    sagitta = params.maxangseg;
  } else if (arg->restype == RTENAME) {
    by_name = true;
    acedSSAdd(arg->resval.rlname, nullptr, sources);
    arg = arg->rbnext;
  } else if (arg->restype == RTPICKS) {
    std::copy(arg->resval.rlname, arg->resval.rlname + 2, sources);
    own_set = false;
    arg = arg->rbnext;
  } else {
    ads_printf(
        "\nUnzulässiges Argument: Aufruf mit (relief-plprj Auswahlsatz [min Segmentlänge][max "
        "Bogenabweichung]");
    return 0;
  }
  if (!interactive) {
    if (number_argument(arg, minimum)) number_argument(arg, sagitta);
    if (minimum < 0.0) minimum = 0.0;
  }

  ads_name made_set = {0, 0};
  bool have_made_set = false;
  ads_name first_made = {0, 0};
  std::vector<std::array<std::int64_t, 2>> projected;
  int removed = 0, kept = 0;
  std::int32_t count = 0;
  acedSSLength(sources, &count);
  for (std::int32_t i = 0; i < count; ++i) {
    ads_name entity;
    if (acedSSName(sources, i, entity) != RTNORM) continue;
    ResBufPtr data(ads_entget(entity));
    const resbuf* type = rb_find(0, data.get());
    const std::string kind = type && type->resval.rstring ? type->resval.rstring : "";
    if (kind != "POLYLINE" && kind != "LWPOLYLINE") continue;
    VertexList list = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
    if (!list) break;
    // Said before anything is split: a tiny deviation would take all memory.
    if (const double pieces = arc_split_count(list.get(), sagitta); pieces > kMaxSplitVertices) {
      ads_printf("\nBogenabweichung %lg ergibt %.0lf Stützpunkte, höchstens %.0lf. Abbruch.", sagitta, pieces,
                 kMaxSplitVertices);
      break;
    }
    densify_arcs(list.get(), sagitta);
    if (!section_through_tin(list.get(), surface)) continue;
    if (minimum > 0.0) filter_short_segments(list.get(), minimum, removed, kept);
    bool first_stretch = true;
    for (StationVertex* v = list.get(); v;) {
      while (v && !v->triangle) v = v->next;
      if (!v) break;
      ads_name made;
      if (draw_profile_polyline(v, made) != RTNORM) break;
      if (!have_made_set) {
        acedSSAdd(made, nullptr, made_set);
        std::copy(made, made + 2, first_made);
        have_made_set = true;
      } else {
        acedSSAdd(made, made_set, made_set);
      }
      if (first_stretch) projected.push_back({entity[0], entity[1]});
      first_stretch = false;
      while (v && v->triangle) v = v->next;
    }
  }

  if (interactive) {
    if (removed)
      ads_printf("\n%d Segmente waren kleiner als die minimale Segmentlänge\nund wurden ausgefiltert.\n",
                 removed);
    if (kept)
      ads_printf(
          "\nHinweis: %d Segmente an Hauptpunkten waren kleiner als die minimale Segmentlänge\nund wurden "
          "nicht "
          "ausgefiltert.\n",
          kept);
    if (ask_yes_no("\nUrsprüngliche Linie(n) löschen ? Ja /<N>ein :", YesNo::No) == YesNo::Yes) {
      for (const auto& name : projected) {
        const ads_name e = {name[0], name[1]};
        acdbEntDel(e);
      }
    }
  }
  int result = 0;
  if (interactive) {
    result = 0;
  } else if (by_name) {
    result = have_made_set ? acedRetName(first_made, RTENAME) : ads_retnil();
  } else {
    result = have_made_set ? acedRetName(made_set, RTPICKS) : ads_retnil();
  }
  if (own_set) acedSSFree(sources);
  if (have_made_set && (interactive || by_name)) acedSSFree(made_set);
  return result;
}

}  // namespace ov::terrain

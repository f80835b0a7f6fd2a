#include "terrain/commands/PointCommands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "platform/cad/ads/SelectionSet.h"
#include "platform/win/CrtRandom.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/PointLibrary.h"

namespace ov::terrain {
namespace {

// The number relief-phol gives the next point that comes without one; kept
// while the module is loaded.
std::int32_t g_next_number = 1;

// An answer's integer value as the run-time's atoi reads it (leading blanks,
// a sign, digits; 0 for a text that does not start with a number), held to
// the range of an int.
std::int32_t integer_value(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The number after n; past the largest int it wraps, as the numbers in the
// drawing do.
std::int32_t next_of(std::int32_t n) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u); }

std::string current_layer() {
  std::string name;
  return read_text_variable("CLAYER", name) ? name : "0";
}

// The point a POINT entity gives relief-phol: the position, and the number
// and code of its DTM0001 data or, without data, the next automatic number.
void take_point(DtmPoint& point, const resbuf* list, std::int32_t& next_number) {
  if (const resbuf* at = rb_find(10, list)) {
    point.x = at->resval.rpoint[0];
    point.y = at->resval.rpoint[1];
    point.z = at->resval.rpoint[2];
  }
  if (!has_dtm_data(list)) {
    point.set_integer_number(next_number);
    next_number = next_of(next_number);
    return;
  }
  const resbuf* id = first_item_of(dtm_items(list), 1071);
  read_point_number(point, id ? next_item(id) : nullptr);
}

}  // namespace

int cmd_renumber_points() {
  ads_regapp(kDtmApp);
  DtmSurface* surface = surface_with_points(kLoadForce);
  if (!surface) return RTNORM;
  DtmPointArray& points = *surface->points;
  ads_printf("\nPunkte einer Fläche renummerieren.");
  ads_printf("\nAktive Fläche:%s", surface->name.c_str());
  double answer = 0.0;
  if (ads_getreal("\nStartpunktnummer (Ganzzahl):<0>", &answer) != RTNORM) answer = 0.0;
  const double start = std::trunc(std::fabs(answer));
  // The numbers are 32-bit integers in the drawing: the last must fit.
  if (start + static_cast<double>(points.count()) > INT_MAX) {
    ads_printf("\nStartwert zu groß. Abbruch");
    return RTNORM;
  }
  std::int32_t number = static_cast<std::int32_t>(start);
  ads_printf("\n%d Punkte der Fläche %s werden neu nummeriert : Startwert %d",
             static_cast<int>(points.count()), surface->name.c_str(), number);
  int written = 0;
  {
    // Even a layer the user locked: the numbers must reach every point.
    LayerEditScope edit(surface->layer);
    for (DtmPoint* point : points.points()) {
      if (point->point_entity.none()) continue;
      ResBufPtr list = entget_dtm(point->point_entity);
      if (!list || !replace_number_group(list.get(), acutBuildList(1071, number + 1, 0))) continue;
      ++number;
      point->set_integer_number(number);
      if (ads_entmod(list.get()) == RTNORM) ++written;
    }
  }
  ads_printf("\n%d Punkte wurden renummeriert.", written);
  load_surface_data(surface, kLoadForce | kLoadPoints);
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

int cmd_take_points_window() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  // The surface's own points first, so the taken ones join them rather
  // than stand in for them.
  load_surface_data(surface, kLoadPoints);
  std::uint32_t counter = surface_id(*surface, 0);
  ads_regapp(kDtmApp);
  ads_printf("\nPunkte übertragen");
  if (surface->points && surface->points->count() > 0)
    ads_printf("\n Fläche enthält bereits %d Punkte ", static_cast<int>(surface->points->count()));

  ads_name ss;
  if (ads_ssget(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return RTNORM;
  SelectionSetScope guard(ss);
  undo_mark();
  ads_printf("\nNichtnummerierte Punkte automatisch nummerieren ab: <%d>", g_next_number);
  std::string answer;
  if (ads_getstring(0, "", answer) != RTNORM) return RTNORM;
  if (!answer.empty()) g_next_number = integer_value(answer);

  std::int32_t length = 0;
  acedSSLength(ss, &length);
  auto taken = std::make_unique<DtmPointArray>();
  taken->order().reserve(static_cast<std::size_t>(length) + 10);
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) continue;
    ResBufPtr list = entget_dtm(ent);
    if (text_of(rb_find(0, list.get())) != "POINT") continue;
    // Points of the surface layer with data belong to the surface already.
    if (text_of(rb_find(8, list.get())) == surface->layer && has_dtm_data(list.get())) continue;
    DtmPoint& point = taken->add();
    point.element_id = ++counter;
    take_point(point, list.get(), g_next_number);
  }
  const int count = static_cast<int>(taken->count());
  ads_printf("\n%d Punkte übertragen", count);
  if (count == 0) return RTNORM;

  surface_id(*surface, counter);
  ads_printf("\nübertrage %d Punkte..", count);
  draw_points(*taken, surface->layer, true);
  if (!surface->points) {
    surface->points = std::move(taken);
  } else {
    const int before = static_cast<int>(surface->points->count());
    try {
      surface->points->append(std::move(*taken));
    } catch (const std::bad_alloc&) {
      ads_alert("\nUngenügender Speicherplatz");
      return RTNORM;
    }
    ads_printf("\rErweitere Punktanzahl von %d auf %d ", before, static_cast<int>(surface->points->count()));
  }
  const int total = static_cast<int>(surface->points->count());
  ads_printf("\nGesamt: %d Punkte ", total);
  sort_points_yx(surface->points->order());
  ads_printf("\rFläche %s enthält %d Punkte.", surface->name.c_str(), total);
  surface_id(*surface, counter);
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

int cmd_input_points() {
  ensure_surfaces_read();
  DtmSurface* surface = working_surfaces().current;
  if (surface && has_triangles(*surface))
    ads_alert("Aktuelle Fläche: TIN wird durch Punkteingabe ungültig! ");
  const std::string layer = surface ? surface->layer : current_layer();
  const std::uint32_t first_counter = surface ? surface_id(*surface, 0) : 0;
  std::uint32_t counter = first_counter;
  undo_mark();

  std::int32_t number = 0;
  for (;;) {
    number = next_of(number);
    ads_printf("\nQuit / Punktnummer <%d>", number);
    std::string answer;
    if (ads_getstring(0, "", answer) != RTNORM || answer == "Q" || answer == "q") break;
    if (!answer.empty()) number = integer_value(answer);
    DtmPoint point;
    point.element_id = ++counter;
    point.set_integer_number(number);
    ads_point at;
    if (ads_getpoint(nullptr, "\nPunkt:", at) != RTNORM) break;
    point.x = at[0];
    point.y = at[1];
    point.z = at[2];
    write_survey_point(point, layer);
  }
  if (surface && counter != first_counter) surface_id(*surface, counter);
  return RTNORM;
}

int cmd_random_points() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return RTNORM;
  std::uint32_t counter = surface_id(*surface, 0);
  ads_printf("\nErzeuge Zufallpunkte zu Fläche:%s Layer:%s", surface->name.c_str(), surface->layer.c_str());
  undo_mark();
  unlock_layer(surface->layer.c_str());
  double requested = 0.0;
  double factor = 0.0;
  if (ads_getreal("\nZufallspunkte Anzahl     :", &requested) != RTNORM ||
      ads_getreal("\nZufallspunkte Höhenfaktor:", &factor) != RTNORM) {
    lock_layer(surface->layer.c_str());
    return RTNORM;
  }
  if (!(requested >= 1.0 && requested < kMaxRandomPoints + 1.0)) {
    ads_printf("\nUngültige Anzahl: erlaubt sind 1 bis %d Zufallspunkte.", kMaxRandomPoints);
    lock_layer(surface->layer.c_str());
    return RTNORM;
  }
  const int count = static_cast<int>(requested);
  ads_printf("\nErzeuge %d Zufallspunkte", count);

  auto points = std::make_unique<DtmPointArray>();
  points->order().reserve(static_cast<std::size_t>(count) + 10);
  double low[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double high[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (int i = 1; i <= count; ++i) {
    // Six draws per point, in this order.
    int r[6];
    for (int& value : r) value = crt::rand();
    DtmPoint& point = points->add();
    point.x = r[0] / 1500.0 + r[1] / 100.0 + 10000.0;
    point.y = r[2] / 1000.0 + r[3] / 100.0 + 10000.0;
    point.z =
        r[4] * factor / 15000.0 + 100.0 + ((point.x - 10000.0) / 100.0 + (point.y - 10000.0) / 20.0) * factor;
    point.set_point_code(static_cast<std::uint32_t>((r[5] * 16) / 36863));
    point.set_integer_number(i);
    point.element_id = ++counter;
    low[0] = std::min(low[0], point.x);
    low[1] = std::min(low[1], point.y);
    high[0] = std::max(high[0], point.x);
    high[1] = std::max(high[1], point.y);
  }
  // The surface's old array goes, with the lines and the TIN built on it;
  // its points stay in the drawing and come back with the next full load.
  replace_points(*surface, std::move(points));

  const double margin[2] = {(high[0] - low[0]) * 0.05, (high[1] - low[1]) * 0.05};
  zoom_window(low[0] - margin[0], low[1] - margin[1], high[0] + margin[0], high[1] + margin[1]);

  ads_printf("\nZeichne %d Punkte auf Layer:%s", count, surface->layer.c_str());
  draw_points(*surface->points, surface->layer, true);
  sort_points_yx(surface->points->order());
  ads_printf("\n%d Zufallspunkte erzeugt", count);
  surface_id(*surface, counter);
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

}  // namespace ov::terrain

#include "terrain/store/PointReaders.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "terrain/host/EntityWalks.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceReading.h"
#include "terrain/tin/PointLibrary.h"

namespace ov::terrain {

bool read_points(DtmSurface& surface) { return read_points(surface, nullptr, nullptr, nullptr); }

namespace {

// A survey point's data as the writers store it: the element id, the
// number (whole or real) and the code. Most numbers are whole: those are
// read as the three whole numbers they are, the others from the numbers.
// False for data of any other shape (a text number among them), which is
// read from the chain, with its messages for what is missing.
bool read_point_as_written(DtmPoint& point, const WalkedXData& xdata) {
  static const ov::db::WholeItems kWholeNumber(std::array<short, 3>{1071, 1071, 1070});
  std::array<std::int32_t, 3> wholes;
  if (xdata.wholes(kWholeNumber, wholes.data())) {
    point.element_id = static_cast<std::uint32_t>(wholes[0]);
    point.set_integer_number(wholes[1]);
    point.set_point_code(static_cast<std::uint16_t>(wholes[2]));
    return true;
  }
  const std::span<const ov::db::PlainXDataItem> items = xdata.numbers();
  if (items.size() != 3 || items[0].code != 1071 || items[2].code != 1070) return false;
  const ov::db::PlainXDataItem& number = items[1];
  if (number.code == 1071)
    point.set_integer_number(number.whole);
  else if (number.code == 1040)
    point.set_real_number(number.real);
  else
    return false;
  point.element_id = static_cast<std::uint32_t>(items[0].whole);
  point.set_point_code(static_cast<std::uint16_t>(items[2].whole));
  return true;
}

}  // namespace

// Reads the survey points; with by_id, also their lookup by id, made while
// the records lie in the order they were read, one after the other: in the
// y/x order the read leaves them, a table of a million points reads a
// record anywhere in memory for each. With ahead, the same walk reads the
// faces of the TIN where it can (see FacesAhead); their lookup is then the
// one by_id would hold.
bool read_points(DtmSurface& surface, PointsById* by_id, FacesAhead* ahead, SpareTriangles* spare) {
  if (by_id) by_id->reset();
  surface.points.reset();
  surface.lines.reset();  // the lines point into the old points
  if (spare && surface.triangles)
    *spare = std::move(surface.triangles);  // only its records' memory is used again
  surface.triangles.reset();
  surface.hull.reset();
  auto points = std::make_unique<DtmPointArray>();
  bool valid = true;
  const PointVisit read_point = [&](const ads_name ent, const ads_point at, const WalkedXData& xdata) {
    if (ahead) point_after_faces(*ahead, *points);
    DtmPoint& point = points->add();
    point.x = at[0];
    point.y = at[1];
    point.z = at[2];
    point.point_entity = from_name(ent);
    if (read_point_as_written(point, xdata)) return true;
    const resbuf* id = first_item_of(dtm_items_in_xdata(xdata.chain()), 1071);
    if (!id) {
      ads_printf("\nUngültiges Punktobjekt !");
      return valid = false;
    }
    point.element_id = long_value(id);
    const resbuf* number = next_item(id);
    if (!number) {
      ads_printf("\nUnvollständiges Punktobjekt !");
      return valid = false;
    }
    read_point_number(point, number);
    return true;
  };
  if (ahead)
    for_each_point_and_face_with_xdata(
        surface.layer.c_str(), kDtmApp, read_point,
        [&](const ads_name ent, const ads_point corners[4], const WalkedXData& xdata) {
          take_face_ahead(*ahead, *points, ent, corners, xdata);
          return true;
        });
  else
    for_each_point_with_xdata(surface.layer.c_str(), kDtmApp, read_point);
  if (!valid || points->count() == 0) return false;
  char text[80];
  std::snprintf(text, sizeof text, "\r%zu Punkte eingelesen.", points->count());
  print_padded(text, 15);
  // Faces read in the walk sorted the points at the first of them.
  if (!faces_read_ahead(ahead)) {
    if (by_id) *by_id = PointLookup::in_read_order(points->points());
    sort_points_yx(points->order());
  }
  surface.points = std::move(points);
  return true;
}

int read_point_numbers(DtmPointArray& points, const std::string& layer) {
  print_padded("\nLese Punktnummern ein.", 33);
  const std::vector<DtmEntityName> texts = select_surface_entities("TEXT", layer);
  if (texts.empty()) return 0;
  const std::vector<DtmPoint*> by_id = points_by_id(points);
  int linked = 0;
  for (const DtmEntityName& name : texts) {
    ads_name ent;
    to_name(name, ent);
    ResBufPtr list = entget_dtm(ent);
    const resbuf* mark = first_item_of(dtm_items(list.get()), 1070);
    if (!mark || mark->resval.rint != kPointNumberMark) continue;
    const resbuf* id = first_item_of(next_item(mark), 1071);
    if (!id) continue;
    DtmPoint* point = find_point_by_id(by_id, long_value(id));
    if (!point) continue;
    point->number_text = name;
    ++linked;
  }
  return linked;
}

std::vector<DtmPoint*> points_by_id(const DtmPointArray& points) {
  std::vector<DtmPoint*> sorted(points.points().begin(), points.points().end());
  sort_points_by_id(sorted);
  return sorted;
}

}  // namespace ov::terrain

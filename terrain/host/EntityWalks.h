// Survey points and stored triangles read off the drawing's objects: one
// entity's position or corners with the extended data of one application,
// and the walks over every such entity of a layer. Texts cross converted as
// everywhere in the host calls (HostCalls.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/XDataRefill.h"

class AcDbObject;

namespace ov::terrain {

// The position of a POINT and the extended data of one application,
// (1001 . app) and its items (null when it has none), read off the object:
// what a survey point is read for, without its whole entity list. False
// when the name is no POINT of the drawing.
bool point_position_and_xdata(const ads_name ent, const char* app, ads_point position, ResBufPtr& xdata);
// The four corners of a 3DFACE and the extended data of one application,
// read off the object like a point's: what a stored triangle is read for.
// False when the name is no 3DFACE of the drawing.
bool face_corners_and_xdata(const ads_name ent, const char* app, ads_point corners[4], ResBufPtr& xdata);
// Every POINT (3DFACE) of the drawing's spaces on the layer that carries
// extended data of the application, in the order a whole-drawing selection
// by type, layer and application lists them, read off the object as
// point_position_and_xdata (face_corners_and_xdata) reads one: a stored
// surface is read without a selection set, whose filter would build groups
// for every entity of the drawing, and without a list of names. visit
// answers false to stop the walk; the extended data is freed after it.
//
// The data is handed over as WalkedXData: where the entity holds the
// application alone with a few whole numbers and reals (a survey point's
// and a stored triangle's data), they come straight from the stored bytes,
// without a chain; the chain is made only when asked for.
class WalkedXData {
 public:
  // sole: the entity's items as they stand packed when it holds the
  // application alone; null otherwise.
  WalkedXData(const AcDbObject& object, const char* wide_app, ResBufPtr& kept, const ov::db::XDataItems* sole,
              std::span<ov::db::PlainXDataItem> room)
      : object_(&object), wide_app_(wide_app), kept_(&kept), sole_(sole), room_(room) {}
  WalkedXData(const WalkedXData&) = delete;
  WalkedXData& operator=(const WalkedXData&) = delete;

  // The application's items in order when the entity holds that
  // application alone, spelled as asked, with at most kMaxNumbers items,
  // each a whole number or a real of an extended-data code; empty otherwise.
  std::span<const ov::db::PlainXDataItem> numbers() const;
  // The items as the whole numbers of the layout (see ov::db::WholeItems)
  // when the entity holds the application alone; false otherwise, and
  // numbers() or chain() tell what it holds. A reader asks for the layout
  // its writer always uses first.
  bool wholes(const ov::db::WholeItems& layout, std::int32_t* out) const {
    return sole_ && layout.read(*sole_, out);
  }
  // (1001 . app) and its items, converted, as point_position_and_xdata
  // (face_corners_and_xdata) reads them; null when the entity has none.
  const resbuf* chain() const;

  static constexpr std::size_t kMaxNumbers = 16;

 private:
  const AcDbObject* object_;
  const char* wide_app_;
  ResBufPtr* kept_;
  const ov::db::XDataItems* sole_;
  std::span<ov::db::PlainXDataItem> room_;
  mutable std::size_t numbers_ = 0;
  mutable bool numbers_read_ = false;
  mutable const resbuf* chain_ = nullptr;
  mutable bool made_ = false;
};
using PointVisit =
    std::function<bool(const ads_name ent, const ads_point position, const WalkedXData& xdata)>;
using FaceVisit =
    std::function<bool(const ads_name ent, const ads_point corners[4], const WalkedXData& xdata)>;
void for_each_point_with_xdata(const char* layer, const char* app, const PointVisit& visit);
void for_each_face_with_xdata(const char* layer, const char* app, const FaceVisit& visit);
// Both walks in one, each entity visited as its class in the drawing's
// order: a stored surface's points and its TIN read with one pass over the
// space, each object touched once. Either visit answers false to stop.
void for_each_point_and_face_with_xdata(const char* layer, const char* app, const PointVisit& point_visit,
                                        const FaceVisit& face_visit);

}  // namespace ov::terrain

// Reading the DTM0001 extended data of surface entities: the entity list
// with that application's data, the items of the data up to the next
// application, and the number group of a survey point. Entity names of the
// records convert to and from the host's form here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/tin/DtmPoint.h"

namespace ov::terrain {

void to_name(const DtmEntityName& from, ads_name to);
DtmEntityName from_name(const ads_name from);
// Redraws the entity after its parts changed (acdbEntUpd).
void update_entity(const DtmEntityName& name);

// The entity list with the DTM0001 data, or null.
ResBufPtr entget_dtm(const ads_name ent);
ResBufPtr entget_dtm(const DtmEntityName& name);

// The first item behind "1001 DTM0001", or null without such data.
const resbuf* dtm_items(const resbuf* list);
resbuf* dtm_items(resbuf* list);
bool has_dtm_data(const resbuf* list);
// The same in extended data alone (applications' (1001) groups and items).
const resbuf* dtm_items_in_xdata(const resbuf* xdata);
// The item after rb within the same application's data, or null. Inline
// with the two below: a stored surface's read asks them of every item of
// every face.
template <class Rb>
inline Rb* next_item(Rb* rb) {
  if (!rb || !rb->rbnext || rb->rbnext->restype == 1001) return nullptr;
  return rb->rbnext;
}
// The first item of the code from `from` on, within the same application's data.
template <class Rb>
inline Rb* first_item_of(Rb* from, int code) {
  for (Rb* rb = from; rb && rb->restype != 1001; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

std::string text_of(const resbuf* rb);
inline std::uint32_t long_value(const resbuf* rb) { return static_cast<std::uint32_t>(rb->resval.rlong); }

// Sets the point's number from the number group of its data: a 1000 text
// (kind ShortText below 8 characters, LongText from 8), a 1040 real, a
// 1071 integer; any other group, or none, gives the integer 0. The code is
// the first 1070 after the group (its low 14 bits), else 0.
void read_point_number(DtmPoint& point, const resbuf* number);

// Replaces the number group behind the element id (the first 1071 of the
// DTM0001 data) by the group, which the list takes over; where the data
// ends after the id, the group is added. False (the group freed) when the
// data has no element id.
bool replace_number_group(resbuf* list, resbuf* group);

}  // namespace ov::terrain

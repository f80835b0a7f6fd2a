/*
 * Finds and edits the DTM0001 part of an entity's result buffer list. A list fetched with
 * entget_dtm goes to dtm_items, whose answer points into that same list, so the list has to
 * outlive it. Reading and replacing a point's number start from such an item and stop at the next
 * 1001 marker. replace_number_group changes only the list in memory, not the entity.
 */
#include "terrain/store/DtmData.h"

#include <cstring>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {

void to_name(const DtmEntityName& from, ads_name to) {
  to[0] = from.word[0];
  to[1] = from.word[1];
}

DtmEntityName from_name(const ads_name from) {
  DtmEntityName name;
  name.word[0] = from[0];
  name.word[1] = from[1];
  return name;
}

void update_entity(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  acdbEntUpd(ent);
}

ResBufPtr entget_dtm(const ads_name ent) {
  ResBufPtr apps(acutBuildList(RTSTR, kDtmApp, 0));
  return ResBufPtr(ads_entgetx(ent, apps.get()));
}

ResBufPtr entget_dtm(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  return entget_dtm(ent);
}

namespace {

// The searches below answer as const as the list they are given.
template <class Rb>
Rb* items_in_xdata(Rb* xdata) {
  for (Rb* rb = xdata; rb; rb = rb->rbnext) {
    // If another application's marker follows directly, that marker is returned; first_item_of
    // stops on it at once and finds nothing.
    if (rb->restype == 1001 && rb->resval.rstring && std::strcmp(rb->resval.rstring, kDtmApp) == 0)
      return rb->rbnext ? rb->rbnext : rb;  // a bare marker still counts as data
  }
  return nullptr;
}

template <class Rb>
Rb* items_of(Rb* list) {
  Rb* xdata = rb_find(-3, list);
  return xdata ? items_in_xdata(xdata->rbnext) : nullptr;
}

}  // namespace

const resbuf* dtm_items(const resbuf* list) { return items_of(list); }
resbuf* dtm_items(resbuf* list) { return items_of(list); }

const resbuf* dtm_items_in_xdata(const resbuf* xdata) { return items_in_xdata(xdata); }

bool has_dtm_data(const resbuf* list) { return dtm_items(list) != nullptr; }

std::string text_of(const resbuf* rb) { return rb && rb->resval.rstring ? rb->resval.rstring : ""; }

void read_point_number(DtmPoint& point, const resbuf* number) {
  const int type = number ? number->restype : 0;
  if (type == 1000)
    point.set_text_number(text_of(number));
  else if (type == 1040)
    point.set_real_number(number->resval.rreal);
  else if (type == 1071)
    point.set_integer_number(number->resval.rlong);
  else
    point.set_integer_number(0);
  // The search starts behind the number, so a 1070 standing in the number's own place is not taken
  // for the code.
  const resbuf* code = number ? first_item_of(next_item(number), 1070) : nullptr;
  point.set_point_code(code ? static_cast<std::uint16_t>(code->resval.rint) : 0);
}

bool replace_number_group(resbuf* list, resbuf* group) {
  resbuf* id = first_item_of(dtm_items(list), 1071);
  if (!id) {
    acutRelRb(group);
    return false;
  }
  resbuf* old = id->rbnext;
  // With id, 1000 "12", 1070 the text is replaced and the 1070 stays; with the id last, or a 1001
  // behind it, the group is only inserted.
  const bool replace = old && old->restype != 1001;
  group->rbnext = replace ? old->rbnext : old;
  id->rbnext = group;
  if (replace) {
    // Cut off first, because acutRelRb frees the whole chain from old on, including items still in
    // the list.
    old->rbnext = nullptr;
    acutRelRb(old);
  }
  return true;
}

}  // namespace ov::terrain

// What the terrain tests ask of a drawing: the entities of a type with all
// their extended data, the group codes of an entity list, and a layer's
// flags (a user locking a layer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Selection.h"

namespace ov::terrain::test {

// Every entity of the type in the drawing, as lists with the data of every
// application.
inline std::vector<ResBufPtr> entities_of(const char* type) {
  std::vector<ResBufPtr> lists;
  ResBufPtr filter(acutBuildList(RTDXF0, type, 0));
  ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
  ads_name ss;
  if (acedSSGet("_X", nullptr, nullptr, filter.get(), ss) != RTNORM) return lists;
  std::int32_t n = 0;
  acedSSLength(ss, &n);
  for (std::int32_t i = 0; i < n; ++i) {
    ads_name e;
    acedSSName(ss, i, e);
    lists.emplace_back(acdbEntGetX(e, apps.get()));
  }
  acedSSFree(ss);
  return lists;
}

// The entities of a block definition, in order.
inline std::vector<ResBufPtr> block_entities(const std::string& name) {
  std::vector<ResBufPtr> found;
  ResBufPtr block(acdbTblSearch("BLOCK", name.c_str(), 0));
  const resbuf* first = block.get();
  while (first && first->restype != -2) first = first->rbnext;
  if (!first) return found;
  ads_name at = {first->resval.rlname[0], first->resval.rlname[1]};
  for (;;) {
    ResBufPtr list(acdbEntGet(at));
    if (!list) break;
    found.push_back(std::move(list));
    ads_name next;
    if (acdbEntNext(at, next) != RTNORM) break;
    at[0] = next[0], at[1] = next[1];
  }
  return found;
}

// How many entities of the drawing the selection filter takes.
inline int count_selected(const resbuf* filter) {
  ads_name ss;
  if (acedSSGet("_X", nullptr, nullptr, filter, ss) != RTNORM) return 0;
  std::int32_t n = 0;
  acedSSLength(ss, &n);
  acedSSFree(ss);
  return n;
}

// The group codes of a list from the entity type on, handles, owners and
// subclass markers left out.
inline std::vector<int> codes_of(const resbuf* list) {
  std::vector<int> codes;
  for (; list; list = list->rbnext)
    if (list->restype != -1 && list->restype != 5 && list->restype != 330 && list->restype != 100 &&
        list->restype != 67 && list->restype != 410)
      codes.push_back(list->restype);
  return codes;
}

// The text of the first group of that code, empty when there is none.
inline std::string group_text(const resbuf* list, int code) {
  for (; list; list = list->rbnext)
    if (list->restype == code && list->resval.rstring) return list->resval.rstring;
  return {};
}

// The flags (group 70) of a layer, -1 for a missing one.
inline int layer_flags(const char* layer) {
  ResBufPtr list(acdbTblSearch("LAYER", layer, 0));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 70) return rb->resval.rint;
  return -1;
}

// Sets the flags of an existing layer as the user would (4: locked).
inline bool set_layer_flags(const char* layer, int flags) {
  ads_name record;
  if (acdbTblObjName("LAYER", layer, record) != RTNORM) return false;
  ResBufPtr list(acdbEntGet(record));
  for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 70) rb->resval.rint = static_cast<short>(flags);
  return acdbEntMod(list.get()) == RTNORM;
}

}  // namespace ov::terrain::test

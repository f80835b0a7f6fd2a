// What the terrain tests ask of a drawing: the entities of a type with all
// their extended data, and the group codes of an entity list.
#pragma once

#include <cstdint>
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

}  // namespace ov::terrain::test

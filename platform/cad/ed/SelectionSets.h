// The editor's use of the selection sets and entity lists of the ADS layer:
// a set's members, a new set from ids, the filter test of one entity and
// the whole-drawing selection ("X").
#pragma once

#include <cstdint>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"

namespace ov {

AcDbObjectIdArray selectionSetMembers(const std::int64_t ss[2]);
// A new set holding the ids in order; false when none could be made.
bool makeSelectionSet(const AcDbObjectIdArray& ids, std::int64_t ss[2]);
// Whether the entity's list (with all its extended data) passes the filter
// (nullptr: no filter).
bool passesFilter(AcDbObjectId id, const resbuf* filter);
// Every entity of the drawing that passes the filter, as a new set: RTNORM,
// or RTERROR when none passes or the filter is malformed.
int selectAll(const resbuf* filter, std::int64_t ss[2]);

}  // namespace ov

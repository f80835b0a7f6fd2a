// Selection sets: numbered lists of entities that ads_name values name
// (first word 0x55 for sets, second the set's number), and their
// functions. The whole-drawing selection ("X") with filter lists lives here
// too; the interactive selection modes are the editor's, which builds its
// sets with makeSelectionSet.
#pragma once

#include <cstdint>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);
int acedSSLength(const ads_name ss, std::int32_t* len);
int acedSSName(const ads_name ss, std::int32_t i, ads_name entres);
int acedSSMemb(const ads_name ename, const ads_name ss);
int acedSSFree(const ads_name sname);

namespace ov {

// The members of a set (empty for a name that is no set).
AcDbObjectIdArray selectionSetMembers(const std::int64_t ss[2]);
// A new set holding the ids in order (duplicates once); false when none
// could be made.
bool makeSelectionSet(const AcDbObjectIdArray& ids, std::int64_t ss[2]);
// Whether the entity's list (with all its extended data) passes the filter
// (nullptr: no filter).
bool passesFilter(AcDbObjectId id, const resbuf* filter);
// Every entity of the working drawing's spaces (model space, then the
// layouts) that passes the filter, as a new set: RTNORM, or RTERROR when
// none passes or the filter is malformed.
int selectAll(const resbuf* filter, std::int64_t ss[2]);
// Number of sets alive (tests check that callers free theirs).
int liveSelectionSets();

}  // namespace ov

// Helpers shared by the database's own sources (not for modules): direct
// access to an object behind an id without the open protocol (the code
// that keeps the database consistent must see objects also while callers
// have them open), name comparisons, plane conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/cad/db/Object.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/win/CodePage.h"

namespace ov::db {

inline bool sameName(std::string_view a, std::string_view b) { return ov::utf8EqualNoCase(a, b); }
// A hash under which names equal by sameName are equal.
inline std::uint64_t nameHash(std::string_view name) { return ov::Utf8NoCaseHash{}(name); }

// Object (plane) coordinates and world coordinates for a normal, by the
// arbitrary-axis rule.
AcGePoint3d ocsToWcs(const AcGePoint3d& p, const AcGeVector3d& normal);
AcGePoint3d wcsToOcs(const AcGePoint3d& p, const AcGeVector3d& normal);
AcGeVector3d ocsDirToWcs(const AcGeVector3d& v, const AcGeVector3d& normal);
AcGeVector3d wcsDirToOcs(const AcGeVector3d& v, const AcGeVector3d& normal);
bool isZAxis(const AcGeVector3d& normal);

// An object is being opened for write: the top transaction saves its data,
// then object and database reactors hear openedForModify.
void beforeModify(AcDbObject* obj);
// The database changes an object itself (without opening it): only the
// transaction saves its data first.
void touch(AcDbObject* obj);
// Erases or unerases an object along with its owner (the owner's erase
// calls it), recorded for undo like the owner; nothing when it is so already.
void setOwnedErased(AcDbObjectId id, bool erasing);

// The working database or the object's own.
AcDbDatabase* databaseFor(const AcDbObject* obj);

// Lists of the database that keep an index of their entries (dictionaries,
// symbol tables). Below kIndexedFrom entries a scan is as quick as a look-up
// and no index is kept: most hold a handful. From kBoundFrom entries on a key
// is compared with the greatest before the index is asked: below, the index's
// table stays in the cache and asking it costs less than the comparison.
constexpr std::size_t kIndexedFrom = 32;
constexpr std::size_t kBoundFrom = 16384;

// The hash by which such a list's index finds an object id.
inline std::uint64_t idHash(AcDbObjectId id) { return std::hash<AcDbObjectId>{}(id); }

}  // namespace ov::db

// Helpers shared by the database's own sources (not for modules): direct
// access to an object behind an id without the open protocol (the code
// that keeps the database consistent must see objects also while callers
// have them open), name comparisons, plane conversions.
#pragma once

#include <string>
#include <string_view>

#include "platform/cad/db/Object.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/win/CodePage.h"

namespace ov::db {

inline bool sameName(std::string_view a, std::string_view b) { return ov::utf8EqualNoCase(a, b); }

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

}  // namespace ov::db

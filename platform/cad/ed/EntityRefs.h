// How the editor finds the entities a user names: an entity name, a
// selection set, a handle typed as "#1A", the last entity, a pick at a
// point, a window. Entities are looked for in the working database's space
// in use (model space, or the current layout's paper space).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/InputText.h"

namespace ov::entityrefs {

// An entity of the working database by its handle (erased ones and
// non-entities give nothing).
std::optional<AcDbObjectId> byHandle(const std::string& hex);
std::optional<AcDbObjectId> byName(const std::int64_t name[2]);
// The members of a selection set.
AcDbObjectIdArray members(const std::int64_t ss[2]);
// The entity appended last to the space in use.
std::optional<AcDbObjectId> last();
// Every entity of the space in use.
AcDbObjectIdArray all();
// The entity under the pick box at a point (the one drawn last wins).
std::optional<AcDbObjectId> at(const input::Point3& p);
// Every entity within radius of a point in plan, the one drawn last first.
AcDbObjectIdArray near(const input::Point3& p, double radius);
// Entities inside (crossing: inside or crossing) the window of two corners.
AcDbObjectIdArray inWindow(const input::Point3& a, const input::Point3& b, bool crossing);
// Half the pick box in drawing units (PICKBOX pixels of the current view).
double pickRadius();

// The entity a part of another entity (a polyline's vertex, a block
// reference's attribute, a sequence end) belongs to; any other entity
// itself. Nothing for an erased or no entity.
std::optional<AcDbObjectId> wholeEntity(AcDbObjectId id);

// The entities an input to "Select objects:" names: an entity name, a
// selection set, "#handle", "L"/"Last", "ALL", or a point picking one.
// False with the host's message in why when it names none. A part named by
// its entity name or handle selects the entity it belongs to (a user never
// selects a single vertex or attribute), unless parts is set (a nested pick).
bool resolve(const CommandToken& token, AcDbObjectIdArray& ids, std::string& why, bool parts = false);

}  // namespace ov::entityrefs

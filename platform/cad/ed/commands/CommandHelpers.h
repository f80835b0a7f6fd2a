// Small services the emulated host commands share.
#pragma once

#include <string>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/InputText.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Point3d.h"

class AcDbDatabase;
class AcDbEntity;

namespace ov::cmd {

AcDbDatabase* database();
inline AcGePoint3d toGe(const input::Point3& p) { return AcGePoint3d(p.x, p.y, p.z); }
inline input::Point3 fromGe(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }

// Appends a new entity to the space in use with the drawing's current
// layer, colour and linetype; the entity is closed (or deleted on failure).
// The null id on failure.
AcDbObjectId appendToSpace(AcDbEntity* entity);
// Transforms every entity; answers how many were transformed.
int transformEntities(const AcDbObjectIdArray& ids, const AcGeMatrix3d& xform);
// Records what a command did in the transcript ("MOVE 2 objects by 5,0,0").
void recordCall(const std::string& text);
// "1 object" / "3 objects".
std::string objectsText(std::size_t n);

void registerViewCommands();
void registerEditCommands();
void registerDrawCommands();
void registerTableCommands();
void registerPolylineCommands();
void registerLinetypeCommands();
void registerUndoAndSaveCommands();
void registerSettingsCommands();

}  // namespace ov::cmd

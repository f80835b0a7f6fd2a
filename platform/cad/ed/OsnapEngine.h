// How the editor snaps a picked point: the host's modes by name (the first
// three letters: END, MID, CEN, NOD, QUA, INT, INS, PER, TAN, NEA, NON) and
// the registered custom modes (by their local or global string), the
// entities under the aperture, and the snap point nearest to the pick.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ed/InputText.h"
#include "platform/cad/ed/Osnap.h"

namespace ov::osnap {

struct Request {
  std::string name;
  int mode = 0;                           // AcDb::OsnapMode of a host mode
  int mask = 0;                           // AcDb::OsnapMask of a host mode
  AcDbCustomOsnapMode* custom = nullptr;  // a custom mode
};

struct Result {
  bool found = false;
  input::Point3 point;  // the snap point, or the pick
  int mask = 0;
  std::vector<AcDbCustomOsnapMode*> customModes;
  AcDbObjectIdArray aperture;  // entities under the aperture
};

// A point of the editor's input as a geometry point.
inline AcGePoint3d toGePoint(const input::Point3& p) { return AcGePoint3d(p.x, p.y, p.z); }

// The mode a typed name (or a driver's snap request) stands for.
std::optional<Request> parseMode(const std::string& typed);
Result snap(const Request& request, const input::Point3& pick);
// The points a custom mode's protocol extension gives for an entity.
std::vector<AcGePoint3d> customSnapPoints(AcDbCustomOsnapMode& mode, AcDbEntity* entity,
                                          const input::Point3& pick, const input::Point3& last);

}  // namespace ov::osnap

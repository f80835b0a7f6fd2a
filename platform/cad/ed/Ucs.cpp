#include "platform/cad/ed/Ucs.h"

#include <cmath>
#include <map>
#include <vector>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/HostVars.h"

namespace {

struct Ucs {
  ov::input::Point3 origin, x, y;
};

// The systems set before, per variable table (each document has its own).
std::vector<Ucs>& previousSystems() {
  static std::map<const ov::SysVarTable*, std::vector<Ucs>> stacks;
  return stacks[&ov::currentSysVars()];
}

Ucs currentUcs() {
  return {ov::hostvars::point("UCSORG"), ov::hostvars::point("UCSXDIR"), ov::hostvars::point("UCSYDIR")};
}

void makeCurrent(const Ucs& ucs) {
  ov::hostvars::setPoint("UCSORG", ucs.origin);
  ov::hostvars::setPoint("UCSXDIR", ucs.x);
  ov::hostvars::setPoint("UCSYDIR", ucs.y);
}

AcGeVector3d vec(const ov::input::Point3& p) { return AcGeVector3d(p.x, p.y, p.z); }

}  // namespace

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs) {
  const Ucs u = currentUcs();
  const AcGeVector3d x = vec(u.x), y = vec(u.y);
  ucs.setCoordSystem(AcGePoint3d(u.origin.x, u.origin.y, u.origin.z), x, y, x.crossProduct(y));
  return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs) {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  const bool unit = std::fabs(x.length() - 1) < 1e-9 && std::fabs(y.length() - 1) < 1e-9;
  if (!unit || std::fabs(x.dotProduct(y)) > 1e-9) return Acad::eInvalidInput;
  previousSystems().push_back(currentUcs());
  makeCurrent({{origin.x, origin.y, origin.z}, {x.x, x.y, x.z}, {y.x, y.y, y.z}});
  return Acad::eOk;
}

Acad::ErrorStatus acedRestorePreviousUCS() {
  std::vector<Ucs>& stack = previousSystems();
  if (stack.empty()) return Acad::eNotApplicable;
  makeCurrent(stack.back());
  stack.pop_back();
  return Acad::eOk;
}

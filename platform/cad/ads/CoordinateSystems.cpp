#include "platform/cad/ads/CoordinateSystems.h"

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ge/Matrix3d.h"

#include <cmath>

namespace ov {

namespace {

EntityNormalProvider& normalProvider() {
  static EntityNormalProvider provider;
  return provider;
}

PaperSpaceViewProvider& paperProvider() {
  static PaperSpaceViewProvider provider;
  return provider;
}

AcGeVector3d vectorVar(const char* name) {
  const auto v = currentSysVars().value(name);
  return v ? AcGeVector3d(v->point[0], v->point[1], v->point[2]) : AcGeVector3d();
}

// The matrix that takes coordinates of a right-handed system with this Z
// axis and this X axis direction (perpendicular to Z) to world coordinates.
bool frame(const AcGePoint3d& origin, const AcGeVector3d& xDir, const AcGeVector3d& zDir,
           AcGeMatrix3d& toWorld) {
  const double zLen = zDir.length(), xLen = xDir.length();
  if (!(zLen > 0) || !(xLen > 0)) return false;
  const AcGeVector3d z = zDir / zLen, x = xDir / xLen;
  toWorld.setCoordSystem(origin, x, z.crossProduct(x), z);
  return true;
}

// An object coordinate system from its extrusion by the arbitrary-axis rule.
bool objectFrame(const AcGeVector3d& normal, AcGeMatrix3d& toWorld) {
  return frame(AcGePoint3d::kOrigin, normal.perpVector(), normal, toWorld);
}

bool ucsFrame(AcGeMatrix3d& toWorld) {
  const AcGeVector3d x = vectorVar("UCSXDIR"), y = vectorVar("UCSYDIR");
  const AcGeVector3d o = vectorVar("UCSORG");
  const AcGeVector3d z = x.crossProduct(y);
  if (!(z.length() > 0) || !(x.length() > 0)) return false;
  return frame(AcGePoint3d(o.x, o.y, o.z), x, z, toWorld);
}

bool displayFrame(AcGeMatrix3d& toWorld) {
  AcGeMatrix3d ucs;
  if (!ucsFrame(ucs)) return false;
  const AcGeVector3d dir = ucs * vectorVar("VIEWDIR");
  const AcGeVector3d t = vectorVar("TARGET");
  const AcGePoint3d target = ucs * AcGePoint3d(t.x, t.y, t.z);
  if (!(dir.length() > 0)) return false;
  AcGeVector3d x = dir.perpVector();
  x.rotateBy(-currentSysVars().number("VIEWTWIST"), dir);
  return frame(target, x, dir, toWorld);
}

bool paperFrame(AcGeMatrix3d& toWorld) {
  if (!displayFrame(toWorld)) return false;
  PaperSpaceView view;
  if (paperProvider() && !paperProvider()(view)) return false;
  if (!(view.scale > 0) || !std::isfinite(view.scale)) return false;
  // paper -> display: dcsCentre + (paper - paperCentre) / scale
  AcGeMatrix3d toDisplay = AcGeMatrix3d::translation({view.dcsCentre[0], view.dcsCentre[1], 0}) *
                           AcGeMatrix3d::scaling(1 / view.scale) *
                           AcGeMatrix3d::translation({-view.paperCentre[0], -view.paperCentre[1], 0});
  toWorld = toWorld * toDisplay;
  return true;
}

enum class SystemKind { World, User, Display, Paper, Object, Invalid };

struct System {
  explicit System(SystemKind k = SystemKind::Invalid) : kind(k) {}
  SystemKind kind;
  AcGeVector3d normal;  // Object
};

System systemOf(const resbuf* rb) {
  System s;
  if (!rb) return s;
  switch (rb->restype) {
    case RTSHORT:
      if (rb->resval.rint >= 0 && rb->resval.rint <= 3) s.kind = static_cast<SystemKind>(rb->resval.rint);
      break;
    case RT3DPOINT:
      s.kind = SystemKind::Object;
      s.normal.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
      break;
    case RTENAME: {
      double n[3];
      if (normalProvider() && normalProvider()(rb->resval.rlname, n)) {
        s.kind = SystemKind::Object;
        s.normal.set(n[0], n[1], n[2]);
      }
      break;
    }
    default:
      break;
  }
  return s;
}

bool toWorld(const System& s, AcGeMatrix3d& m) {
  switch (s.kind) {
    case SystemKind::World:
      m.setToIdentity();
      return true;
    case SystemKind::User:
      return ucsFrame(m);
    case SystemKind::Display:
      return displayFrame(m);
    case SystemKind::Paper:
      return paperFrame(m);
    case SystemKind::Object:
      return objectFrame(s.normal, m);
    case SystemKind::Invalid:
      break;
  }
  return false;
}

bool finite(const ads_point p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

bool transform(const ads_point pt, const System& from, const System& to, bool disp, ads_point result) {
  if (!pt || !result || !finite(pt)) return false;
  const bool paperFrom = from.kind == SystemKind::Paper, paperTo = to.kind == SystemKind::Paper;
  if (paperFrom != paperTo && (paperFrom ? to.kind : from.kind) != SystemKind::Display) return false;
  AcGeMatrix3d fromWorld, toWorldOfTarget;
  if (!toWorld(from, fromWorld) || !toWorld(to, toWorldOfTarget)) return false;
  AcGeMatrix3d targetFromWorld;
  if (!toWorldOfTarget.inverse(targetFromWorld, 1e-300)) return false;
  const AcGeMatrix3d m = targetFromWorld * fromWorld;
  double out[3];
  if (disp) {
    const AcGeVector3d v = m * AcGeVector3d(pt[0], pt[1], pt[2]);
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
  } else {
    const AcGePoint3d p = m * AcGePoint3d(pt[0], pt[1], pt[2]);
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
  }
  if (!finite(out)) return false;
  result[0] = out[0], result[1] = out[1], result[2] = out[2];
  return true;
}

}  // namespace

void setEntityNormalProvider(EntityNormalProvider provider) { normalProvider() = std::move(provider); }
void setPaperSpaceViewProvider(PaperSpaceViewProvider provider) { paperProvider() = std::move(provider); }

}  // namespace ov

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  return ov::transform(pt, ov::systemOf(from), ov::systemOf(to), disp != 0, result) ? RTNORM : RTERROR;
}

bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec) {
  return ov::transform(p, ov::System(ov::SystemKind::User), ov::System(ov::SystemKind::World), vec, q);
}

bool acdbWcs2Ucs(const ads_point p, ads_point q, bool vec) {
  return ov::transform(p, ov::System(ov::SystemKind::World), ov::System(ov::SystemKind::User), vec, q);
}

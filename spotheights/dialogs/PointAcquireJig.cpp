#include "spotheights/dialogs/PointAcquireJig.h"

#include <cmath>
#include <string>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "spotheights/model/PickJigs.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr int kRubberColour = 2;  // yellow
constexpr int kCrossColour = 3;   // green
// Below this |cos| of the angle between view and plane normal (about 80
// degrees) the plane is seen nearly edge-on and a projection along the
// view would run far away.
constexpr double kEdgeOnCosine = 0.173648;
constexpr double kCrossShare = 0.02;  // of VIEWSIZE
constexpr double kRightAngle = 1.5707963267948966;

// The last cursor point of any pick, kept across picks: a new pick whose
// first sample repeats it reports no change.
AcGePoint3d& lastCursorPoint() {
  static AcGePoint3d last(0, 0, 0);
  return last;
}

AcGeVector3d planVector(const AcGeVector3d& v) { return AcGeVector3d(v.x, v.y, 0.0); }
double planLength(const AcGeVector3d& v) { return planVector(v).length(); }

// Whether `current` went at least as far as the neighbour, seen from
// `from` in the direction of `towards`: the plan distance `reach` is
// covered and planVector(from - current) makes an angle with `towards` that the
// predicate accepts.
bool passes(double reach, const AcGeVector3d& fromMinusCurrent, const AcGeVector3d& towards, bool acute) {
  if (!(reach <= planLength(fromMinusCurrent))) return false;
  const double angle = planVector(fromMinusCurrent).angleTo(planVector(towards));
  return acute ? angle < kRightAngle : angle > kRightAngle;
}

// A clamp takes the neighbour's plan position; the modes settle the height.
void takeNeighbour(AcGePoint3d& current, const AcGePoint3d& neighbour) {
  current.x = neighbour.x;
  current.y = neighbour.y;
}

}  // namespace

int CPointAcquireJig::acquire(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, int target,
                              int mode, AcGePoint3d& out) {
  const double d13 = planLength(p1 - p3);
  const double d12 = planLength(p1 - p2);
  const double d32 = planLength(p3 - p2);
  // p2 strictly between p1 and p3 in plan (this also refuses p1 = p3).
  if (!(d12 < d13 && d32 < d13)) return RTERROR;
  const bool onLine = AcGeLine3d(p1, p3).isOn(p2);
  const AcGePlane through(p1, p2, p3);
  if (!onLine && !through.isPerpendicularTo(AcGePlane::kXYPlane)) return RTERROR;
  if (mode < kAlongLine || mode > kHeight) return RTERROR;
  if (target < 1 || target > 3) return RTERROR;
  m_mode = mode;
  if (onLine)
    m_plane.set(p2, p1 - p3, AcGeVector3d::kZAxis);
  else
    m_plane = through;
  m_crossAxis = m_plane.normal();
  m_current = target == 1 ? p1 : target == 2 ? p2 : p3;
  m_p1 = p1;
  m_p2 = p2;
  m_p3 = p3;
  m_target = target;
  run();
  acedRedraw(nullptr, 0);
  if (m_cancelled) return RTCAN;
  out = m_current;
  return RTNORM;
}

void CPointAcquireJig::run() {
  const std::string prompt = "\n" + moduleText("EDIT", "Specify_point ", "Specify a point:");
  m_cancelled = false;
  setDispPrompt("%s", prompt.c_str());
  // Enter, accepted by the input controls, keeps the last sample's point.
  m_cancelled = drag() == kCancel;
}

AcEdJig::DragStatus CPointAcquireJig::sampler() {
  setUserInputControls(static_cast<UserInputControls>(kNullResponseAccepted | kNoZeroResponseAccepted |
                                                      kNoNegativeResponseAccepted | kAccept3dCoordinates));
  resbuf viewDir{};
  if (acedGetVar("VIEWDIR", &viewDir) != RTNORM) return kCancel;
  const AcGeVector3d dir =
      AcGeVector3d(viewDir.resval.rpoint[0], viewDir.resval.rpoint[1], viewDir.resval.rpoint[2]).normal();
  // Transformed as a point: a user origin away from the world origin
  // shifts the direction, as the host's own transform does.
  ads_point ucsDir = {dir.x, dir.y, dir.z}, worldDir;
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 1;
  to.resval.rint = 0;
  if (acedTrans(ucsDir, &from, &to, 0, worldDir) == RTNORM)
    m_viewDir = AcGeVector3d(worldDir[0], worldDir[1], worldDir[2]);
  else
    m_viewDir = dir;
  if (m_mode == kAlongLine) m_crossAxis = m_viewDir;

  const DragStatus status = acquirePoint(m_cursor);
  AcGePoint3d& last = lastCursorPoint();
  if (m_cursor == last && status == kNormal) return kNoChange;
  last = m_cursor;
  acedRedraw(nullptr, 0);
  switch (m_mode) {
    case kAlongLine:
      sampleAlongLine();
      break;
    case kInPlane:
      sampleInPlane();
      break;
    case kHeight:
      sampleHeight();
      break;
  }
  return status;
}

bool CPointAcquireJig::update() {
  double size = 1.0;  // when VIEWSIZE cannot be read
  resbuf viewSize{};
  if (acedGetVar("VIEWSIZE", &viewSize) == RTNORM) size = viewSize.resval.rreal;
  const AcGeVector3d u = m_crossAxis.perpVector().normal() * (size * kCrossShare);
  AcGePoint3d q[4];
  for (int i = 0; i < 4; ++i) {
    AcGeVector3d arm = u;
    arm.rotateBy(i * kRightAngle, m_crossAxis);
    q[i] = m_current + arm;
  }
  drawTempVector(q[0], q[2], kCrossColour);
  drawTempVector(q[1], q[3], kCrossColour);
  return true;
}

AcGePoint3d CPointAcquireJig::projectCursor() const {
  const double c = std::fabs(std::cos(m_viewDir.angleTo(m_plane.normal())));
  if (c <= kEdgeOnCosine) return m_cursor.orthoProject(m_plane);
  return m_cursor.project(m_plane, m_viewDir);
}

const AcGePoint3d& CPointAcquireJig::movingPoint() const {
  return m_target == 1 ? m_p1 : m_target == 2 ? m_p2 : m_p3;
}

void CPointAcquireJig::clampToNeighbours() {
  if (m_target == 2) {
    if (passes(planLength(m_p1 - m_p2), m_p2 - m_current, m_p1 - m_p2, false)) takeNeighbour(m_current, m_p1);
    if (passes(planLength(m_p3 - m_p2), m_p2 - m_current, m_p3 - m_p2, false)) takeNeighbour(m_current, m_p3);
    return;
  }
  // An outer point stops at the middle one.
  const AcGePoint3d& outer = movingPoint();
  if (passes(planLength(outer - m_p2), outer - m_current, outer - m_p2, true)) takeNeighbour(m_current, m_p2);
}

void CPointAcquireJig::sampleAlongLine() {
  m_current = projectCursor();
  clampToNeighbours();
  m_current.z = movingPoint().z;
  drawRubberLines();
}

void CPointAcquireJig::sampleInPlane() {
  m_current = projectCursor();
  clampToNeighbours();
  drawRubberLines();
}

void CPointAcquireJig::sampleHeight() {
  m_current = projectCursor();
  m_current.x = movingPoint().x;
  m_current.y = movingPoint().y;
  drawRubberLines();
}

void CPointAcquireJig::drawRubberLines() const {
  if (m_target == 2) {
    drawTempVector(m_p3, m_current, kRubberColour);
    drawTempVector(m_p1, m_current, kRubberColour);
    return;
  }
  drawTempVector(movingPoint(), m_current, kRubberColour);
}

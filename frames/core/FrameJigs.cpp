/*
 * Lets the user place a map rectangle or a viewport with the cursor and puts the result into the
 * drawing. In each drag, sampler turns the cursor into a stored point and reports whether it
 * moved, update reshapes the entities from that point, and entity hands the host a display object
 * that draws them. The two placing jigs own their entities until AppendToSpace returns an id; the
 * member is then cleared so that the destructor leaves the entity to the drawing. The viewport's
 * scale text is kept with it as extended data.
 */
#include "frames/core/FrameJigs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "frames/core/FrameDrawing.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/MapParts.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/Gi.h"
#include "platform/cad/ed/Graphics.h"

namespace {

constexpr const char* kViewportApp = "OVAX_VERODUDUVU_VPORT";

// The caller owns the new polyline until it is appended to a drawing; bulge 0 keeps its segments
// straight.
AcDbPolyline* newPolyline(const AcGePoint2d* points, unsigned count) {
  auto* pline = new AcDbPolyline();
  for (unsigned i = 0; i < count; ++i) pline->addVertexAt(i, points[i], 0.0, -1.0, -1.0);
  pline->setNormal(AcGeVector3d(0, 0, 1));
  return pline;
}

}  // namespace

bool CDummyEntity::worldDraw(AcGiWorldDraw* mode) {
  for (AcDbEntity* entity : entities) {
    if (entity) entity->worldDraw(mode);
  }
  return true;
}

// ---- map-area rectangle ---------------------------------------------------------

COVMapJig::COVMapJig(const AcGePoint2d& p1, const AcGePoint2d& p2, const CViewPortData& viewport)
    : p1_(p1), p2_(p2), last_(0, 0) {
  // The base line gives the rectangle's direction and, turned a quarter to the left, its unit
  // normal: from (0,0) to (3,4) the length is 5 and the normal (-0.8, 0.6). Coinciding points have
  // no direction, so the normal falls back to (0, 1) instead of dividing by zero.
  const AcGeVector2d along(p2.x - p1.x, p2.y - p1.y);
  angle_ = std::atan2(along.y, along.x);
  const double length = std::hypot(along.x, along.y);
  normal_ = length > 0 ? AcGeVector2d(-along.y / length, along.x / length) : AcGeVector2d(0, 1);
  // The rectangle starts with no height: vertices 2 and 3 lie on p2 and p1 until update lifts
  // them, and the others stay put.
  const AcGePoint2d corners[5] = {p1, p2, p2, p1, p1};
  rectangle_ = newPolyline(corners, 5);
  rectangle_->setClosed(true);
  applyFrameLayerAndColor(rectangle_, resolveFrameLayer(viewport.sheet.layerKey), viewport.color);
  display_.entities.push_back(rectangle_);
}

COVMapJig::~COVMapJig() { delete rectangle_; }

void COVMapJig::DoIt() {
  setDispPrompt("\n%s", frameText("TxSelectMapCornerRT").c_str());
  if (drag() != kNormal) return;
  id_ = frameInvoce().AppendToSpace(rectangle_);
  // A failed append keeps the pointer, so the destructor still deletes the rectangle.
  if (!id_.isNull()) rectangle_ = nullptr;
}

AcEdJig::DragStatus COVMapJig::sampler() {
  AcGePoint3d p;
  const DragStatus status = acquirePoint(p);
  if (status != kNormal) return status;
  // Into the rectangle's own system: p1 the origin, p2 on the x axis.
  CPoint2D local(p.x - p1_.x, p.y - p1_.y);
  // Turning the base line back onto the x axis makes the local y the cursor's distance from it,
  // which is what update needs.
  local.Rotate(-angle_, 0, 0);
  const AcGePoint2d sample(local.x, local.y);
  if (sample.isEqualTo(last_)) return kNoChange;
  last_ = sample;
  return kNormal;
}

bool COVMapJig::update() {
  // The height is the cursor's distance from the base line, always to the
  // left of p1 → p2.
  const double t = std::fabs(last_.y);
  // With p1 (0,0), p2 (10,0) and the cursor at (7,-3), t is 3 and the upper corners become (10,3)
  // and (0,3); the 7 along the base line has no effect.
  rectangle_->setPointAt(2, AcGePoint2d(p2_.x + normal_.x * t, p2_.y + normal_.y * t));
  rectangle_->setPointAt(3, AcGePoint2d(p1_.x + normal_.x * t, p1_.y + normal_.y * t));
  return true;
}

AcDbEntity* COVMapJig::entity() const { return const_cast<CDummyEntity*>(&display_); }

// ---- viewport --------------------------------------------------------------------

OvVPortJig::OvVPortJig(const CViewPortData& viewport, const CMapExternBorderData* border)
    : template_(viewport), border_(border) {
  const double w = viewport.sheet.width, h = viewport.sheet.height;
  viewport_ = new AcDbViewport();
  if (borderOn()) {
    // The outline surrounds the sheet by the distance on every side: a 200 by 100 sheet with
    // distance 10 gives 220 by 120. The border record is kept by pointer and read again during the
    // drag and in DoIt, so it must outlive the jig.
    d_ = border->distance;
    W_ = w + 2 * d_;
    H_ = h + 2 * d_;
    const AcGePoint2d corners[5] = {{0, 0}, {W_, 0}, {W_, H_}, {0, H_}, {0, 0}};
    outline_ = newPolyline(corners, 5);
    display_.entities.push_back(outline_);
  }
  point_ = AcGePoint3d(d_, d_, 0);
  viewport_->setWidth(w);
  viewport_->setHeight(h);
  viewport_->setCustomScale(viewport.factor);
  viewport_->setCenterPoint(AcGePoint3d(d_, d_, 0));
  viewport_->setOn();
  acedRedraw(nullptr, 0);
  display_.entities.push_back(viewport_);
}

OvVPortJig::~OvVPortJig() {
  delete viewport_;
  delete outline_;
}

bool OvVPortJig::borderOn() const { return border_ && border_->enable; }

AcEdJig::DragStatus OvVPortJig::sampler() {
  setUserInputControls(static_cast<UserInputControls>(kNoZeroResponseAccepted | kNoNegativeResponseAccepted));
  setSpecialCursorType(kNoSpecialCursor);
  AcGePoint3d p;
  const DragStatus status = acquirePoint(p);
  if (status != kNormal) return status;
  if (p.isEqualTo(point_)) return kNoChange;
  point_ = p;
  return kNormal;
}

bool OvVPortJig::update() {
  // The picked point is the lower left corner of the whole, border included, while a viewport is
  // placed by its centre. For a pick at (50,50), distance 10 and a 200 by 100 viewport the centre
  // is (160,110).
  viewport_->setCenterPoint(
      AcGePoint3d(point_.x + d_ + viewport_->width() / 2, point_.y + d_ + viewport_->height() / 2, point_.z));
  viewport_->updateDisplay();
  if (outline_ && borderOn()) {
    d_ = border_->distance;
    W_ = template_.sheet.width + 2 * d_;
    H_ = template_.sheet.height + 2 * d_;
    const AcGePoint2d at(point_.x, point_.y);
    const AcGePoint2d corners[5] = {at, {at.x + W_, at.y}, {at.x + W_, at.y + H_}, {at.x, at.y + H_}, at};
    for (unsigned i = 0; i < 5; ++i) outline_->setPointAt(i, corners[i]);
  }
  return true;
}

AcDbEntity* OvVPortJig::entity() const { return const_cast<CDummyEntity*>(&display_); }

void OvVPortJig::DoIt() {
  setDispPrompt("\n%s", prompt_.c_str());
  if (drag() != kNormal) {
    // Nothing of a cancelled placement stays, the border included.
    delete viewport_;
    // Cleared so that the destructor does not delete the same entities again.
    viewport_ = nullptr;
    delete outline_;
    outline_ = nullptr;
    return;
  }
  const std::string layer = resolveFrameLayer(template_.sheet.layerKey);
  // Opening by id writes through the pointer it is given, so a local one is used and the member
  // goes on marking ownership.
  AcDbViewport* viewport = viewport_;
  viewportId_ = frameInvoce().AppendToSpace(viewport);
  if (viewportId_.isNull()) return;  // still ours: the destructor deletes it
  viewport_ = nullptr;
  // Layer, colour and extended data are set once the viewport is in the drawing, so it has to be
  // opened for writing again and closed afterwards.
  if (acdbOpenObject(viewport, viewportId_, AcDb::kForWrite) == Acad::eOk) {
    applyFrameLayerAndColor(viewport, layer, template_.color);
    viewport->setOn();
    viewport->updateDisplay();
    SetViewportXData(viewport, template_.scaleText);
    viewport->close();
  }
  if (outline_) {
    // An outline exists only when the constructor found a border switched on, so border_ is not
    // null here. It is still outside the drawing and needs no opening.
    applyFrameLayerAndColor(outline_, resolveFrameLayer(border_->layerKey), border_->color);
    if (!frameInvoce().AppendToSpace(outline_).isNull()) outline_ = nullptr;
  }
}

// ---- unused drag and monitor ----------------------------------------------------

AcEdJig::DragStatus OVEdJigDragEntyty::DoIt() {
  setDispPrompt("\n%s", frameText("TxtVPortPosition").c_str());
  return drag();
}

AcEdJig::DragStatus OVEdJigDragEntyty::sampler() {
  setUserInputControls(static_cast<UserInputControls>(kNoZeroResponseAccepted | kNoNegativeResponseAccepted));
  AcGePoint3d p;
  const DragStatus status = acquirePoint(p);
  if (status != kNormal) return status;
  if (p.isEqualTo(current_)) return kNoChange;
  current_ = p;
  return kNormal;
}

bool OVEdJigDragEntyty::update() {
  AcGeMatrix3d step;
  // The entities keep each move, so only the step since the last update is applied: from x 2 to x
  // 5 they move by 3.
  step.setToTranslation(current_ - previous_);
  for (const AcDbObjectId& id : display_.ids) {
    AcDbEntity* entity = nullptr;
    // An id that cannot be opened is passed over and the others still move.
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->transformBy(step);
    entity->draw();
    entity->close();
  }
  previous_ = current_;
  return true;
}

Acad::ErrorStatus CInputPointMonitor::monitorInputPoint(
    bool&, char*&, AcGiViewportDraw*, AcApDocument*, bool, int, const AcGePoint3d&, const AcGePoint3d&,
    const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&, AcDb::OsnapMask,
    const AcDbCustomOsnapModeArray&, AcDb::OsnapMask, const AcDbCustomOsnapModeArray&,
    const AcDbObjectIdArray&, const AcDbObjectIdArrayArray&, const AcGsMarkerArray&, const AcDbObjectIdArray&,
    const AcDbObjectIdArrayArray&, const AcGsMarkerArray&, const AcGeCurve3dPtrArray&, const AcGePoint3d&,
    const char*) {
  return Acad::eOk;
}

bool CInputPointMonitor::excludeFromOsnapCalculation(const AcDbObjectIdArray&, std::intptr_t) {
  return false;
}

// Stores the scale text under the module's application name; the entity must be open for writing.
// On a viewport that already has such data, only a text at the end of the chain is replaced and
// the values before it are kept.
void SetViewportXData(AcDbEntity* viewport, const std::string& scaleText) {
  ov::ResBufPtr existing(viewport->xData(kViewportApp));
  if (!existing) {
    // Extended data is accepted only under a registered application name, so registering comes
    // before setXData.
    acdbRegApp(kViewportApp);
    ov::ResBufPtr data(acutBuildList(1001, kViewportApp, 1000, scaleText.c_str(), 0));
    viewport->setXData(data.get());
    return;
  }
  resbuf* last = existing.get();
  while (last->rbnext) last = last->rbnext;
  if (last->restype == 1000 || last->restype == RTSTR) {
    // The chain's texts are released with it: the new text comes in a
    // buffer of the host's, which takes the old one away.
    ov::ResBufPtr spare(acutBuildList(RTSTR, scaleText.c_str(), 0));
    if (spare) std::swap(last->resval.rstring, spare->resval.rstring);
  }
  // The chain read above is a copy, so the change reaches the viewport only when it is set again.
  viewport->setXData(existing.get());
}

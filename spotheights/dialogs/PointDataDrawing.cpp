// The MAIN_POINT_DATA page's work in the drawing: marking rows by picked
// point blocks, showing the marked points, erasing them with everything
// that hangs on them, and writing the table back to the points.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// A view of this size (drawing units) shows a box without extent.
constexpr double kSmallestView = 1.0;

// Uses a string prompt as a pause; the answer and the result are ignored, so a cancel continues as
// well.
void pressContinue() {
  const std::string prompt =
      "\n" + moduleText("MAIN_POINT_DATA", "PressContinue", "press <RETURN> to continue...");
  char answer[512] = "";
  acedGetString(0, prompt.c_str(), answer, sizeof answer);
}

// Leaves p untouched when the variable cannot be read, so callers put their fallback in p
// beforehand.
bool getPoint(const char* name, AcGePoint3d& p) {
  resbuf value{};
  if (acedGetVar(name, &value) != RTNORM) return false;
  p.set(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
  return true;
}

double getReal(const char* name, double def) {
  resbuf value{};
  return acedGetVar(name, &value) == RTNORM ? value.resval.rreal : def;
}

// A point from the user's coordinate system to another (1 world, 2 display).
AcGePoint3d fromUcs(const AcGePoint3d& p, int to, bool displacement) {
  resbuf from{}, target{};
  from.restype = target.restype = RTSHORT;
  from.resval.rint = 1;
  // 0 selects world coordinates; any other value selects display coordinates.
  target.resval.rint = static_cast<short>(to == 0 ? 0 : 2);
  // out starts as a copy of p, so there is a defined result to return even if the transformation
  // fails.
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &from, &target, displacement ? 1 : 0, out);
  return {out[0], out[1], out[2]};
}

}  // namespace

// Joins the extents of the entities into one box and sets the current view around its centre,
// keeping the view direction, twist and target. Entities that do not open or have no extents are
// passed over.
void zoomToEntities(const std::vector<AcDbObjectId>& ids) {
  AcGePoint3d low, high;
  bool started = false;
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents extents;
    const bool has = entity->getGeomExtents(extents) == Acad::eOk;
    entity->close();
    if (!has) continue;
    const AcGePoint3d a = extents.minPoint(), b = extents.maxPoint();
    // The first extents found become the box itself; merging them into the initial points would
    // pull those points into the view.
    if (!started) {
      low = a;
      high = b;
      started = true;
      continue;
    }
    low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
    high.set(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
  }
  AcGePoint3d screen(1.0, 1.0, 0.0);
  getPoint("SCREENSIZE", screen);
  const double ratio = screen.y != 0.0 ? screen.x / screen.y : 1.0;
  double w = high.x - low.x, h = high.y - low.y;
  // A single point (a block without extent) still gets a view around it.
  if (w <= 0.0 && h <= 0.0) w = h = kSmallestView;
  const AcGePoint3d centre((low.x + high.x) * 0.5, (low.y + high.y) * 0.5, 0.0);
  AcDbViewTableRecord view;
  // The side that fills the screen first sets the view, with one percent to spare. At a ratio of
  // 1.6 a box of 100 by 50 is wider than 50 * 1.6 = 80, so the width becomes 101; a box of 60 by
  // 50 sets the height to 50.5.
  if (w <= h * ratio)
    view.setHeight(h * 1.01);
  else
    view.setWidth(w * 1.01);
  AcGePoint3d direction(0.0, 0.0, 1.0);
  getPoint("VIEWDIR", direction);
  direction = fromUcs(direction, 0, false);
  view.setViewDirection(direction.asVector());
  const AcGePoint3d shown = fromUcs(centre, 2, false);
  view.setCenterPoint({shown.x, shown.y});
  view.setViewTwist(getReal("VIEWTWIST", 0.0));
  AcGePoint3d target;
  getPoint("TARGET", target);
  view.setTarget(fromUcs(target, 0, false));
  acedSetCurrentView(&view, nullptr);
}

void CPageMainPointData::onSelectFromDrawing() {
  unmarkAll();
  hidePalette();
  std::vector<AcDbObjectId> ids;
  selectPointAnnotations(ids);
  restorePalette();
  CSlopeModel* model = currentModel();
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    // An entity that does not open (a locked layer) ends the marking.
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return;
    if (AcDbBlockReference::cast(entity) && model) {
      // points_ runs parallel to the table, so the position of a point in it is also its row
      // number. A block that belongs to no point, or to one not listed, marks nothing.
      const CSlopePoint* point = model->findPointByBlockId(id);
      const auto at = std::find(points_.begin(), points_.end(), point);
      if (point && at != points_.end())
        table_.SetItemState(static_cast<int>(at - points_.begin()), LVIS_SELECTED, LVIS_SELECTED);
    }
    entity->close();
  }
  showMarkedHeight();
}

void CPageMainPointData::onShowSelection() {
  if (table_.GetItemCount() == 0) return;
  hidePalette();
  // Zeros mean that no selection set exists yet. The first acedSSAdd then gets a null set and
  // creates one, and later calls add to it.
  ads_name highlight = {0, 0};
  std::vector<AcDbObjectId> ids;
  for (int r : markedRows()) {
    const AcDbObjectId id = points_[static_cast<std::size_t>(r)]->blockId();
    ads_name entity = {0, 0};
    if (acdbGetAdsName(entity, id) == Acad::eOk)
      acedSSAdd(entity, highlight[0] ? highlight : nullptr, highlight);
    ids.push_back(id);
  }
  if (!ids.empty()) zoomToEntities(ids);
  lispHighlight(highlight, "3Dfall_Hi.ini", "Highlighting");
  // The host has only a limited number of selection sets, so this one must be given back.
  if (highlight[0]) acedSSFree(highlight);
  // The pause comes before the palette returns, so the user can look at the zoomed view
  // unobstructed.
  pressContinue();
  restorePalette();
}

void CPageMainPointData::onEraseSelected() {
  const std::string text =
      moduleText("MSG", "EraseConfirmation", "Do you really want to erase the marked points?");
  const std::string caption = moduleText("MSG", "EraseQuestion", "Erase all selected points?");
  if (MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  eraseSelectedRows();
}

void CPageMainPointData::eraseSelectedRows() {
  int lastErased = -1;
  // The search starts from the top each time because deleting a row moves the later ones up. With
  // rows 2 and 3 marked, row 2 goes first, the old row 3 is then found as row 2, and lastErased
  // ends as 2.
  for (int i = table_.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = table_.GetNextItem(-1, LVNI_SELECTED)) {
    // The block id is read first, since the entry leaves points_ before eraseFromDrawing may
    // delete the point it refers to. Table and points_ must lose the same index together.
    const AcDbObjectId block = points_[static_cast<std::size_t>(i)]->blockId();
    table_.deleteRow(i);
    points_.erase(points_.begin() + i);
    eraseFromDrawing(block);
    lastErased = i;
  }
  if (lastErased < 0) return;
  // The table follows the model again, whatever the erasing could not do.
  refillTable();
  // Marks the row above the last erased one, or the first row: lastErased 2 gives 1, and 0 stays
  // 0. An empty table ends at the next test.
  const int mark = std::max(lastErased - 1, 0);
  if (mark >= table_.GetItemCount()) return;
  table_.SetItemState(mark, LVIS_SELECTED, LVIS_SELECTED);
  sendGridShowValue(m_hWnd, kZValue, table_.GetItemText(mark, kColZ).GetString());
  sendGridShowValue(m_hWnd, kXYStatus, table_.GetItemText(mark, kColXYStatus).GetString());
  sendGridShowValue(m_hWnd, kZStatus, table_.GetItemText(mark, kColZStatus).GetString());
}

// Erases a point block with its projection and connections, or a single connection given by its
// line, arc or 3D polyline. Any other entity is left alone and still returns true; false means
// that the entity did not open, its point is not in the model, or a connection could not be erased
// completely.
bool CPageMainPointData::eraseFromDrawing(AcDbObjectId id) {
  CSlopeModel* model = currentModel();
  AcDbEntity* entity = nullptr;
  if (!model || acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return false;
  if (AcDbBlockReference::cast(entity)) {
    CSlopePoint* point = model->findPointByBlockId(id);
    if (!point) {
      entity->close();
      return false;
    }
    if (!point->projectionId().isNull()) eraseEntity(point->projectionId());
    // Without connections there is no call to eraseConnection, which otherwise removes the block
    // and the point, so both are removed here.
    if (point->m_connections.empty()) {
      entity->erase();
      entity->close();
      removeFirst(model->m_points, point);
      delete point;
      return true;
    }
    // The curve ids are copied first because eraseConnection takes entries out of
    // point->m_connections, which would upset a loop running over it.
    std::vector<AcDbObjectId> curves;
    for (const CSlopeConnection* c : point->m_connections)
      curves.push_back(c->isArc() ? c->arcId() : c->lineId());
    // Closed before the loop, as eraseConnection erases this same block through its id and an
    // object open for write cannot be opened again.
    entity->close();
    bool ok = true;
    // The first successful call also erases the block and takes the point out of the model. For a
    // point with three curves, the second and third calls find the block gone and stop after their
    // own connection.
    for (AcDbObjectId curve : curves)
      if (!eraseConnection(curve, id)) {
        ok = false;
        break;
      }
    // Released only now: the later connections still named the point.
    for (CSlopePoint* gone : released_) delete gone;
    released_.clear();
    return ok;
  }
  const bool connection = AcDbLine::cast(entity) || AcDbArc::cast(entity) || AcDb3dPolyline::cast(entity);
  entity->close();
  // A null block id asks for the connection alone, so the points at both its ends stay.
  return !connection || eraseConnection(id, AcDbObjectId());
}

// Takes a connection out of its points, erases its arrow, texts, projection and curve, and then,
// if pointBlockId is given and still live, that point as well. The point is handed to released_
// rather than deleted, so the caller must empty that list.
bool CPageMainPointData::eraseConnection(AcDbObjectId curveId, AcDbObjectId pointBlockId) {
  CSlopeModel* model = currentModel();
  if (!model) return false;
  const auto found = std::find_if(
      model->m_connections.begin(), model->m_connections.end(),
      [&](const CSlopeConnection* c) { return c->lineId() == curveId || c->arcId() == curveId; });
  if (found == model->m_connections.end()) return false;
  CSlopeConnection* connection = *found;
  // Both end points must forget the connection before it is deleted, or they would keep a pointer
  // to freed memory.
  for (CSlopePoint* p : connection->m_points) removeFirst(p->m_connections, connection);
  if (connection->m_points.size() == 2) {
    CSlopePoint* a = connection->m_points[0];
    CSlopePoint* b = connection->m_points[1];
    removeFirst(a->m_adjacent, b);
    removeFirst(b->m_adjacent, a);
  }
  // Each part is optional, and may already have been erased from the drawing on its own, so both
  // cases are skipped.
  for (AcDbObjectId part : {connection->arrowId(), connection->slopeTextId(), connection->distanceTextId(),
                            connection->projectionId()})
    if (!part.isNull() && isLiveEntity(part)) eraseEntity(part);
  connection->m_points.clear();
  if (isLiveEntity(curveId) && eraseEntity(curveId)) {
    // The object is deleted only after it has left the model's list, so the list never holds a
    // deleted connection.
    if (!removeFirst(model->m_connections, connection)) return false;
    delete connection;
  }
  if (pointBlockId.isNull() || !isLiveEntity(pointBlockId)) return true;
  if (!eraseEntity(pointBlockId)) return false;
  CSlopePoint* point = model->findPointByBlockId(pointBlockId);
  if (!point || !removeFirst(model->m_points, point)) return false;
  released_.push_back(point);
  return true;
}

void CPageMainPointData::onExecuteInDrawing() {
  CSlopeModel* model = currentModel();
  if (!model) return;
  hidePalette();
  // points_ may hold pointers to points that a merge has removed. They are looked up here by
  // address and not followed until found in the set.
  std::unordered_set<const CSlopePoint*> live(model->m_points.begin(), model->m_points.end());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    CSlopePoint* point = points_[i];
    const PointRow* row = table_.row(static_cast<int>(i));
    // A point merged into another by an earlier row has left the model.
    if (!row || !live.count(point)) continue;
    point->setXYVariable(row->xyVariable);
    point->setZVariable(row->zVariable);
    // The table took the name as the point will show it; a name left as
    // it was keeps the form the point has.
    if (row->name != point->annotationText(1, false)) point->setAnnotationText(1, row->name);
    // A changed number of points shows that applyPosition merged some, and only then is the set of
    // live points rebuilt for the remaining rows.
    const std::size_t before = model->m_points.size();
    point->applyPosition(AcGePoint3d(row->x, row->y, row->z));
    if (model->m_points.size() != before) live = {model->m_points.begin(), model->m_points.end()};
  }
  pressContinue();
  restorePalette();
  // Rows whose point merged or refused its position show the model again.
  refillTable();
}

/*
 * Keeps the slope model and its drawing entities in step while commands edit the drawing. The
 * database reactor records an entity's geometry when it is opened for modification; the later
 * change notification either writes that record back or takes the edit into the model. Erasing a
 * point block, a projection or a curve takes the dependent entities and records along. Redrawing a
 * moved point, writing a changed model and rebuilding after undo wait for commandEnded. Since this
 * code's own edits raise the same notifications, g_reactorsSuspended, g_puttingBack and m_enabled
 * mark them so that they are not taken for the user's.
 */
#include "spotheights/model/Reactors.h"

#include <algorithm>
#include <set>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ge/CircularArc3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// Geometry of the object opened for modification last.
struct ModifySnapshot {
  // There is one slot per kind of geometry, not per entity. A connection's line and a straight
  // projection share this pair, and arcs share the next fields likewise, so the values belong to
  // the entity opened last.
  AcGePoint3d lineStart, lineEnd;
  AcGePoint3d arcCenter;
  AcGeVector3d arcNormal{0.0, 0.0, 1.0};
  double arcRadius = 0.0, arcStart = 0.0, arcEnd = 0.0;
  std::vector<AcGePoint3d> curveVertices;
  AcGePoint3d slopeTextPosition, slopeTextAlignment;
  double slopeTextRotation = 0.0;
  AcGePoint3d distanceTextPosition, distanceTextAlignment;
  double distanceTextRotation = 0.0;
  std::vector<AcGePoint2d> arrowVertices;
  AcGePoint3d pointBlockPosition;
  AcGePoint3d projectionBlockPosition;
};

ModifySnapshot g_snapshot;
// With g_hostRelease16_2 at 0, attribute changes are looked at only while this is set. A
// notification for a block that has not moved sets it, and a text move taken into the point clears
// it.
bool g_attributeUpdatePending = false;
bool g_attributeModified = false;
// Set by modifiedAttribute and used up by modifiedPointBlock, which learns from them whether the
// host moved the texts.
bool g_heightTextMoved = false, g_nameTextMoved = false;
// A text counts as moved only if its opening was seen before, because only then does the point
// hold the position to compare with.
bool g_heightAttributeOpened = false, g_nameAttributeOpened = false;
// Tells removeErasedConnection that the projection is what went: it is then left out of the
// erasing, and the curve goes instead.
bool g_erasingProjection = false;
// Databases the reactor is attached to; it keeps a database from getting the reactor twice and
// lists where to remove it before deletion.
std::set<AcDbDatabase*> g_reactorDatabases;
// Set while the reactor itself puts an edited part back: closing the part
// notifies objectModified again, and re-opening it would snapshot the
// user's edit in place of the state to restore.
bool g_puttingBack = false;
// Arrows and texts erased on their own while the eraser still holds them
// open; they come back when it closes them (or at the end of the command).
std::vector<AcDbObjectId> g_erasedAnnotations;

class PuttingBack {
 public:
  // The former value is kept, so an inner guard that ends does not lift the protection of an outer
  // one.
  PuttingBack() : previous_(g_puttingBack) { g_puttingBack = true; }
  ~PuttingBack() { g_puttingBack = previous_; }
  PuttingBack(const PuttingBack&) = delete;
  PuttingBack& operator=(const PuttingBack&) = delete;

 private:
  const bool previous_;
};

// Clears pointMoveInProgress on every way out of objectModified.
struct MoveInProgress {
  MoveInProgress() { g_settings.pointMoveInProgress = 1; }
  ~MoveInProgress() { g_settings.pointMoveInProgress = 0; }
};

CSlopeModel* model() { return currentModel(); }

std::string lockedLayerText() {
  std::string text;
  return errText(text, kErrOnLockedLayer);
}

// Notifications hand out const objects, so the entity is opened a second time through its id. The
// result is null when the type differs or the open fails; otherwise the caller must close it.
template <class T>
T* reopen(const AcDbObject* object) {
  T* typed = T::cast(object);
  if (!typed) return nullptr;
  AcDbObject* writable = nullptr;
  if (acdbOpenObject(writable, object->objectId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  T* result = T::cast(writable);
  // Closed here because the caller gets null and could not do it.
  if (!result) writable->close();
  return result;
}

void snapshotArc(const AcDbArc* arc) {
  g_snapshot.arcCenter = arc->center();
  g_snapshot.arcNormal = arc->normal();
  g_snapshot.arcRadius = arc->radius();
  g_snapshot.arcStart = arc->startAngle();
  g_snapshot.arcEnd = arc->endAngle();
}

void restoreArc(AcDbArc* arc) {
  // The angles are measured in the plane the normal defines, so the normal has to be put back
  // along with them.
  arc->setNormal(g_snapshot.arcNormal);
  arc->setCenter(g_snapshot.arcCenter);
  arc->setRadius(g_snapshot.arcRadius);
  arc->setStartAngle(g_snapshot.arcStart);
  arc->setEndAngle(g_snapshot.arcEnd);
}

void snapshotText(const AcDbText* text, AcGePoint3d& position, AcGePoint3d& alignment, double& rotation) {
  position = text->position();
  // Both points are kept because justified text is placed by its alignment point and not by its
  // position.
  alignment = text->alignmentPoint();
  rotation = text->rotation();
}

void restoreText(const AcDbObject* object, const AcGePoint3d& position, const AcGePoint3d& alignment,
                 double rotation) {
  AcDbText* text = reopen<AcDbText>(object);
  if (!text) return;
  text->setPosition(position);
  text->setAlignmentPoint(alignment);
  text->setRotation(rotation);
  text->close();
}

CSlopePoint* pointOfAttribute(const AcDbAttribute* attribute) {
  // An attribute is owned by its block reference, and that block's id identifies the point.
  CSlopeModel* m = model();
  return m ? m->findPointByBlockId(attribute->ownerId()) : nullptr;
}

void destroyPointRecord(CSlopePoint* point) {
  // The globals and the pick run let go of the record first, so none of them is left pointing at a
  // deleted point.
  forgetPoint(point);
  if (CSlopeModel* m = model()) m->destroyPoint(point);
}

void destroyConnectionRecord(CSlopeConnection* connection) {
  forgetRunConnection(connection);
  if (CSlopeModel* m = model()) m->destroyConnection(connection);
}

// The slope arrow and the two texts of a connection cannot be erased on their own.
bool isConnectionAnnotation(AcDbObjectId id) {
  CSlopeModel* m = model();
  std::string role;
  return m && m->findConnectionByEntity(id, role) >= 0 && (role == "A" || role == "S" || role == "D");
}

// Unerases an annotation erased on its own; false when none is waiting
// under this id. One whose connection left the model meanwhile stays erased.
bool bringBackErasedAnnotation(AcDbObjectId id) {
  const auto waiting = std::find(g_erasedAnnotations.begin(), g_erasedAnnotations.end(), id);
  if (waiting == g_erasedAnnotations.end()) return false;
  // Taken off the list before the object is touched, so one entry leads to one attempt.
  g_erasedAnnotations.erase(waiting);
  // Still true, since the id was waiting and the caller has nothing more to do with this
  // notification.
  if (!isConnectionAnnotation(id)) return true;
  const PuttingBack guard;
  AcDbObject* back = nullptr;
  // The last argument allows opening an erased object, which an ordinary open refuses.
  if (acdbOpenObject(back, id, AcDb::kForWrite, true) == Acad::eOk) {
    if (back->isErased()) back->erase(false);
    back->close();
  }
  return true;
}

}  // namespace

CDbReactor* g_dbReactor = nullptr;
CEdReactor* g_edReactor = nullptr;
CDocManReactor* g_docManReactor = nullptr;
// While set, changes to blocks, lines, arcs, texts and arrows pass through objectModified without
// effect, and erasures are ignored.
bool g_reactorsSuspended = false;
// While set, attribute changes are neither recorded nor evaluated, so texts written by the module
// do not count as moved by the user.
bool g_writingPointTexts = false;
// While set, objectModified puts nothing back, apart from erased annotations, and follows no block
// move; commandEnded writes the model and clears it.
bool g_modelChangedInCommand = false;
// Set by modifiedPointBlock together with g_movedPoint; commandEnded then redraws that point and
// clears both.
bool g_pointMovePending = false;
CSlopePoint* g_movedPoint = nullptr;
CSlopePoint* g_reactorPoint = nullptr;
int g_hostRelease16_2 = 1;

class CDbReactor : public AcDbDatabaseReactor {
 public:
  void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* object) override;
  void objectModified(const AcDbDatabase*, const AcDbObject* object) override;
  void objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) override;
  // Off while eraseDependents runs, so the erasures it makes do not start further rounds.
  bool m_enabled = true;

 private:
  void modifiedPointBlock(const AcDbBlockReference* reference, CSlopePoint* point);
  void modifiedAttribute(const AcDbAttribute* attribute);
};

class CEdReactor : public AcEditorReactor {
 public:
  void commandEnded(const char* command) override;
  void beginSave(AcDbDatabase* database, const char*) override;
};

class CDocManReactor : public AcApDocManagerReactor {
 public:
  void documentCreated(AcApDocument* document) override { getDocData(document); }
  void documentToBeDestroyed(AcApDocument* document) override { g_docDataList.remove(document); }
  void documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode, AcAp::DocLockMode,
                               const char*) override {}
  void documentActivated(AcApDocument* document) override {
    attachReactors(document ? document->database() : nullptr);
    getDocData(document);
    readSessionSettings();
    // Only an empty model is read from the drawing; one that already holds points is kept as it
    // is.
    if (CSlopeModel* m = model(); m && m->m_points.empty()) m->rebuildModel();
  }
};

void CDbReactor::objectOpenedForModify(const AcDbDatabase*, const AcDbObject* object) {
  CSlopeModel* m = model();
  // Undo replays former states, which are no user edits, and recording during a put-back would
  // replace the very state being restored.
  if (!m || object->isUndoing() || g_puttingBack) return;
  if (auto* attribute = AcDbAttribute::cast(object);
      attribute && g_settings.KeepTextPos && !g_writingPointTexts) {
    if (CSlopePoint* point = pointOfAttribute(attribute)) {
      g_reactorPoint = point;
      const std::string tag = attribute->tag();
      const int index = tag == "height" ? 0 : (tag == "name" ? 1 : -1);
      if (index >= 0) {
        (index == 0 ? g_heightAttributeOpened : g_nameAttributeOpened) = true;
        // The point takes over where the text stands before the edit; modifiedAttribute later
        // compares the attribute with this position.
        point->setTextPosition(index, attribute->position());
        point->setTextRotation(index, attribute->rotation());
        point->setTextHeight(index, attribute->height());
      }
    }
  }
  const AcDbObjectId id = object->objectId();
  std::string role;
  const int index = m->findConnectionByEntity(id, role);
  if (index >= 0) {
    CSlopeConnection* c = m->m_connections[static_cast<std::size_t>(index)];
    if (role == "L") {
      if (auto* line = AcDbLine::cast(object)) {
        g_snapshot.lineStart = c->m_prevStart = line->startPoint();
        g_snapshot.lineEnd = c->m_prevEnd = line->endPoint();
      }
      return;
    }
    if (role == "ARC") {
      AcGePoint3d start, end, middle;
      if (auto* arc = AcDbArc::cast(object)) {
        snapshotArc(arc);
        arcCurvePoints(arc, start, end, middle);
      } else if (auto* poly = AcDb3dPolyline::cast(object)) {
        g_snapshot.curveVertices.clear();
        collectPolylineVertices(poly, g_snapshot.curveVertices);
        if (arcCurvePoints(g_snapshot.curveVertices, start, end, middle)) {
          AcGeCircArc3d through;
          // Replaces the middle by the point halfway along the arc. With the start at parameter 0,
          // an end at 1.2 gives a middle at 0.6. If no arc goes through the three points, the
          // middle found before stays.
          if (arcThrough(through, start, middle, end)) middle = through.evalPoint(through.paramOf(end) * 0.5);
        }
      }
      c->m_prevStart = start;
      c->m_prevEnd = end;
      c->m_prevMiddle = middle;
    }
    // The connection's own curve has been recorded by now even during suspension. Annotations and
    // projection curves are not, so the module's own redrawing leaves their snapshots alone.
    if (g_reactorsSuspended) return;
    if (role == "S") {
      if (auto* text = AcDbText::cast(object))
        snapshotText(text, g_snapshot.slopeTextPosition, g_snapshot.slopeTextAlignment,
                     g_snapshot.slopeTextRotation);
    } else if (role == "D") {
      if (auto* text = AcDbText::cast(object))
        snapshotText(text, g_snapshot.distanceTextPosition, g_snapshot.distanceTextAlignment,
                     g_snapshot.distanceTextRotation);
    } else if (role == "A") {
      g_snapshot.arrowVertices.clear();
      if (auto* arrow = AcDbPolyline::cast(object))
        for (unsigned i = 0; i < arrow->numVerts(); ++i) {
          AcGePoint2d p;
          arrow->getPointAt(i, p);
          g_snapshot.arrowVertices.push_back(p);
        }
    } else if (role == "CONN_PROJ") {
      if (auto* arc = AcDbArc::cast(object)) {
        snapshotArc(arc);
      } else if (auto* line = AcDbLine::cast(object)) {
        g_snapshot.lineStart = line->startPoint();
        g_snapshot.lineEnd = line->endPoint();
      }
    }
    return;
  }
  if (m->findPointByProjection(id, role) >= 0) {
    if (auto* reference = AcDbBlockReference::cast(object))
      g_snapshot.projectionBlockPosition = reference->position();
    return;
  }
  // Keeps pointBlockPosition at its value from before the user's move while modifiedPointBlock
  // works on the block.
  if (g_reactorsSuspended) return;
  if (auto* reference = AcDbBlockReference::cast(object); reference && m->findPointByBlockId(id))
    g_snapshot.pointBlockPosition = reference->position();
}

// Detects that a height or name text was moved, by comparing it with the position recorded at
// opening. It only sets flags and updates the point; the notification for the block decides what
// follows.
void CDbReactor::modifiedAttribute(const AcDbAttribute* attribute) {
  if (!g_settings.KeepTextPos) return;
  if (!g_attributeUpdatePending && !g_hostRelease16_2) return;
  g_attributeModified = true;
  CSlopePoint* point = pointOfAttribute(attribute);
  g_reactorPoint = point;
  if (!point) return;
  const std::string tag = attribute->tag();
  const int index = tag == "height" ? 0 : (tag == "name" ? 1 : -1);
  if (index < 0) return;
  bool& opened = index == 0 ? g_heightAttributeOpened : g_nameAttributeOpened;
  if (!attribute->position().isEqualTo(point->textPosition(index)) && opened) {
    // With g_hostRelease16_2 at 0 the keep flag is set at once; otherwise modifiedPointBlock sets
    // it, once it knows that the block itself stayed in place.
    if (!g_hostRelease16_2) (index == 0 ? point->m_keepHeightPos : point->m_keepNamePos) = true;
    (index == 0 ? g_heightTextMoved : g_nameTextMoved) = true;
    point->setTextPosition(index, attribute->position());
    g_attributeUpdatePending = false;
  }
  // Each opening allows one comparison; the next needs a new one.
  opened = false;
}

// Tells two edits apart. If the block still stands at its point and an attribute changed, the user
// moved a text, and only keep flags may be needed. Otherwise the block's position is applied to
// the point.
void CDbReactor::modifiedPointBlock(const AcDbBlockReference* reference, CSlopePoint* point) {
  g_reactorPoint = point;
  // Texts the host reported moved along with the block stand where it put
  // them; texts it did not report follow the point by the block's move.
  const bool textsFollowed = g_heightTextMoved || g_nameTextMoved;
  if (reference->position().isEqualTo(point->position()) && (g_attributeModified || !g_hostRelease16_2)) {
    g_attributeUpdatePending = true;
    if (g_settings.KeepTextPos && g_hostRelease16_2) {
      if (g_heightTextMoved) point->m_keepHeightPos = true;
      if (g_nameTextMoved) point->m_keepNamePos = true;
      g_nameTextMoved = g_heightTextMoved = g_attributeModified = false;
      // Texts alone were moved, so the point and its connections need no new geometry.
      return;
    }
  }
  // The flags were read above and are cleared before the early return below, so they cannot reach
  // the next edit.
  g_nameTextMoved = g_heightTextMoved = g_attributeModified = false;
  g_reactorsSuspended = true;
  if (areModuleLayersUnlocked() == 0) {
    showErrorBox(lockedLayerText());
    // Every way out has to lift the suspension, or later edits would be ignored.
    g_reactorsSuspended = false;
    return;
  }
  g_movedPoint = point;
  point->m_userMove = textsFollowed;
  if (!point->applyPosition(reference->position())) {
    // The point refused the position, so the block goes back to where it stood when opened. The
    // suspension is still on, so this write is not taken for another move.
    if (AcDbBlockReference* back = reopen<AcDbBlockReference>(reference)) {
      back->setPosition(g_snapshot.pointBlockPosition);
      back->close();
    }
  }
  // Only the position is settled here; the block reference is updated when the command has ended.
  g_pointMovePending = true;
  g_reactorsSuspended = false;
}

void CDbReactor::objectModified(const AcDbDatabase*, const AcDbObject* object) {
  CSlopeModel* m = model();
  if (!m || object->isUndoing() || g_puttingBack) return;
  // Comes first, because the eraser closing an annotation shows up here, and the object must not
  // be handled as an ordinary edit as well.
  if (bringBackErasedAnnotation(object->objectId())) return;
  if (auto* attribute = AcDbAttribute::cast(object)) {
    // Attributes are dealt with before the suspension test; g_writingPointTexts alone decides
    // whether they count.
    if (!g_writingPointTexts) modifiedAttribute(attribute);
    return;
  }
  if (g_modelChangedInCommand || g_reactorsSuspended) return;
  const MoveInProgress moving;
  const AcDbObjectId id = object->objectId();
  if (auto* reference = AcDbBlockReference::cast(object)) {
    if (CSlopePoint* point = m->findPointByBlockId(id)) {
      modifiedPointBlock(reference, point);
      return;
    }
  }
  std::string role;
  const int index = m->findConnectionByEntity(id, role);
  if (index >= 0) {
    CSlopeConnection* c = m->m_connections[static_cast<std::size_t>(index)];
    // Covers all the branches below, since each close in them notifies this method again.
    const PuttingBack guard;
    if (role == "L") {
      if (AcDbLine* line = reopen<AcDbLine>(object)) {
        line->setStartPoint(g_snapshot.lineStart);
        line->setEndPoint(g_snapshot.lineEnd);
        line->close();
      }
    } else if (role == "S" || role == "D") {
      const bool slope = role == "S";
      // With the setting on, the text stays where the user put it and the connection remembers
      // that; with it off, the snapshot is written back.
      if (g_settings.KeepTextPos) {
        (slope ? c->m_keepSlopeTextPos : c->m_keepDistanceTextPos) = true;
      } else if (slope) {
        restoreText(object, g_snapshot.slopeTextPosition, g_snapshot.slopeTextAlignment,
                    g_snapshot.slopeTextRotation);
      } else {
        restoreText(object, g_snapshot.distanceTextPosition, g_snapshot.distanceTextAlignment,
                    g_snapshot.distanceTextRotation);
      }
    } else if (role == "A") {
      if (AcDbPolyline* arrow = reopen<AcDbPolyline>(object)) {
        // Bounded by both counts, as the edit may have added or removed vertices.
        for (unsigned i = 0; i < arrow->numVerts() && i < g_snapshot.arrowVertices.size(); ++i)
          arrow->setPointAt(i, g_snapshot.arrowVertices[i]);
        arrow->close();
      }
      g_snapshot.arrowVertices.clear();
    } else if (role == "ARC") {
      if (AcDbArc* arc = reopen<AcDbArc>(object)) {
        restoreArc(arc);
        // reopen gives null for another type, so the next branch can try the arc as a 3D polyline.
        arc->close();
      } else if (AcDb3dPolyline* poly = reopen<AcDb3dPolyline>(object)) {
        AcDbObjectIterator* it = poly->vertexIterator();
        std::size_t k = 0;
        for (; it && !it->done(); it->step()) {
          AcDb3dPolylineVertex* vertex = nullptr;
          if (acdbOpenObject(vertex, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
          // Control vertices are passed over without advancing k: in the order control, curve,
          // curve, the last two take snapshots 0 and 1.
          if (vertex->vertexType() != AcDb::k3dControlVertex && k < g_snapshot.curveVertices.size())
            vertex->setPosition(g_snapshot.curveVertices[k++]);
          vertex->close();
        }
        delete it;
        // Collected again after the restore, so the snapshot matches the polyline now in the
        // drawing.
        g_snapshot.curveVertices.clear();
        collectPolylineVertices(poly, g_snapshot.curveVertices);
        poly->close();
      }
    } else if (role == "CONN_PROJ") {
      if (AcDbArc* arc = reopen<AcDbArc>(object)) {
        restoreArc(arc);
        arc->close();
      } else if (AcDbLine* line = reopen<AcDbLine>(object)) {
        line->setStartPoint(g_snapshot.lineStart);
        line->setEndPoint(g_snapshot.lineEnd);
        line->close();
      }
    }
    return;
  }
  if (m->findPointByProjection(id, role) >= 0) {
    const PuttingBack guard;
    if (AcDbBlockReference* reference = reopen<AcDbBlockReference>(object)) {
      reference->setPosition(g_snapshot.projectionBlockPosition);
      reference->close();
    }
  }
}

// Removes what depended on the erased entity, then sees to arrows and texts, which may not go on
// their own. If the connection went too, isConnectionAnnotation no longer finds the id and the
// annotation stays erased.
void CDbReactor::objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) {
  if (object->isUndoing() || g_reactorsSuspended || g_puttingBack || !m_enabled || !model()) return;
  m_enabled = false;
  eraseDependents(object);
  m_enabled = true;
  const AcDbObjectId id = object->objectId();
  if (!erased || !isConnectionAnnotation(id)) return;
  // The eraser usually still holds the object open for write: then it is
  // brought back when the eraser closes it.
  const PuttingBack guard;
  AcDbObject* back = nullptr;
  if (acdbOpenObject(back, id, AcDb::kForWrite, true) == Acad::eOk) {
    back->erase(false);
    // If the open fails, the id waits in the list, once only, for objectModified or commandEnded.
    back->close();
  } else if (std::find(g_erasedAnnotations.begin(), g_erasedAnnotations.end(), id) ==
             g_erasedAnnotations.end()) {
    g_erasedAnnotations.push_back(id);
  }
}

// Works from a block reference to its point and connections, or from a curve to its connection.
// False means that nothing in the model matched or that a step failed; entities of other types
// give true.
bool eraseDependents(const AcDbObject* object) {
  CSlopeModel* m = model();
  if (!m) return false;
  const AcDbObjectId id = object->objectId();
  if (AcDbBlockReference::cast(object)) {
    CSlopePoint* point = m->findPointByBlockId(id);
    std::string role;
    const bool isProjection = !point && m->findPointByProjection(id, role) >= 0;
    if (isProjection) point = m->m_points[static_cast<std::size_t>(m->findPointByProjection(id, role))];
    if (!point) return false;
    if (isProjection) {
      // A point block and its projection go together, whichever was erased first. If the block
      // cannot be erased, the records stay untouched.
      if (!eraseEntity(point->blockId())) return false;
    } else {
      eraseEntity(point->projectionId());
    }
    if (point->m_connections.empty()) {
      destroyPointRecord(point);
      return true;
    }
    // Ids are copied because each removal shortens the point's connection list, and the last one
    // can destroy the point itself.
    std::vector<AcDbObjectId> curves;
    for (CSlopeConnection* c : point->m_connections) curves.push_back(c->curveId());
    const AcDbObjectId block = point->blockId();
    for (AcDbObjectId curve : curves)
      if (!removeErasedConnection(curve, block)) return false;
    return true;
  }
  if (AcDbLine::cast(object) || AcDbArc::cast(object) || AcDb3dPolyline::cast(object)) {
    // Gathered first, because removing a connection changes the list being walked.
    std::vector<CSlopeConnection*> projected;
    for (CSlopeConnection* c : m->m_connections)
      if (c->m_projectionId == id) projected.push_back(c);
    for (CSlopeConnection* c : projected) {
      g_erasingProjection = true;
      const bool done =
          removeErasedConnection(c->m_lineId.isNull() ? c->m_arcId : c->m_lineId, AcDbObjectId());
      g_erasingProjection = false;
      if (!done) return false;
    }
    if (!projected.empty()) return true;
    // The curve is no projection, so it may be a connection's own line or arc; for a foreign curve
    // the call finds nothing and returns false.
    return removeErasedConnection(id, AcDbObjectId());
  }
  return true;
}

// Takes one connection out of the model with its remaining entities. A null pointBlockId means a
// curve or projection was erased; otherwise it names the block of the point that is going. The
// links are cut before the record is destroyed.
bool removeErasedConnection(AcDbObjectId curveId, AcDbObjectId pointBlockId) {
  CSlopeModel* m = model();
  if (!m || curveId.isNull()) return false;
  CSlopeConnection* c = nullptr;
  for (CSlopeConnection* k : m->m_connections)
    if (k->m_lineId == curveId || k->m_arcId == curveId) {
      c = k;
      break;
    }
  if (!c) return false;
  for (CSlopePoint* p : c->m_points) std::erase(p->m_connections, c);
  const std::size_t n = c->m_points.size();
  std::vector<CSlopePoint*> freed;
  for (std::size_t k = 0; k < n; ++k) {
    CSlopePoint* p = c->m_points[k];
    // Pairs each point with the one at the opposite end: with two points, index 0 loses its
    // neighbour 1 and index 1 loses its neighbour 0.
    removeFirst(p->m_adjacent, c->m_points[n - 1 - k]);
    // With DeleteFreePts at 1, a point left without neighbours goes too, but only further down,
    // after the connection no longer refers to it.
    if (p->m_adjacent.empty() && g_settings.DeleteFreePts == 1) freed.push_back(p);
  }
  std::vector<AcDbObjectId> doomed = {c->m_arrowId, c->m_slopeTextId, c->m_distanceTextId};
  if (!g_erasingProjection) doomed.push_back(c->m_projectionId);
  // The curve goes too when its projection or its end point went: left
  // behind it would be a line the module no longer knows.
  if (g_erasingProjection || !pointBlockId.isNull()) {
    doomed.push_back(c->m_lineId);
    doomed.push_back(c->m_arcId);
  }
  for (AcDbObjectId id : doomed)
    if (isLiveEntity(id)) eraseEntity(id);
  c->m_points.clear();
  if (!pointBlockId.isNull() && isLiveEntity(pointBlockId)) eraseEntity(pointBlockId);
  destroyConnectionRecord(c);
  for (CSlopePoint* p : freed) {
    // The point being erased is left to the block below, which also checks its remaining
    // connections.
    if (p->blockId() == pointBlockId) continue;
    if (isLiveEntity(p->blockId())) eraseEntity(p->blockId());
    if (isLiveEntity(p->projectionId())) eraseEntity(p->projectionId());
    destroyPointRecord(p);
  }
  if (!pointBlockId.isNull()) {
    CSlopePoint* point = m->findPointByBlockId(pointBlockId);
    // Called for each of three connections, this destroys the point only at the third, when its
    // list is empty.
    if (point && point->m_connections.empty()) destroyPointRecord(point);
  }
  return true;
}

void CEdReactor::commandEnded(const char* command) {
  const std::string name = command ? command : "";
  // Walks a copy, because each call takes its entry out of the original list.
  for (const AcDbObjectId id : std::vector<AcDbObjectId>(g_erasedAnnotations)) bringBackErasedAnnotation(id);
  if (g_pointMovePending) {
    g_reactorsSuspended = true;
    AcApDocument* doc = acDocManager->curDocument();
    if (doc) acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true);
    if (areModuleLayersUnlocked() == 0) {
      showErrorBox(lockedLayerText());
    } else if (g_movedPoint) {
      g_movedPoint->m_updateInPlace = true;
      g_movedPoint->updateBlockReference(nullptr);
      g_movedPoint->m_updateInPlace = false;
      g_movedPoint = nullptr;
    }
    if (doc) acDocManager->unlockDocument(doc);
    g_pointMovePending = false;
    g_reactorsSuspended = false;
  }
  CSlopeModel* m = model();
  if (g_modelChangedInCommand) {
    if (m) m->writeModelXData();
    g_modelChangedInCommand = false;
  }
  // Changes made by undoing were ignored by the database reactor, so the model no longer matches
  // the drawing and is built anew from it.
  if (m && (name == "UNDO" || name == "REDO" || name == "MREDO")) {
    // Outside pointers to the points are dropped before clear takes the records away.
    for (CSlopePoint* point : m->m_points) forgetPoint(point);
    m->clear();
    m->rebuildModel();
  }
}

// Every save writes the model first, so links and keep flags changed since
// the last write reach the file whichever command or program saves.
void CEdReactor::beginSave(AcDbDatabase* database, const char*) {
  CSlopeModel* m = model();
  if (!m || (database && database != workingDatabase())) return;
  // The working database has no reactor while the model is written, so the write is not reported
  // as an edit. Afterwards attachReactors adds it again and creates a new editor reactor.
  detachReactors(nullptr, false);
  m->writeModelXData();
  attachReactors(nullptr);
}

// May be called repeatedly: the reactors are created only when absent, and a database already in
// the set is not given the reactor twice. A null database stands for the working one.
bool attachReactors(AcDbDatabase* database) {
  if (!g_dbReactor) g_dbReactor = new CDbReactor;
  AcDbDatabase* db = database ? database : workingDatabase();
  if (db && !g_reactorDatabases.count(db)) {
    db->addReactor(g_dbReactor);
    g_reactorDatabases.insert(db);
  }
  if (!g_edReactor) {
    g_edReactor = new CEdReactor;
    acedEditor->addReactor(g_edReactor);
  }
  return true;
}

// Without deleteDatabaseReactor only the one database is released and the reactor object stays for
// a later attach. The editor reactor is removed and deleted either way.
bool detachReactors(AcDbDatabase* database, bool deleteDatabaseReactor) {
  AcDbDatabase* db = database ? database : workingDatabase();
  if (g_dbReactor && db && g_reactorDatabases.erase(db)) db->removeReactor(g_dbReactor);
  if (deleteDatabaseReactor && g_dbReactor) {
    // The reactor leaves every database it was added to before it goes.
    for (AcDbDatabase* other : g_reactorDatabases) other->removeReactor(g_dbReactor);
    g_reactorDatabases.clear();
    delete g_dbReactor;
    g_dbReactor = nullptr;
  }
  if (g_edReactor) {
    acedEditor->removeReactor(g_edReactor);
    delete g_edReactor;
    g_edReactor = nullptr;
  }
  return true;
}

bool createDocManReactor() {
  g_docManReactor = new CDocManReactor;
  acDocManager->addReactor(g_docManReactor);
  return true;
}

void unloadApplication() {
  // Goes first, since its callbacks use the document list that is cleared next.
  if (g_docManReactor) {
    acDocManager->removeReactor(g_docManReactor);
    delete g_docManReactor;
    g_docManReactor = nullptr;
  }
  g_docDataList.clear();
  deactivatePerpOsnap();
  deactivatePointOsnap();
  deactivateConnectionOsnap();
}

// Only compares addresses, and has to run before the record is deleted. A cleared g_movedPoint
// makes commandEnded skip the redraw.
void forgetPoint(const CSlopePoint* point) {
  if (g_movedPoint == point) g_movedPoint = nullptr;
  if (g_reactorPoint == point) g_reactorPoint = nullptr;
  forgetRunPoint(point);
}

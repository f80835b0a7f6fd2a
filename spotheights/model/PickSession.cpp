/*
 * Turns a position, picked by the user or given by a caller, into the model objects lying there,
 * and changes the network of points and connections to match. Both ways in store the position
 * first and then let resolve search the model, for a point and then for a connection. A caller
 * passes the results on to connectPoints, which splits the connection under the new point before
 * linking that point to the previous one. The session also holds the former PDMODE from its
 * constructor until restorePdmode.
 */
#include "spotheights/model/PickSession.h"

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PickJigs.h"
#include "spotheights/model/Reactors.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

int readPdmode() {
  resbuf value{};
  if (acedGetVar("PDMODE", &value) != RTNORM) return 0;
  // The value is read from the member its restype names, as a short or otherwise as a long.
  return value.restype == RTSHORT ? value.resval.rint : static_cast<int>(value.resval.rlong);
}

void writePdmode(int mode) {
  resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = static_cast<short>(mode);
  acedSetVar("PDMODE", &value);
}

}  // namespace

std::string previousKeywordCode() {
  std::string text;
  msgText(text, kMsgPrev);
  std::string code = "P";
  // Only the first upper-case ASCII letter counts: "preVious" gives "v", and a text without one
  // keeps the "P" and gives "p".
  for (char c : text)
    if (c >= 'A' && c <= 'Z') {
      code = std::string(1, c);
      break;
    }
  return ov::utf8Lower(code);
}

CPickSession::CPickSession(int displayMode) {
  if (g_settings.PointBlockName != "OVAX_SLO_POINT" || displayMode == -1) return;
  const int current = readPdmode();
  // Leaving here keeps m_savedPdmode at -1, so nothing is written back later.
  if (current == displayMode) return;
  m_savedPdmode = current;
  writePdmode(displayMode);
}

void CPickSession::restorePdmode() {
  if (m_savedPdmode == -1) return;
  writePdmode(m_savedPdmode);
  // Back to -1, so the destructor does not write the mode again after an explicit restore.
  m_savedPdmode = -1;
}

// Searches at m_lastPoint, which the caller must have set, and overwrites a result only on a hit;
// the caller clears the old ones. A hit on a point does not end the search, so a point and a
// connection can both be found.
void CPickSession::resolve(double polylineTolerance, CSlopePoint** found) {
  CSlopeModel* model = currentModel();
  if (!model) return;
  const AcGeTol& tol = g_settings.pointTolerance;
  const auto atPick = [&](const CSlopePoint* point) {
    const AcGePoint3d at = point->position();
    return mayLieOnSegment(at, at, m_lastPoint, tol.equalPoint(), false) && at.isEqualTo(m_lastPoint, tol);
  };
  if (CSlopePoint* point = model->m_points.findFirst(lookupBox(m_lastPoint, tol.equalPoint()), atPick)) {
    m_foundBlock = point->blockId();
    m_foundPoint = point;
    if (found) *found = point;
    // Connections of the found point are tied to this very record: in each, the last entry with
    // the same block id is pointed at it.
    for (CSlopeConnection* c : point->m_connections)
      for (auto it = c->m_points.rbegin(); it != c->m_points.rend(); ++it)
        if ((*it)->blockId() == m_foundBlock) {
          *it = point;
          break;
        }
  }
  // A straight connection's test fails outside its box; an arc is asked
  // wherever the pick is.
  const auto under = [&](const CSlopeConnection* c) {
    return connectionContains(c, m_lastPoint, polylineTolerance);
  };
  if (CSlopeConnection* c =
          model->m_connections.findFirst(lookupBox(m_lastPoint, AcGeContext::gTol.equalPoint()), under)) {
    // For an arc m_hitLine stays null; only m_connectionUnder tells of the hit.
    if (!c->isArc()) m_hitLine = c->m_lineId;
    m_connectionUnder = c;
  }
}

bool CPickSession::pickPoint(const char* prompt, CSlopePoint* moved) {
  m_foundBlock = m_hitLine = AcDbObjectId();
  m_connectionUnder = nullptr;
  acutPrintf("\n");
  // Bit 128 admits arbitrary typed text, which comes back as RTKWORD instead of a point.
  acedInitGet(128, nullptr);
  const std::string code = previousKeywordCode();
  for (;;) {
    if (moved) {
      AcGePoint3d dragged;
      CConnectionJig jig;
      m_status = jig.acquireFromAdjacentPoints(moved->blockId(), dragged, prompt);
      if (m_status == RTNORM) m_lastPoint = dragged;
    } else {
      ads_point picked = {0.0, 0.0, 0.0};
      m_status = acedGetPoint(nullptr, prompt, picked);
      if (m_status == RTNORM) {
        ads_point world = {0.0, 0.0, 0.0};
        // The pick is in the current UCS while the model works in world coordinates; if the
        // conversion fails, the raw coordinates are used.
        if (!acdbUcs2Wcs(picked, world, false)) std::copy(picked, picked + 3, world);
        m_lastPoint = AcGePoint3d(world[0], world[1], world[2]);
      }
    }
    if (m_status != RTNORM) {
      if (m_status == RTKWORD) {
        char typed[512] = {};
        acedGetInput(typed, sizeof typed);
        // The keyword ends the pick with false like a cancel does; the caller tells them apart by
        // previousRequested.
        if (ov::utf8EqualNoCase(typed, code)) m_previousRequested = true;
      }
      return false;
    }
    if (validatePointPosition(m_lastPoint, nullptr)) break;
    std::string text;
    showErrorBox(errText(text, kErrInvalidPoint));
    m_status = RTERROR;
  }
  m_foundPoint = nullptr;
  resolve(1e-5, nullptr);
  return true;
}

// The point argument works both ways: on a hit it is replaced by the existing point, otherwise a
// non-null one is moved to the position and loses its block reference.
bool CPickSession::locatePoint(CSlopePoint*& point, const AcGePoint3d& position) {
  m_foundBlock = m_hitLine = AcDbObjectId();
  m_connectionUnder = nullptr;
  m_lastPoint = position;
  CSlopePoint* found = nullptr;
  resolve(1e-4, &found);
  if (found) {
    point = found;
    return true;
  }
  if (point) {
    point->setPosition(position);
    point->clearBlockReference();
  }
  return false;
}

// Here p is the new point and q the previous one, which may be null. The created argument is
// written only when a connection is made, so the caller has to initialise it.
void connectPoints(CSlopePoint* p, CSlopePoint* q, CSlopeConnection* split, CSlopeConnection*& created,
                   const AcGePoint3d* arcMiddle) {
  p->updateBlockReference(nullptr);
  if (split) splitConnectionAt(p, split);
  CSlopeModel* model = currentModel();
  if (g_settings.ConnectPointsWithLines && q && model) {
    auto* k = new CSlopeConnection;
    created = k;
    k->setPoint(0, q->position());
    k->setPoint(1, p->position());
    if (arcMiddle) {
      k->setArc(true);
      k->setArcMidPoint(*arcMiddle);
    }
    k->updateDrawing();
    k->m_points = {q, p};
    model->m_connections.push_back(k);
    q->m_adjacent.push_back(p);
    p->m_adjacent.push_back(q);
    q->m_connections.push_back(k);
    p->m_connections.push_back(k);
  }
}

bool splitConnectionAt(CSlopePoint* p, CSlopeConnection* c) {
  CSlopeModel* model = currentModel();
  if (!model || c->m_points.size() < 2) return false;
  CSlopePoint* c0 = c->m_points[0];
  CSlopePoint* c1 = c->m_points[1];
  p->m_split = true;
  // Every entity of the old connection opens before the first is erased,
  // so a connection that cannot be split stays whole.
  std::vector<AcDbObjectId> parts = {c->m_arrowId, c->m_slopeTextId, c->m_distanceTextId};
  if (!c->m_projectionId.isNull()) parts.push_back(c->m_projectionId);
  if (!c->isArc()) parts.push_back(c->m_lineId);
  for (AcDbObjectId id : parts) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
    object->close();
  }
  AcGePoint3d P = p->position();
  AcDbObjectId firstCurve, secondCurve;
  if (c->isArc()) {
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, c->m_arcId, AcDb::kForWrite) == Acad::eOk) {
      AcGePoint3d S;
      if (auto* poly = AcDb3dPolyline::cast(curve)) {
        std::vector<AcGePoint3d> vertices;
        collectPolylineVertices(poly, vertices);
        if (!vertices.empty()) S = vertices.front();
      } else {
        curve->getStartPoint(S);
      }
      AcGeTol tol;
      tol.setEqualPoint(1e-8);
      // The curve may run against the connection. If c0 stands at the curve's end, the start piece
      // reaches from c1 to p and so belongs to the second half.
      const bool forward = c0->position().isEqualTo(S, tol);
      AcDbObjectId startPiece, endPiece;
      if (c->splitCurve(curve, P, startPiece, endPiece, g_settings.RiseArc)) {
        firstCurve = forward ? startPiece : endPiece;
        secondCurve = forward ? endPiece : startPiece;
        // The point, both halves and the closing applyPosition all use P as it stands after
        // splitCurve.
        p->setPosition(P);
      }
    }
  }
  for (AcDbObjectId id : parts) eraseEntity(id);
  const auto half = [&](CSlopePoint* from, CSlopePoint* to, const AcGePoint3d& a, const AcGePoint3d& b,
                        AcDbObjectId curve) {
    auto* k = new CSlopeConnection;
    k->setPoint(0, a);
    k->setPoint(1, b);
    if (c->isArc()) {
      k->setArc(true);
      k->m_arcId = curve;
    }
    k->updateDrawing();
    k->m_points = {from, to};
    model->m_connections.push_back(k);
    return k;
  };
  // Both halves keep the old direction, c0 to p and p to c1.
  CSlopeConnection* k1 = half(c0, p, c0->position(), P, firstCurve);
  CSlopeConnection* k2 = half(p, c1, P, c1->position(), secondCurve);
  p->m_adjacent.push_back(c0);
  p->m_adjacent.push_back(c1);
  p->m_connections.push_back(k1);
  p->m_connections.push_back(k2);
  const auto dropOld = [&](CSlopePoint* point) {
    for (auto it = point->m_connections.rbegin(); it != point->m_connections.rend(); ++it)
      if ((*it)->m_arrowId == c->m_arrowId) {
        // A reverse iterator's base lies one element further on, so stepping once before base()
        // erases the element just compared.
        point->m_connections.erase(std::next(it).base());
        break;
      }
  };
  dropOld(c0);
  dropOld(c1);
  c0->m_connections.push_back(k1);
  c1->m_connections.push_back(k2);
  removeLast(c0->m_adjacent, c1);
  removeLast(c1->m_adjacent, c0);
  c0->m_adjacent.push_back(p);
  c1->m_adjacent.push_back(p);
  // Destroyed only now, because half and dropOld still read the old connection and both end points
  // had to let go of it first.
  model->destroyConnection(c);
  p->applyPosition(P);
  return true;
}

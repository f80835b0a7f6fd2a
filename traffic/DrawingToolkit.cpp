/*
 * Reads and edits the working drawing through short opens: a function opens an object by its id,
 * uses it and closes it again, so callers hold ids, not pointers. New entities share one path,
 * appendToModelSpace, and a null id afterwards tells the creator that the entity is still its own
 * to delete. Picks loop in pickWithKeywords until an examiner takes an entity or the user ends.
 * tieCurveEnd and putBackEnds belong together: the first fills the list of old positions that the
 * second replays backwards. No state is kept here between calls.
 */
#include "traffic/DrawingToolkit.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "framework/HelpFile.h"
#include "framework/MsgBox.h"
#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Time.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// Null when there is no working drawing, so callers test the result before using it.
AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The open-for-write model space of the working drawing, or nullptr.
AcDbBlockTableRecord* openModelSpace() {
  AcDbDatabase* db = workingDb();
  if (!db) return nullptr;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  // The table serves only the lookup and is closed whether or not it succeeded; the record stays
  // open, and whoever asked for it must close it.
  table->close();
  return es == Acad::eOk ? space : nullptr;
}

// The first or last vertex object of a 2D or 3D polyline.
AcDbObjectId endVertex(AcDbObjectIterator* it, bool atEnd) {
  // Takes over the iterator and deletes it, so callers pass a fresh one. A polyline without
  // vertices gives the null id, which then fails to open in moveCurveEnd and leaves the polyline
  // as it was.
  if (!it) return AcDbObjectId();
  it->start(atEnd);
  const AcDbObjectId id = it->done() ? AcDbObjectId() : it->objectId();
  delete it;
  return id;
}

// The three polyline classes store vertices differently: a lightweight one answers by index, while
// the older 2D and 3D ones keep vertex objects that are opened one at a time. vertexPosition turns
// a 2D vertex into world coordinates; a 3D vertex already has them. A vertex that cannot be opened
// is left out, so the list can be shorter than the polyline.
std::vector<AcGePoint3d> polylineVertices(const AcDbCurve* curve) {
  std::vector<AcGePoint3d> out;
  if (const auto* pl = AcDbPolyline::cast(curve)) {
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint3d p;
      pl->getPointAt(i, p);
      out.push_back(p);
    }
  } else if (const auto* p2 = AcDb2dPolyline::cast(curve)) {
    AcDbObjectIterator* it = p2->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
      AcDb2dVertex* v = nullptr;
      if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      out.push_back(p2->vertexPosition(*v));
      v->close();
    }
    delete it;
  } else if (const auto* p3 = AcDb3dPolyline::cast(curve)) {
    AcDbObjectIterator* it = p3->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
      AcDb3dPolylineVertex* v = nullptr;
      if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      out.push_back(v->position());
      v->close();
    }
    delete it;
  }
  return out;
}

// A line's two ends or a polyline's vertices in world coordinates, as
// drawn (heights kept); empty for any other kind.
std::vector<AcGePoint3d> edgeVertices(const AcDbCurve* curve) {
  if (const auto* line = AcDbLine::cast(curve)) return {line->startPoint(), line->endPoint()};
  return polylineVertices(curve);
}

// Why a picked polyline is refused: 0 accepted, 1 arcs, 2 wrong type, -1 not an edge at all.
int edgeRefusal(AcDbEntity* entity) {
  if (AcDbLine::cast(entity)) return 0;
  if (auto* pl = AcDbPolyline::cast(entity)) return pl->hasBulges() ? 1 : 0;
  if (auto* p3 = AcDb3dPolyline::cast(entity)) return p3->polyType() == AcDb::k3dSimplePoly ? 0 : 2;
  if (auto* p2 = AcDb2dPolyline::cast(entity)) {
    if (p2->polyType() != AcDb::k2dSimplePoly) return 2;
    // A 2D polyline holds its bulges in its vertex objects, so they are walked until the first one
    // that is not 0. Curve-fitted and splined types have been turned away before this.
    AcDbObjectIterator* it = p2->vertexIterator();
    int refusal = 0;
    for (it->start(); !it->done() && refusal == 0; it->step()) {
      AcDb2dVertex* v = nullptr;
      if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      if (v->bulge() != 0.0) refusal = 1;
      v->close();
    }
    delete it;
    return refusal;
  }
  return -1;
}

// The text goes in as an argument of %s, not as the format, so a percent sign in a translation
// prints as it is.
void reportRefusal(const char* key) {
  acutPrintf("\n%s\n", tx(key).c_str());
  msgBoxInfo(tx(key));
}

}  // namespace

void appendToModelSpace(AcDbObjectId& id, AcDbEntity* entity) {
  id = AcDbObjectId();
  AcDbBlockTableRecord* space = openModelSpace();
  if (!space) return;
  space->appendAcDbEntity(id, entity);
  space->close();
}

// Only x and y are used, so the heights of the points are dropped. The bulge at index i shapes the
// segment that leaves vertex i, and missing bulges count as 0, a straight segment. Points (0,0)
// and (10,0) with bulges {1} and closed true give a half circle of radius 5 and a straight way
// back.
void addLwPolyline(AcDbObjectId& id, const std::vector<AcGePoint3d>& points,
                   const std::vector<double>& bulges, bool closed) {
  auto* pl = new AcDbPolyline(static_cast<unsigned>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(points[i].x, points[i].y),
                    i < bulges.size() ? bulges[i] : 0.0, -1.0, -1.0);
  pl->setClosed(closed);
  appendToModelSpace(id, pl);
  // After a successful append the database owns the entity, which must then be closed and not
  // deleted; with a null id nobody else owns it, and it is deleted here. The other creators below
  // end the same way.
  if (id.isNull())
    delete pl;
  else
    pl->close();
}

bool drawLineByTwoPoints(AcDbObjectId& id, const char* prompt1, const char* prompt2) {
  ads_point first, second;
  acutPrintf("\n");
  if (acedGetPoint(nullptr, prompt1, first) != RTNORM) return false;
  acutPrintf("\n");
  // The first point is the base of the second prompt, so the cursor drags a line from it.
  if (acedGetPoint(first, prompt2, second) != RTNORM) return false;
  auto* line =
      new AcDbLine(AcGePoint3d(first[0], first[1], first[2]), AcGePoint3d(second[0], second[1], second[2]));
  appendToModelSpace(id, line);
  if (id.isNull())
    delete line;
  else
    line->close();
  acutPrintf("\n");
  return true;
}

// Each pair runs inwards from its end: p0 to p1 at the start, p2 to p3 at the end. With just two
// vertices the pairs overlap: a line from (0,0) to (10,0) gives p0 and p3 = (0,0), p1 and p2 =
// (10,0). The four points are written only when the result is true.
bool getEndSegments(AcGePoint3d& p0, AcGePoint3d& p1, AcGePoint3d& p2, AcGePoint3d& p3, AcDbObjectId id) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool polyline =
      AcDbPolyline::cast(curve) || AcDb2dPolyline::cast(curve) || AcDb3dPolyline::cast(curve);
  if (polyline && curve->isClosed()) {
    // Closed before the box appears, so that the curve is not held open while the user reads it.
    curve->close();
    msgBox(tx(key::MsgClosedPline) + "\n" + tx(key::MsgCannotProcess), MB_ICONWARNING);
    return false;
  }
  const std::vector<AcGePoint3d> v = edgeVertices(curve);
  curve->close();
  if (v.size() < 2) return false;
  p0 = v[0];
  p1 = v[1];
  p2 = v[v.size() - 1];
  p3 = v[v.size() - 2];
  return true;
}

bool getCircleOrArc(double& radius, AcGePoint3d& centre, AcDbObjectId id) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  if (const auto* circle = AcDbCircle::cast(curve)) {
    centre = circle->center();
    radius = circle->radius();
  } else if (const auto* arc = AcDbArc::cast(curve)) {
    centre = arc->center();
    radius = arc->radius();
  } else {
    ok = false;
  }
  curve->close();
  // Runs for a refused curve too: then radius, x and y keep the caller's values, but z becomes 0.
  centre.z = 0.0;
  return ok;
}

void moveCurveEnd(const AcGePoint3d& point, AcDbObjectId id, bool atEnd) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  if (auto* line = AcDbLine::cast(entity)) {
    if (atEnd)
      line->setEndPoint(point);
    else
      line->setStartPoint(point);
  } else if (auto* pl = AcDbPolyline::cast(entity)) {
    // A lightweight polyline stores 2D points in the plane of its normal, so the world point is
    // converted first, and its elevation does not change. If the conversion fails the vertex is
    // not moved.
    AcGePoint2d p;
    if (pl->numVerts() > 0 && wcsToEcsPoint(p, point, pl->normal()))
      pl->setPointAt(atEnd ? pl->numVerts() - 1 : 0, p);
  } else if (auto* p2 = AcDb2dPolyline::cast(entity)) {
    AcDb2dVertex* v = nullptr;
    if (acdbOpenObject(v, endVertex(p2->vertexIterator(), atEnd), AcDb::kForWrite) == Acad::eOk) {
      v->setPosition(point);
      v->close();
    }
  } else if (auto* p3 = AcDb3dPolyline::cast(entity)) {
    AcDb3dPolylineVertex* v = nullptr;
    if (acdbOpenObject(v, endVertex(p3->vertexIterator(), atEnd), AcDb::kForWrite) == Acad::eOk) {
      v->setPosition(point);
      v->close();
    }
  }
  entity->close();
}

bool tieCurveEnd(std::vector<MovedEnd>& moved, const AcGePoint3d& point, AcDbObjectId id, bool atEnd) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
  const std::vector<AcGePoint3d> v = edgeVertices(curve);
  // The read open has to end here, because moveCurveEnd opens the same object for writing.
  curve->close();
  if (v.size() < 2) return false;
  const AcGePoint3d& end = atEnd ? v[v.size() - 1] : v[0];
  // The old position is noted before the move. The neighbouring vertex and the old end span the
  // line from which onLineAbove takes the new height, so an edge climbing from 10 to 12 that is
  // cut at half its length ends at 11.
  moved.push_back({id, atEnd, end});
  moveCurveEnd(onLineAbove(point, atEnd ? v[v.size() - 2] : v[1], end), id, atEnd);
  return true;
}

// Backwards matters when one end was moved twice. An end at x = 0 moved to 5 and then to 8 left
// the notes 0 and 5; replayed in reverse it goes to 5 and then to 0, while forwards it would stop
// at 5.
void putBackEnds(const std::vector<MovedEnd>& moved) {
  for (auto end = moved.rbegin(); end != moved.rend(); ++end)
    moveCurveEnd(end->before, end->edge, end->atEnd);
}

void eraseEntity(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  if (auto* group = AcDbGroup::cast(object)) group->clear();
  object->erase();
  object->close();
}

// An id that no longer opens, such as that of an object already erased, is passed over, so the
// list may hold duplicates.
void eraseEntities(const std::vector<AcDbObjectId>& ids) {
  for (AcDbObjectId id : ids) eraseEntity(id);
}

bool pickWithKeywords(AcDbObjectId& id, const std::string& helpTitle, const char* helpSection,
                      const char* helpKey, bool feedBeforeMiss, const PickExaminer& examine) {
  // The same three texts serve as the keyword list, separated by spaces, and as the prompt,
  // separated by slashes. A keyword text must therefore contain no space, or it would count as two
  // keywords.
  const std::string keywords = tx(key::Cmd2Points) + " " + tx(key::CmdHelp) + " " + tx(key::CmdEnd);
  const std::string prompt =
      "[" + tx(key::Cmd2Points) + "/" + tx(key::CmdHelp) + "/" + tx(key::CmdEnd) + "]:";
  // The verdict on an entity, reported when it is a refusal.
  const auto judge = [&](AcDbObjectId candidate, const AcGePoint3d& at) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, candidate, AcDb::kForRead) != Acad::eOk) return PickVerdict::Ignore;
    const PickVerdict verdict = examine(entity, at);
    // Closed before a refusal is reported, since the report waits in a message box. Ignore has no
    // message; the prompt just comes back.
    entity->close();
    if (verdict == PickVerdict::Bulged) reportRefusal(key::MsgBulgedPlineSelected);
    if (verdict == PickVerdict::WrongType) reportRefusal(key::MsgNoSimplePlineSelected);
    return verdict;
  };
  for (;;) {
    // Keywords hold for the next input call only, so they are set again in every round.
    acedInitGet(0, keywords.c_str());
    acutPrintf("\n%s\n", tx(key::MsgSelectLineOrPline).c_str());
    ads_name name;
    ads_point picked;
    const int answer = acedEntSel(prompt.c_str(), name, picked);
    if (answer == RTKWORD) {
      char word[133] = {};
      acedGetInput(word, sizeof word);
      if (tx(key::Cmd2Points) == word) {
        AcDbObjectId lineId;
        if (drawLineByTwoPoints(lineId, tx(key::MsgPickPoint1).c_str(), tx(key::MsgPickPoint2).c_str())) {
          // The examiner sees the new line as well, with the origin in place of a picked point,
          // but its verdict does not decide whether the line is taken.
          judge(lineId, AcGePoint3d());
          id = lineId;
          return true;
        }
        acutPrintf("\n%s\n", tx(key::ErrLineCreationFailure).c_str());
      } else if (tx(key::CmdHelp) == word) {
        cHelpFile::ShowTopic(helpTitle, helpSection, helpKey);
      } else if (tx(key::CmdEnd) == word) {
        return false;
      }
      continue;
    }
    // A miss repeats the prompt. Any other answer that is not RTNORM, such as a cancel, ends the
    // pick with false and leaves id untouched.
    if (answer == RTERROR) {
      acutPrintf(feedBeforeMiss ? "\n%s" : "%s\n", tx(key::ErrIncorrectElementSelected).c_str());
      continue;
    }
    if (answer != RTNORM) return false;
    AcDbObjectId pickedId;
    if (acdbGetObjectId(pickedId, name) != Acad::eOk) continue;
    if (judge(pickedId, AcGePoint3d(picked[0], picked[1], picked[2])) == PickVerdict::Take) {
      id = pickedId;
      return true;
    }
  }
}

// Translates the codes of edgeRefusal into verdicts. An entity that is no edge, such as a circle,
// gives -1 and so Ignore, which asks again without a message.
bool selectReferenceLine(AcDbObjectId& id, const char* helpSection, const char* helpKey) {
  return pickWithKeywords(id, trafficContext().ModuleTitle(), helpSection, helpKey, false,
                          [](AcDbEntity* entity, const AcGePoint3d&) {
                            switch (edgeRefusal(entity)) {
                              case 0:
                                return PickVerdict::Take;
                              case 1:
                                return PickVerdict::Bulged;
                              case 2:
                                return PickVerdict::WrongType;
                              default:
                                return PickVerdict::Ignore;
                            }
                          });
}

void addTextAlongLine(AcDbObjectId& id, const AcGePoint3d& p, const AcGePoint3d& q, double height,
                      const std::string& text, int verticalMode, bool upright) {
  constexpr double kPi = std::numbers::pi;
  double rotation = lineAngle(p, q);
  // Relies on lineAngle giving 0 up to 2 pi. Directions strictly between 90 and 270 degrees are
  // turned by half a circle towards the range's ends, so the angle stays within it: 120 becomes
  // 300 and 200 becomes 20. Exactly 90 and 270 stay.
  if (upright && rotation > kPi / 2 && rotation < 3 * kPi / 2) rotation += rotation > kPi ? -kPi : kPi;
  auto* t = new AcDbText;
  const AcGePoint3d middle((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
  t->setTextString(text.c_str());
  t->setRotation(rotation);
  t->setHorizontalMode(AcDb::kTextCenter);
  t->setVerticalMode(static_cast<AcDb::TextVertMode>(verticalMode));
  // Centred text is placed by its alignment point, so that is set along with the position.
  t->setPosition(middle);
  t->setAlignmentPoint(middle);
  t->setHeight(height);
  appendToModelSpace(id, t);
  if (id.isNull())
    delete t;
  else
    t->close();
}

// Code 0 names the world system as the source, and a 3D point as the target stands for the object
// system of that normal. With normal (0, 0, -1) the point (3, 4) becomes (-3, 4). If the call
// fails, out receives the unconverted x and y along with false.
bool wcsToEcsPoint(AcGePoint2d& out, const AcGePoint3d& point, const AcGeVector3d& normal) {
  const ads_point in = {point.x, point.y, point.z};
  ads_point result;
  resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 0;
  to.restype = RT3DPOINT;
  to.resval.rpoint[0] = normal.x;
  to.resval.rpoint[1] = normal.y;
  to.resval.rpoint[2] = normal.z;
  const bool ok = acedTrans(in, &from, &to, 0, result) == RTNORM;
  out = ok ? AcGePoint2d(result[0], result[1]) : AcGePoint2d(point.x, point.y);
  return ok;
}

std::string makeGroupName(const std::string& prefix) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[32];
  // Padding every part with zeros gives the stamp a fixed width: a name made at 9:05:07 ends in
  // 090507_0, and the next one in that second in 090507_1.
  std::snprintf(stamp, sizeof stamp, "%04u%02u%02u%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  // The first number that no group of the drawing has: two groups made in
  // the same second never share a name.
  AcDbDictionary* groups = nullptr;
  AcDbDatabase* db = workingDb();
  if (db) db->getGroupDictionary(groups, AcDb::kForRead);
  std::string name;
  for (int n = 0; n < 100; ++n) {
    char text[300];
    std::snprintf(text, sizeof text, "%s%s_%d", prefix.c_str(), stamp, n);
    name = text;
    if (!groups || !groups->has(name.c_str())) break;
  }
  if (groups) groups->close();
  return name;
}

void createGroup(AcDbObjectId& groupId, const std::vector<AcDbObjectId>& ids, const std::string& prefix) {
  groupId = AcDbObjectId();
  if (ids.empty()) return;
  AcDbDatabase* db = workingDb();
  AcDbDictionary* groups = nullptr;
  if (!db) return;
  // Made before the dictionary is opened for writing, because makeGroupName opens the same
  // dictionary for reading and could not do so afterwards.
  const std::string name = makeGroupName(prefix);
  if (db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) return;
  auto* group = new AcDbGroup("");
  if (groups->setAt(name.c_str(), group, groupId) != Acad::eOk) {
    // A group the dictionary did not accept has no owner yet, so it is deleted rather than closed.
    delete group;
    groups->close();
    groupId = AcDbObjectId();
    return;
  }
  groups->close();
  for (AcDbObjectId id : ids)
    if (id.isValid()) group->append(id);
  group->close();
}

// current is a copy, so a caller may pass one variable as both groupId and current. A null current
// starts a new group with the prefix, which is otherwise unused. A group that cannot be opened
// gives the null id, and nothing is added.
void addToGroup(AcDbObjectId& groupId, AcDbObjectId current, const std::vector<AcDbObjectId>& ids,
                const std::string& prefix) {
  groupId = current;
  if (ids.empty()) return;
  if (current.isNull()) {
    createGroup(groupId, ids, prefix);
    return;
  }
  AcDbGroup* group = nullptr;
  if (acdbOpenObject(group, current, AcDb::kForWrite) != Acad::eOk) {
    groupId = AcDbObjectId();
    return;
  }
  for (AcDbObjectId id : ids)
    if (id.isValid()) group->append(id);
  group->close();
}

AcDbObjectId addHatch(const std::vector<std::vector<AcDbObjectId>>& loops, const char* pattern, double angle,
                      double spacing, bool associative) {
  auto* hatch = new AcDbHatch;
  hatch->setNormal(AcGeVector3d(0, 0, 1));
  hatch->setElevation(0.0);
  const bool solid = std::string(pattern) == "SOLID";
  if (!solid) hatch->setPatternAngle(angle);
  if (!solid && spacing > 0.0) hatch->setPatternSpace(spacing);
  hatch->setPattern(AcDbHatch::kPreDefined, pattern);
  hatch->setHatchStyle(AcDbHatch::kNormal);
  hatch->setAssociative(associative);
  // The loops must all be in place before evaluateHatch, which computes the fill from them. An
  // empty list adds no loop.
  for (const std::vector<AcDbObjectId>& loop : loops)
    if (!loop.empty()) hatch->appendLoop(AcDbHatch::kExternal, AcDbObjectIdArray(loop.begin(), loop.end()));
  hatch->evaluateHatch();
  AcDbObjectId id;
  appendToModelSpace(id, hatch);
  if (id.isNull())
    delete hatch;
  else
    hatch->close();
  return id;
}

AcDbObjectId addSolidHatch(const std::vector<std::vector<AcDbObjectId>>& loops) {
  // The zeros have no effect, as addHatch skips angle and spacing for SOLID.
  return addHatch(loops, "SOLID", 0.0, 0.0, false);
}

void insertBlockRef(AcDbObjectId& id, const AcGePoint3d& point, AcDbObjectId block, int colour,
                    double rotation) {
  id = AcDbObjectId();
  if (!block.isValid()) return;
  auto* ref = new AcDbBlockReference(point, block);
  ref->setColorIndex(colour, true);
  ref->setRotation(rotation);
  appendToModelSpace(id, ref);
  if (id.isNull())
    delete ref;
  else
    ref->close();
}

void moveToEnd(const std::vector<AcDbObjectId>& ids, bool top) {
  if (ids.empty()) return;
  AcDbBlockTableRecord* space = openModelSpace();
  if (!space) return;
  AcDbSortentsTable* order = nullptr;
  // The last argument creates the draw order table if model space has none yet. The table belongs
  // to the space record, which is therefore closed after it.
  if (space->getSortentsTable(order, AcDb::kForWrite, true) == Acad::eOk) {
    const AcDbObjectIdArray moved(ids.begin(), ids.end());
    if (top)
      order->moveToTop(moved);
    else
      order->moveToBottom(moved);
    order->close();
  }
  space->close();
}

void moveInDrawOrder(const std::vector<AcDbObjectId>& ids, AcDbObjectId target, bool above) {
  // Without a target there is nothing to order against, so a null one leaves the draw order alone.
  if (ids.empty() || target.isNull()) return;
  AcDbBlockTableRecord* space = openModelSpace();
  if (!space) return;
  AcDbSortentsTable* order = nullptr;
  if (space->getSortentsTable(order, AcDb::kForWrite, true) == Acad::eOk) {
    const AcDbObjectIdArray moved(ids.begin(), ids.end());
    if (above)
      order->moveAbove(moved, target);
    else
      order->moveBelow(moved, target);
    order->close();
  }
  space->close();
}

void purgeLayers(const std::vector<AcDbObjectId>& layerIds) {
  AcDbDatabase* db = workingDb();
  if (!db || layerIds.empty()) return;
  // purge erases nothing itself: it strikes from the array the ids still in use. Of three layers
  // with one in use, two remain, and the loop erases those. Working on a copy keeps the caller's
  // list whole.
  AcDbObjectIdArray ids(layerIds.begin(), layerIds.end());
  if (db->purge(ids) != Acad::eOk) return;
  for (AcDbObjectId id : ids) {
    AcDbObject* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) continue;
    layer->erase();
    layer->close();
  }
}

AcDbObjectId lastEntity() {
  ads_name name;
  AcDbObjectId id;
  if (acdbEntLast(name) == RTNORM) acdbGetObjectId(id, name);
  return id;
}

AcDbObjectId currentLayerId() {
  AcDbDatabase* db = workingDb();
  return db ? db->clayer() : AcDbObjectId();
}

void setCurrentLayer(AcDbObjectId layer) {
  // A null id changes nothing, so whatever currentLayerId returned can be handed back here.
  if (AcDbDatabase* db = workingDb(); db && layer.isValid()) db->setClayer(layer);
}

}  // namespace trf

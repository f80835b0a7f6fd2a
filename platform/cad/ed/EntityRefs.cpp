#include "platform/cad/ed/EntityRefs.h"

#include <cmath>

#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/win/CodePage.h"

namespace ov::entityrefs {

namespace {

bool isLiveEntity(AcDbObjectId id) {
  if (id.isNull() || id.isErased()) return false;
  const AcRxClass* cls = id.objectClass();
  return cls && cls->isDerivedFrom(AcDbEntity::desc());
}

AcDbObjectIdArray spaceEntities() {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db) return {};
  AcDbObjectIdArray out;
  for (const AcDbObjectId& id : db->ovEntitiesOf(db->ovCurrentSpaceId()))
    if (isLiveEntity(id)) out.push_back(id);
  return out;
}

// Plan distance from p to the entity: a curve's nearest point, otherwise
// its extents.
std::optional<double> planDistance(AcDbObjectId id, const input::Point3& p) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  std::optional<double> d;
  const AcGePoint3d at(p.x, p.y, p.z);
  if (auto* curve = AcDbCurve::cast(e)) {
    AcGePoint3d nearest;
    if (curve->getClosestPointTo(at, AcGeVector3d(0, 0, 1), nearest) == Acad::eOk ||
        curve->getClosestPointTo(at, nearest) == Acad::eOk)
      d = std::hypot(nearest.x - p.x, nearest.y - p.y);
  }
  if (!d) {
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty()) {
      const double dx = std::max({ext.minPoint().x - p.x, 0.0, p.x - ext.maxPoint().x});
      const double dy = std::max({ext.minPoint().y - p.y, 0.0, p.y - ext.maxPoint().y});
      d = std::hypot(dx, dy);
    }
  }
  e->close();
  return d;
}

}  // namespace

std::optional<AcDbObjectId> byHandle(const std::string& hex) {
  AcDbDatabase* db = ov::db::workingDatabase();
  if (!db) return std::nullopt;
  AcDbObjectId id;
  if (db->getAcDbObjectId(id, false, AcDbHandle(hex.c_str())) != Acad::eOk || !isLiveEntity(id))
    return std::nullopt;
  return id;
}

std::optional<AcDbObjectId> byName(const std::int64_t name[2]) {
  const AcDbObjectId id = db::nameToId(name);
  if (!isLiveEntity(id)) return std::nullopt;
  return id;
}

std::optional<AcDbObjectId> wholeEntity(AcDbObjectId id) {
  if (!isLiveEntity(id)) return std::nullopt;
  for (;;) {
    const AcDbObject* object = db::peek(id);
    const AcDbObjectId owner = object ? object->ownerId() : AcDbObjectId();
    const AcRxClass* cls = owner.objectClass();
    if (!cls || !cls->isDerivedFrom(AcDbEntity::desc())) return id;
    if (owner.isErased()) return std::nullopt;
    id = owner;
  }
}

AcDbObjectIdArray members(const std::int64_t ss[2]) {
  AcDbObjectIdArray out;
  for (const AcDbObjectId& id : selectionSetMembers(ss))
    if (isLiveEntity(id)) out.push_back(id);
  return out;
}

std::optional<AcDbObjectId> last() {
  const AcDbObjectIdArray ids = spaceEntities();
  if (ids.empty()) return std::nullopt;
  return ids.back();
}

AcDbObjectIdArray all() { return spaceEntities(); }

double pickRadius() {
  const double viewSize = hostvars::real("VIEWSIZE", 297.0);
  const input::Point3 screen = hostvars::point("SCREENSIZE");
  const double pixels = screen.y > 0 ? screen.y : 900.0;
  return 3.0 * viewSize / pixels;
}

AcDbObjectIdArray near(const input::Point3& p, double radius) {
  const AcDbObjectIdArray ids = spaceEntities();
  AcDbObjectIdArray out;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const auto d = planDistance(*it, p);
    if (d && *d <= radius) out.push_back(*it);
  }
  return out;
}

std::optional<AcDbObjectId> at(const input::Point3& p) {
  const AcDbObjectIdArray hits = near(p, pickRadius());
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

AcDbObjectIdArray inWindow(const input::Point3& a, const input::Point3& b, bool crossing) {
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  AcDbObjectIdArray out;
  for (const AcDbObjectId& id : spaceEntities()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents ext;
    const bool has = e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty();
    e->close();
    if (!has) continue;
    const AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    const bool inside = lo.x >= x0 && hi.x <= x1 && lo.y >= y0 && hi.y <= y1;
    const bool touches = lo.x <= x1 && hi.x >= x0 && lo.y <= y1 && hi.y >= y0;
    if (inside || (crossing && touches)) out.push_back(id);
  }
  return out;
}

bool resolve(const CommandToken& token, AcDbObjectIdArray& ids, std::string& why, bool parts) {
  ids.clear();
  why.clear();
  // A named part stands for its entity unless the parts are asked for.
  const auto named = [&](std::optional<AcDbObjectId> id) { return id && !parts ? wholeEntity(*id) : id; };
  switch (token.kind) {
    case CommandToken::Kind::Entity: {
      std::optional<AcDbObjectId> id = named(token.text.empty() ? byName(token.name) : byHandle(token.text));
      if (!id && !token.text.empty()) why = "No entity with the handle " + token.text + ".\n";
      if (id) ids.push_back(*id);
      break;
    }
    case CommandToken::Kind::Picks:
      ids = members(token.name);
      if (ids.empty()) why = "The selection set is empty.\n";
      return !ids.empty();
    case CommandToken::Kind::Point:
      if (const auto id = at(token.point)) ids.push_back(*id);
      break;
    case CommandToken::Kind::Text: {
      const std::string word = utf8Upper(token.text);
      if (const auto e = input::parseEntityToken(token.text)) {
        if (const auto id = named(byHandle(e->handle)))
          ids.push_back(*id);
        else
          why = "No entity with the handle " + e->handle + ".\n";
      } else if (word == "L" || word == "LAST") {
        if (const auto id = last()) ids.push_back(*id);
      } else if (word == "ALL") {
        ids = all();
      } else if (const auto p = input::parsePoint(token.text, hostvars::point("LASTPOINT"),
                                                  hostvars::real("ELEVATION", 0))) {
        if (const auto id = at(*p)) ids.push_back(*id);
      } else {
        why = "*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL\n";
        return false;
      }
      break;
    }
    default:
      why = "*Invalid selection*\n";
      return false;
  }
  if (ids.empty() && why.empty()) why = "0 found\n";
  return !ids.empty();
}

}  // namespace ov::entityrefs

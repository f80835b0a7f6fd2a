#include "platform/cad/ed/Osnap.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/ed/EntityRefs.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/OsnapEngine.h"
#include "platform/win/CodePage.h"

OV_RX_DEFINE(AcDbCustomOsnapInfo, AcRxObject, "")

// ---- the custom-snap manager -----------------------------------------------------------

namespace {

bool prefixNoCase(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.size() >= prefix.size() &&
         ov::utf8EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string withoutUnderscore(const char* s) {
  std::string t = s ? s : "";
  while (!t.empty() && t[0] == '_') t.erase(0, 1);
  return t;
}

}  // namespace

AcDbCustomOsnapManager& AcDbCustomOsnapManager::instance() {
  static AcDbCustomOsnapManager manager;
  return manager;
}

AcDbCustomOsnapManager* acdbCustomOsnapManager() { return &AcDbCustomOsnapManager::instance(); }

Acad::ErrorStatus AcDbCustomOsnapManager::addCustomOsnapMode(AcDbCustomOsnapMode* mode) {
  if (!mode) return Acad::eNullObjectPointer;
  for (const Entry& e : modes_)
    if (e.mode == mode || ov::utf8EqualNoCase(withoutUnderscore(e.mode->globalModeString()),
                                              withoutUnderscore(mode->globalModeString())))
      return Acad::eDuplicateKey;
  modes_.push_back({mode, false});
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCustomOsnapManager::removeCustomOsnapMode(AcDbCustomOsnapMode* mode) {
  const auto before = modes_.size();
  std::erase_if(modes_, [&](const Entry& e) { return e.mode == mode; });
  return modes_.size() < before ? Acad::eOk : Acad::eKeyNotFound;
}

AcDbCustomOsnapManager::Entry* AcDbCustomOsnapManager::find(const char* modeStr) {
  const std::string wanted = withoutUnderscore(modeStr);
  for (Entry& e : modes_)
    if (prefixNoCase(withoutUnderscore(e.mode->globalModeString()), wanted)) return &e;
  return nullptr;
}

Acad::ErrorStatus AcDbCustomOsnapManager::activateOsnapMode(const char* modeStr) {
  Entry* e = find(modeStr);
  if (!e) return Acad::eKeyNotFound;
  e->active = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCustomOsnapManager::deactivateOsnapMode(const char* modeStr) {
  Entry* e = find(modeStr);
  if (!e) return Acad::eKeyNotFound;
  e->active = false;
  return Acad::eOk;
}

bool AcDbCustomOsnapManager::modeIsActive(const char* modeStr) const {
  Entry* e = const_cast<AcDbCustomOsnapManager*>(this)->find(modeStr);
  return e && e->active;
}

AcDbCustomOsnapMode* AcDbCustomOsnapManager::ovModeForName(const std::string& typed) const {
  const std::string wanted = withoutUnderscore(typed.c_str());
  for (const Entry& e : modes_) {
    if (ov::utf8EqualNoCase(wanted, withoutUnderscore(e.mode->localModeString())) ||
        ov::utf8EqualNoCase(wanted, withoutUnderscore(e.mode->globalModeString())))
      return e.mode;
  }
  return nullptr;
}

// ---- the host's snap modes ------------------------------------------------------------------

namespace ov::osnap {

namespace {

struct HostMode {
  const char* name;  // the first three letters select it
  int mode;
  int mask;
};

const HostMode kHostModes[] = {
    {"ENDPOINT", AcDb::kOsModeEnd, AcDb::kOsMaskEnd},
    {"MIDPOINT", AcDb::kOsModeMid, AcDb::kOsMaskMid},
    {"CENTER", AcDb::kOsModeCen, AcDb::kOsMaskCen},
    {"NODE", AcDb::kOsModeNode, AcDb::kOsMaskNode},
    {"QUADRANT", AcDb::kOsModeQuad, AcDb::kOsMaskQuad},
    {"INTERSECTION", 0, AcDb::kOsMaskInt},
    {"INSERTION", AcDb::kOsModeIns, AcDb::kOsMaskIns},
    {"PERPENDICULAR", AcDb::kOsModePerp, AcDb::kOsMaskPerp},
    {"TANGENT", AcDb::kOsModeTan, AcDb::kOsMaskTan},
    {"NEAREST", AcDb::kOsModeNear, AcDb::kOsMaskNear},
};

// The snap points of one entity for a host mode, as the entity gives them.
std::vector<AcGePoint3d> hostSnapPoints(AcDbEntity* e, int mode, const input::Point3& pick,
                                        const input::Point3& last) {
  AcGePoint3dArray pts;
  AcDbIntArray geomIds;
  e->getOsnapPoints(static_cast<AcDb::OsnapMode>(mode), 0, toGePoint(pick), toGePoint(last), AcGeMatrix3d(),
                    pts, geomIds);
  return pts;
}

// Intersections of the curves under the aperture, pair by pair.
std::vector<AcGePoint3d> intersections(const AcDbObjectIdArray& ids) {
  std::vector<AcGePoint3d> pts;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      AcDbEntity* a = nullptr;
      AcDbEntity* b = nullptr;
      if (acdbOpenObject(a, ids[i], AcDb::kForRead) != Acad::eOk) continue;
      if (acdbOpenObject(b, ids[j], AcDb::kForRead) == Acad::eOk) {
        AcGePoint3dArray found;
        if (a->intersectWith(b, AcDb::kOnBothOperands, found) == Acad::eOk)
          pts.insert(pts.end(), found.begin(), found.end());
        b->close();
      }
      a->close();
    }
  }
  return pts;
}

}  // namespace

std::optional<Request> parseMode(const std::string& typed) {
  // A custom mode's own name wins over a host mode it abbreviates
  // ("_PERPend" is a custom mode, not the host's PERPendicular).
  if (AcDbCustomOsnapMode* custom = acdbCustomOsnapManager()->ovModeForName(typed))
    return Request{custom->globalModeString(), 0, 0, custom};
  std::string word = utf8Upper(typed);
  while (!word.empty() && word[0] == '_') word.erase(0, 1);
  if (word.size() >= 3) {
    for (const HostMode& m : kHostModes)
      if (std::string(m.name).rfind(word, 0) == 0) return Request{m.name, m.mode, m.mask, nullptr};
    if (word == "NON" || word == "NONE") return Request{"NONE", 0, AcDb::kOsMaskNoneOverride, nullptr};
  }
  return std::nullopt;
}

Result snap(const Request& request, const input::Point3& pick) {
  Result r;
  r.point = pick;
  r.mask = request.mask;
  if (request.custom) r.customModes.push_back(request.custom);
  if (request.mask == AcDb::kOsMaskNoneOverride) {
    r.mask = 0;
    return r;
  }
  const input::Point3 last = hostvars::point("LASTPOINT");
  r.aperture = entityrefs::near(pick, entityrefs::pickRadius() * 3);
  std::vector<AcGePoint3d> candidates;
  if (request.mask == AcDb::kOsMaskInt) {
    candidates = intersections(r.aperture);
  } else {
    for (const AcDbObjectId& id : r.aperture) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      std::vector<AcGePoint3d> pts;
      if (request.custom)
        pts = customSnapPoints(*request.custom, e, pick, last);
      else
        pts = hostSnapPoints(e, request.mode, pick, last);
      e->close();
      candidates.insert(candidates.end(), pts.begin(), pts.end());
    }
  }
  double best = -1;
  for (const AcGePoint3d& c : candidates) {
    const double d = std::hypot(c.x - pick.x, c.y - pick.y);
    if (best >= 0 && d >= best) continue;
    best = d;
    r.point = {c.x, c.y, c.z};
    r.found = true;
  }
  if (r.found && request.custom && request.custom->glyph()) {
    AcGiGlyph* glyph = request.custom->glyph();
    glyph->setLocation(AcGePoint3d(r.point.x, r.point.y, r.point.z));
    AcGiViewportDraw draw;
    glyph->viewportDraw(&draw);
  }
  return r;
}

std::vector<AcGePoint3d> customSnapPoints(AcDbCustomOsnapMode& mode, AcDbEntity* entity,
                                          const input::Point3& pick, const input::Point3& last) {
  std::vector<AcGePoint3d> pts;
  const AcRxClass* protocol = mode.entityOsnapClass();
  if (!protocol || !entity) return pts;
  auto* info = AcDbCustomOsnapInfo::cast(entity->x(protocol));
  if (!info) return pts;
  AcDbIntArray pointIds, curveIds;
  std::vector<AcGeCurve3d*> curves;
  info->getOsnapInfo(entity, 0, toGePoint(pick), toGePoint(last), AcGeMatrix3d(), pts, pointIds, curves,
                     curveIds);
  return pts;
}

}  // namespace ov::osnap

int acedOsnap(const double pt[3], const char* mode, double result[3]) {
  if (!pt || !mode || !result) return RTERROR;
  const auto request = ov::osnap::parseMode(mode);
  if (!request) return RTREJ;
  const ov::osnap::Result r = ov::osnap::snap(*request, {pt[0], pt[1], pt[2]});
  if (!r.found) return RTERROR;
  result[0] = r.point.x;
  result[1] = r.point.y;
  result[2] = r.point.z;
  return RTNORM;
}

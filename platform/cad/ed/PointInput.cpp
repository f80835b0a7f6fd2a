#include "platform/cad/ed/PointInput.h"

#include <utility>

#include "platform/base/Transcript.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/InputPoint.h"
#include "platform/cad/ed/OsnapEngine.h"

namespace ov {

namespace pointinput {

namespace {}  // namespace

std::optional<input::Point3> resolve(const InputAnswer& pick, int) {
  const input::Point3 raw{pick.point[0], pick.point[1], pick.point[2]};
  osnap::Result snapped;
  snapped.point = raw;
  if (!pick.snap.empty()) {
    const auto request = osnap::parseMode(pick.snap);
    if (!request) {
      transcript().record(TranscriptKind::Output, "Unknown object snap \"" + pick.snap + "\".\n");
    } else {
      snapped = osnap::snap(*request, raw);
      if (!snapped.found && request->mask != AcDb::kOsMaskNoneOverride)
        transcript().record(TranscriptKind::Output,
                            "No " + request->name + " snap point found; the pick is used.\n");
    }
  }
  input::Point3 result = snapped.point;
  AcApDocument* doc = curDoc();
  if (!doc) return result;
  AcEdInputPointManager* manager = doc->inputPointManager();
  const input::Point3 last = hostvars::point("LASTPOINT");
  AcDbObjectIdArrayArray nested;
  for (const AcDbObjectId& id : snapped.aperture) nested.push_back({id});
  const AcGsMarkerArray markers(snapped.aperture.size(), 0);
  const AcDbObjectIdArray none;
  const AcDbObjectIdArrayArray noneNested;
  const AcGsMarkerArray noMarkers;
  const AcGeCurve3dPtrArray noPaths;
  const int history = Acad::eUsedPickBox | (snapped.found ? Acad::eOsnapped : 0);
  const auto mask = static_cast<AcDb::OsnapMask>(snapped.found ? snapped.mask : 0);
  if (AcEdInputPointFilter* filter = manager->currentPointFilter()) {
    bool changed = false, glyph = false, changedTip = false, retry = false;
    char* tip = nullptr;
    AcGePoint3d out = osnap::toGePoint(result);
    filter->processInputPoint(
        changed, out, glyph, changedTip, tip, retry, nullptr, doc, true, history, osnap::toGePoint(last),
        osnap::toGePoint(raw), osnap::toGePoint(raw), osnap::toGePoint(raw), osnap::toGePoint(snapped.point),
        mask, snapped.customModes, static_cast<AcDb::OsnapMask>(0), snapped.customModes, snapped.aperture,
        nested, markers, none, noneNested, noMarkers, noPaths, osnap::toGePoint(result), "");
    if (changed) result = {out.x, out.y, out.z};
  }
  for (AcEdInputPointMonitor* monitor : std::vector(manager->ovMonitors())) {
    bool append = false;
    char* tip = nullptr;
    monitor->monitorInputPoint(append, tip, nullptr, doc, true, history, osnap::toGePoint(last),
                               osnap::toGePoint(raw), osnap::toGePoint(raw), osnap::toGePoint(raw),
                               osnap::toGePoint(snapped.point), mask, snapped.customModes,
                               static_cast<AcDb::OsnapMask>(0), snapped.customModes, snapped.aperture, nested,
                               markers, none, noneNested, noMarkers, noPaths, osnap::toGePoint(result), "");
  }
  return result;
}

SnapOverride snapOverride(const std::string& typed, int initFlags) {
  SnapOverride out;
  const auto request = osnap::parseMode(typed);
  if (!request) return out;
  out.isMode = true;
  const InputAnswer a = CommandLineInput::instance().next({InputKind::Point, "of ", {}, initFlags});
  std::optional<input::Point3> at;
  if (a.kind == InputAnswer::Kind::Point || a.kind == InputAnswer::Kind::Entity)
    at = input::Point3{a.point[0], a.point[1], a.point[2]};
  if (a.kind == InputAnswer::Kind::Text) {
    if (const auto e = input::parseEntityToken(a.text); e && e->hasPoint)
      at = e->point;
    else
      at = input::parsePoint(a.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
  }
  if (!at) return out;
  out.point = resolve(InputAnswer::pick(at->x, at->y, at->z, request->name), initFlags);
  return out;
}

}  // namespace pointinput

}  // namespace ov

// The strip construction along the kept axis and the section block.
#include "traffic/crosssections/CrossSection.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "framework/MsgBox.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// One drawn boundary of the construction: its id, start and end point.
struct Boundary {
  AcDbObjectId id;
  AcGePoint3d start, end;
};

// Whether an offset of the axis runs along every piece of it. An arc whose
// radius is not larger than the offset on its inner side has no offset, and
// a straight piece trimmed past itself at its corners runs backwards: a
// strip there would not follow the axis, and its outline would be wrong.
bool followsAxis(const AcDbPolyline& axis, const AcDbPolyline& offset, double distance) {
  const unsigned n = axis.numVerts();
  for (unsigned i = 0; i + 1 < n; ++i) {
    double bulge = 0.0;
    axis.getBulgeAt(i, bulge);
    if (bulge == 0.0) continue;
    AcGePoint2d a, b;
    axis.getPointAt(i, a);
    axis.getPointAt(i + 1, b);
    const double radius = a.distanceTo(b) * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    // A positive bulge turns left, so its centre lies on the left (negative) side.
    const bool inner = (bulge > 0.0) == (distance < 0.0);
    if (inner && radius - std::fabs(distance) <= kGeomTol) return false;
  }
  if (offset.numVerts() != n) return true;  // joined with fillers: no piece to compare with
  for (unsigned i = 0; i + 1 < n; ++i) {
    AcGePoint2d a, b, c, d;
    axis.getPointAt(i, a);
    axis.getPointAt(i + 1, b);
    offset.getPointAt(i, c);
    offset.getPointAt(i + 1, d);
    if ((b - a).dotProduct(d - c) <= 0.0) return false;
  }
  return true;
}

// The axis offset by a signed distance (positive to the right); only the
// first curve counts, as a lightweight polyline. Nothing when the offset
// gives none or does not follow the axis.
std::unique_ptr<AcDbPolyline> offsetAxis(const AcDbPolyline& axis, double distance) {
  AcDbVoidPtrArray curves;
  if (axis.getOffsetCurves(distance, curves) != Acad::eOk || curves.empty()) {
    for (void* c : curves) delete static_cast<AcDbEntity*>(c);
    return nullptr;
  }
  std::unique_ptr<AcDbPolyline> first(AcDbPolyline::cast(static_cast<AcDbEntity*>(curves[0])));
  if (!first) delete static_cast<AcDbEntity*>(curves[0]);
  for (std::size_t i = 1; i < curves.size(); ++i) delete static_cast<AcDbEntity*>(curves[i]);
  if (first && !followsAxis(axis, *first, distance)) first.reset();
  return first;
}

AcDbObjectId crossLine(const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbObjectId id;
  addLwPolyline(id, {a, b}, {0.0, 0.0}, false);
  return id;
}

}  // namespace

AcDbObjectId setStripLayer(cTrafficDocCntx& context, int kind) {
  if (kind < 1 || kind > 6) return AcDbObjectId();
  context.crossSection.layers[kind - 1].Make(true);
  return currentLayerId();
}

bool drawCrossSectionStrips(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  if (!s.axis) return false;
  const AcDbPolyline& axis = *s.axis;
  const auto& w = s.widths;
  const double half = w[4] * 0.5;

  // Every offset first: a width that yields no curve stops the
  // construction before anything is appended.
  struct Strip {
    std::unique_ptr<AcDbPolyline> curve;
    int k;
    bool left;
  };
  std::vector<Strip> strips;
  std::unique_ptr<AcDbPolyline> carriageLeft = offsetAxis(axis, -half);
  std::unique_ptr<AcDbPolyline> carriageRight = offsetAxis(axis, half);
  bool ok = half > 0.0 && carriageLeft && carriageRight;
  double leftOffset = half, rightOffset = half;
  for (int k = 1; k <= 4 && ok; ++k) {
    if (w[4 - k] != 0.0) {
      leftOffset += w[4 - k];
      strips.push_back({offsetAxis(axis, -leftOffset), k, true});
      ok = strips.back().curve != nullptr;
    }
    if (ok && w[4 + k] != 0.0) {
      rightOffset += w[4 + k];
      strips.push_back({offsetAxis(axis, rightOffset), k, false});
      ok = strips.back().curve != nullptr;
    }
  }
  if (!(half > 0.0)) {
    msgBoxError(tx(key::LspTxcrSecNullWidthTrack));
    return false;
  }
  if (!ok) {
    msgBoxInfo(tx(key::MsgNoConstructWithParameter));
    return false;
  }

  const AcDbObjectId oldLayer = currentLayerId();
  s.layers[CrossSectionState::Border].Make(true);
  const auto append = [](std::unique_ptr<AcDbPolyline> curve) {
    Boundary b;
    curve->getStartPoint(b.start);
    curve->getEndPoint(b.end);
    AcDbPolyline* raw = curve.release();
    appendToModelSpace(b.id, raw);
    if (b.id.isNull()) {
      delete raw;
    } else {
      raw->setLayer(currentLayerId());
      raw->close();
    }
    return b;
  };
  const Boundary left0 = append(std::move(carriageLeft));
  const Boundary right0 = append(std::move(carriageRight));
  const AcDbObjectId carriageStart = crossLine(left0.start, right0.start);
  const AcDbObjectId carriageEnd = crossLine(left0.end, right0.end);
  std::vector<AcDbObjectId> outlines = {left0.id, right0.id, carriageStart, carriageEnd};

  // Per side: boundaries, start lines and end lines, the carriageway first.
  struct Side {
    std::vector<Boundary> bounds;
    std::vector<AcDbObjectId> starts, ends;
    std::vector<int> stripNumbers;  // catalogue strip of each drawn strip
  };
  Side leftSide{{left0}, {carriageStart}, {carriageEnd}, {}};
  Side rightSide{{right0}, {carriageStart}, {carriageEnd}, {}};
  for (Strip& strip : strips) {
    Side& side = strip.left ? leftSide : rightSide;
    const Boundary previous = side.bounds.back();
    const Boundary b = append(std::move(strip.curve));
    side.starts.push_back(crossLine(previous.start, b.start));
    side.ends.push_back(crossLine(previous.end, b.end));
    side.bounds.push_back(b);
    side.stripNumbers.push_back(strip.k);
    outlines.insert(outlines.end(), {b.id, side.starts.back(), side.ends.back()});
  }

  std::vector<AcDbObjectId> hatches;
  std::vector<AcDbObjectId> stripLayers;
  if (s.fillArea) {
    const auto a = static_cast<std::uint32_t>(s.area);
    const auto r = static_cast<std::uint32_t>(s.road);
    const auto hatchSide = [&](const Side& side, bool left) {
      for (std::size_t i = 0; i < side.stripNumbers.size(); ++i) {
        const auto k = static_cast<std::uint32_t>(side.stripNumbers[i]);
        const int kind = left ? s.catalog.GetLeftStripKind(a, r, k) : s.catalog.GetRightStripKind(a, r, k);
        const AcDbObjectId layer = setStripLayer(context, kind);
        if (!layer.isNull()) stripLayers.push_back(layer);
        hatches.push_back(addSolidHatch(
            {{side.starts[i + 1], side.bounds[i + 1].id, side.ends[i + 1], side.bounds[i].id}}));
      }
    };
    hatchSide(leftSide, true);
    const AcDbObjectId layer = setStripLayer(context, s.catalog.GetRightStripKind(a, r, 0));
    if (!layer.isNull()) stripLayers.push_back(layer);
    hatches.push_back(addSolidHatch({{carriageStart, right0.id, carriageEnd, left0.id}}));
    hatchSide(rightSide, false);
    const AcDbObjectId top = hatches.back();
    const auto ids = [](const std::vector<Boundary>& bounds) {
      std::vector<AcDbObjectId> out;
      for (const Boundary& b : bounds) out.push_back(b.id);
      return out;
    };
    moveInDrawOrder(rightSide.starts, top, true);
    moveInDrawOrder(rightSide.ends, top, true);
    moveInDrawOrder(ids(rightSide.bounds), top, true);
    moveInDrawOrder(leftSide.starts, top, true);
    moveInDrawOrder(leftSide.ends, top, true);
    moveInDrawOrder(ids(leftSide.bounds), top, true);
  }
  setCurrentLayer(oldLayer);
  acedCommand(RTSTR, "_.regen", RTNONE);
  if (msgBox(tx(key::MsgAcceptConstruction), MB_YESNO) != IDNO) return true;

  eraseEntities(hatches);
  eraseEntities(outlines);
  purgeLayers(stripLayers);
  acedCommand(RTSTR, "_.regen", RTNONE);
  return false;
}

void insertCrossSectionBlock(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  const AcDbObjectId oldLayer = currentLayerId();
  std::string blockName;
  if (!s.catalog.PrepareBlock(blockName, static_cast<std::uint32_t>(s.area),
                              static_cast<std::uint32_t>(s.road), s.libraryPath))
    return;
  s.layers[CrossSectionState::StdSection].Make(true);
  const AcDbObjectId sectionLayer = currentLayerId();
  char widths[9][32];
  for (int i = 0; i < 9; ++i) std::snprintf(widths[i], sizeof widths[i], "%.02f", s.widths[i]);
  // INSERT, the block, a pause for the point, scales 1, rotation 0, then
  // the attributes: right strips 4..1, left strips 4..1 (each when not 0),
  // the carriageway last.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  const auto add = [&](resbuf* rb) {
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  };
  const auto text = [&](const char* value) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(value);
    add(rb);
  };
  const auto real = [&](double value) {
    resbuf* rb = acutNewRb(RTREAL);
    rb->resval.rreal = value;
    add(rb);
  };
  text("_.INSERT");
  text(blockName.c_str());
  text("\\");  // PAUSE
  real(1.0);
  real(1.0);
  real(0.0);
  for (int i = 8; i >= 5; --i)
    if (s.widths[i] != 0.0) text(widths[i]);
  for (int i = 0; i <= 3; ++i)
    if (s.widths[i] != 0.0) text(widths[i]);
  text(widths[4]);
  acedCmd(head);
  acutRelRb(head);
  setCurrentLayer(oldLayer);
  purgeLayers({sectionLayer});
}

}  // namespace trf

// The curve on the screen and in the drawing: the XOR preview, the
// spline-fit POLYLINE with its support points as frame vertices, and the
// readers that take support points back from polylines.
#include <cstring>

#include "curveruler/QuillContext.h"
#include "curveruler/QuillTexts.h"
#include "curveruler/SplineCurve.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Output.h"

namespace {

// Vertex flags that make a vertex no support point: curve-fit (1), tangent
// (2), unused (4), spline-fit (8), mesh (64) and face (128).
constexpr int kNoSupportMask = 0xCF;
constexpr int kFittedVertex = 8;
constexpr int kFrameVertex = 16;

void makeVertex(const ads_point p, int colour, int flags) {
  if (resbuf* list = acutBuildList(RTDXF0, "VERTEX", 10, p, 62, colour, 70, flags, 0)) {
    acdbEntMake(list);
    acutRelRb(list);
  }
}

}  // namespace

void cSplineCurve::PrintPointLimit() {
  acutPrintf("%s", ov::fw::fillInNumber(qtx(qkey::NIN2), MostPoints).c_str());
}

bool cSplineCurve::refuseRead() {
  // More support points than a curve holds: the curve stays empty.
  count_ = 0;
  PrintPointLimit();
  return false;
}

void cSplineCurve::DrawPreview() const {
  if (status_ != 0) return;
  ads_point previous = {x_[0], y_[0], 0};
  ForEachSample([&](const ads_point p, int, int) {
    acedGrDraw(previous, p, -1, 0);
    previous[0] = p[0];
    previous[1] = p[1];
  });
}

void cSplineCurve::WritePolyline() {
  if (status_ != 0) return;
  const ads_point origin = {0, 0, 0};
  if (resbuf* header = acutBuildList(RTDXF0, "POLYLINE", 10, origin, 62, static_cast<int>(colorIndex_), 66, 1,
                                     70, 4, 75, 6, 0)) {
    acdbEntMake(header);
    acutRelRb(header);
  }
  ForEachSample([&](const ads_point p, int, int sample) {
    makeVertex(p, colorIndex_, kFittedVertex);
    if (sample == 0) makeVertex(p, colorIndex_, kFrameVertex);
  });
  if (resbuf* end = acutBuildList(RTDXF0, "SEQEND", 0)) {
    acdbEntMake(end);
    acutRelRb(end);
    if (acdbEntLast(written_) == RTNORM) applyCurveColour(written_);
  }
}

bool cSplineCurve::ReadEntity(const ads_name name) {
  const bool read = isEntityOfClass(name, AcDbPolyline::desc()) ? readLwPolylineVertices(*this, name)
                                                                : readPolylineVertices(*this, name);
  if (read) {
    source_[0] = name[0];
    source_[1] = name[1];
  }
  return read;
}

bool readLwPolylineVertices(cSplineCurve& curve, const ads_name name) {
  curve.count_ = 0;
  resbuf* list = acdbEntGet(name);
  bool closed = false;
  bool tooMany = false;
  if (list) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype == 70) closed = (rb->resval.rint & 1) != 0;
      if (rb->restype != 10) continue;
      if (!curve.storeRead(curve.count_, rb->resval.rpoint[0], rb->resval.rpoint[1])) {
        tooMany = true;
        break;
      }
      ++curve.count_;
    }
    acutRelRb(list);
  } else {
    acutPrintf("\n%s", qtx(qkey::NOBJ).c_str());
  }
  if (tooMany) return curve.refuseRead();
  if (!curve.refuseUnusable()) return false;
  curve.SetClosedFromData(closed);
  if (curve.count_ > cSplineCurve::MostPoints) return curve.refuseRead();
  return list != nullptr;
}

namespace {

// What one entity of a polyline's sequence tells the reader.
struct SequenceEntry {
  bool vertex = false;
  bool excluded = false;
  bool polyline = false;
  bool closed = false;
  bool end = false;
  bool hasPoint = false;
  double x = 0, y = 0;
};

SequenceEntry walk(const resbuf* list) {
  SequenceEntry e;
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == -2) {
      e.end = true;
      break;
    }
    if (rb->restype == 0 && rb->resval.rstring) {
      if (std::strcmp(rb->resval.rstring, "VERTEX") == 0) e.vertex = true;
      if (std::strcmp(rb->resval.rstring, "POLYLINE") == 0) e.polyline = true;
    }
    if (rb->restype == 70) {
      if (!e.vertex && (rb->resval.rint & 1)) e.closed = true;
      if (rb->resval.rint & kNoSupportMask) e.excluded = true;
    }
    if (rb->restype == 10) {
      e.hasPoint = true;
      e.x = rb->resval.rpoint[0];
      e.y = rb->resval.rpoint[1];
    }
  }
  return e;
}

// Reads the sequence from name up to its SEQEND, handing each entry to
// visit (with whether it is the first); true when the SEQEND was reached. A
// list that cannot be read ends the walk after readFailed.
template <typename Visit, typename Failure>
bool walkSequence(const ads_name name, Failure readFailed, Visit visit) {
  ads_name current = {name[0], name[1]};
  for (bool first = true;; first = false) {
    resbuf* list = acdbEntGet(current);
    if (!list) {
      readFailed();
      return false;
    }
    const SequenceEntry e = walk(list);
    acutRelRb(list);
    visit(e, first);
    if (e.end) return true;
    ads_name next;
    if (acdbEntNext(current, next) != RTNORM) {
      printCallFailure("ads_entnext");
      return false;
    }
    current[0] = next[0];
    current[1] = next[1];
  }
}

}  // namespace

bool readPolylineVertices(cSplineCurve& curve, const ads_name name) {
  curve.count_ = 0;
  // Any other object is refused before its followers are walked.
  resbuf* head = acdbEntGet(name);
  if (!head) {
    acutPrintf("\n%s", qtx(qkey::NOBJ).c_str());
    return false;
  }
  const bool polyline = walk(head).polyline;
  acutRelRb(head);
  if (!polyline) {
    acutPrintf("\n%s", qtx(qkey::NPOL).c_str());
    return false;
  }
  bool closed = false;
  int supportCount = 0;
  const bool ended = walkSequence(
      name, [] { acutPrintf("\n%s", qtx(qkey::NOBJ).c_str()); },
      [&](const SequenceEntry& e, bool) {
        if (e.closed) closed = true;
        if (e.vertex && !e.excluded) ++supportCount;
      });
  if (!ended) {
    acutPrintf("\nSEQEND not found");
    return false;
  }
  if (supportCount > cSplineCurve::MaxPoints) return curve.refuseRead();
  int k = 0;
  if (!walkSequence(
          name, [] { printCallFailure("ads_entget"); },
          [&](const SequenceEntry& e, bool) {
            if (e.vertex && e.hasPoint && !e.excluded && k < supportCount) curve.storeRead(k++, e.x, e.y);
          })) {
    acutPrintf("\nSEQEND not found");
    return false;
  }
  curve.count_ = k;
  if (!curve.refuseUnusable()) return false;
  curve.SetClosedFromData(closed);
  if (curve.count_ > cSplineCurve::MostPoints) return curve.refuseRead();
  return true;
}

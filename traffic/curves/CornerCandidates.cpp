/*
 * Finds the corner where a curve can join two road edges. Candidates travel through the filters as
 * plain numbers, from which segments, orientation and end points are recomputed on demand; full
 * records are built for the later tests and the final survivors. chooseCorner runs
 * filterCandidates, orders what is left by closeness to the picked segments and decides between
 * one corner, a question to the user or a refusal. The numbering in candidateAt and segmentPair
 * must stay identical, since a number that passes one is later read by the other.
 */
#include "traffic/curves/CornerCandidates.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "traffic/GeometryToolkit.h"
#include "traffic/curves/ThreeCentreCurve.h"

namespace trf {

namespace {

// Near end is a free end of the edge: the first vertex with the second as
// far end, or the last with the one before.
bool isFreeEnd(int nearEnd, int farEnd, int vertexCount) {
  // With 5 vertices, near 4 and far 3 is free, while near 3 and far 4 is not, because the edge
  // goes on behind vertex 3. An edge of two vertices is free at both ends.
  return (nearEnd == 0 && farEnd == 1) || (nearEnd == vertexCount - 1 && farEnd == vertexCount - 2);
}

// The segment numbers and the orientation must be set first, because entryNear() and its siblings
// derive the vertex indices from them. The corner point itself is dropped; angle and distances are
// kept.
CornerCandidate makeCandidate(const std::vector<AcGePoint3d>& a, const std::vector<AcGePoint3d>& b, int i,
                              int j, std::uint8_t k) {
  CornerCandidate c;
  c.entrySeg = i;
  c.exitSeg = j;
  c.orientation = k;
  c.entryFree = isFreeEnd(c.entryNear(), c.entryFar(), static_cast<int>(a.size()));
  c.exitFree = isFreeEnd(c.exitNear(), c.exitFar(), static_cast<int>(b.size()));
  AcGePoint3d corner;
  c.parallel = !intersectLines(c.angle, c.entryDist, c.exitDist, corner, a[c.entryNear()], a[c.entryFar()],
                               b[c.exitNear()], b[c.exitFar()]);
  return c;
}

double entryLength(const CornerCandidate& c, const EdgeGeometry& e) {
  return planDistance((*e.vertices)[c.entryNear()], (*e.vertices)[c.entryFar()]);
}

double exitLength(const CornerCandidate& c, const EdgeGeometry& e) {
  return planDistance((*e.vertices)[c.exitNear()], (*e.vertices)[c.exitFar()]);
}

// One filter pass over a list of candidate numbers (nullptr: every number
// below count in order). A refused candidate is replaced by the last one,
// which is examined next; positions behind the examined one are never
// written, so the pass reads the input and appends the survivors in order.
template <class Refuse>
std::vector<std::uint64_t> filterPass(const std::vector<std::uint64_t>* input, std::uint64_t count,
                                      Refuse refuse) {
  // Without an input list a position is its own candidate number, so the first pass needs no list
  // of every number.
  const auto at = [&](std::uint64_t position) { return input ? (*input)[position] : position; };
  std::vector<std::uint64_t> kept;
  // An empty input must leave here, since count - 1 would wrap around below.
  if (count == 0) return kept;
  kept.reserve(static_cast<std::size_t>(count));
  std::uint64_t front = 0;
  std::uint64_t back = count - 1;
  std::uint64_t current = at(0);
  // Refusing only 0 out of 0, 1, 2, 3 gives 3, 1, 2: the last number takes the refused place, then
  // the front moves on. The pass ends when front meets back, after the current candidate has been
  // judged.
  for (;;) {
    if (!refuse(current)) {
      kept.push_back(current);
      if (front == back) break;
      current = at(++front);
    } else {
      if (front == back) break;
      current = at(back--);
    }
  }
  return kept;
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

// Checks just the values the kind uses, so a bad radius2 does not matter for kind 3. Any kind
// other than 2 and 3 counts as a single arc.
bool usableParameters(const CurveParameters& p) {
  const auto positive = [](double v) { return finite(v) && v > 0.0; };
  switch (p.kind) {
    case 2:
      return positive(p.radius1) && positive(p.radius2) && positive(p.ratio2_1) && positive(p.ratio2_2);
    case 3:
      return positive(p.radius1) && positive(p.ratio3_1) && positive(p.ratio3_3);
    default:
      return positive(p.radius1);
  }
}

bool tangentLengths(const CurveParameters& p, double alpha, double& tin, double& tout) {
  // Excluding 0 and pi also keeps sin(alpha) below away from zero. On this return tin and tout
  // stay unwritten.
  if (!usableParameters(p) || !(alpha > 0.0 && alpha < std::numbers::pi)) return false;
  const double delta = std::numbers::pi - alpha;
  switch (p.kind) {
    case 2: {
      // The deflection is shared by the ratio and each arc has its own tangent length. The common
      // tangent, of length l, closes a triangle with the corner, and the law of sines gives the
      // remaining pieces. With alpha 90 degrees, ratio 1:2 and both radii 10, the arcs turn 30 and
      // 60 degrees, t1 is 2.68, t2 is 5.77, and tin and tout both come to 10, as for a single arc.
      const double phi1 = delta * p.ratio2_1 / (p.ratio2_1 + p.ratio2_2);
      const double phi2 = delta * p.ratio2_2 / (p.ratio2_1 + p.ratio2_2);
      const double t1 = p.radius1 * std::tan(phi1 / 2.0);
      const double t2 = p.radius2 * std::tan(phi2 / 2.0);
      const double l = t1 + t2;
      tin = t1 + l * std::sin(phi2) / std::sin(alpha);
      tout = t2 + l * std::sin(phi1) / std::sin(alpha);
      break;
    }
    case 3: {
      ThreeCentreCurve curve;
      if (!curve.Layout(p.radius1, p.ratio3_1, p.ratio3_3, delta)) return false;
      tin = curve.tin;
      tout = curve.tout;
      break;
    }
    default:
      tin = tout = p.radius1 * std::tan(delta / 2.0);
      break;
  }
  return finite(tin) && finite(tout);
}

std::uint64_t candidateCount(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity) {
  if (sameEntity) return 4;
  // The sizes become signed before the subtraction, so an empty vertex list gives -1 and thus no
  // candidates. Edges of 3 and 5 vertices give 4 * 2 * 4 = 32.
  const auto m = static_cast<std::int64_t>(entry.vertices->size()) - 1;
  const auto n = static_cast<std::int64_t>(exit.vertices->size()) - 1;
  return m < 1 || n < 1 ? 0 : 4 * static_cast<std::uint64_t>(m) * static_cast<std::uint64_t>(n);
}

// Undoes number = 4 * (i * n + j) + k, with n the exit segments. For n = 4, number 27 gives k = 3,
// j = 2, i = 1. The number must lie below candidateCount.
CornerCandidate candidateAt(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                            std::uint64_t number) {
  const auto k = static_cast<std::uint8_t>(number % 4);
  if (sameEntity)
    return makeCandidate(*entry.vertices, *exit.vertices, entry.pickedSegment, exit.pickedSegment, k);
  const std::uint64_t n = exit.vertices->size() - 1;
  const auto j = static_cast<int>((number / 4) % n);
  const auto i = static_cast<int>(number / 4 / n);
  return makeCandidate(*entry.vertices, *exit.vertices, i, j, k);
}

void exchangeSort(std::vector<CornerCandidate>& list, const EdgeGeometry& entry, const EdgeGeometry& exit,
                  std::size_t positions) {
  const auto key = [&](const CornerCandidate& c) {
    return std::make_pair(std::abs(entry.pickedSegment - c.entrySeg),
                          std::abs(exit.pickedSegment - c.exitSeg));
  };
  const std::size_t n = list.size();
  for (std::size_t s = 0; s < n && s < positions; ++s) {
    auto best = key(list[s]);
    for (std::size_t t = s + 1; t < n; ++t) {
      const auto k = key(list[t]);
      // Pairs compare the entry distance first, then the exit distance. Equal keys do not swap,
      // but a swap can still change the order of other equal candidates.
      if (k < best) {
        std::swap(list[s], list[t]);
        best = k;
      }
    }
  }
}

namespace {

// What the first two filters read of a candidate, computed without the
// angle (the costly part) for the millions of candidates of long edges.
struct SegmentPair {
  AcGePoint3d a, b, c, d;  // entry near and far end, exit near and far end
  bool entryFree = false;
  bool exitFree = false;
};

SegmentPair segmentPair(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                        std::uint64_t number) {
  const auto k = static_cast<int>(number % 4);
  int i = entry.pickedSegment, j = exit.pickedSegment;
  if (!sameEntity) {
    const std::uint64_t n = exit.vertices->size() - 1;
    j = static_cast<int>((number / 4) % n);
    i = static_cast<int>(number / 4 / n);
  }
  // Must match entryNear(), entryFar(), exitNear() and exitFar() of CornerCandidate.
  const int entryNear = k < 2 ? i : i + 1, entryFar = k < 2 ? i + 1 : i;
  const int exitNear = k % 2 == 0 ? j : j + 1, exitFar = k % 2 == 0 ? j + 1 : j;
  const std::vector<AcGePoint3d>& va = *entry.vertices;
  const std::vector<AcGePoint3d>& vb = *exit.vertices;
  return {va[entryNear],
          va[entryFar],
          vb[exitNear],
          vb[exitFar],
          isFreeEnd(entryNear, entryFar, static_cast<int>(va.size())),
          isFreeEnd(exitNear, exitFar, static_cast<int>(vb.size()))};
}

// The cross product intersectLines tests for parallel lines.
double crossOf(const SegmentPair& p) {
  return (p.a.x - p.b.x) * (p.d.y - p.c.y) - (p.a.y - p.b.y) * (p.d.x - p.c.x);
}

// Filter b on the pair, with the distances as intersectLines gives them.
bool refusedByCornerPosition(const SegmentPair& p) {
  const double dax = p.a.x - p.b.x, day = p.a.y - p.b.y;
  const double dbx = p.d.x - p.c.x, dby = p.d.y - p.c.y;
  const double wx = p.c.x - p.a.x, wy = p.c.y - p.a.y;
  // Solves for the corner by Cramer's rule; det is not zero because the parallel filter ran
  // before. Entry from (-10,0) to near end (0,0) and exit from near end (5,5) to (5,15) give det
  // 100 and both distances 5, the corner being (5,0).
  const double det = dax * dby - day * dbx;
  const double lengthA = std::hypot(dax, day), lengthB = std::hypot(dbx, dby);
  const double entryDist = (dby * wx - dbx * wy) / det * lengthA;
  const double exitDist = (dax * wy - day * wx) / det * lengthB;
  // Length plus distance is measured from the far end, so this refuses a corner at or behind it.
  if (planDistance(p.a, p.b) + entryDist <= kGeomTol || planDistance(p.c, p.d) + exitDist <= kGeomTol)
    return true;
  // A corner beyond the near end needs a free end; otherwise the edge continues there with its
  // next segment.
  if (!p.exitFree && exitDist > 0.0) return true;
  return !p.entryFree && entryDist > 0.0;
}

}  // namespace

CornerChoice filterCandidates(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                              const CurveParameters& params, std::vector<CornerCandidate>& survivors) {
  survivors.clear();
  const auto candidate = [&](std::uint64_t number) { return candidateAt(entry, exit, sameEntity, number); };
  const auto pair = [&](std::uint64_t number) { return segmentPair(entry, exit, sameEntity, number); };
  const std::uint64_t count = candidateCount(entry, exit, sameEntity);
  // The order of the filters matters: this one protects the division in the next, and the first to
  // leave nothing determines the reason returned.
  std::vector<std::uint64_t> list =
      filterPass(nullptr, count, [&](std::uint64_t x) { return std::fabs(crossOf(pair(x))) < kGeomTol; });
  if (list.empty()) return CornerChoice::Parallel;
  list = filterPass(&list, list.size(), [&](std::uint64_t x) { return refusedByCornerPosition(pair(x)); });
  if (list.empty()) return CornerChoice::NoIntersection;
  list =
      filterPass(&list, list.size(), [&](std::uint64_t x) { return candidate(x).angle >= std::numbers::pi; });
  if (list.empty()) return CornerChoice::Reflex;
  bool tooLarge = false;
  // Each tangent must be shorter than the way from far end to corner: a segment of 20 with its
  // corner 5 beyond takes a tangent below 25. One curve that exists but does not fit is enough to
  // report TooLarge instead of NoCurve.
  list = filterPass(&list, list.size(), [&](std::uint64_t x) {
    const CornerCandidate c = candidate(x);
    double tin = 0.0, tout = 0.0;
    if (!tangentLengths(params, c.angle, tin, tout)) return true;
    const bool fits = tin < entryLength(c, entry) + c.entryDist && tout < exitLength(c, exit) + c.exitDist;
    tooLarge = tooLarge || !fits;
    return !fits;
  });
  if (list.empty()) return tooLarge ? CornerChoice::TooLarge : CornerChoice::NoCurve;
  survivors.reserve(list.size());
  for (std::uint64_t x : list) survivors.push_back(candidate(x));
  return CornerChoice::Chosen;
}

CornerChoice chooseCorner(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                          const CurveParameters& params, std::vector<CornerCandidate>& list) {
  const CornerChoice filtered = filterCandidates(entry, exit, sameEntity, params, list);
  if (filtered != CornerChoice::Chosen) return filtered;
  // The choice reads the first two places; a short list is ordered whole.
  constexpr std::size_t kWholeSortLimit = 4096;
  exchangeSort(list, entry, exit, list.size() <= kWholeSortLimit ? list.size() : 2);
  const CornerCandidate& first = list[0];
  const int firstEntryDelta = entry.pickedSegment - first.entrySeg;
  const int firstExitDelta = exit.pickedSegment - first.exitSeg;
  if (list.size() > 2 && (firstEntryDelta != 0 || firstExitDelta != 0)) return CornerChoice::Ambiguous;
  // Compares signed differences, unlike the sort key: with segment 5 picked, segments 4 and 6 are
  // equally near yet not the same. Equal differences mean two orientations of one segment pair,
  // which only the user can decide between.
  if (list.size() >= 2 && entry.pickedSegment - list[1].entrySeg == firstEntryDelta &&
      exit.pickedSegment - list[1].exitSeg == firstExitDelta)
    return CornerChoice::AskSide;
  return CornerChoice::Chosen;
}

}  // namespace trf

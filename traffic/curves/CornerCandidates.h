// The candidate corners of a compound curve: every pairing of a segment of
// the entry edge with a segment of the exit edge, in each of the four
// orientations, filtered and ordered the way the construction chooses its
// corner.
//
// A candidate keeps only what the filters and the choice read (segment
// numbers, orientation, free flags, angle, distances); points come from the
// edges' vertex lists, so millions of candidates stay small.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cad/ge/Point3d.h"

namespace trf {

struct CornerCandidate {
  std::int32_t entrySeg = 0;
  std::int32_t exitSeg = 0;
  double angle = 0.0;      // ccw from entry far->near to exit far->near, 0..2pi
  double entryDist = 0.0;  // near end -> corner, positive beyond the near end
  double exitDist = 0.0;
  std::uint8_t orientation = 0;  // k = 0..3
  bool parallel = false;
  bool entryFree = false;
  bool exitFree = false;

  int entryNear() const { return orientation < 2 ? entrySeg : entrySeg + 1; }
  int entryFar() const { return orientation < 2 ? entrySeg + 1 : entrySeg; }
  int exitNear() const { return orientation % 2 == 0 ? exitSeg : exitSeg + 1; }
  int exitFar() const { return orientation % 2 == 0 ? exitSeg + 1 : exitSeg; }
};

// One road edge: its vertices (z = 0) and the segment the pick lay on.
struct EdgeGeometry {
  const std::vector<AcGePoint3d>* vertices = nullptr;
  int pickedSegment = -1;
};

// The curve kind's tangent lengths for a deflection; false when the kind's
// parameters give no curve (non-positive or non-finite radii or ratios, a
// three-centre curve with a deflection of at most 36 degrees).
struct CurveParameters {
  int kind = 1;
  double radius1 = 1.0;
  double radius2 = 1.0;
  double ratio2_1 = 1.0;
  double ratio2_2 = 2.0;
  double ratio3_1 = 2.0;
  double ratio3_3 = 3.0;
};
bool tangentLengths(const CurveParameters& p, double alpha, double& tin, double& tout);
// Whether the parameters can make a curve at all (finite, positive).
bool usableParameters(const CurveParameters& p);

// Why the candidates came to nothing, or which way the choice went.
enum class CornerChoice {
  Chosen,          // candidates[0] is the corner
  AskSide,         // candidates[0] and [1] are the two corners of a crossing
  Parallel,        // filter a left nothing
  NoIntersection,  // filter b
  Reflex,          // filter c
  TooLarge,        // filter d
  NoCurve,         // filter d: the kind makes no curve at any corner left (a
                   // three-centre curve needs a deflection above 36 degrees)
  Ambiguous,       // more than two left, the best not on the picked segments
};

// The candidates of two edges in generation order (entry segment, exit
// segment, orientation: 4 m n of them, or with sameEntity the four of the
// picked segments), numbered from 0. A candidate is computed from its number
// whenever a filter reads it, so the list of a long pair of edges is one
// number per candidate, not a record.
std::uint64_t candidateCount(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity);
CornerCandidate candidateAt(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                            std::uint64_t number);

// The filters a to d in order, each over the whole list with removal by
// the last element (which is examined next). The survivors in their order;
// the result is Chosen when some survive, else the filter that left none.
CornerChoice filterCandidates(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                              const CurveParameters& params, std::vector<CornerCandidate>& survivors);

// filterCandidates, then the exchange sort by (|entry delta|, |exit delta|)
// and the choice: candidates[0] is the corner (and [1] the other side of a
// crossing for AskSide). Of a long list only the front that the choice reads
// is ordered.
CornerChoice chooseCorner(const EdgeGeometry& entry, const EdgeGeometry& exit, bool sameEntity,
                          const CurveParameters& params, std::vector<CornerCandidate>& candidates);

// The exchange sort over the first positions of the list.
void exchangeSort(std::vector<CornerCandidate>& candidates, const EdgeGeometry& entry,
                  const EdgeGeometry& exit, std::size_t positions);

}  // namespace trf

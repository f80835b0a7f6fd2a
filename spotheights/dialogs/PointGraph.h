// The shortest chain of connected spot heights between two points
// (CPointGraph), measured by the plan distances between adjacent points:
// what the EDIT page's "Edit points in between" edits. Adjacency lists and a
// binary heap keep time at O((n + m) log n) and memory linear in the points
// and links of the drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/cad/db/ObjectId.h"

class CSlopePoint;

class CPointGraph {
 public:
  // Weight of a missing link and the bound of a usable path length.
  static constexpr double kNoLink = 1e10;

  CPointGraph() = default;
  CPointGraph(const CPointGraph&) = delete;
  CPointGraph& operator=(const CPointGraph&) = delete;

  // Appends the chain from the point with block reference startId to the
  // one with endId (both included) to result and answers true; false with
  // result unchanged when either point is missing or has no connection,
  // when an adjacent point is not in the list, or when no chain joins them
  // (or only one of kNoLink or more). Where two chains are equally long,
  // each step back from the end takes the predecessor of highest index in
  // points; sums are compared exactly.
  bool shortestPath(const std::vector<CSlopePoint*>& points, AcDbObjectId startId, AcDbObjectId endId,
                    std::vector<CSlopePoint*>& result);

  // Index in the copied point list of the first point with the block
  // reference id; -1 when there is none.
  int indexOfPoint(AcDbObjectId blockId) const;

  // Bytes of working storage the last search held (it grows with the
  // points and links, never with their square).
  std::size_t workingBytes() const;

 private:
  // Fills the links from the points' adjacency lists (both directions);
  // false when an adjacent point is not in the list.
  bool buildAdjacency();
  void runDijkstra(int start);

  std::vector<CSlopePoint*> points_;
  std::vector<std::int32_t> firstLink_;  // links of i: [firstLink_[i], firstLink_[i+1])
  std::vector<std::int32_t> linkTarget_;
  std::vector<double> linkWeight_;
  std::vector<double> distances_;
  std::vector<std::int32_t> path_;  // from the end point back to the start point
};

// A lattice of straight connections for the crossing test: the sides of
// k x k unit cells and both diagonals of each cell, which cross in the
// cell's middle. About 4 k^2 connections.
#pragma once

#include <vector>

#include "spotheights/dialogs/PlanCrossings.h"

inline PlanCurve planSegment(double x0, double y0, double x1, double y1) {
  PlanCurve c;
  PlanPiece p;
  p.a = AcGePoint2d(x0, y0);
  p.b = AcGePoint2d(x1, y1);
  c.pieces.push_back(p);
  c.first = p.a;
  c.last = p.b;
  return c;
}

inline std::vector<PlanCurve> crossingLattice(int k) {
  std::vector<PlanCurve> curves;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      if (i + 1 < k) curves.push_back(planSegment(i, j, i + 1, j));
      if (j + 1 < k) curves.push_back(planSegment(i, j, i, j + 1));
      if (i + 1 < k && j + 1 < k) {
        curves.push_back(planSegment(i, j, i + 1, j + 1));
        curves.push_back(planSegment(i + 1, j, i, j + 1));
      }
    }
  return curves;
}

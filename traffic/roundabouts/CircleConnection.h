// The connection of an approach road to a roundabout: the picks of the
// roundabout's edge and the two road edges, the rating of each road edge's
// ends against the roundabout circle, the choice of the end that points at
// it, and the fillet arcs tangent to the edge line and the circle.
#pragma once

#include "platform/cad/ge/Point3d.h"

namespace trf {

class cTrafficDocCntx;

// The exit is the left road edge, filleted on the left of the direction
// towards the roundabout; the entry the right edge, filleted on the right.
enum class ConnectionHalf { Exit, Entry };

// One end (A the end vertex, B its neighbour) rated against the circle
// (C, r) for a fillet of radius R.
struct EdgeEndRating {
  int side = 0;         // side code: -2, -1, 0, 1, 2
  int reach = 0;        // reach code: -2, -1, 1 to 5
  AcGePoint3d foot;     // F, the foot of the perpendicular from C
  double s = 0.0;       // signed distance of C from the line, + on the fillet side
  double gap = 0.0;     // g, from the line to the circle
  double dB = 0.0;      // from B to C
  double margin = 0.0;  // from A to the circle's near crossing of the line
};

EdgeEndRating rateEdgeEnd(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& centre, double r,
                          double fillet, ConnectionHalf half);
// 0 for the start end, 1 for the last end.
int chooseEdgeEnd(const EdgeEndRating& start, const EdgeEndRating& last);

void readCircleConSettings(cTrafficDocCntx& context);
void writeCircleConSettings(cTrafficDocCntx& context);
// Kind 1 the roundabout's circle or arc (slot 0), 2 the left road edge
// (slot 1), 3 the right one (slot 2); true when an element was taken.
bool pickConnectionElement(cTrafficDocCntx& context, int kind);
// A fillet radius as a distance from a picked point; kept unless positive.
void pickConnectionRadius(double& radius, bool entry);
// Both fillets with the keep question; always false.
bool constructCircleConnection(cTrafficDocCntx& context);
// The dialog loop (the dialog is CircleConnectionDialog's).
void runCircleConDialog(cTrafficDocCntx& context);

}  // namespace trf

// The axis of the stationing: its pick, plan measuring (the axis heights
// set to 0 while it is measured and given back on every path), its plan
// length, the red direction arrow, the reversal of the axis entity and the
// zoom to one of its ends.
#pragma once

#include <vector>

#include "platform/cad/db/ObjectId.h"

class AcDbCurve;

namespace trf {

class cTrafficDocCntx;

// The axis's heights set to 0 for the life of the object and put back in
// the same order when it ends (lines: start, end; 2D and 3D polylines:
// vertex by vertex; a lightweight polyline lies in its own plane).
class PlanMeasuring {
 public:
  explicit PlanMeasuring(AcDbObjectId axis);
  ~PlanMeasuring();
  PlanMeasuring(const PlanMeasuring&) = delete;
  PlanMeasuring& operator=(const PlanMeasuring&) = delete;

 private:
  AcDbObjectId axis_;
  std::vector<double> heights_;
};

// The pick loop with the keywords zweiPunkte, Hilfe and Ende; true with a
// line, lightweight, 2D or 3D polyline (or a line drawn from two points).
bool selectAxisEntity(AcDbObjectId& id, const char* helpSection, const char* helpKey);
// The length of the open curve: the distance at its end parameter, so that
// a closed axis, whose end point is its start, has its full length.
bool curveLength(const AcDbCurve& curve, double& length);
// The plan length of the axis (inside plan measuring); false when it
// cannot be opened.
bool axisPlanLength(AcDbObjectId axis, double& length);
// Picks the axis, measures it in plan, puts it into slot 0 and starts a new
// group (slot 1 null); false leaves the previous axis.
bool selectAxis(cTrafficDocCntx& context, double& length);
// Erases the old arrow and draws three red lines showing the direction.
void showAxisDirection(cTrafficDocCntx& context);
// Asks, then reverses the axis entity; the arrow is drawn again either way.
void reverseAxis(cTrafficDocCntx& context);
// Zooms to the start (atEnd false) or end point, waits for Return, zooms back.
void zoomToAxisEnd(cTrafficDocCntx& context, bool atEnd);
void forgetAxis(cTrafficDocCntx& context);
// The axis in slot 0 of the shared list (null when there is none).
AcDbObjectId stationAxis(const cTrafficDocCntx& context);

}  // namespace trf

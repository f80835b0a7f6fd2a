// Settings and layer of the compound-curve command.
#include "traffic/CompoundCurve.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"

namespace trf {

// Fills the state from the command's settings. The text defaults repeat the initial values of
// ElCurveState, so a missing key gives the same value as a new context; change both together.
void readElCurveSettings(cTrafficDocCntx& context) {
  ElCurveState& s = context.elCurve;
  context.OpenCommandSettings(Command::ElCurve);
  context.GetInt2("ElCurveDlgPosX", "30", s.dialog.x);
  context.GetInt2("ElCurveDlgPosY", "10", s.dialog.y);
  // The key for the curve kind is "Parameter", here and in writeElCurveSettings.
  context.GetInt2("Parameter", "1", s.kind);
  context.GetBool("TieEdges", "1", s.tieEdges);
  context.GetBool("Dim", "1", s.dim);
  context.GetBool("Group", "0", s.group);
  context.GetBool("CurrentLayer", "0", s.currentLayer);
  context.GetDouble("TextHeight", "1.0", s.textHeight);
  context.GetDouble("Radius1", "1.0", s.radius1);
  context.GetDouble("Radius2", "1.0", s.radius2);
  // The ratios are kept as separate numbers: by default 1.0 and 2.0 for the first pair, 2.0 and
  // 3.0 for the second.
  context.GetDouble("AngleRatio2_1", "1.0", s.ratio2_1);
  context.GetDouble("AngleRatio2_2", "2.0", s.ratio2_2);
  context.GetDouble("AngleRatio3_1", "2.0", s.ratio3_1);
  context.GetDouble("AngleRatio3_3", "3.0", s.ratio3_3);
  context.Close();
}

// Each key must be spelled as in readElCurveSettings, otherwise the next run falls back to the
// default. The picked edges and the dimension layer are not written.
void writeElCurveSettings(cTrafficDocCntx& context) {
  const ElCurveState& s = context.elCurve;
  context.OpenCommandSettings(Command::ElCurve);
  context.WriteInt2("ElCurveDlgPosX", s.dialog.x, true);
  context.WriteInt2("ElCurveDlgPosY", s.dialog.y, true);
  context.WriteInt2("Parameter", s.kind, true);
  context.WriteBool("TieEdges", s.tieEdges, true);
  context.WriteBool("Dim", s.dim, true);
  context.WriteBool("Group", s.group, true);
  context.WriteBool("CurrentLayer", s.currentLayer, true);
  context.WriteDouble("TextHeight", s.textHeight, true);
  context.WriteDouble("Radius1", s.radius1, true);
  context.WriteDouble("Radius2", s.radius2, true);
  context.WriteDouble("AngleRatio2_1", s.ratio2_1, true);
  context.WriteDouble("AngleRatio2_2", s.ratio2_2, true);
  context.WriteDouble("AngleRatio3_1", s.ratio3_1, true);
  context.WriteDouble("AngleRatio3_3", s.ratio3_3, true);
  context.Close();
}

// The dispatcher runs this after the settings are read and before the dialog opens.
void initElCurveLayers(cTrafficDocCntx& context) {
  resolveLayer(context.elCurve.dimLayer, "EC_Dim", Command::ElCurve);
}

}  // namespace trf

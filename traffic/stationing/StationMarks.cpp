/*
 * Draws one station mark and composes its label. drawStation finds the point and tangent on the
 * axis, closes the axis, then adds the cross line and the text from stationLabel to model space.
 * Lengths, text height, side and label format come from the deploy state in the context. The
 * caller gets the new ids and a StationResult that tells a normal mark from one moved to the axis
 * end.
 */
#include "traffic/stationing/StationMarks.h"

#include <algorithm>
#include <cmath>

#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Text.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/stationing/StationAxis.h"

namespace trf {

namespace {

// The fixed gap between the end of the cross line and its label.
constexpr double kLabelGap = 2.0;

std::string formatValue(const char* format, double a, double b) { return ov::fw::formatText(format, a, b); }

}  // namespace

std::string stationLabel(const DeployState& s, double distance) {
  const int n = std::clamp(s.decimals, 0, 5);
  const double station = s.startStation + distance;
  const double km = std::floor(station / 1000.0);
  const double m = station - 1000.0 * km;
  std::string text;
  switch (std::clamp(s.format, 0, 3)) {
    case 0:
      text = formatValue(ov::fw::formatText(" %%.0f+%%0%d.0%df ", n + 4, n).c_str(), km, m);
      break;
    case 1:
      text = formatValue(ov::fw::formatText(" km %%.0f+%%0%d.0%df ", n + 4, n).c_str(), km, m);
      break;
    case 2: {
      // Kilometres with the hectometre as first decimal, then the metres
      // within the hectometre.
      const double hectometres = std::floor(m / 100.0);
      // Station 1234.5 with 2 decimals gives kilometre 1, hectometre 2 and a rest of 34.5, printed
      // as " 1.2 + 34.50 ".
      text = formatValue(ov::fw::formatText(" %%.1f + %%02.0%df ", n).c_str(), km + hectometres / 10.0,
                         m - 100.0 * hectometres);
      break;
    }
    default:
      text = ov::fw::formatText(ov::fw::formatText(" %%.0%df ", n).c_str(), distance);
      break;
  }
  if (s.suffixOn) text += s.suffix;
  if (s.prefixOn) text = s.prefix + text;
  return text;
}

int drawStation(cTrafficDocCntx& context, AcDbObjectId& lineId, AcDbObjectId& labelId, double d,
                AcDbObjectId lineLayer, AcDbObjectId labelLayer, bool atEnd) {
  const DeployState& s = context.deploy;
  if (!lineLayer.isValid() || !labelLayer.isValid()) return kStationFailed;
  if (d < 0.0) return kStationBeforeStart;
  AcDbCurve* axis = nullptr;
  if (acdbOpenObject(axis, stationAxis(context), AcDb::kForRead) != Acad::eOk) return kStationFailed;
  AcGePoint3d end, p;
  double length = 0.0, labelled = d;
  if (axis->getEndPoint(end) != Acad::eOk || !curveLength(*axis, length)) {
    axis->close();
    return kStationFailed;
  }
  int result = kStationDrawn;
  // On an axis of 250, d = 300 draws nothing without atEnd; with it the mark goes to the end point
  // and the label is made for 250, not 300.
  if (length < d) {
    if (!atEnd) {
      axis->close();
      return kStationBeyondEnd;
    }
    p = end;
    labelled = length;
    result = kStationAtEnd;
  } else if (axis->getPointAtDist(d, p) != Acad::eOk) {
    axis->close();
    return kStationFailed;
  }
  double param = 0.0;
  AcGeVector3d tangent;
  const bool derived =
      axis->getParamAtPoint(p, param) == Acad::eOk && axis->getFirstDeriv(param, tangent) == Acad::eOk;
  axis->close();
  if (!derived) return kStationFailed;
  // The unit vector at right angles to the axis lets the side lengths be used directly. With 3
  // right and 5 left the cross line is 8 long, and the label starts 5 from the axis on the right
  // or 7 on the left.
  const AcGeVector3d v = unitPlanVector(perpRight(tangent));

  auto* line = new AcDbLine(p + v * s.rightLength, p - v * s.leftLength);
  line->setLayer(lineLayer, true);
  appendToModelSpace(lineId, line);
  // Until it is appended the line belongs to this function and must be deleted; afterwards the
  // database owns it and it is only closed.
  if (lineId.isNull()) {
    delete line;
    return kStationFailed;
  }
  line->close();

  auto* text = new AcDbText;
  text->setTextString(stationLabel(s, labelled).c_str());
  text->setLayer(labelLayer, true);
  text->setVerticalMode(AcDb::kTextVertMid);
  // A text of height 0 cannot be stored in the drawing file: it takes the
  // drawing's text size instead.
  text->setHeight(s.labelHeight > 0.0 ? s.labelHeight : getVarReal("TEXTSIZE"));
  text->setRotation(signedVectorAngle(AcGeVector3d(1, 0, 0), v));
  const AcGePoint3d at =
      s.labelLeft ? p - v * (s.leftLength + kLabelGap) : p + v * (s.rightLength + kLabelGap);
  // A left label is right-justified so that it grows away from the cross line. With this
  // justification the alignment point places the text, not its position.
  text->setHorizontalMode(s.labelLeft ? AcDb::kTextRight : AcDb::kTextLeft);
  text->setAlignmentPoint(at);
  appendToModelSpace(labelId, text);
  if (labelId.isNull())
    delete text;
  else
    text->close();
  return result;
}

}  // namespace trf

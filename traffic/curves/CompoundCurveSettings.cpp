// Settings and layer of the compound-curve command.
#include "traffic/SettingKeys.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficLayers.h"
#include "traffic/curves/CompoundCurve.h"

namespace trf {

// The command's settings keys, in the order a new settings file gets them.
constexpr SettingKey<ElCurveState> kElCurveSettingKeys[] = {
    {"ElCurveDlgPosX", "30", [](ElCurveState& s) -> SettingField { return &s.dialog.x; }, kScreenPositions,
     true},
    {"ElCurveDlgPosY", "10", [](ElCurveState& s) -> SettingField { return &s.dialog.y; }, kScreenPositions,
     true},
    {"Parameter", "1", [](ElCurveState& s) -> SettingField { return &s.kind; }, {1.0, 3.0}, true},
    {"TieEdges", "1", [](ElCurveState& s) -> SettingField { return &s.tieEdges; }},
    {"Dim", "1", [](ElCurveState& s) -> SettingField { return &s.dim; }},
    {"Group", "0", [](ElCurveState& s) -> SettingField { return &s.group; }},
    {"CurrentLayer", "0", [](ElCurveState& s) -> SettingField { return &s.currentLayer; }},
    {"TextHeight", "1.0", [](ElCurveState& s) -> SettingField { return &s.textHeight; }, kPositiveLengths},
    {"Radius1", "1.0", [](ElCurveState& s) -> SettingField { return &s.radius1; }, kPositiveLengths},
    {"Radius2", "1.0", [](ElCurveState& s) -> SettingField { return &s.radius2; }, kPositiveLengths},
    {"AngleRatio2_1", "1.0", [](ElCurveState& s) -> SettingField { return &s.ratio2_1; }, kFactors},
    {"AngleRatio2_2", "2.0", [](ElCurveState& s) -> SettingField { return &s.ratio2_2; }, kFactors},
    {"AngleRatio3_1", "2.0", [](ElCurveState& s) -> SettingField { return &s.ratio3_1; }, kFactors},
    {"AngleRatio3_3", "3.0", [](ElCurveState& s) -> SettingField { return &s.ratio3_3; }, kFactors},
};

// Fills context.elCurve from the command's settings. Each table entry's lambda yields a pointer to
// a field, so the values land directly in the live state and no separate copying step follows. The
// same table drives writeElCurveSettings, so a key added there is both read and written.
void readElCurveSettings(cTrafficDocCntx& context) {
  ElCurveState& s = context.elCurve;
  context.OpenCommandSettings(Command::ElCurve);
  // Works on whatever OpenCommandSettings selected, so it has to stand between the open and the
  // Close.
  readSettingKeys(context, s, kElCurveSettingKeys);
  context.Close();
}

// The counterpart of readElCurveSettings: it stores the current field values under the same keys
// and the same Command::ElCurve, which is what lets a later read find them.
void writeElCurveSettings(cTrafficDocCntx& context) {
  ElCurveState& s = context.elCurve;
  context.OpenCommandSettings(Command::ElCurve);
  writeSettingKeys(context, s, kElCurveSettingKeys);
  context.Close();
}

// Handles the dimension layer apart from the key table, which has no entry for dimLayer; neither
// the read nor the write above touches it.
void initElCurveLayers(cTrafficDocCntx& context) {
  resolveLayer(context.elCurve.dimLayer, "EC_Dim", Command::ElCurve);
}

}  // namespace trf

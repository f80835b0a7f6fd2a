/*
 * Edits the limit options and bands straight in g_settings, and collects the entities that break
 * them for highlighting. OnInitDialog fills the controls from the settings, and OnCommand sends
 * clicks and left fields to handlers that write them back, so the page has no apply step. Slopes
 * are stored as ratios and turned into the chosen unit just for display, whereas heights are
 * stored as shown. highlightOutOfLimits works apart from the controls: it reads the stored limits
 * and the current drawing's model, builds one selection set from the tests its mask asks for and
 * hands that set to lispHighlight.
 */
#include "spotheights/dialogs/PageLimits.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/dialogs/PlanCrossings.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// BS_AUTOCHECKBOX makes the box toggle itself before BN_CLICKED is sent. onOptionClicked relies on
// this, as it reads the new state and does not flip it.
constexpr DWORD kLeftTextBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT;

// The settings field behind a check box, or nullptr for another id. OnCommand uses the nullptr to
// tell option clicks from other commands. OnInitDialog dereferences the result untested, so a box
// added to its loop needs a case here too.
std::int32_t* optionOf(int id) {
  switch (id) {
    case CPageLimits::kHighlightSlopes:
      return &g_settings.HighlightSlopes;
    case CPageLimits::kHighlightHeights:
      return &g_settings.HighlightHeights;
    case CPageLimits::kHighlightLines:
      return &g_settings.HighlightLines;
    case CPageLimits::kCheckInDialogs:
      return &g_settings.CheckInDlgs;
    default:
      return nullptr;
  }
}

// Keeps a database object open for reading as long as the variable lives, so that each early
// return closes it. Users must test object first: it is null when the id cannot be opened or names
// another class.
template <class T>
struct Opened {
  explicit Opened(AcDbObjectId id) {
    // The pointer is reset on failure because the destructor closes whatever it finds there.
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) object = nullptr;
  }
  ~Opened() {
    if (object) object->close();
  }
  // A copy would close the same object a second time.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  T* object = nullptr;
};

// Entities that cannot be opened are passed over, so one erased text or curve does not stop the
// rest from being marked.
void addToHighlightSet(AcDbObjectId id, ads_name set) {
  Opened<AcDbEntity> entity(id);
  if (!entity.object) return;
  ads_name name{};
  if (acdbGetAdsName(name, entity.object->objectId()) != Acad::eOk) return;
  // The set is both source and result, so it grows in place and the caller keeps using the same
  // name.
  acedSSAdd(name, set, set);
}

AcGePoint2d flat(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// The connection's curve as it lies in plan; no pieces when its entity is
// missing or of another class.
PlanCurve planCurveForOverlap(const CSlopeConnection& connection) {
  PlanCurve curve;
  // The end points come from the connection and not from its entity, so they are filled in even
  // when the curve ends up without pieces.
  curve.first = flat(connection.endPoint(0));
  curve.last = flat(connection.endPoint(1));
  Opened<AcDbEntity> entity(connection.curveId());
  if (!entity.object) return curve;
  if (auto* line = AcDbLine::cast(entity.object)) {
    PlanPiece piece;
    piece.a = flat(line->startPoint());
    piece.b = flat(line->endPoint());
    curve.pieces.push_back(piece);
  } else if (auto* arc = AcDbArc::cast(entity.object)) {
    // An arc lies in a plane of constant height: its plan is the same arc,
    // seen from below when its normal points down.
    const AcGeVector3d normal = arc->normal();
    // A tilted arc would be an ellipse in plan, which a PlanPiece with centre and radius cannot
    // hold, so it is returned without pieces.
    if (std::fabs(normal.x) > 1e-9 || std::fabs(normal.y) > 1e-9) return curve;
    PlanPiece piece;
    piece.arc = true;
    piece.centre = flat(arc->center());
    piece.radius = arc->radius();
    // With the normal pointing down, the arc's own x axis points along world -x, so an angle a
    // appears in plan as pi - a. The mirroring also reverses the direction, hence start and end
    // change places. An arc from 0 to pi/2 becomes one from pi/2 to pi. The result may be
    // negative: an end angle of 3pi/2 gives a start of -pi/2.
    piece.start = normal.z > 0 ? arc->startAngle() : M_PI - arc->endAngle();
    piece.end = normal.z > 0 ? arc->endAngle() : M_PI - arc->startAngle();
    curve.pieces.push_back(piece);
  } else if (auto* polyline = AcDb3dPolyline::cast(entity.object)) {
    // The vertices the model reads the connection by, so the plan here is
    // the one the slopes were computed on.
    std::vector<AcGePoint3d> vertices;
    collectPolylineVertices(polyline, vertices);
    // Starting at 1 pairs each vertex with the one before: four vertices give three pieces, one or
    // none gives no piece.
    for (std::size_t i = 1; i < vertices.size(); ++i) {
      PlanPiece piece;
      piece.a = flat(vertices[i - 1]);
      piece.b = flat(vertices[i]);
      curve.pieces.push_back(piece);
    }
  }
  return curve;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPageLimits, CPropertyPage)

std::uint8_t highlightMaskFromSettings() {
  // Slopes and lines switched on without heights give 1 | 4 = 5. With all three off the mask is 0,
  // for which highlightOutOfLimits returns early. CheckInDlgs has no bit here.
  return static_cast<std::uint8_t>((g_settings.HighlightSlopes ? CPageLimits::kMarkSlopes : 0) |
                                   (g_settings.HighlightHeights ? CPageLimits::kMarkHeights : 0) |
                                   (g_settings.HighlightLines ? CPageLimits::kMarkCrossings : 0));
}

// Positions and sizes are in dialog units. The captions stay empty because OnInitDialog sets them
// from the text tables.
CPageLimits::CPageLimits() : CPropertyPage(kTemplateId) {
  SetTemplate("", 318, 189);
  AddControl(kSwitchGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 16, 304, 76);
  AddControl(kHighlightSlopes, "Button", "", kLeftTextBox, 14, 30, 155, 10);
  AddControl(kHighlightHeights, "Button", "", kLeftTextBox, 14, 44, 155, 10);
  AddControl(kHighlightLines, "Button", "", kLeftTextBox, 14, 58, 155, 10);
  AddControl(kCheckInDialogs, "Button", "", kLeftTextBox, 14, 72, 155, 10);
  AddControl(kSettingsGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 100, 304, 70);
  AddControl(kMinLabel, "Static", "", WS_VISIBLE | SS_LEFT, 101, 113, 20, 8);
  AddControl(kMaxLabel, "Static", "", WS_VISIBLE | SS_LEFT, 145, 113, 24, 8);
  AddControl(kSlopesLabel, "Static", "", WS_VISIBLE | SS_LEFT, 17, 125, 66, 8);
  AddControl(kHeightsLabel, "Static", "", WS_VISIBLE | SS_LEFT, 18, 142, 64, 8);
  AddControl(kMinSlope, "Edit", "", kEditField, 91, 125, 40, 14);
  AddControl(kMaxSlope, "Edit", "", kEditField, 133, 125, 40, 14);
  AddControl(kMinHeight, "Edit", "", kEditField, 91, 142, 40, 14);
  AddControl(kMaxHeight, "Edit", "", kEditField, 133, 142, 40, 14);
}

// Ties the four members to their edit windows. The base class's OnInitDialog triggers this
// exchange, so the members can be used only after that call.
void CPageLimits::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kMinSlope, m_minSlope);
  DDX_Control(dx, kMaxSlope, m_maxSlope);
  DDX_Control(dx, kMinHeight, m_minHeight);
  DDX_Control(dx, kMaxHeight, m_maxHeight);
}

BOOL CPageLimits::OnInitDialog() {
  if (!CPropertyPage::OnInitDialog()) return FALSE;
  SetDlgItemText(kSwitchGroup, limitsText("SwitchControl", "Switch on/off limit control:").c_str());
  SetDlgItemText(kHighlightSlopes, limitsText("HighlightSlopes", "Highlight slopes").c_str());
  SetDlgItemText(kHighlightHeights, limitsText("HighlightHeights", "Highlight heights").c_str());
  SetDlgItemText(kHighlightLines, limitsText("HighlightLines", "Highlight overlapping lines").c_str());
  SetDlgItemText(kCheckInDialogs,
                 limitsText("CheckLimitsInDlg", "Check limits inside of dialog boxes").c_str());
  SetDlgItemText(kSettingsGroup, limitsText("Settings", "Settings:").c_str());
  SetDlgItemText(kMinLabel, limitsText("Min", "min").c_str());
  SetDlgItemText(kMaxLabel, limitsText("Max", "max").c_str());
  std::string unit;
  slopeUnitLabel(unit, g_settings.SlopeType);
  SetDlgItemText(kSlopesLabel, (limitsText("Slopes", "Slopes") + " " + unit).c_str());
  SetDlgItemText(kHeightsLabel, limitsText("Heights", "Heights").c_str());
  // CheckDlgButton sends no BN_CLICKED, so filling the boxes does not write the settings back.
  for (int id : {kHighlightSlopes, kHighlightHeights, kHighlightLines, kCheckInDialogs})
    if (*optionOf(id) != 0) CheckDlgButton(id, BST_CHECKED);
  showSlopeLimits();
  const int decimals = static_cast<int>(g_settings.HeightDecimals);
  m_minHeight.setup(g_settings.MinHeight, decimals, true);
  m_minHeight.showValue();
  m_maxHeight.setup(g_settings.MaxHeight, decimals, true);
  m_maxHeight.showValue();
  keepHeightLimitsInOrder();
  return TRUE;
}

// Formats the stored ratios anew in the current unit and decimals. Setting the text by program
// does not count as typing, so the GetModify test in onLimitKillFocus still passes over these
// fields.
void CPageLimits::showSlopeLimits() {
  const int decimals = static_cast<int>(g_settings.SlopeDecimals);
  std::string shown;
  formatSlope(g_settings.MaxSlope, shown, decimals);
  m_maxSlope.SetWindowText(shown.c_str());
  formatSlope(g_settings.MinSlope, shown, decimals);
  m_minSlope.SetWindowText(shown.c_str());
}

void CPageLimits::keepHeightLimitsInOrder() {
  // A minimum above the maximum would mark every height: each limit stays
  // on its side of the other.
  m_minHeight.setRange(-kLargestCoordinate, g_settings.MaxHeight);
  m_maxHeight.setRange(g_settings.MinHeight, kLargestCoordinate);
}

void CPageLimits::onOptionClicked(int id) {
  if (std::int32_t* option = optionOf(id)) *option = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
}

void CPageLimits::onLimitKillFocus(int id) {
  // Only what the user typed is taken: a limit shown rounded (or a 1:n
  // slope of 0 shown as "NAN") stays as it is stored.
  auto& field = *static_cast<CEdit*>(GetDlgItem(id));
  if (!field.GetModify()) return;
  switch (id) {
    // Unlike the heights, the two slope limits are not held in order, as highlightOutOfLimits
    // accepts them either way round.
    case kMinSlope:
    case kMaxSlope: {
      double value = 0.0;
      // Text that cannot be read, or lies out of range, leaves the stored limit alone.
      if (!readNumberField(field, -kLargestCoordinate, kLargestCoordinate, value)) return;
      // slopeFromDisplay takes a 1:n value near 0 as the ratio 0, so no
      // text stores an infinite ratio.
      double ratio = 0.0;
      slopeFromDisplay(value, ratio);
      (id == kMinSlope ? g_settings.MinSlope : g_settings.MaxSlope) = ratio;
      return;
    }
    case kMinHeight:
    case kMaxHeight: {
      CNumEdit& edit = id == kMinHeight ? m_minHeight : m_maxHeight;
      if (!edit.takeTyped()) return;
      (id == kMinHeight ? g_settings.MinHeight : g_settings.MaxHeight) = edit.value();
      // The new limit is also the end of the other field's range: a typed minimum of 50 makes 50
      // the lower end for the maximum.
      keepHeightLimitsInOrder();
      return;
    }
    default:
      return;
  }
}

BOOL CPageLimits::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (code == BN_CLICKED && optionOf(id)) {
    onOptionClicked(id);
    return TRUE;
  }
  // The range test needs the four field ids to stay consecutive, 1021 to 1024.
  if (code == EN_KILLFOCUS && id >= kMinSlope && id <= kMaxHeight) {
    onLimitKillFocus(id);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// WM_SHOWWINDOW with a nonzero wParam means the page is being shown. It can arrive before the
// fields are attached, so the window handle is tested before anything is written to them.
LRESULT CPageLimits::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CPropertyPage::WindowProc(message, wParam, lParam);
  // The slope unit or its decimals may have changed on another page.
  if (message == WM_SHOWWINDOW && wParam && m_maxSlope.GetSafeHwnd()) showSlopeLimits();
  return result;
}

bool CPageLimits::highlightOutOfLimits(std::uint8_t mask) {
  ads_name set{};
  // Two null names make acedSSAdd create an empty set. From here on each return has to free it,
  // because the platform allows only a limited number of open sets.
  if (acedSSAdd(nullptr, nullptr, set) != RTNORM) return true;
  if (mask == 0) {
    acedSSFree(set);
    return true;
  }
  const CSlopeModel* model = g_currentDocData ? &g_currentDocData->model : nullptr;
  const CSlopeSettings& s = g_settings;
  if (model && (mask & kMarkHeights)) {
    for (const CSlopePoint* point : model->m_points) {
      const double z = point->position().z;
      // The band includes its limits: with 10 to 20, a height of 10 passes and 20.01 is marked.
      if (z < s.MinHeight || z > s.MaxHeight) addToHighlightSet(point->blockId(), set);
    }
  }
  if (model && (mask & kMarkSlopes)) {
    const CSlopeCalc calc;
    for (const CSlopeConnection* connection : model->m_connections) {
      double slope = 0.0;
      const AcDbObjectId arc = connection->isArc() ? connection->arcId() : AcDbObjectId();
      // A connection for which no slope can be computed is left unmarked.
      if (!calc.slopeOf(connection->endPoint(0), connection->endPoint(1), slope, arc)) continue;
      // The slope band excludes its limits and may be stored in either order. With a minimum of
      // 0.05 and a maximum of 0.02, a slope of 0.03 is inside and 0.02 is marked. When both limits
      // are equal no slope is inside, so each computed one is marked.
      const bool inside = s.MaxSlope > s.MinSlope ? s.MinSlope < slope && slope < s.MaxSlope
                                                  : s.MaxSlope < slope && slope < s.MinSlope;
      if (!inside) addToHighlightSet(connection->slopeTextId(), set);
    }
  }
  if (model && (mask & kMarkCrossings)) {
    std::vector<PlanCurve> curves;
    curves.reserve(model->m_connections.size());
    // One curve is pushed per connection, even one without pieces, so that index i in marked still
    // means connection i.
    for (const CSlopeConnection* connection : model->m_connections)
      curves.push_back(planCurveForOverlap(*connection));
    const std::vector<bool> marked = markCrossings(curves);
    for (std::size_t i = 0; i < marked.size(); ++i)
      if (marked[i]) addToHighlightSet(model->m_connections[i]->curveId(), set);
  }
  // The palette stays hidden until the highlighting has returned, and the set is freed only after
  // lispHighlight has used it. This also runs with an empty set, as when nothing breaks a limit.
  hidePalette();
  lispHighlight(set, "3Dfall_Hi.ini", "Highlighting");
  acedSSFree(set);
  restorePalette();
  return true;
}

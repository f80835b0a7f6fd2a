/*
 * Builds the value dialog for one, two or three points in memory, attaches control objects to it
 * and hands the work on the values to a controller chosen by the template id. The constructor lays
 * out the controls and creates their objects in maps; the data exchange at initialisation attaches
 * them, after which the controller fills the fields. Button clicks and committed values then reach
 * the controller through the global currentController. The dialog owns the controller and releases
 * it when the window goes, by whichever route that happens first.
 */
#include "spotheights/dialogs/EditDlg.h"

#include <cstdio>
#include <string>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/ValueController.h"
#include "spotheights/dialogs/ValueController2.h"
#include "spotheights/dialogs/ValueController3.h"
#include "spotheights/dialogs/ValueDialogIds.h"
#include "spotheights/dialogs/ValueMessages.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

IMPLEMENT_DYNAMIC(CEditDlg, CDialog)

namespace {

constexpr DWORD kVisible = WS_VISIBLE;

// Column of point i: its left edge in dialog units.
int column(int i) { return 8 + 95 * i; }

std::string editValuesText(const char* key, const char* def) { return moduleText("EDIT_VALUES", key, def); }

}  // namespace

// The template must be complete before the window is created, so it is built here. m_idTemplate is
// initialised before the body runs, because the layout asks pointCount() for the number of
// columns.
CEditDlg::CEditDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_idTemplate(templateId) {
  addTemplateControls();
}

CEditDlg::~CEditDlg() {
  // The window is destroyed while the control objects in the maps still exist. The release after
  // it covers a dialog without a window and otherwise finds nothing left to do.
  if (GetSafeHwnd()) DestroyWindow();
  releaseController();
}

// An id other than the two-point and three-point templates counts as one point, and OnInitDialog()
// chooses the plain controller by the same rule.
int CEditDlg::pointCount() const {
  if (m_idTemplate == vd::kThreePoints) return 3;
  if (m_idTemplate == vd::kTwoPoints) return 2;
  return 1;
}

// The template's controls: per point a column with name, position button,
// X, Y, Z and the two padlocks; per connection the slope, height
// difference, lock and arrow buttons between the columns.
void CEditDlg::addTemplateControls() {
  const int n = pointCount();
  // One column alone would give 125 units, and the OK button at width - 180 would start at -55, so
  // a single point gets 290. Two points give 220 and three 315.
  const int width = n == 1 ? 290 : 95 * n + 30;
  SetTemplate("Vuzad", width, 271, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  AddControl(vd::kPreview, "Button", "", kVisible | BS_OWNERDRAW, 7, 7, width - 14, 69);
  for (int i = 0; i < n; ++i) {
    const int x = column(i);
    AddControl(vd::kNameLabel + i, "Static", "Name:", kVisible, x, 82, 30, 8);
    AddControl(vd::kName1 + i, "Edit", "", kEditField, x + 32, 80, 50, 12);
    AddControl(vd::kPositionLabel + i, "Static", "Position:", kVisible, x, 98, 30, 8);
    AddControl(vd::kPick1 + i, "Button", "", kPictureButton, x + 32, 96, 14, 14);
    AddControl(vd::kFixedLabel + i, "Static", "Fixed", kVisible, x + 66, 98, 20, 8);
    AddControl(vd::kXLabel + i, "Static", "X:", kVisible, x, 116, 10, 8);
    AddControl(vd::kPointX[i], "Edit", "", kEditField, x + 12, 114, 50, 12);
    AddControl(vd::kYLabel + i, "Static", "Y:", kVisible, x, 132, 10, 8);
    AddControl(vd::kPointY[i], "Edit", "", kEditField, x + 12, 130, 50, 12);
    AddControl(vd::kZLabel + i, "Static", "Z:", kVisible, x, 148, 10, 8);
    AddControl(vd::kPointZ[i], "Edit", "", kEditField, x + 12, 146, 50, 12);
  }
  const int fixXY[] = {vd::kFixXY1, vd::kFixXY2, vd::kFixXY3};
  const int fixZ[] = {vd::kFixZ1, vd::kFixZ2, vd::kFixZ3};
  for (int i = 0; i < n; ++i) {
    AddControl(fixXY[i], "Button", "", kPictureButton, column(i) + 68, 120, 14, 14);
    AddControl(fixZ[i], "Button", "", kPictureButton, column(i) + 68, 144, 14, 14);
  }
  const int slope[] = {vd::kSlope12, vd::kSlope23};
  const int deltaH[] = {vd::kDeltaH12, vd::kDeltaH23};
  const int lock[] = {vd::kLockIR1, vd::kLockIR2};
  const int arrow[] = {vd::kArrow12, vd::kArrow23};
  // n points have n - 1 connections, so a single point gets none of these controls. Each group
  // starts 40 units into its left column and reaches toward the next one.
  for (int j = 0; j + 1 < n; ++j) {
    const int x = column(j) + 40;
    AddControl(arrow[j], "Button", "", kPictureButton, x + 45, 162, 14, 14);
    AddControl(vd::kSlopeLabel + j, "Static", "Slope:", kVisible, x, 182, 40, 8);
    AddControl(slope[j], "Edit", "", kEditField, x + 42, 180, 50, 12);
    AddControl(vd::kDeltaHLabel + j, "Static", "Delta h:", kVisible, x, 198, 40, 8);
    AddControl(deltaH[j], "Edit", "", kEditField, x + 42, 196, 50, 12);
    AddControl(vd::kSetFixedLabel + j, "Static", "Fixed", kVisible, x + 96, 172, 20, 8);
    AddControl(lock[j], "Button", "", kPictureButton, x + 96, 182, 14, 14);
  }
  if (n == 3) AddControl(vd::kMiddleHeight, "Button", "", kPictureButton, column(1) + 68, 162, 14, 14);
  AddControl(IDOK, "Button", "OK", kTabStop | BS_DEFPUSHBUTTON, width - 180, 250, 50, 14);
  AddControl(IDCANCEL, "Button", "Cancel", kTabStop, width - 120, 250, 50, 14);
  AddControl(vd::kHelp, "Button", "Help", kTabStop, width - 60, 250, 50, 14);

  // Indexing a map creates an empty control object for that id. The ids must match controls added
  // above, because DoDataExchange() attaches every entry and DDX_Control() fails for an id the
  // dialog does not have.
  for (int i = 0; i < n; ++i) {
    m_names[vd::kName1 + i];
    m_buttons[vd::kPick1 + i];
    m_buttons[fixXY[i]];
    m_buttons[fixZ[i]];
    m_numEdits[vd::kPointX[i]];
    m_numEdits[vd::kPointY[i]];
    m_numEdits[vd::kPointZ[i]];
  }
  for (int j = 0; j + 1 < n; ++j) {
    m_numEdits[slope[j]];
    m_numEdits[deltaH[j]];
    m_buttons[lock[j]];
    m_buttons[arrow[j]];
  }
  if (n == 3) m_buttons[vd::kMiddleHeight];
}

// Gives null for an id the template lacks and also for a control not yet attached to a window.
// find() is used because indexing would add an entry that the data exchange then tries to attach.
// nameEdit() and button() follow the same rule.
CNumEdit* CEditDlg::numEdit(int id) {
  const auto it = m_numEdits.find(id);
  return it == m_numEdits.end() || !it->second.GetSafeHwnd() ? nullptr : &it->second;
}

CTxtEdit* CEditDlg::nameEdit(int id) {
  const auto it = m_names.find(id);
  return it == m_names.end() || !it->second.GetSafeHwnd() ? nullptr : &it->second;
}

CCtlBitmapButton* CEditDlg::button(int id) {
  const auto it = m_buttons.find(id);
  return it == m_buttons.end() || !it->second.GetSafeHwnd() ? nullptr : &it->second;
}

// Only attaches the control objects; no values pass through here, since the controller fills and
// reads the fields. It runs from CDialog::OnInitDialog().
void CEditDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, vd::kPreview, m_preview);
  for (auto& [id, edit] : m_numEdits) DDX_Control(dx, id, edit);
  for (auto& [id, edit] : m_names) DDX_Control(dx, id, edit);
  for (auto& [id, b] : m_buttons) DDX_Control(dx, id, b);
}

BOOL CEditDlg::OnInitDialog() {
  // Comes first because it attaches the preview and the fields used below.
  CDialog::OnInitDialog();
  m_firstShowPending = true;
  if (m_between) {
    m_preview.givenDistance = true;
    m_preview.givenDistanceValue = m_betweenLength;
  }
  g_notifyValueEdits = true;
  const int n = pointCount();
  m_preview.setPointCount(n);
  for (int i = 0; i < n; ++i) {
    // A point that was not supplied is skipped, though the preview's point count still includes
    // it.
    if (!m_points[static_cast<std::size_t>(i)]) continue;
    const AcGePoint3d p = m_points[static_cast<std::size_t>(i)]->position();
    m_preview.setPoint(i, &p.x, &p.y, &p.z);
  }
  CValueController* controller = nullptr;
  if (m_idTemplate == vd::kThreePoints)
    controller = new CValueController3(this);
  else if (m_idTemplate == vd::kTwoPoints)
    controller = new CValueController2(this);
  else
    controller = new CValueController(this);
  // m_controller is the owning pointer; currentController is the shared one that the message
  // handlers use.
  m_controller = controller;
  currentController = controller;
  controller->initState();

  setTexts(n);
  const int decimals = static_cast<int>(g_settings.linearPrecision);
  // The fields get their precision and a start value of 0.0 before fillDialog() puts in the real
  // values; the other order would set them up over the filled ones.
  for (auto& [id, edit] : m_numEdits) edit.setup(0.0, decimals, true);
  SetDlgItemText(IDCANCEL, editValuesText("Cancel", "Cancel").c_str());
  controller->fillDialog();
  SetWindowText(editValuesText("Title", "Edit values").c_str());
  return TRUE;
}

// The static texts of the points and connections the template has.
void CEditDlg::setTexts(int points) {
  const std::string fixed = editValuesText("Fixed", "fixed");
  std::string unit;
  slopeUnitLabel(unit, g_settings.SlopeType);
  const std::string slope = editValuesText("Slope", "slope:") + " " + unit;
  for (int i = 0; i < points; ++i) {
    const auto set = [this](int id, const std::string& text) {
      if (GetDlgItem(id)) SetDlgItemText(id, text.c_str());
    };
    set(vd::kNameLabel + i, editValuesText("Name", "name:"));
    set(vd::kPositionLabel + i, editValuesText("Position", "position:"));
    set(vd::kXLabel + i, editValuesText("X", "X:"));
    set(vd::kYLabel + i, editValuesText("Y", "Y:"));
    set(vd::kZLabel + i, editValuesText("Z", "Z:"));
    set(vd::kFixedLabel + i, fixed);
    if (i == 0) continue;
    // The connection that ends at point i.
    set(vd::kSlopeLabel + i - 1, slope);
    set(vd::kDeltaHLabel + i - 1, editValuesText("DeltaH", "delta h:"));
    set(vd::kSetFixedLabel + i - 1, fixed);
  }
}

// EndDialog() is called directly, so the data exchange of CDialog::OnOK() does not run; the values
// are taken over by apply().
void CEditDlg::OnOK() {
  if (currentController) currentController->apply();
  EndDialog(IDOK);
}

void CEditDlg::OnCancel() { CDialog::OnCancel(); }

BOOL CEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Clicks in these two id ranges end here, even with no controller present. Other commands, OK
  // and Cancel among them, go on to the base class.
  const bool handedOn =
      (id >= vd::kFirstPick && id <= vd::kLastPick) || (id >= vd::kFirstFix && id <= vd::kLastFix);
  if (HIWORD(wParam) == BN_CLICKED && handedOn) {
    if (currentController) {
      currentController->onFixButton(id);
      // The button's new state is set before the values are recalculated from it. The pointer is
      // tested again because releaseController() clears it if the window is destroyed during the
      // first call.
      if (currentController) currentController->recalculate(id);
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CEditDlg::onValueCommitted(int id) {
  // Off while the value is worked in, so that a focus change or message box on the way does not
  // commit another field in the middle of this one.
  g_notifyValueEdits = false;
  const CWnd* field = GetDlgItem(id);
  if (field && currentController && field->SendMessage(EM_GETMODIFY) != 0) {
    // A value is worked in once: Enter and then leaving the field would
    // otherwise run it, and any message it brings, a second time.
    const_cast<CWnd*>(field)->SendMessage(EM_SETMODIFY, 0);
    currentController->recalculate(id);
    currentController->validateName(id);
  }
  // Repainted at once, even when the field was unmodified and nothing was recalculated.
  if (m_preview.GetSafeHwnd()) {
    m_preview.Invalidate();
    m_preview.UpdateWindow();
  }
  g_notifyValueEdits = true;
  return 0;
}

LRESULT CEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VALUE_COMMITTED:
      return onValueCommitted(static_cast<int>(wParam));
    case WM_VALUE_CANCELLED:
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      // The controls are updated on the first showing only. The flag is needed because a dialog
      // hidden and shown again receives SWP_SHOWWINDOW once more.
      if (position && (position->flags & SWP_SHOWWINDOW) && m_firstShowPending) {
        m_firstShowPending = false;
        if (currentController) currentController->updateControls();
      }
      return result;
    }
    // WM_DESTROY arrives while the child controls still exist, so the controller is deleted before
    // the fields it works on are gone.
    case WM_DESTROY:
      releaseController();
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Releases the controller ahead of the destruction. The WM_DESTROY that follows calls
// releaseController() again, which then returns at once.
BOOL CEditDlg::DestroyWindow() {
  releaseController();
  return CDialog::DestroyWindow();
}

void CEditDlg::releaseController() {
  if (!m_controller) return;
  // The shared pointer is cleared only if it still names this dialog's controller, so one set by
  // another dialog stays. This comes before the delete, so handlers do not find a deleted object.
  if (currentController == m_controller) currentController = nullptr;
  delete m_controller;
  m_controller = nullptr;
}

// The input-values dialog of a pick run (cDlgCreate): its controls, the
// locks, direction and rise or fall buttons, the fields' focus and commits,
// names, picks of a position and the write back to the run. What Next and
// Undo do with the run's points is in DlgCreateSteps.cpp.
#include "spotheights/dialogs/DlgCreate.h"

#include <cstdio>

#include "framework/ModuleRes.h"
#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/View.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/OutLimits.h"
#include "spotheights/dialogs/ValueMessages.h"
#include "spotheights/dialogs/WindowText.h"
#include "spotheights/model/AnnotationSelection.h"
#include "spotheights/model/IniFile.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

using namespace editids;

namespace {

// The column (0 left, 1 right) of an X, Y or Z field.
int columnOf(int id) { return (id - kX) % 3; }

}  // namespace

// The controls of the two columns come in pairs: the left one has the plain id, the right one that
// id + 1. Subtracting the plain id therefore gives the index into m_points, m_xyFixed and
// m_zFixed, and for the slope controls into m_slopeLocked and m_reversed. New controls must keep
// to this numbering, as the handlers compute with it.
IMPLEMENT_DYNAMIC(cDlgCreate, cDlgEditBase)

cDlgCreate::cDlgCreate(PickRunState* run, CWnd* parent) : cDlgEditBase(kTemplateId, parent), m_run(run) {
  SetTemplate("", 288, 271, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  AddControl(kPreview, "Button", "", WS_VISIBLE | BS_OWNERDRAW, 7, 6, 274, 69);
  AddControl(kNameLabel, "Static", "", kLabel, 23, 84, 22, 8);
  AddControl(kName, "Edit", "", kEditField, 56, 82, 36, 14);
  AddControl(kNameLabel + 1, "Static", "", kLabel, 142, 84, 22, 8);
  AddControl(kName + 1, "Edit", "", kEditField, 174, 82, 36, 14);
  AddControl(kPositionLabel, "Static", "", kLabel, 27, 110, 28, 8);
  AddControl(kPick, "Button", "", kPictureButton, 67, 107, 15, 14);
  AddControl(kPositionLabel + 1, "Static", "", kLabel, 145, 110, 28, 8);
  AddControl(kPick + 1, "Button", "", kPictureButton, 184, 107, 15, 14);
  AddControl(kFixedLabel, "Static", "", kLabel, 93, 116, 18, 8);
  AddControl(kFixedLabel + 1, "Static", "", kLabel, 212, 116, 18, 8);
  const int rows[3] = {126, 142, 158};
  const int labels[3] = {kXLabel, kYLabel, kZLabel};
  const int fields[3] = {kX, kY, kZ};
  // Each pass adds one row, left column before right. Dialog controls are tabbed through in the
  // order they are added, so Tab crosses a row before it goes down.
  for (int r = 0; r < 3; ++r) {
    AddControl(labels[r], "Static", "", kLabel, 38, rows[r] + 2, 14, 8);
    AddControl(fields[r], "Edit", "", kEditField, 56, rows[r], 36, 14);
    AddControl(labels[r] + 1, "Static", "", kLabel, 155, rows[r] + 2, 14, 8);
    AddControl(fields[r] + 1, "Edit", "", kEditField, r == 2 ? 174 : 173, rows[r], 36, 14);
  }
  AddControl(kXYLock, "Button", "", kPictureButton, 95, 134, 15, 14);
  AddControl(kZLock, "Button", "", kPictureButton, 95, 158, 15, 14);
  AddControl(kDirection, "Button", "", kPictureButton, 121, 158, 25, 14);
  AddControl(kXYLock + 1, "Button", "", kPictureButton, 213, 134, 15, 14);
  AddControl(kZLock + 1, "Button", "", kPictureButton, 214, 158, 15, 14);
  AddControl(kSetFixedLabel, "Static", "", kLabel, 139, 191, 18, 8);
  AddControl(kSetFixedLabel + 1, "Static", "", kLabel, 254, 191, 18, 8);
  AddControl(kSlopeLabel, "Static", "", kLabel, 51, 205, 49, 8);
  AddControl(kSlope, "Edit", "", kEditField, 104, 202, 36, 14);
  AddControl(kSlopeLock, "Button", "", kPictureButton, 143, 202, 15, 14);
  AddControl(kDeltaHLabel, "Static", "", kLabel, 51, 219, 26, 8);
  AddControl(kDeltaH, "Edit", "", kEditField, 104, 218, 36, 14);
  AddControl(kRiseFall, "Button", "", kPictureButton, 143, 218, 15, 14);
  AddControl(kSlopeLabel + 1, "Static", "", kLabel, 168, 205, 47, 8);
  AddControl(kSlope + 1, "Edit", "", kEditField, 220, 201, 36, 14);
  AddControl(kSlopeLock + 1, "Button", "", kPictureButton, 259, 201, 15, 14);
  AddControl(kDeltaHLabel + 1, "Static", "", kLabel, 168, 219, 26, 8);
  AddControl(kDeltaH + 1, "Edit", "", kEditField, 220, 217, 36, 14);
  AddControl(kRiseFall + 1, "Button", "", kPictureButton, 259, 218, 15, 14);
  // None of the buttons is the default: Enter on a field belongs to the field.
  AddControl(kUndo, "Button", "Undo", kTabStop, 47, 244, 43, 14);
  // The caption is filled in by initControls. With the default texts IDOK reads "Next" and
  // IDCANCEL reads "Finish".
  AddControl(IDOK, "Button", "", kTabStop, 97, 244, 43, 14);
  AddControl(IDCANCEL, "Button", "", kTabStop, 147, 244, 43, 14);
  AddControl(kHelp, "Button", "", kTabStop, 197, 244, 43, 14);
}

// Frees the copies without saving them. Values reach the run through writeBack, which OnFinish
// calls before the dialog closes.
cDlgCreate::~cDlgCreate() { removePointsFrom(0); }

// Ties the members to their windows. This must have happened before initControls, which calls
// setup on the slope and height difference fields.
void cDlgCreate::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kPreview, m_preview);
  DDX_Control(dx, kX, m_x1);
  DDX_Control(dx, kY, m_y1);
  DDX_Control(dx, kZ, m_z1);
  DDX_Control(dx, kSlope, m_slope1);
  DDX_Control(dx, kDeltaH, m_deltaH1);
  DDX_Control(dx, kX + 1, m_x2);
  DDX_Control(dx, kY + 1, m_y2);
  DDX_Control(dx, kZ + 1, m_z2);
  DDX_Control(dx, kSlope + 1, m_slope2);
  DDX_Control(dx, kDeltaH + 1, m_deltaH2);
  DDX_Control(dx, kPick, m_pick1);
  DDX_Control(dx, kPick + 1, m_pick2);
  DDX_Control(dx, kDirection, m_direction);
  DDX_Control(dx, kXYLock, m_xyLock1);
  DDX_Control(dx, kXYLock + 1, m_xyLock2);
  DDX_Control(dx, kZLock, m_zLock1);
  DDX_Control(dx, kZLock + 1, m_zLock2);
  DDX_Control(dx, kSlopeLock, m_slopeLock1);
  DDX_Control(dx, kSlopeLock + 1, m_slopeLock2);
  DDX_Control(dx, kRiseFall, m_riseFall1);
  DDX_Control(dx, kRiseFall + 1, m_riseFall2);
  DDX_Control(dx, kName, m_name1);
  DDX_Control(dx, kName + 1, m_name2);
}

// Shortens the list to first points and then empties the preview's slots from first to 2, which
// would otherwise keep pointing at deleted records. 0 clears everything, 1 keeps the left column's
// point.
void cDlgCreate::removePointsFrom(std::size_t first) {
  // The dialog's records are its own copies: each goes when it leaves the list.
  while (m_points.size() > first) {
    delete m_points.back();
    m_points.pop_back();
  }
  for (int i = static_cast<int>(first); i < 3; ++i) m_preview.setPointRecord(i, nullptr);
}

BOOL cDlgCreate::OnInitDialog() {
  // Stays false while code fills the fields and becomes true once they are ready. OnValueCommitted
  // puts the same bracket round its own writes.
  g_notifyValueEdits = false;
  // The left point has to exist before initControls, which keeps the first entry of the list and
  // shows it.
  appendPoint(new CSlopePoint);
  cDlgEditBase::OnInitDialog();
  initControls();
  g_notifyValueEdits = true;
  return TRUE;
}

// Brings the dialog to its state with one point: the left column in use, the right column disabled
// and empty, both slope sets locked.
void cDlgCreate::initControls() {
  removePointsFrom(1);
  m_xyFixed[0] = m_xyFixed[1] = m_xyFixed[2] = 0;
  // Starts as 1 because the OnZLock call below flips it. That call turns {1, 0, 0} into {0, 1, 0},
  // so the left height ends up free and the right one fixed, with the lock picture to match.
  m_zFixed[0] = 1;
  m_zFixed[1] = m_zFixed[2] = 0;
  m_slopeLocked[0] = m_slopeLocked[1] = 1;
  showLockPicture(kXYLock, 0);
  showLockPicture(kZLock, 0);
  for (int id : {kXYLock + 1, kZLock + 1, kSlopeLock, kSlopeLock + 1}) showLockPicture(id, 1);
  enable(kSlopeLock, true);
  applyConnectionReadOnly(0);
  applyConnectionReadOnly(1);
  OnZLock(kZLock);
  m_reversed[0] = m_reversed[1] = false;
  showPicture(kRiseFall, kBitmapRise, false);
  showPicture(kRiseFall + 1, kBitmapRise, false);
  // Has to follow OnZLock, which has just shown kBitmapToLeft. A single point has no direction, so
  // the level picture replaces it.
  showPicture(kDirection, kBitmapLevel);

  std::string unit;
  slopeUnitLabel(unit, g_settings.SlopeType);
  char slopeLabel[512];
  std::snprintf(slopeLabel, sizeof slopeLabel, "%s %s:", editText("Slope", "slope").c_str(), unit.c_str());
  for (int j = 0; j < 2; ++j) {
    SetDlgItemText(kSlopeLabel + j, slopeLabel);
    SetDlgItemText(kDeltaHLabel + j, editText("DeltaH", "delta h:").c_str());
    SetDlgItemText(kSetFixedLabel + j, editText("Fixed", "fixed").c_str());
  }
  const auto input = [this](const char* key, const char* def) {
    // Without a text source the default passed in is used, so the captions are never left empty
    // for that reason.
    return m_texts ? m_texts->readText("INPUT_VALUES", key, def) : std::string(def);
  };
  SetWindowText(input("Title", "Input values").c_str());
  SetDlgItemText(IDOK, input("OK", "Next").c_str());
  SetDlgItemText(IDCANCEL, input("Cancel", "Finish").c_str());
  SetDlgItemText(kHelp, moduleText("DIALOG", "Help", "Help").c_str());

  m_preview.setPointCount(2);
  m_preview.setPointMask(0);
  const int decimals = static_cast<int>(g_settings.linearPrecision);
  for (CNumEdit* field : {&m_slope1, &m_slope2, &m_deltaH1, &m_deltaH2}) field->setup(0.0, decimals, true);
  // The right column has no point yet, so its fields, buttons and locks stay disabled.
  for (int id : {kName + 1, kPick + 1, kX + 1, kY + 1, kZ + 1, kSlope + 1, kDeltaH + 1, kXYLock + 1,
                 kZLock + 1, kSlopeLock + 1})
    enable(id, false);
  showName(0);
  showPoint(0);
  // Comes after setup, so that the fields start empty and not with a number. commitSlope and
  // commitDeltaH accept an empty field as no input.
  for (int id : {kX + 1, kY + 1, kZ + 1, kName + 1, kSlope, kDeltaH, kSlope + 1, kDeltaH + 1})
    SetDlgItemText(id, "");
  m_preview.setPointCount(1);
}

// Handles the clicks and focus changes that belong to this dialog and returns TRUE for them, which
// ends their handling. What is not matched goes on to the base class.
BOOL cDlgCreate::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case kPick:
      case kPick + 1:
        OnPickPosition(id);
        return TRUE;
      case kHelp:
        showHelpTopic(nullptr, "Main");
        return TRUE;
      case kXYLock:
      case kXYLock + 1:
        OnXYLock(id);
        return TRUE;
      case kZLock:
      case kZLock + 1:
        OnZLock(id);
        return TRUE;
      case kSlopeLock:
      case kSlopeLock + 1:
        OnSlopeLock(id);
        return TRUE;
      case kRiseFall:
      case kRiseFall + 1:
        OnRiseFall(id);
        return TRUE;
      case kDirection:
        OnDirection();
        return TRUE;
      case kUndo:
        OnUndo();
        return TRUE;
      default:
        break;
    }
  }
  // Leaving a name field is what checks and applies the name; there is no separate confirmation.
  if (code == EN_KILLFOCUS && (id == kName || id == kName + 1)) {
    OnNameKillFocus(id);
    return TRUE;
  }
  if (code == EN_SETFOCUS && (id == kSlope || id == kSlope + 1)) {
    OnSlopeSetFocus(id);
    return TRUE;
  }
  if (code == EN_SETFOCUS && (id == kDeltaH || id == kDeltaH + 1)) {
    OnDeltaHSetFocus(id);
    return TRUE;
  }
  // Clicks on IDOK and IDCANCEL also come this way. Standard dialog handling turns them into OnOK
  // and OnCancel, which are overridden below.
  return cDlgEditBase::OnCommand(wParam, lParam);
}

LRESULT cDlgCreate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A cancelled edit needs no action here and is not passed on. For a committed one wParam carries
  // the id of the field.
  if (message == WM_VALUE_CANCELLED) return 0;
  if (message == WM_VALUE_COMMITTED) {
    OnValueCommitted(static_cast<int>(wParam));
    return 0;
  }
  return cDlgEditBase::WindowProc(message, wParam, lParam);
}

void cDlgCreate::OnOK() { OnNext(); }

// Cancelling does not discard: it takes the same way as Finish, and the values shown are written
// to the run.
void cDlgCreate::OnCancel() { OnFinish(); }

void cDlgCreate::OnFinish() {
  // Must come before the base call, because writeBack still works the lock buttons and their
  // pictures.
  writeBack();
  cDlgEditBase::OnCancel();
}

void cDlgCreate::OnXYLock(int id) {
  const int i = id - kXYLock;
  m_xyFixed[i] = !m_xyFixed[i];
  showLockPicture(id, m_xyFixed[i]);
  applyXYFixed(i);
}

// Flips the height lock of one column and brings the pictures and the connection's values into
// line. With two points the left button changes m_zFixed[0] alone, while the right one also sets
// m_zFixed[2] to the opposite of m_zFixed[1].
void cDlgCreate::OnZLock(int id) {
  const int i = id - kZLock;
  m_zFixed[i] = !m_zFixed[i];
  applyZFixed(i);
  // With one point the second point's height is always the opposite of the first's.
  if (id == kZLock + 1 || m_points.size() == 1) m_zFixed[i + 1] = !m_zFixed[i];
  showLockPicture(id, m_zFixed[i]);
  showDirection();
  // A slope and a height difference can be shown only between two points.
  if (m_points.size() < 2) return;
  showDeltaH(0);
  showSlope(0);
}

// The arrow points from the fixed height to the free one: left fixed and right free gives
// kBitmapToRight. If both are fixed or both are free, the level picture stays.
void cDlgCreate::showDirection() {
  UINT picture = kBitmapLevel;
  if (m_zFixed[0] && !m_zFixed[1]) picture = kBitmapToRight;
  if (!m_zFixed[0] && m_zFixed[1]) picture = kBitmapToLeft;
  showPicture(kDirection, picture);
}

void cDlgCreate::OnSlopeLock(int id) {
  const int j = id - kSlopeLock;
  m_slopeLocked[j] = !m_slopeLocked[j];
  showLockPicture(id, m_slopeLocked[j]);
  applyConnectionReadOnly(j);
  // Set 2 is the slope of the next connection, not of an existing one.
  if (id == kSlopeLock + 1 && !m_slopeLocked[1]) {
    // Has to follow applyConnectionReadOnly so that both fields are open. The one that then gets
    // the focus becomes the input and closes the other, see takeFocusInSet.
    setReadOnly(kSlope + 1, false);
    setReadOnly(kDeltaH + 1, false);
  }
}

void cDlgCreate::OnDirection() {
  if (m_points.size() < 2) {
    showPicture(kDirection, kBitmapLevel);
    return;
  }
  // With equal locks there is nothing to swap.
  if (m_zFixed[0] == m_zFixed[1]) return;
  // Flipping both locks swaps the fixed side: {1, 0, 1} becomes {0, 0, 1} after the first call and
  // {0, 1, 0} after the second.
  OnZLock(kZLock);
  OnZLock(kZLock + 1);
}

// The left button reverses the connection on show, so its slope is shown again once picking has
// begun. The right one just sets the sign flag for the next connection. The picture is chosen
// after the flip and so shows the new state.
void cDlgCreate::OnRiseFall(int id) {
  if (id == kRiseFall) {
    m_reversed[0] = !m_reversed[0];
    if (g_pickStep != 0) showSlope(0);
  } else {
    m_slope2.setValue(m_slope2.value());
    m_reversed[1] = !m_reversed[1];
  }
  const int j = id - kRiseFall;
  showPicture(id, m_reversed[j] ? kBitmapFall : kBitmapRise, false);
}

void cDlgCreate::OnSlopeSetFocus(int id) { takeFocusInSet(id, kDeltaH + (id - kSlope), m_slopeTextAtFocus); }

void cDlgCreate::OnDeltaHSetFocus(int id) {
  takeFocusInSet(id, kSlope + (id - kDeltaH), m_deltaHTextAtFocus);
}

// Remembers the field's text so that a refused entry can be put back. Both sets share one string
// per kind of field, which works because the focus is in one field at a time and the string is
// renewed on each entry.
void cDlgCreate::takeFocusInSet(int id, int otherField, std::string& textAtFocus) {
  const int j = id == kSlope || id == kDeltaH ? 0 : 1;
  // In a pending set exactly one of slope and height difference is the input.
  if ((j == 1 || m_points.size() == 1) && !m_slopeLocked[j]) {
    setReadOnly(id, false);
    setReadOnly(otherField, true);
  }
  textAtFocus = windowText(GetDlgItem(id));
}

// Checks the committed value against its limits first and then applies it, so that the points take
// over what the field shows after the check.
void cDlgCreate::OnValueCommitted(int id) {
  g_notifyValueEdits = false;
  if (id == kZ || id == kZ + 1) {
    CNumEdit* field = numEdit(id);
    double v = field->value();
    COutLimits limits(this);
    // On a refusal the field takes v as it stands after the check.
    if (!limits.checkHeightInLimits(v)) field->setValue(v);
    // Setting a text from code clears an edit field's modified mark, so the mark is set again
    // before applyCoordinateEdits runs.
    field->SetModify(TRUE);
  }
  // The range from kX to kZ + 1 covers the coordinate fields of both columns. Both points are
  // shown again afterwards, not just the edited one.
  if (id >= kX && id <= kZ + 1) {
    applyCoordinateEdits(columnOf(id));
    for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
      showName(i);
      showPoint(i);
    }
  }
  if (id == kSlope || id == kSlope + 1) {
    CNumEdit* field = numEdit(id);
    double v = field->value();
    COutLimits limits(this);
    if (!limits.checkSlopeInLimits(v)) {
      field->setValue(v);
      field->SetModify(TRUE);
    }
    commitSlope(id);
  }
  // The height difference and name branches below run with the flag already back on, unlike those
  // above.
  g_notifyValueEdits = true;
  if (id == kDeltaH || id == kDeltaH + 1) commitDeltaH(id);
  // A committed name goes through the same check as one whose field loses the focus. The check can
  // run twice for one entry without harm, since a point does not clash with its own name.
  if (id == kName || id == kName + 1) OnNameKillFocus(id);
}

// With two points the left slope is applied to the connection at once. In the other cases it is
// input for a connection still to come, so the text is just checked and stays in the field.
void cDlgCreate::commitSlope(int id) {
  if (id == kSlope && m_points.size() == 2) {
    applySlopeEdit(0);
    showPoint(0);
    showPoint(1);
    return;
  }
  const std::string text = windowText(GetDlgItem(id));
  double ratio = 0.0;
  // The ratio is not used; parsing serves as the check. An empty field passes as no input.
  if (text.empty() || CSlopeCalc::parseSlope(text, ratio)) return;
  double v = 0.0;
  // The number from before the edit goes back in through setValue, whereas commitDeltaH restores
  // the old text as it was.
  CSlopeCalc::parseValue(m_slopeTextAtFocus, v);
  numEdit(id)->setValue(v);
  GetDlgItem(id)->SetFocus();
}

// Works like commitSlope: applied at once for the left set with two points, otherwise checked, and
// on a refusal the old text and the focus come back.
void cDlgCreate::commitDeltaH(int id) {
  if (id == kDeltaH && m_points.size() == 2) {
    applyDeltaHEdit(0);
    showColumns();
    return;
  }
  const std::string text = windowText(GetDlgItem(id));
  double v = 0.0;
  if (text.empty() || CSlopeCalc::parseDouble(text, v)) return;
  SetDlgItemText(id, m_deltaHTextAtFocus.c_str());
  GetDlgItem(id)->SetFocus();
}

void cDlgCreate::OnNameKillFocus(int id) {
  const int i = id == kName ? 0 : 1;
  // The right name is ignored until there is a second point.
  if (i >= static_cast<int>(m_points.size())) return;
  const std::string left = windowText(GetDlgItem(kName));
  const std::string right = windowText(GetDlgItem(kName + 1));
  // Compared as the point will show them, prefix and suffix added; the
  // column's own record does not clash with itself.
  const std::string mine = pointNameFor(i == 0 ? left : right);
  const std::string other = pointNameFor(i == 0 ? right : left);
  // With one point the left column stands for the run's current point. With two it stands for the
  // previous one, and the right column for the current one.
  const CSlopePoint* own = m_points.size() == 1 || i == 1 ? m_run->currentPoint : m_run->previousPoint;
  // A missing name is tested first, so a name made up of just the prefix and suffix is reported as
  // needed and not as a duplicate. With two points the two fields must also differ from each
  // other, because their new names may not be in the run yet.
  const int refusal = nameWithoutAffixes(mine).empty() ? kErrNameNeeded
                      : isPointNameUnique(mine, own) && (m_points.size() < 2 || mine != other)
                          ? kErrOK
                          : kErrNotUniqueName;
  if (refusal == kErrOK) {
    applyName(i);
    showName(i);
    return;
  }
  // Said before the old name comes back, so that the user knows why.
  showNameRefusal(GetSafeHwnd(), refusal);
  txtEdit(id)->restoreText();
}

void cDlgCreate::OnPickPosition(int id) {
  const int i = id - kPick;
  // A column without a point has nothing to pick for.
  if (i >= static_cast<int>(m_points.size())) return;
  pickPosition(i);
  showName(i);
  showPoint(i);
}

// Copies name and position of the points shown into the run's own records. The dialog's copies
// stay as they are until the destructor frees them.
void cDlgCreate::writeBack() {
  if (m_points.size() == 1) {
    if (!m_xyFixed[0]) OnXYLock(kXYLock);
    OnXYLock(kXYLock + 1);
    // Leaves the single point's height fixed: {0, 1} becomes {1, 0}, as OnZLock sets the second
    // lock to the opposite.
    if (!m_zFixed[0]) OnZLock(kZLock);
  }
  const auto write = [](CSlopePoint* record, const CSlopePoint& shown) {
    if (!record) return;
    // The bare name is stored, since prefix and suffix are added when the point shows it. It is
    // written before the position, because applying a position can merge the record into another.
    record->setAnnotationText(1, nameWithoutAffixes(shown.annotationText(1, false)));
    record->applyPosition(shown.position());
  };
  // One column shows the run's current point (an undo may leave a previous
  // point that the dialog does not show); two show the previous and the current.
  if (m_points.size() == 1) {
    write(m_run->currentPoint, *m_points[0]);
    return;
  }
  // The order matters: the run's currentPoint is read after this write, so a record merged away is
  // seen as null and skipped.
  write(m_run->previousPoint, *m_points[0]);
  // A record the first write merged away has left the run.
  write(m_run->currentPoint, *m_points[1]);
}

// Gives the host its own resources back before the dialog makes way for it. stepBack undoes the
// two steps in reverse order, so the calls must come in pairs.
void cDlgCreate::stepAside() {
  moduleResources().SwitchBack();
  ::stepAside(this);
}

void cDlgCreate::stepBack() {
  bringBack(this);
  moduleResources().SwitchToModule();
}

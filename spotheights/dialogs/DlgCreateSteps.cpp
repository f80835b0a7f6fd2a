// The steps of the input-values dialog (cDlgCreate) through a pick run: a
// pending set applied with what the user typed into it, Next and Undo, and
// the first point taken anew.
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
#include "spotheights/dialogs/OutLimits.h"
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

// GetModify() tells typed text from text the dialog wrote, since setting an edit's text from code
// clears that flag. applyPendingSet() takes the empty string as nothing to apply.
std::string cDlgCreate::typedText(int id) {
  auto* field = dynamic_cast<CEdit*>(GetDlgItem(id));
  if (!field || isReadOnly(id) || !field->GetModify()) return {};
  return windowText(field);
}

// SetDlgItemText() clears the modify flag, so the flag is set again afterwards. Without it
// typedText() would return nothing for the second set after the following pick.
void cDlgCreate::carryToSecondSet(int id, const std::string& text) {
  SetDlgItemText(id, text.c_str());
  // The carried value is the user's, typed into the first set.
  if (auto* field = dynamic_cast<CEdit*>(GetDlgItem(id))) field->SetModify(TRUE);
}

bool cDlgCreate::isReadOnly(int id) {
  CWnd* field = GetDlgItem(id);
  return field && (field->GetStyle() & ES_READONLY) != 0;
}

// Call after copyRunPoints(): the new pair sits at m_points[0] and [1] whichever set is pending,
// while fields and flags are read at index k. A typed height difference goes before a typed slope.
void cDlgCreate::applyPendingSet(int k) {
  CSlopePoint* left = m_points[0];
  CSlopePoint* right = m_points[1];
  const std::string deltaH = typedText(kDeltaH + k);
  if (!m_slopeLocked[k] && !deltaH.empty()) {
    // The end with the fixed height is the base and the other end receives the height: with the
    // left end fixed at 100.00, a typed 0.50 puts the right one at 100.50.
    if (m_zFixed[k])
      applyDeltaH(left, right, deltaH);
    else
      applyDeltaH(right, left, deltaH);
    if (k == 0) carryToSecondSet(kDeltaH + 1, deltaH);
    return;
  }
  const std::string slope = typedText(kSlope + k);
  if (slope.empty()) return;
  if (m_zFixed[k])
    applySlope(left, right, slope, k);
  else
    applySlope(right, left, slope, 0);
  if (k == 0) carryToSecondSet(kSlope + 1, slope);
}

void cDlgCreate::applyDeltaH(CSlopePoint* a, CSlopePoint* b, const std::string& text) {
  double dh = 0.0;
  if (!CSlopeCalc::parseDouble(text, dh)) return;
  AcGePoint3d p = b->position();
  p.z = a->position().z + dh;
  b->setPosition(p);
}

void cDlgCreate::applySlope(CSlopePoint* a, CSlopePoint* b, const std::string& text, int j) {
  double v = 0.0;
  if (!CSlopeCalc::parseSlope(text, v)) return;
  CSlopeCalc calc;
  AcGePoint3d pa = a->position(), pb = b->position();
  pa.z = pb.z = 0.0;
  // Both heights were zeroed on local copies, so d is the length in plan and d * v the rise: 20.0
  // at a v of 0.025 gives 0.50, added or subtracted by t.
  const double d = calc.planDistance(pa, pb);
  // One height must be fixed and the other free; with equal flags neither branch runs and both
  // points keep their heights.
  if (m_zFixed[j] && !m_zFixed[j + 1]) {
    int t = 1;
    if (g_pickStep == 0) {
      t = m_reversed[0] ? -1 : 1;
    } else {
      t = m_reversed[1] ? 1 : -1;
      // This turn takes effect for j = 1 only, since with j = 0 the branch requires m_zFixed[1] to
      // be clear. With heights 0 and 1 fixed and m_reversed[1] false, t goes from -1 to 1.
      if (m_zFixed[0] && m_zFixed[1]) t = -t;
    }
    AcGePoint3d p = b->position();
    p.z = a->position().z + t * d * v;
    b->setPosition(p);
  } else if (!m_zFixed[j] && m_zFixed[j + 1]) {
    const int t = m_reversed[1] ? -1 : 1;
    AcGePoint3d p = a->position();
    p.z = b->position().z + t * d * v;
    a->setPosition(p);
  }
}

void cDlgCreate::copyRunPoints() {
  // If either run point is absent, the dialog keeps the pair it has.
  if (!m_run->previousPoint || !m_run->currentPoint) return;
  // Fresh copies: a record copied over keeps a name number of its own.
  removePointsFrom(0);
  appendPoint(new CSlopePoint(*m_run->previousPoint));
  appendPoint(new CSlopePoint(*m_run->currentPoint));
}

bool cDlgCreate::restartWithCurrentPoint() {
  if (!m_run->currentPoint) return newFirstPoint();
  // Value commits are held off while the points are replaced and the fields refilled, so that none
  // works on a half-built pair.
  g_notifyValueEdits = false;
  removePointsFrom(0);
  appendPoint(new CSlopePoint(*m_run->currentPoint));
  appendPoint(new CSlopePoint);
  initControls();
  g_notifyValueEdits = true;
  return true;
}

bool cDlgCreate::newFirstPoint() {
  g_notifyValueEdits = false;
  // The new run is built in a local object, with the options carried over and the numbering back
  // at its start. *m_run is overwritten only once a point was picked.
  PickRunState fresh;
  fresh.options = m_run->options;
  fresh.nextNumber = static_cast<std::int32_t>(g_settings.StartingNumber);
  fresh.pickCounter = fresh.nextNumber;
  if (!pickFirstPoint(fresh) || !fresh.currentPoint) {
    // The user gave no first point: the run ends without writing anything.
    cDlgEditBase::OnCancel();
    return false;
  }
  removePointsFrom(0);
  appendPoint(new CSlopePoint(*fresh.currentPoint));
  *m_run = fresh;
  g_runState = m_run;
  // Shown while the list holds one point: connectionCount() is then 0, so showPoint() computes no
  // slope toward the empty second point.
  showName(0);
  showPoint(0);
  appendPoint(new CSlopePoint);
  initControls();
  // Fields commit on leaving again, as after any restart.
  g_notifyValueEdits = true;
  return true;
}

// undoneToStart asks for a new first point; otherwise the run's current point is kept. On false
// the dialog has ended, and the caller must return without stepBack().
bool cDlgCreate::backToFirstPoint() {
  return m_run->undoneToStart ? newFirstPoint() : restartWithCurrentPoint();
}

void cDlgCreate::showColumns() {
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
    showName(i);
    showPoint(i);
  }
}

void cDlgCreate::OnNext() {
  stepAside();
  // The dialog edits copies, so the run must receive their values before pickNextPoint() continues
  // from it.
  writeBack();
  const AcGePoint3d last = m_points.back()->position();
  setPointSysVar("LASTPOINT", last.x, last.y, last.z);
  g_runState = m_run;
  if (pickNextPoint(*m_run)) {
    if (CView* view = acedGetAcadDwgView()) view->RedrawWindow();
    copyRunPoints();
    // The typed text must be read before showColumns() refills the fields, and after
    // copyRunPoints() has supplied the points it moves. The first pick uses set 0, later ones set
    // 1.
    applyPendingSet(g_pickStep == 0 ? 0 : 1);
    m_preview.setPointCount(static_cast<int>(m_points.size()));
    for (int id : {kName + 1, kX + 1, kY + 1, kZ + 1, kSlope + 1, kDeltaH + 1, kXYLock + 1, kZLock + 1,
                   kSlopeLock + 1})
      enable(id, true);
    enable(kPick + 1, !(m_xyFixed[1] && m_zFixed[1]));
    setReadOnly(kX + 1, m_xyFixed[1] != 0);
    setReadOnly(kY + 1, m_xyFixed[1] != 0);
    setReadOnly(kZ + 1, m_zFixed[1] != 0);
    if (!m_zFixed[1]) showLockPicture(kZLock + 1, 0);
    if (g_pickStep == 0 && !m_slopeLocked[0]) {
      setReadOnly(kSlope, false);
      setReadOnly(kDeltaH, false);
    }
    showColumns();
    // Raised last, because the choice of set and applySlope() above depend on the step count from
    // before this pick.
    ++g_pickStep;
  } else if (g_pickStep != 0) {
    // The prompt's own undo keyword may have changed the run: show what it left.
    copyRunPoints();
    showColumns();
  } else if (!backToFirstPoint()) {
    return;
  }
  stepBack();
}

void cDlgCreate::OnUndo() {
  stepAside();
  // Read before the undo, because copyRunPoints() below brings the list to two points again.
  const bool hadTwo = m_points.size() == 2;
  const AcGePoint3d shown = m_points.back()->position();
  g_runState = m_run;
  if (undoRunStep(*m_run)) {
    // The run's first point is gone: the dialog takes a new one.
    removePointsFrom(1);
    if (newFirstPoint()) stepBack();
    return;
  }
  if (m_run->previousPoint) setLastConnection(findConnectionTo(m_run->currentPoint, m_run->previousPoint));
  setPointSysVar("LASTPOINT", shown.x, shown.y, shown.z);
  const bool picked = pickNextPoint(*m_run);
  if (picked) {
    if (CView* view = acedGetAcadDwgView()) view->RedrawWindow();
    ++g_pickStep;
  }
  if (g_pickStep > 0) {
    copyRunPoints();
    // The pair left by the undo had its heights already; only a new point takes the pending set.
    if (picked) applyPendingSet(hadTwo ? 1 : 0);
    m_preview.setPointCount(static_cast<int>(m_points.size()));
    showColumns();
  } else if (!backToFirstPoint()) {
    return;
  }
  stepBack();
}

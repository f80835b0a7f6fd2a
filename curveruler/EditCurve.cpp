// sple: the support points of a picked polyline are edited one at a time
// under a cross marker; the changed curve is written as a new polyline, and
// the original goes when the user says so.
#include <string>

#include "curveruler/CurveCommands.h"
#include "curveruler/QuillContext.h"
#include "curveruler/QuillTexts.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Jig.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"

namespace {

// The loop in editCurve stops at this number. Step 1 is the menu, to which the editing steps
// return; 2 and 3 move the marker, 4 to 6 insert, delete and move a point, 7 and 8 open and close
// the curve, 9 ends, and 10 falls to cancelEdit.
constexpr int kEditEnd = 11;

// Shared by the steps and the drag callbacks, which receive nothing but the cursor point and a
// matrix. Between steps, current is the position of point number index, and the marker stands
// there.
struct EditState {
  double markerSize = 0;
  int index = 0;
  ads_point current = {0, 0, 0};
  // The last usable cursor sample of a drag. It is what the next sample has to erase and what is
  // taken when the user picks.
  ads_point candidate = {0, 0, 0};
  // True once an edited curve is drawn over the original. endEdit also reads it as the sign that
  // something was changed.
  bool previewShown = false;
  char defaultAction = 'N';
  ads_name dragSet = {0, 0};
  bool haveDragSet = false;
  // Both flags are 0 until the first sample of their drag. They tell the callback whether to erase
  // the state before the drag or the previous sample, and the cancelling code whether there is
  // anything to undo.
  int insertFlag = 0;
  int moveFlag = 0;
};

EditState& editState() {
  static EditState s;
  return s;
}

// Two crossing XOR diagonals: a second call at the same place erases the marker. The size is fixed
// when the curve is selected, so that the erasing strokes match the drawn ones.
void drawPointMarker(const ads_point p) {
  const double s = editState().markerSize;
  const ads_point a = {p[0] - s, p[1] - s, 0}, b = {p[0] + s, p[1] + s, 0};
  const ads_point c = {p[0] - s, p[1] + s, 0}, d = {p[0] + s, p[1] - s, 0};
  acedGrDraw(a, b, -1, 0);
  acedGrDraw(c, d, -1, 0);
}

void handleEditKeyword(const std::string& text) {
  if (isKeyword(text, qkey::HELP)) showQuillHelp("sple");
  if (isKeyword(text, qkey::PARM)) runCurveParameters();
}

void freeDragSet() {
  EditState& s = editState();
  if (s.haveDragSet) acedSSFree(s.dragSet);
  s.haveDragSet = false;
}

// The first sample inserts a new point behind the marked one and makes it the current index; later
// samples just shift that point. With index 1, the first sample creates point 2 and the second
// sample sets point 2 again.
int scanInsertPoint(ads_point p, ads_matrix) {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  // A sample no curve can pass through is not taken.
  if (!cSplineCurve::IsUsablePoint(p, true)) return RTNONE;
  if (s.insertFlag == 0) {
    drawPointMarker(s.current);
    drawPointMarker(p);
    // The old preview must be erased before the points change, since erasing means drawing exactly
    // the same curve again.
    if (s.previewShown) c.DrawPreview();
    c.InsertAfter(p, s.index);
    ++s.index;
  } else {
    drawPointMarker(s.candidate);
    drawPointMarker(p);
    c.DrawPreview();
    c.SetPoint(p, s.index);
  }
  c.Compute();
  c.DrawPreview();
  s.insertFlag = 1;
  copyPoint(s.candidate, p);
  return RTNONE;
}

// Shifts the point itself with every usable sample, while current keeps the old position. That
// position is the fixed end of the rubber line and the place restoreMove goes back to.
int scanMovePoint(ads_point p, ads_matrix) {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  if (!cSplineCurve::IsUsablePoint(p, true)) return RTNONE;
  if (s.moveFlag == 0) {
    drawPointMarker(s.current);
    drawPointMarker(p);
    drawXorLine(s.current, p);
    if (s.previewShown) c.DrawPreview();
  } else {
    drawPointMarker(s.candidate);
    drawPointMarker(p);
    // The old line is erased and the new one drawn from the same start; candidate still holds the
    // previous end, because it is updated last.
    drawXorLine(s.current, s.candidate);
    drawXorLine(s.current, p);
    c.DrawPreview();
  }
  c.SetPoint(p, s.index);
  c.Compute();
  c.DrawPreview();
  s.moveFlag = 1;
  copyPoint(s.candidate, p);
  return RTNONE;
}

int selectCurve() {
  EditState& s = editState();
  resbuf size;
  if (acedGetVar("VIEWSIZE", &size) != RTNORM) {
    printCallFailure("ads_getvar");
    return kEditEnd;
  }
  // Half the width of the marker, 2 percent of the view height: in a view 100 units high it is 2,
  // which gives a cross 4 units wide.
  s.markerSize = size.resval.rreal * 0.02;
  cSplineCurve& c = commandCurve();
  c.Reset();
  s.previewShown = false;
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM, qkey::EXIT}).c_str());
    ads_name picked;
    ads_point at;
    const int rc = acedEntSel(promptOf({qkey::HELP, qkey::PARM, qkey::EXIT, qkey::SPLN}).c_str(), picked, at);
    if (rc == RTNORM) {
      // Made once and kept while further picks are tried. The last visible entity will do,
      // whichever it is, because the callbacks answer RTNONE and so nothing is really dragged.
      if (!s.haveDragSet) {
        if (acedSSGet("L", nullptr, nullptr, nullptr, s.dragSet) != RTNORM) {
          printCallFailure("ads_ssget");
          return kEditEnd;
        }
        s.haveDragSet = true;
      }
      // An entity that yields no usable curve leads back to the prompt, with no marker drawn yet.
      if (!c.ReadEntity(picked)) continue;
      s.index = 0;
      c.GetPoint(0, s.current);
      drawPointMarker(s.current);
      s.defaultAction = 'N';
      return 1;
    }
    // A pick that hits nothing is simply asked again.
    if (rc == RTERROR) continue;
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (!ok) continue;
      handleEditKeyword(text);
      if (isKeyword(text, qkey::EXIT)) {
        freeDragSet();
        return kEditEnd;
      }
      continue;
    }
    if (rc == RTCAN) {
      freeDragSet();
      return kEditEnd;
    }
    acutPrintf("\nrc %d von 'ads_entsel'", rc);
  }
}

int menu() {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  std::string defaultText = qtx(s.defaultAction == 'V' ? qkey::PREV : qkey::NEXT);
  for (;;) {
    const bool closed = c.GetType() == 3;
    // Offers the change that is possible: Open for a closed curve (type 3), Close for an open one.
    const char* openClose = closed ? qkey::OPEN : qkey::CLOS;
    const std::string keywords = keywordList({qkey::HELP, qkey::PARM, qkey::NEXT, qkey::PREV, qkey::ADDB,
                                              qkey::DELB, qkey::MOVB, openClose, qkey::EXIT});
    std::string prompt = "\n" + qtx(qkey::HELP) + "/" + qtx(qkey::PARM) + "/" + qtx(qkey::PREV) + "/" +
                         qtx(qkey::ADDB) + "/" + qtx(qkey::DELB) + "/" + qtx(qkey::MOVB) + "/" +
                         qtx(openClose) + "/eXit: <" +
                         std::string(1, defaultText.empty() ? 'N' : defaultText[0]) + ">";
    acedInitGet(kAskFlags, keywords.c_str());
    ads_point p;
    const int rc = acedDragGen(s.dragSet, prompt.c_str(), 0, scanNothing, p);
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (!ok) continue;
      handleEditKeyword(text);
      if (isKeyword(text, qkey::NEXT)) {
        s.defaultAction = 'N';
        return 2;
      }
      if (isKeyword(text, qkey::PREV)) {
        s.defaultAction = 'V';
        return 3;
      }
      if (isKeyword(text, qkey::ADDB)) return 4;
      if (isKeyword(text, qkey::DELB)) return 5;
      if (isKeyword(text, qkey::MOVB)) return 6;
      if (isKeyword(text, qkey::OPEN)) return 7;
      if (isKeyword(text, qkey::CLOS)) return 8;
      if (isKeyword(text, qkey::EXIT)) return 9;
      defaultText = text;
      if (defaultText.empty() || (defaultText[0] != 'N' && defaultText[0] != 'V'))
        defaultText = qtx(qkey::NEXT);
      continue;
    }
    // Enter repeats the last direction, so a user can step through the points with that key alone.
    if (rc == RTSTR) return s.defaultAction == 'V' ? 3 : 2;
    if (rc == RTNORM || rc == RTERROR) continue;
    if (rc == RTCAN) return 10;
    printDragFailure(rc);
    return 10;
  }
}

// At either end the marker stays where it is instead of wrapping round: from index 0, a delta of
// -1 gives -1 and nothing is redrawn.
int moveMarker(int delta) {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  const int to = s.index + delta;
  if (to >= 0 && to < c.GetCount()) {
    drawPointMarker(s.current);
    s.index = to;
    c.GetPoint(to, s.current);
    drawPointMarker(s.current);
  }
  return 1;
}

int insertPoint() {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  // A point is inserted between the marked one and its successor, so the last point is refused.
  if (s.index + 1 == c.GetCount()) {
    acutPrintf("%s", qtx(qkey::NIN1).c_str());
    return 1;
  }
  if (!c.CanAdd()) {
    cSplineCurve::PrintPointLimit();
    return 1;
  }
  // Cleared outside the loop on purpose: after a keyword the drag goes on with the point already
  // inserted instead of adding another.
  s.insertFlag = 0;
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM}).c_str());
    ads_point p;
    const int rc =
        acedDragGen(s.dragSet, promptOf({qkey::HELP, qkey::PARM, qkey::NEWB}).c_str(), 0, scanInsertPoint, p);
    if (rc == RTNORM && !cSplineCurve::IsUsablePoint(p)) continue;
    if (rc == RTNORM) {
      // The callback has already placed the point, its marker and the curve, so accepting just
      // makes the sample the current position.
      copyPoint(s.current, s.candidate);
      s.previewShown = true;
      return 1;
    }
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (ok) handleEditKeyword(text);
      continue;
    }
    if (rc == RTSTR) continue;
    if (rc == RTCAN) {
      // Undoes the first sample: the drawing is erased while the point still exists, then the
      // point is removed and the index goes back to the one marked before. The old preview returns
      // only if there was one.
      if (s.insertFlag) {
        drawPointMarker(s.candidate);
        c.DrawPreview();
        c.DeletePoint(s.index);
        --s.index;
        c.GetPoint(s.index, s.current);
        drawPointMarker(s.current);
        c.Compute();
        if (s.previewShown) c.DrawPreview();
      }
      return 1;
    }
    printDragFailure(rc);
    return 1;
  }
}

int deletePoint() {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  if (s.index == 0) {
    acutPrintf("%s", qtx(qkey::NDE1).c_str());
    return 1;
  }
  if (s.index + 1 == c.GetCount()) {
    acutPrintf("%s", qtx(qkey::NDE2).c_str());
    return 1;
  }
  // At least 3 points must remain, so a curve of 3 is refused and one of 4 may lose a point.
  if (c.GetCount() < 4) {
    acutPrintf("%s", qtx(qkey::NDE3).c_str());
    return 1;
  }
  drawPointMarker(s.current);
  if (s.previewShown) c.DrawPreview();
  c.DeletePoint(s.index);
  // The index now names the follower of the deleted point: after deleting 2 of 0 to 4, the old
  // point 3 is marked. There is one, as the last point was refused above.
  c.GetPoint(s.index, s.current);
  drawPointMarker(s.current);
  c.Compute();
  c.DrawPreview();
  s.previewShown = true;
  return 1;
}

// Without a sample nothing was drawn or moved, so there is nothing to restore. Otherwise the
// preview is erased before SetPoint changes the curve, and the earlier one is drawn again if it
// was shown.
void restoreMove() {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  if (!s.moveFlag) return;
  drawXorLine(s.current, s.candidate);
  drawPointMarker(s.candidate);
  drawPointMarker(s.current);
  c.DrawPreview();
  c.SetPoint(s.current, s.index);
  c.Compute();
  if (s.previewShown) c.DrawPreview();
}

int movePoint() {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  s.moveFlag = 0;
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM, qkey::UNDO}).c_str());
    ads_point p;
    const int rc = acedDragGen(s.dragSet, promptOf({qkey::HELP, qkey::PARM, qkey::UNDO, qkey::BASV}).c_str(),
                               0, scanMovePoint, p);
    if (rc == RTNORM && !cSplineCurve::IsUsablePoint(p)) continue;
    if (rc == RTNORM) {
      // Must come before current is overwritten, because the line to erase starts at the old
      // position.
      drawXorLine(s.current, s.candidate);
      copyPoint(s.current, s.candidate);
      c.SetPoint(s.current, s.index);
      s.previewShown = true;
      return 1;
    }
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (!ok) continue;
      handleEditKeyword(text);
      if (isKeyword(text, qkey::UNDO)) {
        restoreMove();
        return 1;
      }
      continue;
    }
    if (rc == RTSTR) continue;
    if (rc == RTCAN) {
      restoreMove();
      return 1;
    }
    printDragFailure(rc, "\n");
    return 1;
  }
}

// Type 3 is closed and 2 is open. The old preview goes before the type changes; for a closed curve
// the first point is copied to the closing slot before Compute runs.
int setType(int type) {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  if (s.previewShown) c.DrawPreview();
  c.SetType(type);
  if (type == 3) c.CopyFirstToClosingSlot();
  c.Compute();
  c.DrawPreview();
  s.previewShown = true;
  return 1;
}

// Yes and No both write the new polyline; they differ only in whether the original is deleted.
// Escape, Enter and a pick repeat the question.
int endEdit() {
  EditState& s = editState();
  cSplineCurve& c = commandCurve();
  drawPointMarker(s.current);
  // Nothing changed, or a curve that cannot be computed: nothing to write,
  // so nothing is asked and the original stays.
  if (!s.previewShown || c.GetStatus() != 0) {
    freeDragSet();
    return kEditEnd;
  }
  const std::string prompt = deleteOriginalPrompt();
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::YES_, qkey::NO__}).c_str());
    ads_point p;
    const int rc = acedDragGen(s.dragSet, prompt.c_str(), 0, scanNothing, p);
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (!ok) continue;
      if (isKeyword(text, qkey::YES_) || isKeyword(text, qkey::NO__)) {
        // Takes the XOR preview off the screen before the real polyline appears.
        c.DrawPreview();
        c.WritePolyline();
        // The original goes only once its replacement is in the drawing.
        if (isKeyword(text, qkey::YES_) && c.WrittenPolyline()[0] != 0) c.DeleteSource();
        freeDragSet();
        return kEditEnd;
      }
      continue;
    }
    if (rc == RTSTR || rc == RTNORM || rc == RTCAN) continue;
    printDragFailure(rc);
    // The marker was erased on entry, so it is drawn again before the menu takes over.
    drawPointMarker(s.current);
    return 1;
  }
}

// Removes the XOR drawings and releases the set; the edited curve is not written.
int cancelEdit() {
  EditState& s = editState();
  drawPointMarker(s.current);
  if (s.previewShown) commandCurve().DrawPreview();
  freeDragSet();
  return kEditEnd;
}

int runEditStep(int step) {
  switch (step) {
    case 0:
      return selectCurve();
    case 1:
      return menu();
    case 2:
      return moveMarker(1);
    case 3:
      return moveMarker(-1);
    case 4:
      return insertPoint();
    case 5:
      return deletePoint();
    case 6:
      return movePoint();
    case 7:
      return setType(2);
    case 8:
      return setType(3);
    case 9:
      return endEdit();
    default:
      return cancelEdit();
  }
}

}  // namespace

void editCurve() {
  // Replaces what an earlier command left in the static state; the curve itself is reset in
  // selectCurve.
  editState() = EditState{};
  for (int step = 0; step < kEditEnd;) step = runEditStep(step);
}

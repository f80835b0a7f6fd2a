// spld: support points picked one after the other; from the second on the
// drag prompt shows a rubber line, then the spline through the points so far
// and the cursor. Each step asks one prompt and answers the next step.
#include <string>

#include "curveruler/CurveCommands.h"
#include "curveruler/QuillContext.h"
#include "curveruler/QuillTexts.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Jig.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"

namespace {

// The loop in drawCurve stops at this number. Step 8 is the way out while something is still held:
// it lands in the default branch of runDrawStep, where abort releases the drag entity and its set
// before answering 9.
constexpr int kDrawEnd = 9;

// Shared by the steps and the drag callbacks. acedDragGen hands a callback just the cursor point
// and a matrix, so whatever else it needs has to be kept here.
struct DrawState {
  int previousStep = 0;
  ads_point base = {0, 0, 0};
  ads_name dragEntity = {0, 0};
  ads_name dragSet = {0, 0};
  bool haveDragEntity = false;
  bool haveDragSet = false;
  // Start value for the flag of the next drag: 0 after a fresh start, -1 after Back. With -1 the
  // callbacks for the third and further points skip their opening drawing and go straight to the
  // candidate curve.
  int displayFlag = 0;
  ads_point lineFrom = {0, 0, 0};
  ads_point lineTo = {0, 0, 0};
  // Entry 0 belongs to scanRubberLine, 1 to scanThirdPoint, 2 to scanNextPoint. The value tells
  // the next call what to erase: nothing at 0 or below, the earlier drawing from 1 on.
  int flags[3] = {0, 0, 0};
};

DrawState& drawState() {
  static DrawState s;
  return s;
}

// Drawing the same XOR line a second time restores the pixels, so lineFrom and lineTo must still
// hold the ends of the line last drawn.
void removeRubberLine() { drawXorLine(drawState().lineFrom, drawState().lineTo); }

// The candidate curve: the points so far and the cursor position.
void candidateStep(int& flag, const ads_point p) {
  cSplineCurve& c = commandCurve();
  // A sample no curve can pass through is not shown; the pick is refused.
  if (!cSplineCurve::IsUsablePoint(p, true)) return;
  // The cursor point is counted just while the curve is computed and drawn. Afterwards the count
  // is back at the picked points, so moving the cursor adds no support point.
  c.SetCandidate(p);
  c.IncCount();
  c.Compute();
  c.DrawPreview();
  c.DecCount();
  flag = 2;
}

// Erases by repeating the drawing of candidateStep, which needs the same raised count. It has to
// run before SetCandidate or Compute changes the curve, or the second drawing would miss the
// first.
void removeCandidate() {
  cSplineCurve& c = commandCurve();
  c.IncCount();
  c.DrawPreview();
  c.DecCount();
}

// RTNONE tells acedDragGen that the matrix was not set, so the dragged entity stays where it is
// and the feedback is what is drawn here. The ends are stored after drawing, for the next call to
// erase.
int scanRubberLine(ads_point p, ads_matrix) {
  DrawState& s = drawState();
  int& flag = s.flags[0];
  if (flag >= 1) removeRubberLine();
  drawXorLine(s.base, p);
  flag = flag >= 1 ? 2 : 1;
  copyPoint(s.lineFrom, s.base);
  copyPoint(s.lineTo, p);
  return RTNONE;
}

// With flag 0 the first call shows the chord and the second replaces it by a candidate curve; from
// then on each candidate replaces the one before. After Back the flag is -1 and no chord is drawn
// or erased.
int scanThirdPoint(ads_point p, ads_matrix) {
  int& flag = drawState().flags[1];
  if (flag == 0) {
    removeRubberLine();  // shows the chord between the two picked points
    flag = 1;
    return RTNONE;
  }
  if (flag == 1) removeRubberLine();
  if (flag >= 2) removeCandidate();
  candidateStep(flag, p);
  return RTNONE;
}

// Works like scanThirdPoint, but its opening drawing is the spline already computed instead of a
// chord.
int scanNextPoint(ads_point p, ads_matrix) {
  int& flag = drawState().flags[2];
  if (flag == 0) {
    commandCurve().DrawPreview();
    flag = 1;
    return RTNONE;
  }
  if (flag == 1) commandCurve().DrawPreview();
  if (flag >= 2) removeCandidate();
  candidateStep(flag, p);
  return RTNONE;
}

// Serves the two keywords common to the drawing prompts. Back, Close and Open are tested by the
// calling step afterwards, since they change the step.
void handleDrawKeyword(const std::string& text) {
  if (isKeyword(text, qkey::HELP)) showQuillHelp("spld");
  if (isKeyword(text, qkey::PARM)) runCurveParameters();
}

// Clearing both flags makes a second call harmless: it finds nothing left to delete or free.
void freeDrag() {
  DrawState& s = drawState();
  if (s.haveDragEntity) acdbEntDel(s.dragEntity);
  if (s.haveDragSet) acedSSFree(s.dragSet);
  s.haveDragEntity = s.haveDragSet = false;
}

// acedDragGen needs a selection set, so a tiny polyline is made to be dragged. Both vertices lie
// on the view centre, because the "L" selection below finds the last entity that is visible.
int makeDragEntity() {
  DrawState& s = drawState();
  resbuf size, centre;
  if (acedGetVar("VIEWSIZE", &size) != RTNORM || acedGetVar("VIEWCTR", &centre) != RTNORM) {
    printCallFailure("ads_getvar");
    return kDrawEnd;
  }
  s.base[0] = centre.resval.rpoint[0];
  s.base[1] = centre.resval.rpoint[1];
  s.base[2] = 0;
  const ads_point origin = {0, 0, 0};
  resbuf* lists[4] = {acutBuildList(RTDXF0, "POLYLINE", 10, origin, 66, 1, 70, 8, 0),
                      acutBuildList(RTDXF0, "VERTEX", 10, s.base, 70, 32, 0),
                      acutBuildList(RTDXF0, "VERTEX", 10, s.base, 70, 32, 0),
                      acutBuildList(RTDXF0, "SEQEND", 0)};
  bool built = true, made = true;
  for (resbuf* list : lists) {
    if (!list) built = false;
    // The first failure stops further making, but the loop runs on so that a missing list is still
    // noticed. The lists are released afterwards in either case.
    if (built && made && acdbEntMake(list) != RTNORM) made = false;
  }
  for (resbuf* list : lists) acutRelRb(list);
  if (!built) {
    acutPrintf("%s\n", qtx(qkey::MEMS).c_str());
    return kDrawEnd;
  }
  if (!made) {
    printCallFailure("entmake");
    return kDrawEnd;
  }
  if (acdbEntLast(s.dragEntity) != RTNORM) {
    printCallFailure("entlast");
    return kDrawEnd;
  }
  s.haveDragEntity = true;
  applyCurveColour(s.dragEntity);
  // From here on the entity is recorded as held, so a failure answers 8 and lets abort delete it.
  if (acedSSGet("L", nullptr, nullptr, nullptr, s.dragSet) != RTNORM) {
    printCallFailure("ads_ssget");
    return 8;
  }
  s.haveDragSet = true;
  return 1;
}

// Also reached by Back from the second point. The reset empties the curve and the display flag
// returns to 0, so the drawing starts as if new.
int firstPoint() {
  DrawState& s = drawState();
  cSplineCurve& c = commandCurve();
  c.Reset();
  c.SetType(2);
  s.displayFlag = 0;
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM}).c_str());
    const int rc = acedGetPoint(nullptr, promptOf({qkey::HELP, qkey::PARM, qkey::BAS1}).c_str(), s.base);
    if (rc == RTNORM) {
      if (!cSplineCurve::IsUsablePoint(s.base)) continue;
      c.Append(s.base);
      return 2;
    }
    bool ok = false;
    if (rc == RTKWORD) {
      const std::string text = fetchInput(ok);
      if (ok) handleDrawKeyword(text);
      continue;
    }
    if (rc == RTSTR) {
      const std::string text = fetchInput(ok);
      // Enter alone gives up here, as there is no curve to finish yet.
      if (ok && text.empty()) return 8;
      continue;
    }
    return 8;
  }
}

int secondPoint() {
  DrawState& s = drawState();
  for (;;) {
    s.flags[0] = s.displayFlag;
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM, qkey::BACK}).c_str());
    ads_point p;
    const int rc = acedDragGen(s.dragSet, promptOf({qkey::HELP, qkey::PARM, qkey::BACK, qkey::BAS2}).c_str(),
                               0, scanRubberLine, p);
    bool ok = false;
    switch (rc) {
      case RTNORM:
        if (!cSplineCurve::IsUsablePoint(p)) continue;
        // The line is erased before the step changes; its stored ends stay valid, and
        // scanThirdPoint uses them to draw the chord again.
        removeRubberLine();
        commandCurve().Append(p);
        copyPoint(s.base, p);
        return 3;
      case RTKWORD: {
        const std::string text = fetchInput(ok);
        if (!ok) continue;
        handleDrawKeyword(text);
        if (isKeyword(text, qkey::BACK)) {
          s.displayFlag = -1;
          removeRubberLine();
          return 1;
        }
        continue;
      }
      case RTSTR: {
        const std::string text = fetchInput(ok);
        if (ok && text.empty()) return 8;
        continue;
      }
      case RTCAN:
        removeRubberLine();
        return 8;
      default:
        printDragFailure(rc);
        return 8;
    }
  }
}

// Steps 3 and 4: the third and every further point.
int furtherPoint(int step) {
  DrawState& s = drawState();
  cSplineCurve& c = commandCurve();
  const bool third = step == 3;
  for (;;) {
    int& flag = s.flags[third ? 1 : 2];
    flag = s.displayFlag;
    const std::string keywords = third ? keywordList({qkey::HELP, qkey::PARM, qkey::BACK})
                                       : keywordList({qkey::HELP, qkey::PARM, qkey::CLOS, qkey::BACK});
    const std::string prompt = third ? promptOf({qkey::HELP, qkey::PARM, qkey::BACK, qkey::BASN})
                                     : promptOf({qkey::HELP, qkey::PARM, qkey::CLOS, qkey::BACK, qkey::BASN});
    acedInitGet(kAskFlags, keywords.c_str());
    ads_point p;
    const int rc = acedDragGen(s.dragSet, prompt.c_str(), 0, third ? scanThirdPoint : scanNextPoint, p);
    bool ok = false;
    switch (rc) {
      case RTNORM:
        if (!cSplineCurve::IsUsablePoint(p)) continue;
        if (!c.Append(p)) {
          acutPrintf("%s", qtx(qkey::BASO).c_str());
          continue;
        }
        // Erases the last candidate; the opening call of scanNextPoint then draws the curve again.
        c.DrawPreview();
        return 4;
      case RTKWORD: {
        const std::string text = fetchInput(ok);
        if (!ok) continue;
        handleDrawKeyword(text);
        if (!third && isKeyword(text, qkey::CLOS)) return 5;
        if (isKeyword(text, qkey::BACK)) {
          s.displayFlag = -1;
          // The candidate is erased before the count drops, because the erasing depends on the
          // count it was drawn with. The new last point becomes the base from which a rubber line
          // would start.
          removeCandidate();
          c.DecCount();
          c.GetLast(s.base);
          if (third) return 2;
          // With 4 points picked, Back leaves 3 and step 4 asks again; with 3 picked it leaves 2,
          // which is the case of step 3.
          return c.GetCount() > 2 ? 4 : 3;
        }
        continue;
      }
      case RTSTR: {
        const std::string text = fetchInput(ok);
        if (!ok || !text.empty()) continue;
        removePreviewShown();
        return 7;
      }
      case RTCAN:
        removeCandidate();
        return 8;
      default:
        printDragFailure(rc);
        return 8;
    }
  }
}

// The count is not raised, so the cursor position is left out and the curve closes through the
// picked points.
int closeCurve() {
  removePreviewShown();
  commandCurve().SetType(3);
  commandCurve().CopyFirstToClosingSlot();
  return 6;
}

int closedCurve() {
  cSplineCurve& c = commandCurve();
  c.Compute();
  c.DrawPreview();
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM, qkey::OPEN}).c_str());
    ads_point p;
    const int rc =
        acedDragGen(drawState().dragSet, promptOf({qkey::HELP, qkey::PARM, qkey::OPEN, qkey::RTRN}).c_str(),
                    0, scanNothing, p);
    bool ok = false;
    switch (rc) {
      case RTNORM:
        continue;
      case RTSTR: {
        const std::string text = fetchInput(ok);
        if (ok && text.empty()) return 7;
        continue;
      }
      case RTKWORD: {
        const std::string text = fetchInput(ok);
        if (!ok) continue;
        handleDrawKeyword(text);
        if (isKeyword(text, qkey::OPEN)) {
          // The closed preview is erased while the type is still 3; after SetType it could no
          // longer be repeated.
          c.DrawPreview();
          c.SetType(2);
          return c.GetCount() > 2 ? 4 : 3;
        }
        continue;
      }
      case RTCAN:
        c.DrawPreview();
        return 8;
      default:
        printDragFailure(rc);
        return 8;
    }
  }
}

int finish() {
  cSplineCurve& c = commandCurve();
  // The last cursor position becomes the last point while the curve has
  // room for it; a full curve ends with its picked points.
  const bool raised = !c.IsSettled() && c.CanAdd();
  if (raised) c.IncCount();
  if (c.Compute() == 0) {
    // The drag entity is gone before the curve is written, so the new polyline is the last entity.
    freeDrag();
    c.WritePolyline();
    c.SetType(2);
    return kDrawEnd;
  }
  // A curve that cannot be computed loses the added cursor point again, and the step that asked
  // for finishing is repeated: 3, 4 or 6.
  if (raised) c.DecCount();
  return drawState().previousStep;
}

int abort() {
  freeDrag();
  return kDrawEnd;
}

int runDrawStep(int step) {
  switch (step) {
    case 0:
      return makeDragEntity();
    case 1:
      return firstPoint();
    case 2:
      return secondPoint();
    case 3:
    case 4:
      return furtherPoint(step);
    case 5:
      return closeCurve();
    case 6:
      return closedCurve();
    case 7:
      return finish();
    default:
      return abort();
  }
}

}  // namespace

// For prompts that need acedDragGen but have nothing to draw under the cursor.
int scanNothing(ads_point, ads_matrix) { return RTNONE; }

// An unsettled curve was drawn with the cursor point counted, so the count is raised for the
// erasing too.
void removePreviewShown() {
  cSplineCurve& c = commandCurve();
  if (c.IsSettled()) {
    c.DrawPreview();
  } else {
    c.IncCount();
    c.DrawPreview();
    c.DecCount();
  }
}

void drawCurve() {
  DrawState& s = drawState();
  // The state is static and outlives the command, so flags left from an earlier run are cleared
  // first.
  s = DrawState{};
  for (int step = 0; step < kDrawEnd;) {
    const int next = runDrawStep(step);
    // Set after the step has run: while finish runs, this still names the step that led to it.
    s.previousStep = step;
    step = next;
  }
}

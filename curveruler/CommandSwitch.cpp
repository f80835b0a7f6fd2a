// The command switch, the intro menu, the parameters command and the help.
#include <string>

#include "curveruler/CurveCommands.h"
#include "curveruler/ParamsDialog.h"
#include "curveruler/QuillContext.h"
#include "curveruler/QuillShell.h"
#include "curveruler/QuillTexts.h"
#include "framework/ChooseTrueColor.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBoxOwner.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/Window.h"

// Runs the curve commands by index and holds the small helpers they share for points, keywords,
// prompts and help. The commands work on the current drawing's context, which carries the command
// name, the colour and the dialog position, and on the curve that belongs to it. The intro menu
// calls the same command functions as the switch and returns to its prompt after each one. The
// parameters command edits copies in its dialog and writes them to the curve and the context only
// on OK.
cSplineCurve& commandCurve() { return getDocCurve(*currentQuillContext()); }

// An ads_point is a plain array and cannot be assigned, so the three coordinates are copied
// singly.
void copyPoint(ads_point to, const ads_point from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Colour -1 makes acedGrDraw invert the pixels, which is why the same call a second time restores
// the screen.
void drawXorLine(const ads_point from, const ads_point to) { acedGrDraw(from, to, -1, 0); }

bool isKeyword(const std::string& text, const char* key) { return text == qtx(key); }

void printDragFailure(int rc, const char* end) { acutPrintf("\nrc %d von 'ads_draggen'%s", rc, end); }

std::string fetchInput(bool& ok) {
  // The buffer starts empty, with one character more for the terminator.
  char text[kAdsMaxInput + 1] = "";
  ok = acedGetInput(text) == RTNORM;
  return text;
}

std::string deleteOriginalPrompt() {
  return "\n" + qtx(qkey::DELO) + " (" + qtx(qkey::YES_) + " " + qtx(qkey::NO__) + "): ";
}

void showQuillHelp(const char* key) { quillHelp().ShowTopicIn("shadowpen", key, ""); }

// Loops only for the colour choice; any other result leaves through the break, so the resources
// are switched back and the position is written after a cancel too.
void runCurveParameters() {
  cQuillDocCntx* context = currentQuillContext();
  if (!context) return;
  cSplineCurve& curve = getDocCurve(*context);
  // Must be paired with SwitchBack below, so nothing in between may return early.
  quillResources().SwitchToModule();
  cDlgParams dialog(CWnd::FromHandle(GetMainWindow()), *context);
  dialog.Resolution = curve.GetResolution();
  dialog.MinPartRes = curve.GetMinPartRes();
  dialog.Colour.Assign(context->Colour);
  dialog.CurveType = curve.GetType();
  readDialogPosition(*context);
  // Remembered because the position in the context can change while the dialog is open.
  const int startX = context->DlgPosX, startY = context->DlgPosY;
  for (;;) {
    const INT_PTR result = dialog.DoModal();
    // The colour choice ends the modal dialog with its own result. The same dialog object is shown
    // again, so the chosen colour is kept in it until OK or cancel.
    if (result == cDlgParams::kColourResult) {
      chooseTrueColor(dialog.Colour, false, true);
      // The colour round opens the dialog where it opened first.
      context->DlgPosX = startX;
      context->DlgPosY = startY;
      continue;
    }
    if (result == IDOK) {
      curve.SetResolution(dialog.Resolution);
      curve.SetMinPartRes(dialog.MinPartRes);
      context->Colour.Assign(dialog.Colour);
      // Comes after the new colour is in the context, so that the settings are written with it.
      writeCurveSettings(*context);
    } else if (result != IDCANCEL) {
      // A dialog that cannot be shown ends the command instead of looping.
      msgBoxOwnerError(qtx(qkey::MEMS), nullptr);
    }
    break;
  }
  quillResources().SwitchBack();
  writeDialogPosition(*context);
}

void runQuillIntro() {
  cQuillDocCntx* context = currentQuillContext();
  if (!context) return;
  for (;;) {
    // acedInitGet holds for the next input call only, so the keywords are set again in every
    // round.
    acedInitGet(
        kAskFlags,
        keywordList({qkey::HELP, qkey::PARM, qkey::DRAW, qkey::FROM, qkey::EDIT, qkey::EXIT}).c_str());
    ads_name picked;
    ads_point at;
    const int rc = acedEntSel(
        promptOf({qkey::HELP, qkey::PARM, qkey::DRAW, qkey::FROM, qkey::PLIN, qkey::EDIT, qkey::EXIT})
            .c_str(),
        picked, at);
    // A keyword and other typed text both have to be fetched separately. Text that matches no
    // keyword falls through the comparisons and the menu asks again.
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string typed = fetchInput(ok);
      if (!ok) continue;
      if (typed == qtx(qkey::HELP)) showQuillHelp(context->CommandName.c_str());
      if (typed == qtx(qkey::PARM)) runCurveParameters();
      if (typed == qtx(qkey::DRAW)) drawCurve();
      if (typed == qtx(qkey::FROM)) curveFromPolyline();
      if (typed == qtx(qkey::EDIT)) editCurve();
      if (typed == qtx(qkey::EXIT)) return;
      continue;
    }
    if (rc == RTCAN) return;
    // A missed pick, a plain string and a picked object all just repeat the question; the object
    // itself is not used.
    if (rc == RTERROR || rc == RTSTR || rc == RTNORM) continue;
    acutPrintf("\nrcod %d", rc);
  }
}

void runCurveCommand(int index) {
  cQuillDocCntx* context = currentQuillContext();
  if (!context) return;
  static const char* const kNames[] = {"intro", "spld", "spli", "sple", "splp", "splr", "intro"};
  // The name is set before the command runs, since the intro menu uses it as its help topic. An
  // index outside 0 to 6 leaves the earlier name in place.
  if (index >= 0 && index <= 6) context->CommandName = kNames[index];
  switch (index) {
    case 0:
      runQuillIntro();
      break;
    case 1:
      drawCurve();
      break;
    case 2:
    // Index 5 runs the same function as 2; the two differ only in the command name, "splr" against
    // "spli".
    case 5:
      curveFromPolyline();
      break;
    case 3:
      editCurve();
      break;
    case 4:
      runCurveParameters();
      break;
    default:
      break;
  }
  acutPrintf("\n");
}

// spli and splr: a picked polyline's vertices become the support points; the
// curve is previewed over it and written after the question whether the
// original goes.
#include <string>

#include "curveruler/CurveCommands.h"
#include "curveruler/QuillContext.h"
#include "curveruler/QuillTexts.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"

namespace {

// Asks until a polyline was read; false for eXit or cancel.
bool pickPolyline(cSplineCurve& curve) {
  const std::string prompt =
      "\n" + qtx(qkey::HELP) + "/" + qtx(qkey::PARM) + "/ " + qtx(qkey::EXIT) + "/ " + qtx(qkey::POLY) + ": ";
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::HELP, qkey::PARM, qkey::EXIT}).c_str());
    ads_name picked;
    ads_point at;
    const int rc = acedEntSel(prompt.c_str(), picked, at);
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (!ok) continue;
      if (isKeyword(text, qkey::HELP)) showQuillHelp("spli");
      if (isKeyword(text, qkey::PARM)) runCurveParameters();
      if (isKeyword(text, qkey::EXIT)) return false;
      continue;
    }
    if (rc == RTCAN) return false;
    if (rc == RTNORM) {
      // The reader says what is wrong with an object it cannot read.
      curve.Reset();
      if (!curve.ReadEntity(picked)) continue;
      if (curve.GetCount() >= 3) return true;
      acutPrintf("%s", qtx(qkey::NDE3).c_str());
      continue;
    }
    acutPrintf("%s\n", qtx(qkey::NOBJ).c_str());
  }
}

}  // namespace

void curveFromPolyline() {
  cQuillDocCntx* context = currentQuillContext();
  if (!context) return;
  cSplineCurve& curve = getDocCurve(*context);
  if (!pickPolyline(curve)) return;
  // A curve that cannot be computed is not offered: answering Ja would erase
  // the original while nothing replaces it.
  if (curve.Compute() != 0) return;
  curve.DrawPreview();
  const std::string prompt = deleteOriginalPrompt();
  for (;;) {
    acedInitGet(kAskFlags, keywordList({qkey::YES_, qkey::NO__}).c_str());
    ads_name picked;
    ads_point at;
    const int rc = acedEntSel(prompt.c_str(), picked, at);
    if (rc == RTKWORD) {
      bool ok = false;
      const std::string text = fetchInput(ok);
      if (!ok) continue;
      if (isKeyword(text, qkey::YES_)) {
        curve.DrawPreview();
        curve.WritePolyline();
        // The original goes only once its replacement is in the drawing.
        if (curve.WrittenPolyline()[0] != 0) curve.DeleteSource();
        return;
      }
      if (isKeyword(text, qkey::NO__)) {
        curve.DrawPreview();
        curve.WritePolyline();
        return;
      }
      continue;
    }
    if (rc == RTCAN) {
      curve.DrawPreview();
      return;
    }
    if (rc == RTERROR || rc == RTSTR || rc == RTNORM) continue;
    curve.DrawPreview();
    printDragFailure(rc);
    return;
  }
}

// A module for the tests of the host: it does what the product's modules do
// with the host, one of each.
//  - On load: unlocks itself, registers as MDI-aware and adds the command
//    OVTEST_COUNT to the command stack (group OVTEST).
//  - On each drawing: defines the LISP command C:OVTEST (run through the
//    invoke message) and the function (ovtest-add a b) bound with
//    acedRegFunc; on drawing unload and module unload it removes them.
//  - C:OVTEST asks for a point, a keyword and an entity, draws a circle at
//    the point with the host's CIRCLE command pausing for the radius, asks
//    in a message box whether to keep a line, and writes that line on layer
//    OVTEST from the point to the picked entity's pick point.
#include <cmath>
#include <cstdio>

#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr int kCodeOvtest = 1;
constexpr int kCodeAdd = 2;

void ensureLayer(AcDbDatabase* db, const char* name) {
  AcDbLayerTable* layers = nullptr;
  if (db->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return;
  if (!layers->has(name)) {
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    if (layers->add(record) == Acad::eOk)
      record->close();
    else
      delete record;
  }
  layers->close();
}

bool appendLine(const AcGePoint3d& from, const AcGePoint3d& to) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  ensureLayer(db, "OVTEST");
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return false;
  auto* line = new AcDbLine(from, to);
  line->setDatabaseDefaults(db);
  line->setLayer("OVTEST");
  const bool ok = space->appendAcDbEntity(line) == Acad::eOk;
  if (ok)
    line->close();
  else
    delete line;
  space->close();
  return ok;
}

void runOvtest() {
  ads_point pt;
  if (acedGetPoint(nullptr, "\nCentre point: ", pt) != RTNORM) return;

  char colour[kAdsMaxInput + 1] = "Red";
  acedInitGet(0, "Rot Gruen _Red Green");
  const int kw = acedGetKword("\nColour [Rot/Gruen] <Rot>: ", colour);
  if (kw == RTCAN) return;
  if (kw == RTNONE) std::snprintf(colour, sizeof colour, "Red");

  ads_name ename;
  ads_point picked;
  if (acedEntSel("\nSelect the target: ", ename, picked) != RTNORM) {
    acutPrintf("\nNothing selected.");
    return;
  }
  AcDbEntity* target = nullptr;
  if (acdbOpenObject(target, ov::db::nameToId(ename), AcDb::kForRead) == Acad::eOk) {
    acutPrintf("\nTarget is a %s.", target->isA()->name());
    target->close();
  }

  if (acedCommand(RTSTR, "_.CIRCLE", RT3DPOINT, pt, RTSTR, PAUSE, RTNONE) != RTNORM) {
    acutPrintf("\nThe circle was cancelled.");
    return;
  }

  if (MessageBox(nullptr, "Keep the line?", "OV test", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  appendLine(AcGePoint3d(pt[0], pt[1], pt[2]), AcGePoint3d(picked[0], picked[1], picked[2]));
  acutPrintf("\nLine drawn in %s.\n", colour);
}

// (ovtest-add a b): the sum of two numbers; nil for anything else.
int ovtestAdd() {
  const resbuf* a = acedGetArgs();
  const resbuf* b = a ? a->rbnext : nullptr;
  auto number = [](const resbuf* rb, double& out) {
    if (!rb) return false;
    if (rb->restype == RTSHORT)
      out = rb->resval.rint;
    else if (rb->restype == RTLONG)
      out = rb->resval.rlong;
    else if (rb->restype == RTREAL)
      out = rb->resval.rreal;
    else
      return false;
    return true;
  };
  double x = 0, y = 0;
  if (!number(a, x) || !number(b, y) || b->rbnext) return acedRetNil();
  return acedRetReal(x + y);
}

// OVTEST_COUNT: asks for a number and prints it with the drawing's name.
void countCommand() {
  int n = 0;
  acedInitGet(RSG_NONULL | RSG_NONEG, nullptr);
  if (acedGetInt("\nHow many: ", &n) != RTNORM) return;
  acutPrintf("\n%d in %s\n", n, curDoc() ? curDoc()->docTitle() : "(no drawing)");
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      acedRegCmds->addCommand("OVTEST", "_OVTEST_COUNT", "OVTEST_COUNT", ACRX_CMD_MODAL, countCommand);
      acutPrintf("\nOV test module loaded.\n");
      break;
    case AcRx::kLoadDwgMsg:
      acedDefun("C:OVTEST", kCodeOvtest);
      acedDefun("ovtest-add", kCodeAdd);
      acedRegFunc(ovtestAdd, kCodeAdd);
      break;
    case AcRx::kUnloadDwgMsg:
      acedUndef("C:OVTEST", kCodeOvtest);
      acedUndef("ovtest-add", kCodeAdd);
      break;
    case AcRx::kInvkSubrMsg:
      if (acedGetFunCode() == kCodeOvtest) {
        runOvtest();
        acedRetVoid();
      }
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("OVTEST");
      acutPrintf("\nOV test module unloaded.\n");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }

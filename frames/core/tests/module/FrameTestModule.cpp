// A test-only module on the frame core, loaded by ovhost in the tests and
// never shipped: it loads one record of a template file as the current
// template and runs the core's insert operations the frame dialog runs.
//
//   (frametest-plan FILE N RATIO PREVIEW)  record N (0-based) of a .pvd as
//        the plan template; RATIO the plot-scale ratio; InsertPlanFrame
//   (frametest-map FILE N PREVIEW)         record N of a .mvd; InsertMap
//   (frametest-maparea VERB)               a map-area operation
//
// .pvd: int32 inch flag, int32 count, the records. .mvd: the archive string
// "MapDef v.1.0", int32 inch flag, records to the end of the file.
#include <memory>
#include <string>

#include "frames/core/FrameDialogHost.h"
#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/MapAreaEditing.h"
#include "frames/core/MapInsertion.h"
#include "frames/core/PlanFrameBuilder.h"
#include "framework/Context.h"
#include "framework/DocContext.h"
#include "framework/MsgTexts.h"
#include "framework/OvInvoce.h"
#include "framework/Reactors.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/ed/Output.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

cContext g_context;
cDocCntxList g_documents([] { return std::make_unique<cFrameDocCntx>(); });
cModuleReactors g_reactors;
CNoFrameDialog g_dialog;

struct LispFunction {
  const char* name;
  int (*run)();
};

// Arguments: texts and numbers in the order given; false when one is
// missing or of another kind.
struct Args {
  const resbuf* rb = acedGetArgs();
  bool text(std::string& out) {
    if (!rb || rb->restype != RTSTR) return false;
    out = rb->resval.rstring;
    rb = rb->rbnext;
    return true;
  }
  bool number(double& out) {
    if (!rb) return false;
    if (rb->restype == RTSHORT)
      out = rb->resval.rint;
    else if (rb->restype == RTLONG)
      out = rb->resval.rlong;
    else if (rb->restype == RTREAL)
      out = rb->resval.rreal;
    else
      return false;
    rb = rb->rbnext;
    return true;
  }
  bool done() const { return rb == nullptr; }
};

cFrameDocCntx* current() { return g_documents.CurrentAs<cFrameDocCntx>(); }

// Record n of a plan template file; false (with a line on the command
// line) when the file or the record cannot be read.
bool readPlanRecord(const std::string& path, int n, CVeroduduvuData& out) {
  try {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int inch = 0, count = 0;
    ar >> inch >> count;
    if (n < 0 || n >= count) throw CArchiveException(CArchiveException::badIndex);
    for (int i = 0; i <= n; ++i) {
      CVeroduduvuData record;
      record.Serialize(ar);
      if (i == n) out = record;
    }
    current()->inch = inch;
    return true;
  } catch (const CException&) {
    acutPrintf("frametest: %s: record %d cannot be read\n", path.c_str(), n);
    return false;
  }
}

int fnPlan() {
  Args args;
  std::string file;
  double n = 0, ratio = 0, preview = 0;
  if (!args.text(file) || !args.number(n) || !args.number(ratio) || !args.number(preview) || !args.done())
    return RTERROR;
  cFrameDocCntx* context = current();
  if (!context || ratio <= 0) return RTERROR;
  if (!readPlanRecord(file, static_cast<int>(n), context->plan)) return acedRetNil();
  context->plotScaleRatio = ratio;
  InsertPlanFrame(g_dialog, *context, preview != 0 ? 1 : 0);
  return acedRetT();
}

// (frametest-pick FILE N RATIO WHAT): the dialog's pick operation on a
// temporary frame, WHAT "title" or "north" (offset) or "angle" (turn);
// answers (result x y angle) with the offset in paper units.
int fnPick() {
  Args args;
  std::string file, what;
  double n = 0, ratio = 0;
  if (!args.text(file) || !args.number(n) || !args.number(ratio) || !args.text(what) || !args.done())
    return RTERROR;
  cFrameDocCntx* context = current();
  if (!context || ratio <= 0) return RTERROR;
  CVeroduduvuData& plan = context->plan;
  if (!readPlanRecord(file, static_cast<int>(n), plan)) return acedRetNil();
  if (what == "title")
    plan.plankopf.pickOffset = 1;
  else if (what == "north")
    plan.nordPfeil.pickOffset = 1;
  else
    plan.nordPfeil.pickAngle = 1;
  const double f = cOvInvoce().IsPaperSpace() ? 1.0 : 1.0 / ratio;
  CPoint2D offset;
  const int result = plan.Insert(offset, f, 0, 0, 0);
  plan.plankopf.pickOffset = plan.nordPfeil.pickOffset = plan.nordPfeil.pickAngle = 0;
  ov::ResBufPtr answer(acutBuildList(RTLB, RTSHORT, result, RTREAL, offset.x, RTREAL, offset.y, RTREAL,
                                     plan.nordPfeil.angle, RTLE, 0));
  return acedRetList(answer.get());
}

// Record n of a map template file; false (with a line on the command line)
// when the file is no map template file or has no such record.
bool readMapRecord(const std::string& path, int n, CKartenRahmenData& out) {
  try {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString tag;
    int inch = 0;
    ar >> tag >> inch;
    if (!(tag == "MapDef v.1.0")) throw CArchiveException(CArchiveException::badClass);
    for (int i = 0; file.GetPosition() < file.GetLength(); ++i) {
      CKartenRahmenData record;
      record.Serialize(ar);
      if (i == n) {
        out = record;
        current()->inch = inch;
        return true;
      }
    }
    throw CArchiveException(CArchiveException::badIndex);
  } catch (const CException&) {
    acutPrintf("frametest: %s: record %d cannot be read\n", path.c_str(), n);
    return false;
  }
}

int fnMap() {
  Args args;
  std::string file;
  double n = 0, preview = 0;
  if (!args.text(file) || !args.number(n) || !args.number(preview) || !args.done()) return RTERROR;
  cFrameDocCntx* context = current();
  if (!context) return RTERROR;
  if (!readMapRecord(file, static_cast<int>(n), context->map)) return acedRetNil();
  InsertMap(g_dialog, *context, context->map, preview != 0 ? 1 : 0);
  return acedRetT();
}

// The map-area item of the test module: no dialog to hide, bound to the
// current map template's area and viewport.
class TestMapAreaItem : public COVAcadPropGridItemMapBorderBase {
 public:
  using COVAcadPropGridItemMapBorderBase::COVAcadPropGridItemMapBorderBase;
  void HideForPicking() override {}
  void ShowAfterPicking() override {}
};

std::unique_ptr<TestMapAreaItem> g_mapAreaItem;
cFrameDocCntx* g_mapAreaContext = nullptr;

// (frametest-maparea VERB): a map-area operation on the current map
// template ("pick", "select", "position", "copy", "append", "turn");
// answers the area's corners (x y of lower left, lower right, upper right,
// upper left).
int fnMapArea() {
  Args args;
  std::string verb;
  if (!args.text(verb) || !args.done()) return RTERROR;
  cFrameDocCntx* context = current();
  if (!context) return RTERROR;
  if (!g_mapAreaItem || g_mapAreaContext != context) {
    g_mapAreaItem = std::make_unique<TestMapAreaItem>(&context->map.mapArea, &context->map.viewport);
    g_mapAreaContext = context;
  }
  TestMapAreaItem& item = *g_mapAreaItem;
  if (verb == "pick")
    item.PickMapArea();
  else if (verb == "select")
    item.SelectMapArea();
  else if (verb == "position")
    item.PositionMapArea();
  else if (verb == "copy")
    item.CopyMapArea();
  else if (verb == "append")
    item.AppendMapArea();
  else if (verb == "turn")
    item.RotateCurrent();
  else
    return RTERROR;
  const CMapCornerData& a = context->map.mapArea;
  ov::ResBufPtr answer(acutBuildList(RTLB, RTREAL, a.lowerLeft.x, RTREAL, a.lowerLeft.y, RTREAL,
                                     a.lowerRight.x, RTREAL, a.lowerRight.y, RTREAL, a.upperRight.x, RTREAL,
                                     a.upperRight.y, RTREAL, a.upperLeft.x, RTREAL, a.upperLeft.y, RTLE, 0));
  return acedRetList(answer.get());
}

const LispFunction kFunctions[] = {
    {"frametest-maparea", fnMapArea},
    {"frametest-map", fnMap},
    {"frametest-plan", fnPlan},
    {"frametest-pick", fnPick},
};

AcRx::AppRetCode start(void* appId) {
  acrxUnlockApplication(appId);
  acrxRegisterAppMDIAware(appId);
  g_context.InitModulePath();
  setFrameTextDefaults(msgTexts());
  msgTexts().Load(g_context.ModuleFolder() + g_context.ModuleTitle() + ".msg", "Veroduduvu");
  return g_reactors.Start(g_documents) ? AcRx::kRetOK : AcRx::kRetError;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      return start(appId);
    case AcRx::kLoadDwgMsg:
      for (std::size_t i = 0; i < std::size(kFunctions); ++i)
        acedDefun(kFunctions[i].name, static_cast<int>(i));
      break;
    case AcRx::kUnloadDwgMsg:
      for (std::size_t i = 0; i < std::size(kFunctions); ++i)
        acedUndef(kFunctions[i].name, static_cast<int>(i));
      break;
    case AcRx::kInvkSubrMsg: {
      const int code = acedGetFunCode();
      if (code < 0 || code >= static_cast<int>(std::size(kFunctions))) return AcRx::kRetError;
      return kFunctions[code].run() == RTERROR ? AcRx::kRetError : AcRx::kRetOK;
    }
    case AcRx::kUnloadAppMsg:
      g_reactors.Stop();
      g_documents.Clear();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }

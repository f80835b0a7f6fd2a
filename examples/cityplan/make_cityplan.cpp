// Writes the sample drawing examples/stadtplan.dxf: a small urban-planning
// plan in the other application's style, for the legend conversion. Symbol
// block references with "AGR_STADTBAU" data (two with an identifier), areas
// hatched ANSI31, ANSI37 and SOLID whose data names their boundary polylines
// (one of them erased), an area of an identifier the mapping does not know,
// and two identical hatches of the old kind. The output is the same on every
// run.
//
//   ov_make_cityplan [output.dxf]
#include <cstdio>
#include <string>

#include "examples/cityplan/PlanSample.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "examples/stadtplan.dxf";
  ov::ScopedScriptedDriver driver;
  ov::installDxfDrawingFiles();
  AcApDocument* doc = acDocManager->ovNewDocument(out);
  if (!doc) {
    std::fprintf(stderr, "cannot make a drawing\n");
    return 1;
  }
  const ov::cityplan::sample::DemoPlan plan = ov::cityplan::sample::makeDemoPlan();
  if (doc->database()->saveAs(out.c_str()) != Acad::eOk) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d marks expected (%d with solid areas); residential area outline #%s, unconverted #%s\n",
              out.c_str(), plan.expectedMarks, plan.expectedMarksSolid, plan.residentialOutline.c_str(),
              plan.unconvertedOutline.c_str());
  return 0;
}

// Writes the sample drawing of the table driver's example,
// examples/tablevault.dxf: three lines standing for three trees, the
// entities examples/tablevault.scr links to table rows. The output is the
// same on every run; it prints the lines' handles.
//
//   ov_make_tablevault [output.dxf]
#include <cstdio>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "examples/tablevault.dxf";
  ov::ScopedScriptedDriver driver;
  ov::installDxfDrawingFiles();
  AcApDocument* doc = acDocManager->ovNewDocument(out);
  if (!doc) {
    std::fprintf(stderr, "cannot make a drawing\n");
    return 1;
  }
  std::string handles;
  for (int i = 0; i < 3; ++i) {
    const double from[3] = {10.0 * i, 0, 0}, to[3] = {10.0 * i, 5, 0};
    ov::ResBufPtr line(acutBuildList(RTDXF0, "LINE", 8, "BAEUME", 10, from, 11, to, 0));
    ads_name last;
    if (acdbEntMake(line.get()) != RTNORM || acdbEntLast(last) != RTNORM) {
      std::fprintf(stderr, "cannot make a line\n");
      return 1;
    }
    ov::ResBufPtr made(acdbEntGet(last));
    for (const resbuf* rb = made.get(); rb; rb = rb->rbnext)
      if (rb->restype == 5) handles += std::string(" #") + rb->resval.rstring;
  }
  if (doc->database()->saveAs(out.c_str()) != Acad::eOk) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: lines%s\n", out.c_str(), handles.c_str());
  return 0;
}

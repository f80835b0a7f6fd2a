// Writes the sample drawing examples/site.dxf for the image module: a small
// garden plan on three layers (paths, trees, buildings) whose model layout
// plots a window over the plan to a PNG plotter configuration. The output
// is the same on every run.
//
//   ov_make_site [output.dxf]
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/PlotSettingsValidator.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"

namespace {

void addLayer(AcDbDatabase* db, const char* name, int colour) {
  AcDbLayerTable* layers = nullptr;
  db->getLayerTable(layers, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcCmColor c;
  c.setColorIndex(colour);
  layer->setColor(c);
  layers->add(layer);
  layer->close();
  layers->close();
}

void add(AcDbDatabase* db, AcDbEntity* entity, const char* layer) {
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
  entity->setDatabaseDefaults(db);
  entity->setLayer(layer);
  AcDbObjectId id;
  space->appendAcDbEntity(id, entity);
  entity->close();
  space->close();
}

AcDbPolyline* rectangle(double x0, double y0, double x1, double y1) {
  auto* p = new AcDbPolyline;
  const double corners[][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (unsigned i = 0; i < 4; ++i) p->addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
  p->setClosed(true);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "examples/site.dxf";
  ov::ScopedScriptedDriver driver;
  ov::installDxfDrawingFiles();
  AcApDocument* doc = acDocManager->ovNewDocument("site.dwg");
  if (!doc) {
    std::fprintf(stderr, "cannot make a drawing\n");
    return 1;
  }
  AcDbDatabase* db = doc->database();
  addLayer(db, "Wege", 1);
  addLayer(db, "Baeume", 3);
  addLayer(db, "Gebaeude", 5);
  // Paths: a main path across and a branch.
  add(db, new AcDbLine(AcGePoint3d(0, 70, 0), AcGePoint3d(200, 70, 0)), "Wege");
  add(db, new AcDbLine(AcGePoint3d(0, 80, 0), AcGePoint3d(200, 80, 0)), "Wege");
  add(db, new AcDbLine(AcGePoint3d(120, 80, 0), AcGePoint3d(120, 150, 0)), "Wege");
  // Trees along the path.
  for (int i = 0; i < 8; ++i)
    add(db, new AcDbCircle(AcGePoint3d(15 + 24 * i, 55, 0), {0, 0, 1}, 6), "Baeume");
  // Two buildings.
  add(db, rectangle(20, 95, 80, 135), "Gebaeude");
  add(db, rectangle(140, 100, 185, 140), "Gebaeude");

  // The model layout plots the window over the plan to PNG at 800 by 600 pixels.
  std::string layoutName;
  acedLayoutManager()->getActiveLayoutName(layoutName, true);
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, acedLayoutManager()->findLayoutNamed(layoutName.c_str()), AcDb::kForWrite) !=
      Acad::eOk) {
    std::fprintf(stderr, "cannot open the layout %s\n", layoutName.c_str());
    return 1;
  }
  AcDbPlotSettingsValidator* v = acdbHostApplicationServices()->plotSettingsValidator();
  v->setPlotCfgName(layout, "PublishToWeb PNG.pc3", "SVGA_(800.00_x_600.00_Pixels)");
  v->setPlotWindowArea(layout, 0, 0, 200, 150);
  v->setPlotType(layout, AcDbLayout::kWindow);
  layout->close();

  if (db->saveAs(out.c_str()) != Acad::eOk) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: layers Wege, Baeume, Gebaeude; window 0,0 to 200,150 plotted to PNG\n", out.c_str());
  acDocManager->ovCloseAll();
  return 0;
}

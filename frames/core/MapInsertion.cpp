#include "frames/core/MapInsertion.h"

#include <cmath>

#include "frames/core/FrameDialogHost.h"
#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameDrawing.h"
#include "frames/core/FrameJigs.h"
#include "frames/core/FrameLayout.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/KartenRahmenData.h"
#include "frames/core/MapFrameGeometry.h"
#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/cad/ed/Ucs.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr const char* kMapDictionary = "OVAX_MAP_DICT";

// Stores the group under an anonymous key of OVAX_MAP_DICT (made when the
// drawing has none); false when the dictionaries cannot be opened.
bool storeInMapDictionary(AcDbGroup* group) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbDictionary* maps = nullptr;
  AcDbObject* found = nullptr;
  if (nod->getAt(kMapDictionary, found, AcDb::kForWrite) == Acad::eOk) {
    maps = AcDbDictionary::cast(found);
    if (!maps) found->close();
  } else {
    maps = new AcDbDictionary();
    AcDbObjectId id;
    if (nod->setAt(kMapDictionary, maps, id) != Acad::eOk) {
      delete maps;
      maps = nullptr;
    }
  }
  nod->close();
  if (!maps) return false;
  AcDbObjectId id;
  const bool stored = maps->setAt("*", group, id) == Acad::eOk;
  maps->close();
  return stored;
}

void runCommand(std::initializer_list<const char*> words) {
  ov::ResBufPtr list;
  resbuf* tail = nullptr;
  for (const char* word : words) {
    resbuf* rb = acutBuildList(RTSTR, word, 0);
    if (!list)
      list.reset(rb);
    else
      tail->rbnext = rb;
    tail = rb;
  }
  acedCmd(list.get());
}

void refuseMap(const std::string& reason) {
  msgBoxTitled(frameText("TiMsgBoxError"), frameText("TxErrMapNotCreate") + "\n" + reason,
               MB_OK | MB_ICONERROR);
}

// A map needs an area (a fresh template has none: its corners are all at
// the origin) and a raster it can draw; otherwise the error box says why.
bool mapCanBeBuilt(const CKartenRahmenData& map) {
  const CPoint2D size = map.mapArea.GetSize();
  constexpr double kNoLength = 1e-9;  // the points' own equality tolerance
  if (!(size.x > kNoLength && size.y > kNoLength && std::isfinite(size.x) && std::isfinite(size.y))) {
    refuseMap(frameText("TxMapAreaNotSelectet"));
    return false;
  }
  if (!(MapGridCount(map) <= kMaxMapGridCrosses)) {
    cOvInvoce& invoce = frameInvoce();
    const CPoint2D& raster = map.raster.rasterSize;
    refuseMap(ov::fw::formatText("%s = %s ; %s (> %.0f)", frameText("RsTxItemRasterSize").c_str(),
                                 invoce.ConvertDoubleToString(raster.x, -1, "0").c_str(),
                                 invoce.ConvertDoubleToString(raster.y, -1, "0").c_str(),
                                 kMaxMapGridCrosses));
    return false;
  }
  return true;
}

}  // namespace

void InsertMap(IFrameDialogHost& dialog, cFrameDocCntx& context, CKartenRahmenData& map, int askKeep) {
  auto* group = new AcDbGroup();
  if (frameLayoutName(map.layoutName).empty()) {
    delete group;
    msgBoxTitled(frameText("TiMsgBoxError"),
                 frameText("TxErrMapNotCreate") + "\n" + frameText("TxErrLayotMissing"),
                 MB_OK | MB_ICONERROR);
    return;
  }
  if (!mapCanBeBuilt(map)) {
    delete group;
    return;
  }
  const short cmdecho = getVarShort("CMDECHO");
  cOvInvoce& invoce = frameInvoce();
  bool grouped = false;
  if (storeInMapDictionary(group)) {
    invoce.SetCurrentGroup(group);
    grouped = true;
  } else {
    delete group;
    group = nullptr;
  }

  CFrameLayoutSwitch layout(map.layoutName);
  dialog.HideForPicking();
  layout.Enter();

  // The viewport shows the map area at the template's factor only while
  // the jig runs with the area's size as its sheet.
  const CPoint2D size = map.mapArea.GetSize();
  CPaperSize& sheet = map.viewport.sheet;
  const double storedWidth = sheet.width, storedHeight = sheet.height;
  sheet.width = size.x * map.viewport.factor;
  sheet.height = size.y * map.viewport.factor;

  bool cancelled = true;
  {
    OvVPortJig jig(map.viewport, &map.externBorder);
    jig.SetPrompt(frameText("TxtMapPosition"));
    jig.DoIt();
    setVarShort("CMDECHO", 0);
    const AcDbObjectId viewportId = jig.ViewportId();
    if (!viewportId.isNull()) {
      cancelled = false;
      const CMapCornerData& area = map.mapArea;
      const AcGeVector3d x =
          AcGeVector3d(area.lowerRight.x - area.lowerLeft.x, area.lowerRight.y - area.lowerLeft.y, 0)
              .normal();
      const AcGeVector3d y(-x.y, x.x, 0);
      const AcGePoint3d origin(area.lowerLeft.x, area.lowerLeft.y, 0);
      AcDbViewport* viewport = nullptr;
      short number = 0;
      if (acdbOpenObject(viewport, viewportId, AcDb::kForWrite) == Acad::eOk) {
        viewport->setUnlocked();
        viewport->setUcsPerViewport(true);
        viewport->setUcsIconAtOrigin();
        viewport->setUcs(origin, x, y);
        number = static_cast<short>(viewport->number());
        viewport->close();
      }
      // MSPACE enters the viewport the sheet was last in, on a sheet that
      // holds maps already an earlier one: the new map's viewport is made
      // current, so that PLAN and ZOOM show the map area in it.
      runCommand({"_.MSPACE"});
      if (number > 1) setVarShort("CVPORT", number);
      AcGeMatrix3d ucs;
      ucs.setCoordSystem(origin, x, y, AcGeVector3d(0, 0, 1));
      acedSetCurrentUCS(ucs);
      runCommand({"_.PLAN", ""});
      const double low[3] = {0, 0, 0}, high[3] = {size.x, size.y, 0};
      ov::ResBufPtr zoom(acutBuildList(RTSTR, "_.ZOOM", RTSTR, "_w", RT3DPOINT, low, RT3DPOINT, high, 0));
      acedCmd(zoom.get());
      runCommand({"_.PSPACE"});
      if (acdbOpenObject(viewport, viewportId, AcDb::kForWrite) == Acad::eOk) {
        viewport->setLocked();
        viewport->close();
      }
      BuildMapFrame(map, jig.Point());
      context.drawingInch = context.inch;
    }
  }

  if (grouped) {
    group->setSelectable(false);
    if (!cancelled && askKeep && !dialog.AskYesNo(frameText("TxPreviewSave"))) {
      AcDbObjectIdArray members;
      group->allEntityIds(members);
      for (AcDbObjectId id : members) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
        entity->erase();
        entity->close();
      }
      group->erase();
    }
    group->close();
    invoce.SetCurrentGroup(nullptr);
  }
  acedRedraw(nullptr, 0);
  acedUpdateDisplay();
  sheet.width = storedWidth;
  sheet.height = storedHeight;
  // The command echo was off only for the host commands of this insertion.
  setVarShort("CMDECHO", cmdecho);
  dialog.ShowAfterPicking();
}

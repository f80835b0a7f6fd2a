// The plan-frame builder: sheet, inner border, north arrow, title block and
// fold strokes into the current space, grouped anonymously; interactive
// placement of the title block or north arrow for the frame dialog.
#include "frames/core/PlanFrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "frames/core/FrameDialogHost.h"
#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameDrawing.h"
#include "frames/core/FrameLayout.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/VeroduduvuData.h"
#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/Units.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Ucs.h"
#include "platform/win/MessageBox.h"

namespace {

// Four vertices are enough, as the closed flag adds the last side. The caller owns the new
// polyline until a space takes it.
AcDbPolyline* closedRectangle(const AcGePoint2d (&corners)[4]) {
  auto* pline = new AcDbPolyline();
  for (unsigned i = 0; i < 4; ++i) pline->addVertexAt(i, corners[i], 0.0, -1.0, -1.0);
  pline->setClosed(true);
  return pline;
}

bool isReadableFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// The last entity of the drawing, when it is another than before.
AcDbObjectId newLastEntity(AcDbObjectId before) {
  ads_name last = {0, 0};
  if (acdbEntLast(last) != RTNORM) return AcDbObjectId();
  AcDbObjectId id;
  if (acdbGetObjectId(id, last) != Acad::eOk || id == before) return AcDbObjectId();
  // Opening through a block-reference pointer fails for every other entity type, so this open
  // serves as the type test; nothing is read from ref.
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  ref->close();
  return id;
}

// The id stays null when there is no last entity. newLastEntity then accepts whatever block
// reference comes first.
AcDbObjectId lastEntityId() {
  ads_name last = {0, 0};
  AcDbObjectId id;
  if (acdbEntLast(last) == RTNORM) acdbGetObjectId(id, last);
  return id;
}

void redrawAndFlush() {
  acedRedraw(nullptr, 0);
  acedUpdateDisplay();
}

// The entries of the working drawing's group dictionary.
std::size_t groupCount() {
  // Also 0 when the dictionary does not open. InsertPlanFrame compares the counts before and after
  // drawing to learn whether a frame was kept.
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* groups = nullptr;
  if (!db || db->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk) return 0;
  const std::size_t n = groups->numEntries();
  groups->close();
  return n;
}

// What step 4 or 5 of the builder keeps for the placement.
struct PlacedBlock {
  // The offsets are already multiplied by f, so they are in drawing units and not in paper units.
  AcDbObjectId id;
  double ox = 0, oy = 0;
};

}  // namespace

int IFrameDialogHost::AskYesNo(const std::string& prompt) { return CVeroduduvuData::AskYesNo(prompt); }

// Unit -1 stands for the drawing's current angle unit, which suits text that is fed to a command
// prompt. An empty result becomes "0"; a failed conversion shows a box and returns a text that is
// no angle.
std::string CVeroduduvuData::AngleToString(double angle, int unit) {
  char buffer[256] = {};
  if (acdbAngToS(angle, unit, -1, buffer) != RTNORM) {
    msgBox("Err", MB_OK);
    return "Err. doubleToString";
  }
  std::string text = ov::fw::cutToChars(buffer, 99);
  return text.empty() ? std::string("0") : text;
}

// Works on the block definition, so every reference to that block is affected and not just the one
// inserted last. Entities that do not open are passed over.
void CVeroduduvuData::SetBlockColorByBlock(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForWrite) != Acad::eOk) continue;
      // Colour index 0 is ByBlock: the entity then shows the colour given to the block reference.
      entity->setColorIndex(0);
      entity->close();
    }
    delete it;
  }
  block->close();
}

// The group comes back open for writing, and the caller has to close it. Until setAt succeeds it
// belongs to this method, hence the deletes on both failure paths; afterwards the database owns
// it.
AcDbGroup* CVeroduduvuData::CreateGroup() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* group = new AcDbGroup();
  AcDbDictionary* groups = nullptr;
  if (!db || db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) {
    delete group;
    return nullptr;
  }
  AcDbObjectId id;
  // In the group dictionary the name "*" asks for a generated anonymous name, so frames never
  // collide by name.
  const Acad::ErrorStatus stored = groups->setAt("*", group, id);
  groups->close();
  if (stored != Acad::eOk) {
    delete group;
    return nullptr;
  }
  return group;
}

// No is the default: a cancel or any answer other than the yes keyword gives 0. With the words Yes
// and No, the prompt "Keep" is shown as "Keep [Yes/No]:<No> ".
int CVeroduduvuData::AskYesNo(const std::string& prompt) {
  const std::string& yes = frameText("RsTxYes");
  const std::string& no = frameText("RsTxNo");
  const std::string question =
      ov::fw::formatText("%s [%s/%s]:<%s> ", prompt.c_str(), yes.c_str(), no.c_str(), no.c_str());
  const std::string keywords = ov::fw::formatText("%s %s ", yes.c_str(), no.c_str());
  acedInitGet(129, keywords.c_str());
  char answer[512] = {};
  if (acedGetKword(question.c_str(), answer) != RTNORM) return 0;
  return yes == answer ? 1 : 0;
}

// Draws all parts first and collects their ids, then takes one of two ways. A pick request lets
// the user place one block, reads the result back and erases everything; otherwise the frame may
// be dragged and confirmed, and is then grouped or erased. The result is 1 just for a completed
// pick, so it does not tell whether a frame was kept.
int CVeroduduvuData::Insert(CPoint2D& pickResult, double f, int withLayers, int dragFrame, int askKeep) {
  // These settings are put back by restore at the single exit; an early return added in between
  // would leave them changed. Object snap is off because it could pull the points passed to the
  // commands onto nearby geometry.
  const short osmode = getVarShort("OSMODE");
  const short aunits = getVarShort("AUNITS");
  const short cmdecho = getVarShort("CMDECHO");
  setVarShort("OSMODE", 0);
  setVarShort("CMDECHO", 0);
  bool discard = false;
  int placed = 0;
  cOvInvoce& invoce = frameInvoce();
  std::vector<AcDbObjectId> ids;
  const auto append = [&](AcDbEntity* entity) {
    // A null id means the space did not take the entity, so it is deleted here and stays out of
    // the list that is later grouped or erased.
    const AcDbObjectId id = invoce.AppendToSpace(entity);
    if (id.isNull()) {
      delete entity;
      return;
    }
    ids.push_back(id);
  };
  const auto restore = [&] {
    setVarShort("CMDECHO", cmdecho);
    setVarShort("OSMODE", osmode);
    setVarShort("AUNITS", aunits);
  };

  const double x0 = position.x, y0 = position.y;
  // f turns paper units into drawing units: a sheet 210 wide at f 0.5 is drawn 105 wide. x0 and y0
  // are the lower left corner.
  const double W = paperSize.width * f, H = paperSize.height * f;

  // Sheet border.
  {
    const AcGePoint2d corners[4] = {{x0, y0}, {x0, y0 + H}, {x0 + W, y0 + H}, {x0 + W, y0}};
    AcDbPolyline* sheet = closedRectangle(corners);
    if (withLayers) applyFrameLayerAndColor(sheet, resolveFrameLayer(paperSize.layerKey), paperSize.color);
    append(sheet);
  }
  // Inner border.
  if (offsetInnen.enable) {
    // Each border is measured inwards from its own edge. With x0 0, W 210, left 20 and right 5 the
    // inner border runs from x 20 to x 205.
    const double L = offsetInnen.left * f, T = offsetInnen.top * f, R = offsetInnen.right * f,
                 B = offsetInnen.bottom * f;
    const AcGePoint2d corners[4] = {
        {x0 + L, y0 + B}, {x0 + L, y0 + H - T}, {x0 + W - R, y0 + H - T}, {x0 + W - R, y0 + B}};
    AcDbPolyline* inner = closedRectangle(corners);
    if (withLayers)
      applyFrameLayerAndColor(inner, resolveFrameLayer(offsetInnen.layerKey), offsetInnen.color);
    append(inner);
  }

  PlacedBlock toPlace;
  const auto insertBlock = [&](CPlankopfData& block, const std::string& rotation, bool pickRequested) {
    const double ox = block.offset.x * f, oy = block.offset.y * f;
    // The x offset counts leftwards from the right edge: with x0 and y0 0, W 210 and offset 10, 5
    // the block goes to 200, 5.
    const double at[3] = {x0 + W - ox, y0 + oy, 0};
    const double s = block.scale * f;
    // Must be taken before the command runs, as it is what tells a new block from an old last
    // entity.
    const AcDbObjectId before = lastEntityId();
    // The list answers the command's prompts in turn, so its order matters. The scale goes to x
    // and y while z stays 1.
    ov::ResBufPtr list(acutBuildList(RTSTR, "_.insert", RTSTR, block.blockFile.c_str(), RT3DPOINT, at, RTSTR,
                                     "_xyz", RTREAL, s, RTREAL, s, RTREAL, 1.0, RTSTR, rotation.c_str(), 0));
    acedCmd(list.get());
    redrawAndFlush();
    // Only a new block reference counts: a failed insert must not recolour,
    // group or erase an entity that was there before.
    const AcDbObjectId id = newLastEntity(before);
    if (id.isNull()) {
      placed = 0;
      return;
    }
    if (withLayers) {
      AcDbBlockReference* ref = nullptr;
      if (acdbOpenObject(ref, id, AcDb::kForWrite) == Acad::eOk) {
        // The contents become ByBlock first; otherwise the colour set on the reference in the next
        // step would not show on entities with colours of their own.
        SetBlockColorByBlock(ref->blockTableRecord());
        applyFrameLayerAndColor(ref, resolveFrameLayer(block.layerKey), block.color);
        ref->close();
      }
    }
    ids.push_back(id);
    if (pickRequested) {
      // There is one slot, and a second request would overwrite the first, so the pick flags
      // should be set for one block per call.
      toPlace = {id, ox, oy};
      placed = 1;
    }
  };
  const auto reportUnreadable = [&](const std::string& file) {
    acutPrintf("%s%s %s\n", frameText("TxBlockFileCannNotRead").c_str(), file.c_str(),
               frameText("TxBlockFileCannNotRead1").c_str());
  };

  // North arrow.
  if (nordPfeil.enable) {
    if (nordPfeil.CanReadBlockFile()) {
      if (isReadableFile(nordPfeil.blockFile))
        insertBlock(nordPfeil, AngleToString(nordPfeil.angle, -1),
                    nordPfeil.pickOffset || nordPfeil.pickAngle);
    } else {
      reportUnreadable(nordPfeil.blockFile);
    }
  }
  // Title block.
  if (plankopf.enable && !plankopf.blockFile.empty()) {
    // A title block without a block file does not get this far and is passed over silently,
    // whereas an enabled north arrow without one is reported.
    if (plankopf.CanReadBlockFile())
      insertBlock(plankopf, "0", plankopf.pickOffset != 0);
    else
      reportUnreadable(plankopf.blockFile);
  }

  // Fold marks.
  if (faltMarken.enable && faltMarken.IsValid()) {
    const std::string layer = resolveFrameLayer(faltMarken.layerKey);
    const double L = faltMarken.strokeLength * f;
    const auto stroke = [&](double ax, double ay, double bx, double by) {
      auto* line = new AcDbLine(AcGePoint3d(ax, ay, 0), AcGePoint3d(bx, by, 0));
      // Fold marks get their layer and colour even when withLayers is 0, unlike the other parts.
      applyFrameLayerAndColor(line, layer, faltMarken.color);
      append(line);
    };
    if (CalcFoldMarksWidth(f)) {
      // Each mark gives two strokes pointing into the sheet. With a mark at 190, 0, H 297 and L 5
      // they run from y 0 to 5 and from y 297 to 292.
      for (const AcGePoint3d& m : widthMarks) {
        stroke(m.x, m.y, m.x, m.y + L);
        stroke(m.x, m.y + H, m.x, m.y + H - L);
      }
    }
    if (CalcFoldMarksHeight(f)) {
      // The same pair turned sideways: a mark at 0, 148 with W 210 and L 5 gives strokes from x 0
      // to 5 and from x 210 to 205.
      for (const AcGePoint3d& m : heightMarks) {
        stroke(m.x, m.y, m.x + L, m.y);
        stroke(m.x + W, m.y, m.x + W - L, m.y);
      }
    }
  }

  // Interactive placement of one block; the temporary frame goes again.
  if (placed) {
    // The frame is just a backdrop for the pick, so it is erased below; angle or position must be
    // read back before that.
    discard = true;
    const bool turn = nordPfeil.enable && nordPfeil.pickAngle;
    const double low[3] = {x0, y0, 0}, high[3] = {x0 + W, y0 + H, 0};
    ov::ResBufPtr zoom(acutBuildList(RTSTR, "_.ZOOM", RTSTR, "_w", RT3DPOINT, low, RT3DPOINT, high, 0));
    acedCmd(zoom.get());
    bool cornerUcs = false;
    if (!turn) {
      // This system has its origin at the lower right sheet corner, with x leftwards and y
      // upwards, so a point in it reads like a block offset. A turn does without it, as its base
      // point is computed from x0 and y0.
      AcGeMatrix3d corner;
      corner.setCoordSystem(AcGePoint3d(x0 + W, y0, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 1, 0),
                            AcGeVector3d(0, 0, 1));
      cornerUcs = acedSetCurrentUCS(corner) == Acad::eOk;
    }
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, toPlace.id) == Acad::eOk) {
      // Set to 1 again only after the command has finished and the block could be read. A
      // cancelled command leaves the angle and pickResult as they were.
      placed = 0;
      if (turn) {
        // Echo is on during the turn so that the user sees the prompts of the rotate command.
        setVarShort("CMDECHO", 1);
        const double base[3] = {x0 + W - toPlace.ox, y0 + toPlace.oy, 0};
        // The reference direction is the block's own upward direction, so the user points to where
        // its top should face. A block at 30 degrees has the reference 120; pointing to 135 turns
        // it by 15, to 45 degrees.
        const std::string reference = AngleToString(nordPfeil.angle + std::numbers::pi / 2, -1);
        ov::ResBufPtr rotate(acutBuildList(RTSTR, "_.Rotate", RTENAME, name, RTSTR, "", RT3DPOINT, base,
                                           RTSTR, "_R", RTSTR, reference.c_str(), RTSTR, PAUSE, 0));
        if (acedCmd(rotate.get()) == RTNORM) {
          AcDbBlockReference* ref = nullptr;
          if (acdbOpenObject(ref, toPlace.id, AcDb::kForRead) == Acad::eOk) {
            nordPfeil.angle = ref->rotation();
            ref->close();
            placed = 1;
          }
        }
        setVarShort("CMDECHO", 0);
      } else {
        const double base[3] = {toPlace.ox, toPlace.oy, 0};
        ov::ResBufPtr move(
            acutBuildList(RTSTR, "_.move", RTENAME, name, RTSTR, "", RT3DPOINT, base, RTSTR, PAUSE, 0));
        if (acedCmd(move.get()) == RTNORM) {
          AcDbBlockReference* ref = nullptr;
          if (acdbOpenObject(ref, toPlace.id, AcDb::kForRead) == Acad::eOk) {
            const AcGePoint3d p = ref->position();
            ref->close();
            const double world[3] = {p.x, p.y, p.z};
            double local[3] = {0, 0, 0};
            acdbWcs2Ucs(world, local, false);
            // Dividing by f goes back from drawing units to the paper units in which offsets are
            // kept.
            pickResult.x = local[0] / f;
            pickResult.y = local[1] / f;
            placed = 1;
          }
        }
      }
    }
    // Restored only if it was set here; otherwise this would undo an earlier change of the user's
    // coordinate system.
    if (cornerUcs) acedRestorePreviousUCS();
  }

  // The whole frame follows the user's second point.
  if (withLayers && dragFrame && !discard) {
    ads_name set = {0, 0};
    for (const AcDbObjectId id : ids) {
      ads_name name = {0, 0};
      // The first call gets no set and creates one; the later calls add to it.
      if (acdbGetAdsName(name, id) == Acad::eOk) acedSSAdd(name, set[0] ? set : nullptr, set);
    }
    // With the origin as base point, the user's point is the displacement itself: a frame drawn at
    // 0, 0 lands with its lower left corner on that point.
    const double origin[3] = {0, 0, 0};
    ov::ResBufPtr move(
        acutBuildList(RTSTR, "_.move", RTPICKS, set, RTSTR, "", RT3DPOINT, origin, RTSTR, PAUSE, 0));
    // A cancelled drag drops the whole frame, and the question whether to keep it is then not
    // asked.
    if (acedCmd(move.get()) != RTNORM) discard = true;
    acedSSFree(set);
    redrawAndFlush();
  }
  if (withLayers && askKeep && !discard && !AskYesNo(frameText("TxPreviewSave"))) discard = true;

  if (discard) {
    for (const AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
      entity->erase();
      entity->close();
    }
    redrawAndFlush();
  } else if (AcDbGroup* group = CreateGroup()) {
    for (const AcDbObjectId id : ids) group->append(id);
    // Not selectable means that picking one line does not select the whole frame; its parts can
    // still be edited singly.
    group->setSelectable(false);
    group->close();
  }
  restore();
  return placed;
}

// Both checks come before the layout switch and before the dialog is hidden, so a refusal changes
// nothing in the drawing.
void InsertPlanFrame(IFrameDialogHost& dialog, cFrameDocCntx& context, int askKeep) {
  CVeroduduvuData& plan = context.plan;
  if (frameLayoutName(plan.layoutName).empty()) {
    msgBoxTitled(frameText("TiMsgBoxError"),
                 frameText("TxErrMapNotCreate") + "\n" + frameText("TxErrLayotMissing"),
                 MB_OK | MB_ICONERROR);
    return;
  }
  // A sheet of no size (fresh settings choose none) gives no frame, as a
  // map without an area gives no map: the error box says so.
  const CPaperSize& sheet = plan.paperSize;
  // The comparisons with 0 already fail for NaN; isfinite is there to refuse infinity.
  if (!(sheet.width > 0 && sheet.height > 0 && std::isfinite(sheet.width) && std::isfinite(sheet.height))) {
    msgBoxTitled(
        frameText("TiMsgBoxError"),
        frameText("TxErrMapNotCreate") + "\n" + frameText("RsTxItemPageSize") + " = " + sheet.Format(),
        MB_OK | MB_ICONERROR);
    return;
  }
  CFrameLayoutSwitch layout(plan.layoutName);
  layout.Enter();
  dialog.HideForPicking();
  // Asked after Enter, because the answer depends on the layout that is current. Paper space is
  // drawn 1:1; elsewhere a ratio of 0.001 gives f 1000, so 210 becomes 210000. The ratio must not
  // be 0.
  const double f = cOvInvoce().IsPaperSpace() ? 1.0 : 1.0 / context.plotScaleRatio;
  CPoint2D unused;
  // Insert's result does not tell whether the frame was kept, so the number of groups is compared
  // instead.
  const std::size_t groupsBefore = groupCount();
  plan.Insert(unused, f, 1, 1, askKeep);
  // A kept frame (one more group) records the unit it was drawn in, as a map does.
  if (groupCount() > groupsBefore) context.drawingInch = context.inch;
  dialog.ShowAfterPicking();
}

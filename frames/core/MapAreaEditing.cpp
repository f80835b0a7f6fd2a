/*
 * Lets the user define the map area in the drawing and carries the rectangle's corners back into
 * the template. Picking, selecting, positioning, copying and appending share one frame:
 * EnterModelLayout hides the dialog and shows the model tab, a rectangle polyline is drawn, chosen
 * or copied, SetFromPolyline reads its corners, then ShowAfterPicking and RestoreLayout undo the
 * entry. Moves and turns change the drawing alone, so corners must be read again after them. The
 * drag callbacks take their base point from the file-wide g_dragBase.
 */
#include "frames/core/MapAreaEditing.h"

#include <cmath>

#include "frames/core/FrameDrawing.h"
#include "frames/core/FrameJigs.h"
#include "frames/core/FrameTexts.h"
#include "frames/core/MapParts.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Jig.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/cad/ed/Ucs.h"

namespace {

// The base point of the current move or turn, read by the drag callbacks.
double g_dragBase[2] = {0, 0};

void identity(ads_matrix m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

// Combines shifting the centre to the origin, turning and shifting back in one matrix; the last
// column keeps the centre fixed. With 90 degrees about (10, 0) that column is (10, -10), so (20,
// 0) lands on (10, 10).
void rotationAbout(ads_matrix m, double angle, double cx, double cy) {
  identity(m);
  const double c = std::cos(angle), s = std::sin(angle);
  m[0][0] = c;
  m[0][1] = -s;
  m[1][0] = s;
  m[1][1] = c;
  m[0][3] = cx - c * cx + s * cy;
  m[1][3] = cy - s * cx - c * cy;
}

// A user system with its origin at o and its x axis towards along.
bool setAreaUcs(const AcGePoint3d& o, const AcGePoint3d& along) {
  const AcGeVector3d x = AcGeVector3d(along.x - o.x, along.y - o.y, 0).normal();
  // Two coinciding points give no direction. The user system is then left as it was, and the
  // callers must not restore a previous one.
  if (x.isZeroLength()) return false;
  AcGeMatrix3d ucs;
  ucs.setCoordSystem(AcGePoint3d(o.x, o.y, 0), x, AcGeVector3d(-x.y, x.x, 0), AcGeVector3d(0, 0, 1));
  return acedSetCurrentUCS(ucs) == Acad::eOk;
}

// A keyword question; the answer as typed (empty on Esc).
std::string askKeyword(const std::string& prompt, const std::string& keywords) {
  // Bit 128 admits free input and takes precedence over bit 1, which refuses an empty one, so
  // Enter comes back as an empty answer and the callers fall to their default.
  acedInitGet(129, keywords.c_str());
  char answer[512] = {};
  if (acedGetKword(prompt.c_str(), answer) != RTNORM) return {};
  return answer;
}

AcDbPolyline* openRectangle(AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbPolyline* pline = nullptr;
  // The typed open also fails for an entity that is no lightweight polyline, which is how
  // chooseRectangle turns away lines or circles. A non-null result must be closed by the caller.
  if (acdbOpenObject(pline, id, mode) != Acad::eOk) return nullptr;
  return pline;
}

}  // namespace

int mapAreaMoveDragCallback(ads_point pt, ads_matrix mt) {
  identity(mt);
  // The shift is measured from the base point, not from the last cursor position, because the drag
  // applies each matrix to the unmoved set. Base (10, 20) and cursor (15, 18) give (5, -2).
  mt[0][3] = pt[0] - g_dragBase[0];
  mt[1][3] = pt[1] - g_dragBase[1];
  mt[2][3] = pt[2];
  return RTNORM;
}

int mapAreaRotateDragCallback(ads_point pt, ads_matrix mt) {
  // The turn is the direction from base point to cursor against the x axis, added to the
  // rectangle's present position: a cursor straight above the base turns it by 90 degrees.
  rotationAbout(mt, std::atan2(pt[1] - g_dragBase[1], pt[0] - g_dragBase[0]), g_dragBase[0], g_dragBase[1]);
  return RTNORM;
}

void COVAcadPropGridItemMapBorderBase::SetMapCorners(const CMapCornerData& corners) {
  working_ = corners;
  if (area_) *area_ = corners;
}

std::string COVAcadPropGridItemMapBorderBase::EnterModelLayout() {
  AcApLayoutManager* layouts = acedLayoutManager();
  std::string previous;
  layouts->getActiveLayoutName(previous, true);
  // The model tab by its model-space block: its name differs between
  // drawings and languages.
  const AcDbObjectId model = layouts->modelLayoutId();
  if (model.isNull()) return {};
  // Hidden only once the model tab is known to exist: on an empty return the callers leave at
  // once, without ShowAfterPicking or RestoreLayout.
  HideForPicking();
  layouts->setCurrentLayoutId(model);
  return previous;
}

void COVAcadPropGridItemMapBorderBase::RestoreLayout(const std::string& name) {
  acedLayoutManager()->setCurrentLayout(name.c_str());
}

int COVAcadPropGridItemMapBorderBase::AskMapAreaAction() {
  const std::string& position = frameText("RsTxAcadPrompPosition");
  const std::string& turn = frameText("RsTxAcadPrompRotate");
  const std::string& end = frameText("RsTxAcadPrompEnd");
  // The message texts serve as keywords and are compared whole with the answer. They must differ
  // from each other and hold no blank, since blanks separate keywords. An empty or unknown answer
  // ends the loop.
  const std::string answer = askKeyword(
      ov::fw::formatText("[%s/%s/%s]:<%s> ", position.c_str(), turn.c_str(), end.c_str(), end.c_str()),
      ov::fw::formatText("%s %s %s", position.c_str(), turn.c_str(), end.c_str()));
  if (answer == position) return 1;
  if (answer == turn) return 2;
  return 0;
}

int COVAcadPropGridItemMapBorderBase::AskNewOrSelect() {
  const std::string& title = frameText("TxtMapArea");
  const std::string& fresh = frameText("TxtMapAreaNeu");
  const std::string& choose = frameText("TxtMapAreaSelect");
  const std::string answer = askKeyword(
      ov::fw::formatText("%s [%s/%s]: <%s> ", title.c_str(), fresh.c_str(), choose.c_str(), choose.c_str()),
      ov::fw::formatText("%s %s ", fresh.c_str(), choose.c_str()));
  // Anything but the "new" keyword, Enter and Esc included, means choosing an existing rectangle,
  // the default shown in the prompt.
  return answer == fresh ? 1 : 0;
}

AcDbObjectId COVAcadPropGridItemMapBorderBase::chooseRectangle(const char* promptKey) {
  ads_name name = {0, 0};
  ads_point picked = {0, 0, 0};
  const int status = acedEntSel(frameText(promptKey).c_str(), name, picked);
  acutPrintf("\n");
  if (status != RTNORM) return AcDbObjectId();
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return AcDbObjectId();
  AcDbPolyline* pline = openRectangle(id, AcDb::kForRead);
  if (!pline) return AcDbObjectId();
  // Vertices 0, 1 and 3 make the area: three vertices are not a rectangle.
  const unsigned n = pline->numVerts();
  pline->close();
  // Five vertices are accepted because an outline may repeat its first corner at the end, as
  // CreateMapAreaPolyline writes it.
  return n == 4 || n == 5 ? id : AcDbObjectId();
}

void COVAcadPropGridItemMapBorderBase::notChosen(const char* messageKey) {
  acutPrintf("\n");
  char confirm[132] = {};
  // Putting the message as a string prompt holds the command until the user answers, before the
  // dialog returns; the text typed is dropped.
  acedGetString(1, frameText(messageKey).c_str(), confirm, sizeof confirm);
}

void COVAcadPropGridItemMapBorderBase::actionLoop(AcDbObjectId polyline) {
  // Asks again after each move or turn until the answer is end. It does not read the corners back,
  // so callers follow it with SetFromPolyline.
  for (int action = AskMapAreaAction(); action != 0; action = AskMapAreaAction()) {
    if (action == 1)
      MoveMapArea(polyline);
    else
      RotateMapArea(polyline);
  }
}

void COVAcadPropGridItemMapBorderBase::SetFromPolyline(AcDbObjectId polyline) {
  AcDbPolyline* pline = openRectangle(polyline, AcDb::kForRead);
  if (!pline) return;
  // With fewer than four vertices there is no vertex 3 to read; the area and the remembered
  // polyline then stay as they were.
  if (pline->numVerts() < 4) {
    pline->close();
    return;
  }
  AcGePoint2d v0, v1, v3;
  pline->getPointAt(0, v0);
  pline->getPointAt(1, v1);
  pline->getPointAt(3, v3);
  pline->close();
  CMapCornerData corners = working_;
  // Vertex 2 is not read but recomputed from the others. Vertices (0, 0), (100, 0), (100, 50), (0,
  // 50) give width 100, angle 0 and height 50.
  corners.SetFrom3Points(toCPoint2D(v0), toCPoint2D(v1), toCPoint2D(v3));
  // Set before the virtual call, so WorkingCopy already holds the new corners while an override
  // runs.
  working_ = corners;
  SetMapCorners(corners);
  polyline_ = polyline;
}

bool COVAcadPropGridItemMapBorderBase::CreateMapAreaPolyline() {
  // The template's map area goes first; the working copy serves only when the item was built
  // without one.
  const CMapCornerData& a = area_ ? *area_ : working_;
  auto* pline = new AcDbPolyline();
  const CPoint2D* corners[5] = {&a.lowerLeft, &a.lowerRight, &a.upperRight, &a.upperLeft, &a.lowerLeft};
  for (unsigned i = 0; i < 5; ++i)
    pline->addVertexAt(i, AcGePoint2d(corners[i]->x, corners[i]->y), 0, -1, -1);
  pline->setClosed(true);
  pline->setNormal(AcGeVector3d(0, 0, 1));
  if (viewport_)
    applyFrameLayerAndColor(pline, resolveFrameLayer(viewport_->sheet.layerKey), viewport_->color);
  const AcDbObjectId id = frameInvoce().AppendToSpace(pline);
  if (id.isNull()) {
    // A null id means the drawing did not take the polyline, so it still belongs to this method.
    delete pline;
    return false;
  }
  SetFromPolyline(id);
  return true;
}

void COVAcadPropGridItemMapBorderBase::MoveMapArea(AcDbObjectId polyline) {
  ads_name name = {0, 0};
  if (acdbGetAdsName(name, polyline) != Acad::eOk) return;
  // Mode 3 highlights the rectangle while the user picks; mode 4 below takes the highlight off
  // when the drag is cancelled.
  acedRedraw(name, 3);
  ads_point base = {0, 0, 0};
  const std::string first = frameText("TxMoveSelectFirstPoint") + "...";
  if (acedGetPoint(nullptr, first.c_str(), base) != RTNORM) return;
  ads_name set = {0, 0};
  acedSSAdd(name, nullptr, set);
  // The callback's signature has no room for the base point, so it must be stored before
  // acedDragGen starts calling back.
  g_dragBase[0] = base[0];
  g_dragBase[1] = base[1];
  const std::string second = "\n" + frameText("TxMoveSelectSecondPoint") + "...";
  ads_point to = {0, 0, 0};
  const int status = acedDragGen(set, second.c_str(), 0, mapAreaMoveDragCallback, to);
  acutPrintf("\n");
  if (status == RTNORM) {
    // The drag only previews. The same shift, now from the final point, is applied to the entity
    // here.
    ads_matrix m;
    identity(m);
    m[0][3] = to[0] - base[0];
    m[1][3] = to[1] - base[1];
    acedXformSS(set, m);
  } else {
    acedRedraw(name, 4);
  }
  // Reached after a finished and a cancelled drag alike; selection sets are a limited resource and
  // must be given back.
  acedSSFree(set);
}

int COVAcadPropGridItemMapBorderBase::RotateMapArea(AcDbObjectId polyline) {
  ads_name name = {0, 0};
  if (acdbGetAdsName(name, polyline) != Acad::eOk) return 0;
  acedRedraw(name, 3);
  ads_point base = {0, 0, 0};
  const std::string first = frameText("TxMapRotateBasePoint") + "...";
  if (acedGetPoint(nullptr, first.c_str(), base) != RTNORM) return 0;
  ads_name set = {0, 0};
  acedSSAdd(name, nullptr, set);
  g_dragBase[0] = base[0];
  g_dragBase[1] = base[1];
  // Holds for the next input call only, so no other prompt may come between it and acedDragGen.
  acedInitGet(32, nullptr);
  const std::string second = "\n" + frameText("TxMapRotateAngleSelect") + "...";
  ads_point to = {0, 0, 0};
  const int status = acedDragGen(set, second.c_str(), 0, mapAreaRotateDragCallback, to);
  acutPrintf("\n");
  if (status == RTNORM) {
    ads_matrix m;
    // Must use the same angle rule as mapAreaRotateDragCallback, or the rectangle would end up
    // elsewhere than the preview showed.
    rotationAbout(m, std::atan2(to[1] - base[1], to[0] - base[0]), base[0], base[1]);
    acedXformSS(set, m);
  } else {
    acedRedraw(name, 4);
  }
  acedSSFree(set);
  return 0;
}

void COVAcadPropGridItemMapBorderBase::AppendAtSide(AcDbObjectId source) {
  const short ortho = getVarShort("ORTHOMODE");
  AcDbPolyline* pline = openRectangle(source, AcDb::kForRead);
  if (!pline) return;
  // Ortho mode ties the pick to the axes of the user system set below, which run along the
  // rectangle's sides. It is switched on after the early return, so each path that changes it also
  // reaches the restore at the end.
  setVarShort("ORTHOMODE", 1);
  AcGePoint3d a, b, c;
  pline->getPointAt(0, a);
  pline->getPointAt(1, b);
  pline->getPointAt(2, c);
  pline->close();
  const double w = a.distanceTo(b), h = b.distanceTo(c);
  const bool ucs = setAreaUcs(a, b);
  // In the user system with its origin at vertex 0, the centre is simply half the width and half
  // the height, however the rectangle is turned.
  const ads_point centre = {w / 2, h / 2, 0};
  ads_point picked = {0, 0, 0};
  const std::string prompt = frameText("TxMapAreaAppend") + " :";
  if (acedGetPoint(centre, prompt.c_str(), picked) == RTNORM) {
    const double dx = picked[0] - centre[0], dy = picked[1] - centre[1];
    constexpr double eps = 0.0001;
    enum { kNone, kLeft, kTop, kRight, kBottom } side = kNone;
    // A side counts only if the pick lies off the centre along one axis and within eps on the
    // other: (80, 0) from the centre is right, (0, -30) is bottom. A pick on the centre or off
    // both axes leaves kNone, and nothing is appended.
    if (std::fabs(dx) < eps && std::fabs(dy) >= eps) side = dy > 0 ? kTop : kBottom;
    if (std::fabs(dy) < eps && std::fabs(dx) >= eps) side = dx > 0 ? kRight : kLeft;
    double overlap = 0;
    const std::string overlapPrompt = "\n" + frameText("TxMapAreaOverlap") + " <0> :";
    // Enter and Esc both count as no overlap.
    if (acedGetDist(nullptr, overlapPrompt.c_str(), &overlap) != RTNORM) overlap = 0;
    if (side != kNone) {
      ads_point local = {0, 0, 0};
      // The copy moves by the full side less the overlap. For width 100 and overlap 10, right
      // gives local (90, 0); with vertex 0 at (500, 200) and no turn that is world (590, 200), a
      // shift of (90, 0).
      if (side == kLeft) local[0] = -(w - overlap);
      if (side == kRight) local[0] = w - overlap;
      if (side == kTop) local[1] = h - overlap;
      if (side == kBottom) local[1] = -(h - overlap);
      ads_point world = {0, 0, 0};
      // Needs the area's user system still current, so the conversion must come before it is
      // restored.
      acdbUcs2Wcs(local, world, false);
      const AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(world[0] - a.x, world[1] - a.y, 0));
      AcDbEntity* copy = nullptr;
      if (AcDbPolyline* src = openRectangle(source, AcDb::kForRead)) {
        src->getTransformedCopy(shift, copy);
        src->close();
      }
      if (copy) {
        const AcDbObjectId id = frameInvoce().AppendToSpace(copy);
        if (id.isNull()) {
          delete copy;
        } else {
          // The appended rectangle becomes the current one, so its corners replace the source's in
          // the map area.
          SetFromPolyline(id);
          acedRedraw(nullptr, 0);
          acedUpdateDisplay();
        }
      }
    }
  }
  // Only when setAreaUcs succeeded; otherwise this would drop the user's own system.
  if (ucs) acedRestorePreviousUCS();
  setVarShort("ORTHOMODE", ortho);
}

void COVAcadPropGridItemMapBorderBase::PickMapArea() {
  const std::string previous = EnterModelLayout();
  if (previous.empty()) return;
  ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
  if (acedGetPoint(nullptr, frameText("TxSelectMapCornerLB").c_str(), p1) == RTNORM) {
    acutPrintf("\n");
    if (acedGetPoint(p1, frameText("TxSelectMapCornerRB").c_str(), p2) == RTNORM) {
      // The user system follows the picked base edge during the drag. If both picks coincide it
      // stays unchanged.
      const bool ucs = setAreaUcs(AcGePoint3d(p1[0], p1[1], 0), AcGePoint3d(p2[0], p2[1], 0));
      AcDbObjectId made;
      if (viewport_) {
        COVMapJig jig(AcGePoint2d(p1[0], p1[1]), AcGePoint2d(p2[0], p2[1]), *viewport_);
        jig.DoIt();
        made = jig.PolylineId();
      }
      if (ucs) acedRestorePreviousUCS();
      acutPrintf("\n");
      if (!made.isNull()) {
        actionLoop(made);
        // Read after the loop, so the area gets the corners as last moved or turned. On a
        // cancelled drag the id is null and the area keeps its old values.
        SetFromPolyline(made);
      }
    }
  }
  acedPrompt("\n");
  ShowAfterPicking();
  RestoreLayout(previous);
}

int COVAcadPropGridItemMapBorderBase::SelectMapArea() {
  const std::string previous = EnterModelLayout();
  if (previous.empty()) return 0;
  int result = 0;
  const AcDbObjectId chosen = chooseRectangle("TxMapAreaSelect");
  if (!chosen.isNull()) {
    SetFromPolyline(chosen);
    result = 1;
  }
  if (result == 0 || polyline_.isNull()) notChosen("TxMapAreaNotSelectet");
  ShowAfterPicking();
  RestoreLayout(previous);
  return result;
}

void COVAcadPropGridItemMapBorderBase::PositionMapArea() {
  const std::string previous = EnterModelLayout();
  if (previous.empty()) return;
  bool ok = false;
  if (AskNewOrSelect() == 1) {
    ok = CreateMapAreaPolyline();
    const short echo = getVarShort("CMDECHO");
    // Silences the echo of the zoom, which brings the new rectangle into view; the user's setting
    // is put back right after. The underscores keep the command valid in localized versions.
    setVarShort("CMDECHO", 0);
    ov::ResBufPtr zoom(acutBuildList(RTSTR, "_zoom", RTSTR, "_a", 0));
    acedCmd(zoom.get());
    setVarShort("CMDECHO", echo);
  } else {
    const AcDbObjectId chosen = chooseRectangle("TxMapAreaSelect");
    if (!chosen.isNull()) {
      SetFromPolyline(chosen);
      ok = true;
    }
  }
  if (ok && !polyline_.isNull()) {
    actionLoop(polyline_);
    SetFromPolyline(polyline_);
    acedRedraw(nullptr, 0);
    acedUpdateDisplay();
  } else {
    notChosen("TxMapAreaNotSelectet");
  }
  ShowAfterPicking();
  RestoreLayout(previous);
}

void COVAcadPropGridItemMapBorderBase::CopyMapArea() {
  const std::string previous = EnterModelLayout();
  if (previous.empty()) return;
  AcDbObjectId cloneId;
  const AcDbObjectId chosen = chooseRectangle("TxSourceMapAreaSelect");
  if (AcDbPolyline* source = chosen.isNull() ? nullptr : openRectangle(chosen, AcDb::kForRead)) {
    AcDbEntity* copy = nullptr;
    // The identity matrix makes a plain copy lying exactly on its source, which is why a move
    // follows at once.
    source->getTransformedCopy(AcGeMatrix3d(), copy);
    source->close();
    if (copy) {
      cloneId = frameInvoce().AppendToSpace(copy);
      // Ownership passes to the drawing only with a valid id. The null id also leads to the
      // message below.
      if (cloneId.isNull())
        delete copy;
      else
        SetFromPolyline(cloneId);
    }
  }
  if (!cloneId.isNull()) {
    MoveMapArea(cloneId);
    actionLoop(cloneId);
    SetFromPolyline(cloneId);
  } else {
    notChosen("TxSorceMapAreaNotSelectet");
  }
  ShowAfterPicking();
  RestoreLayout(previous);
}

void COVAcadPropGridItemMapBorderBase::AppendMapArea() {
  const std::string previous = EnterModelLayout();
  if (previous.empty()) return;
  const AcDbObjectId chosen = chooseRectangle("TxSourceMapAreaSelect");
  if (!chosen.isNull()) {
    SetFromPolyline(chosen);
    AppendAtSide(polyline_);
  } else {
    notChosen("TxSorceMapAreaNotSelectet");
  }
  ShowAfterPicking();
  RestoreLayout(previous);
}

void COVAcadPropGridItemMapBorderBase::RotateCurrent() {
  if (!polyline_.isNull()) RotateMapArea(polyline_);
}

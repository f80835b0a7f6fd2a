// The drawing-side operations of the map-area property item: defining the
// map area by picked corners, by a chosen or copied rectangle polyline or
// by a new one appended beside another, and moving and turning the chosen
// rectangle. The rectangle's corners go back into the map area through
// SetMapCorners. The property item (frame dialogs) derives from this class
// and supplies the dialog's hide and show and its own refresh.
#pragma once

#include <string>

#include "frames/core/MapCornerData.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ObjectId.h"

class CViewPortData;

class COVAcadPropGridItemMapBorderBase {
 public:
  // area: the map area edited (the current map template's); viewport: the
  // template's viewport, whose layer and colour new rectangles take.
  COVAcadPropGridItemMapBorderBase(CMapCornerData* area, const CViewPortData* viewport)
      : area_(area), viewport_(viewport) {}
  virtual ~COVAcadPropGridItemMapBorderBase() = default;

  void PickMapArea();
  int SelectMapArea();
  void PositionMapArea();
  void CopyMapArea();
  void AppendMapArea();
  void RotateCurrent();
  void MoveMapArea(AcDbObjectId polyline);
  int RotateMapArea(AcDbObjectId polyline);
  void AppendAtSide(AcDbObjectId source);
  void SetFromPolyline(AcDbObjectId polyline);
  bool CreateMapAreaPolyline();
  // 1 position, 2 turn, 0 end.
  int AskMapAreaAction();
  // 1 new, 0 choose.
  int AskNewOrSelect();
  // The active layout's name with the model tab made current; empty (and
  // nothing done) when the drawing has no model tab.
  std::string EnterModelLayout();
  void RestoreLayout(const std::string& name);

  AcDbObjectId PolylineId() const { return polyline_; }
  const CMapCornerData& WorkingCopy() const { return working_; }

 protected:
  // The working copy becomes the item's value and is written into the map
  // area; the dialog refreshes its rows.
  virtual void SetMapCorners(const CMapCornerData& corners);
  virtual void HideForPicking() = 0;
  virtual void ShowAfterPicking() = 0;

 private:
  // A lightweight polyline with 4 or 5 vertices chosen with the prompt's
  // key; null otherwise.
  AcDbObjectId chooseRectangle(const char* promptKey);
  void actionLoop(AcDbObjectId polyline);
  void notChosen(const char* messageKey);

  CMapCornerData working_;
  CMapCornerData* area_;
  const CViewPortData* viewport_;
  AcDbObjectId polyline_;
};

// acedDragGen transforms of a move and a turn about the current base point.
int mapAreaMoveDragCallback(ads_point pt, ads_matrix mt);
int mapAreaRotateDragCallback(ads_point pt, ads_matrix mt);

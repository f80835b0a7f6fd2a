// The viewport dialog (template 203): the floating viewports of the current
// layout for a plan frame. It picks an existing viewport (or the outline of
// a clipped one), turns a closed entity into a clipped viewport, drags a new
// one in, gives a chosen one the sheet size, layer, colour and scale of its
// grid, resets its scale, moves it and pans the model inside it.
#pragma once

#include <string>
#include <vector>

#include "frames/core/MapParts.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/uikits/PropertyGrid.h"

class COVAcadItemColor;
class COVAcadScaleItem;
class COVPropGridItemLayer;
class COVPropertyGridPaperSize;

class CDlgViewport : public COVDlgBasis {
 public:
  enum {
    IDD = 203,
    kSelect = 208,
    kInsert = 212,
    kUpdate = 209,
    kMove = 213,
    kScaleReset = 214,
    kModelMove = 215,
    kHelp = 211,
    kGridFrame = 207,
    kGrid = 104,
  };

  CDlgViewport(CWnd* parent, int inch);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void LoadSettings();
  void SaveSettings();
  // The active layout's viewports; index 0, the sheet's own, gets no choice.
  void FillViewportList();
  // "Neuer VPort" or the list index of a viewport as text.
  void ShowViewport(const std::string& chosen);
  void OnSelectViewport();
  void OnInsertViewport();
  void OnUpdateViewport();
  void OnMoveViewport();
  void OnScaleFactorReset();
  void OnModelMove();
  CXTPPropertyGrid& Grid() { return grid_; }

 private:
  void BuildGrid();
  // Grid and placeholder grow with the dialog, the command buttons keep to
  // its right edge, help and end to its bottom.
  void SetResizeAnchors();
  LRESULT OnGridNotify(int code, CXTPPropertyGridItem* item);
  std::string section() const;
  int chosenIndex() const;
  void choose(int index);
  void enableViewportButtons(bool enable);
  // Asks whether to turn the closed entity into a clipped viewport.
  void convertToViewport(AcDbObjectId entity);

  CXTPPropertyGrid grid_;
  CViewPortData template_;
  COVPropertyGridPaperSize* paperSize_ = nullptr;
  COVPropGridItemLayer* layer_ = nullptr;
  std::vector<AcDbObjectId> viewports_;
  CXTPPropertyGridItem* existing_ = nullptr;
  CXTPPropertyGridItem* modelUnit_ = nullptr;
  CXTPPropertyGridItem* layoutUnit_ = nullptr;
  CXTPPropertyGridItem* units_ = nullptr;
  CXTPPropertyGridItem* height_ = nullptr;
  CXTPPropertyGridItem* width_ = nullptr;
  CXTPPropertyGridItem* factorIs_ = nullptr;
  COVAcadScaleItem* scale_ = nullptr;
  CXTPPropertyGridItem* factorTarget_ = nullptr;
  CXTPPropertyGridItem* factor_ = nullptr;
  COVAcadItemColor* color_ = nullptr;
  int inch_ = 0;
};

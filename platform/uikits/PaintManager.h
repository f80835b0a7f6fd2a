// The property grid kit's paint manager: the colours a grid draws with.
#pragma once

#include "platform/mfc/GdiObjects.h"
#include "platform/win/WinTypes.h"

class CXTPPropertyGrid;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// The colours of a grid (what themes and in-place controls read).
struct CXTPPropertyGridItemMetrics {
  COLORREF clrBack = RGB(255, 255, 255);  // behind values
  COLORREF clrFore = RGB(0, 0, 0);        // value text
  COLORREF clrReadOnlyFore = RGB(128, 128, 128);
  COLORREF clrHelpBack = RGB(240, 240, 240);
  COLORREF clrLine = RGB(192, 192, 192);  // gutter and grid lines
};

class CXTPPropertyGridPaintManager {
 public:
  virtual ~CXTPPropertyGridPaintManager() = default;
  // One row, owner-drawn: the record's item data is the row. The kit's own
  // manager leaves the drawing to the grid.
  virtual void DrawItem(DRAWITEMSTRUCT* drawItem) { (void)drawItem; }
  // The height of one row of a grid of variable row heights (item data is
  // the row, itemHeight the grid's row height); the kit's own manager keeps it.
  virtual void MeasureItem(MEASUREITEMSTRUCT* measureItem) { (void)measureItem; }
  CXTPPropertyGridItemMetrics* GetItemMetrics() { return &metrics_; }
  CXTPPropertyGrid* GetGrid() const { return grid_; }
  // The grid's fonts: its window's font (the dialog font while it has
  // none) for rows, the same face in bold for category captions.
  CFont* GetNormalFont();
  CFont* GetBoldFont();

 private:
  friend class CXTPPropertyGrid;
  void attach(CXTPPropertyGrid* grid) { grid_ = grid; }

  void makeFonts();

  CXTPPropertyGridItemMetrics metrics_;
  CXTPPropertyGrid* grid_ = nullptr;
  CFont normalFont_;
  CFont boldFont_;
};

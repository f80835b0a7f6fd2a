// The paint manager of the module's property grids: rows drawn like the
// host's property palette (a face-coloured gutter, categories in the
// active-border colour, face lines between rows and columns, a square
// plus/minus box for rows with children). Item data 103 draws a row as a
// category; 105 and 106 show the box only while the row is switched on.
#pragma once

#include "platform/uikits/PaintManager.h"

class CWnd;
struct DRAWITEMSTRUCT;

class COVHVAcadLikePropGridTheme : public CXTPPropertyGridPaintManager {
 public:
  static constexpr int kGutter = 14;
  static constexpr int kValueIndent = 4;
  static constexpr int kBox = 9;

  explicit COVHVAcadLikePropGridTheme(CXTPPropertyGrid* grid) : grid_(grid) {}
  void DrawItem(DRAWITEMSTRUCT* drawItem) override;

 private:
  CXTPPropertyGrid* grid_;
};

// A frame grid over the rectangle of the dialog's placeholder control:
// owner-drawn rows of variable height with this theme, no tool bar; the
// kit's command bars take the rebar look over the default theme.
void createFrameGrid(CXTPPropertyGrid& grid, CWnd& dialog, int placeholderId, int gridId);

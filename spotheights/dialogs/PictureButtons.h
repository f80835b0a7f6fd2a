// The picture buttons of the arrow settings dialog: three arrow heads, four
// slope units, and two pictures of where the slope arrow and the slope text
// stand beside a connection. They hold only what they draw; the dialog keeps
// the chosen values, sets the buttons and repaints them.
#pragma once

#include "platform/mfc/Button.h"
#include "platform/win/GdiTypes.h"

// An arrow head on a sample slope line; selected, it is drawn inverted.
class CCtlArrowtype : public CButton {
 public:
  void setType(int type) { headType = type; }
  void select() { selected = 1; }
  void deselect() { selected = 0; }
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  int headType = 0;
  COLORREF backColor = RGB(255, 255, 255);
  COLORREF lineColor = RGB(0, 0, 0);
  COLORREF arrowColor = RGB(0, 0, 255);
  int selected = 0;
};

// A slope unit sign: "%", per mille, "1:n" or "n:1".
class CCtlSlopeType : public CButton {
 public:
  void setType(int type) { unitType = type; }
  void select() { selected = 1; }
  void deselect() { selected = 0; }
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  COLORREF backColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int unitType = 0;
  int selected = 0;
};

// The slope arrow at (posX, posY) pixels beside a connection.
class CCtlArrowPos : public CButton {
 public:
  // Limited as unsigned numbers: a negative value stores the limit.
  void setX(int x);
  void setY(int y);
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  int markerSize = 10;
  COLORREF backColor = RGB(255, 255, 255);
  COLORREF lineColor = RGB(0, 0, 0);
  COLORREF arrowColor = RGB(0, 0, 255);
  unsigned posX = 0;
  unsigned posY = 20;
};

// The slope text at (posX, posY) pixels beside the slope arrow.
class CCtlSlopePos : public CButton {
 public:
  void setX(int x);
  void setY(int y);
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  COLORREF backColor = RGB(255, 255, 255);
  COLORREF lineColor = RGB(0, 0, 0);
  COLORREF arrowColor = RGB(0, 0, 255);
  COLORREF textColor = RGB(0, 0, 0);
  unsigned posX = 0;
  unsigned posY = 20;
};

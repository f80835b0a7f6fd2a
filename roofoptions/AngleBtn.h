// The sun-direction dial of the options dialog: a yellow knob runs on a
// circle around a small roof symbol whose orange, hatched half is the
// shady side. Dragging or clicking sets the direction. Screen coordinates:
// angle 0 puts the knob right of the centre, angles grow clockwise on the
// screen (90 degrees below the centre).
#pragma once

#include "platform/mfc/Button.h"

class CDC;

class cAngleBtn : public CButton {
 public:
  cAngleBtn();

  // Radians.
  void SetDirection(double angle);
  // The direction in [0, 2 pi).
  double Direction() const;
  bool SunBelow() const { return sunBelow_; }

  // The layout of a client rectangle: centre, radius and knob centre.
  void Layout(int width, int height);
  int CentreX() const { return centreX_; }
  int CentreY() const { return centreY_; }
  int Radius() const { return radius_; }
  int KnobX() const { return knobX_; }
  int KnobY() const { return knobY_; }

  // Moves the knob towards a client point and repaints.
  void MoveKnobTo(int x, int y);
  // Paints the dial in its current layout.
  void Paint(CDC& dc);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void layoutFromWindow();

  bool tracking_ = false;
  COLORREF background_;
  int centreX_ = 20, centreY_ = 20;
  int radius_ = 10;
  int knobRadius_ = 7;
  int knobX_ = 10, knobY_ = 0;
  bool sunBelow_ = true;
  double sine_ = 0.0, cosine_ = 1.0;
};

// The preview panel of the main frame dialog: a schematic drawing of the
// current plan template (sheet, title block, north arrow, inner border,
// fold marks), each in its own colour on the drawing area's background,
// fitted into the view with a 20-pixel margin and centred.
#pragma once

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/View.h"

class CVeroduduvuData;

// The colour itself, or black on a light and white on a dark background
// when it would not show.
COLORREF contrastColor(COLORREF color, COLORREF background);

class CGraphicObjekt : public CObject {
 public:
  virtual void Draw(CDC& dc) = 0;
  virtual CRect GetExtent() = 0;
  void SetColors(COLORREF background, COLORREF line) {
    background_ = background;
    line_ = line;
  }
  double Scale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale; }

 protected:
  COLORREF background_ = RGB(255, 255, 255);
  COLORREF line_ = RGB(0, 0, 0);
  double scale_ = 1.0;
};

// The fold marks follow the plan frame's scale; the frame draws them.
class CGrfFaltMarken : public CGraphicObjekt {
 public:
  void Draw(CDC&) override {}
  CRect GetExtent() override { return CRect(); }
};

class CGrfkVeroduduvu : public CGraphicObjekt {
 public:
  // The template drawn (the dialog's current one) and its fold-mark drawable.
  void Connect(CVeroduduvuData* plan, CGrfFaltMarken* foldMarks);
  void Draw(CDC& dc) override;
  CRect GetExtent() override;

 private:
  CVeroduduvuData* plan_ = nullptr;
  CGrfFaltMarken* foldMarks_ = nullptr;
  CPoint origin_{0, 0};
};

// The view (child 102 of the main dialog), made from its run-time class: the
// drawable fitted and centred in 0.1 mm units on every paint. It deletes
// itself with its window.
class CViewVorschau : public CScrollView {
  DECLARE_DYNCREATE(CViewVorschau)
 public:
  void SetDrawable(CGraphicObjekt* drawable) { drawable_ = drawable; }
  CGraphicObjekt* Drawable() const { return drawable_; }
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  // The drawable fitted into a client area of that size and centred.
  static void DrawFitted(CDC& dc, const CRect& client, CGraphicObjekt& drawable);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  CViewVorschau() = default;
  // No border: the preview frame around the view is the border.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 private:
  CGraphicObjekt* drawable_ = nullptr;
};

// The rows' own controls inside the grid view, as every row may use them:
// a push button and an image button (the text-height module's), the brush
// behind them and their showing and removing. The check
// box of the check groups and the rectangle pick of the sheet size stand
// with their rows. Each is a child window of the grid view while its row is
// selected, and paints on the grid's value background.
#pragma once

#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/uikits/XTButton.h"

class CXTPPropertyGrid;
class CXTPPropertyGridItem;
class COVAcadPropItemBase;

// The brush behind an in-place control: the grid's value background colour,
// made again when that colour has changed.
class CInplaceBackground {
 public:
  HBRUSH Brush(CXTPPropertyGridItem* item, CDC* dc);
  COLORREF LastColour() const { return lastColour_; }

 private:
  COLORREF lastColour_ = 0;
  CBrush brush_;
};

// True for a reflected WM_CTLCOLOR* message.
bool isInplaceCtlColor(UINT message);
// True for a reflected BN_CLICKED.
bool isInplaceClick(UINT message, WPARAM wParam);
// The answer to a reflected WM_CTLCOLOR* of the row's control: the brush
// of the grid's value background.
BOOL answerInplaceCtlColor(CInplaceBackground& background, CXTPPropertyGridItem* item, WPARAM wParam,
                           LRESULT* result);

// Creates the control as a child of the row's grid view (once), moves it
// over rect and shows it; nothing for a read-only row.
bool showInplaceControl(CButton& control, CXTPPropertyGridItem& item, const CRect& rect, DWORD style,
                        const CString& text = CString());
// Destroys the control's window when it has one.
void removeInplaceControl(CButton& control);

class CInplaceButton : public CButton {
 public:
  explicit CInplaceButton(COVAcadPropItemBase* owner) : owner_(owner) {}
  // Reflected BN_CLICKED: the row's OnButtonClicked. WM_CTLCOLOR*: the brush.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  const CInplaceBackground& Background() const { return background_; }

 private:
  CInplaceBackground background_;
  COVAcadPropItemBase* owner_ = nullptr;
};

class CInplaceBitmapButton : public CXTButton {
 public:
  void SetOwnerItem(COVAcadPropItemBase* item) { owner_ = item; }
  void SetImage(UINT bitmapId) { imageId_ = bitmapId; }
  UINT GetImage() const { return imageId_; }
  // Reflected BN_CLICKED: the owner's OnButtonClicked (nothing without one).
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  const CInplaceBackground& Background() const { return background_; }

 private:
  CInplaceBackground background_;
  COVAcadPropItemBase* owner_ = nullptr;
  UINT imageId_ = 0;
};

// The image buttons' bitmap at the left of the button, the text beside it.
void setInplaceImage(CXTButton& button, UINT bitmapId, CSize size);

// Return on the selected row's own "..." button, while it shows and has the
// focus, presses it; true when it did (the key goes no further).
bool pressInplaceButtonOnReturn(CXTPPropertyGrid& grid, const MSG& msg);

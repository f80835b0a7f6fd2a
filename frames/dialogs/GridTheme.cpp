/*
 * Paints the rows of a property grid off screen and sets such a grid up inside a dialog.
 * createFrameGrid gives the grid a theme object that keeps a pointer back to it, and DrawItem uses
 * that pointer to ask the grid view for the divider position and the focus. A row may paint its
 * own value through OnDrawItemValue; the theme adds the caption, gutter, lines and box around it.
 * Row heights are left to the rows themselves, and MeasureItem only forwards to them.
 */
#include "frames/dialogs/GridTheme.h"

#include <exception>

#include "frames/dialogs/CheckGroupItem.h"
#include "frames/dialogs/PropItemBase.h"
#include "frames/dialogs/ValueItems.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/uikits/BufferDC.h"
#include "platform/uikits/CommandBarTheme.h"
#include "platform/uikits/PropertyGrid.h"
#include "platform/win/SystemInfo.h"

namespace {

COLORREF sys(int index) { return static_cast<COLORREF>(GetSysColor(index)); }

// LineTo leaves out its end point, so a line from row.top to row.bottom stays within the row and
// does not touch the next one.
void line(CDC& dc, int x1, int y1, int x2, int y2, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  // The old pen goes back before the new one is destroyed, because GDI does not delete an object
  // that is still selected into a device context.
  dc.SelectObject(old);
}

// The row's in-place editor or the view itself has the keyboard focus.
bool focusOnView(CXTPPropertyGridView& view) {
  CWnd* focus = CWnd::GetFocus();
  // An in-place button is a child of the view, so the parent test counts focus in it as focus on
  // the row; the owner test does the same for a window that the view owns.
  return focus && (focus == &view || focus->GetParent() == &view || focus->GetOwner() == &view);
}

}  // namespace

void COVHVAcadLikePropGridTheme::DrawItem(DRAWITEMSTRUCT* drawItem) {
  auto* item = drawItem ? reinterpret_cast<CXTPPropertyGridItem*>(drawItem->itemData) : nullptr;
  if (!item || !grid_) return;
  if (!drawItem->hDC) return;
  try {
    CXTPPropertyGridView& view = grid_->GetGridView();
    CRect row(drawItem->rcItem);
    // The row is drawn whole into a buffer and reaches the screen in one
    // copy when the buffer ends, so it never shows half-painted.
    CXTPBufferDC buffer(drawItem->hDC, row);
    CDC* dc = &buffer;
    dc->SelectObject(GetNormalFont());
    dc->FillSolidRect(&row, sys(COLOR_WINDOW));
    dc->SetBkMode(TRANSPARENT);
    const int divider = view.GetDividerPos();
    CRect caption(row.left, row.top, row.left + divider, row.bottom);
    // An ordinary row can be drawn as a category through its item data alone; both kinds span the
    // full width and ignore the divider.
    if (item->IsCategory() || item->GetItemData() == kItemDataDesignCategory) {
      dc->SelectObject(GetBoldFont());
      dc->SetTextColor(sys(COLOR_HIGHLIGHTTEXT));
      dc->FillSolidRect(&row, sys((drawItem->itemState & ODS_FOCUS) ? COLOR_HIGHLIGHT : COLOR_ACTIVEBORDER));
      CRect text(row.left + kGutter, row.top, row.right, row.bottom);
      dc->DrawText(item->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER);
    } else {
      // Font and text colour are set before OnDrawItemValue is called, so a row that paints its
      // own value starts with them. The value ends one pixel above the row's bottom, where the
      // separating line goes.
      dc->SetTextColor(sys(item->GetReadOnly() ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      CRect value(row.left + divider + kValueIndent, row.top, row.right, row.bottom - 1);
      if (!item->OnDrawItemValue(*dc, value))
        dc->DrawText(item->GetValue(), &value, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The selection comes after the value, so the highlight text colour applies to the caption
      // drawn below and not to the value.
      if (item->IsSelected()) {
        if (focusOnView(view)) {
          dc->SetTextColor(sys(COLOR_HIGHLIGHTTEXT));
          dc->FillSolidRect(&caption, sys(COLOR_HIGHLIGHT));
        } else {
          dc->FillSolidRect(&caption, sys(COLOR_BTNFACE));
        }
      }
      // The gutter is filled after the selection and covers its first 14 pixels, so the highlight
      // starts to the right of the gutter.
      dc->FillSolidRect(row.left, row.top, kGutter, row.Height(), sys(COLOR_BTNFACE));
      line(*dc, row.left + kGutter, row.top, row.left + kGutter, row.bottom, sys(COLOR_BTNSHADOW));
      line(*dc, row.left, row.bottom - 1, row.right, row.bottom - 1, sys(COLOR_BTNFACE));
      line(*dc, row.left + divider, row.top, row.left + divider, row.bottom - 1, sys(COLOR_BTNFACE));
      // The caption moves right by one gutter width per level: 17 pixels from the row's left at
      // indent 1, 31 at indent 2.
      CRect text(row.left + item->GetIndent() * kGutter + 3, row.top, row.left + divider - 1, row.bottom - 1);
      dc->DrawText(item->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER);
    }
    // The box of a row with children; a switched-off group shows none.
    bool box = item->HasChilds() != FALSE;
    // The item data decides the casts here and below, so these two values may be set only on rows
    // of the matching class.
    if (item->GetItemData() == kItemDataBoolGroup)
      box = box && static_cast<CXTPPropertyGridItemBool*>(item)->GetBool();
    if (item->GetItemData() == kItemDataCheckGroup)
      box = box && static_cast<COVPropGridCheckExpandItem*>(item)->GetCheck();
    if (box) {
      // The clip keeps the box of a deeply indented row out of the value column when the caption
      // column is narrow.
      const int saved = dc->SaveDC();
      dc->IntersectClipRect(&caption);
      const int indent = item->GetIndent();
      // Indents 0 and 1 share the same place, 2 pixels from the left; indent 3 gives 2 + 2 * 14 =
      // 30. In a row from 0 to 20 the box runs from 6 to 15 with its centre at 10.
      const int left = row.left + 2 + (indent > 1 ? (indent - 1) * kGutter : 0);
      const int top = (row.top + row.bottom) / 2 - 4;
      CPen pen(PS_SOLID, 1, sys(COLOR_BTNTEXT));
      CBrush brush(sys(COLOR_WINDOW));
      CPen* oldPen = dc->SelectObject(&pen);
      CBrush* oldBrush = dc->SelectObject(&brush);
      dc->Rectangle(left, top, left + kBox, top + kBox);
      const int cx = left + kBox / 2, cy = top + kBox / 2;
      dc->MoveTo(cx - 2, cy);
      dc->LineTo(cx + 3, cy);
      // The horizontal stroke alone is the minus of an open row; the vertical one makes it a plus.
      if (!item->IsExpanded()) {
        dc->MoveTo(cx, cy - 2);
        dc->LineTo(cx, cy + 3);
      }
      dc->SelectObject(oldPen);
      dc->SelectObject(oldBrush);
      dc->RestoreDC(saved);
    }
  } catch (const std::exception&) {
    showFrameException("COVHVAcadLikePropGridTheme::DrawItem");
  }
}

void COVHVAcadLikePropGridTheme::MeasureItem(MEASUREITEMSTRUCT* measureItem) {
  // The window is tested first because GetStyle on the next line needs one.
  if (!measureItem || !grid_ || !grid_->GetGridView().m_hWnd) return;
  if (!(grid_->GetGridView().GetStyle() & LBS_OWNERDRAWVARIABLE)) return;
  if (auto* item = reinterpret_cast<CXTPPropertyGridItem*>(measureItem->itemData))
    item->MeasureItem(measureItem);
}

void createFrameGrid(CXTPPropertyGrid& grid, CWnd& dialog, int placeholderId, int gridId) {
  CRect frame;
  // The placeholder must already exist, so this belongs after the dialog's controls are created.
  // Its screen rectangle is turned into client coordinates, which Create expects for a child
  // window.
  dialog.GetDlgItem(placeholderId)->GetWindowRect(&frame);
  dialog.ScreenToClient(&frame);
  grid.Create(frame, &dialog, static_cast<UINT>(gridId));
  grid.ShowToolBar(FALSE);
  grid.SetVariableItemsHeight(TRUE);
  // Each dialog with a grid installs the command bars' look with the grid's.
  CXTPPaintManager::SetCustomTheme(new CXTPReBarPaintManager<CXTPDefaultTheme>);
  // The theme keeps the grid's address, so the grid object must not move or go away while it is
  // being drawn.
  grid.SetCustomTheme(new COVHVAcadLikePropGridTheme(&grid));
}

/*
 * Lets the user pick a colour index from a grid of cells and shows the choice in the dialog. One
 * table maps cells to indices, and the palette picture, the frame around the current cell and the
 * click all go through it, so they agree. A click becomes a cell, the cell an index, and SetColor
 * passes that on to the texts, the picture and the preview. The index last clicked is kept for the
 * whole module, apart from each control's current colour. The dialog's placeholders must exist
 * before the controls are created on them.
 */
#include "terrain/commands/ColourSelection.h"

#include <cmath>
#include <string>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/TerrainHelpers.h"

namespace ov::terrain {

namespace {

// Each column c < 25 runs 10c+8, +6, +4, +2, +0, +1, +3, +5, +7, +9 from the
// top; the last holds the greys 251-255 and five cells of 0 (250 has none).
constexpr unsigned char kPalette[kPaletteColumns * kPaletteRows] = {
#define OV_COLUMN(c)                                                                                      \
  10 * c + 8, 10 * c + 6, 10 * c + 4, 10 * c + 2, 10 * c, 10 * c + 1, 10 * c + 3, 10 * c + 5, 10 * c + 7, \
      10 * c + 9
    OV_COLUMN(0),
    OV_COLUMN(1),
    OV_COLUMN(2),
    OV_COLUMN(3),
    OV_COLUMN(4),
    OV_COLUMN(5),
    OV_COLUMN(6),
    OV_COLUMN(7),
    OV_COLUMN(8),
    OV_COLUMN(9),
    OV_COLUMN(10),
    OV_COLUMN(11),
    OV_COLUMN(12),
    OV_COLUMN(13),
    OV_COLUMN(14),
    OV_COLUMN(15),
    OV_COLUMN(16),
    OV_COLUMN(17),
    OV_COLUMN(18),
    OV_COLUMN(19),
    OV_COLUMN(20),
    OV_COLUMN(21),
    OV_COLUMN(22),
    OV_COLUMN(23),
    OV_COLUMN(24),
#undef OV_COLUMN
    251,
    252,
    253,
    254,
    255,
    0,
    0,
    0,
    0,
    0};

constexpr int kEdge = 3;  // static edge 1 + client edge 2
constexpr DWORD kEdgeStyles = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE;
constexpr int kFramePenStyle = 8;

int g_last_picked = -1;

// The components are scaled from fractions to 0 to 255 and cut, not rounded: 0.5 gives 127.
COLORREF colour_of(int index) {
  double rgb[3];
  aci_to_rgb(index, rgb);
  return RGB(static_cast<int>(rgb[0] * 255.0), static_cast<int>(rgb[1] * 255.0),
             static_cast<int>(rgb[2] * 255.0));
}

}  // namespace

// The table lies column by column, so column 1, row 4 is entry 14 and holds 10. Nothing is checked
// here; callers keep the column within 0 to 25 and the row within 0 to 9.
int palette_entry(int column, int row) { return kPalette[kPaletteRows * column + row]; }

int last_picked_colour() { return g_last_picked; }

void register_palette_bitmap() {
  constexpr int kWidth = 158, kHeight = 126;
  mfc::ResourceImage image;
  image.width = kWidth;
  image.height = kHeight;
  image.pixels.resize(static_cast<std::size_t>(kWidth * kHeight));
  // Cells are 158 / 26 = 6.08 pixels wide and 12.6 high, kept as fractions so that the error does
  // not add up across the grid. The last pixel, 157, still falls into column 25.
  const double cw = kWidth / static_cast<double>(kPaletteColumns),
               ch = kHeight / static_cast<double>(kPaletteRows);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      image.pixels[static_cast<std::size_t>(y * kWidth + x)] =
          colour_of(palette_entry(static_cast<int>(x / cw), static_cast<int>(y / ch)));
  mfc::setBitmapResource(kPaletteBitmap, std::move(image), AfxGetResourceHandle());
}

// ---- CColSelShow --------------------------------------------------------------------------

void CColSelShow::ShowColor(int index) { show_color_on(this, index); }

void CColSelShow::show_color_on(CWnd* window, int index) {
  // Covers a missing window as well as a CWnd whose window is not created yet.
  if (!window || !window->GetSafeHwnd()) return;
  CClientDC dc(window);
  CRect client;
  window->GetClientRect(&client);
  // 0 is held by some palette cells but is outside this range, so picking it shows the crossed
  // box.
  if (index >= 1 && index <= 255) {
    dc.FillSolidRect(&client, colour_of(index));
    return;
  }
  dc.FillSolidRect(&client, RGB(128, 128, 128));
  CRect box = client;
  box.DeflateRect(5, 5);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = dc.SelectObject(&pen);
  // From the lower right: a diagonal, the left side, the other diagonal,
  // the right side, the bottom, the left side again and the top.
  dc.MoveTo(box.right, box.bottom);
  dc.LineTo(box.left, box.top);
  dc.LineTo(box.left, box.bottom);
  dc.LineTo(box.right, box.top);
  dc.LineTo(box.right, box.bottom);
  dc.LineTo(box.left, box.bottom);
  dc.LineTo(box.left, box.top);
  dc.LineTo(box.right, box.top);
  // The pen has to leave the device context before it is destroyed at the end of the function.
  dc.SelectObject(old);
}

// ---- CColSelCtrl --------------------------------------------------------------------------

BOOL CColSelCtrl::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         void*) {
  const RECT outer{rect.left - kEdge, rect.top - kEdge, rect.right + kEdge, rect.bottom + kEdge};
  return CreateEx(kEdgeStyles, plain_window_class(), windowName, style, outer, parent, id);
}

LRESULT CColSelCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_LBUTTONDOWN:
      // The coordinates are signed: with the mouse captured, a point left of or above the control
      // arrives as 0xFFFF and must read as -1, which click refuses.
      click(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CColSelCtrl::paint() {
  // The background is never erased: the palette picture beneath shows.
  CPaintDC dc(this);
  // Tested after the CPaintDC is made, since that marks the area as painted; without it Windows
  // would send WM_PAINT again and again. The initial -1 draws no frame.
  if (color_ < 0 || color_ > 255) return;
  for (int c = 0; c < kPaletteColumns; ++c)
    for (int r = 0; r < kPaletteRows; ++r) {
      // Only the first match is framed. 0 stands in six cells, and the one in column 0, row 4 gets
      // the frame.
      if (palette_entry(c, r) != color_) continue;
      CRect client;
      GetClientRect(&client);
      const double cw = client.Width() / static_cast<double>(kPaletteColumns);
      const double ch = client.Height() / static_cast<double>(kPaletteRows);
      // The frame reaches one pixel beyond the cell on each side: in a client area 158 wide,
      // column 2 spans 12 to 18 and is framed from 11 to 19.
      const int left = static_cast<int>(c * cw) - 1, top = static_cast<int>(r * ch) - 1;
      const int right = static_cast<int>((c + 1) * cw) + 1, bottom = static_cast<int>((r + 1) * ch) + 1;
      CPen pen(kFramePenStyle, 3, RGB(255, 255, 255));
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(left, top);
      dc.LineTo(right, top);
      dc.LineTo(right, bottom);
      dc.LineTo(left, bottom);
      dc.LineTo(left, top);
      dc.SelectObject(old);
      return;
    }
}

void CColSelCtrl::click(int x, int y) {
  CRect client;
  GetClientRect(&client);
  // An empty client area would make the cell size 0 and the divisions below invalid.
  if (client.IsRectEmpty()) return;
  const double cw = client.Width() / static_cast<double>(kPaletteColumns);
  const double ch = client.Height() / static_cast<double>(kPaletteRows);
  // A click beside the grid (on the edge, or outside a captured control)
  // picks nothing.
  if (x < 0 || y < 0) return;
  // At 158 x 126, a click at (20, 30) falls into column 3, row 2, which is colour 34.
  const int column = static_cast<int>(x / cw), row = static_cast<int>(y / ch);
  if (column >= kPaletteColumns || row >= kPaletteRows) return;
  // Only a click sets the module's last colour; a SetColor from elsewhere leaves it alone.
  g_last_picked = palette_entry(column, row);
  SetColor(g_last_picked);
}

void CColSelCtrl::SetColor(int index) {
  color_ = index;
  // The direct parent is the placeholder, so the dialog is sought at the top level. Without a
  // parent only color_ changes.
  CWnd* dialog = GetParent() ? GetTopLevelParent() : nullptr;
  if (!dialog) return;
  const std::string text = index < 1 || index > 255 ? "*" : std::to_string(index);
  set_item_text(dialog, kColourTextControl, text);
  set_item_text(dialog, kColourTextCopyControl, text);
  CRect frame;
  GetWindowRect(&frame);
  frame.DeflateRect(kEdge, kEdge);
  dialog->ScreenToClient(&frame);
  // The dialog's area is invalidated, not just this control: paint never erases, so the old frame
  // goes only when the picture beneath is drawn again.
  dialog->InvalidateRect(&frame, FALSE);
  if (CWnd* preview = dialog->GetDlgItem(kPreviewControl)) CColSelShow::show_color_on(preview, index);
}

bool create_colour_controls(CWnd* dialog, CColSelCtrl& palette, CColSelShow& preview) {
  CWnd* placeholder = dialog->GetDlgItem(kPaletteControl);
  // The palette is required, whereas a missing preview frame below is accepted.
  if (!placeholder) return false;
  CRect area;
  placeholder->GetWindowRect(&area);
  placeholder->ScreenToClient(&area);
  // The placeholder is the parent, so the id can be used twice: GetDlgItem on the dialog searches
  // its direct children and still finds the placeholder.
  palette.Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, placeholder, kPaletteControl);
  if (CWnd* frame = dialog->GetDlgItem(kPreviewControl)) {
    frame->GetWindowRect(&area);
    frame->ScreenToClient(&area);
    preview.Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, frame, kPreviewControl);
  }
  return true;
}

}  // namespace ov::terrain

// The colour picking controls of the terrain dialogs: a picking surface laid
// over the palette picture and the preview of the chosen colour. A dialog
// arranges them in fixed controls: the palette picture 1247 (bitmap 107,
// 158 x 126 pixels), the preview frame 1246 and the two colour texts 1227
// and 1249.
#pragma once

#include "platform/mfc/Window.h"

namespace ov::terrain {

constexpr int kPaletteControl = 1247;
constexpr int kPreviewControl = 1246;
constexpr int kColourTextControl = 1227;
constexpr int kColourTextCopyControl = 1249;
constexpr UINT kPaletteBitmap = 107;

// The palette: 26 columns of 10 cells, stored column after column (cell
// (c, r) is entry 10 c + r).
constexpr int kPaletteColumns = 26;
constexpr int kPaletteRows = 10;
int palette_entry(int column, int row);

// Registers the palette picture (bitmap 107) with the module's resources.
void register_palette_bitmap();

// The colour index picked last by a click on any palette (while the module
// is loaded); -1 before the first click.
int last_picked_colour();

// The preview of a colour. It paints only when asked (ShowColor); it has no
// paint handler of its own.
class CColSelShow : public CWnd {
 public:
  // Paints the colour into this window's client area: the colour of an index
  // from 1 to 255, any other index as a grey box with both diagonals.
  void ShowColor(int index);
  // The same on any window (a dialog's preview frame).
  static void show_color_on(CWnd* window, int index);
};

// The picking surface over the palette picture: frames the current colour's
// cell and picks the colour of a clicked cell.
class CColSelCtrl : public CWnd {
 public:
  // Creates the control with static and client edges around rect (enlarged by
  // 3 on each side, so its client area is rect); className is ignored.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;
  // Makes index current: the owning dialog's colour texts show it ("*"
  // outside 1 to 255), the frame moves and the dialog's preview shows it.
  void SetColor(int index);
  int color() const { return color_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void paint();
  void click(int x, int y);
  int color_ = -1;
};

// Creates the two controls over the dialog's placeholders 1247 and 1246 as
// children with the placeholders' ids; false when the palette placeholder is
// missing.
bool create_colour_controls(CWnd* dialog, CColSelCtrl& palette, CColSelShow& preview);

}  // namespace ov::terrain

/*
 * Copies the caller's pixels into a bottom-up blue, green, red buffer, has the device turn that
 * buffer into a bitmap of its own, and stretches the bitmap through a memory context into the
 * target rectangle. The caller's bytes are only read. Once the device bitmap exists, each way out
 * deletes it.
 */
#include "terrain/transfer/RgbImage.h"

#include <cstring>
#include <vector>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"

namespace ov::terrain {

int draw_rgb_image(CDC* dc, const std::uint8_t* rgb, int width, int height, int x, int y, int targetWidth,
                   int targetHeight, CPalette* palette) {
  if (!rgb || !dc || width <= 0 || height <= 0) return 0;
  // A bottom-up 24-bit bitmap: the last row of the picture first, each
  // pixel blue, green, red, rows padded to four bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) & ~std::size_t{31}) / 8;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
  // A width of 3 needs 9 bytes a row and gets a stride of 12; the copy loop skips the 3 padding
  // bytes, which stay zero.
  std::vector<std::uint8_t> bits(stride * static_cast<std::size_t>(height), 0);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* from = rgb + static_cast<std::size_t>(row) * width * 3;
    std::uint8_t* to = bits.data() + static_cast<std::size_t>(height - 1 - row) * stride;
    for (int c = 0; c < width; ++c, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }

  if (!(dc->GetDeviceCaps(RASTERCAPS) & RC_DIBTODEV)) return 0;
  // On a palette device the conversion matches colours against the selected palette, so the
  // caller's palette goes in first and the old one comes back right after.
  CPalette* before = palette ? dc->SelectPalette(palette, FALSE) : nullptr;
  const HBITMAP device =
      CreateDIBitmap(dc->GetSafeHdc(), &info.bmiHeader, CBM_INIT, bits.data(), &info, DIB_RGB_COLORS);
  if (before) dc->SelectPalette(before, FALSE);
  if (!device) return 0;

  const int caps = dc->GetDeviceCaps(RASTERCAPS);
  if (!(caps & RC_STRETCHBLT) || !(caps & RC_BITMAP64)) {
    DeleteObject(device);
    return 0;
  }
  CPalette* shown = palette ? palette : CPalette::FromHandle(GetStockObject(DEFAULT_PALETTE));
  CPalette* previousPalette = dc->SelectPalette(shown, FALSE);
  dc->RealizePalette();
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* previousBitmap = memory.SelectObject(CBitmap::FromHandle(device));
  dc->SetStretchBltMode(HALFTONE);
  const BOOL copied = dc->StretchBlt(x, y, targetWidth, targetHeight, &memory, 0, 0, width, height, SRCCOPY);
  dc->SelectPalette(previousPalette, FALSE);
  // The bitmap has to leave the memory context before DeleteObject, because GDI does not delete a
  // bitmap that is still selected.
  memory.SelectObject(previousBitmap);
  memory.DeleteDC();
  DeleteObject(device);
  return copied ? 1 : 0;
}

}  // namespace ov::terrain

// The drawing objects of the graphics device interface: pens, brushes,
// fonts and bitmaps behind handles (with the stock objects), icons, and the
// class library's wrappers CGdiObject, CPen, CBrush, CFont and CBitmap.
// Bitmaps hold 32-bit pixels (see Raster.h).
#pragma once

#include <memory>
#include <string>

#include "platform/mfc/Object.h"
#include "platform/mfc/Raster.h"
#include "platform/win/GdiTypes.h"

class CDC;

// ---- pens, brushes, fonts ---------------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_ALTERNATE = 8;  // every other pixel; drawn solid here
constexpr int PS_STYLE_MASK = 0x0F;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;
};

constexpr int LF_FACESIZE = 32;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
using LPLOGFONT = LOGFONT*;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  void* bmBits = nullptr;
};

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DEFAULT_PALETTE = 15;

HGDIOBJ GetStockObject(int object);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH GetSysColorBrush(int index);
HFONT CreateFontIndirect(const LOGFONT* font);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// ---- device-independent bitmaps -----------------------------------------------------

constexpr DWORD BI_RGB = 0;
constexpr DWORD CBM_INIT = 0x04;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // above 0: the rows bottom-up
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
struct RGBQUAD {
  BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// A device bitmap from a device-independent one: 24 or 32 bits a pixel,
// uncompressed, rows padded to four bytes, bottom-up for a positive height
// (top-down for a negative one). With CBM_INIT the pixels are taken from
// bits; nullptr for any other layout.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Stock objects are never deleted; deleting one answers TRUE and does nothing.
BOOL DeleteObject(HGDIOBJ object);
// Fills a LOGPEN, LOGBRUSH, LOGFONT or BITMAP; answers the bytes written.
int GetObject(HGDIOBJ object, int size, void* buffer);

// ---- icons ------------------------------------------------------------------------
// A name that is a resource number (as MAKEINTRESOURCE makes it).
inline LPCTSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCTSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }
// An icon resource of the module (see Resources.h; pixels of value CLR_NONE
// are transparent); nullptr when there is none.
HICON LoadIcon(HINSTANCE module, LPCTSTR name);
BOOL DestroyIcon(HICON icon);
HICON CopyIcon(HICON icon);

namespace ov::mfc {

// What is behind a GDI handle.
struct PenData {
  int style = PS_SOLID;
  int width = 0;
  COLORREF color = 0;
};
struct BrushData {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
};
struct FontData {
  LOGFONT font;
};
struct BitmapData {
  Surface surface;
};
struct IconData {
  Surface image;  // CLR_NONE where transparent
};

const PenData* penData(HGDIOBJ handle);
const BrushData* brushData(HGDIOBJ handle);
const FontData* fontData(HGDIOBJ handle);
BitmapData* bitmapData(HGDIOBJ handle);
IconData* iconData(HICON icon);
// A new bitmap of the given size filled with one colour.
HBITMAP newBitmap(int width, int height, COLORREF fill);
// Drops the temporary wrapper of a deleted handle.
void forgetGdiObject(HGDIOBJ handle);
// A new icon from an image (CLR_NONE pixels transparent).
HICON createIcon(Surface image);
// The surface of a bitmap handle (tests read the pixels here), or nullptr.
Surface* bitmapSurface(HBITMAP bitmap);
// The kind of a handle: "pen", "brush", "font", "bitmap", or "" when unknown.
std::string gdiKind(HGDIOBJ handle);

}  // namespace ov::mfc

// ---- class-library wrappers ----------------------------------------------------------

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, void* buffer) const;
  BOOL CreateStockObject(int index);
  // A temporary wrapper of the handle's kind (CPen for a pen, ...).
  static CGdiObject* FromHandle(HGDIOBJ handle);
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* pen);
  int GetLogPen(LOGPEN* pen) const;
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN pen);
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush);
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* brush) const;
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush);
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  BOOL CreateFontIndirect(const LOGFONT* font);
  // Height in tenths of a point, at 96 dots per inch.
  BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
  int GetLogFont(LOGFONT* font) const;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT font);
};

// A logical palette. The screen here has true colour: a palette maps no
// colours, it is only selected and realised.
class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)
 public:
  static CPalette* FromHandle(HGDIOBJ palette);
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  // The bitmap resource (see Resources.h); FALSE when there is none.
  BOOL LoadBitmap(UINT id);
  // A bitmap resource named by a text.
  BOOL LoadBitmap(LPCTSTR name);
  // 32 bits per pixel: bytes blue, green, red, unused, rows top-down.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const;
  DWORD SetBitmapBits(DWORD count, const void* bits);
  DWORD GetBitmapBits(DWORD count, void* bits) const;
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap);
};

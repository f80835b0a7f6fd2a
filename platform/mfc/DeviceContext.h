// CDC: a device context that records every drawing call and rasterises it
// into a 32-bit surface: a memory bitmap (CreateCompatibleDC + SelectObject
// of a CBitmap) or a window's own surface (CClientDC, CPaintDC, GetDC, and
// the context an owner-drawn control gets in DRAWITEMSTRUCT). Text is
// recorded, not rasterised.
//
// Calls are recorded with their arguments in logical units, in order, on the
// context (Calls) and, for a window's contexts, on the window too
// (ov::mfc::windowCalls). Coordinates map to device pixels with the
// platform's formulas: device = (logical - window origin) * viewport extent
// / window extent + viewport origin, rounded to the nearest pixel. The
// metric and English mapping modes use the extents of the screen (1920 x
// 1080 pixels, 508 x 286 mm), y growing upwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/String.h"

class CWnd;

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_UPDATECP = 1;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_MENUCHECK = 0x0001;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;

constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// What RASTERCAPS answers: the screen here transfers blocks, stretches,
// takes device-independent bitmaps and bitmaps over 64 KB, and has no palette.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

namespace ov::mfc {

// One recorded call: its name, its numbers (logical units, colours as
// COLORREF) and its text, if any.
struct GdiCall {
  std::string name;
  std::vector<long long> args;
  std::string text;
  // "LineTo(10,20)", "TextOut(5,5,\"abc\")".
  std::string describe() const;
};

struct DeviceContextState;

// A window's drawing surface (created at the size of its client area) and
// the calls drawn onto it since the last clearWindowCalls.
Surface& windowSurface(HWND hwnd);
const std::vector<GdiCall>& windowCalls(HWND hwnd);
void clearWindowCalls(HWND hwnd);

}  // namespace ov::mfc

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;

  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();

  // A memory context with a 1 x 1 bitmap selected until another is.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  int SaveDC();
  BOOL RestoreDC(int saved);

  // ---- objects ------------------------------------------------------------------
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  HGDIOBJ SelectObject(HGDIOBJ object);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // ---- attributes ------------------------------------------------------------------
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;

  // ---- coordinates ------------------------------------------------------------------
  int SetMapMode(int mode);
  int GetMapMode() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CPoint GetWindowOrg() const;
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void LPtoDP(LPSIZE size) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  void DPtoLP(LPSIZE size) const;
  int GetDeviceCaps(int index) const;

  // ---- palettes -------------------------------------------------------------------------
  // The palette selected before (the default palette at first).
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  // The number of entries mapped: 0 on a true-colour screen.
  UINT RealizePalette();

  // ---- clipping ---------------------------------------------------------------------------
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect);
  int GetClipBox(LPRECT rect) const;
  // Back to no clipping.
  int SelectClipRgn(void* region);

  // ---- lines and shapes --------------------------------------------------------------------
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect);
  BOOL Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  BOOL Arc(LPCRECT rect, POINT start, POINT end);
  void FillRect(LPCRECT rect, CBrush* brush);
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect);
  BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  BOOL SetPixelV(int x, int y, COLORREF color);
  // CLR_INVALID outside the surface.
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  BOOL DrawIcon(int x, int y, HICON icon);

  // ---- blocks of pixels ----------------------------------------------------------------------
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
  // Nearest-neighbour stretching (negative sizes mirror).
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, DWORD rop);
  // As StretchBlt, leaving out the source pixels of one colour.
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                      int sourceWidth, int sourceHeight, UINT transparent);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  // The frame of a rectangle being dragged: inverts the frame of lastRect
  // (when given) to erase it and inverts the frame of rect, each border
  // size.cx wide at the sides and size.cy at top and bottom.
  void DrawDragRect(LPCRECT rect, SIZE size, LPCRECT lastRect, SIZE lastSize, CBrush* brush = nullptr,
                    CBrush* lastBrush = nullptr);

  // ---- text (recorded only) --------------------------------------------------------------------
  BOOL TextOut(int x, int y, LPCTSTR text, int count);
  BOOL TextOut(int x, int y, const CString& text);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx);
  // The height of the text; DT_CALCRECT sets the rectangle's size instead of drawing.
  int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format);
  // With a fixed-pitch model of the font: characters 6/13 of the character
  // cell's height wide (the dialog font's cell is 6 x 13 pixels).
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;

  // ---- the record ---------------------------------------------------------------------------------
  const std::vector<ov::mfc::GdiCall>& Calls() const;
  void ClearCalls();

 protected:
  ov::mfc::DeviceContextState* state() const;
  bool owned_ = false;
  HGDIOBJ palette_ = nullptr;
};

// The context of a window's client area, released on destruction.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;
  HWND m_hWnd = nullptr;
};

class CWindowDC : public CClientDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// The context of a WM_PAINT handler: the whole client area needs painting.
class CPaintDC : public CClientDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* wnd);
  PAINTSTRUCT m_ps;
};

namespace ov::mfc {
// Every call drawn on buffer from now on goes on target's record as well
// (and on its window's record), so a paint drawn through a memory buffer
// shows in the record like a direct one. A null target ends it.
void recordAlsoOn(HDC buffer, HDC target);
// A context drawing on a window's surface (the caller deletes it with
// releaseWindowDC).
HDC getWindowDC(HWND hwnd);
void releaseWindowDC(HDC dc);
}  // namespace ov::mfc

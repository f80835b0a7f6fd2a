#include "platform/mfc/GdiObjects.h"

#include <cstring>
#include <unordered_map>

#include "platform/mfc/Resources.h"
#include "platform/win/SystemInfo.h"

namespace ov::mfc {

namespace {

struct Entry {
  virtual ~Entry() = default;
  virtual const char* kind() const = 0;
  bool stock = false;
};
struct PenEntry : Entry {
  PenData data;
  const char* kind() const override { return "pen"; }
};
struct BrushEntry : Entry {
  BrushData data;
  const char* kind() const override { return "brush"; }
};
struct FontEntry : Entry {
  FontData data;
  const char* kind() const override { return "font"; }
};
struct BitmapEntry : Entry {
  BitmapData data;
  const char* kind() const override { return "bitmap"; }
};
struct PaletteEntry : Entry {
  const char* kind() const override { return "palette"; }
};
struct IconEntry : Entry {
  IconData data;
  const char* kind() const override { return "icon"; }
};

std::unordered_map<const void*, std::unique_ptr<Entry>>& gdiObjects() {
  static std::unordered_map<const void*, std::unique_ptr<Entry>> map;
  return map;
}

template <typename T>
T* entry(const void* handle) {
  const auto it = gdiObjects().find(handle);
  return it == gdiObjects().end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

template <typename T>
void* add(std::unique_ptr<T> e) {
  void* handle = e.get();
  gdiObjects().emplace(handle, std::move(e));
  return handle;
}

void* newPen(int style, int width, COLORREF color, bool stock = false) {
  auto e = std::make_unique<PenEntry>();
  e->data = PenData{style & PS_STYLE_MASK, width < 0 ? 0 : width, color};
  e->stock = stock;
  return add(std::move(e));
}

void* newBrush(UINT style, COLORREF color, int hatch, bool stock = false) {
  auto e = std::make_unique<BrushEntry>();
  e->data = BrushData{style, color, hatch};
  e->stock = stock;
  return add(std::move(e));
}

void* newFont(const LOGFONT& font, bool stock = false) {
  auto e = std::make_unique<FontEntry>();
  e->data.font = font;
  e->stock = stock;
  return add(std::move(e));
}

LOGFONT namedFont(const char* face, LONG height) {
  LOGFONT f;
  f.lfHeight = height;
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

}  // namespace

const PenData* penData(HGDIOBJ handle) {
  const auto* e = entry<PenEntry>(handle);
  return e ? &e->data : nullptr;
}
const BrushData* brushData(HGDIOBJ handle) {
  const auto* e = entry<BrushEntry>(handle);
  return e ? &e->data : nullptr;
}
const FontData* fontData(HGDIOBJ handle) {
  const auto* e = entry<FontEntry>(handle);
  return e ? &e->data : nullptr;
}
BitmapData* bitmapData(HGDIOBJ handle) {
  auto* e = entry<BitmapEntry>(handle);
  return e ? &e->data : nullptr;
}
IconData* iconData(HICON icon) {
  auto* e = entry<IconEntry>(icon);
  return e ? &e->data : nullptr;
}
Surface* bitmapSurface(HBITMAP bitmap) {
  BitmapData* d = bitmapData(bitmap);
  return d ? &d->surface : nullptr;
}

HICON createIcon(Surface image) {
  auto e = std::make_unique<IconEntry>();
  e->data.image = std::move(image);
  return static_cast<HICON>(add(std::move(e)));
}

std::string gdiKind(HGDIOBJ handle) {
  const auto it = gdiObjects().find(handle);
  return it == gdiObjects().end() || dynamic_cast<IconEntry*>(it->second.get()) ? std::string()
                                                                                : it->second->kind();
}

HBITMAP newBitmap(int width, int height, COLORREF fill) {
  auto e = std::make_unique<BitmapEntry>();
  e->data.surface.resize(width, height, fill);
  return static_cast<HBITMAP>(add(std::move(e)));
}

}  // namespace ov::mfc

using namespace ov::mfc;

HGDIOBJ GetStockObject(int object) {
  static std::unordered_map<int, HGDIOBJ> stock;
  const auto it = stock.find(object);
  if (it != stock.end()) return it->second;
  HGDIOBJ h = nullptr;
  switch (object) {
    case WHITE_BRUSH:
      h = newBrush(BS_SOLID, RGB(255, 255, 255), 0, true);
      break;
    case LTGRAY_BRUSH:
      h = newBrush(BS_SOLID, RGB(192, 192, 192), 0, true);
      break;
    case GRAY_BRUSH:
      h = newBrush(BS_SOLID, RGB(128, 128, 128), 0, true);
      break;
    case DKGRAY_BRUSH:
      h = newBrush(BS_SOLID, RGB(64, 64, 64), 0, true);
      break;
    case BLACK_BRUSH:
      h = newBrush(BS_SOLID, RGB(0, 0, 0), 0, true);
      break;
    case NULL_BRUSH:
      h = newBrush(BS_NULL, 0, 0, true);
      break;
    case WHITE_PEN:
      h = newPen(PS_SOLID, 0, RGB(255, 255, 255), true);
      break;
    case BLACK_PEN:
      h = newPen(PS_SOLID, 0, RGB(0, 0, 0), true);
      break;
    case NULL_PEN:
      h = newPen(PS_NULL, 0, 0, true);
      break;
    case ANSI_VAR_FONT:
      h = newFont(namedFont("MS Sans Serif", 13), true);
      break;
    case SYSTEM_FONT:
      h = newFont(namedFont("System", 16), true);
      break;
    case DEFAULT_GUI_FONT:
      h = newFont(namedFont("MS Shell Dlg", -11), true);
      break;
    case DEFAULT_PALETTE: {
      auto e = std::make_unique<PaletteEntry>();
      e->stock = true;
      h = add(std::move(e));
      break;
    }
    default:
      return nullptr;
  }
  stock[object] = h;
  return h;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  return static_cast<HPEN>(newPen(style, width, color));
}
HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(newBrush(BS_SOLID, color, 0)); }
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  return static_cast<HBRUSH>(newBrush(BS_HATCHED, color, hatch));
}

HBRUSH GetSysColorBrush(int index) {
  static std::unordered_map<int, HBRUSH> brushes;
  auto& b = brushes[index];
  if (!b) b = static_cast<HBRUSH>(newBrush(BS_SOLID, GetSysColor(index), 0, true));
  return b;
}

HFONT CreateFontIndirect(const LOGFONT* font) { return font ? static_cast<HFONT>(newFont(*font)) : nullptr; }

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0) return nullptr;
  const HBITMAP h = newBitmap(width, height, 0);
  if (bits && bitsPerPixel == 32) {
    Surface& s = *bitmapSurface(h);
    const auto* b = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x, b += 4) s.setPixel(x, y, RGB(b[2], b[1], b[0]));
  }
  return h;
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO*,
                       UINT usage) {
  if (!header || header->biCompression != BI_RGB || usage != DIB_RGB_COLORS) return nullptr;
  if (header->biBitCount != 24 && header->biBitCount != 32) return nullptr;
  const LONG width = header->biWidth;
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return nullptr;
  const HBITMAP h = newBitmap(static_cast<int>(width), static_cast<int>(height), 0);
  if (!(init & CBM_INIT) || !bits) return h;
  const std::size_t bytesPerPixel = header->biBitCount / 8u;
  const std::size_t stride =
      ((static_cast<std::size_t>(width) * header->biBitCount + 31) & ~std::size_t{31}) / 8;
  Surface& s = *bitmapSurface(h);
  const auto* b = static_cast<const unsigned char*>(bits);
  for (LONG row = 0; row < height; ++row) {
    const LONG y = header->biHeight > 0 ? height - 1 - row : row;
    const unsigned char* p = b + static_cast<std::size_t>(row) * stride;
    for (LONG x = 0; x < width; ++x, p += bytesPerPixel)
      s.setPixel(static_cast<int>(x), static_cast<int>(y), RGB(p[2], p[1], p[0]));
  }
  return h;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& map = gdiObjects();
  const auto it = map.find(object);
  if (it == map.end() || dynamic_cast<IconEntry*>(it->second.get())) return FALSE;
  if (it->second->stock) return TRUE;
  ov::mfc::forgetGdiObject(object);
  map.erase(it);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  if (const PenData* p = penData(object)) {
    if (!buffer) return sizeof(LOGPEN);
    if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
    LOGPEN pen;
    pen.lopnStyle = static_cast<UINT>(p->style);
    pen.lopnWidth.x = p->width;
    pen.lopnColor = p->color;
    std::memcpy(buffer, &pen, sizeof pen);
    return sizeof pen;
  }
  if (const BrushData* b = brushData(object)) {
    if (!buffer) return sizeof(LOGBRUSH);
    if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
    LOGBRUSH brush;
    brush.lbStyle = b->style;
    brush.lbColor = b->color;
    brush.lbHatch = static_cast<ULONG_PTR>(b->hatch);
    std::memcpy(buffer, &brush, sizeof brush);
    return sizeof brush;
  }
  if (const FontData* f = fontData(object)) {
    if (!buffer) return sizeof(LOGFONT);
    if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
    std::memcpy(buffer, &f->font, sizeof f->font);
    return sizeof f->font;
  }
  if (const Surface* s = bitmapSurface(static_cast<HBITMAP>(object))) {
    if (!buffer) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm;
    bm.bmWidth = s->width();
    bm.bmHeight = s->height();
    bm.bmWidthBytes = s->width() * 4;
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
  }
  return 0;
}

HICON LoadIcon(HINSTANCE, LPCTSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const ResourceImage* image = findIcon(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  if (!image) return nullptr;
  Surface s(image->width, image->height);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      s.setPixel(x, y, image->pixels[static_cast<std::size_t>(y * image->width + x)]);
  return createIcon(std::move(s));
}

BOOL DestroyIcon(HICON icon) {
  const auto it = gdiObjects().find(icon);
  if (it == gdiObjects().end() || !dynamic_cast<IconEntry*>(it->second.get())) return FALSE;
  gdiObjects().erase(it);
  return TRUE;
}

HICON CopyIcon(HICON icon) {
  const IconData* d = iconData(icon);
  return d ? createIcon(d->image) : nullptr;
}

// ---- wrappers ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

std::unordered_map<const void*, std::unique_ptr<CGdiObject>>& temporaryGdiObjects() {
  static std::unordered_map<const void*, std::unique_ptr<CGdiObject>> map;
  return map;
}

template <typename T>
T* temporaryFor(HGDIOBJ handle) {
  if (!handle) return nullptr;
  auto& slot = temporaryGdiObjects()[handle];
  if (!slot || !dynamic_cast<T*>(slot.get())) {
    if (slot) slot->m_hObject = nullptr;
    slot = std::make_unique<T>();
    slot->m_hObject = handle;
  }
  return static_cast<T*>(slot.get());
}

}  // namespace

namespace ov::mfc {

void forgetGdiObject(HGDIOBJ handle) {
  const auto it = temporaryGdiObjects().find(handle);
  if (it == temporaryGdiObjects().end()) return;
  it->second->m_hObject = nullptr;
  temporaryGdiObjects().erase(it);
}

}  // namespace ov::mfc

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

int CGdiObject::GetObject(int size, void* buffer) const { return ::GetObject(m_hObject, size, buffer); }

BOOL CGdiObject::CreateStockObject(int index) { return Attach(GetStockObject(index)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  const std::string kind = gdiKind(handle);
  if (kind == "pen") return temporaryFor<CPen>(handle);
  if (kind == "brush") return temporaryFor<CBrush>(handle);
  if (kind == "font") return temporaryFor<CFont>(handle);
  if (kind == "bitmap") return temporaryFor<CBitmap>(handle);
  if (kind == "palette") return temporaryFor<CPalette>(handle);
  return handle ? temporaryFor<CGdiObject>(handle) : nullptr;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  return Attach(::CreatePen(style, width, color));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}
int CPen::GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
CPen* CPen::FromHandle(HPEN pen) { return temporaryFor<CPen>(pen); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return FALSE;
  return Attach(newBrush(brush->lbStyle, brush->lbColor, static_cast<int>(brush->lbHatch)));
}
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(GetSysColor(index))); }
int CBrush::GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return temporaryFor<CBrush>(brush); }

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC*) {
  LOGFONT f;
  // Tenths of a point at 96 dots per inch: height = -points * 96 / 72.
  f.lfHeight = -static_cast<LONG>((pointSize * 96 + 360) / 720);
  if (faceName) std::strncpy(f.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&f);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
  LOGFONT f;
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = italic;
  f.lfUnderline = underline;
  f.lfStrikeOut = strikeOut;
  f.lfCharSet = charSet;
  f.lfOutPrecision = outPrecision;
  f.lfClipPrecision = clipPrecision;
  f.lfQuality = quality;
  f.lfPitchAndFamily = pitchAndFamily;
  if (faceName) std::strncpy(f.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&f);
}

int CFont::GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
CFont* CFont::FromHandle(HFONT font) { return temporaryFor<CFont>(font); }

namespace {

HBITMAP bitmapOf(const ResourceImage& image) {
  const HBITMAP h = newBitmap(image.width, image.height, 0);
  Surface& s = *bitmapSurface(h);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      s.setPixel(x, y, image.pixels[static_cast<std::size_t>(y * image.width + x)]);
  return h;
}

}  // namespace

BOOL CBitmap::LoadBitmap(LPCTSTR name) {
  if (IS_INTRESOURCE(name)) return LoadBitmap(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  const ResourceImage* image = findNamedBitmap(name);
  return image ? Attach(bitmapOf(*image)) : FALSE;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  const ResourceImage* image = findBitmap(id);
  return image ? Attach(bitmapOf(*image)) : FALSE;
}

CPalette* CPalette::FromHandle(HGDIOBJ palette) {
  return gdiKind(palette) == "palette" ? temporaryFor<CPalette>(palette) : nullptr;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  if (width < 0 || height < 0) return FALSE;
  return Attach(newBitmap(width, height, 0));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
  Surface* s = bitmapSurface(*this);
  if (!s || !bits) return 0;
  const auto* b = static_cast<const unsigned char*>(bits);
  DWORD used = 0;
  for (int y = 0; y < s->height(); ++y)
    for (int x = 0; x < s->width() && used + 4 <= count; ++x, used += 4, b += 4)
      s->setPixel(x, y, RGB(b[2], b[1], b[0]));
  return used;
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
  const Surface* s = bitmapSurface(*this);
  if (!s || !bits) return 0;
  auto* b = static_cast<unsigned char*>(bits);
  DWORD used = 0;
  for (int y = 0; y < s->height(); ++y)
    for (int x = 0; x < s->width() && used + 4 <= count; ++x, used += 4, b += 4) {
      const COLORREF c = s->pixel(x, y);
      b[0] = GetBValue(c), b[1] = GetGValue(c), b[2] = GetRValue(c), b[3] = 0;
    }
  return used;
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return temporaryFor<CBitmap>(bitmap); }

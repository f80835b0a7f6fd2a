/*
 * Carries out drawing on pixel surfaces in memory and keeps a list of the calls made. An HDC leads
 * to a state object holding the selected objects, mapping, clip and calls; a typical CDC drawing
 * method fetches that state, records its logical arguments, maps them to device pixels and passes
 * them to a raster routine, whose pixels are then clipped and combined with what is there.
 * Contexts of one window share a picture that outlives them, while memory contexts draw on their
 * selected bitmap. Text is recorded and measured in fixed-width cells, but no glyphs are drawn.
 */
#include "platform/mfc/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/NativeControl.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/SystemInfo.h"

namespace ov::mfc {

// The screen every context maps to (the system metrics' size, 96 dots per inch).
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// At 96 dots per inch 1920 pixels are 20 inches, or 508 mm, and 1080 pixels are 11.25 inches, or
// 285.75 mm, rounded to 286. SetMapMode derives its window extents from these, so the four
// constants have to change together.
constexpr int kScreenWidthMm = 508;
constexpr int kScreenHeightMm = 286;

// A COLORREF keeps red in its lowest byte, so the parts are taken out one by one: RGB(255, 128, 0)
// gives "#FF8000". The eight bytes hold seven characters and the terminator.
std::string colorText(COLORREF c) {
  char b[8];
  std::snprintf(b, sizeof b, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return b;
}

namespace {

// Belongs to the window and not to a context, so pixels and calls are still there after the
// context that made them is released.
struct WindowPicture {
  Surface surface;
  std::vector<GdiCall> calls;
};

// Built on first use. References to entries stay valid while others are added, since an
// unordered_map does not move its elements; only erasing an entry ends them.
std::unordered_map<HWND, WindowPicture>& pictures() {
  static std::unordered_map<HWND, WindowPicture> map;
  return map;
}

// Finds or creates the window's picture and fits its surface to the present client area. Every
// access goes through here, so a resized window gets its new surface size on the next use without
// a size message.
WindowPicture& pictureOf(HWND hwnd) {
  auto& map = pictures();
  auto it = map.find(hwnd);
  if (it == map.end()) {
    // Entries of destroyed windows are swept out only when a new window needs one, which keeps the
    // usual lookup cheap. erase returns the next iterator, hence the loop without an increment.
    for (auto i = map.begin(); i != map.end();) i = IsWindow(i->first) ? std::next(i) : map.erase(i);
    it = map.emplace(hwnd, WindowPicture{}).first;
  }
  // Zeroed first, so a call that fills nothing in leaves a 0 x 0 size. A client rectangle starts
  // at 0,0, which makes right and bottom the width and height.
  RECT client{};
  GetClientRect(hwnd, &client);
  Surface& s = it->second.surface;
  // The size test matters: resizing on every access would disturb what has been drawn so far.
  if (s.width() != client.right || s.height() != client.bottom)
    s.resize(client.right, client.bottom, GetSysColor(COLOR_3DFACE));
  return it->second;
}

}  // namespace

// Writes the call the way it would look in source: LineTo with 10 and 20 gives LineTo(10,20), and
// TextOut of Hi there gives TextOut(10,20,"Hi"). The text is put between the quotes as it is,
// without escaping.
std::string GdiCall::describe() const {
  std::string out = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + std::to_string(args[i]);
  auto endsWith = [&](std::string_view tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  // Text calls show their quotes even when the text is empty, so drawing an empty string reads
  // TextOut(1,2,"") and not like a call without text. The comma is left out when no number comes
  // before it.
  if (!text.empty() || endsWith("Text") || endsWith("TextOut"))
    out += std::string(args.empty() ? "" : ",") + "\"" + text + "\"";
  return out + ")";
}

// Asking for the surface or the calls creates the picture if there is none yet. The reference
// lasts until the window's entry is erased.
Surface& windowSurface(HWND hwnd) { return pictureOf(hwnd).surface; }
const std::vector<GdiCall>& windowCalls(HWND hwnd) { return pictureOf(hwnd).calls; }
// Empties the record only; the pixels stay.
void clearWindowCalls(HWND hwnd) { pictureOf(hwnd).calls.clear(); }

// ---- the state behind an HDC ------------------------------------------------------

struct Attributes {
  // SaveDC and RestoreDC copy this struct whole, so a field added here is saved and restored
  // without further code. Whatever must survive a RestoreDC, such as the call list, belongs in
  // DeviceContextState instead.
  HGDIOBJ pen = GetStockObject(BLACK_PEN);
  HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
  HGDIOBJ font = GetStockObject(SYSTEM_FONT);
  HBITMAP bitmap = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  // These four make up the mapping: device = (logical - windowOrg) * viewportExt / windowExt +
  // viewportOrg. Both extents serve as divisors, one in each direction, which is why the extent
  // setters turn zero arguments away.
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  // Kept in logical units and mapped when a line is drawn, so changing the mapping between MoveTo
  // and LineTo also moves the starting pixel.
  POINT position{0, 0};
  // Tells "no clip" from "empty clip": with the flag set and an empty rectangle nothing may be
  // drawn at all.
  bool clipped = false;
  RECT clip{};  // device pixels
};

// The state's own address serves as its HDC. With a window set it draws on that window's picture,
// otherwise on the selected bitmap.
struct DeviceContextState {
  HWND window = nullptr;        // a window's context
  HBITMAP ownBitmap = nullptr;  // the 1 x 1 bitmap of a fresh memory context
  Attributes a;
  std::vector<Attributes> saved;
  std::vector<GdiCall> calls;

  // Looked up anew each time, since the window can be destroyed or another bitmap selected while
  // the context lives. Null means there is nothing to draw on; calls are still recorded then.
  Surface* target() {
    if (window) return IsWindow(window) ? &windowSurface(window) : nullptr;
    return bitmapSurface(a.bitmap);
  }

  HDC mirror = nullptr;  // a buffer's calls go on its target's record too

  void record(GdiCall call);

  // ---- mapping ----
  POINT toDevice(long long x, long long y) const {
    // In MM_LOMETRIC (window 5080 x 2860, viewport 1920 x -1080) the point 100,100 becomes 37.8
    // and -37.8, rounded to 38,-38. The arithmetic is done in double because the products could
    // overflow a 32-bit integer.
    const double dx =
        static_cast<double>(x - a.windowOrg.x) * a.viewportExt.cx / a.windowExt.cx + a.viewportOrg.x;
    const double dy =
        static_cast<double>(y - a.windowOrg.y) * a.viewportExt.cy / a.windowExt.cy + a.viewportOrg.y;
    return POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
  }
  // The inverse formula, but rounding makes the round trip inexact: in MM_LOMETRIC logical 100
  // goes to pixel 38, and pixel 38 comes back as 101.
  POINT toLogical(long long x, long long y) const {
    const double lx =
        static_cast<double>(x - a.viewportOrg.x) * a.windowExt.cx / a.viewportExt.cx + a.windowOrg.x;
    const double ly =
        static_cast<double>(y - a.viewportOrg.y) * a.windowExt.cy / a.viewportExt.cy + a.windowOrg.y;
    return POINT{static_cast<LONG>(std::lround(lx)), static_cast<LONG>(std::lround(ly))};
  }
  // Sorts the edges after mapping, since a negative extent swaps them; the drawing code relies on
  // left <= right and top <= bottom. LPtoDP for rectangles keeps the corners unsorted instead.
  RECT toDevice(const RECT& r) const {
    const POINT p = toDevice(r.left, r.top), q = toDevice(r.right, r.bottom);
    RECT d{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    return d;
  }
  // Uses the horizontal scale alone and drops its sign. The result can be 0, as for a width of 1
  // in MM_LOMETRIC (0.38); stroke treats that as one pixel, and Rectangle raises it to 1.
  int deviceWidth(int logical) const {
    return static_cast<int>(
        std::lround(std::fabs(static_cast<double>(logical) * a.viewportExt.cx / a.windowExt.cx)));
  }

  // The pixels drawing may change: the target's, within the clip rectangle.
  ov::mfc::PixelArea area() {
    Surface* s = target();
    if (!s) return {};
    ov::mfc::PixelArea out{0, 0, s->width(), s->height()};
    // A clip lying wholly off the surface gives left > right here: a clip from 300 to 400 on a
    // surface 200 wide yields left 300, right 200. Loops running from left while below right then
    // do nothing.
    if (a.clipped) {
      out.left = std::max<int>(out.left, a.clip.left);
      out.top = std::max<int>(out.top, a.clip.top);
      out.right = std::min<int>(out.right, a.clip.right);
      out.bottom = std::min<int>(out.bottom, a.clip.bottom);
    }
    return out;
  }

  // Right and bottom are exclusive, as in the area above.
  bool visible(int x, int y) const {
    return !a.clipped || (x >= a.clip.left && x < a.clip.right && y >= a.clip.top && y < a.clip.bottom);
  }

  // ---- pixels with the raster operation ----
  static COLORREF mix(int rop2, COLORREF dst, COLORREF pen) {
    // Inverting sets the unused top byte of a COLORREF, so results are cut to 24 bits to stay
    // comparable with plain colours. R2_XORPEN undoes itself: 0x0000FF with pen 0xFFFFFF gives
    // 0xFFFF00, and the same again gives 0x0000FF. Modes not listed act like R2_COPYPEN.
    switch (rop2) {
      case R2_BLACK:
        return 0;
      case R2_WHITE:
        return RGB(255, 255, 255);
      case R2_NOP:
        return dst;
      case R2_NOT:
        return ~dst & 0xFFFFFF;
      case R2_XORPEN:
        return (dst ^ pen) & 0xFFFFFF;
      case R2_NOTXORPEN:
        return ~(dst ^ pen) & 0xFFFFFF;
      case R2_MASKPEN:
        return dst & pen;
      case R2_MERGEPEN:
        return (dst | pen) & 0xFFFFFF;
      default:
        return pen;
    }
  }

  // Checks surface bounds and clip for each pixel, so a raster routine that overshoots does no
  // harm. useRop is false for operations that set their colour whatever SetROP2 chose, such as
  // FillRect and Draw3dRect.
  void plot(int x, int y, COLORREF color, bool useRop = true) {
    Surface* s = target();
    if (!s || !s->contains(x, y) || !visible(x, y)) return;
    s->setPixel(x, y, useRop ? mix(a.rop2, s->pixel(x, y), color) : color);
  }

  // The colour the brush gives a pixel; false where it leaves the pixel alone.
  bool brushColor(const BrushData& b, int x, int y, COLORREF& out) const {
    if (b.style == BS_NULL) return false;
    if (b.style != BS_HATCHED) {
      out = b.color;
      return true;
    }
    // The hatch repeats every 8 pixels from the device origin, not from the shape, so neighbouring
    // fills join without a seam. Adding 8 before the second remainder keeps negative coordinates
    // in 0 to 7: -3 gives 5.
    const int mx = ((x % 8) + 8) % 8, my = ((y % 8) + 8) % 8;
    bool on = false;
    switch (b.hatch) {
      case HS_HORIZONTAL:
        on = my == 0;
        break;
      case HS_VERTICAL:
        on = mx == 0;
        break;
      case HS_FDIAGONAL:
        // Equal remainders mark the diagonal running down to the right; the next case marks the
        // one running up to the right, through (0,7) and (7,0), by its sum of 7.
        on = ((mx - my) & 7) == 0;
        break;
      case HS_BDIAGONAL:
        on = ((mx + my) & 7) == 7;
        break;
      case HS_CROSS:
        on = mx == 0 || my == 0;
        break;
      default:
        on = ((mx - my) & 7) == 0 || ((mx + my) & 7) == 7;
        break;
    }
    if (on) {
      out = b.color;
      return true;
    }
    // Between the hatch lines an opaque background paints the background colour, and a transparent
    // one leaves the pixel alone.
    if (a.bkMode != OPAQUE) return false;
    out = a.bkColor;
    return true;
  }

  // The sink keeps the state and the brush data by pointer, so it must not outlive either; callers
  // here use it within one drawing call. A handle without brush data gives a sink that paints
  // nothing.
  PixelSink brushSink(HGDIOBJ brush, bool useRop = true) {
    const BrushData* b = brushData(brush);
    return [this, b, useRop](int x, int y) {
      COLORREF c;
      if (b && brushColor(*b, x, y, c)) plot(x, y, c, useRop);
    };
  }

  // Strokes device segment p-q with the selected pen (the end pixel excluded
  // for one-pixel pens).
  void stroke(POINT p, POINT q) {
    const PenData* pen = penData(a.pen);
    if (!pen || pen->style == PS_NULL) return;
    const int width = deviceWidth(pen->width);
    // Indexed by pen style, PS_SOLID (0) to PS_DASHDOTDOT (4), as lengths of drawn and skipped
    // runs in turn. Pens wider than one pixel use the empty pattern and are solid.
    static const std::vector<int> kPatterns[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    const std::vector<int>& pattern = pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT && width <= 1
                                          ? kPatterns[pen->style]
                                          : kPatterns[0];
    // A wide pen's stamps reach past the pixels of its line.
    ov::mfc::PixelArea reach = area();
    // Without this margin a wide line just outside the clip would be dropped, although the edge of
    // its stamps reaches inside. The stamps themselves are still limited to the real area.
    const int margin = width > 1 ? width : 0;
    reach.left -= margin, reach.top -= margin, reach.right += margin, reach.bottom += margin;
    rasterLine(p.x, p.y, q.x, q.y, reach, [&](int x, int y, long long step) {
      bool on = true;
      if (!pattern.empty()) {
        int total = 0;
        for (int n : pattern) total += n;
        // Walks through the runs to find the one holding this step; even runs are drawn. For
        // PS_DASH (18, 6) step 20 leaves 2 in run 1, a gap, and step 24 starts over at 0, drawn.
        int at = static_cast<int>(step % total), k = 0;
        while (at >= pattern[static_cast<std::size_t>(k)]) at -= pattern[static_cast<std::size_t>(k++)];
        on = k % 2 == 0;
      }
      if (on) {
        if (width <= 1)
          plot(x, y, pen->color);
        else
          stamp(x, y, width, pen->color);
      } else if (a.bkMode == OPAQUE) {
        // The gaps of a broken line take the background colour in opaque mode; in transparent mode
        // they are left as they were.
        plot(x, y, a.bkColor);
      }
    });
    // A one-pixel line leaves out its end so that joined segments do not plot the shared pixel
    // twice, but a wide line has to cover its end point.
    if (width > 1) stamp(q.x, q.y, width, pen->color);
  }

  // Paints a width x width square around the point: width 3 at 10 covers 9 to 11, width 4 covers 8
  // to 11. The edges are computed in 64 bits, so points near the int limits do not overflow, and
  // the loops are cut to the area first, so a huge pen costs no more than the visible pixels.
  void stamp(int cx, int cy, int width, COLORREF color) {
    const int from = -(width / 2);
    const long long left = static_cast<long long>(cx) + from, top = static_cast<long long>(cy) + from;
    const ov::mfc::PixelArea in = area();
    for (long long y = std::max<long long>(top, in.top); y < std::min<long long>(top + width, in.bottom); ++y)
      for (long long x = std::max<long long>(left, in.left); x < std::min<long long>(left + width, in.right);
           ++x)
        plot(static_cast<int>(x), static_cast<int>(y), color);
  }

  // Callers read penData(a.pen) without a null test once this is true.
  bool hasPen() const {
    const PenData* pen = penData(a.pen);
    return pen && pen->style != PS_NULL;
  }
};

namespace {

// Owns every state that newContext makes; deleteContext erases it, and from then on the handle
// finds nothing.
std::unordered_map<HDC, std::unique_ptr<DeviceContextState>>& contexts() {
  static std::unordered_map<HDC, std::unique_ptr<DeviceContextState>> map;
  return map;
}

DeviceContextState* stateOf(HDC dc) {
  const auto it = contexts().find(dc);
  return it == contexts().end() ? nullptr : it->second.get();
}

// The handle is taken before the move, which empties the pointer but leaves the state at its
// address. A later state may be given a freed address, so anything else keyed by the handle has to
// go when the context does.
HDC newContext(std::unique_ptr<DeviceContextState> state) {
  HDC h = reinterpret_cast<HDC>(state.get());
  contexts().emplace(h, std::move(state));
  return h;
}

// Deletes the bitmap made with the context, not the one selected now, which may belong to the
// caller. An unknown handle is ignored.
void deleteContext(HDC dc) {
  const auto it = contexts().find(dc);
  if (it == contexts().end()) return;
  if (it->second->ownBitmap) ::DeleteObject(it->second->ownBitmap);
  contexts().erase(it);
}

// The CDC objects FromHandle gives out, one per handle. They are owned here and live until their
// context is released or deleted.
std::unordered_map<HDC, std::unique_ptr<CDC>>& temporaryDCs() {
  static std::unordered_map<HDC, std::unique_ptr<CDC>> map;
  return map;
}

void dropTemporaryDC(HDC dc) {
  const auto it = temporaryDCs().find(dc);
  if (it == temporaryDCs().end()) return;
  // With its handle cleared, the wrapper's destructor has no context to delete; the caller removes
  // the state itself.
  it->second->m_hDC = nullptr;
  temporaryDCs().erase(it);
}

}  // namespace

// A buffer passes its calls on before keeping them. The mirror is looked up by handle, so a target
// that is gone is just not found. Mirrors must not form a ring: the test here stops only a context
// that names itself.
void DeviceContextState::record(GdiCall call) {
  if (mirror)
    if (DeviceContextState* target = stateOf(mirror); target && target != this) target->record(call);
  // The window's list gets a copy that outlives this context. The move into the context's own list
  // has to come last, because it empties the call.
  if (window && IsWindow(window)) pictureOf(window).calls.push_back(call);
  calls.push_back(std::move(call));
}

// A null target ends the mirroring; an unknown buffer is ignored.
void recordAlsoOn(HDC buffer, HDC target) {
  if (DeviceContextState* s = stateOf(buffer)) s->mirror = target;
}

// Makes a new context on each call, which the caller has to give back with releaseWindowDC. It
// starts with the window's own font if WM_GETFONT reports one, so text is measured in that font,
// and otherwise with SYSTEM_FONT.
HDC getWindowDC(HWND hwnd) {
  auto state = std::make_unique<DeviceContextState>();
  state->window = hwnd;
  if (const HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0))) state->a.font = font;
  return newContext(std::move(state));
}

// The wrapper goes along with the state: if it stayed, a new context that happened to get the same
// address would be handed the old CDC object.
void releaseWindowDC(HDC dc) {
  dropTemporaryDC(dc);
  deleteContext(dc);
}

// Has the parent draw the control through WM_DRAWITEM, with a context that lives only for that
// message. Without a parent nothing happens.
void paintOwnerDrawn(HWND control, UINT controlType, UINT action, UINT state, UINT itemId, ULONG_PTR itemData,
                     const RECT* itemRect) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  // Redrawing the whole control starts a fresh record. A call for one item, which comes with a
  // rectangle, adds to it, since the items together make up one picture.
  if (action == ODA_DRAWENTIRE && !itemRect) clearWindowCalls(control);
  DRAWITEMSTRUCT dis;
  dis.CtlType = controlType;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  dis.itemID = itemId;
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = control;
  dis.hDC = getWindowDC(control);
  if (itemRect)
    dis.rcItem = *itemRect;
  else
    GetClientRect(control, &dis.rcItem);
  dis.itemData = itemData;
  // SendMessage returns after the parent has handled the message, so the structure can live on the
  // stack and the context can be released right after. The parent must not keep either.
  SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  releaseWindowDC(dis.hDC);
}

}  // namespace ov::mfc

using ov::mfc::DeviceContextState;
using ov::mfc::GdiCall;
using ov::mfc::Surface;

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CClientDC)
IMPLEMENT_DYNAMIC(CPaintDC, CClientDC)

namespace {

// A context without state (deleted or never made) draws nowhere.
DeviceContextState& nowhere() {
  // One shared state, reset on each lookup, so that it has no surface to draw on and shows no
  // calls left by an earlier use.
  static DeviceContextState s;
  s.window = nullptr;
  s.a.bitmap = nullptr;
  s.calls.clear();
  return s;
}

long long ll(long v) { return static_cast<long long>(v); }

}  // namespace

// Never null, so the methods below use the result unchecked. The lookup is by handle each time,
// which means a CDC whose context has been deleted turns harmlessly into one that draws nowhere.
DeviceContextState* CDC::state() const {
  DeviceContextState* s = ov::mfc::stateOf(m_hDC);
  return s ? s : &nowhere();
}

// Only a context made by CreateCompatibleDC sets owned_ here; an attached handle stays with
// whoever made it.
CDC::~CDC() {
  if (owned_) DeleteDC();
}

// Returns the same object for the same handle as long as the context lives. The caller must not
// delete it, and it is gone once the context is released.
CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  auto& slot = ov::mfc::temporaryDCs()[dc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = slot->m_hAttribDC = dc;
  }
  return slot.get();
}

// Refuses a null handle, and also a CDC that already holds one, which would otherwise be lost.
// Ownership is not taken.
BOOL CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = dc;
  return TRUE;
}

// Also gives up ownership, so after this the caller is the one to delete the context.
HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  owned_ = false;
  return h;
}

// The argument is not used, because all surfaces share one pixel format. The context starts on a 1
// x 1 bitmap, so a real bitmap has to be selected before drawing; ownBitmap remembers the small
// one for deletion, whatever is selected by then.
BOOL CDC::CreateCompatibleDC(CDC*) {
  if (m_hDC) return FALSE;
  auto s = std::make_unique<DeviceContextState>();
  s->ownBitmap = ov::mfc::newBitmap(1, 1, 0);
  s->a.bitmap = s->ownBitmap;
  m_hDC = m_hAttribDC = ov::mfc::newContext(std::move(s));
  owned_ = true;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // The handle is copied first because dropTemporaryDC may destroy this very object when it is a
  // FromHandle wrapper. No member may be touched after that call.
  const HDC h = Detach();
  ov::mfc::dropTemporaryDC(h);
  ov::mfc::deleteContext(h);
  return TRUE;
}

// The result is the level's number counted from 1, which RestoreDC accepts.
int CDC::SaveDC() {
  state()->saved.push_back(state()->a);
  return static_cast<int>(state()->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  auto& stack = state()->saved;
  const int n = static_cast<int>(stack.size());
  // Positive numbers are levels, negative ones count back from the newest. With three saved, 1
  // gives index 0 and -1 gives index 2; 0 gives -1 and is refused.
  const int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  state()->a = stack[static_cast<std::size_t>(index)];
  // Drops the restored level and all newer ones: with three saved, RestoreDC(2) leaves one. The
  // copy above has to come first, since this destroys its source.
  stack.resize(static_cast<std::size_t>(index));
  return TRUE;
}

// ---- objects --------------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  // The handle's kind decides which slot is exchanged, and the object formerly there is returned
  // so the caller can put it back. An unknown kind changes nothing, records nothing and returns
  // null.
  DeviceContextState* s = state();
  const std::string kind = ov::mfc::gdiKind(object);
  HGDIOBJ old = nullptr;
  if (kind == "pen") {
    const auto* p = ov::mfc::penData(object);
    s->record({"SelectPen", {p->style, p->width, p->color}, ov::mfc::colorText(p->color)});
    old = s->a.pen;
    s->a.pen = object;
  } else if (kind == "brush") {
    const auto* b = ov::mfc::brushData(object);
    s->record({"SelectBrush",
               {static_cast<long long>(b->style), b->color, b->hatch},
               ov::mfc::colorText(b->color)});
    old = s->a.brush;
    s->a.brush = object;
  } else if (kind == "font") {
    const auto* f = ov::mfc::fontData(object);
    s->record({"SelectFont", {f->font.lfHeight, f->font.lfWeight}, f->font.lfFaceName});
    old = s->a.font;
    s->a.font = object;
  } else if (kind == "bitmap") {
    if (s->window) return nullptr;  // only memory contexts take bitmaps
    const Surface* surface = ov::mfc::bitmapSurface(static_cast<HBITMAP>(object));
    s->record({"SelectBitmap", {surface->width(), surface->height()}, ""});
    old = s->a.bitmap;
    s->a.bitmap = static_cast<HBITMAP>(object);
  }
  return old;
}

// A null object returns null and leaves the selection as it is. The result wraps the handle that
// was selected before.
CPen* CDC::SelectObject(CPen* pen) {
  return pen ? CPen::FromHandle(static_cast<HPEN>(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  return font ? CFont::FromHandle(static_cast<HFONT>(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(bitmap->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(SelectObject(GetStockObject(index)));
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(state()->a.pen)); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(state()->a.brush)); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(state()->a.font)); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(state()->a.bitmap); }

// ---- attributes ---------------------------------------------------------------------------

#define OV_SETTER(Method, field, Type, Name)                \
  Type CDC::Method(Type value) {                            \
    DeviceContextState* s = state();                        \
    const Type old = s->a.field;                            \
    s->a.field = value;                                     \
    s->record({Name, {static_cast<long long>(value)}, ""}); \
    return old;                                             \
  }

// Each line becomes a setter that stores the value unchecked, records it as a number and returns
// the former one. SetTextColor(RGB(255, 0, 0)) is recorded as SetTextColor(255), since red is the
// low byte.
OV_SETTER(SetTextColor, textColor, COLORREF, "SetTextColor")
OV_SETTER(SetBkColor, bkColor, COLORREF, "SetBkColor")
OV_SETTER(SetBkMode, bkMode, int, "SetBkMode")
OV_SETTER(SetTextAlign, textAlign, UINT, "SetTextAlign")
OV_SETTER(SetROP2, rop2, int, "SetROP2")
OV_SETTER(SetPolyFillMode, fillMode, int, "SetPolyFillMode")
OV_SETTER(SetStretchBltMode, stretchMode, int, "SetStretchBltMode")
#undef OV_SETTER

COLORREF CDC::GetTextColor() const { return state()->a.textColor; }
COLORREF CDC::GetBkColor() const { return state()->a.bkColor; }
int CDC::GetBkMode() const { return state()->a.bkMode; }
UINT CDC::GetTextAlign() const { return state()->a.textAlign; }
int CDC::GetROP2() const { return state()->a.rop2; }
int CDC::GetPolyFillMode() const { return state()->a.fillMode; }
int CDC::GetStretchBltMode() const { return state()->a.stretchMode; }

// ---- coordinates ----------------------------------------------------------------------------

namespace {

// Logical units per millimetre of the fixed mapping modes.
double unitsPerMm(int mode) {
  switch (mode) {
    case MM_LOMETRIC:
      return 10.0;
    case MM_HIMETRIC:
      return 100.0;
    case MM_LOENGLISH:
      return 100.0 / 25.4;
    case MM_HIENGLISH:
      return 1000.0 / 25.4;
    case MM_TWIPS:
      return 1440.0 / 25.4;
    // Zero tells SetMapMode that the mode has no fixed scale. The inch-based modes above divide by
    // 25.4 mm per inch.
    default:
      return 0.0;
  }
}

void isotropicAdjust(ov::mfc::Attributes& a) {
  // Equal scales on both axes: the viewport extent of the larger scale shrinks.
  const double sx = std::fabs(static_cast<double>(a.viewportExt.cx) / a.windowExt.cx);
  const double sy = std::fabs(static_cast<double>(a.viewportExt.cy) / a.windowExt.cy);
  // With window 100 x 100 and viewport 200 x 100 the scales are 2 and 1, so the viewport width
  // shrinks to 1 * 100 = 100. The sign is kept, because it holds the direction of the axis.
  if (sx > sy) {
    const double v = sy * a.windowExt.cx;
    a.viewportExt.cx = static_cast<LONG>(std::lround(a.viewportExt.cx < 0 ? -std::fabs(v) : std::fabs(v)));
  } else if (sy > sx) {
    const double v = sx * a.windowExt.cy;
    a.viewportExt.cy = static_cast<LONG>(std::lround(a.viewportExt.cy < 0 ? -std::fabs(v) : std::fabs(v)));
  }
}

}  // namespace

int CDC::SetMapMode(int mode) {
  DeviceContextState* s = state();
  // A mode outside the range returns 0 and leaves both the mapping and the record untouched.
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int old = s->a.mapMode;
  s->a.mapMode = mode;
  s->record({"SetMapMode", {mode}, ""});
  if (mode == MM_TEXT) {
    s->a.windowExt = SIZE{1, 1};
    s->a.viewportExt = SIZE{1, 1};
  } else if (const double f = unitsPerMm(mode); f > 0) {
    // The whole screen serves as the scale: MM_LOMETRIC gets 5080 x 2860 units for 1920 x 1080
    // pixels. The negative viewport height makes y grow upwards. Origins are left alone, and
    // MM_ANISOTROPIC keeps the extents in force before.
    s->a.windowExt = SIZE{static_cast<LONG>(std::lround(ov::mfc::kScreenWidthMm * f)),
                          static_cast<LONG>(std::lround(ov::mfc::kScreenHeightMm * f))};
    s->a.viewportExt = SIZE{ov::mfc::kScreenWidth, -ov::mfc::kScreenHeight};
  } else if (mode == MM_ISOTROPIC) {
    isotropicAdjust(s->a);
  }
  return old;
}

int CDC::GetMapMode() const { return state()->a.mapMode; }

CPoint CDC::SetViewportOrg(int x, int y) {
  DeviceContextState* s = state();
  const CPoint old(s->a.viewportOrg);
  s->a.viewportOrg = POINT{x, y};
  s->record({"SetViewportOrg", {x, y}, ""});
  return old;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  const CPoint old = GetViewportOrg();
  // Goes through the setter, so the record shows SetViewportOrg with the resulting origin and not
  // the offset.
  SetViewportOrg(old.x + dx, old.y + dy);
  return old;
}
CPoint CDC::GetViewportOrg() const { return CPoint(state()->a.viewportOrg); }

CSize CDC::SetViewportExt(int cx, int cy) {
  DeviceContextState* s = state();
  const CSize old(s->a.viewportExt);
  // Extents can be chosen only in the isotropic and anisotropic modes. A refused call returns the
  // present extent and is not recorded, which also keeps zero divisors out.
  if ((s->a.mapMode != MM_ISOTROPIC && s->a.mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0) return old;
  s->a.viewportExt = SIZE{cx, cy};
  if (s->a.mapMode == MM_ISOTROPIC) isotropicAdjust(s->a);
  // Records what was asked for; in MM_ISOTROPIC the stored extent may be smaller after the
  // adjustment.
  s->record({"SetViewportExt", {cx, cy}, ""});
  return old;
}
CSize CDC::GetViewportExt() const { return CSize(state()->a.viewportExt); }

CPoint CDC::SetWindowOrg(int x, int y) {
  DeviceContextState* s = state();
  const CPoint old(s->a.windowOrg);
  s->a.windowOrg = POINT{x, y};
  s->record({"SetWindowOrg", {x, y}, ""});
  return old;
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  const CPoint old = GetWindowOrg();
  SetWindowOrg(old.x + dx, old.y + dy);
  return old;
}
CPoint CDC::GetWindowOrg() const { return CPoint(state()->a.windowOrg); }

CSize CDC::SetWindowExt(int cx, int cy) {
  DeviceContextState* s = state();
  const CSize old(s->a.windowExt);
  if ((s->a.mapMode != MM_ISOTROPIC && s->a.mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0) return old;
  s->a.windowExt = SIZE{cx, cy};
  // In isotropic mode a new window extent also changes the viewport extent, because the adjustment
  // always shrinks the viewport side.
  if (s->a.mapMode == MM_ISOTROPIC) isotropicAdjust(s->a);
  s->record({"SetWindowExt", {cx, cy}, ""});
  return old;
}
CSize CDC::GetWindowExt() const { return CSize(state()->a.windowExt); }

void CDC::LPtoDP(LPPOINT points, int count) const {
  for (int i = 0; points && i < count; ++i) points[i] = state()->toDevice(points[i].x, points[i].y);
}
// Keeps each corner in its place, so in a mode with y upwards the top may end up greater than the
// bottom.
void CDC::LPtoDP(LPRECT rect) const {
  if (!rect) return;
  const POINT p = state()->toDevice(rect->left, rect->top), q = state()->toDevice(rect->right, rect->bottom);
  *rect = RECT{p.x, p.y, q.x, q.y};
}
// A size is only scaled; the origins play no part. The sign of the extents stays in the result: a
// height of 100 in MM_LOMETRIC becomes -38.
void CDC::LPtoDP(LPSIZE size) const {
  if (!size) return;
  const auto& a = state()->a;
  size->cx =
      static_cast<LONG>(std::lround(static_cast<double>(size->cx) * a.viewportExt.cx / a.windowExt.cx));
  size->cy =
      static_cast<LONG>(std::lround(static_cast<double>(size->cy) * a.viewportExt.cy / a.windowExt.cy));
}
void CDC::DPtoLP(LPPOINT points, int count) const {
  for (int i = 0; points && i < count; ++i) points[i] = state()->toLogical(points[i].x, points[i].y);
}
void CDC::DPtoLP(LPRECT rect) const {
  if (!rect) return;
  const POINT p = state()->toLogical(rect->left, rect->top),
              q = state()->toLogical(rect->right, rect->bottom);
  *rect = RECT{p.x, p.y, q.x, q.y};
}
void CDC::DPtoLP(LPSIZE size) const {
  if (!size) return;
  const auto& a = state()->a;
  size->cx =
      static_cast<LONG>(std::lround(static_cast<double>(size->cx) * a.windowExt.cx / a.viewportExt.cx));
  size->cy =
      static_cast<LONG>(std::lround(static_cast<double>(size->cy) * a.windowExt.cy / a.viewportExt.cy));
}

// The answers describe the one screen above and do not depend on the context, so window and memory
// contexts report the same. An index not listed gives 0.
int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZSIZE:
      return ov::mfc::kScreenWidthMm;
    case VERTSIZE:
      return ov::mfc::kScreenHeightMm;
    case HORZRES:
      return ov::mfc::kScreenWidth;
    case VERTRES:
      return ov::mfc::kScreenHeight;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
      return 0;
  }
}

// ---- clipping ------------------------------------------------------------------------------------

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  // The clip is stored in device pixels, so later changes of the mapping do not move it, while the
  // record keeps the logical numbers.
  DeviceContextState* s = state();
  RECT d = s->toDevice(RECT{left, top, right, bottom});
  s->record({"IntersectClipRect", {left, top, right, bottom}, ""});
  // An existing clip can only get smaller here. SelectClipRgn or RestoreDC is needed to widen it
  // again.
  if (s->a.clipped) {
    CRect r;
    r.IntersectRect(&d, &s->a.clip);
    d = r;
  }
  s->a.clipped = true;
  s->a.clip = d;
  return CRect(d).IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(LPCRECT rect) {
  return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

// Gives the clip, or the whole surface when there is none, in logical units. The returned kind is
// judged on the device rectangle, so a null rect may be passed just to ask whether anything is
// visible.
int CDC::GetClipBox(LPRECT rect) const {
  DeviceContextState* s = state();
  RECT d{};
  if (s->a.clipped) {
    d = s->a.clip;
  } else if (const Surface* surface = s->target()) {
    d = RECT{0, 0, surface->width(), surface->height()};
  }
  if (rect) {
    *rect = d;
    DPtoLP(rect);
    CRect(rect).NormalizeRect();
    ::CRect n(rect);
    // Where y grows upwards, mapping back leaves top above bottom in value; callers get an ordered
    // rectangle.
    n.NormalizeRect();
    *rect = n;
  }
  return CRect(d).IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// Lifts the clip whatever the argument is; the region itself is not looked at.
int CDC::SelectClipRgn(void*) {
  state()->a.clipped = false;
  return SIMPLEREGION;
}

// ---- lines and shapes --------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
  DeviceContextState* s = state();
  const CPoint old(s->a.position);
  s->a.position = POINT{x, y};
  s->record({"MoveTo", {x, y}, ""});
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  DeviceContextState* s = state();
  s->record({"LineTo", {x, y}, ""});
  // Both ends are mapped with the present mapping. The position moves on only after the stroke, so
  // a chain of LineTo calls continues where the last one ended.
  s->stroke(s->toDevice(s->a.position.x, s->a.position.y), s->toDevice(x, y));
  s->a.position = POINT{x, y};
  return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(state()->a.position); }

// The points are recorded as one flat list x, y, x, y. The current position is neither used nor
// moved.
BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DeviceContextState* s = state();
  GdiCall call{"Polyline", {}, ""};
  for (int i = 0; i < count; ++i) call.args.insert(call.args.end(), {ll(points[i].x), ll(points[i].y)});
  s->record(std::move(call));
  for (int i = 0; i + 1 < count; ++i)
    s->stroke(s->toDevice(points[i].x, points[i].y), s->toDevice(points[i + 1].x, points[i + 1].y));
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DeviceContextState* s = state();
  GdiCall call{"Polygon", {}, ""};
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) {
    call.args.insert(call.args.end(), {ll(points[i].x), ll(points[i].y)});
    // Each point is mapped once and used for both fill and outline, so the two agree to the pixel.
    device.push_back(s->toDevice(points[i].x, points[i].y));
  }
  s->record(std::move(call));
  ov::mfc::rasterFillPolygon(device, s->a.fillMode == WINDING, s->area(), s->brushSink(s->a.brush));
  // The remainder closes the figure: three points give the strokes 0-1, 1-2 and 2-0. The outline
  // comes after the fill, which would cover it otherwise.
  for (std::size_t i = 0; i < device.size(); ++i) s->stroke(device[i], device[(i + 1) % device.size()]);
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  DeviceContextState* s = state();
  s->record({"Rectangle", {left, top, right, bottom}, ""});
  const RECT d = s->toDevice(RECT{left, top, right, bottom});
  if (!s->hasPen()) {
    // Without a pen the filled area is one column and one row smaller: 0,0,10,10 covers pixels 0
    // to 8.
    ov::mfc::rasterFillRect(d.left, d.top, d.right - 1, d.bottom - 1, s->area(), s->brushSink(s->a.brush));
    return TRUE;
  }
  const int w = std::max(1, s->deviceWidth(ov::mfc::penData(s->a.pen)->width));
  // The brush fills just the inside of the outline. Filling underneath it would let a raster
  // operation such as R2_XORPEN mix pen and brush colours.
  ov::mfc::rasterFillRect(d.left + w, d.top + w, d.right - w, d.bottom - w, s->area(),
                          s->brushSink(s->a.brush));
  const COLORREF color = ov::mfc::penData(s->a.pen)->color;
  auto frame = [&](int x, int y) { s->plot(x, y, color); };
  // The outline lies inside the rectangle: its right and bottom lines are
  // the last column and row.
  ov::mfc::rasterFillRect(d.left, d.top, d.right, std::min<LONG>(d.top + w, d.bottom), s->area(), frame);
  // The limits keep the bands from overlapping in small rectangles. At height 3 and pen width 2
  // the top band takes rows 0 and 1, and the bottom one starts at max(1, 2) = 2. Each pixel is
  // plotted once, which inverting raster operations need.
  ov::mfc::rasterFillRect(d.left, std::max<LONG>(d.bottom - w, d.top + w), d.right, d.bottom, s->area(),
                          frame);
  ov::mfc::rasterFillRect(d.left, d.top + w, std::min<LONG>(d.left + w, d.right), d.bottom - w, s->area(),
                          frame);
  ov::mfc::rasterFillRect(std::max<LONG>(d.right - w, d.left + w), d.top + w, d.right, d.bottom - w,
                          s->area(), frame);
  return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) {
  return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  DeviceContextState* s = state();
  s->record({"Ellipse", {left, top, right, bottom}, ""});
  const RECT d = s->toDevice(RECT{left, top, right, bottom});
  // Filled first so that the outline lies on top. The record is made in either case, even when
  // brush and pen are both null objects.
  ov::mfc::rasterEllipseFill(d.left, d.top, d.right, d.bottom, s->area(), s->brushSink(s->a.brush));
  if (s->hasPen()) {
    const COLORREF color = ov::mfc::penData(s->a.pen)->color;
    ov::mfc::rasterEllipseOutline(d.left, d.top, d.right, d.bottom, s->area(),
                                  [&](int x, int y) { s->plot(x, y, color); });
  }
  return TRUE;
}

BOOL CDC::Ellipse(LPCRECT rect) {
  return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  DeviceContextState* s = state();
  s->record({"Arc", {left, top, right, bottom, x3, y3, x4, y4}, ""});
  // An arc has no inside, so without a pen there is nothing to do beyond the record.
  if (!s->hasPen()) return TRUE;
  const RECT d = s->toDevice(RECT{left, top, right, bottom});
  const POINT p = s->toDevice(x3, y3), q = s->toDevice(x4, y4);
  const COLORREF color = ov::mfc::penData(s->a.pen)->color;
  ov::mfc::rasterArc(d.left, d.top, d.right, d.bottom, p.x, p.y, q.x, q.y, s->area(),
                     [&](int x, int y) { s->plot(x, y, color); });
  return TRUE;
}

BOOL CDC::Arc(LPCRECT rect, POINT start, POINT end) {
  return rect ? Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y) : FALSE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  DeviceContextState* s = state();
  const auto* b = ov::mfc::brushData(brush->m_hObject);
  // The brush's colour goes into the record, or -1 when the handle has no brush data; in that case
  // nothing is painted either.
  s->record({"FillRect",
             {rect->left, rect->top, rect->right, rect->bottom, b ? static_cast<long long>(b->color) : -1},
             ""});
  const POINT p = s->toDevice(rect->left, rect->top), q = s->toDevice(rect->right, rect->bottom);
  // The corners are sorted for mappings with a flipped axis, and false makes the brush ignore the
  // SetROP2 mode.
  ov::mfc::rasterFillRect(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y),
                          s->area(), s->brushSink(brush->m_hObject, false));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (rect) FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  DeviceContextState* s = state();
  // Filled the way the class library does it: an opaque empty text output,
  // which leaves the colour as the background colour.
  s->a.bkColor = color;
  s->record({"FillSolidRect", {x, y, cx, cy, color}, ""});
  const POINT p = s->toDevice(x, y), q = s->toDevice(x + cx, y + cy);
  ov::mfc::rasterFillRect(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y),
                          s->area(), [&](int px, int py) { s->plot(px, py, color, false); });
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  DeviceContextState* s = state();
  s->record({"FrameRect", {rect->left, rect->top, rect->right, rect->bottom}, ""});
  const RECT d = s->toDevice(*rect);
  // An empty rectangle is left out here, since the one-pixel strips below would otherwise still
  // mark pixels. The frame is one device pixel wide whatever the mapping.
  if (d.right <= d.left || d.bottom <= d.top) return;
  const ov::mfc::PixelSink put = s->brushSink(brush->m_hObject, false);
  ov::mfc::rasterFillRect(d.left, d.top, d.right, d.top + 1, s->area(), put);
  ov::mfc::rasterFillRect(d.left, d.bottom - 1, d.right, d.bottom, s->area(), put);
  ov::mfc::rasterFillRect(d.left, d.top + 1, d.left + 1, d.bottom - 1, s->area(), put);
  ov::mfc::rasterFillRect(d.right - 1, d.top + 1, d.right, d.bottom - 1, s->area(), put);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (rect)
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  DeviceContextState* s = state();
  s->record({"Draw3dRect", {x, y, cx, cy, topLeft, bottomRight}, ""});
  const POINT p = s->toDevice(x, y), q = s->toDevice(x + cx, y + cy);
  const int l = std::min(p.x, q.x), t = std::min(p.y, q.y), r = std::max(p.x, q.x), b = std::max(p.y, q.y);
  // The colour is captured by value because the returned function outlives the parameter c.
  auto in = [&](COLORREF c) { return [s, c](int px, int py) { s->plot(px, py, c, false); }; };
  // The top strip ends before the last column and the left one before the last row, so the top
  // right and bottom left corners get the second colour.
  ov::mfc::rasterFillRect(l, t, r - 1, t + 1, s->area(), in(topLeft));
  ov::mfc::rasterFillRect(l, t, l + 1, b - 1, s->area(), in(topLeft));
  ov::mfc::rasterFillRect(r - 1, t, r, b, s->area(), in(bottomRight));
  ov::mfc::rasterFillRect(l, b - 1, r, b, s->area(), in(bottomRight));
  // Like FillSolidRect, this leaves its last colour behind as the background colour, which callers
  // drawing opaque text afterwards will notice.
  s->a.bkColor = bottomRight;
}

// Inverting pixels undoes itself, so a second call with the same rectangle, mapping and clip
// erases the focus rectangle.
void CDC::DrawFocusRect(LPCRECT rect) {
  if (!rect) return;
  DeviceContextState* s = state();
  s->record({"DrawFocusRect", {rect->left, rect->top, rect->right, rect->bottom}, ""});
  const RECT d = s->toDevice(*rect);
  Surface* surface = s->target();
  if (!surface) return;
  // Every other pixel of the outline, inverted.
  auto flip = [&](int x, int y) {
    if (((x + y) & 1) == 0 && surface->contains(x, y) && s->visible(x, y))
      surface->setPixel(x, y, ~surface->pixel(x, y) & 0xFFFFFF);
  };
  const ov::mfc::PixelArea in = s->area();
  for (int x = std::max<int>(d.left, in.left); x < std::min<int>(d.right, in.right); ++x) {
    flip(x, d.top);
    // In a rectangle one row high both edges are the same row; flipping it twice would make it
    // vanish. The column test below guards a width of one in the same way.
    if (d.bottom - 1 > d.top) flip(x, d.bottom - 1);
  }
  // Starts below the top row and stops before the bottom one, so corners already flipped are not
  // flipped back.
  for (int y = std::max<int>(d.top + 1, in.top); y < std::min<int>(d.bottom - 1, in.bottom); ++y) {
    flip(d.left, y);
    if (d.right - 1 > d.left) flip(d.right - 1, y);
  }
}

// Push buttons and menu check marks are painted. Other types are recorded and reported as done
// without touching a pixel.
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT stateFlags) {
  if (!rect) return FALSE;
  DeviceContextState* s = state();
  s->record({"DrawFrameControl", {rect->left, rect->top, rect->right, rect->bottom, type, stateFlags}, ""});
  const RECT d = s->toDevice(*rect);
  auto fill = [&](int l, int t, int r, int b, COLORREF c) {
    ov::mfc::rasterFillRect(l, t, r, b, s->area(), [&](int x, int y) { s->plot(x, y, c, false); });
  };
  if (type == DFC_BUTTON && (stateFlags & DFCS_BUTTONPUSH)) {
    // Face, then a raised (or, pushed, a sunken) two-pixel edge.
    fill(d.left, d.top, d.right, d.bottom, GetSysColor(COLOR_3DFACE));
    const bool pushed = (stateFlags & DFCS_PUSHED) != 0;
    const COLORREF outerTl = pushed ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF outerBr = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF innerTl = pushed ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_3DLIGHT);
    const COLORREF innerBr = pushed ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_3DSHADOW);
    for (int k = 0; k < 2; ++k) {
      const COLORREF tl = k == 0 ? outerTl : innerTl, br = k == 0 ? outerBr : innerBr;
      const int l = d.left + k, t = d.top + k, r = d.right - k, b = d.bottom - k;
      // Stops when the ring has no room left for two separate edges, so tiny buttons keep just
      // their face or the outer ring.
      if (r - l < 2 || b - t < 2) break;
      fill(l, t, r - 1, t + 1, tl);
      fill(l, t, l + 1, b - 1, tl);
      fill(r - 1, t, r, b, br);
      fill(l, b - 1, r, b, br);
    }
    return TRUE;
  }
  if (type == DFC_MENU && (stateFlags & DFCS_MENUCHECK)) {
    // A check mark in the text colour.
    const int w = d.right - d.left, h = d.bottom - d.top;
    // The mark's points are fractions of the rectangle: in 16 x 16 at the origin they are (4,8),
    // (6,12) and (12,4), a short stroke down and a long one up.
    const POINT a{d.left + w / 4, d.top + h / 2}, b{d.left + w * 2 / 5, d.top + h * 3 / 4},
        c{d.left + w * 3 / 4, d.top + h / 4};
    auto put = [&](int x, int y) { s->plot(x, y, s->a.textColor, false); };
    ov::mfc::rasterLine(a.x, a.y, b.x, b.y, s->area(), put);
    ov::mfc::rasterLine(b.x, b.y, c.x, c.y, s->area(), put);
    return TRUE;
  }
  return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  DeviceContextState* s = state();
  s->record({"SetPixel", {x, y, color}, ""});
  const POINT d = s->toDevice(x, y);
  Surface* surface = s->target();
  // A point off the surface returns CLR_INVALID, but one merely hidden by the clip returns the
  // colour although nothing is written. The SetROP2 mode is not applied.
  if (!surface || !surface->contains(d.x, d.y)) return CLR_INVALID;
  if (s->visible(d.x, d.y)) surface->setPixel(d.x, d.y, color & 0xFFFFFF);
  return color & 0xFFFFFF;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }

// Reads through the clip, which limits drawing only, and leaves no entry in the record.
COLORREF CDC::GetPixel(int x, int y) const {
  DeviceContextState* s = state();
  const POINT d = s->toDevice(x, y);
  const Surface* surface = s->target();
  if (!surface || !surface->contains(d.x, d.y)) return CLR_INVALID;
  return surface->pixel(d.x, d.y);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  DeviceContextState* s = state();
  s->record({"DrawIcon", {x, y}, ""});
  const ov::mfc::IconData* data = ov::mfc::iconData(icon);
  if (!data) return FALSE;
  const POINT d = s->toDevice(x, y);
  for (int iy = 0; iy < data->image.height(); ++iy)
    for (int ix = 0; ix < data->image.width(); ++ix) {
      const COLORREF c = data->image.pixel(ix, iy);
      // CLR_NONE marks the icon's transparent pixels. Only the corner is mapped, so the icon keeps
      // its size in pixels under any mapping.
      if (c != CLR_NONE) s->plot(d.x + ix, d.y + iy, c, false);
    }
  return TRUE;
}

// ---- blocks ------------------------------------------------------------------------------------------

namespace {

// Combines whole colours bit by bit, cut to 24 bits where inverting could set the top byte. Codes
// not listed copy the source, as SRCCOPY does.
COLORREF applyRop(DWORD rop, COLORREF dst, COLORREF src, COLORREF pattern) {
  switch (rop) {
    case SRCPAINT:
      return (dst | src) & 0xFFFFFF;
    case SRCAND:
      return dst & src;
    case SRCINVERT:
      return (dst ^ src) & 0xFFFFFF;
    case NOTSRCCOPY:
      return ~src & 0xFFFFFF;
    case DSTINVERT:
      return ~dst & 0xFFFFFF;
    case PATCOPY:
      return pattern;
    case PATINVERT:
      return (dst ^ pattern) & 0xFFFFFF;
    case BLACKNESS:
      return 0;
    case WHITENESS:
      return 0xFFFFFF;
    default:
      return src;
  }
}

// Has to agree with applyRop: a code added there that ignores the source must be added here too,
// or blit will fail for callers that have none.
bool usesSource(DWORD rop) {
  return rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS;
}

// Copies (stretching nearest-neighbour) the source rectangle onto the
// destination rectangle, both in device pixels; `skip` leaves a source
// colour out when it is not CLR_NONE.
bool blit(DeviceContextState* dst, RECT to, DeviceContextState* src, RECT from, DWORD rop, COLORREF skip) {
  Surface* target = dst->target();
  if (!target) return false;
  // Widths and heights keep their signs, because a negative one means that the side is walked
  // backwards. An empty destination counts as success, even without a source.
  const int w = to.right - to.left, h = to.bottom - to.top;
  const int sw = from.right - from.left, sh = from.bottom - from.top;
  if (w == 0 || h == 0) return true;
  // A copy of the source part first: the two may be the same surface.
  // Only the part on the source's surface is copied (pixels off it are black).
  Surface source;
  const int sx0 = std::min(from.left, from.right), sy0 = std::min(from.top, from.bottom);
  int cx0 = 0, cy0 = 0;
  if (usesSource(rop)) {
    const Surface* s = src ? src->target() : nullptr;
    if (!s) return false;
    // Just the overlap with the surface is copied: a source from -5 to 5 on a surface 100 wide
    // gives cx0 = 0 and cx1 = 5, five columns. A source wholly outside gives a copy of size zero.
    cx0 = std::max(sx0, 0);
    cy0 = std::max(sy0, 0);
    const long long cx1 = std::min<long long>(static_cast<long long>(sx0) + std::abs(sw), s->width());
    const long long cy1 = std::min<long long>(static_cast<long long>(sy0) + std::abs(sh), s->height());
    source.resize(static_cast<int>(std::max<long long>(cx1 - cx0, 0)),
                  static_cast<int>(std::max<long long>(cy1 - cy0, 0)));
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, s->pixel(cx0 + x, cy0 + y));
  }
  // The steps i of [0, count) whose pixel start + i (or, walking back,
  // start - 1 - i) lies in [low, high): only the device's pixels are walked.
  const auto within = [](long long start, bool forward, long long count, long long low, long long high) {
    // A destination starting at -5 with 20 steps on an area from 0 to 10 gives steps 5 to 14, that
    // is pixels 0 to 9. Backwards from 10 with 10 steps on 0 to 4 gives steps 6 to 9, pixels 3
    // down to 0. Without overlap the first step is not below the end, and the loop does not run.
    long long first = forward ? low - start : start - high;
    long long end = forward ? high - start : start - low;
    return std::pair<long long, long long>{std::max<long long>(first, 0), std::min(end, count)};
  };
  const ov::mfc::PixelArea area = dst->area();
  const auto [firstRow, endRow] = within(to.top, h > 0, std::abs(h), area.top, area.bottom);
  const auto [firstColumn, endColumn] = within(to.left, w > 0, std::abs(w), area.left, area.right);
  const ov::mfc::BrushData* brush = ov::mfc::brushData(dst->a.brush);
  for (int j = static_cast<int>(firstRow); j < endRow; ++j) {
    for (int i = static_cast<int>(firstColumn); i < endColumn; ++i) {
      const int x = (w > 0 ? to.left + i : to.left - 1 - i);
      const int y = (h > 0 ? to.top + j : to.top - 1 - j);
      COLORREF s = 0;
      if (usesSource(rop)) {
        // Mirrored when exactly one of the two widths (heights) is negative.
        int u = static_cast<int>(static_cast<long long>(i) * std::abs(sw) / std::abs(w));
        // Nearest neighbour by integer division: four source pixels on eight steps are taken as
        // 0,0,1,1,2,2,3,3, and eight on four steps as 0,2,4,6. The product is formed in 64 bits so
        // it cannot overflow.
        int v = static_cast<int>(static_cast<long long>(j) * std::abs(sh) / std::abs(h));
        if (sw < 0) u = std::abs(sw) - 1 - u;
        if (sh < 0) v = std::abs(sh) - 1 - v;
        // u and v count from the source's smaller edge, while the copy starts at cx0, cy0; the
        // difference shifts one to the other.
        s = source.pixel(sx0 + u - cx0, sy0 + v - cy0);
        if (skip != CLR_NONE && s == skip) continue;
      }
      COLORREF pattern = 0;
      // Where the brush leaves a pixel alone, the target's own colour stands in as the pattern, so
      // PATCOPY does not change it.
      if (brush && !dst->brushColor(*brush, x, y, pattern)) pattern = target->pixel(x, y);
      if (!target->contains(x, y) || !dst->visible(x, y)) continue;
      target->setPixel(x, y, applyRop(rop, target->pixel(x, y), s, pattern));
    }
  }
  return true;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
  DeviceContextState* s = state();
  s->record({"BitBlt", {x, y, width, height, xSource, ySource, rop}, ""});
  DeviceContextState* src = source ? source->state() : nullptr;
  const POINT p = s->toDevice(x, y), q = s->toDevice(x + width, y + height);
  // Sorted, so that a block copy never mirrors, unlike StretchBlt, which passes its corners on as
  // they are.
  const RECT to{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
  RECT from{};
  if (src) {
    const POINT sp = src->toDevice(xSource, ySource);
    // The source takes its size from the destination's device pixels, so the copy is one to one
    // even when the two contexts have different mappings.
    from = RECT{sp.x, sp.y, sp.x + (to.right - to.left), sp.y + (to.bottom - to.top)};
  }
  return blit(s, to, src, from, rop, CLR_NONE) ? TRUE : FALSE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop) {
  DeviceContextState* s = state();
  s->record({"StretchBlt", {x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, rop}, ""});
  DeviceContextState* src = source ? source->state() : nullptr;
  const POINT p = s->toDevice(x, y), q = s->toDevice(x + width, y + height);
  RECT from{};
  if (src) {
    const POINT sp = src->toDevice(xSource, ySource),
                sq = src->toDevice(xSource + sourceWidth, ySource + sourceHeight);
    from = RECT{sp.x, sp.y, sq.x, sq.y};
  }
  // The corners stay unsorted, because their order carries the mirroring: a negative width on one
  // side flips the picture, and on both sides it cancels out.
  return blit(s, RECT{p.x, p.y, q.x, q.y}, src, from, rop, CLR_NONE) ? TRUE : FALSE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT transparent) {
  DeviceContextState* s = state();
  s->record({"TransparentBlt",
             {x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, transparent},
             ""});
  // Mirroring is not supported here; negative sizes fail, though the call has been recorded by
  // then.
  if (!source || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return FALSE;
  DeviceContextState* src = source->state();
  const POINT p = s->toDevice(x, y), q = s->toDevice(x + width, y + height);
  const POINT sp = src->toDevice(xSource, ySource),
              sq = src->toDevice(xSource + sourceWidth, ySource + sourceHeight);
  // The mask also keeps the colour from being equal to CLR_NONE, which would tell blit to skip
  // nothing.
  return blit(s, RECT{p.x, p.y, q.x, q.y}, src, RECT{sp.x, sp.y, sq.x, sq.y}, SRCCOPY, transparent & 0xFFFFFF)
             ? TRUE
             : FALSE;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  state()->record({"SelectPalette", {forceBackground}, ""});
  // The palette is remembered in this CDC and not in the shared state, so SaveDC does not cover it
  // and another CDC on the same handle does not see it. The first call returns the default
  // palette; colours are not affected.
  HGDIOBJ previous = palette_ ? palette_ : GetStockObject(DEFAULT_PALETTE);
  palette_ = palette ? palette->GetSafeHandle() : nullptr;
  return CPalette::FromHandle(previous);
}

UINT CDC::RealizePalette() {
  state()->record({"RealizePalette", {}, ""});
  return 0;
}

void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT lastRect, SIZE lastSize, CBrush*, CBrush*) {
  auto frame = [this](const RECT& r, SIZE border) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    PatBlt(r.left, r.top, w, border.cy, DSTINVERT);
    PatBlt(r.left, r.bottom - border.cy, w, border.cy, DSTINVERT);
    // The sides run between the top and bottom bands, so each corner is inverted once: at height
    // 20 and border 2 they are 16 high, from row 2 to 17.
    PatBlt(r.left, r.top + border.cy, border.cx, h - 2 * border.cy, DSTINVERT);
    PatBlt(r.right - border.cx, r.top + border.cy, border.cx, h - 2 * border.cy, DSTINVERT);
  };
  // Inverting the last frame a second time removes it before the new one appears. This works only
  // if the caller passes exactly the rectangle and size drawn before; the brushes are not used.
  if (lastRect) frame(*lastRect, lastSize);
  if (rect) frame(*rect, size);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  DeviceContextState* s = state();
  s->record({"PatBlt", {x, y, width, height, rop}, ""});
  const POINT p = s->toDevice(x, y), q = s->toDevice(x + width, y + height);
  const RECT to{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
  // There is no source, so an operation that needs one returns FALSE. The pattern comes from the
  // brush selected in this context.
  return blit(s, to, nullptr, RECT{}, rop, CLR_NONE) ? TRUE : FALSE;
}

// ---- text ------------------------------------------------------------------------------------------------

namespace {

struct FontCell {
  int height;
  int width;
};

// A negative height is the characters' height, which the cell exceeds by
// its internal leading (11 to 13 for the dialog font); a positive one is
// the cell's height.
FontCell cellOf(HGDIOBJ font) {
  const ov::mfc::FontData* f = ov::mfc::fontData(font);
  const LONG height = f ? f->font.lfHeight : 0;
  // A height of -11 gives 13 and a width of 6; -22 gives 26 and 12. Height 0, or a handle without
  // font data, also gives the 13 x 6 cell. The width is at least 1, since DrawText divides by it.
  const int h =
      height == 0 ? 13 : (height < 0 ? static_cast<int>(std::lround(-height * 13.0 / 11.0)) : height);
  return FontCell{h, std::max(1, static_cast<int>(std::lround(h * 6.0 / 13.0)))};
}

// Counts the bytes that start a UTF-8 character by leaving out continuation bytes (binary
// 10xxxxxx), so a two-byte letter takes one cell.
int charactersOf(const std::string& text) {
  int n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// A negative count reads up to the terminator; any other count takes exactly that many bytes, so
// the caller must have that many. Null text gives an empty string.
std::string countedText(LPCTSTR text, int count) {
  if (!text) return {};
  return count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count));
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
  DeviceContextState* s = state();
  const std::string t = countedText(text, count);
  // With TA_UPDATECP the given point is ignored: text starts at the current position, which then
  // moves right by the text's width. The record shows the point really used.
  if (s->a.textAlign & TA_UPDATECP) {
    x = s->a.position.x;
    y = s->a.position.y;
    s->a.position.x += GetTextExtent(t.c_str(), static_cast<int>(t.size())).cx;
  }
  s->record({"TextOut", {x, y}, t});
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT) {
  DeviceContextState* s = state();
  // The cast turns an all-ones count into -1, which reads the whole text.
  const std::string t = countedText(text, static_cast<int>(count));
  GdiCall call{"ExtTextOut", {x, y, options}, t};
  if (rect)
    call.args.insert(call.args.end(), {ll(rect->left), ll(rect->top), ll(rect->right), ll(rect->bottom)});
  s->record(std::move(call));
  // The opaque rectangle is the one part of this call that paints pixels, in the background colour
  // and regardless of the SetROP2 mode. It is painted even when the text is empty.
  if (rect && (options & ETO_OPAQUE)) {
    const RECT d = s->toDevice(*rect);
    const COLORREF c = s->a.bkColor;
    ov::mfc::rasterFillRect(d.left, d.top, d.right, d.bottom, s->area(),
                            [&](int px, int py) { s->plot(px, py, c, false); });
  }
  return TRUE;
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
  if (!rect) return 0;
  DeviceContextState* s = state();
  const std::string t = countedText(text, count);
  const FontCell cell = cellOf(s->a.font);
  // Lines: the whole text on one line, else split at line ends and, with
  // word breaks, wherever the next word would not fit.
  std::vector<std::string> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(t);
  } else {
    std::size_t start = 0;
    // Running up to and including the size gives empty text one line, and "a\n" two lines, the
    // second one empty.
    while (start <= t.size()) {
      std::size_t end = t.find('\n', start);
      if (end == std::string::npos) end = t.size();
      std::string line = t.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // At least 1, so a rectangle narrower than a cell still moves forward by a character per
      // line and the loop below ends.
      const int maxChars = std::max(1, static_cast<int>((rect->right - rect->left) / cell.width));
      while ((format & DT_WORDBREAK) && charactersOf(line) > maxChars) {
        // The search includes the position just past the last fitting character: "hello world
        // again" at 11 characters breaks at the space with index 11, leaving "hello world" and
        // "again".
        std::size_t cut = line.rfind(' ', static_cast<std::size_t>(maxChars));
        // A word longer than the line is cut at the limit, and so is a line whose only usable
        // space is at its start, which would give an empty line. More characters than maxChars
        // also means more bytes, so the cut stays inside the line.
        if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(maxChars);
        lines.push_back(line.substr(0, cut));
        line = line.substr(cut + (line[cut] == ' ' ? 1 : 0));
      }
      lines.push_back(line);
      start = end + 1;
    }
  }
  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, charactersOf(line) * cell.width);
  const int height = static_cast<int>(lines.size()) * cell.height;
  // Measuring only: the rectangle takes the text's size from its top left corner, and nothing is
  // recorded.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int x = rect->left;
  if (format & DT_CENTER)
    x = (rect->left + rect->right - widest) / 2;
  else if (format & DT_RIGHT)
    x = rect->right - widest;
  int y = rect->top;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y = (rect->top + rect->bottom - height) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = rect->bottom - height;
  // The computed start x, y follows the format in the record, so alignment can be checked there
  // although no glyphs are painted.
  s->record({"DrawText", {rect->left, rect->top, rect->right, rect->bottom, format, x, y}, t});
  return height;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text, text.GetLength(), rect, format);
}

// Takes the cell of the selected font, so select the font before measuring: "abc" in the 13-high
// cell is 18 x 13. Line ends count as characters.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  const FontCell cell = cellOf(state()->a.font);
  return CSize(charactersOf(countedText(text, count)) * cell.width, cell.height);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const {
  if (!metrics) return FALSE;
  const FontCell cell = cellOf(state()->a.font);
  const ov::mfc::FontData* f = ov::mfc::fontData(state()->a.font);
  metrics->tmHeight = cell.height;
  // A cell of 13 gives an ascent of 10 (10.4 rounded), and the descent is the remaining 3, so the
  // two always add up to the height. Members not set here keep what the caller had in them.
  metrics->tmAscent = static_cast<LONG>(std::lround(cell.height * 0.8));
  metrics->tmDescent = cell.height - metrics->tmAscent;
  metrics->tmAveCharWidth = cell.width;
  metrics->tmMaxCharWidth = cell.width * 2;
  metrics->tmWeight = f ? f->font.lfWeight : FW_NORMAL;
  return TRUE;
}

// This context's own calls; windowCalls has those of all contexts of a window. The reference ends
// with the context.
const std::vector<GdiCall>& CDC::Calls() const { return state()->calls; }
void CDC::ClearCalls() { state()->calls.clear(); }

// ---- window contexts -------------------------------------------------------------------------------------

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  m_hDC = m_hAttribDC = ov::mfc::getWindowDC(m_hWnd);
}

CClientDC::~CClientDC() {
  // Detach clears the handle before the release, so the base destructor, which runs next, finds
  // nothing to delete. A handle the caller has already detached is left to the caller.
  if (m_hDC) ov::mfc::releaseWindowDC(Detach());
}

CPaintDC::CPaintDC(CWnd* wnd) : CClientDC(wnd) {
  m_ps.hdc = m_hDC;
  m_ps.fErase = TRUE;
  if (m_hWnd) {
    bool erase = true;
    // Takes over the area to repaint together with its erase flag; without a window, fErase stays
    // TRUE.
    m_ps.rcPaint = ov::mfc::takeUpdateArea(m_hWnd, &erase);
    m_ps.fErase = erase ? TRUE : FALSE;
    // Each painting starts a new window record, so the list holds the calls since the last paint
    // context was opened. The pixels are kept.
    ov::mfc::clearWindowCalls(m_hWnd);
  }
}

// Each call makes another context, so each needs its own ReleaseDC.
CDC* CWnd::GetDC() { return m_hWnd ? CDC::FromHandle(ov::mfc::getWindowDC(m_hWnd)) : nullptr; }

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc || !dc->m_hDC) return 0;
  // This also destroys the CDC object when it came from GetDC, so the pointer must not be used
  // afterwards.
  ov::mfc::releaseWindowDC(dc->m_hDC);
  return 1;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  // The font is passed on by handle, and a null font sends 0. Contexts already open keep the font
  // they took over when they were made.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

// Null when the window reports no font of its own.
CFont* CWnd::GetFont() const {
  const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return font ? CFont::FromHandle(font) : nullptr;
}

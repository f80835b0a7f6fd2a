#include "platform/mfc/Static.h"

#include <cstdlib>

#include "platform/mfc/BuiltInControls.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Paint.h"

namespace ov::mfc {

namespace {

class StaticControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }

  bool userAction(const DialogAction& action, std::string& error) override {
    const bool click = action.kind == DialogAction::Kind::Click;
    if ((!click && action.kind != DialogAction::Kind::DblClick) || !(style() & SS_NOTIFY))
      return NativeControl::userAction(action, error);
    notifyParent(STN_CLICKED);
    if (!click) notifyParent(STN_DBLCLK);
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case STM_SETIMAGE: {
        const HANDLE old = image_;
        image_ = reinterpret_cast<HANDLE>(lParam);
        imageType_ = static_cast<UINT>(wParam);
        fitToBitmap();
        return reinterpret_cast<LRESULT>(old);
      }
      case STM_GETIMAGE:
        return wParam == imageType_ ? reinterpret_cast<LRESULT>(image_) : 0;
      case STM_SETICON:
        return handle(STM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(wParam));
      case STM_GETICON:
        return handle(STM_GETIMAGE, IMAGE_ICON, 0);
      case WM_CREATE:
        loadNamedBitmap();
        break;
      case WM_PAINT:
        if ((style() & SS_TYPEMASK) == SS_OWNERDRAW) {
          paintOwnerDrawn(hwnd(), ODT_STATIC, ODA_DRAWENTIRE, IsWindowEnabled(hwnd()) ? 0 : ODS_DISABLED);
          return 0;
        }
        break;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  // A bitmap static of a resource names its bitmap "#<id>" in its text.
  void loadNamedBitmap() {
    const std::string text = creationText();
    if ((style() & SS_TYPEMASK) != SS_BITMAP || text.size() < 2 || text[0] != '#') return;
    if (!ownBitmap_.LoadBitmap(static_cast<UINT>(std::atoi(text.c_str() + 1)))) return;
    image_ = ownBitmap_.GetSafeHandle();
    imageType_ = IMAGE_BITMAP;
    fitToBitmap();
  }

  // A bitmap static takes the size of its bitmap, its place kept.
  void fitToBitmap() {
    if ((style() & SS_TYPEMASK) != SS_BITMAP || imageType_ != IMAGE_BITMAP || !image_) return;
    BITMAP bm;
    if (!GetObject(image_, sizeof bm, &bm)) return;
    const RECT placed = placeInParent(hwnd());
    MoveWindow(hwnd(), placed.left, placed.top, bm.bmWidth, bm.bmHeight, TRUE);
  }

  CBitmap ownBitmap_;
  HANDLE image_ = nullptr;
  UINT imageType_ = IMAGE_BITMAP;
};

}  // namespace

std::unique_ptr<NativeControl> newStaticControl() { return std::make_unique<StaticControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Static", text, style, rect, parent, id);
}
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }

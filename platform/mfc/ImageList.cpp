#include "platform/mfc/ImageList.h"

#include <memory>
#include <unordered_map>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Resources.h"

namespace {

struct ImageListData {
  int cx = 16;
  int cy = 16;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<ov::mfc::Surface> images;
};

std::unordered_map<const void*, std::unique_ptr<ImageListData>>& lists() {
  static std::unordered_map<const void*, std::unique_ptr<ImageListData>> map;
  return map;
}

ImageListData* imageListData(HIMAGELIST list) {
  const auto it = lists().find(list);
  return it == lists().end() ? nullptr : it->second.get();
}

// Cuts a picture into images of the list's size, side by side.
int addPicture(ImageListData& list, const ov::mfc::Surface& picture, COLORREF mask,
               const ov::mfc::Surface* maskPicture = nullptr) {
  const int first = static_cast<int>(list.images.size());
  const int count = list.cx > 0 ? picture.width() / list.cx : 0;
  for (int k = 0; k < count; ++k) {
    ov::mfc::Surface image(list.cx, list.cy, CLR_NONE);
    for (int y = 0; y < list.cy; ++y)
      for (int x = 0; x < list.cx; ++x) {
        const int px = k * list.cx + x;
        const COLORREF c = picture.pixel(px, y);
        const bool transparent =
            (maskPicture && maskPicture->pixel(px, y) != 0) || (mask != CLR_NONE && c == mask);
        image.setPixel(x, y, transparent && (list.flags & ILC_MASK) ? CLR_NONE : c);
      }
    list.images.push_back(std::move(image));
  }
  return count > 0 ? first : -1;
}

}  // namespace

namespace ov::mfc {
const std::vector<Surface>* imageListImages(HIMAGELIST list) {
  const ImageListData* d = imageListData(list);
  return d ? &d->images : nullptr;
}
}  // namespace ov::mfc

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto d = std::make_unique<ImageListData>();
  d->cx = cx;
  d->cy = cy;
  d->flags = flags;
  auto* handle = reinterpret_cast<HIMAGELIST>(d.get());
  lists().emplace(handle, std::move(d));
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) { return lists().erase(list) ? TRUE : FALSE; }

int ImageList_GetImageCount(HIMAGELIST list) {
  const ImageListData* d = imageListData(list);
  return d ? static_cast<int>(d->images.size()) : 0;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  ImageListData* d = imageListData(list);
  const ov::mfc::Surface* picture = ov::mfc::bitmapSurface(bitmap);
  return d && picture ? addPicture(*d, *picture, mask) : -1;
}

int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask) {
  ImageListData* d = imageListData(list);
  const ov::mfc::Surface* picture = ov::mfc::bitmapSurface(bitmap);
  return d && picture ? addPicture(*d, *picture, CLR_NONE, ov::mfc::bitmapSurface(mask)) : -1;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  ImageListData* d = imageListData(list);
  const ov::mfc::IconData* i = ov::mfc::iconData(icon);
  if (!d || !i) return -1;
  ov::mfc::Surface image(d->cx, d->cy, CLR_NONE);
  for (int y = 0; y < d->cy; ++y)
    for (int x = 0; x < d->cx; ++x)
      if (i->image.contains(x, y)) image.setPixel(x, y, i->image.pixel(x, y));
  if (index < 0) {
    d->images.push_back(std::move(image));
    return static_cast<int>(d->images.size()) - 1;
  }
  if (index >= static_cast<int>(d->images.size())) return -1;
  d->images[static_cast<std::size_t>(index)] = std::move(image);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ImageListData* d = imageListData(list);
  if (!d) return FALSE;
  if (index == -1) {
    d->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(d->images.size())) return FALSE;
  d->images.erase(d->images.begin() + index);
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  const ImageListData* d = imageListData(list);
  if (!d || index < 0 || index >= static_cast<int>(d->images.size())) return nullptr;
  return ov::mfc::createIcon(d->images[static_cast<std::size_t>(index)]);
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
  const ImageListData* d = imageListData(list);
  if (!d || !info || index < 0 || index >= static_cast<int>(d->images.size())) return FALSE;
  info->rcImage = RECT{index * d->cx, 0, (index + 1) * d->cx, d->cy};
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  ImageListData* d = imageListData(list);
  if (!d) return CLR_NONE;
  const COLORREF old = d->background;
  d->background = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  const ImageListData* d = imageListData(list);
  return d ? d->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  const ImageListData* d = imageListData(list);
  CDC* target = CDC::FromHandle(dc);
  if (!d || !target || index < 0 || index >= static_cast<int>(d->images.size())) return FALSE;
  const ov::mfc::Surface& image = d->images[static_cast<std::size_t>(index)];
  // Transparent pixels stay untouched unless the list has a background
  // colour and the transparent style is not asked for.
  const bool fillBackground = d->background != CLR_NONE && !(style & ILD_TRANSPARENT);
  for (int iy = 0; iy < image.height(); ++iy)
    for (int ix = 0; ix < image.width(); ++ix) {
      const COLORREF c = image.pixel(ix, iy);
      if (c != CLR_NONE)
        target->SetPixelV(x + ix, y + iy, (style & ILD_MASK) ? 0 : c);
      else if (fillBackground)
        target->SetPixelV(x + ix, y + iy, d->background);
    }
  return TRUE;
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE, UINT bitmapId, int cx, int grow, COLORREF mask) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return nullptr;
  BITMAP info;
  bitmap.GetBitmap(&info);
  const HIMAGELIST list =
      ImageList_Create(cx, info.bmHeight, ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), 0, grow);
  ImageList_AddMasked(list, bitmap, mask);
  return list;
}

// ---- CImageList -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

// The wrappers FromHandle makes for image lists that no object owns. They
// never own their list: DeleteImageList of the owner drops its wrapper. The
// map outlives every object, so an owner destroyed at exit (a dialog member
// of a static object) still finds it.
std::unordered_map<const void*, std::unique_ptr<CImageList>>& temporaryImageLists() {
  static auto* map = new std::unordered_map<const void*, std::unique_ptr<CImageList>>;
  return *map;
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!list) return nullptr;
  auto& slot = temporaryImageLists()[list];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    slot->m_hImageList = list;
  }
  return slot.get();
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list || m_hImageList) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), bitmapId, cx, grow, mask));
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  const HIMAGELIST h = Detach();
  const auto it = temporaryImageLists().find(h);
  if (it != temporaryImageLists().end()) {
    it->second->m_hImageList = nullptr;
    temporaryImageLists().erase(it);
  }
  return ImageList_Destroy(h);
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
  return bitmap ? ImageList_Add(m_hImageList, *bitmap, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}
int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  return bitmap ? ImageList_AddMasked(m_hImageList, *bitmap, mask) : -1;
}
int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
int CImageList::Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
HICON CImageList::ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
  return ImageList_GetImageInfo(m_hImageList, index, info);
}
COLORREF CImageList::SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) {
  return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, at.x, at.y, style) : FALSE;
}

/*
 * Attaches a button to a dialog control and replaces its picture.
 */
#include "platform/cad/ui/BitmapButton.h"

#include "platform/mfc/GdiObjects.h"

BOOL CHostBitmapButton::AutoLoad(UINT id, CWnd* parent) { return SubclassDlgItem(id, parent); }

BOOL CHostBitmapButton::LoadBitmaps(LPCTSTR name) {
  CBitmap bitmap;
  if (!GetSafeHwnd() || !bitmap.LoadBitmap(name)) return FALSE;
  // Detach keeps the local object from deleting the bitmap now shown.
  if (HBITMAP old = SetBitmap(static_cast<HBITMAP>(bitmap.Detach()))) ::DeleteObject(old);
  return TRUE;
}

// The module's resource switch.
#include <gtest/gtest.h>

#include "framework/ModuleRes.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Resources.h"

namespace {

TEST(ModuleRes, SwitchesTheResourceHandleAndLoadsFromTheModule) {
  ov::mfc::clearResources();
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x4000);
  HINSTANCE host = AfxGetResourceHandle();
  ov::mfc::setIconResource(101, {1, 1, {RGB(1, 2, 3)}}, module);
  ov::mfc::setBitmapResource(102, {2, 1, {RGB(4, 5, 6), RGB(7, 8, 9)}}, module);
  // The host's own bitmap of the same id must not be taken.
  ov::mfc::setBitmapResource(102, {1, 1, {RGB(0, 0, 0)}});

  cModuleRes res;
  res.Init(module);
  res.SwitchToModule();
  EXPECT_EQ(AfxGetResourceHandle(), module);
  res.SwitchBack();
  EXPECT_EQ(AfxGetResourceHandle(), host);

  HICON icon = res.LoadIcon(101);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(ov::mfc::iconData(icon)->image.pixel(0, 0), RGB(1, 2, 3));
  DestroyIcon(icon);
  HBITMAP bitmap = res.LoadBitmap(102);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(ov::mfc::bitmapSurface(bitmap)->pixel(1, 0), RGB(7, 8, 9));
  DeleteObject(bitmap);
  EXPECT_EQ(res.LoadIcon(999), nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), host);
  ov::mfc::clearResources();
}

}  // namespace

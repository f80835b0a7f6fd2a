/*
 * Checks that menu items keep their image list and index, and that a scripted choice returns the
 * item's command.
 */
#include "platform/uikits/BCMenu.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/mfc/Window.h"

namespace {

TEST(BCMenuTest, ItemsKeepTheirImagesAndAreChosenLikeAnyPopupItem) {
  ov::ScopedScriptedDriver ui;
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 4, 0));
  BCMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(menu.AppendODMenu("Open", MF_STRING, 10, &images, 3));
  ASSERT_TRUE(menu.AppendODMenu("", MF_SEPARATOR));
  ASSERT_TRUE(menu.AppendODMenu("Plain", MF_STRING, 11));
  EXPECT_EQ(menu.GetMenuItemCount(), 3u);
  CImageList* list = nullptr;
  EXPECT_EQ(menu.GetMenuImage(10, &list), 3);
  EXPECT_EQ(list, &images);
  // list still points at images here, so the null check below proves that the lookup resets it.
  EXPECT_EQ(menu.GetMenuImage(11, &list), -1);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(menu.GetMenuImage(12), -1);
  // The choice is scripted before the menu opens; TPM_RETURNCMD makes the call return the chosen
  // id.
  ui->outside("Open");
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "Window", "o", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 1, 1, &owner), 10);
}

}  // namespace

/*
 * Checks the string list, the string array and image lists by calling them directly, with no
 * dialog or scripted user. Positions handed out by the list must stay usable while entries are
 * added around them, and indexes past the end must throw. The image tests follow who owns a list
 * handle, then compare drawn pixels with a strip small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/StringCollections.h"

namespace {

// GetNext returns the entry at p and moves p on, so p turns null after the tail. An empty list
// gives an empty vector.
std::vector<std::string> all(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p).GetString());
  return out;
}

TEST(CollectionsTest, StringListKeepsOrderThroughPositions) {
  CStringList list;
  list.AddTail("b");
  list.AddHead("a");
  const POSITION c = list.AddTail("c");
  list.InsertBefore(c, "b2");
  list.InsertAfter(c, "d");
  EXPECT_EQ(all(list), (std::vector<std::string>{"a", "b", "b2", "c", "d"}));
  EXPECT_EQ(list.Find("c"), c);
  // The search begins after the given position, so the only "a", at the head, is not found again.
  EXPECT_EQ(list.Find("a", list.GetHeadPosition()), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), "b2");
  EXPECT_EQ(list.FindIndex(5), nullptr);
  list.RemoveAt(c);
  EXPECT_EQ(list.RemoveHead(), "a");
  EXPECT_EQ(list.RemoveTail(), "d");
  EXPECT_EQ(all(list), (std::vector<std::string>{"b", "b2"}));
  CStringList other;
  other.AddTail(&list);
  // The entries go in front as a block in their own order; adding them one by one at the head
  // would give b2, b.
  other.AddHead(&list);
  EXPECT_EQ(all(other), (std::vector<std::string>{"b", "b2", "b", "b2"}));
  other.RemoveAll();
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_THROW(other.GetHead(), CException);
}

TEST(CollectionsTest, StringArrayGrowsAndShifts) {
  CStringArray a;
  a.Add("x");
  // Growing from size 1 to 4 fills indexes 1 and 2 with empty strings.
  a.SetAtGrow(3, "z");
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[1], "");
  // x, "", "", z becomes x, y, y, "", "", z, and without the x five elements remain, so the upper
  // bound is 4.
  a.InsertAt(1, "y", 2);
  a.RemoveAt(0);
  EXPECT_EQ(a.GetAt(0), "y");
  EXPECT_EQ(a.GetUpperBound(), 4);
  EXPECT_THROW(a.GetAt(5), CException);
  EXPECT_THROW(a.RemoveAt(3, 5), CException);
}

// FromHandle's wrappers at exit: an owner destroyed after them (a member of
// a static object) and a wrapper of a list nobody owns both end without
// touching freed memory (the sanitizer build stops on it), and a wrapper
// never destroys the list its owner still uses.
TEST(CollectionsTest, ImageListWrappersEndCleanlyAtExit) {
  CImageList owner;
  ASSERT_TRUE(owner.Create(2, 2, ILC_COLOR32, 1, 1));
  CImageList::FromHandle(owner.GetSafeHandle());
  EXPECT_TRUE(owner.DeleteImageList());
  EXPECT_EQ(owner.GetSafeHandle(), nullptr);

  // The block runs in a child process, where std::exit destroys static objects such as palette;
  // the test process goes on.
  EXPECT_EXIT(
      {
        static CImageList palette;
        palette.Create(2, 2, ILC_COLOR32, 1, 1);
        CImageList::FromHandle(palette.GetSafeHandle());
        CImageList::FromHandle(ImageList_Create(2, 2, ILC_COLOR32, 1, 1));
        std::exit(palette.GetImageCount() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CollectionsTest, ImageListsCutBitmapsAndDrawWithTheMaskColour) {
  // A strip of two 2 x 2 images; magenta is transparent.
  constexpr COLORREF m = RGB(255, 0, 255);
  ov::mfc::ResourceImage strip{4, 2, {m, RGB(1, 1, 1), RGB(2, 2, 2), m, RGB(3, 3, 3), m, m, RGB(4, 4, 4)}};
  ov::mfc::setBitmapResource(103, strip);
  CImageList images;
  ASSERT_TRUE(images.Create(103, 2, 1, m));
  EXPECT_EQ(images.GetImageCount(), 2);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap target;
  target.CreateCompatibleBitmap(&dc, 4, 4);
  dc.SelectObject(&target);
  dc.FillSolidRect(0, 0, 4, 4, RGB(9, 9, 9));
  // Image 1 is the right half of the strip: 2 and magenta above, magenta and 4 below.
  images.Draw(&dc, 1, CPoint(1, 1), ILD_NORMAL);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(2, 2, 2));
  EXPECT_EQ(dc.GetPixel(2, 1), RGB(9, 9, 9));  // transparent
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(4, 4, 4));

  HICON icon = images.ExtractIcon(0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(images.Add(icon), 2);
  DestroyIcon(icon);
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(images.GetImageCount(), 2);
  ov::mfc::clearResources();
}

}  // namespace

// The text the cells of a row share: copies share one block, an empty text
// holds none, and it compares like the class library's string.
#include <gtest/gtest.h>

#include <utility>

#include "platform/kernel/KbxInterface.h"

namespace {

TEST(KbxSharedTextTest, CopiesShareOneBlockAndOutliveTheOriginal) {
  auto* original = new KbxSharedText("1F");
  KbxSharedText copy = *original;
  KbxSharedText assigned;
  assigned = copy;
  EXPECT_EQ(copy.GetString(), original->GetString());
  EXPECT_EQ(assigned.GetString(), original->GetString());
  delete original;
  EXPECT_EQ(copy, "1F");
  EXPECT_EQ(assigned.GetLength(), 2);
  KbxSharedText moved = std::move(copy);
  EXPECT_EQ(moved, "1F");
  EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved text is empty
}

TEST(KbxSharedTextTest, EmptyTextsHoldNothingAndATextTakesItsOwnCharacters) {
  KbxSharedText empty(static_cast<const char*>(nullptr)), blank("");
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(blank.IsEmpty());
  EXPECT_STREQ(empty.GetString(), "");
  EXPECT_EQ(blank, "");
  KbxSharedText text("Nr");
  text = text.GetString();  // its own characters, read before the old block goes
  EXPECT_EQ(text, "Nr");
  text = "";
  EXPECT_TRUE(text.IsEmpty());
}

TEST(KbxSharedTextTest, ComparesLikeTheClassLibrarysString) {
  const KbxSharedText name("Bäume");
  EXPECT_EQ(name.CompareNoCase("BÄUME"), 0);
  EXPECT_EQ(name.CompareNoCase("Baume"), CString("Bäume").CompareNoCase("Baume"));
  EXPECT_EQ(name.CompareNoCase(nullptr), CString("Bäume").CompareNoCase(nullptr));
  EXPECT_TRUE(name == CString("Bäume"));
  EXPECT_TRUE(name != "bäume");
  EXPECT_EQ(KbxSharedText(CString("A")), KbxSharedText("A"));
}

}  // namespace

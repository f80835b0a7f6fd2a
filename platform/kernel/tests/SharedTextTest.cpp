// The text the cells of a row share: copies share one block, an empty text
// holds none, and it compares like the class library's string; a cell's
// value text, kept inside the cell while it is short.
#include <gtest/gtest.h>

#include <string>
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

// A cell's value text: up to 14 bytes inside the cell, longer in a block
// that copies share; either form reads back whole after copies, moves and
// an assignment of its own characters.
TEST(KbxCellTextTest, ShortAndLongTextsSurviveCopiesMovesAndTheirOwnCharacters) {
  for (const std::string text : {"", "7", "12345678901234", "123456789012345", "999991.00 Eiche und Buche"}) {
    SCOPED_TRACE(text);
    auto* original = new KbxCellText(text.c_str());
    KbxCellText copy = *original;
    KbxCellText assigned("old text longer than fourteen");
    assigned = copy;
    delete original;
    EXPECT_EQ(copy, text.c_str());
    EXPECT_EQ(assigned.GetLength(), static_cast<int>(text.size()));
    EXPECT_EQ(assigned.IsEmpty(), text.empty());
    KbxCellText moved = std::move(copy);
    EXPECT_STREQ(moved.GetString(), text.c_str());
    EXPECT_STREQ(copy.GetString(), "");  // NOLINT(bugprone-use-after-move): a moved text is empty
    moved = moved.GetString();
    EXPECT_EQ(moved, assigned);
    moved = CString("Bäume");
    EXPECT_EQ(moved.CompareNoCase("BÄUME"), 0);
  }
}

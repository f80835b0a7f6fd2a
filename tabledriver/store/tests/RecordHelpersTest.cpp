/*
 * Checks the search for the greatest or least node of a text chain, by text and by number, and
 * result lists of strings and numbers.
 */
#include "tabledriver/store/RecordHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordHelpersTest, ExtremesTakeTheFirstEqualTextAndTheLastEqualNumber) {
  KbxTextNode nodes[4];
  const char* texts[] = {"2", "10", "2", "1"};
  for (int i = 0; i < 4; ++i) {
    nodes[i].text = texts[i];
    nodes[i].next = i < 3 ? &nodes[i + 1] : nullptr;
  }
  KbxTextNode* before = nullptr;
  EXPECT_EQ(FindExtremeByText(true, nodes, &before), &nodes[0]);  // "2" > "10"; the first "2"
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(FindExtremeByNumber(true, nodes, &before), &nodes[1]);
  EXPECT_EQ(before, &nodes[0]);
  // Nodes 0, 1 and 2 now all read as 2, so the greatest number is a three-way tie.
  nodes[1].text = "2";
  EXPECT_EQ(FindExtremeByNumber(true, nodes, &before), &nodes[2]);  // equal numbers: the last
  EXPECT_EQ(before, &nodes[1]);
  EXPECT_EQ(FindExtremeByText(false, nodes, &before), &nodes[3]);
  EXPECT_EQ(FindExtremeByText(true, nullptr, &before), nullptr);
}

TEST(RecordHelpersTest, ResultListsOfStringsAndNumbers) {
  ov::ResBufPtr list(NumbersToResultList(3, -4, 5, 6));
  EXPECT_EQ(ov::rbToString(list.get()), "((5005 . \"3\") (5005 . \"-4\") (5010 . 5) (5010 . 6))");
  CStringList strings;
  strings.AddTail("alt");
  // The list is emptied first: "alt" goes, "3" and "-4" come in, and the two numbers are passed
  // over.
  StringsFromResultList(strings, list.get());
  ASSERT_EQ(strings.GetCount(), 2);
  EXPECT_EQ(strings.GetTail(), "-4");
}

}  // namespace

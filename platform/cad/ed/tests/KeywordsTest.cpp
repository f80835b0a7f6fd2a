#include "platform/cad/ed/Keywords.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

struct MatchCase {
  const char* list;
  const char* typed;
  const char* expected;  // nullptr: no match
};

TEST(Keywords, MatchesByTheHostsAbbreviationRules) {
  const MatchCase cases[] = {
      // capitals that begin the word: any prefix at least as long
      {"LType Color", "LT", "LType"},
      {"LType Color", "lty", "LType"},
      {"LType Color", "ltype", "LType"},
      {"LType Color", "L", nullptr},
      {"LType Color", "LTX", nullptr},
      {"LType Color", "c", "Color"},
      // capitals inside the word: the capitals or the whole word
      {"eXit Undo", "x", "eXit"},
      {"eXit Undo", "exit", "eXit"},
      {"eXit Undo", "ex", "eXit"},
      {"eXit Undo", "e", nullptr},
      {"PErpendicular POint", "pe", "PErpendicular"},
      {"PErpendicular POint", "po", "POint"},
      {"PErpendicular POint", "p", nullptr},
      // no capitals: the whole word only
      {"d pe po c l a u", "pe", "pe"},
      {"d pe po c l a u", "Direction", nullptr},
      // explicit abbreviation
      {"LTYPE,LT", "lt", "LTYPE"},
      {"LTYPE,LT", "ltyp", "LTYPE"},
      // local and global forms: a match answers the global keyword
      {"Ja Nein _Yes No", "j", "Yes"},
      {"Ja Nein _Yes No", "nein", "No"},
      {"Ja Nein _Yes No", "_y", "Yes"},
      {"Ja Nein _Yes No", "_j", nullptr},
      {"Ja Nein _Yes No", "yes", nullptr},
      {"uNDo_uNDo_", "nd", "uNDo"},
      {"pREVious_pREVious", "_prev", "pREVious"},
      {"pREVious_pREVious", "rev", "pREVious"},
      {"pREVious_pREVious", "pre", nullptr},
      {"Yes No", "_No", "No"},
      // umlauts compare without case
      {"Öffnen Schließen", "ö", "Öffnen"},
  };
  for (const MatchCase& c : cases) {
    const auto got = KeywordList(c.list).match(c.typed);
    if (c.expected)
      EXPECT_EQ(got.value_or("<none>"), c.expected) << c.list << " / " << c.typed;
    else
      EXPECT_FALSE(got.has_value()) << c.list << " / " << c.typed << " gave " << *got;
  }
}

TEST(Keywords, EmptyInputAndListsMatchNothing) {
  EXPECT_FALSE(KeywordList("Yes No").match("").has_value());
  EXPECT_TRUE(KeywordList("").empty());
  EXPECT_TRUE(KeywordList("  ").empty());
  EXPECT_FALSE(KeywordList("").match("Y").has_value());
}

}  // namespace
}  // namespace ov

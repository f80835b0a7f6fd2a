#include "platform/cad/db/KeyBound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ov::db::KeyBound;

// A key is "beyond" only when no key noted can equal it without regard to
// case; an answer of false is always safe.
TEST(KeyBound, KnowsOnlyKeysBeyondEveryKeyNotedAsNew) {
  struct Case {
    std::vector<std::string> noted;
    std::string key;
    bool beyond;
  };
  const std::vector<Case> cases = {
      {{}, "A", true},
      {{}, "", false},
      {{"Zeile 9"}, "Zeile 10", true},               // longer comes after
      {{"Zeile 10", "Zeile 9"}, "zeile 10", false},  // the same in other letters
      {{"Zeile 10", "Zeile 9"}, "ZEILE 9", false},
      {{"Zeile 10", "Zeile 9"}, "Zeile 11", true},
      {{"Zeile 10", "Zeile 9"}, "Zeile 8", false},
      // Past eight bytes: the same start, in other letters or not.
      {{"Zeile 1009"}, "Zeile 1010", true},
      {{"Zeile 1010"}, "ZEILE 1009", false},
      {{"Zeile 1009"}, "zeile 1010", true},
      {{"Zeile 1010"}, "zeile 1010", false},
      {{"app9"}, "APP10", true},
      {{"APP9"}, "app8", false},
      {{"a_b"}, "A[B", false},  // '[' lies between 'Z' and 'a': compared upper-cased
      {{"a[b"}, "A_B", true},
      {{"Gelände"}, "Z", false},  // after a key in other letters nothing is known
      {{"A"}, "Gelände", false},
  };
  for (const Case& c : cases) {
    KeyBound bound;
    for (const std::string& key : c.noted) bound.note(key);
    EXPECT_EQ(bound.beyond(c.key), c.beyond) << c.key;
    bound.reset();
    EXPECT_EQ(bound.beyond(c.key), !c.key.empty() && c.key.find('\xC3') == std::string::npos) << c.key;
  }
}

// A key noted after beyond() said no keeps the greatest as it was, unless it
// is in other letters, after which nothing is known.
TEST(KeyBound, AKeyNotBeyondTheGreatestChangesItOnlyInOtherLetters) {
  KeyBound bound;
  bound.note("Zeile 10");
  for (const char* key : {"Reihe 10", "Zeile 9", "ZEILE 10"}) {
    ASSERT_FALSE(bound.beyond(key)) << key;
    bound.noteNotBeyond(key);
    EXPECT_TRUE(bound.beyond("Zeile 11")) << key;
    EXPECT_FALSE(bound.beyond("zeile 10")) << key;
  }
  ASSERT_FALSE(bound.beyond("Gelände"));
  bound.noteNotBeyond("Gelände");
  EXPECT_FALSE(bound.beyond("Zeile 11"));
  EXPECT_FALSE(bound.beyond("Zeile 99999"));
}

}  // namespace

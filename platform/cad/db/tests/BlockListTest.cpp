#include "platform/cad/db/BlockList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Blocks of four, so that a few dozen items cross many blocks.
using SmallBlocks = ov::db::BlockList<std::string, 2>;

std::vector<std::string> asStrings(const SmallBlocks& list) { return {list.begin(), list.end()}; }

}  // namespace

// Appends, takings out at a place and by a condition, truncations, copies
// and clears, at random, answer as a vector would, across the first block's
// growth and the blocks after it.
TEST(BlockList, AnswersAsAVectorWouldAcrossBlocks) {
  std::mt19937 random(66);
  SmallBlocks list;
  std::vector<std::string> model;
  for (int step = 0; step < 20000; ++step) {
    const unsigned what = random() % 100;
    if (what < 60) {
      // Long enough to be kept apart from the string: a move that lost it
      // would show.
      std::string item = "an item longer than a string keeps in place " + std::to_string(random() % 50);
      list.push_back(item);
      model.push_back(item);
    } else if (what < 72 && !model.empty()) {
      const std::size_t at = random() % model.size();
      list.eraseAt(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (what < 84) {
      const std::string suffix = " " + std::to_string(random() % 50);
      const auto drop = [&](const std::string& item) { return item.ends_with(suffix); };
      const std::size_t before = model.size();
      std::erase_if(model, drop);
      ASSERT_EQ(list.eraseIf(drop), before - model.size()) << step;
    } else if (what < 90) {
      const std::size_t n = model.empty() ? 0 : random() % (model.size() + 2);
      list.truncate(n);
      if (n < model.size()) model.resize(n);
    } else if (what < 98) {
      // A copy is its own: changing it leaves the original as it was.
      SmallBlocks copy(list);
      copy.push_back("added to the copy");
      ASSERT_EQ(asStrings(list), model) << step;
      list = copy;
      model.push_back("added to the copy");
    } else if (random() % 4 == 0) {
      list.clear();
      model.clear();
    }
    ASSERT_EQ(list.size(), model.size()) << step;
    ASSERT_EQ(list.empty(), model.empty()) << step;
    ASSERT_EQ(asStrings(list), model) << step;
    if (!model.empty()) {
      ASSERT_EQ(list.back(), model.back()) << step;
      ASSERT_EQ(list[model.size() / 2], model[model.size() / 2]) << step;
    }
  }
}

// An item stays where it was placed while the list grows past many blocks:
// callers keep its address (a dictionary hands out the entry it found).
TEST(BlockList, ItemsStayInPlaceWhileTheListGrows) {
  SmallBlocks list;
  std::vector<const std::string*> places;
  for (int i = 0; i < 200; ++i) {
    list.push_back(std::to_string(i));
    // The first block grows as a vector does; from the second block on
    // nothing moves.
    if (i >= 4) places.push_back(&list[static_cast<std::size_t>(i)]);
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i], &list[i + 4]) << i;
    EXPECT_EQ(*places[i], std::to_string(i + 4)) << i;
  }
}

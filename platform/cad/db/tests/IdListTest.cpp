#include "platform/cad/db/IdList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace {

using ov::db::IdList;

// Ids that are only compared, never followed.
AcDbObjectId fakeId(std::size_t n) {
  return AcDbObjectId(reinterpret_cast<ov::db::ObjectStub*>(std::uintptr_t{16} * (n + 1)));
}

std::vector<AcDbObjectId> asIds(const IdList& list) { return {list.begin(), list.end()}; }

}  // namespace

// Appends, takings out at a place and by value, copies, moves and clears,
// at random, answer as a vector would: across the step from the one id in
// place to a block and on to blocks beyond the pooled sizes (more than 64).
TEST(IdList, AnswersAsAVectorWouldThroughGrowthCopiesAndMoves) {
  std::mt19937 random(51);
  IdList list;
  std::vector<AcDbObjectId> model;
  for (int step = 0; step < 20000; ++step) {
    const unsigned what = random() % 100;
    if (what < 60) {
      const AcDbObjectId id = fakeId(random() % 40);
      list.push_back(id);
      model.push_back(id);
    } else if (what < 75 && !model.empty()) {
      const std::size_t at = random() % model.size();
      list.eraseAt(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (what < 82) {
      const AcDbObjectId id = fakeId(random() % 40);
      list.eraseAll(id);
      std::erase(model, id);
    } else if (what < 90) {
      // A copy is its own: changing it leaves the original as it was.
      IdList copy(list);
      copy.push_back(fakeId(99));
      ASSERT_EQ(asIds(list), model) << step;
      list = copy;
      model.push_back(fakeId(99));
    } else if (what < 98) {
      IdList moved(std::move(list));
      ASSERT_TRUE(list.empty()) << step;  // NOLINT: the moved-from list is empty and usable
      list = std::move(moved);
    } else if (random() % 4 == 0) {
      list.clear();
      model.clear();
    }
    ASSERT_EQ(list.size(), model.size()) << step;
    ASSERT_EQ(asIds(list), model) << step;
    if (!model.empty()) {
      ASSERT_EQ(list[model.size() - 1], model.back()) << step;
    }
    const std::span<const AcDbObjectId> span = list.span();
    ASSERT_TRUE(std::equal(span.begin(), span.end(), model.begin(), model.end())) << step;
  }
}

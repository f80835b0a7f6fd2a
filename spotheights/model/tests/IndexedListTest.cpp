// The model's indexed lists answer a look-up by position with the record a
// walk through the list would find first, however records were added,
// moved, taken out or destroyed since the last look-up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "spotheights/model/IndexedList.h"
#include "spotheights/model/SlopeConnection.h"

namespace ov::test {
namespace {

// A segment record (a point when both ends are the same place).
struct Record {
  AcGePoint3d a, b;
  IndexSlot m_slot;
  void place(const AcGePoint3d& from, const AcGePoint3d& to) {
    a = from;
    b = to;
    m_slot.moved();
  }
};

PlanBox planBoxOf(const Record& r) { return planBoxOf(r.a, r.b); }

// The look-up every caller makes: the box test first, then its own test
// (here: the place lies within the tolerance of the segment's box).
Record* walk(const std::vector<Record*>& list, const AcGePoint3d& at, double tolerance) {
  for (Record* r : list)
    if (mayLieOnSegment(r->a, r->b, at, tolerance, true)) return r;
  return nullptr;
}

Record* lookUp(IndexedList<Record>& list, const AcGePoint3d& at, double tolerance) {
  return list.findFirst(lookupBox(at, tolerance),
                        [&](const Record* r) { return mayLieOnSegment(r->a, r->b, at, tolerance, true); });
}

class IndexedListTest : public ::testing::Test {
 protected:
  ~IndexedListTest() override {
    list.clear();
    owned.clear();
  }

  Record* add(const AcGePoint3d& from, const AcGePoint3d& to) {
    owned.push_back(std::make_unique<Record>());
    Record* r = owned.back().get();
    r->place(from, to);
    list.push_back(r);
    return r;
  }

  IndexedList<Record> list;
  std::vector<std::unique_ptr<Record>> owned;
};

// Random adds, moves, erases and look-ups on a coarse lattice, so that many
// records share a place (the first in list order must win) and look-ups
// often hit; some segments are long, some places not finite.
TEST_F(IndexedListTest, AnswersAsAWalkThroughTheListThroughChanges) {
  std::mt19937 random(7);
  const auto coordinate = [&] { return static_cast<double>(random() % 40) * 2.5; };
  const auto place = [&] { return AcGePoint3d(coordinate(), coordinate(), coordinate()); };
  const auto other = [&](const AcGePoint3d& from) {
    switch (random() % 6) {
      case 0:  // a long segment, filed as everywhere
        return AcGePoint3d(from.x + 5000.0, from.y - 3000.0, from.z);
      case 1:
        return AcGePoint3d(from.x + 2.5, from.y, from.z);
      case 2:
        return AcGePoint3d(std::numeric_limits<double>::quiet_NaN(), from.y, from.z);
      default:
        return from;
    }
  };
  int hits = 0;
  for (int step = 0; step < 6000; ++step) {
    const unsigned what = random() % 10;
    if (what < 4 || list.empty()) {
      const AcGePoint3d from = place();
      add(from, other(from));
    } else if (what < 6) {
      Record* r = list[random() % list.size()];
      const AcGePoint3d from = place();
      r->place(from, other(from));
    } else if (what < 7) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(random() % list.size()));
    } else if (what < 8 && step % 50 == 0) {
      const double x = coordinate();
      list.eraseIf([&](const Record* r) { return r->a.x == x; });
    } else {
      const AcGePoint3d at(coordinate() + (random() % 3) * 1e-7, coordinate(), 0.0);
      const double tolerance = random() % 4 == 0 ? 30.0 : 1e-6;
      Record* expected = walk(list, at, tolerance);
      ASSERT_EQ(lookUp(list, at, tolerance), expected) << "step " << step;
      hits += expected != nullptr;
    }
  }
  EXPECT_GT(hits, 100);
  const AcGePoint3d nowhere(std::numeric_limits<double>::infinity(), 0.0, 0.0);
  EXPECT_EQ(lookUp(list, nowhere, 1e-6), walk(list, nowhere, 1e-6));
}

// A record destroyed leaves the grid; a copy of a listed record
// is in no grid, and moving it changes no answer; a list that grows far past
// its grid gets a new one and still answers in list order.
TEST_F(IndexedListTest, DestroyedCopiedAndOutgrownRecords) {
  Record* first = add(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0));
  Record* second = add(AcGePoint3d(1, 1, 5), AcGePoint3d(1, 1, 5));
  EXPECT_EQ(lookUp(list, AcGePoint3d(1, 1, 0), 1e-6), first);

  auto copy = std::make_unique<Record>(*first);
  copy->place(AcGePoint3d(50, 50, 0), AcGePoint3d(50, 50, 0));
  copy.reset();
  EXPECT_EQ(lookUp(list, AcGePoint3d(50, 50, 0), 1e-6), nullptr);

  first->place(AcGePoint3d(9, 9, 0), AcGePoint3d(9, 9, 0));
  EXPECT_EQ(lookUp(list, AcGePoint3d(1, 1, 0), 1e-6), second);
  EXPECT_EQ(lookUp(list, AcGePoint3d(9, 9, 0), 1e-6), first);
  list.erase(list.begin());
  owned.front().reset();
  EXPECT_EQ(lookUp(list, AcGePoint3d(9, 9, 0), 1e-6), nullptr);

  for (int i = 0; i < 5000; ++i) add(AcGePoint3d(i * 0.01, 1, 0), AcGePoint3d(i * 0.01, 1, 0));
  EXPECT_EQ(lookUp(list, AcGePoint3d(1, 1, 0), 1e-6), second);
  EXPECT_EQ(lookUp(list, AcGePoint3d(30, 1, 0), 1e-6), list[3001]);

  // As the model clears: every record destroyed, then the list emptied.
  for (auto& r : owned) r.reset();
  list.clear();
  EXPECT_EQ(lookUp(list, AcGePoint3d(1, 1, 0), 1e-6), nullptr);
}

}  // namespace
}  // namespace ov::test

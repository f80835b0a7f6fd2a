// The drawing database's shared structures at growing sizes: n entities
// appended to one group, n entries set into one dictionary, n objects with
// extended data of n distinct applications, and all of them erased again,
// for n = 10k, 100k and 1M (or the sizes given). Each step prints its CPU
// time per object, and the ratio of the largest size's cost per object to
// the smallest's: a step that grows only with the drawing stays near 1.
// Every size runs N times (--rounds, 5 unless given) and each step's best
// run counts: on a shared machine a single run of a step swings by half
// from run to run, at 10k as at 1M, and the best is the one least disturbed
// by others. Each run goes in a child process of its own, so that no run
// is measured on memory an earlier one touched and gave back (a 1M run
// never finds its memory warm, and neither does any other run of a size).
//
//   drawing_structures_bench [--size N]... [--rounds N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/flat_cost.h"
#include "platform/base/LargePages.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Tag.h"

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Per-object CPU times of each step, in nanoseconds, by step and size (one
// per run of that size).
using Costs = std::map<std::string, std::map<std::size_t, std::vector<double>>>;

double best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

class Step {
 public:
  // The cost of `count` objects (n when not given), noted under size n.
  Step(Costs& costs, const char* name, std::size_t n, std::size_t count = 0)
      : costs_(costs), name_(name), n_(n), count_(count ? count : n) {}
  ~Step() { costs_[name_][n_].push_back((cpuSeconds() - start_) * 1e9 / static_cast<double>(count_)); }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

 private:
  Costs& costs_;
  const char* name_;
  std::size_t n_;
  std::size_t count_;
  double start_ = cpuSeconds();
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "drawing_structures_bench: %s\n", what);
  std::exit(1);
}

std::vector<AcDbObjectId> appendPoints(AcDbDatabase& db, std::size_t n) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) fail("no model space");
  std::vector<AcDbObjectId> ids(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto* point = new AcDbPoint(AcGePoint3d(static_cast<double>(i % 1000), static_cast<double>(i / 1000), 0));
    if (space->appendAcDbEntity(ids[i], point) != Acad::eOk) fail("entity not appended");
    point->close();
  }
  space->close();
  return ids;
}

void eraseAll(const std::vector<AcDbObjectId>& ids) {
  for (const AcDbObjectId id : ids) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) fail("object not opened");
    if (object->erase() != Acad::eOk) fail("object not erased");
    object->close();
  }
}

void groupOfEntities(Costs& costs, std::size_t n) {
  AcDbDatabase db;
  const std::vector<AcDbObjectId> ids = appendPoints(db, n);
  AcDbDictionary* groups = nullptr;
  if (db.getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) fail("no group dictionary");
  auto* group = new AcDbGroup("bench");
  AcDbObjectId groupId;
  if (groups->setAt("BENCH", group, groupId) != Acad::eOk) fail("group not added");
  groups->close();
  {
    const Step step(costs, "group: append one by one", n);
    for (const AcDbObjectId id : ids)
      if (group->append(id) != Acad::eOk) fail("member not appended");
  }
  {
    const Step step(costs, "group: take out every other member", n, n / 2);
    for (std::size_t i = 0; i < n; i += 2)
      if (group->remove(ids[i]) != Acad::eOk) fail("member not taken out");
  }
  {
    const Step step(costs, "group: ask for the members left", n, n / 2);
    for (std::size_t i = 0; i < n; ++i)
      if (group->has(ids[i]) != (i % 2 == 1)) fail("wrong membership");
  }
  group->close();
  {
    const Step step(costs, "group: erase the members", n);
    eraseAll(ids);
  }
}

void dictionaryOfRecords(Costs& costs, std::size_t n) {
  AcDbDatabase db;
  AcDbDictionary* named = nullptr;
  if (db.getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) fail("no named-object dictionary");
  auto* rows = new AcDbDictionary();
  AcDbObjectId rowsId;
  if (named->setAt("BENCH_ROWS", rows, rowsId) != Acad::eOk) fail("dictionary not added");
  named->close();
  std::vector<AcDbObjectId> ids(n);
  {
    const Step step(costs, "dictionary: set entries", n);
    for (std::size_t i = 0; i < n; ++i) {
      auto* row = new AcDbXrecord();
      const std::string key = "Zeile " + std::to_string(i);
      if (rows->setAt(key.c_str(), row, ids[i]) != Acad::eOk) fail("entry not set");
      row->close();
    }
  }
  {
    // In the order stored, as a table's rows are read (0, 1, 2 ...).
    const Step step(costs, "dictionary: find every key", n);
    for (std::size_t i = 0; i < n; ++i) {
      AcDbObjectId found;
      const std::string key = "ZEILE " + std::to_string(i);
      if (rows->getAt(key.c_str(), found) != Acad::eOk || found != ids[i]) fail("entry not found");
    }
  }
  {
    // In an order unlike the stored one, as a user's look-ups may come:
    // each look-up then visits the index and the entry where they lie.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937_64(n));
    const Step step(costs, "dictionary: find every key, shuffled", n);
    for (const std::size_t i : order) {
      AcDbObjectId found;
      const std::string key = "ZEILE " + std::to_string(i);
      if (rows->getAt(key.c_str(), found) != Acad::eOk || found != ids[i]) fail("entry not found");
    }
  }
  {
    const Step step(costs, "dictionary: rename every entry", n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string from = "zeile " + std::to_string(i);
      const std::string to = "Reihe " + std::to_string(i);
      if (rows->setName(from.c_str(), to.c_str()) != Acad::eOk) fail("entry not renamed");
    }
  }
  {
    // Half of them, every other one, as a table loses rows here and there.
    const Step step(costs, "dictionary: take out every other entry", n, n / 2);
    for (std::size_t i = 0; i < n; i += 2) {
      const std::string key = "REIHE " + std::to_string(i);
      if (rows->remove(key.c_str()) != Acad::eOk) fail("entry not taken out");
    }
  }
  {
    const Step step(costs, "dictionary: find the entries left", n, n / 2);
    for (std::size_t i = 1; i < n; i += 2) {
      AcDbObjectId found;
      const std::string key = "reihe " + std::to_string(i);
      if (rows->getAt(key.c_str(), found) != Acad::eOk || found != ids[i]) fail("entry left not found");
    }
  }
  rows->close();
  {
    const Step step(costs, "dictionary: erase the entries", n);
    eraseAll(ids);
  }
}

void namedGroups(Costs& costs, std::size_t n) {
  AcDbDatabase db;
  const std::vector<AcDbObjectId> members = appendPoints(db, n);
  AcDbDictionary* groups = nullptr;
  if (db.getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) fail("no group dictionary");
  std::vector<AcDbObjectId> ids(n);
  {
    const Step step(costs, "groups: make one per entity", n);
    for (std::size_t i = 0; i < n; ++i) {
      auto* group = new AcDbGroup();
      const std::string name = "G" + std::to_string(i);
      if (groups->setAt(name.c_str(), group, ids[i]) != Acad::eOk) fail("group not added");
      if (group->append(members[i]) != Acad::eOk) fail("member not appended");
      group->close();
    }
  }
  groups->close();
  {
    const Step step(costs, "groups: ask each its name", n);
    for (std::size_t i = 0; i < n; ++i) {
      AcDbGroup* group = nullptr;
      if (acdbOpenObject(group, ids[i], AcDb::kForRead) != Acad::eOk) fail("group not opened");
      std::string name;
      if (group->getName(name) != Acad::eOk || name != "G" + std::to_string(i)) fail("wrong group name");
      group->close();
    }
  }
  {
    const Step step(costs, "groups: take each out by its object", n);
    if (db.getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) fail("no group dictionary");
    for (std::size_t i = 0; i < n; ++i)
      if (groups->remove(ids[i]) != Acad::eOk) fail("group not taken out");
    groups->close();
  }
}

void objectsWithExtendedData(Costs& costs, std::size_t n) {
  AcDbDatabase db;
  const std::vector<AcDbObjectId> ids = appendPoints(db, n);
  {
    const Step step(costs, "extended data: register applications", n);
    AcDbRegAppTable* table = nullptr;
    if (db.getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) fail("no application table");
    for (std::size_t i = 0; i < n; ++i) {
      auto* app = new AcDbRegAppTableRecord();
      app->setName(("APP" + std::to_string(i)).c_str());
      if (table->add(app) != Acad::eOk) fail("application not registered");
      app->close();
    }
    table->close();
  }
  {
    const Step step(costs, "extended data: set on each object", n);
    for (std::size_t i = 0; i < n; ++i) {
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, ids[i], AcDb::kForWrite) != Acad::eOk) fail("object not opened");
      const ov::db::TagList data = {ov::db::Tag::string(1001, "APP" + std::to_string(i)),
                                    ov::db::Tag::int32(1071, static_cast<std::int32_t>(i))};
      if (object->ovSetXData(data, true) != Acad::eOk) fail("extended data not set");
      object->close();
    }
  }
  {
    const Step step(costs, "extended data: erase the objects", n);
    eraseAll(ids);
  }
}

// One run of every step at size n, in a child process; its costs come back
// as lines "step<TAB>ns".
void runInChild(Costs& costs, std::size_t n) {
  std::string text;
  const bool ran = ov::bench::detail::run_in_child(
      [n](int fd) {
        Costs own;
        groupOfEntities(own, n);
        dictionaryOfRecords(own, n);
        objectsWithExtendedData(own, n);
        namedGroups(own, n);
        for (const auto& [name, bySize] : own)
          for (const double cost : bySize.at(n)) dprintf(fd, "%s\t%.17g\n", name.c_str(), cost);
      },
      -1, text);
  if (!ran) fail("a run failed in its child process");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::size_t tab = text.find('\t', at);
    if (tab < end)
      costs[text.substr(at, tab - at)][n].push_back(std::strtod(text.c_str() + tab + 1, nullptr));
    at = end + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // As ovhost runs: with the allocator's large pages, so that the indexes
  // of a million keys are read through as few page-table entries as there.
  ov::restartWithLargePages(argv);
  std::vector<std::size_t> sizes;
  std::size_t rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--size") == 0) sizes.push_back(std::strtoull(argv[i + 1], nullptr, 10));
    if (std::strcmp(argv[i], "--rounds") == 0)
      rounds = std::max<std::size_t>(1, std::strtoull(argv[i + 1], nullptr, 10));
  }
  if (sizes.empty()) sizes = {10'000, 100'000, 1'000'000};
  Costs costs;
  // The sizes in turns, so that a spell of load on the machine falls on all
  // of them alike.
  for (std::size_t round = 0; round < rounds; ++round)
    for (const std::size_t n : sizes) runInChild(costs, n);
  std::printf("CPU ns per object, each step's best of %zu runs (each run in a fresh child process)\n",
              rounds);
  std::printf("%-40s", "step");
  for (const std::size_t n : sizes) std::printf(" %10zu", n);
  std::printf("   ratio (largest / smallest)\n");
  for (const auto& [name, bySize] : costs) {
    std::printf("%-40s", name.c_str());
    for (const std::size_t n : sizes) std::printf(" %10.0f", best(bySize.at(n)));
    std::printf("   %.2f\n", best(bySize.at(sizes.back())) / best(bySize.at(sizes.front())));
  }
  return 0;
}

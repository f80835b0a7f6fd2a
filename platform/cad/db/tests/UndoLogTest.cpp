// The undo record driven as commands drive it: each step one group of
// objects added, changed and erased, taken back and brought back again.
#include "platform/cad/db/UndoLog.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/tests/SampleDrawing.h"

using namespace ov::db;
using ov::db::test::appendEntity;
using ov::db::test::buildSampleDrawing;
using ov::db::test::Snapshot;

namespace {

void moveEnd(AcDbObjectId id, double x) {
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite, true), Acad::eOk);
  line->setEndPoint({x, x, 0});
  line->close();
}

void setErased(AcDbObjectId id, bool erased) {
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(entity->erase(erased), Acad::eOk);
  entity->close();
}

AcDbObjectId addLine(AcDbDatabase& db, double x, AcDbHandle wanted = AcDbHandle()) {
  auto* line = new AcDbLine({x, 0, 0}, {x, 1, 0});
  if (!wanted.isNull()) line->ovSetWantedHandle(wanted);
  return appendEntity(db, line);
}

// What the database's reactors hear about the lines while the log restores.
class Listener : public AcDbDatabaseReactor {
 public:
  std::map<std::uint64_t, std::string> names;
  std::vector<std::string> heard;
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override { note("modified", o); }
  void objectErased(const AcDbDatabase*, const AcDbObject* o, bool erased) override {
    note(erased ? "erased" : "unerased", o);
  }
  void objectUnAppended(const AcDbDatabase*, const AcDbObject* o) override { note("unappended", o); }
  void objectReAppended(const AcDbDatabase*, const AcDbObject* o) override { note("reappended", o); }

 private:
  void note(const char* what, const AcDbObject* o) {
    const auto name = names.find(o->objectId().handle().value());
    if (name != names.end()) heard.push_back(std::string(what) + " " + name->second);
  }
};

}  // namespace

// Appends interleaved with changes of older objects and of objects the same
// group added, an added object erased, an older one erased and unerased,
// and a slot made earlier for a handle filled out of turn: after every undo
// and redo, in any mix, the drawing is as it was after that group.
TEST(UndoLog, EveryUndoAndRedoRestoresTheDrawingAfterThatGroup) {
  auto s = buildSampleDrawing();
  AcDbDatabase& db = *s.db;
  UndoLog& log = UndoLog::of(&db);
  AcDbObjectId reserved;
  ASSERT_EQ(db.getAcDbObjectId(reserved, true, AcDbHandle(0xFFFF0)), Acad::eOk);

  std::vector<AcDbObjectId> lines{s["line"]};
  std::vector<Snapshot> after;
  after.emplace_back(db);
  constexpr int kGroups = 6;
  for (int g = 0; g < kGroups; ++g) {
    log.beginGroup();
    const std::size_t before = lines.size();
    for (int i = 0; i < 6; ++i) {
      lines.push_back(addLine(db, 10.0 * g + i));
      if (i == 1) moveEnd(lines[before - 1], 100 + g);  // older, breaks the run
      if (i == 3) moveEnd(lines[before + 1], 200 + g);  // added by this group
      if (i == 4 && g == 2) {
        lines.push_back(addLine(db, 0, AcDbHandle(0xFFFF0)));  // out of turn
        EXPECT_EQ(lines.back(), reserved);
      }
    }
    setErased(lines[before + 2], true);
    setErased(s["circle"], g % 2 == 0);
    log.endGroup();
    after.emplace_back(db);
  }

  int at = kGroups;
  const auto step = [&](int undos, int redos) {
    EXPECT_EQ(log.undo(undos), std::min(undos, at));
    at -= std::min(undos, at);
    EXPECT_EQ(after[at].differences(db, Snapshot::Later::Erased), "") << "after undo to " << at;
    EXPECT_EQ(reserved.isErased(), at <= 2);
    const int back = std::min(redos, log.redoable());
    EXPECT_EQ(log.redo(redos), back);
    at += back;
    EXPECT_EQ(after[at].differences(db, Snapshot::Later::Erased), "") << "after redo to " << at;
  };
  for (int g = 0; g < kGroups; ++g) step(1, 0);
  EXPECT_EQ(log.undo(1), 0);
  step(0, kGroups);
  step(4, 2);
  step(1, 3);
  step(3, 1);
  step(2, 0);
  step(kGroups, kGroups);
  step(2, 2);
  // A new group ends what could be brought back.
  step(2, 0);
  log.beginGroup();
  addLine(db, 99);
  log.endGroup();
  EXPECT_EQ(log.redoable(), 0);
  EXPECT_EQ(log.undo(1), 1);
  EXPECT_EQ(after[at].differences(db, Snapshot::Later::Erased), "");
}

// Taking back goes backwards through what the group did first, bringing
// back forwards; an added object is unappended and reappended in its slot,
// erased again when the group had erased it.
TEST(UndoLog, TellsTheReactorsInTheOrderTheGroupChangedItsObjects) {
  auto s = buildSampleDrawing();
  AcDbDatabase& db = *s.db;
  UndoLog& log = UndoLog::of(&db);
  Listener listener;
  listener.names[s["line"].handle().value()] = "old";
  log.beginGroup();
  const AcDbObjectId a = addLine(db, 1);
  moveEnd(s["line"], 5);
  const AcDbObjectId b = addLine(db, 2);
  setErased(b, true);
  const AcDbObjectId c = addLine(db, 3);
  moveEnd(a, 6);
  log.endGroup();
  listener.names[a.handle().value()] = "a";
  listener.names[b.handle().value()] = "b";
  listener.names[c.handle().value()] = "c";

  db.addReactor(&listener);
  ASSERT_EQ(log.undo(1), 1);
  EXPECT_EQ(listener.heard,
            (std::vector<std::string>{"unappended c", "unappended b", "modified old", "unappended a"}));
  EXPECT_TRUE(a.isErased() && b.isErased() && c.isErased());
  listener.heard.clear();
  ASSERT_EQ(log.redo(1), 1);
  EXPECT_EQ(listener.heard,
            (std::vector<std::string>{"reappended a", "modified a", "modified old", "reappended b",
                                      "modified b", "erased b", "reappended c", "modified c"}));
  db.removeReactor(&listener);
  EXPECT_FALSE(a.isErased());
  EXPECT_TRUE(b.isErased());
  EXPECT_EQ(peek<AcDbLine>(a)->endPoint(), AcGePoint3d(6, 6, 0));
}

// Erases and unerases the entity-list way keep no copy of the data. Lines
// erased, unerased, erased twice, erased and then changed, changed and then
// erased in one group, beside one changed only: undo and redo give the
// drawing before and after the group, and the reactors hear the same as
// when every first change keeps a copy.
TEST(UndoLog, ErasesThatKeepNoCopyComeBackAsThoseThatDo) {
  struct Outcome {
    std::vector<std::string> heard;
    std::string differences;
  };
  const auto run = [](bool keepNoCopy) {
    auto s = buildSampleDrawing();
    AcDbDatabase& db = *s.db;
    UndoLog& log = UndoLog::of(&db);
    Listener listener;
    std::vector<AcDbObjectId> lines;
    for (int i = 0; i < 7; ++i) {
      lines.push_back(addLine(db, i));
      listener.names[lines.back().handle().value()] = std::to_string(i);
    }
    setErased(lines[1], true);
    const auto toggle = [&](int i) {
      std::optional<UndoLog::ErasingOnly> erasing;
      if (keepNoCopy) erasing.emplace(peek<AcDbObject>(lines[i]));
      setErased(lines[i], !lines[i].isErased());
    };
    const Snapshot before(db);
    log.beginGroup();
    toggle(0);
    toggle(1);
    toggle(2);
    toggle(2);
    toggle(3);
    moveEnd(lines[3], 30);
    moveEnd(lines[4], 40);
    toggle(4);
    moveEnd(lines[5], 50);
    toggle(6);
    setErased(lines[6], false);
    moveEnd(lines[6], 60);
    log.endGroup();
    const Snapshot after(db);
    db.addReactor(&listener);
    Outcome out;
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(log.undo(1), 1);
      out.differences += before.differences(db);
      EXPECT_EQ(log.redo(1), 1);
      out.differences += after.differences(db);
    }
    db.removeReactor(&listener);
    out.heard = listener.heard;
    return out;
  };
  const Outcome copies = run(false);
  const Outcome none = run(true);
  EXPECT_EQ(copies.differences, "");
  EXPECT_EQ(none.differences, "");
  EXPECT_EQ(none.heard, copies.heard);
  EXPECT_FALSE(copies.heard.empty());
}

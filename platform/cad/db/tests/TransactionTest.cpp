// Transactions, erasure and reactors on a full drawing.
#include "platform/cad/db/Transaction.h"

#include <gtest/gtest.h>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/db/tests/SampleDrawing.h"

using namespace ov::db;
using ov::db::test::appendEntity;
using ov::db::test::buildSampleDrawing;
using ov::db::test::SampleDrawing;
using ov::db::test::Snapshot;

namespace {

// The transaction keeps the object open, so callers use the returned pointer and don't close it;
// ending or aborting the transaction does that. They also use it without a null check, so the id
// must name an object of class T, since the cast gives null for any other class.
template <class T>
T* openForWrite(AcTransaction* tr, AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function; the
  // class name in the message tells which open failed.
  EXPECT_EQ(tr->getObject(obj, id, AcDb::kForWrite), Acad::eOk) << id.objectClass()->name();
  return T::cast(obj);
}

// Changes a bit of everything.
void changeEverything(SampleDrawing& s, AcTransaction* tr) {
  AcDbDatabase& db = *s.db;
  openForWrite<AcDbLine>(tr, s["line"])->setEndPoint({99, 99, 0});
  openForWrite<AcDbCircle>(tr, s["circle"])->setLayer(db.layerZero());
  auto* text = openForWrite<AcDbText>(tr, s["text"]);
  text->setTextString("changed");
  // The final true asks for the application to be registered, so this step relies on the sample
  // drawing having DTM0001 in its table.
  EXPECT_EQ(text->ovSetXData({Tag::string(1001, "DTM0001"), Tag::int32(1071, 1)}, true), Acad::eOk);
  openForWrite<AcDbEntity>(tr, s["point"])->erase();
  openForWrite<AcDbEntity>(tr, s["insert"])->transformBy(AcGeMatrix3d::translation({5, 0, 0}));
  openForWrite<AcDbGroup>(tr, s["group"])->remove(s["circle"]);
  auto* settings = openForWrite<AcDbDictionary>(tr, s["settings"]);
  AcDbObjectId added;
  settings->setAt("ADDED", new AcDbXrecord(), added);
  // From here on objects are opened and closed directly instead of through tr, so the tests also
  // cover changes that merely happen while a transaction is active.
  appendEntity(db, new AcDbLine({0, 0, 0}, {1, 1, 1}));
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName("NEW");
  layers->add(layer);
  layer->close();
  layers->close();
}

}  // namespace

TEST(Transaction, AbortPutsEveryTouchedObjectBack) {
  auto s = buildSampleDrawing();
  const Snapshot before(*s.db);
  AcDbTransactionManager* tm = s.db->transactionManager();
  AcTransaction* tr = tm->startTransaction();
  changeEverything(s, tr);
  // Shows that the changes took effect; otherwise the empty comparison after the abort would prove
  // nothing.
  EXPECT_FALSE(before.differences(*s.db).empty());
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  // With the default Later::Removed, objects made after the snapshot must be out of their slots,
  // not just erased in them.
  EXPECT_EQ(before.differences(*s.db), "");
  EXPECT_TRUE(s.db->ovRecordId(s.db->layerTableId(), "NEW").isNull());
  // Objects made in the transaction are gone for good.
  AcDbObject* obj = nullptr;
  // The last slot outlives its object, so an id can still be built from it. The answer differs
  // from the eWasErased that an object erased with erase() gives, because nothing is left to
  // unerase.
  EXPECT_EQ(acdbOpenObject(obj, AcDbObjectId(s.db->ovStubs().back().get()), AcDb::kForRead),
            Acad::ePermanentlyErased);
}

TEST(Transaction, EndKeepsTheChangesAndClosesWhatItOpened) {
  auto s = buildSampleDrawing();
  const Snapshot before(*s.db);
  AcDbTransactionManager* tm = s.db->transactionManager();
  changeEverything(s, tm->startTransaction());
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);
  EXPECT_NE(before.differences(*s.db), "");
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, s["line"], AcDb::kForWrite), Acad::eOk);  // closed by the end
  EXPECT_EQ(line->endPoint(), AcGePoint3d(99, 99, 0));
  line->close();
  EXPECT_TRUE(s["point"].isErased());
  // The first end used up the only transaction, so a second one has nothing to act on and must say
  // so.
  EXPECT_EQ(tm->endTransaction(), Acad::eNoActiveTransactions);
}

TEST(Transaction, InnerAbortKeepsTheOuterChanges) {
  auto s = buildSampleDrawing();
  AcDbTransactionManager* tm = s.db->transactionManager();
  AcTransaction* outer = tm->startTransaction();
  openForWrite<AcDbLine>(outer, s["line"])->setStartPoint({1, 1, 1});
  AcTransaction* inner = tm->startTransaction();
  // The outer transaction already has this line open for write, yet the inner one may get it
  // again. The start point goes 0, 1, 2 on the way in; the inner abort returns it to 1 and the
  // outer abort to 0. The circle, touched only by the inner one, is back at radius 5 after the
  // first abort.
  openForWrite<AcDbLine>(inner, s["line"])->setStartPoint({2, 2, 2});
  openForWrite<AcDbCircle>(inner, s["circle"])->setRadius(1.0);
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(peek<AcDbLine>(s["line"])->startPoint(), AcGePoint3d(1, 1, 1));
  EXPECT_EQ(peek<AcDbCircle>(s["circle"])->radius(), 5.0);
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(peek<AcDbLine>(s["line"])->startPoint(), AcGePoint3d(0, 0, 0));
}

TEST(Transaction, EraseAndUneraseComplexEntities) {
  auto s = buildSampleDrawing();
  AcDbEntity* pline = nullptr;
  ASSERT_EQ(acdbOpenObject(pline, s["polyline2d"], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pline->erase(), Acad::eOk);
  // The object is still open for write here, so this checks that erase itself refuses a repeat,
  // not the open.
  EXPECT_EQ(pline->erase(), Acad::eWasErased);
  pline->close();
  // Peeking reaches the polyline although it is erased and closed. Erasing it must have taken its
  // three vertices and the sequence end along.
  const AcDbComplexEntityData& sub = peek<AcDb2dPolyline>(s["polyline2d"])->ovComplex();
  ASSERT_EQ(sub.ids.size(), 3u);
  for (AcDbObjectId v : sub.ids) EXPECT_TRUE(v.isErased());
  EXPECT_TRUE(sub.seqend.isErased());
  // Opening an erased object needs openErased.
  EXPECT_EQ(acdbOpenObject(pline, s["polyline2d"], AcDb::kForWrite), Acad::eWasErased);
  ASSERT_EQ(acdbOpenObject(pline, s["polyline2d"], AcDb::kForWrite, true), Acad::eOk);
  // Passing false unerases, and the vertices must come back with their owner.
  ASSERT_EQ(pline->erase(false), Acad::eOk);
  pline->close();
  for (AcDbObjectId v : sub.ids) EXPECT_FALSE(v.isErased());
  // Tables and model space refuse.
  AcDbObject* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, s.db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(ms->erase(), Acad::eCannotBeErasedByCaller);
  ms->close();
}

TEST(OpenClose, TheHostsOpenRules) {
  auto s = buildSampleDrawing();
  AcDbObject *a = nullptr, *b = nullptr;
  ASSERT_EQ(acdbOpenObject(a, s["line"], AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(b, s["line"], AcDb::kForRead), Acad::eOk);
  AcDbObject* w = nullptr;
  EXPECT_EQ(acdbOpenObject(w, s["line"], AcDb::kForWrite), Acad::eWasOpenForRead);
  // An upgrade needs the caller to be the sole reader, so it fails while b is open and succeeds
  // once b is closed.
  EXPECT_EQ(a->upgradeOpen(), Acad::eWasOpenForRead);  // two readers
  b->close();
  EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(acdbOpenObject(w, s["line"], AcDb::kForRead), Acad::eWasOpenForWrite);
  a->close();
  AcDbCircle* notALine = nullptr;
  // The failed cast must not leave the line open for read, or the write open below would be
  // refused.
  EXPECT_EQ(acdbOpenObject(notALine, s["line"], AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(acdbOpenObject(w, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
  {
    // The inner scope matters: the pointer's destructor closes the line at the brace, which the
    // plain open after it depends on.
    AcDbObjectPointer<AcDbLine> line(s["line"], AcDb::kForWrite);
    ASSERT_EQ(line.openStatus(), Acad::eOk);
    line->setThickness(2.0);
  }
  ASSERT_EQ(acdbOpenObject(w, s["line"], AcDb::kForWrite), Acad::eOk);  // closed by the pointer
  w->close();
}

namespace {

// One object serves as both database and object reactor, so both kinds of event land in a single
// list and their relative order can be compared. Events are told apart by the "db" or "obj"
// prefix, the class name and the handle.
struct Recorder : AcDbDatabaseReactor, AcDbObjectReactor {
  std::vector<std::string> events;
  std::string name(const AcDbObject* o) const {
    return o->isA()->name() + std::string(" ") + o->handle().text();
  }
  void objectAppended(const AcDbDatabase*, const AcDbObject* o) override {
    events.push_back("appended " + name(o));
  }
  void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* o) override {
    events.push_back("db openedForModify " + name(o));
  }
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override {
    events.push_back("db modified " + name(o));
  }
  void objectErased(const AcDbDatabase*, const AcDbObject* o, bool e) override {
    events.push_back(std::string(e ? "db erased " : "db unerased ") + name(o));
  }
  void openedForModify(const AcDbObject* o) override { events.push_back("obj openedForModify " + name(o)); }
  void modified(const AcDbObject* o) override { events.push_back("obj modified " + name(o)); }
  void erased(const AcDbObject* o, bool e) override {
    events.push_back(std::string(e ? "obj erased " : "obj unerased ") + name(o));
  }
};

}  // namespace

TEST(Reactors, FireInTheHostsOrder) {
  auto s = buildSampleDrawing();
  Recorder r;
  // Attached after the drawing is built, so that none of the building is recorded.
  s.db->addReactor(&r);
  const std::string line = "AcDbLine " + s["line"].handle().text();
  {
    AcDbLine* l = nullptr;
    // Open for read is enough to attach a reactor, and it keeps this step out of the recorded
    // events.
    ASSERT_EQ(acdbOpenObject(l, s["line"], AcDb::kForRead), Acad::eOk);
    l->addReactor(&r);
    l->close();
  }
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, s["line"], AcDb::kForWrite), Acad::eOk);
  obj->erase();
  obj->close();
  const AcDbObjectId added = appendEntity(*s.db, new AcDbLine());
  const std::string ms = "AcDbBlockTableRecord " + s.db->modelSpaceId().handle().text();
  // For the erased line the object's own reactor hears each event before the database's. The added
  // line has no reactor of its own, so only database events appear for it. They sit between the
  // opening and the modified event of model space, its owner.
  const std::vector<std::string> expected = {
      "obj openedForModify " + line,
      "db openedForModify " + line,
      "obj erased " + line,
      "db erased " + line,
      "obj modified " + line,
      "db modified " + line,
      "db openedForModify " + ms,
      "appended AcDbLine " + added.handle().text(),
      "db modified AcDbLine " + added.handle().text(),
      "db modified " + ms,
  };
  EXPECT_EQ(r.events, expected);
  // The recorder is declared after the drawing and so destroyed before it; both registrations must
  // be gone by then, or the database would keep pointers to a dead reactor.
  s.db->removeReactor(&r);
  // The line is erased by now and an ordinary open would refuse it, hence the peek.
  peek<AcDbObject>(s["line"])->removeReactor(&r);
}

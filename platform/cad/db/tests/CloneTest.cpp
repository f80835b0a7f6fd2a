// Deep clone, write-block and insert keep entities, extended data and the
// references between objects consistent.
#include <gtest/gtest.h>

#include <optional>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Audit.h"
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

namespace {

// The object's extended data is handed out as a copy: the item found is too.
std::optional<Tag> xdataItem(const AcDbObject& o, const char* app, int code) {
  // The first item with the code wins, so a code that repeats under one application yields only
  // its first item. Without a match the result is empty, which callers test before they read it
  // where absence is possible.
  for (const XDataApp& x : o.ovXData())
    if (sameName(x.app, app))
      for (const Tag& t : x.items)
        if (t.code == code) return t;
  return std::nullopt;
}

}  // namespace

// The four entities are cloned in one call with one map, so that a reference from one of them to
// another, such as the line's handle to the circle, can be led to the copy instead of the
// original.
TEST(Clone, DeepCloneWithinTheDrawing) {
  auto s = buildSampleDrawing();
  AcDbDatabase& db = *s.db;
  // Counting before and after shows that only the four named entities join the model space list.
  // The copied sub-entities of the insert and the polyline hang under their own owners and must
  // not add to the count.
  const std::size_t before = db.ovEntitiesOf(db.modelSpaceId()).size();
  AcDbIdMapping map;
  ASSERT_EQ(
      db.deepCloneObjects({s["line"], s["circle"], s["insert"], s["polyline2d"]}, db.modelSpaceId(), map),
      Acad::eOk);
  EXPECT_EQ(db.ovEntitiesOf(db.modelSpaceId()).size(), before + 4);
  for (const char* name : {"line", "circle", "insert", "polyline2d"}) {
    const AcDbObjectId copy = map.ovLookup(s[name]);
    ASSERT_FALSE(copy.isNull()) << name;
    // Handles are unique within a drawing, so a copy placed beside its original needs one of its
    // own.
    EXPECT_NE(copy.handle(), s[name].handle());
    auto* a = peek<AcDbEntity>(s[name]);
    auto* b = peek<AcDbEntity>(copy);
    EXPECT_EQ(b->ownerId(), db.modelSpaceId());
    EXPECT_EQ(b->layerId(), a->layerId()) << name;  // same drawing: the same records
  }
  // The line's extended data came along; its handle item follows the cloned circle.
  auto* line = peek<AcDbLine>(map.ovLookup(s["line"]));
  // The size counts applications, each with its own list of items, not the items themselves.
  EXPECT_EQ(line->ovXData().size(), 2u);
  ASSERT_TRUE(xdataItem(*line, "MixedCase_App", 1005).has_value());
  // A 1005 item keeps its handle as a plain number in n. Nothing but the cloning step can
  // translate it: had it been copied as it stood, it would still name the original circle, whose
  // handle differs from the copy's.
  EXPECT_EQ(xdataItem(*line, "MixedCase_App", 1005)->n,
            static_cast<std::int64_t>(map.ovLookup(s["circle"]).handle().value()));
  // Its extension dictionary is a copy owned by the copy.
  const AcDbObjectId xdict = line->extensionDictionary();
  ASSERT_FALSE(xdict.isNull());
  EXPECT_NE(xdict, s["line.xdict"]);
  EXPECT_EQ(peek<AcDbObject>(xdict)->ownerId(), line->objectId());
  // Sub-entities belong to their copied owners.
  for (const char* name : {"insert", "polyline2d"}) {
    const AcDbObjectId copy = map.ovLookup(s[name]);
    AcDbObjectIdArray owned;
    peek<AcDbObject>(copy)->ovOwnedObjects(owned);
    // The lower bound keeps the loop after it from passing on an empty list.
    ASSERT_GE(owned.size(), 3u) << name;
    for (AcDbObjectId sub : owned) EXPECT_EQ(peek<AcDbObject>(sub)->ownerId(), copy) << name;
  }
  // The copy does not join the original's groups.
  EXPECT_TRUE(line->getPersistentReactors().empty());
  // With false the audit reports and repairs nothing. The message runs a second audit, but gtest
  // evaluates it only when the check fails.
  EXPECT_EQ(audit(db, false).findings.size(), 0u) << audit(db, false).toString();
}

TEST(Clone, WriteBlockOfASelectionBringsItsRecordsAlong) {
  auto s = buildSampleDrawing();
  AcDbDatabase* out = nullptr;
  // The order of the selection matters further down: the line, the circle and the insert are
  // expected as entities 0, 1 and 2 of the new model space.
  ASSERT_EQ(s.db->wblock(out, {s["line"], s["circle"], s["insert"]}, AcGePoint3d(5, 5, 0)), Acad::eOk);
  // wblock hands over a raw pointer that the caller must free. Taking it at once frees the new
  // drawing even when a later ASSERT leaves the test early.
  std::unique_ptr<AcDbDatabase> owned(out);
  EXPECT_EQ(out->insbase(), AcGePoint3d(5, 5, 0));
  const AcDbObjectIdArray entities = out->ovEntitiesOf(out->modelSpaceId());
  ASSERT_EQ(entities.size(), 3u);
  auto* line = peek<AcDbLine>(entities[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->database(), out);
  EXPECT_EQ(line->layer(), "Wege");
  // The name alone would also match if the line still pointed at the source drawing's layer, so
  // the database behind the id is checked too.
  EXPECT_EQ(line->layerId().database(), out);
  EXPECT_EQ(line->linetype(), "DASHED");
  EXPECT_FALSE(out->ovRecordId(out->regAppTableId(), "DTM0001").isNull());
  EXPECT_FALSE(out->ovRecordId(out->regAppTableId(), "MixedCase_App").isNull());
  // The lookup ignores case, while the record gives back its name as it was first spelled.
  EXPECT_EQ(AcDbDatabase::ovRecordName(out->ovRecordId(out->regAppTableId(), "mixedcase_app")),
            "MixedCase_App");
  EXPECT_EQ(xdataItem(*line, "MixedCase_App", 1005)->n,
            static_cast<std::int64_t>(entities[1].handle().value()));
  // The block of the reference is defined in the new drawing with its entities.
  auto* ref = peek<AcDbBlockReference>(entities[2]);
  ASSERT_NE(ref, nullptr);
  auto* block = peek<AcDbBlockTableRecord>(ref->blockTableRecord());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->database(), out);
  EXPECT_EQ(block->ovName(), "BAUM");
  EXPECT_EQ(block->ovEntities().size(), 3u);
  // The block keeps its own base point of (1, 1, 0). The (5, 5, 0) passed to wblock went to the
  // drawing's insbase and must not leak into the blocks it contains.
  EXPECT_EQ(block->origin(), AcGePoint3d(1, 1, 0));
  EXPECT_EQ(ref->ovComplex().ids.size(), 2u);
  EXPECT_EQ(audit(*out, false).findings.size(), 0u) << audit(*out, false).toString();
}

TEST(Clone, WriteBlockOfTheWholeDrawingKeepsNamedObjects) {
  auto s = buildSampleDrawing();
  AcDbDatabase* out = nullptr;
  // Without a selection the whole drawing is copied, named dictionaries and paper space included.
  ASSERT_EQ(s.db->wblock(out), Acad::eOk);
  std::unique_ptr<AcDbDatabase> owned(out);
  AcDbObjectId settings;
  ASSERT_EQ(ovNamedDictionary(out, "OVAX_SETTINGS", settings, false), Acad::eOk);
  AcDbObjectId section;
  ASSERT_EQ(peek<AcDbDictionary>(settings)->getAt("SECTION", section), Acad::eOk);
  const TagList& data = peek<AcDbXrecord>(section)->ovData();
  // This has to stop the test on a shorter list, since item 7 is read next.
  ASSERT_EQ(data.size(), 8u);
  // The reference in the Xrecord points at the new drawing's copy of the line.
  ASSERT_EQ(data[7].kind, TagKind::Ref);
  EXPECT_EQ(data[7].id.database(), out);
  EXPECT_NE(peek<AcDbLine>(data[7].id), nullptr);
  // The counts are compared with the source, not with fixed numbers, so entities can be added to
  // the sample without touching this test.
  EXPECT_EQ(out->ovEntitiesOf(out->modelSpaceId()).size(), s.db->ovEntitiesOf(s.db->modelSpaceId()).size());
  EXPECT_EQ(out->ovEntitiesOf(out->paperSpaceId()).size(), s.db->ovEntitiesOf(s.db->paperSpaceId()).size());
  EXPECT_EQ(audit(*out, false).findings.size(), 0u) << audit(*out, false).toString();
}

TEST(Clone, InsertSideDrawingAsBlockAndIntoModelSpace) {
  auto s = buildSampleDrawing();
  AcDbDatabase side;
  // This base point is what the inserted block must take over as its origin.
  side.header().set("$INSBASE", Tag::point(10, {2, 0, 0}));
  auto* sideLayer = new AcDbLayerTableRecord();
  {
    AcDbLayerTable* t = nullptr;
    ASSERT_EQ(side.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
    sideLayer->setName("SEITE");
    t->add(sideLayer);
    sideLayer->close();
    t->close();
  }
  auto* line = new AcDbLine({0, 0, 0}, {3, 0, 0});
  // The defaults come first because they set the layer too and would overwrite one chosen earlier.
  line->setDatabaseDefaults(&side);
  // The layer id must come from the side drawing's own table, as the line is about to live there.
  line->setLayer(side.ovRecordId(side.layerTableId(), "SEITE"));
  appendEntity(side, line);

  AcDbObjectId block;
  ASSERT_EQ(s.db->insert(block, "SIDE", &side), Acad::eOk);
  auto* btr = peek<AcDbBlockTableRecord>(block);
  ASSERT_NE(btr, nullptr);
  EXPECT_EQ(btr->origin(), AcGePoint3d(2, 0, 0));
  ASSERT_EQ(btr->ovEntities().size(), 1u);
  EXPECT_EQ(peek<AcDbLine>(btr->ovEntities()[0])->layer(), "SEITE");
  // A name already in use is refused; the existing block is neither replaced nor merged.
  EXPECT_EQ(s.db->insert(block, "SIDE", &side), Acad::eDuplicateKey);

  const std::size_t before = s.db->ovEntitiesOf(s.db->modelSpaceId()).size();
  ASSERT_EQ(s.db->insert(AcGeMatrix3d::translation({0, 10, 0}), &side), Acad::eOk);
  const AcDbObjectIdArray after = s.db->ovEntitiesOf(s.db->modelSpaceId());
  ASSERT_EQ(after.size(), before + 1);
  // The translation alone moves the line, from (0, 0, 0) to (0, 10, 0). The base point of (2, 0,
  // 0) is not subtracted here, or the start would lie at (-2, 10, 0).
  EXPECT_EQ(peek<AcDbLine>(after.back())->startPoint(), AcGePoint3d(0, 10, 0));
  // The side drawing is unchanged.
  EXPECT_EQ(side.ovEntitiesOf(side.modelSpaceId()).size(), 1u);
}

// The drawing is damaged in two ways, audited without repair, audited with repair and audited once
// more. The first two runs must agree in number, and the last must find nothing.
TEST(Audit, FindsAndFixesWithoutDeletingWhileWalking) {
  auto s = buildSampleDrawing();
  AcDbDatabase& db = *s.db;
  // A reference to a handle nobody has, and a line on no layer.
  AcDbObjectId ghost;
  // Passing true makes an id for the handle although no object stands behind it, which is how a
  // dangling reference can be built.
  ASSERT_EQ(db.getAcDbObjectId(ghost, true, AcDbHandle(0xFFFF0)), Acad::eOk);
  peek<AcDbXrecord>(s["xrecord"]);
  {
    AcDbXrecord* xr = nullptr;
    ASSERT_EQ(acdbOpenObject(xr, s["xrecord"], AcDb::kForWrite), Acad::eOk);
    xr->ovSetData({Tag::ref(330, ghost)});
    xr->close();
  }
  auto* bare = new AcDbLine({0, 0, 0}, {1, 0, 0});
  AcDbObjectId bareId;
  // Adding the line straight to the database, without defaults, leaves it with no layer. It then
  // has to be listed in the model space by hand.
  ASSERT_EQ(db.addAcDbObject(bareId, bare), Acad::eOk);
  bare->close();
  peek<AcDbBlockTableRecord>(db.modelSpaceId())->ovAppendExisting(bareId);
  const AuditReport found = audit(db, false);
  EXPECT_EQ(found.count(kAuditDanglingReference), 1) << found.toString();
  EXPECT_EQ(found.count(kAuditEntityWithoutLayer), 1) << found.toString();
  const AuditReport fixed = audit(db, true);
  EXPECT_EQ(fixed.findings.size(), found.findings.size());
  EXPECT_TRUE(fixed.findings.front().fixed);
  EXPECT_EQ(audit(db, false).findings.size(), 0u) << audit(db, false).toString();
  // The line was repaired and not erased: it can still be read and now lies on layer 0.
  EXPECT_EQ(peek<AcDbLine>(bareId)->layer(), "0");
}

// A reactor to a missing object is cleared to a null one, whichever way the
// object keeps it: as its owner, alone, or among others. An entity whose
// owner is missing goes back to the block that lists it.
TEST(Audit, ClearsMissingReactorsKeptInEveryForm) {
  auto s = buildSampleDrawing();
  AcDbDatabase& db = *s.db;
  AcDbObjectId ghost;
  ASSERT_EQ(db.getAcDbObjectId(ghost, true, AcDbHandle(0xFFFF0)), Acad::eOk);
  const AcDbObjectId model = db.modelSpaceId();
  // The owner and reactors are forced onto a fresh line; repaired is the reactor list expected
  // after the audit.
  struct Case {
    const char* name;
    AcDbObjectId owner;
    AcDbObjectIdArray reactors;
    AcDbObjectIdArray repaired;
  } cases[] = {
      {"the owner", ghost, {ghost}, {AcDbObjectId()}},
      {"alone", model, {ghost}, {AcDbObjectId()}},
      {"among others", model, {model, ghost}, {model, AcDbObjectId()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* line = new AcDbLine({0, 0, 0}, {1, 0, 0});
    const AcDbObjectId id = appendEntity(db, line);
    AcDbLine* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    // The damage is done after appending, because appending makes the model space the owner.
    open->setOwnerId(c.owner);
    open->ovSetPersistentReactors(c.reactors);
    open->close();
    const AuditReport fixed = audit(db, true);
    // One finding is expected in each case, even the first, where the missing object is both owner
    // and reactor.
    EXPECT_EQ(fixed.count(kAuditDanglingReference), 1) << fixed.toString();
    const auto list = peek<AcDbLine>(id)->getPersistentReactors();
    // A cleared reactor keeps its slot: {model, ghost} becomes {model, null} and does not shrink
    // to one entry.
    EXPECT_EQ(AcDbObjectIdArray(list.begin(), list.end()), c.repaired);
    EXPECT_EQ(peek<AcDbLine>(id)->ownerId(), model);
    // The line stays in the drawing, so it is put back into a plain state before the next case
    // audits the same drawing.
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    open->setOwnerId(model);
    open->ovSetPersistentReactors({});
    open->close();
  }
}

// Blocks that insert blocks: no block may come to contain itself, walks
// through deep chains of blocks keep to their own stack, and the auditor
// breaks a cycle that came in behind the checks.
#include "platform/cad/db/BlockGraph.h"

#include <gtest/gtest.h>

#include "platform/cad/db/Audit.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/tests/SampleDrawing.h"

using namespace ov::db;
using ov::db::test::appendEntity;

namespace {

AcDbObjectId addBlock(AcDbDatabase& db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* btr = new AcDbBlockTableRecord();
  btr->setName(name.c_str());
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, btr), Acad::eOk);
  btr->close();
  table->close();
  return id;
}

// Appends a reference to `inserted` at (x, 0) to `container`; the status.
Acad::ErrorStatus insert(AcDbObjectId container, AcDbObjectId inserted, double x = 0) {
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, container, AcDb::kForWrite), Acad::eOk);
  auto* ref = new AcDbBlockReference(AcGePoint3d(x, 0, 0), inserted);
  AcDbObjectId id;
  const Acad::ErrorStatus es = btr->appendAcDbEntity(id, ref);
  if (es == Acad::eOk)
    ref->close();
  else
    delete ref;
  btr->close();
  return es;
}

}  // namespace

TEST(BlockGraph, NoBlockMayContainItself) {
  AcDbDatabase db;
  const AcDbObjectId a = addBlock(db, "A"), b = addBlock(db, "B"), c = addBlock(db, "C");
  EXPECT_EQ(insert(a, b), Acad::eOk);
  EXPECT_EQ(insert(b, c), Acad::eOk);
  EXPECT_EQ(insert(a, a), Acad::eSelfReference);
  EXPECT_EQ(insert(c, a), Acad::eSelfReference);  // A -> B -> C -> A
  EXPECT_EQ(insert(c, b), Acad::eSelfReference);
  EXPECT_EQ(insert(db.modelSpaceId(), a), Acad::eOk);
  EXPECT_TRUE(blockReaches(a, c));
  EXPECT_FALSE(blockReaches(c, a));

  // Pointing an existing reference at a block that contains its own block.
  const AcDbObjectId d = addBlock(db, "D"), e = addBlock(db, "E");
  const AcDbObjectId inD = appendEntity(db, new AcDbBlockReference({}, e), d);
  EXPECT_EQ(insert(c, d), Acad::eOk);  // A -> B -> C -> D -> E
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, inD, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(ref->setBlockTableRecord(a), Acad::eSelfReference);  // D -> A -> ... -> D
  EXPECT_EQ(ref->setBlockTableRecord(b), Acad::eSelfReference);
  EXPECT_EQ(ref->setBlockTableRecord(addBlock(db, "F")), Acad::eOk);
  ref->close();
  EXPECT_TRUE(audit(db, false).findings.empty()) << audit(db, false).toString();
}

// Extents through a chain of blocks far deeper than a recursion could go,
// and through a cycle that the auditor then breaks.
TEST(BlockGraph, ExtentsWalkDeepChainsAndCyclesAndTheAuditBreaksCycles) {
  AcDbDatabase db;
  constexpr int kDepth = 20000;
  std::vector<AcDbObjectId> blocks;
  for (int i = 0; i < kDepth; ++i) blocks.push_back(addBlock(db, "B" + std::to_string(i)));
  appendEntity(db, new AcDbLine({0, 0, 0}, {1, 1, 0}), blocks.back());
  for (int i = 0; i + 1 < kDepth; ++i) ASSERT_EQ(insert(blocks[i], blocks[i + 1], 1.0), Acad::eOk);
  const AcDbObjectId top = appendEntity(db, new AcDbBlockReference({0, 0, 0}, blocks.front()));
  AcDbExtents ext;
  ASSERT_EQ(peek<AcDbEntity>(top)->getGeomExtents(ext), Acad::eOk);
  EXPECT_DOUBLE_EQ(ext.minPoint().x, kDepth - 1.0);
  EXPECT_DOUBLE_EQ(ext.maxPoint().x, kDepth);
  EXPECT_DOUBLE_EQ(ext.maxPoint().y, 1.0);

  // A reference placed behind the checks (as a damaged source could)
  // closes the cycle B0 -> ... -> B19999 -> B0.
  const AcDbObjectId back = appendEntity(db, new AcDbBlockReference({0, 5, 0}, blocks.front()));
  peek<AcDbBlockTableRecord>(db.modelSpaceId())->ovRemoveEntity(back);
  peek<AcDbBlockTableRecord>(blocks.back())->ovAppendExisting(back);
  peek<AcDbEntity>(back)->setOwnerId(blocks.back());
  AcDbExtents again;
  EXPECT_EQ(peek<AcDbEntity>(top)->getGeomExtents(again), Acad::eOk);  // ends
  const AuditReport found = audit(db, true);
  EXPECT_EQ(found.count(kAuditBlockCycle), 1) << found.toString();
  EXPECT_TRUE(back.isErased());
  EXPECT_TRUE(audit(db, false).findings.empty()) << audit(db, false).toString();
}

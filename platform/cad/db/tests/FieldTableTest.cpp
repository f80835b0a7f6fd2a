// The per-class group-code tables: the lists they write for a few classes,
// reading them back, and refusal of bad input.
#include "platform/cad/db/FieldTable.h"

#include <gtest/gtest.h>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SymbolTables.h"

using namespace ov::db;

namespace {

AcDbObjectId append(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

}  // namespace

TEST(FieldTable, LineListAsTheHostGivesIt) {
  AcDbDatabase db;
  AcDbObjectId id = append(db, new AcDbLine({1, 2, 0}, {4, 6, 0}));
  TagList tags = objectTags(*id.stub()->object, TagTarget::List);
  const TagList expected = {
      Tag::ref(-1, id),
      Tag::string(0, "LINE"),
      Tag::ref(330, db.modelSpaceId()),
      Tag::handle(5, id.handle().value()),
      Tag::string(100, "AcDbEntity"),
      Tag::int16(67, 0),
      Tag::string(410, "Model"),
      Tag::string(8, "0"),
      Tag::string(100, "AcDbLine"),
      Tag::point(10, {1, 2, 0}),
      Tag::point(11, {4, 6, 0}),
      Tag::point(210, {0, 0, 1}),
  };
  EXPECT_EQ(toString(tags), toString(expected));
}

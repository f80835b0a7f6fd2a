#include "platform/cad/db/Database.h"

#include <gtest/gtest.h>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Line.h"

TEST(Database, DefaultDrawingHasModelSpace) {
  AcDbDatabase db;
  EXPECT_FALSE(db.modelSpaceId().isNull());
}

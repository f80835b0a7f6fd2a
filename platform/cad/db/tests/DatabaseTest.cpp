#include "platform/cad/db/Database.h"

#include <gtest/gtest.h>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/HostRelease.h"
#include "platform/cad/db/Line.h"

TEST(Database, DefaultDrawingHasModelSpace) {
  AcDbDatabase db;
  EXPECT_FALSE(db.modelSpaceId().isNull());
}

TEST(Database, HostServicesReportTheHostRelease) {
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 17);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 0);
  ov::setHostRelease({18, 2});
  AcDbHostApplicationServices replacement;  // a host's own services report the same release
  ov::db::setHostApplicationServices(&replacement);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 18);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 2);
  ov::db::setHostApplicationServices(nullptr);
  ov::setHostRelease({});
}

#include "platform/cad/ads/EntityList.h"

#include <gtest/gtest.h>

#include "platform/cad/db/Database.h"

TEST(EntityList, NoWorkingDatabaseRefuses) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  ads_name n;
  EXPECT_EQ(acdbEntLast(n), RTERROR);
}

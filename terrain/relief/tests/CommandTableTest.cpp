// The command table binds each command's handler under the row its
// function code names.
#include "terrain/relief/CommandTable.h"

#include <gtest/gtest.h>

#include "terrain/commands/PointNumbersOnScreen.h"

namespace ov::terrain {
namespace {

TEST(CommandTableTest, RowsCarryTheirHandlers) {
  const auto table = command_table();
  ASSERT_EQ(table.size(), 129u);
  EXPECT_STREQ(table[76].name, "relief-pzeig");
  EXPECT_EQ(table[76].handler, &cmd_show_point_numbers);
  EXPECT_STREQ(table[126].name, "relief-default");
  EXPECT_EQ(table[126].handler, &cmd_registry_defaults);
}

}  // namespace
}  // namespace ov::terrain

// The function table and the current command name of each document.
#include "cityplan/CommandTable.h"

#include <gtest/gtest.h>

#include "cityplan/CommandNames.h"
#include "cityplan/tests/CityPlanFixture.h"

namespace ov::cityplan {
namespace {

using CommandTableTest = test::CityPlanFixture;

// Checks the table by position and the command name kept per document. Codes 0 to 17 form six
// groups of three, "C:OVAX_X", "OVAX_X" and "X", sharing one handler; code 18 stands alone.
TEST_F(CommandTableTest, NineteenNamesInTableOrder) {
  const auto& table = cityPlanCommandTable();
  EXPECT_STREQ(table[0].name, "C:OVAX_SB2OvhvLegende");
  EXPECT_STREQ(table[13].name, "OVAX_FilterSolidHatchOff");
  EXPECT_STREQ(table[17].name, "SBDaten");
  EXPECT_STREQ(table[18].name, "C:TestX");
  // Cutting 2 characters from "C:OVAX_SBDaten" gives "OVAX_SBDaten", cutting 7 gives "SBDaten".
  for (int code = 0; code < 18; code += 3) {
    const std::string command = table[code].name;
    EXPECT_EQ(command.substr(0, 7), "C:OVAX_") << code;
    EXPECT_EQ(table[code + 1].name, command.substr(2)) << code;
    EXPECT_EQ(table[code + 2].name, command.substr(7)) << code;
    EXPECT_EQ(table[code].handler, table[code + 1].handler);
    EXPECT_EQ(table[code].handler, table[code + 2].handler);
  }
}

TEST_F(CommandTableTest, EachDocumentKeepsItsOwnCommandNameUntilItCloses) {
  // Sent by hand, since this test calls the code directly and no module is loaded.
  cityPlanEntryPoint(AcRx::kInitAppMsg, nullptr);
  setCurrentCommandName("C:OVAX_SBDaten");
  // The "C:" is dropped when the name is stored.
  EXPECT_EQ(currentCommandName(), "OVAX_SBDaten");
  AcApDocument* second = acDocManager->ovNewDocument(home_ / "Zweiter.dwg");
  EXPECT_EQ(currentCommandName(), "");
  setCurrentCommandName("SBDaten");
  acDocManager->activateDocument(document_);
  EXPECT_EQ(currentCommandName(), "OVAX_SBDaten");
  // A closed drawing's name goes with it.
  acDocManager->closeDocument(second);
  // A new document may get the address of the closed one; a name left behind would then turn up
  // here.
  AcApDocument* third = acDocManager->ovNewDocument(home_ / "Dritter.dwg");
  acDocManager->activateDocument(third);
  EXPECT_EQ(currentCommandName(), "");
  // Outside a function call the dispatcher has no code and does nothing.
  dispatch();
  EXPECT_EQ(currentCommandName(), "");
}

}  // namespace
}  // namespace ov::cityplan

// The system-variable getters and the guard that restores a variable.
#include <gtest/gtest.h>

#include "framework/ProfileKey.h"
#include "framework/SysVarSave.h"
#include "platform/cad/ads/SysVars.h"

namespace {

class SysVarSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The getters and guards work on whichever table is installed, so it is set before each test
    // and taken out in TearDown, before vars_ is destroyed.
    ov::setCurrentSysVars(&vars_);
    vars_.resetToDefaults();
  }
  void TearDown() override { ov::setCurrentSysVars(nullptr); }
  ov::SysVarTable vars_;
};

TEST_F(SysVarSaveTest, GuardsRestoreTheOldValueInItsType) {
  std::string oldPattern;
  ASSERT_TRUE(getVarString("HPNAME", oldPattern));
  setVarShort("CMDECHO", 1);
  setVarShort("OSMODE", 4133);
  {
    // The cast selects the short form of the guard; the real and the text below select theirs.
    cSysVarSave echo("CMDECHO", static_cast<short>(0));
    cSysVarSave snap("OSMODE", static_cast<short>(512));
    cSysVarSave size("TEXTSIZE", 5.0);
    cSysVarSave pattern("HPNAME", "während");
    EXPECT_TRUE(echo.IsSaved());
    EXPECT_EQ(getVarShort("CMDECHO"), 0);
    EXPECT_EQ(getVarShort("OSMODE"), 512);
    EXPECT_EQ(getVarReal("TEXTSIZE"), 5.0);
    std::string text;
    EXPECT_TRUE(getVarString("HPNAME", text));
    EXPECT_EQ(text, "während");
    // A further value; the saved one stays.
    EXPECT_EQ(snap.SetShort(1), RTNORM);
    EXPECT_EQ(getVarShort("OSMODE"), 1);
  }
  EXPECT_EQ(getVarShort("CMDECHO"), 1);
  // OSMODE went from 4133 to 512 to 1. The guard puts back what it read at construction, not the
  // value before the last change.
  EXPECT_EQ(getVarShort("OSMODE"), 4133);
  EXPECT_EQ(getVarReal("TEXTSIZE"), 2.5);
  std::string text = "x";
  EXPECT_TRUE(getVarString("HPNAME", text));
  EXPECT_EQ(text, oldPattern);
}

TEST_F(SysVarSaveTest, UnreadableVariableIsNeitherSetNorRestored) {
  cSysVarSave guard("NOSUCHVAR", static_cast<short>(3));
  EXPECT_FALSE(guard.IsSaved());
  EXPECT_EQ(guard.ReadResult(), RTERROR);
  EXPECT_EQ(guard.SetShort(4), RTERROR);
  EXPECT_EQ(guard.SetReal(1.0), RTERROR);
  EXPECT_EQ(guard.SetString("a"), RTERROR);
}

TEST_F(SysVarSaveTest, GettersOnFailure) {
  // The failure comes back as the value itself here, whereas getVarReal gives 0.0 and the text and
  // point getters return false and clear their outputs.
  EXPECT_EQ(getVarShort("NOSUCHVAR"), RTERROR);
  EXPECT_EQ(getVarReal("NOSUCHVAR"), 0.0);
  std::string text = "x";
  // CMDECHO exists but holds a short, so asking for text fails.
  EXPECT_FALSE(getVarString("CMDECHO", text));
  EXPECT_EQ(text, "");
  double x = 9, y = 9;
  EXPECT_TRUE(getVarPoint2d("SCREENSIZE", x, y));
  EXPECT_GT(x, 0);
  EXPECT_FALSE(getVarPoint2d("CMDECHO", x, y));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
}

// The current profile's key, split after the user's software root.
TEST_F(SysVarSaveTest, TheProfileKeySplitsAfterTheSoftwareRoot) {
  std::string first = "old";
  std::string rest = "old";
  ASSERT_TRUE(splitProfileRegistryKey(first, rest));
  // The backslash between the two parts belongs to neither.
  EXPECT_EQ(first, "OvHost");
  EXPECT_EQ(rest, "R17.0\\OVHOST-0001:409\\Profiles\\<<Unnamed Profile>>");
}

}  // namespace

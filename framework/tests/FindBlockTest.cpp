// Blocks found in the drawing, in a folder, or in a folder an environment
// variable names; and new entities appended to the current space and group.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/FindBlock.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/tests/DrawingFixture.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"

namespace {

class DrawingHelpersTest : public ov::test::DrawingFixture {
 protected:
  void addBlock(const char* name) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
  }
};

TEST_F(DrawingHelpersTest, FindBlockInTheDrawingThenInAFolder) {
  addBlock("Baum");
  std::string name = "C:\\Bibliothek\\Baum.dwg";
  EXPECT_EQ(findBlock(name, ""), 1);
  EXPECT_EQ(name, "Baum");

  ov::test::writeBytes(home_ / "Strauch.dwg", "0\nEOF\n");
  name = "Strauch";
  EXPECT_EQ(findBlock(name, ""), RTERROR);
  EXPECT_EQ(name, "Strauch");
  EXPECT_EQ(findBlock(name, home_.path()), 2);
  EXPECT_EQ(name, home_.path() + "\\Strauch.dwg");

  ::setenv("OV_FW_BLOCKS", (home_.path() + "/").c_str(), 1);
  name = "Strauch.dxf";
  EXPECT_EQ(findBlock(name, "OV_FW_BLOCKS"), 2);
  EXPECT_EQ(name, home_.path() + "/Strauch.dwg");
  ::unsetenv("OV_FW_BLOCKS");

  name = "Hecke";
  EXPECT_EQ(findBlock(name, home_.path()), RTERROR);
}

TEST_F(DrawingHelpersTest, AppendToSpaceAndGroup) {
  cOvInvoce invoker;
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db()->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* group = new AcDbGroup("Karte");
  AcDbObjectId groupId;
  ASSERT_EQ(groups->setAt("MAP1", group, groupId), Acad::eOk);
  groups->close();

  invoker.SetCurrentGroup(group);
  const AcDbObjectId id = invoker.AppendToSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  invoker.SetCurrentGroup(nullptr);
  ASSERT_FALSE(id.isNull());
  EXPECT_TRUE(group->has(id));
  group->close();
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);  // closed by AppendToSpace
  EXPECT_EQ(line->ownerId(), db()->modelSpaceId());
  line->close();

  // Paper space when TILEMODE is 0 and CVPORT 1.
  setVarShort("TILEMODE", 0);
  setVarShort("CVPORT", 1);
  ASSERT_TRUE(invoker.IsPaperSpace());
  const AcDbObjectId paper = invoker.AppendToSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
  ASSERT_EQ(acdbOpenObject(line, paper, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->ownerId(), db()->paperSpaceId());
  line->close();

  // Without a drawing nothing is appended and the entity stays the caller's.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  auto* orphan = new AcDbLine();
  EXPECT_TRUE(invoker.AppendToSpace(orphan).isNull());
  delete orphan;
  acdbHostApplicationServices()->setWorkingDatabase(db());
}

}  // namespace

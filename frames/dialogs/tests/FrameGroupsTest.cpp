// The groups of frames and maps in the drawing as the delete commands find
// them: the group of a picked member is shown highlighted while the user is
// asked, and a No takes the highlight off again.
#include "frames/dialogs/FrameGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"

namespace {

// Each test starts with three lines in model space and one group holding the first two, reached
// through the named objects dictionary.
class FrameGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // FindFrameGroup and ReleaseFrameGroup are given no database, only a dictionary name, so the
    // fixture's own must be the working one.
    acdbHostApplicationServices()->setWorkingDatabase(&db_);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db_.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < 3; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
      AcDbObjectId id;
      ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
      line->close();
      lines_.push_back(id);
    }
    space->close();
    // A map of the first two lines; the third belongs to none.
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db_.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* maps = new AcDbDictionary();
    AcDbObjectId mapsId;
    ASSERT_EQ(nod->setAt("OVAX_MAP_DICT", maps, mapsId), Acad::eOk);
    nod->close();
    // Built as not selectable, so a later true from selectable() can only come from
    // FindFrameGroup.
    auto* group = new AcDbGroup("", false);
    ASSERT_EQ(maps->setAt("*", group, groupId_), Acad::eOk);
    maps->close();
    ASSERT_EQ(group->append(AcDbObjectIdArray{lines_[0], lines_[1]}), Acad::eOk);
    group->close();
    // Drops whatever the setup recorded, so graphics() starts empty in the test.
    ov::transcript().clear();
  }
  // db_ is destroyed with the fixture, after this runs; the global pointer must not outlast it.
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
  std::vector<std::string> graphics() const { return ov::transcript().texts(ov::TranscriptKind::Graphics); }
  // Opens the group afresh and closes it before returning, so it is not left open when
  // ReleaseFrameGroup has to change it.
  bool selectable() {
    AcDbGroup* group = nullptr;
    acdbOpenObject(group, groupId_, AcDb::kForRead);
    const bool on = group->isSelectable();
    group->close();
    return on;
  }

  AcDbDatabase db_;
  std::vector<AcDbObjectId> lines_;
  AcDbObjectId groupId_;
};

TEST_F(FrameGroupsTest, TheGroupFoundIsHighlightedUntilItIsReleased) {
  // The miss comes first because the transcript accumulates: an ungrouped line yields an empty
  // name and no graphics.
  EXPECT_TRUE(FindFrameGroup("OVAX_MAP_DICT", lines_[2]).empty());
  EXPECT_TRUE(graphics().empty());

  // Picking the second member still highlights both, in the order they were appended.
  const std::string name = FindFrameGroup("OVAX_MAP_DICT", lines_[1]);
  ASSERT_FALSE(name.empty());
  const std::string a = lines_[0].handle().text(), b = lines_[1].handle().text();
  EXPECT_EQ(graphics(), (std::vector<std::string>{"highlight " + a, "highlight " + b}));
  EXPECT_TRUE(selectable());

  ReleaseFrameGroup("OVAX_MAP_DICT", name);
  // The two highlight entries are still in the transcript; the release adds one unhighlight per
  // member.
  EXPECT_EQ(graphics(), (std::vector<std::string>{"highlight " + a, "highlight " + b, "unhighlight " + a,
                                                  "unhighlight " + b}));
  EXPECT_FALSE(selectable());
}

}  // namespace

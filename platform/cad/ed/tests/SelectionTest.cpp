#include "platform/cad/ed/Selection.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Input.h"

namespace ov {
namespace {

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acDocManager->ovCloseAll();
    db = acDocManager->ovNewDocument("Sel.dwg")->database();
    lineA = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    lineB = add(new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(10, 20, 0)));
    circle = add(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d(0, 0, 1), 5));
    transcript().clear();
    CommandLineInput::instance().clearPending();
  }
  void TearDown() override {
    CommandLineInput::instance().clearPending();
    acSSSetKword(nullptr);
    acDocManager->ovCloseAll();
  }
  static void acSSSetKword(resbuf* (*cb)(const char*)) { acedSSSetKwordCallbackPtr(cb); }

  AcDbObjectId add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  static std::string hashOf(AcDbObjectId id) { return "#" + id.handle().text(); }
  static AcDbObjectIdArray members(const ads_name ss) { return selectionSetMembers(ss); }

  ScopedScriptedDriver d;
  AcDbDatabase* db = nullptr;
  AcDbObjectId lineA, lineB, circle;
};

TEST_F(SelectionTest, EntSelByHandlePointOrMiss) {
  ads_name name;
  ads_point pt;
  d->type(hashOf(lineB) + "@3,20").type("2,0.1").type("100,100").type("#FFFFF").type("L").type("");
  ASSERT_EQ(acedEntSel("\nPick: ", name, pt), RTNORM);
  EXPECT_EQ(db::nameToId(name), lineB);
  EXPECT_EQ(pt[0], 3);
  ASSERT_EQ(acedEntSel(nullptr, name, pt), RTNORM);  // a point on line A
  EXPECT_EQ(db::nameToId(name), lineA);
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTERROR);  // empty space
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTERROR);  // no such handle
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "No entity with the handle FFFFF"));
  ASSERT_EQ(acedEntSel(nullptr, name, pt), RTNORM);  // the last entity
  EXPECT_EQ(db::nameToId(name), circle);
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTERROR);  // Enter picks nothing
  // Enter is no input where arbitrary input is taken, and is asked again
  // where it is refused.
  d->type("").type("").type("#FFFFF");
  acedInitGet(RSG_OTHER, "");
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTNONE);
  acedInitGet(RSG_NONULL, "");
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTERROR);
  EXPECT_EQ(d->pending(), 0u);
  // A keyword of acedInitGet, and Escape.
  d->type("eXit").type("^C");
  acedInitGet(0, "eXit");
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTKWORD);
  EXPECT_EQ(acedEntSel(nullptr, name, pt), RTCAN);
}

// A nested pick of an old-style polyline answers the VERTEX that starts the
// picked segment, the closing segment's too; a VERTEX named by its own
// handle is answered as it is; the plain pick answers the polyline.
TEST_F(SelectionTest, NestedPickOfAPolylineAnswersTheSegmentsStartVertex) {
  const double origin[3] = {0, 0, 0};
  ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, origin, 70, 9, 0));
  ASSERT_EQ(acdbEntMake(head.get()), RTNORM);
  const double corners[3][3] = {{0, 100, 0}, {10, 100, 0}, {10, 110, 0}};
  for (const auto& at : corners) {
    ResBufPtr v(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 32, 0));
    ASSERT_EQ(acdbEntMake(v.get()), RTNORM);
  }
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
  ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
  ads_name polyline;
  ASSERT_EQ(acdbEntLast(polyline), RTNORM);
  std::vector<AcDbObjectId> vertices;
  ads_name at = {polyline[0], polyline[1]}, next;
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(acdbEntNext(at, next), RTNORM);
    vertices.push_back(db::nameToId(next));
    at[0] = next[0];
    at[1] = next[1];
  }
  const std::string hash = hashOf(db::nameToId(polyline));
  d->type(hash + "@9,105").type(hash + "@5,105.2").type(hashOf(vertices[1])).type(hash + "@9,105");
  ads_name name;
  ads_point pt;
  ads_point xform[4];
  ASSERT_EQ(acedNEntSel(nullptr, name, pt, xform, nullptr), RTNORM);
  EXPECT_EQ(db::nameToId(name), vertices[1]);
  ASSERT_EQ(acedNEntSel(nullptr, name, pt, xform, nullptr), RTNORM);
  EXPECT_EQ(db::nameToId(name), vertices[2]);  // the closing segment
  ASSERT_EQ(acedNEntSel(nullptr, name, pt, xform, nullptr), RTNORM);
  EXPECT_EQ(db::nameToId(name), vertices[1]);
  ASSERT_EQ(acedEntSel(nullptr, name, pt), RTNORM);
  EXPECT_EQ(db::nameToId(name), db::nameToId(polyline));
}

TEST_F(SelectionTest, InteractiveSelectionWithWindowsRemoveAndEnter) {
  ads_name ss;
  d->addScript("W\n-1,-1\n11,21\n"  // both lines
               + hashOf(circle) +
               "\n"  // and the circle
               "R\n" +
               hashOf(lineA) +
               "\n"  // minus line A
               "\n");
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (AcDbObjectIdArray{lineB, circle}));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "2 found"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "1 removed, 2 total"));
  // An empty selection answers an error; "P" takes the previous set again.
  d->type("");
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTERROR);
  ASSERT_EQ(acedSSGet("_P", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss).size(), 2u);
}

TEST_F(SelectionTest, ModesSingleOwnPromptsAndFilters) {
  ads_name ss;
  d->type(hashOf(circle));
  ASSERT_EQ(acedSSGet("_:S", nullptr, nullptr, nullptr, ss), RTNORM);  // one pick ends it
  EXPECT_EQ(members(ss), AcDbObjectIdArray{circle});

  const char* prompts[2] = {"\nPick points: ", "\nDrop points: "};
  d->type(hashOf(lineA)).type("");
  ASSERT_EQ(acedSSGet("_:$", prompts, nullptr, nullptr, ss), RTNORM);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Pick points: "));

  // A crossing window with a filter for circles only.
  ResBufPtr filter(acutBuildList(RTDXF0, "CIRCLE", 0));
  const double a[3] = {-100, -100, 0}, b[3] = {100, 100, 0};
  ASSERT_EQ(acedSSGet("_C", a, b, filter.get(), ss), RTNORM);
  EXPECT_EQ(members(ss), AcDbObjectIdArray{circle});
  ASSERT_EQ(acedSSGet("L", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), AcDbObjectIdArray{circle});
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
  EXPECT_EQ(members(ss), AcDbObjectIdArray{circle});
}

int g_keywordCalls = 0;
resbuf* onKeyword(const char* kw) {
  ++g_keywordCalls;
  EXPECT_STREQ(kw, "uNDo");
  return nullptr;
}

TEST_F(SelectionTest, KeywordsGoToTheCallback) {
  acSSSetKword(onKeyword);
  const char* prompts[2] = {"\nSelect objects or[uNDo]: ", "\nRemove: "};
  d->type("nd").type(hashOf(lineB)).type("");
  ads_name ss;
  ASSERT_EQ(acedSSGet("_:$:K", prompts, "uNDo_uNDo_", nullptr, ss), RTNORM);
  EXPECT_EQ(g_keywordCalls, 1);
  EXPECT_EQ(members(ss), AcDbObjectIdArray{lineB});
}

}  // namespace
}  // namespace ov

// The DELETE page on drawings with connected spot heights: what a picked
// point or line takes with it, free points, the keyword that takes back a
// selection, and the net counts of the result label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/ed/Selection.h"
#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/PageDelete.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

class DeletePageTest : public SlopeFixture {
 protected:
  // The page is a child of the host dialog, so the host is created first and set as the palette
  // before the page exists.
  void SetUp() override {
    SlopeFixture::SetUp();
    host_.SetTemplate("Palette", 330, 290, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(host_.Create(128));
    g_settings.setPalette(&host_);
    ASSERT_TRUE(page_.Create(CPageDelete::kTemplateId, &host_));
  }
  // The settings drop their pointer to the host before its window goes; the base fixture's cleanup
  // comes last.
  void TearDown() override {
    g_settings.setPalette(nullptr);
    ov::destroyAllWindows();
    SlopeFixture::TearDown();
  }
  // The scripted input names an entity by # and its handle.
  static std::string hash(AcDbObjectId id) { return "#" + id.handle().text(); }
  std::string label() {
    CString text;
    page_.GetDlgItemText(CPageDelete::kResult, text);
    return text.GetString();
  }
  // Every entity a connection draws.
  static std::vector<AcDbObjectId> partsOf(const CSlopeConnection* c) {
    // Null ids are skipped. Tests gather the list before the deletion, as the connection leaves
    // the model with it.
    std::vector<AcDbObjectId> parts;
    for (AcDbObjectId id : {c->lineId(), c->arcId(), c->arrowId(), c->slopeTextId(), c->distanceTextId()})
      if (!id.isNull()) parts.push_back(id);
    return parts;
  }
  // With live false this asks that none of the entities is live, not merely that one is gone. An
  // empty list passes either way.
  static bool allLive(const std::vector<AcDbObjectId>& ids, bool live) {
    for (AcDbObjectId id : ids)
      if (isLiveEntity(id) != live) return false;
    return true;
  }

  CDialog host_{128};
  CPageDelete page_;
};

TEST_F(DeletePageTest, ALineTakesItsPartsAndTheEndPointsItLeavesFree) {
  // With the setting at 1 the end points go with the line; at 0 they stay, and the test has to
  // remove them itself.
  for (int freePoints : {1, 0}) {
    SCOPED_TRACE(freePoints);
    g_settings.DeleteFreePts = freePoints;
    CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "100");
    CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "101");
    CSlopeConnection* line = connect(a, b);
    const std::vector<AcDbObjectId> parts = partsOf(line);
    const std::vector<AcDbObjectId> blocks = {a->blockId(), b->blockId()};
    // The first Enter closes the selection; the second, with nothing picked, ends the run.
    driver_->type(hash(line->lineId())).enter().enter();
    page_.OnDeletePoints();
    EXPECT_TRUE(allLive(parts, false));
    EXPECT_TRUE(model().m_connections.empty());
    if (freePoints) {
      EXPECT_TRUE(allLive(blocks, false));
      EXPECT_TRUE(model().m_points.empty());
      EXPECT_EQ(label(), "2 points and 1 lines deleted");
    } else {
      EXPECT_TRUE(allLive(blocks, true));
      ASSERT_EQ(model().m_points.size(), 2u);
      // A surviving point must not keep a link to the deleted line or to its old neighbour.
      EXPECT_TRUE(a->m_adjacent.empty() && b->m_connections.empty());
      EXPECT_EQ(label(), "0 points and 1 lines deleted");
      erasePoint(a);
      erasePoint(b);
      model().m_points.clear();
    }
  }
}

TEST_F(DeletePageTest, APointTakesItsConnectionsAndTheFarEndsLeftFree) {
  g_settings.DeleteFreePts = 1;
  CSlopePoint* centre = addPoint(AcGePoint3d(0, 0, 10), "1");
  std::vector<CSlopePoint*> ends;
  for (int i = 0; i < 3; ++i)
    ends.push_back(addPoint(AcGePoint3d(10.0 * (i + 1), 5.0 * i, 9), std::to_string(2 + i)));
  for (CSlopePoint* end : ends) connect(centre, end);
  // The last far end keeps a connection of its own.
  CSlopePoint* beyond = addPoint(AcGePoint3d(40, 40, 8), "9");
  connect(ends[2], beyond);
  driver_->type(hash(centre->blockId())).enter().enter();
  page_.OnDeletePoints();
  // The centre and points 2 and 3 go, with the centre's three lines. Point 4 is still held by its
  // line to 9, so two points and one line remain.
  EXPECT_EQ(model().m_connections.size(), 1u);
  ASSERT_EQ(model().m_points.size(), 2u);
  EXPECT_EQ(model().m_points[0], ends[2]);
  EXPECT_EQ(ends[2]->m_adjacent, std::vector<CSlopePoint*>{beyond});
  EXPECT_EQ(label(), "3 points and 3 lines deleted");
}

TEST_F(DeletePageTest, TheKeywordTakesBackTheLatestSelectionAndTheHandlerLeavesWithTheRun) {
  g_settings.DeleteFreePts = 1;
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "100");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "101");
  CSlopePoint* c = addPoint(AcGePoint3d(20, 0, 8), "102");
  CSlopeConnection* first = connect(a, b);
  CSlopeConnection* second = connect(b, c);
  // Gathered before the run, so that the check covers the parts of both lines and the three point
  // blocks.
  std::vector<AcDbObjectId> everything = partsOf(first);
  for (AcDbObjectId id : partsOf(second)) everything.push_back(id);
  for (CSlopePoint* p : {a, b, c}) everything.push_back(p->blockId());
  // Two selections, two undos (the second selection first), a third undo
  // with nothing left, then Enter.
  driver_->type(hash(first->lineId())).enter();
  driver_->type(hash(second->lineId())).enter();
  driver_->type("uNDo").type("uNDo").type("uNDo").enter();
  page_.OnDeletePoints();
  EXPECT_TRUE(allLive(everything, true));
  EXPECT_EQ(model().m_points.size(), 3u);
  EXPECT_EQ(model().m_connections.size(), 2u);
  EXPECT_EQ(b->m_adjacent.size(), 2u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Select objects or[uNDo]:"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Everything has been undone"));
  // The label counts what is gone in the end: undone deletions are taken off again.
  EXPECT_EQ(label(), "0 points and 0 lines deleted");
  // The keyword callback is installed in the editor, not in the page: left in place, it would be
  // called for later selections too.
  resbuf* (*handler)(const char*) = nullptr;
  acedSSGetKwordCallbackPtr(&handler);
  EXPECT_EQ(handler, nullptr);
}

TEST_F(DeletePageTest, ForeignAndAnnotationPicksDeleteNothingAndEscapeChangesNothing) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "100");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "101");
  CSlopeConnection* line = connect(a, b);
  // The arrow and the slope text belong to the connection, but picking them does not select it.
  driver_->type(hash(line->arrowId())).type(hash(line->slopeTextId())).enter().enter();
  page_.OnDeletePoints();
  EXPECT_TRUE(allLive(partsOf(line), true));
  EXPECT_EQ(label(), "0 points and 0 lines deleted");
  // Cancelling ends the selection with a message and leaves the line and the palette as they were.
  driver_->cancel();
  page_.OnDeletePoints();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Invalid selection set."));
  EXPECT_EQ(model().m_connections.size(), 1u);
  EXPECT_TRUE(host_.IsWindowVisible());
}

}  // namespace
}  // namespace ov::test

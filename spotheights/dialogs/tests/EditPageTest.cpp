// The EDIT page on drawings with connected spot heights: the pick of
// points to edit with its Previous keyword and highlighting, the memory of
// the last pick across deletions and rebuilt models, one height for many
// points, the chain search of Edit points in between, and the rotation and
// scaling of the point texts with the controls and settings around it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Text.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/MessageBox.h"
#include "spotheights/dialogs/PageEdit.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

// Each test queues its scripted answers on driver_ first and then triggers the page, because the
// click or pick runs to its end before it returns and consumes the queue on the way. Points are
// named to the prompts by coordinates or by entity handle. Results are read back from four places:
// the transcript (prompts, boxes, dialogs, highlighting), the model's points, the block attributes
// and g_settings. The page reads its settings when it is created, so a test that needs other
// settings changes them before openPage().
struct AttributeState {
  AcGePoint3d position;
  double rotation = 0.0;
  double height = 0.0;
};

// The palette pointer in g_settings and the remembered pick are global and outlive a test, so both
// are reset at each end. The page is not opened in SetUp, which leaves room to prepare settings
// and points.
class EditPageTest : public SlopeFixture {
 protected:
  void SetUp() override {
    SlopeFixture::SetUp();
    host_.SetTemplate("Palette", 330, 290, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(host_.Create(128));
    // Only after Create, so that the settings never point to a host without a window.
    g_settings.setPalette(&host_);
    previousEditSelection().clear();
  }
  void TearDown() override {
    previousEditSelection().clear();
    // Taken back while host_ still exists; the host is a member and dies after TearDown, when a
    // pointer left in the settings would dangle.
    g_settings.setPalette(nullptr);
    ov::destroyAllWindows();
    SlopeFixture::TearDown();
  }
  // A new page window on the palette (the settings read anew).
  void openPage() {
    // The old window has to go before the assignment below deletes the object it belongs to.
    if (page_) page_->DestroyWindow();
    page_ = std::make_unique<CPageEdit>();
    ASSERT_TRUE(page_->Create(CPageEdit::kTemplateId, &host_));
  }

  // The form in which the scripted selection names an entity, point block or connection line
  // alike.
  static std::string hash(AcDbObjectId id) { return "#" + id.handle().text(); }
  static std::string at(const CSlopePoint* p) {
    char text[100];
    // Ten significant digits bring the short coordinates of these tests back exactly, so the typed
    // place falls on the point itself.
    std::snprintf(text, sizeof text, "%.10g,%.10g,%.10g", p->position().x, p->position().y, p->position().z);
    return text;
  }
  // Handles highlighted and not unhighlighted since the transcript began.
  std::set<std::string> highlighted() const {
    // Replays the graphics lines in order. rfind with position 0 is a prefix test, so an
    // "unhighlight" line does not match the first condition; 10 and 12 are the lengths of the two
    // prefixes. Being a set, it needs one unhighlight to cancel several highlights of the same
    // handle.
    std::set<std::string> on;
    for (const std::string& line : transcript().texts(TranscriptKind::Graphics)) {
      if (line.rfind("highlight ", 0) == 0) on.insert(line.substr(10));
      if (line.rfind("unhighlight ", 0) == 0) on.erase(line.substr(12));
    }
    return on;
  }
  // The point's attributes by tag.
  static std::map<std::string, AttributeState> attributes(AcDbObjectId blockId) {
    // A block that cannot be opened gives an empty map rather than a failure, so a caller that
    // loops over the result should check its size first.
    std::map<std::string, AttributeState> found;
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, blockId, AcDb::kForRead) != Acad::eOk) return found;
    AcDbObjectIterator* it = reference->attributeIterator();
    for (; !it->done(); it->step()) {
      AcDbAttribute* a = nullptr;
      if (acdbOpenObject(a, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      found[a->tag()] = {a->position(), a->rotation(), a->height()};
      // Every object opened here is closed again, and the iterator is deleted by its caller; an
      // object left open could block the page's later write to the same block.
      a->close();
    }
    delete it;
    reference->close();
    return found;
  }
  bool enabled(int id) { return page_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // SendMessage returns after the handler has finished, including any picking or dialog it runs,
  // so the results can be checked on the next line.
  void click(int id) { page_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void check(int id, bool on) {
    // CheckDlgButton changes the mark without notifying the parent; the click that follows makes
    // the page react. The handler therefore has to read the state, not toggle it.
    page_->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    click(id);
  }
  void setText(int id, const char* text) { page_->SetDlgItemText(id, text); }

  // A - B - C in a row; D apart, joined to nothing.
  void buildRow() {
    // The order counts: OneHeightForEverySelectedPoint reads entries 0 to 2 of m_points as A, B
    // and C.
    a_ = addPoint(AcGePoint3d(0, 0, 10), "1");
    b_ = addPoint(AcGePoint3d(10, 0, 9), "2");
    c_ = addPoint(AcGePoint3d(20, 0, 8), "3");
    d_ = addPoint(AcGePoint3d(40, 0, 7), "4");
    connect(a_, b_);
    connect(b_, c_);
  }

  CDialog host_{128};
  // Declared after host_, hence destroyed before it: the child page goes before its parent.
  std::unique_ptr<CPageEdit> page_;
  // Borrowed from the model, and no longer usable once the model is cleared.
  CSlopePoint *a_ = nullptr, *b_ = nullptr, *c_ = nullptr, *d_ = nullptr;
};

// Three points finish the pick without Enter, which is why the first case queues no empty input.
// The expected lists also fix the order, that of picking.
TEST_F(EditPageTest, ThePickTakesAtMostThreePointsOnceEachAndEscapeLeavesNothing) {
  buildRow();
  openPage();
  const struct {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<const CSlopePoint*> picked;
  } cases[] = {
      {"three points end the pick", {at(a_), at(b_), at(c_)}, {a_, b_, c_}},
      {"Enter after one", {at(b_), ""}, {b_}},
      {"the same point twice counts once", {at(a_), at(a_), at(c_), ""}, {a_, c_}},
      {"Escape after two", {at(a_), at(b_), "^C"}, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Cleared for each case, as highlighted() replays the transcript from its beginning.
    transcript().clear();
    for (const std::string& input : k.inputs) {
      if (input == "^C")
        driver_->cancel();
      else
        driver_->type(input);
    }
    // pickPointsToEdit is called directly here, so the test itself has to hide the palette and
    // bring it back around it.
    hidePaletteForPicking();
    std::vector<CSlopePoint*> picked;
    // The return value and the list go together: true with points, false with none. Escape after
    // two points also empties what was already picked.
    EXPECT_EQ(page_->pickPointsToEdit(picked), !k.picked.empty());
    restorePaletteAfterPicking();
    EXPECT_EQ(std::vector<const CSlopePoint*>(picked.begin(), picked.end()), k.picked);
    if (k.picked.empty()) {
      EXPECT_TRUE(highlighted().empty());
    }
  }
  // A pick beside every point: the error box, the same prompt again.
  transcript().clear();
  // No point lies at 5,5, so the first input raises the box, IDOK closes it, and Enter ends the
  // repeated prompt with nothing picked.
  driver_->type("5,5,0").box(IDOK).enter();
  hidePaletteForPicking();
  std::vector<CSlopePoint*> picked;
  EXPECT_FALSE(page_->pickPointsToEdit(picked));
  restorePaletteAfterPicking();
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Invalid point."));
  int prompts = 0;
  for (const std::string& prompt : transcript().texts(TranscriptKind::Prompt))
    if (prompt.find("Previous; select point(s):") != std::string::npos) ++prompts;
  // One prompt before the bad pick and one after it; a pick that gave up at the error would show
  // one only.
  EXPECT_EQ(prompts, 2);
}

// The order of the cases matters: the three points of the second case are the previous pick that
// the last two reuse. They also show that a pick is remembered although its value dialog was
// cancelled.
TEST_F(EditPageTest, TheValueDialogOpensWithTheTemplateOfThePointCount) {
  buildRow();
  openPage();
  const struct {
    const char* name;
    std::vector<std::string> inputs;
    int button;
    const char* dialog;
  } cases[] = {
      {"one point and Enter", {at(b_), ""}, CPageEdit::kPickToEdit, "open dialog 3015"},
      {"three points", {at(a_), at(b_), at(c_)}, CPageEdit::kPickToEdit, "open dialog 3003"},
      {"the previous pick again", {}, CPageEdit::kEditPrevious, "open dialog 3003"},
      {"Previous at the prompt", {"p"}, CPageEdit::kPickToEdit, "open dialog 3003"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    transcript().clear();
    for (const std::string& input : k.inputs) driver_->type(input);
    // Queued before the click, since the value dialog opens and closes inside it.
    driver_->click("Cancel");
    click(k.button);
    EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, k.dialog)) << transcript().dump();
    EXPECT_TRUE(highlighted().empty());
    EXPECT_TRUE(host_.IsWindowVisible());
  }
}

TEST_F(EditPageTest, PreviousGivesTheLastPickByItsBlocksAfterDeletionsAndRebuilds) {
  buildRow();
  openPage();
  // Nothing picked yet: the keyword gives nothing.
  driver_->type("p");
  hidePaletteForPicking();
  std::vector<CSlopePoint*> picked;
  EXPECT_FALSE(page_->pickPointsToEdit(picked));
  restorePaletteAfterPicking();

  // The order C, A, D differs from the order in the model, so the check below can tell which of
  // the two the keyword follows.
  previousEditSelection().remember({c_, a_, d_});
  // Ids are copied now because the point records end with the model, while the blocks stay.
  const AcDbObjectId aId = a_->blockId(), cId = c_->blockId(), dId = d_->blockId();
  // The model is rebuilt from the drawing (as after an undo): new records,
  // the same blocks; then D is erased and leaves the model.
  ASSERT_TRUE(model().writeModelXData());
  model().clear();
  ASSERT_TRUE(model().rebuildModel());
  CSlopePoint* d = model().findPointByBlockId(dId);
  ASSERT_NE(d, nullptr);
  // The block id is read from the record, so the entity is erased before the record is destroyed.
  eraseEntity(d->blockId());
  model().destroyPoint(d);

  driver_->type(at(model().findPointByBlockId(aId))).type("P");
  hidePaletteForPicking();
  picked.clear();
  EXPECT_TRUE(page_->pickPointsToEdit(picked));
  restorePaletteAfterPicking();
  // Remembered were C, A, D and D is gone, which leaves C, A. A was typed first and still comes
  // second: the keyword replaces the points picked so far instead of adding to them.
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0]->blockId(), cId);
  EXPECT_EQ(picked[1]->blockId(), aId);
  // What the keyword cut short is no longer highlighted.
  EXPECT_EQ(highlighted().count(aId.handle().text()), 0u);
}

TEST_F(EditPageTest, OneHeightForEverySelectedPointAndTheKeywordAddsThePreviousPick) {
  buildRow();
  openPage();
  // Copied before the edit, to prove that x and y stay when the height changes.
  const AcGePoint3d plan[] = {a_->position(), b_->position(), c_->position()};
  const AcDbObjectId line = findConnectionTo(a_, b_)->lineId();
  previousEditSelection().remember({c_});
  setText(CPageEdit::kNewHeight, "12.5");
  // The connection line among the selected entities must be passed over, and "prev" adds C to A
  // and B.
  driver_->type(hash(a_->blockId())).type(hash(line)).type(hash(b_->blockId())).type("prev").enter();
  click(CPageEdit::kPickToInsertHeight);
  for (int i = 0; i < 3; ++i) {
    CSlopePoint* p = model().m_points[static_cast<std::size_t>(i)];
    EXPECT_TRUE(p->position().isEqualTo(AcGePoint3d(plan[i].x, plan[i].y, 12.5))) << i << " " << at(p);
  }
  // D was neither selected nor remembered, so it keeps its height.
  EXPECT_DOUBLE_EQ(d_->position().z, 7.0);
  EXPECT_DOUBLE_EQ(g_settings.NewHeight, 12.5);
  // The new blocks of the picked point are remembered in its place.
  const auto remembered = previousEditSelection().resolve(&model());
  // Only C: the selection of A and B for a height does not become the remembered pick.
  ASSERT_EQ(remembered.size(), 1u);
  EXPECT_EQ(remembered[0], c_);
  EXPECT_TRUE(host_.IsWindowVisible());
}

TEST_F(EditPageTest, PointsNoChainJoinsAreRefusedAndPickedAgain) {
  buildRow();
  openPage();
  // D has no connection, so the search from A fails after the second point; the box is closed, and
  // the cancel answers the prompt that starts over.
  driver_->type(at(a_)).type(at(d_)).box(IDOK);
  driver_->cancel();
  click(CPageEdit::kPickBetween);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox,
                                    "The selected points don't have connections between each other."));
  const auto prompts = transcript().texts(TranscriptKind::Prompt);
  // Prompts 0 and 1 asked for the two points, so index 2 is the first question after the refusal.
  ASSERT_GE(prompts.size(), 3u);
  EXPECT_NE(prompts[2].find("Select first point: "), std::string::npos);
  EXPECT_TRUE(highlighted().empty());
  EXPECT_TRUE(host_.IsWindowVisible());
}

TEST_F(EditPageTest, TheControlsOfTheAnnotationGroupFollowTheBoxes) {
  const struct { int angle, scale; } settings[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& s : settings) {
    SCOPED_TRACE(testing::Message() << s.angle << s.scale);
    g_settings.ChgAngle = s.angle;
    g_settings.ChgScale = s.scale;
    g_settings.Plus = 1;
    openPage();
    for (int id : {CPageEdit::kAngle, CPageEdit::kPickAngle, CPageEdit::kPlusCheck, CPageEdit::kPlus90})
      EXPECT_EQ(enabled(id), s.angle == 1) << id;
    EXPECT_EQ(enabled(CPageEdit::kScale), s.scale == 1);
    EXPECT_EQ(enabled(CPageEdit::kPickAnnotations), s.angle + s.scale > 0);
    // Plus = 1 marks the 180 button. It says nothing of the Plus box, which opens unticked here.
    EXPECT_EQ(page_->IsDlgButtonChecked(CPageEdit::kPlus180), BST_CHECKED);
    EXPECT_EQ(page_->IsDlgButtonChecked(CPageEdit::kPlusCheck), BST_UNCHECKED);
  }
  // Angle on: the radio buttons follow the Plus box; both boxes off: no run.
  check(CPageEdit::kPlusCheck, false);
  EXPECT_FALSE(enabled(CPageEdit::kPlus270));
  check(CPageEdit::kPlusCheck, true);
  EXPECT_TRUE(enabled(CPageEdit::kPlus270));
  // The Plus box keeps its tick, but without Angle its buttons are closed too. Scale is still on,
  // which keeps the run button open.
  check(CPageEdit::kAngleCheck, false);
  EXPECT_FALSE(enabled(CPageEdit::kPlus270));
  EXPECT_FALSE(enabled(CPageEdit::kAngle));
  EXPECT_TRUE(enabled(CPageEdit::kPickAnnotations));
  check(CPageEdit::kScaleCheck, false);
  EXPECT_FALSE(enabled(CPageEdit::kPickAnnotations));
  EXPECT_FALSE(enabled(CPageEdit::kScale));
  // Plus was still ticked, so the buttons return without another click on it.
  check(CPageEdit::kAngleCheck, true);
  EXPECT_TRUE(enabled(CPageEdit::kPlus270));
  EXPECT_TRUE(enabled(CPageEdit::kPickAnnotations));
  // An angle picked in the drawing lands in the edit in degrees.
  driver_->type("45");
  click(CPageEdit::kPickAngle);
  CString text;
  page_->GetDlgItemText(CPageEdit::kAngle, text);
  EXPECT_EQ(std::string(text.GetString()), "45.00");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Select angle:"));
}

TEST_F(EditPageTest, TextsTurnToTheAbsoluteAngleAboutTheInsertionAndScaleInRange) {
  const double pi = std::acos(-1.0);
  // The factor cases stand on both sides of the limit: 100 still applies, while 150 and 0.005
  // leave the heights at factor 1. A turnedTo of -1 is not read, as the Angle box is off there.
  const struct {
    const char* name;
    bool angle, scale, plus;
    const char* degrees;
    const char* factor;
    double turnedTo;  // degrees, with the Angle box
    double heightFactor;
  } cases[] = {
      {"scale 2 only", false, true, false, "30", "2", -1, 2.0},
      {"factor 150 is out", false, true, false, "0", "150", -1, 1.0},
      {"factor 0.005 is out", false, true, false, "0", "0.005", -1, 1.0},
      {"factor 100 is in", false, true, false, "0", "100", -1, 100.0},
      {"30 plus line + 90", true, false, true, "30", "2", 120, 1.0},
      {"both", true, true, false, "-45", "0.5", -45, 0.5},
  };
  double x = 0.0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case gets its own pair of points, 30 apart along x, and names built from x, so no case
    // meets the blocks of another.
    x += 30.0;
    const AcGePoint3d base(x, 4, 10);
    CSlopePoint* p = addPoint(base, "7" + std::to_string(x));
    CSlopePoint* q = addPoint(base + AcGeVector3d(10, 0, -1), "8" + std::to_string(x));
    const AcDbObjectId line = connect(p, q)->lineId();
    const auto before = attributes(p->blockId());
    // Height and name. This also stops an empty map from letting the loop below pass without
    // checking anything.
    ASSERT_EQ(before.size(), 2u);
    g_settings.ChgAngle = g_settings.ChgScale = 1;
    // Plus = 0 stands for the 90 button. The line runs along x at 0 degrees, so the Plus case
    // gives 30 + 0 + 90 = 120.
    g_settings.Plus = 0;
    openPage();
    check(CPageEdit::kAngleCheck, k.angle);
    check(CPageEdit::kScaleCheck, k.scale);
    check(CPageEdit::kPlusCheck, k.plus);
    setText(CPageEdit::kAngle, k.degrees);
    setText(CPageEdit::kScale, k.factor);
    driver_->type(hash(p->blockId())).type(hash(line)).enter();
    click(CPageEdit::kPickAnnotations);
    const auto after = attributes(p->blockId());
    for (const auto& [tag, was] : before) {
      SCOPED_TRACE(tag);
      const AttributeState& now = after.at(tag);
      EXPECT_NEAR(now.height, was.height * k.heightFactor, 1e-12);
      if (!k.angle) {
        // With Angle off the typed degrees have no effect: the first case types 30 and its texts
        // stay as they were.
        EXPECT_TRUE(now.position.isEqualTo(was.position));
        EXPECT_DOUBLE_EQ(now.rotation, was.rotation);
        continue;
      }
      const double turned = k.turnedTo * pi / 180.0;
      EXPECT_NEAR(now.rotation, turned, 1e-12);
      // The offset from the insertion point turns by the difference.
      AcGeVector3d offset = was.position - base;
      // The angle is absolute, so the text moves only by what is missing: from 10 degrees to 30
      // the offset would turn by 20.
      offset.rotateBy(turned - was.rotation, AcGeVector3d::kZAxis);
      EXPECT_TRUE(now.position.isEqualTo(base + offset));
    }
    // The typed values are stored, not the corrected ones.
    EXPECT_EQ(g_settings.ChgAngle, k.angle ? 1 : 0);
    EXPECT_EQ(g_settings.ChgScale, k.scale ? 1 : 0);
    EXPECT_DOUBLE_EQ(g_settings.PtAnntAngle, std::stod(k.degrees));
    // In the second case 150 is kept in the settings although the texts were left at factor 1.
    EXPECT_DOUBLE_EQ(g_settings.PtAnntScale, std::stod(k.factor));
    EXPECT_EQ(g_settings.Plus, 0);
  }
}

TEST_F(EditPageTest, KeptTextPositionsGoIntoThePointAndSurviveANewBlock) {
  g_settings.KeepTextPos = 1;
  CSlopePoint* p = addPoint(AcGePoint3d(0, 0, 10), "7");
  CSlopePoint* q = addPoint(AcGePoint3d(10, 0, 9), "8");
  connect(p, q);
  g_settings.ChgAngle = 1;
  g_settings.ChgScale = 0;
  openPage();
  setText(CPageEdit::kAngle, "90");
  driver_->type(hash(p->blockId())).enter();
  click(CPageEdit::kPickAnnotations);
  const auto turned = attributes(p->blockId());
  EXPECT_TRUE(p->m_keepNamePos && p->m_keepHeightPos);
  // Index 0 is the height text and index 1 the name text.
  EXPECT_TRUE(p->textPosition(0).isEqualTo(turned.at("height").position));
  EXPECT_TRUE(p->textPosition(1).isEqualTo(turned.at("name").position));
  // A new height inserts the block anew: the texts stay turned.
  setText(CPageEdit::kNewHeight, "11");
  driver_->type(hash(p->blockId())).enter();
  click(CPageEdit::kPickToInsertHeight);
  // The id is read from the point again, as the new height has replaced the block that "turned"
  // was taken from.
  const auto again = attributes(p->blockId());
  for (const char* tag : {"height", "name"}) {
    EXPECT_NEAR(again.at(tag).rotation, std::acos(-1.0) / 2, 1e-12) << tag;
    EXPECT_TRUE(again.at(tag).position.isEqualTo(turned.at(tag).position)) << tag;
  }
}

}  // namespace
}  // namespace ov::test

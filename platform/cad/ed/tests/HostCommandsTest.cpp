/*
 * Runs host commands the way a program does, through acedCommand, and in a few places the way a
 * user does, through runHostCommandInteractively. It then checks what they left in the drawing,
 * the system variables, the transcript and the command reactor. A command takes its answers from
 * the argument list, which RTNONE ends, or from the scripted driver where the list holds PAUSE or
 * the command is typed. Every test starts on a new document made by the fixture, because the
 * editor, the document manager and the transcript are shared by the whole process. Objects handed
 * out by openAll stay open until closeAll, so a test that goes on to change them closes them
 * first.
 */
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Ucs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/View.h"

namespace ov {
namespace {

// Keeps the command events in the order they arrive, as "start", "end" or "cancel" followed by the
// command name. The name is logged without its prefix: running "_3DPOLY" gives "start 3DPOLY".
// Each entry is built as a new string, so the log does not depend on the lifetime of the pointer
// passed in.
class Reactor : public AcEditorReactor {
 public:
  std::vector<std::string> log;
  void commandWillStart(const char* c) override { log.push_back(std::string("start ") + c); }
  void commandEnded(const char* c) override { log.push_back(std::string("end ") + c); }
  void commandCancelled(const char* c) override { log.push_back(std::string("cancel ") + c); }
};

class HostCommandsTest : public ::testing::Test {
 protected:
  // The order matters: commands are registered before one can run, old documents go before the new
  // one is made, and db is read from the document just created. The reactor is added last, so its
  // log holds only what the test itself causes.
  void SetUp() override {
    registerStandardHostCommands();
    acDocManager->ovCloseAll();
    doc = acDocManager->ovNewDocument("Test.dwg");
    db = doc->database();
    transcript().clear();
    CommandLineInput::instance().clearPending();
    acedEditor->addReactor(&reactor);
  }
  void TearDown() override {
    // The reactor is a member of the fixture, so the editor must let go of it before the fixture
    // is destroyed. Removing it first also means the cancel below is not logged.
    acedEditor->removeReactor(&reactor);
    // A test can end with a command still waiting, for instance when an ASSERT returns early.
    // Cancelling it while its document is still open keeps it from taking the next test's input.
    cancelActiveHostCommand();
    CommandLineInput::instance().clearPending();
    acDocManager->ovCloseAll();
  }

  // Appends straight to model space without a command, so the reactor log stays empty. The
  // returned id remains usable after the line is closed. The checks are EXPECT because the fatal
  // ASSERT forms can only be used in functions that return void.
  AcDbObjectId addLine(double x0, double y0, double x1, double y1) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    // Once appended, the line belongs to the database: it is closed here, not deleted.
    line->close();
    ms->close();
    return id;
  }

  // Returns the model space entities of class T, in database order and open for read. Opening an
  // object as a class it does not have fails, so the status check is also the filter: T = AcDbLine
  // skips circles, while T = AcDbEntity takes both. The caller must close the results before a
  // command needs to write to them.
  template <class T>
  std::vector<T*> openAll() {
    std::vector<T*> out;
    for (const AcDbObjectId& id : db->ovEntitiesOf(db->modelSpaceId())) {
      // The id list can still hold erased entities, which must not count as drawn.
      if (id.isErased()) continue;
      T* obj = nullptr;
      if (acdbOpenObject(obj, id, AcDb::kForRead) == Acad::eOk) out.push_back(obj);
    }
    return out;
  }
  template <class T>
  void closeAll(std::vector<T*>& objs) {
    for (T* o : objs) o->close();
  }

  // Plays the user. Answers are queued ahead and taken in order, so pending() being 0 at the end
  // shows that the commands asked for no fewer answers than were given.
  ScopedScriptedDriver d;
  AcApDocument* doc = nullptr;
  AcDbDatabase* db = nullptr;
  Reactor reactor;
};

TEST_F(HostCommandsTest, CommandWaitsForMoreInputAcrossCalls) {
  const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 5};
  // The list runs out while 3DPOLY still wants points. That is no error: the call returns RTNORM
  // and the command stays active, to be continued by the next acedCommand.
  ASSERT_EQ(acedCommand(RTSTR, "_3DPOLY", RT3DPOINT, p1, RT3DPOINT, p2, RTNONE), RTNORM);
  EXPECT_EQ(activeHostCommand(), "3DPOLY");
  EXPECT_EQ(hostvars::text("CMDNAMES"), "3DPOLY");
  EXPECT_TRUE(openAll<AcDb3dPolyline>().empty());  // nothing drawn yet
  // The user gives the next point at a pause, then Enter ends the command.
  d->type("10,10,5");
  ASSERT_EQ(acedCommand(RTSTR, PAUSE, RTSTR, "", RTNONE), RTNORM);
  EXPECT_EQ(activeHostCommand(), "");
  EXPECT_EQ(hostvars::text("CMDNAMES"), "");
  auto polys = openAll<AcDb3dPolyline>();
  ASSERT_EQ(polys.size(), 1u);
  closeAll(polys);
  // One start and one end, although the command was spread over two calls.
  EXPECT_EQ(reactor.log, (std::vector<std::string>{"start 3DPOLY", "end 3DPOLY"}));
  // The pause showed its prompt; the user's answer was taken once.
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Specify endpoint of line"));
  EXPECT_EQ(d->pending(), 0u);
}

TEST_F(HostCommandsTest, DraftingSettingsSetTheObjectSnapsOnOkOnly) {
  // Starts from a value that differs from both dialog answers, so the change to 515 can only come
  // from OK.
  hostvars::setInteger("OSMODE", 32);
  // The field value and the button are queued before the command runs, because the dialog reads
  // them while acedCommand is still executing.
  d->set("osmode", "515").click("OK");
  ASSERT_EQ(acedCommand(RTSTR, "_.+DSETTINGS", RTSHORT, 2, RTNONE), RTNORM);
  EXPECT_EQ(hostvars::integer("OSMODE", 0), 515);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "Drafting Settings opened on tab 2"));
  // Cancel ends the command as cancelled and keeps the modes.
  d->set("osmode", "1").click("Cancel");
  EXPECT_EQ(acedCommand(RTSTR, "_.+DSETTINGS", RTSHORT, 2, RTNONE), RTCAN);
  // Had Cancel stored the field, this would be 1.
  EXPECT_EQ(hostvars::integer("OSMODE", 0), 515);
  EXPECT_EQ(d->pending(), 0u);
}

TEST_F(HostCommandsTest, CircleWithAPauseAndThreePoints) {
  const double c[3] = {5, 5, 0};
  d->type("2.5");
  ASSERT_EQ(acedCommand(RTSTR, "_.CIRCLE", RT3DPOINT, c, RTSTR, PAUSE, RTNONE), RTNORM);
  // RTPOINT arguments have two coordinates, so these arrays need no z, unlike the RT3DPOINT centre
  // above.
  const double a[2] = {0, 0}, b[2] = {2, 0}, e[2] = {1, 1};
  ASSERT_EQ(acedCommand(RTSTR, "_CIRCLE", RTSTR, "_3P", RTPOINT, a, RTPOINT, b, RTPOINT, e, RTNONE), RTNORM);
  auto circles = openAll<AcDbCircle>();
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_DOUBLE_EQ(circles[0]->radius(), 2.5);
  // The points (0,0), (2,0) and (1,1) all lie at distance 1 from (1,0), which gives the centre and
  // the radius. These values are computed, hence the tolerance, while the typed 2.5 is compared
  // directly.
  EXPECT_NEAR(circles[1]->center().x, 1, 1e-12);
  EXPECT_NEAR(circles[1]->center().y, 0, 1e-12);
  EXPECT_NEAR(circles[1]->radius(), 1, 1e-12);
  closeAll(circles);
}

TEST_F(HostCommandsTest, EscapeAtAPauseCancelsTheCommand) {
  const double c[3] = {5, 5, 0};
  // "^C" in the script stands for Escape. The centre has already been given by then, so the test
  // shows that a half-answered command leaves no circle behind.
  d->type("^C");
  EXPECT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTSTR, PAUSE, RTNONE), RTCAN);
  EXPECT_EQ(activeHostCommand(), "");
  EXPECT_TRUE(openAll<AcDbCircle>().empty());
  EXPECT_EQ(reactor.log.back(), "cancel CIRCLE");
}

TEST_F(HostCommandsTest, MoveCopyRotateAndEraseSelectedObjects) {
  const AcDbObjectId line = addLine(0, 0, 10, 0);
  ads_name name;
  db::idToName(line, name);
  const double base[3] = {0, 0, 0}, to[3] = {0, 5, 0};
  // The empty string after the entity is the Enter that ends object selection. Without it the base
  // point would be taken as an answer to the selection prompt.
  ASSERT_EQ(acedCommand(RTSTR, "_.MOVE", RTENAME, name, RTSTR, "", RT3DPOINT, base, RT3DPOINT, to, RTNONE),
            RTNORM);
  // An object can also be named by "#" and its handle. The last empty string ends the prompt for
  // further copies.
  ASSERT_EQ(acedCommand(RTSTR, "_COPY", RTSTR, ("#" + line.handle().text()).c_str(), RTSTR, "", RT3DPOINT,
                        base, RT3DPOINT, to, RTSTR, "", RTNONE),
            RTNORM);
  // The angle is given in degrees. The line is at (0,5) to (10,5) by now, and a quarter turn takes
  // (x,y) to (-y,x), so it ends at (-5,0) to (-5,10).
  ASSERT_EQ(acedCommand(RTSTR, "_ROTATE", RTENAME, name, RTSTR, "", RT3DPOINT, base, RTREAL, 90.0, RTNONE),
            RTNORM);
  auto lines = openAll<AcDbLine>();
  ASSERT_EQ(lines.size(), 2u);
  // Moved up 5 and turned a quarter about the origin: from (-5,0) to (-5,10).
  EXPECT_NEAR(lines[0]->startPoint().x, -5, 1e-9);
  EXPECT_NEAR(lines[0]->endPoint().y, 10, 1e-9);
  // The copy stayed where it was copied to: 5 above the moved line.
  EXPECT_NEAR(lines[1]->startPoint().y, 10, 1e-9);
  // ERASE has to open the lines for write, which it cannot do while they are held open for read
  // here.
  closeAll(lines);
  // "L" selects the last object drawn, which is the copy, and the empty string ends the selection.
  // One line remains.
  ASSERT_EQ(acedCommand(RTSTR, "ERASE", RTSTR, "L", RTSTR, "", RTNONE), RTNORM);
  EXPECT_EQ(openAll<AcDbLine>().size(), 1u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "ERASE 1 object"));
}

// A vertex, an attribute or a sequence end is part of its polyline or block
// reference: naming one by its handle or its entity name selects the whole
// entity, so ERASE never takes a single vertex out of a polyline.
TEST_F(HostCommandsTest, NamingAPartOfAnEntitySelectsTheEntity) {
  // Builds one entity of each kind that owns parts: a 2D polyline, a 3D polyline and a reference
  // to block MARK with an attribute. The block must be in the table first, since the reference
  // needs its id.
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName("MARK");
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, block), Acad::eOk);
  block->close();
  table->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  const AcGePoint3dArray points{AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)};
  AcDbObjectId flat, spatial, insert;
  auto* flatLine = new AcDb2dPolyline(AcDb::k2dSimplePoly, points);
  ASSERT_EQ(ms->appendAcDbEntity(flat, flatLine), Acad::eOk);
  flatLine->close();
  auto* spatialLine = new AcDb3dPolyline(AcDb::k3dSimplePoly, points);
  ASSERT_EQ(ms->appendAcDbEntity(spatial, spatialLine), Acad::eOk);
  spatialLine->close();
  auto* ref = new AcDbBlockReference(AcGePoint3d(50, 50, 0), blockId);
  ASSERT_EQ(ms->appendAcDbEntity(insert, ref), Acad::eOk);
  auto* att = new AcDbAttribute();
  att->setTag("TAG");
  att->setTextString("value");
  // The attribute is appended to the reference after the reference itself has joined model space,
  // and so becomes a part of it instead of an entity of its own.
  ASSERT_EQ(ref->appendAttribute(att), Acad::eOk);
  ref->close();
  ms->close();
  // The second vertex of each polyline, its sequence end, the attribute.
  auto partsOf = [&](AcDbObjectId owner) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, owner, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray parts;
    // A cast gives null for another class, so only the branch that fits the owner fills the list.
    // Index 1 is the second vertex, and seqend is the end marker kept beside the vertex ids.
    if (auto* p2 = AcDb2dPolyline::cast(e)) parts = {p2->ovComplex().ids[1], p2->ovComplex().seqend};
    if (auto* p3 = AcDb3dPolyline::cast(e)) parts = {p3->ovComplex().ids[1], p3->ovComplex().seqend};
    if (auto* br = AcDbBlockReference::cast(e)) parts = {br->ovComplex().ids[0]};
    // Only ids leave this function. The owner is closed because ERASE and UNDO must be able to
    // write to it.
    e->close();
    return parts;
  };
  struct Case {
    const char* what;
    AcDbObjectId owner;
    AcDbObjectId part;
    bool byName;
  };
  std::vector<Case> cases;
  // Two parts for each polyline and one for the reference make 5, and each is named both by handle
  // and by entity name, which gives the 10 cases checked below.
  for (const AcDbObjectId owner : {flat, spatial, insert})
    for (const AcDbObjectId& part : partsOf(owner))
      for (const bool byName : {false, true})
        cases.push_back({owner.objectClass()->name(), owner, part, byName});
  ASSERT_EQ(cases.size(), 10u);
  for (const Case& c : cases) {
    // A null part would make the ERASE below meaningless, so the test stops here and names the
    // class concerned.
    ASSERT_FALSE(c.part.isNull()) << c.what;
    ads_name name;
    db::idToName(c.part, name);
    const std::string handle = "#" + c.part.handle().text();
    const int status = c.byName ? acedCommand(RTSTR, "ERASE", RTENAME, name, RTSTR, "", RTNONE)
                                : acedCommand(RTSTR, "ERASE", RTSTR, handle.c_str(), RTSTR, "", RTNONE);
    ASSERT_EQ(status, RTNORM) << c.what << " " << handle;
    EXPECT_TRUE(c.owner.isErased()) << c.what << " " << handle << " by name " << c.byName;
    // Taken back, the entity has every part again, and the next case starts
    // from the whole drawing.
    ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "1", RTNONE), RTNORM);
    EXPECT_FALSE(c.owner.isErased()) << c.what;
    // The parts are read again from the restored owner, which shows that its own list is whole and
    // not just that the old ids are alive.
    EXPECT_EQ(partsOf(c.owner).size(), c.owner == insert ? 1u : 2u) << c.what;
    EXPECT_EQ(c.part.isErased(), false) << c.what;
  }
}

TEST_F(HostCommandsTest, AProgramsCopyEndsAfterItsSecondPoint) {
  const AcDbObjectId line = addLine(0, 0, 10, 0);
  ads_name name, set;
  db::idToName(line, name);
  // A null set as the second argument makes a new selection set holding just this line.
  ASSERT_EQ(acedSSAdd(name, nullptr, set), RTNORM);
  const double base[3] = {0, 0, 0};
  // The list has no closing Enter after the second point, unlike the COPY by handle in the test
  // above, so the command must end by itself. Base and target are the same point, which puts the
  // copy exactly on the original.
  ASSERT_EQ(acedCommand(RTSTR, "_copy", RTPICKS, set, RTSTR, "", RT3DPOINT, base, RT3DPOINT, base, RTNONE),
            RTNORM);
  // The set is a resource of the editor and stays allocated until it is freed.
  acedSSFree(set);
  EXPECT_EQ(activeHostCommand(), "") << "no prompt for more copies is left waiting";
  auto lines = openAll<AcDbLine>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->startPoint(), lines[0]->startPoint());
  EXPECT_EQ(lines[1]->endPoint(), lines[0]->endPoint());
  closeAll(lines);
}

TEST_F(HostCommandsTest, DrawOrderMovesObjectsBackFrontUnderAndAbove) {
  const AcDbObjectId a = addLine(0, 0, 1, 0), b = addLine(0, 1, 1, 1), c = addLine(0, 2, 1, 2);
  // Lists the ids from the bottom of the drawing to the top. The sort table is closed again before
  // returning, so the next DRAWORDER can write to it.
  const auto order = [&] {
    AcDbSortentsTable* table = nullptr;
    EXPECT_EQ(ovGetSortentsTable(db->modelSpaceId(), table, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray ids;
    table->getFullDrawOrder(ids);
    table->close();
    return ids;
  };
  ads_name name;
  db::idToName(c, name);
  // The host's own answer with its underscore: "_b" puts the last line at the bottom.
  ASSERT_EQ(acedCommand(RTSTR, "_.DRAWORDER", RTENAME, name, RTSTR, "", RTSTR, "_b", RTNONE), RTNORM);
  EXPECT_EQ(order(), (AcDbObjectIdArray{c, a, b}));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "DRAWORDER 1 object Back"));
  ASSERT_EQ(acedCommand(RTSTR, "_.DRAWORDER", RTENAME, name, RTSTR, "", RTSTR, "_f", RTNONE), RTNORM);
  // Front lifts c from the bottom above a and b, which gives the order of creation again.
  EXPECT_EQ(order(), (AcDbObjectIdArray{a, b, c}));
  ads_name first;
  db::idToName(a, first);
  ASSERT_EQ(acedCommand(RTSTR, "_.DRAWORDER", RTENAME, name, RTSTR, "", RTSTR, "_u", RTENAME, first, RTSTR,
                        "", RTNONE),
            RTNORM);
  // "_u" asks for a second selection, the reference objects, with its own Enter. Placing c
  // directly under a, the lowest object, makes it the lowest.
  EXPECT_EQ(order(), (AcDbObjectIdArray{c, a, b}));
  ASSERT_EQ(acedCommand(RTSTR, "DRAWORDER", RTENAME, name, RTSTR, "", RTSTR, "", RTNONE), RTNORM)
      << "Enter is Back";
  EXPECT_EQ(order(), (AcDbObjectIdArray{c, a, b}));
}

// Points at the prompts are in the current user system: with its x axis to
// the left, a move 5 along x goes 5 to the left in the world.
TEST_F(HostCommandsTest, MoveTakesItsPointsInTheUserSystem) {
  const AcDbObjectId line = addLine(0, 0, 10, 0);
  ads_name name;
  db::idToName(line, name);
  AcGeMatrix3d ucs;
  // The z axis is the cross product of the other two: (-1,0,0) x (0,1,0) = (0,0,-1). This keeps
  // the system right-handed although x is reversed.
  ucs.setCoordSystem(AcGePoint3d(100, 0, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 1, 0),
                     AcGeVector3d(0, 0, -1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  // In the world the base becomes (100,0) and the target (95,2). Their difference is (-5,2), so
  // the origin at 100 drops out and only the axes matter for the move.
  const double base[3] = {0, 0, 0}, to[3] = {5, 2, 0};
  ASSERT_EQ(acedCommand(RTSTR, "_.MOVE", RTENAME, name, RTSTR, "", RT3DPOINT, base, RT3DPOINT, to, RTNONE),
            RTNORM);
  acedRestorePreviousUCS();
  auto lines = openAll<AcDbLine>();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->startPoint().x, -5, 1e-9);
  EXPECT_NEAR(lines[0]->startPoint().y, 2, 1e-9);
  closeAll(lines);
}

TEST_F(HostCommandsTest, LayerMakeSetAndStates) {
  // One call answers a chain of options: make Walls and set it current, create A and B from a
  // comma list, freeze A, give B colour 1. The last empty string leaves the option prompt and ends
  // the command.
  ASSERT_EQ(acedCommand(RTSTR, "-LAYER", RTSTR, "_M", RTSTR, "Walls", RTSTR, "_N", RTSTR, "A,B", RTSTR, "_F",
                        RTSTR, "A", RTSTR, "_C", RTSTR, "1", RTSTR, "B", RTSTR, "", RTNONE),
            RTNORM);
  EXPECT_EQ(currentSysVars().value("CLAYER")->text, "Walls");
  AcDbLayerTableRecord* a = nullptr;
  ASSERT_EQ(acdbOpenObject(a, db->ovRecordId(db->layerTableId(), "A"), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(a->isFrozen());
  a->close();
  AcDbLayerTableRecord* b = nullptr;
  ASSERT_EQ(acdbOpenObject(b, db->ovRecordId(db->layerTableId(), "B"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(b->color().colorIndex(), 1);
  b->close();
  // Set refuses a layer that does not exist and asks again.
  ASSERT_EQ(acedCommand(RTSTR, "LAYER", RTSTR, "S", RTSTR, "Nope", RTNONE), RTNORM);
  // The refused name leaves the command at its prompt, which is why the call still returned RTNORM
  // and the command has to be cancelled afterwards.
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Cannot find layer \"Nope\""));
  cancelActiveHostCommand();
}

TEST_F(HostCommandsTest, ZoomAndPanMoveTheView) {
  addLine(0, 0, 100, 50);
  ASSERT_EQ(acedCommand(RTSTR, "_ZOOM", RTSTR, "_E", RTNONE), RTNORM);
  EXPECT_DOUBLE_EQ(hostvars::point("VIEWCTR").x, 50);
  EXPECT_DOUBLE_EQ(hostvars::point("VIEWCTR").y, 25);
  // In a 1600 by 900 view, showing a width of 100 takes a height of 56.25, more than the 50 the
  // line needs.
  EXPECT_DOUBLE_EQ(hostvars::real("VIEWSIZE", 0), 100 * 900.0 / 1600.0);  // the width governs
  const double a[3] = {0, 0, 0}, b[3] = {10, 10, 0};
  ASSERT_EQ(acedCommand(RTSTR, "_.zoom", RTSTR, "_w", RT3DPOINT, a, RT3DPOINT, b, RTNONE), RTNORM);
  // For the 10 by 10 window the height governs, because a width of 10 would take a height of only
  // 5.625.
  EXPECT_DOUBLE_EQ(hostvars::real("VIEWSIZE", 0), 10);
  ASSERT_EQ(acedCommand(RTSTR, "_zoom", RTSTR, "_c", RT3DPOINT, b, RTREAL, 100.0, RTNONE), RTNORM);
  EXPECT_DOUBLE_EQ(hostvars::real("VIEWSIZE", 0), 100);
  ASSERT_EQ(acedCommand(RTSTR, "_pan", RT3DPOINT, a, RT3DPOINT, b, RTNONE), RTNORM);
  // Panning by (10,10) shifts the drawing that way, so the view centre moves the opposite way,
  // from 10 to 0.
  EXPECT_DOUBLE_EQ(hostvars::point("VIEWCTR").x, 0);
  ASSERT_EQ(acedCommand(RTSTR, "_zoom", RTSTR, "_p", RTNONE), RTNORM);
  // Previous restores the view from before the pan, centred on x = 10.
  EXPECT_DOUBLE_EQ(hostvars::point("VIEWCTR").x, 10);
  // A stored view made current.
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(7, 8));
  view.setHeight(40);
  view.setWidth(10);
  ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
  EXPECT_DOUBLE_EQ(hostvars::point("VIEWCTR").y, 8);
  // The stored height is taken as it is, even though the stored width of 10 is much narrower than
  // the window's proportions.
  EXPECT_DOUBLE_EQ(hostvars::real("VIEWSIZE", 0), 40);
}

TEST_F(HostCommandsTest, UndoBackTakesTheDrawingBackToTheMark) {
  addLine(0, 0, 1, 0);
  // The line exists before the mark, while the circle and the ERASE come after it. Back must
  // therefore undo both commands and leave the line alone.
  ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "_M", RTNONE), RTNORM);
  const double c[3] = {0, 0, 0};
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTREAL, 3.0, RTNONE), RTNORM);
  // ALL takes the line as well as the circle, so the line found at the end has been restored by
  // the undo.
  ASSERT_EQ(acedCommand(RTSTR, "ERASE", RTSTR, "ALL", RTSTR, "", RTNONE), RTNORM);
  EXPECT_TRUE(openAll<AcDbEntity>().empty());
  ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "_Back", RTNONE), RTNORM);
  auto back = openAll<AcDbEntity>();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(AcDbLine::cast(back[0]));
  closeAll(back);
}

// Records what a database reactor is told while UNDO and REDO restore.
class UndoWatcher : public AcDbDatabaseReactor {
 public:
  std::vector<std::string> seen;
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override { note("modified", o); }
  void objectErased(const AcDbDatabase*, const AcDbObject* o, bool erased) override {
    note(erased ? "erased" : "unerased", o);
  }
  void objectUnAppended(const AcDbDatabase*, const AcDbObject* o) override { note("unappended", o); }
  void objectReAppended(const AcDbDatabase*, const AcDbObject* o) override { note("reappended", o); }

 private:
  // Notes entities only. Other objects, such as the block record that holds them, may also report
  // changes, and these would blur the expected sequence. The suffix shows whether the object knew
  // at that moment that an undo was running.
  void note(const char* what, const AcDbObject* o) {
    if (AcDbEntity::cast(o)) seen.push_back(std::string(what) + (o->isUndoing() ? " undoing" : ""));
  }
};

TEST_F(HostCommandsTest, UndoTakesBackCommandsAndRedoBringsThemAgain) {
  const double c[3] = {0, 0, 0};
  const double to[3] = {5, 0, 0};
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTREAL, 3.0, RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTREAL, 4.0, RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "MOVE", RTSTR, "ALL", RTSTR, "", RT3DPOINT, c, RT3DPOINT, to, RTNONE), RTNORM);
  // Gives the x of every circle centre in drawing order, so that one comparison checks both how
  // many circles there are and where they are. It closes them again, since commands follow each
  // use.
  const auto centres = [&] {
    std::vector<double> xs;
    auto circles = openAll<AcDbCircle>();
    for (auto* circle : circles) xs.push_back(circle->center().x);
    closeAll(circles);
    return xs;
  };
  ASSERT_EQ(centres(), (std::vector<double>{5, 5}));

  UndoWatcher watcher;
  // Added only now, so that drawing and moving the circles is not recorded.
  db->addReactor(&watcher);
  ASSERT_EQ(acedCommand(RTSTR, "UNDO", RTSTR, "2", RTNONE), RTNORM);
  EXPECT_EQ(centres(), (std::vector<double>{0}));
  // Steps are undone newest first: the MOVE changes both circles back, then the second CIRCLE is
  // taken out of the database. One circle remains at 0.
  EXPECT_EQ(watcher.seen,
            (std::vector<std::string>{"modified undoing", "modified undoing", "unappended undoing"}));
  ASSERT_EQ(acedCommand(RTSTR, "REDO", RTNONE), RTNORM);
  // A plain REDO brings back one step, the second circle, and the move is still waiting.
  EXPECT_EQ(centres(), (std::vector<double>{0, 0}));
  ASSERT_EQ(acedCommand(RTSTR, "MREDO", RTSTR, "All", RTNONE), RTNORM);
  EXPECT_EQ(centres(), (std::vector<double>{5, 5}));
  // Having nothing left to redo is a message, not a failure, so the result is still RTNORM.
  ASSERT_EQ(acedCommand(RTSTR, "MREDO", RTSTR, "1", RTNONE), RTNORM);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Nothing to redo"));
  // The watcher is a local object, so the database must drop its pointer before the test returns.
  db->removeReactor(&watcher);
  EXPECT_EQ(reactor.log.back(), "end MREDO");

  // A new command ends what could be brought back; UNDO takes it back alone.
  ASSERT_EQ(acedCommand(RTSTR, "UNDO", RTSTR, "1", RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "ERASE", RTSTR, "ALL", RTSTR, "", RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "REDO", RTNONE), RTNORM);
  // The undone MOVE was redoable until ERASE ran. REDO then finds nothing, so the circles stay
  // erased.
  EXPECT_TRUE(centres().empty());
  ASSERT_EQ(acedCommand(RTSTR, "UNDO", RTSTR, "1", RTNONE), RTNORM);
  // Both are at 0, not 5: the UNDO took back the ERASE alone, and the move undone before it did
  // not return.
  EXPECT_EQ(centres(), (std::vector<double>{0, 0}));
}

TEST_F(HostCommandsTest, AnUndoGroupTakesBackItsCommandsTogether) {
  const double c[3] = {0, 0, 0};
  ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "_BE", RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTREAL, 3.0, RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTREAL, 4.0, RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "_.UNDO", RTSTR, "_E", RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTREAL, 5.0, RTNONE), RTNORM);
  // The first step is the circle of radius 5 and the second is the whole group with two circles,
  // so 2 steps remove 3 circles. The UNDO calls that open and close the group do not count as
  // steps.
  ASSERT_EQ(acedCommand(RTSTR, "UNDO", RTSTR, "2", RTNONE), RTNORM);
  EXPECT_TRUE(openAll<AcDbCircle>().empty());
  ASSERT_EQ(acedCommand(RTSTR, "UNDO", RTSTR, "1", RTNONE), RTNORM);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Nothing to undo"));
}

TEST_F(HostCommandsTest, PurgeRemovesUnusedLayersOnly) {
  db->ovEnsureLayer("Unused");
  db->ovEnsureLayer("Used");
  const AcDbObjectId line = addLine(0, 0, 1, 1);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForWrite), Acad::eOk);
  // This reference from the line is what makes the layer used and keeps it from being purged.
  e->setLayer("Used");
  e->close();
  // The answers are the kind (layers), the names ("*" for all) and "No" to confirming each one.
  ASSERT_EQ(acedCommand(RTSTR, "-PURGE", RTSTR, "_LA", RTSTR, "*", RTSTR, "_N", RTNONE), RTNORM);
  // A purged record may be gone from the table or still be there as erased, and either counts as
  // removed.
  EXPECT_TRUE(db->ovRecordId(db->layerTableId(), "Unused").isNull() ||
              db->ovRecordId(db->layerTableId(), "Unused").isErased());
  EXPECT_FALSE(db->ovRecordId(db->layerTableId(), "Used").isErased());
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Deleting layer \"Unused\""));
}

TEST_F(HostCommandsTest, StyleMakesANewTextStyleCurrentOrTakesAnExistingOne) {
  const AcDbObjectId standard = db->textstyle();
  // For a style that does not exist the name alone is enough, since no further answers are given.
  ASSERT_EQ(acedCommand(RTSTR, "_.STYLE", RTSTR, "Schrift", RTNONE), RTNORM);
  const AcDbObjectId made = db->ovRecordId(db->textStyleTableId(), "Schrift");
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(db->textstyle(), made);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "New text style \"Schrift\" created."));
  // An existing one is taken as it is; Enter keeps the current one.
  ASSERT_EQ(acedCommand(RTSTR, "-STYLE", RTSTR, "Standard", RTNONE), RTNORM);
  EXPECT_EQ(db->textstyle(), standard);
  ASSERT_EQ(acedCommand(RTSTR, "STYLE", RTSTR, "", RTNONE), RTNORM);
  EXPECT_EQ(db->textstyle(), standard);
}

TEST_F(HostCommandsTest, UnknownCommandsAndTypesAreRefused) {
  EXPECT_EQ(acedCommand(RTSTR, "NOSUCHTHING", RTNONE), RTERROR);
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Output, "Unknown command \"NOSUCHTHING\".  Press F1 for help."));
  // RTLB, the start of a list, is not a type that can answer a prompt.
  EXPECT_EQ(acedCommand(RTLB, RTNONE), RTERROR);
  // Invalid input is reported and asked again, as a user typing it would see.
  d->type("4");
  const double c[3] = {0, 0, 0};
  // The word "big" is refused but does not end the command: the radius is asked again and the
  // pause takes the queued 4.
  ASSERT_EQ(acedCommand(RTSTR, "CIRCLE", RT3DPOINT, c, RTSTR, "big", RTSTR, PAUSE, RTNONE), RTNORM);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Requires numeric distance"));
  auto circles = openAll<AcDbCircle>();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->radius(), 4);
  closeAll(circles);
}

TEST_F(HostCommandsTest, InsertPlacesABlockWithItsAttributes) {
  // A block "TAG" with one attribute definition.
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord;
  block->setName("TAG");
  AcDbObjectId blockId;
  ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
  blocks->close();
  // The arguments are the position, the default value, the tag and the prompt. The value and the
  // prompt come back in the line "Height <0.00>: " checked below.
  auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), "0.00", "HEIGHT", "Height");
  ASSERT_EQ(block->appendAcDbEntity(def), Acad::eOk);
  def->close();
  block->close();

  const double at[3] = {10, 20, 0};
  // After the point, "_XYZ" makes the command ask for three scales, here 2, 2 and 1. The rotation
  // in degrees follows, and the attribute value comes last.
  ASSERT_EQ(acedCommand(RTSTR, "_-INSERT", RTSTR, "TAG", RT3DPOINT, at, RTSTR, "_XYZ", RTREAL, 2.0, RTREAL,
                        2.0, RTREAL, 1.0, RTREAL, 90.0, RTSTR, "12.5", RTNONE),
            RTNORM);
  EXPECT_EQ(activeHostCommand(), "");
  auto refs = openAll<AcDbBlockReference>();
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0]->position(), AcGePoint3d(10, 20, 0));
  EXPECT_EQ(refs[0]->scaleFactors().sx, 2);
  EXPECT_NEAR(refs[0]->rotation(), 3.14159265358979323846 / 2, 1e-12);
  // The caller owns the iterator, so the smart pointer deletes it.
  std::unique_ptr<AcDbObjectIterator> it(refs[0]->attributeIterator());
  ASSERT_FALSE(it->done());
  AcDbAttribute* att = nullptr;
  ASSERT_EQ(acdbOpenObject(att, it->objectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(att->textString(), "12.5");
  EXPECT_EQ(att->tag(), "HEIGHT");
  att->close();
  closeAll(refs);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Enter attribute values\nHeight <0.00>: "));
  // With the command echo off, a program's answers show neither the
  // prompts nor their heading.
  const int echo = hostvars::integer("CMDECHO", 1);
  // The old value is saved above and put back after the call. Clearing the transcript matters too,
  // or the heading printed by the first INSERT would still be found.
  hostvars::setInteger("CMDECHO", 0);
  transcript().clear();
  // Without "_XYZ" there are only two scales before the rotation and the attribute value.
  EXPECT_EQ(acedCommand(RTSTR, "_-INSERT", RTSTR, "TAG", RT3DPOINT, at, RTREAL, 1.0, RTREAL, 1.0, RTREAL, 0.0,
                        RTSTR, "7", RTNONE),
            RTNORM);
  hostvars::setInteger("CMDECHO", echo);
  auto both = openAll<AcDbBlockReference>();
  EXPECT_EQ(both.size(), 2u);
  closeAll(both);
  EXPECT_FALSE(transcript().contains("attribute")) << transcript().dump();

  // A block that is neither in the drawing nor in a file: the program that
  // ran the command gets RTERROR and handles it, so no failure is counted;
  // typed by the user, the same command counts.
  const int failuresBefore = failedHostCommands();
  EXPECT_EQ(acedCommand(RTSTR, "INSERT", RTSTR, "NOWHERE", RTNONE), RTERROR);
  EXPECT_EQ(failedHostCommands(), failuresBefore);
  EXPECT_EQ(activeHostCommand(), "");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Cannot find the block file \"NOWHERE\""));
  // The text of the last failure is kept even when the failure is not counted, with the command
  // name in front.
  EXPECT_EQ(lastHostCommandFailure(), "INSERT: Cannot find the block file \"NOWHERE\".");
  d->type("NOWHERE");
  EXPECT_EQ(runHostCommandInteractively("INSERT"), RTERROR);
  EXPECT_EQ(failedHostCommands(), failuresBefore + 1);
}

TEST_F(HostCommandsTest, TypedCommandReadsEverythingFromTheUser) {
  // "C" both closes the polyline and ends the command, so no Enter is queued after it. The
  // lower-case name below is accepted too.
  d->type("0,0").type("10,0").type("10,10").type("C");
  ASSERT_EQ(runHostCommandInteractively("3dpoly"), RTNORM);
  auto polys = openAll<AcDb3dPolyline>();
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_TRUE(polys[0]->isClosed());
  closeAll(polys);
}

}  // namespace
}  // namespace ov

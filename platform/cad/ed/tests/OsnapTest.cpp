#include "platform/cad/ed/Osnap.h"

#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/InputPoint.h"
#include "platform/cad/ed/Jig.h"
#include "platform/cad/ed/OsnapEngine.h"

namespace {

// A protocol of a module's own and its implementation for lines: the point
// one unit above the line's start.
class AboveInfo : public AcDbCustomOsnapInfo {
  OV_RX_DECLARE(AboveInfo)
};
OV_RX_DEFINE(AboveInfo, AcDbCustomOsnapInfo, "")

class AboveForLine : public AboveInfo {
 public:
  Acad::ErrorStatus getOsnapInfo(AcDbEntity* picked, std::intptr_t, const AcGePoint3d&, const AcGePoint3d&,
                                 const AcGeMatrix3d&, std::vector<AcGePoint3d>& points, AcDbIntArray&,
                                 std::vector<AcGeCurve3d*>&, AcDbIntArray&) override {
    if (auto* line = AcDbLine::cast(picked)) points.push_back(line->startPoint() + AcGeVector3d(0, 0, 1));
    return Acad::eOk;
  }
};

class Glyph : public AcGiGlyph {
 public:
  Acad::ErrorStatus setLocation(const AcGePoint3d& p) override {
    at = p;
    return Acad::eOk;
  }
  void viewportDraw(AcGiViewportDraw* vd) override { vd->geometry().circle(at, 1, AcGeVector3d(0, 0, 1)); }
  AcGePoint3d at;
};

class AboveMode : public AcDbCustomOsnapMode {
 public:
  const char* localModeString() const override { return "ABOVEend"; }
  const char* globalModeString() const override { return "_ABOVEend"; }
  const AcRxClass* entityOsnapClass() const override { return AboveInfo::desc(); }
  AcGiGlyph* glyph() const override { return const_cast<Glyph*>(&glyph_); }
  const char* tooltipString() const override { return "Above"; }

 private:
  Glyph glyph_;
};

// Raises every snapped point to z = 100 and remembers what it was told.
class RaiseFilter : public AcEdInputPointFilter {
 public:
  Acad::ErrorStatus processInputPoint(bool& changedPoint, AcGePoint3d& newPoint, bool&, bool&, char*&, bool&,
                                      AcGiViewportDraw*, AcApDocument*, bool pointComputed, int,
                                      const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
                                      const AcGePoint3d&, const AcGePoint3d&, AcDb::OsnapMask mask,
                                      const AcDbCustomOsnapModeArray&, AcDb::OsnapMask,
                                      const AcDbCustomOsnapModeArray&, const AcDbObjectIdArray&,
                                      const AcDbObjectIdArrayArray& nested, const AcGsMarkerArray&,
                                      const AcDbObjectIdArray&, const AcDbObjectIdArrayArray&,
                                      const AcGsMarkerArray&, const AcGeCurve3dPtrArray&,
                                      const AcGePoint3d& computed, const char*) override {
    lastMask = mask;
    lastNested = nested.size();
    if (!pointComputed || mask == 0) return Acad::eOk;
    newPoint = AcGePoint3d(computed.x, computed.y, 100);
    changedPoint = true;
    return Acad::eOk;
  }
  int lastMask = -1;
  std::size_t lastNested = 0;
};

class OsnapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acDocManager->ovCloseAll();
    doc = acDocManager->ovNewDocument("Snap.dwg");
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 2), AcGePoint3d(10, 0, 4));
    ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
    line->close();
    ms->close();
    ov::transcript().clear();
    ov::CommandLineInput::instance().clearPending();
  }
  void TearDown() override {
    acdbCustomOsnapManager()->ovClear();
    AcDbLine::desc()->delX(AboveInfo::desc());
    AcDbCurve::desc()->delX(AboveInfo::desc());
    ov::CommandLineInput::instance().clearPending();
    acDocManager->ovCloseAll();
  }
  ov::ScopedScriptedDriver d;
  AcApDocument* doc = nullptr;
};

TEST_F(OsnapTest, HostModesSnapTypedOrRequested) {
  d->type("end").type("9,0.2").pick(4, 0.1, 0, "mid").type("_nea").type("3,0.5");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(p[2], 4);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Prompt, "of "));
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(p[2], 3);
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_NEAR(p[0], 3, 1e-9);
  EXPECT_NEAR(p[1], 0, 1e-9);
  double r[3];
  const double at[3] = {1, 0, 0};
  EXPECT_EQ(acedOsnap(at, "_end", r), RTNORM);
  EXPECT_EQ(r[0], 0);
  const double empty[3] = {50, 50, 0};
  EXPECT_EQ(acedOsnap(empty, "_end", r), RTERROR);
  EXPECT_EQ(acedOsnap(at, "_bogus", r), RTREJ);
}

// A snap mode typed at a dragging prompt asks where and snaps there, as at
// a plain point prompt.
TEST_F(OsnapTest, ModesTypedAtADraggingPromptSnapToo) {
  struct PointJig : AcEdJig {
    DragStatus sampler() override { return acquirePoint(at); }
    AcGePoint3d at;
  } jig;
  jig.setDispPrompt("Next point: ");
  d->type("end").type("9,0.2").type("_nea").type("3,0.5");
  ASSERT_EQ(jig.drag(), AcEdJig::kNormal);
  EXPECT_EQ(jig.at, AcGePoint3d(10, 0, 4));
  ASSERT_EQ(jig.drag(), AcEdJig::kNormal);
  EXPECT_NEAR(jig.at.x, 3, 1e-9);
  EXPECT_NEAR(jig.at.z, 2.6, 1e-9);
  EXPECT_FALSE(ov::transcript().contains(ov::TranscriptKind::Output, "Invalid point."));
}

TEST_F(OsnapTest, HostModesTakeThePointsTheEntityGives) {
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* pline = new AcDbPolyline;
  pline->addVertexAt(0, {20, 0});
  pline->addVertexAt(1, {30, 0});
  pline->addVertexAt(2, {30, 10});
  ASSERT_EQ(ms->appendAcDbEntity(pline), Acad::eOk);
  pline->close();
  ms->close();
  // The middle of the segment under the pick, not of the whole polyline.
  const double at[3] = {30.5, 4, 0};
  double r[3];
  ASSERT_EQ(acedOsnap(at, "_mid", r), RTNORM);
  EXPECT_EQ(r[0], 30);
  EXPECT_EQ(r[1], 5);
  ASSERT_EQ(acedOsnap(at, "_end", r), RTNORM);  // the corner vertex
  EXPECT_EQ(r[0], 30);
  EXPECT_EQ(r[1], 0);
}

TEST_F(OsnapTest, CustomModesAskTheProtocolExtension) {
  AboveMode mode;
  AboveForLine implementation;
  ASSERT_EQ(acdbCustomOsnapManager()->addCustomOsnapMode(&mode), Acad::eOk);
  EXPECT_EQ(acdbCustomOsnapManager()->addCustomOsnapMode(&mode), Acad::eDuplicateKey);
  EXPECT_EQ(acdbCustomOsnapManager()->activateOsnapMode("_above"), Acad::eOk);
  EXPECT_TRUE(acdbCustomOsnapManager()->modeIsActive("ABOVEEND"));
  AcDbCurve::desc()->addX(AboveInfo::desc(), &implementation);  // inherited by lines
  d->type("ABOVEend").type("2,0");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[2], 3);
  EXPECT_EQ(mode.glyph() ? static_cast<Glyph*>(mode.glyph())->at.z : 0, 3);
  EXPECT_EQ(acdbCustomOsnapManager()->removeCustomOsnapMode(&mode), Acad::eOk);
}

// A custom mode named like an abbreviation of a host mode is still itself.
class EndpointLikeMode : public AboveMode {
 public:
  const char* localModeString() const override { return "ENDPend"; }
  const char* globalModeString() const override { return "_ENDPend"; }
};

TEST_F(OsnapTest, ACustomModesOwnNameWinsOverTheHostModeItAbbreviates) {
  EndpointLikeMode mode;
  AboveForLine implementation;
  ASSERT_EQ(acdbCustomOsnapManager()->addCustomOsnapMode(&mode), Acad::eOk);
  AcDbCurve::desc()->addX(AboveInfo::desc(), &implementation);
  d->type("_ENDPend").type("2,0");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_EQ(p[2], 3);  // the custom mode's point, not the line's end point
  AcDbCurve::desc()->delX(AboveInfo::desc());
  EXPECT_EQ(acdbCustomOsnapManager()->removeCustomOsnapMode(&mode), Acad::eOk);
}

TEST_F(OsnapTest, TheDocumentsFilterSeesSnappedPicksOnly) {
  RaiseFilter filter;
  ASSERT_EQ(doc->inputPointManager()->registerPointFilter(&filter), Acad::eOk);
  RaiseFilter other;
  EXPECT_EQ(doc->inputPointManager()->registerPointFilter(&other), Acad::eInvalidInput);
  d->pick(9.9, 0.1, 0, "end").pick(3, 3, 0).type("4,4");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);
  EXPECT_EQ(p[2], 100);
  EXPECT_EQ(filter.lastMask, AcDb::kOsMaskEnd);
  EXPECT_EQ(filter.lastNested, 1u);
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);  // a pick without snap: mask 0, unchanged
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(filter.lastMask, 0);
  filter.lastMask = -1;
  ASSERT_EQ(acedGetPoint(nullptr, "Point: ", p), RTNORM);  // typed coordinates pass no filter
  EXPECT_EQ(filter.lastMask, -1);
  EXPECT_EQ(doc->inputPointManager()->revokePointFilter(), Acad::eOk);
}

}  // namespace

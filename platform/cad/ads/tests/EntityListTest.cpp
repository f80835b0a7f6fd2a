// Entity lists over a full drawing: reading, making, changing, walking and
// erasing entities, complex entities and block definitions, and refusal of
// malformed lists without any change to the drawing.
#include "platform/cad/ads/EntityList.h"

#include <gtest/gtest.h>

#include "platform/cad/ads/ResBufSearch.h"
#include "platform/cad/ads/tests/WorkingSample.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/CodePage.h"

using ov::ResBufPtr;
using ov::test::objectCount;
using Working = ov::test::WorkingSample;

namespace {

std::string listText(const ads_name n) {
  ResBufPtr list(acdbEntGet(n));
  return ov::rbToString(list.get());
}

using ov::rbFind;

std::string nameText(const ads_name n) {
  return "<name " + [&] {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(n[0]));
    return std::string(buf);
  }() + ">";
}

}  // namespace

TEST(EntityList, ReadsAsTheHostGivesThem) {
  Working w;
  ads_name line, ms;
  w.name("line", line);
  ASSERT_EQ(acdbGetAdsName(ms, w.s.db->modelSpaceId()), Acad::eOk);
  ResBufPtr list(acdbEntGet(line));
  ASSERT_NE(list, nullptr);
  const std::string h = w.s["line"].handle().text();
  // -1, 0, 5, the 102 groups, 330 owner, then the table's groups.
  const std::string text = ov::rbToString(list.get());
  EXPECT_EQ(text.substr(0, text.find(" (102")),
            "((-1 . " + nameText(line) + ") (0 . \"LINE\") (5 . \"" + h + "\")");
  EXPECT_NE(text.find("(330 . " + nameText(ms) +
                      ") (100 . \"AcDbEntity\") (67 . 0) (410 . \"Model\") (8 . \"Wege\") "
                      "(6 . \"DASHED\") (62 . 5) (100 . \"AcDbLine\") (10 0 0 0) (11 10 5 0) (210 0 0 1))"),
            std::string::npos)
      << text;
  // Extended data only with acdbEntGetX, for the applications asked for.
  ResBufPtr apps(acutBuildList(RTSTR, "dtm*", 0));
  ResBufPtr withX(acdbEntGetX(line, apps.get()));
  const std::string x = ov::rbToString(withX.get());
  EXPECT_NE(x.find("(-3) (1001 . \"DTM0001\") (1071 . 17) (1000 . \"Fl\xC3\xA4"
                   "che A\") (1040 . 2.5))"),
            std::string::npos)
      << x;
  EXPECT_EQ(x.find("MixedCase_App"), std::string::npos);
  ResBufPtr all(acutBuildList(RTSTR, "*", 0));
  ResBufPtr withAll(acdbEntGetX(line, all.get()));
  const std::string a = ov::rbToString(withAll.get());
  EXPECT_NE(
      a.find("(1001 . \"MixedCase_App\") (1002 . \"{\") (1005 . \"" + w.s["circle"].handle().text() + "\")"),
      std::string::npos)
      << a;
  // A name of nothing reads as nothing.
  ads_name none = {1234, 5};
  EXPECT_EQ(ResBufPtr(acdbEntGet(none)), nullptr);
}

TEST(EntityList, MakeReadAndModifyRoundTrips) {
  Working w;
  ASSERT_EQ(acdbRegApp("TEST_APP"), RTNORM);
  EXPECT_EQ(acdbRegApp("test_app"), RTERROR);  // registered already
  const double p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6}, normal[3] = {0, 0, 1};
  struct Case {
    const char* type;
    ResBufPtr list;
    int changedCode;  // group changed by acdbEntMod afterwards
  };
  std::vector<Case> cases;
  cases.push_back({"LINE",
                   ResBufPtr(acutBuildList(RTDXF0, "LINE", 8, "NEUER LAYER", 10, p1, 11, p2, -3, 1001,
                                           "TEST_APP", 1000, "eins", 1070, 7, 0)),
                   8});
  cases.push_back({"CIRCLE", ResBufPtr(acutBuildList(RTDXF0, "CIRCLE", 10, p1, 40, 2.5, 62, 3, 0)), 40});
  cases.push_back({"TEXT",
                   ResBufPtr(acutBuildList(RTDXF0, "TEXT", 10, p1, 40, 1.0, 1,
                                           "Gr\xC3\xBC\xC3\x9F"
                                           "e",
                                           50, 0.5, 72, 1, 11, p1, 0)),
                   1});
  cases.push_back({"LWPOLYLINE",
                   ResBufPtr(acutBuildList(RTDXF0, "LWPOLYLINE", 100, "AcDbEntity", 100, "AcDbPolyline", 90,
                                           3, 70, 1, 10, p1, 10, p2, 42, 0.5, 10, p1, 210, normal, 0)),
                   70});
  // A spline made from fit points only, as the contour smoothing does.
  cases.push_back({"SPLINE",
                   ResBufPtr(acutBuildList(RTDXF0, "SPLINE", 100, "AcDbEntity", 67, 0, 8, "Wege", 100,
                                           "AcDbSpline", 70, 8, 71, 3, 11, p1, 11, p2, 11, normal, 0)),
                   70});
  for (Case& c : cases) {
    const std::size_t before = w.s.db->ovEntitiesOf(w.s.db->modelSpaceId()).size();
    ASSERT_EQ(acdbEntMake(c.list.get()), RTNORM) << c.type;
    EXPECT_EQ(w.s.db->ovEntitiesOf(w.s.db->modelSpaceId()).size(), before + 1);
    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    ResBufPtr all(acutBuildList(RTSTR, "*", 0));
    ResBufPtr got(acdbEntGetX(last, all.get()));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(ov::test::groupText(got.get(), 0), c.type);
    // Every group that was given reads back with the same value.
    for (const resbuf* rb = c.list.get(); rb; rb = rb->rbnext) {
      if (rb->restype == RTDXF0 || rb->restype == 0 || rb->restype == 100 || rb->restype == -3 ||
          rb->restype == 90 || (rb->restype == 11 && std::string(c.type) == "SPLINE") ||
          (rb->restype == 10 && std::string(c.type) == "LWPOLYLINE"))  // its vertices are 2D
        continue;
      bool found = false;
      for (const resbuf* g = got.get(); g && !found; g = g->rbnext) {
        if (g->restype != rb->restype) continue;
        ResBufPtr one(ov::rbDuplicate(rb)), other(ov::rbDuplicate(g));
        one->rbnext ? acutRelRb(one->rbnext) : 0;
        one->rbnext = nullptr;
        acutRelRb(other->rbnext);
        other->rbnext = nullptr;
        found = ov::rbEqual(one.get(), other.get());
      }
      EXPECT_TRUE(found) << c.type << ": group " << rb->restype << " in " << ov::rbToString(got.get());
    }
    // Change one group and write the list back.
    for (resbuf* g = got.get(); g; g = g->rbnext) {
      if (g->restype != c.changedCode) continue;
      if (c.changedCode == 8 || c.changedCode == 1) ov::rbSetString(g, "Wege");
      if (c.changedCode == 40) g->resval.rreal = 9.0;
      if (c.changedCode == 70) g->resval.rint = 0;
      break;
    }
    ASSERT_EQ(acdbEntMod(got.get()), RTNORM) << c.type;
    ResBufPtr again(acdbEntGetX(last, all.get()));
    EXPECT_EQ(ov::rbToString(again.get()), ov::rbToString(got.get())) << c.type;
  }
  // The line's unknown layer was created, as the host does.
  EXPECT_FALSE(w.s.db->ovRecordId(w.s.db->layerTableId(), "NEUER LAYER").isNull());
}

TEST(EntityList, RefusedListsChangeNothing) {
  Working w;
  const double p[3] = {0, 0, 0};
  std::vector<ResBufPtr> lists;
  lists.emplace_back(acutBuildList(8, "0", 10, p, 0));                 // no group 0
  lists.emplace_back(acutBuildList(RTDXF0, "NOSUCHTHING", 10, p, 0));  // unknown type
  lists.emplace_back(
      acutBuildList(RTDXF0, "CIRCLE", 8, "LAYER_FROM_BAD_LIST", 10, p, 40, -1.0, 0));     // bad radius
  lists.emplace_back(acutBuildList(RTDXF0, "LINE", 8, "LAYER_FROM_BAD_LIST", 10, p, 0));  // no end point
  lists.emplace_back(acutBuildList(RTDXF0, "LINE", 10, p, 11, p, 6, "NOSUCH", 0));        // unknown linetype
  lists.emplace_back(acutBuildList(RTDXF0, "INSERT", 2, "NOSUCH", 10, p, 0));             // unknown block
  lists.emplace_back(acutBuildList(RTDXF0, "LINE", 8, "bad<name", 10, p, 11, p, 0));  // invalid layer name
  lists.emplace_back(acutBuildList(RTDXF0, "LINE", 10, p, 11, p, -3, 1001, "NOT_REGISTERED", 1000, "x", 0));
  lists.emplace_back(
      acutBuildList(RTDXF0, "LINE", 10, p, 11, p, -3, 1001, "DTM0001", 1002, "{", 0));  // open brace
  lists.emplace_back(acutBuildList(RTDXF0, "VERTEX", 10, p, 0));                        // no polyline
  lists.emplace_back(acutBuildList(RTDXF0, "SEQEND", 0));
  lists.emplace_back(acutBuildList(RTDXF0, "ENDBLK", 0));
  lists.emplace_back(acutBuildList(RTDXF0, "XRECORD", 100, "AcDbXrecord", 1, "only with EntMakeX", 0));
  lists.emplace_back(nullptr);
  const std::size_t before = objectCount(*w.s.db);
  for (const ResBufPtr& l : lists) EXPECT_EQ(acdbEntMake(l.get()), RTERROR) << ov::rbToString(l.get());
  EXPECT_EQ(objectCount(*w.s.db), before);
  EXPECT_TRUE(w.s.db->ovRecordId(w.s.db->layerTableId(), "LAYER_FROM_BAD_LIST").isNull());

  // A modification that fails leaves the entity as it was.
  ads_name line;
  w.name("line", line);
  const std::string original = listText(line);
  ResBufPtr list(acdbEntGet(line));
  for (resbuf* g = list.get(); g; g = g->rbnext)
    if (g->restype == 6) ov::rbSetString(g, "NOSUCH");
  EXPECT_EQ(acdbEntMod(list.get()), RTERROR);
  EXPECT_EQ(listText(line), original);
  // A list whose type differs from the entity's is refused.
  for (resbuf* g = list.get(); g; g = g->rbnext)
    if (g->restype == 0) ov::rbSetString(g, "CIRCLE");
  EXPECT_EQ(acdbEntMod(list.get()), RTERROR);
}

TEST(EntityList, ComplexEntitiesMadeInSequence) {
  Working w;
  ASSERT_EQ(acdbRegApp("DTM0001"), RTERROR);  // the sample has it
  const double zero[3] = {0, 0, 0}, a[3] = {1, 1, 5}, b[3] = {2, 3, 6}, up[3] = {0, 0, 1};
  // A 3D polyline as the terrain module writes its lines.
  ResBufPtr header(acutBuildList(RTDXF0, "POLYLINE", 8, "Gel\xC3\xA4nde", 62, 2, 66, 1, 10, zero, 70, 8, 40,
                                 0.0, 41, 0.0, 210, up, 71, 0, 72, 0, 73, 0, 74, 0, 75, 0, -3, 1001,
                                 "DTM0001", 1071, 42, 1070, 2, 0));
  ASSERT_EQ(acdbEntMake(header.get()), RTNORM);
  for (const double* p : {a, b}) {
    ResBufPtr v(
        acutBuildList(RTDXF0, "VERTEX", 8, "Gel\xC3\xA4nde", 10, p, 70, 32, -3, 1001, "DTM0001", 1071, 7, 0));
    ASSERT_EQ(acdbEntMake(v.get()), RTNORM);
  }
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
  ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
  // The last entity is the polyline itself; walking it gives the vertices
  // and the SEQEND, then nothing more.
  ads_name pline, e;
  ASSERT_EQ(acdbEntLast(pline), RTNORM);
  ResBufPtr got(acdbEntGet(pline));
  EXPECT_EQ(ov::test::groupText(got.get(), 0), "POLYLINE");
  EXPECT_EQ(rbFind(got.get(), 70)->resval.rint, 8);
  EXPECT_EQ(rbFind(got.get(), 66)->resval.rint, 1);
  std::vector<std::string> walk;
  ads_name cur = {pline[0], pline[1]};
  while (acdbEntNext(cur, e) == RTNORM) {
    ResBufPtr l(acdbEntGet(e));
    walk.push_back(ov::test::groupText(l.get(), 0));
    if (walk.back() == "SEQEND") {
      EXPECT_EQ(rbFind(l.get(), -2)->resval.rlname[1], pline[1]);
    }
    cur[0] = e[0];
    cur[1] = e[1];
    if (walk.size() == 4) break;
  }
  // After the SEQEND the walk goes on with the next main entity: the
  // polyline was the last of model space, so the first of paper space.
  EXPECT_EQ(walk, (std::vector<std::string>{"VERTEX", "VERTEX", "SEQEND", "VIEWPORT"}));
  // The same walk with one name as both arguments.
  std::vector<std::string> inPlace;
  for (cur[0] = pline[0], cur[1] = pline[1]; inPlace.size() < 4 && acdbEntNext(cur, cur) == RTNORM;) {
    ResBufPtr l(acdbEntGet(cur));
    inPlace.push_back(ov::test::groupText(l.get(), 0));
  }
  EXPECT_EQ(inPlace, walk);
  ads_name first;
  ASSERT_EQ(acdbEntNext(pline, first), RTNORM);
  ResBufPtr all(acutBuildList(RTSTR, "DTM0001", 0));
  ResBufPtr vertex(acdbEntGetX(first, all.get()));
  EXPECT_EQ(rbFind(vertex.get(), 70)->resval.rint, 32);
  EXPECT_EQ(rbFind(vertex.get(), 1071)->resval.rlong, 7);
  EXPECT_EQ(rbFind(vertex.get(), 8) ? ov::test::groupText(vertex.get(), 8) : "", "Gel\xC3\xA4nde");
  // Vertices cannot be erased alone; the polyline takes them with it.
  EXPECT_EQ(acdbEntDel(first), RTERROR);
  ASSERT_EQ(acdbEntDel(pline), RTNORM);
  AcDbObjectId vid;
  acdbGetObjectId(vid, first);
  EXPECT_TRUE(vid.isErased());
  // An erased entity answers no list, with or without extended data.
  EXPECT_EQ(ResBufPtr(acdbEntGet(pline)), nullptr);
  EXPECT_EQ(ResBufPtr(acdbEntGetX(first, all.get())), nullptr);
  ASSERT_EQ(acdbEntDel(pline), RTNORM);  // unerased again
  EXPECT_FALSE(vid.isErased());
  EXPECT_NE(ResBufPtr(acdbEntGet(pline)), nullptr);
  EXPECT_NE(ResBufPtr(acdbEntGetX(first, all.get())), nullptr);

  // A block reference with attributes.
  ResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 8, "Wege", 66, 1, 2, "BAUM", 10, zero, 41, 1.0, 42, 1.0,
                                 50, 0.0, 43, 1.0, 70, 0, 71, 0, 44, 0.0, 45, 0.0, 210, up, 0));
  ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
  ResBufPtr att(
      acutBuildList(RTDXF0, "ATTRIB", 8, "Wege", 10, a, 40, 1.0, 1, "17.25", 2, "height", 70, 0, 0));
  ASSERT_EQ(acdbEntMake(att.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
  ads_name ref, attName;
  ASSERT_EQ(acdbEntLast(ref), RTNORM);
  ASSERT_EQ(acdbEntNext(ref, attName), RTNORM);
  ResBufPtr attList(acdbEntGet(attName));
  EXPECT_EQ(ov::test::groupText(attList.get(), 0), "ATTRIB");
  EXPECT_EQ(ov::test::groupText(attList.get(), 1), "17.25");

  // Out of sequence: a LINE while a polyline waits drops the polyline.
  ASSERT_EQ(acdbEntMake(header.get()), RTNORM);
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0));
  EXPECT_EQ(acdbEntMake(line.get()), RTERROR);
  EXPECT_EQ(acdbEntMake(end.get()), RTERROR);
  // An ATTRIB does not continue a polyline.
  ASSERT_EQ(acdbEntMake(header.get()), RTNORM);
  EXPECT_EQ(acdbEntMake(att.get()), RTERROR);
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
}

TEST(EntityList, BlockDefinitionsAnswerWithTheKeywordResult) {
  Working w;
  const double zero[3] = {0, 0, 0}, p[3] = {3, 4, 0};
  ResBufPtr block(acutBuildList(RTDXF0, "BLOCK", 2, "*U", 70, 1, 10, zero, 0));
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, zero, 11, p, 0));
  ResBufPtr endblk(acutBuildList(RTDXF0, "ENDBLK", 0));
  const std::size_t modelBefore = w.s.db->ovEntitiesOf(w.s.db->modelSpaceId()).size();
  ASSERT_EQ(acdbEntMake(block.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(endblk.get()), RTKWORD);
  EXPECT_EQ(ov::lastMadeBlockName(), "*U2");  // the sample drawing has *U1
  EXPECT_EQ(w.s.db->ovEntitiesOf(w.s.db->modelSpaceId()).size(), modelBefore);
  const AcDbObjectId id = w.s.db->ovRecordId(w.s.db->blockTableId(), "*U2");
  auto* btr = ov::db::peek<AcDbBlockTableRecord>(id);
  ASSERT_NE(btr, nullptr);
  EXPECT_TRUE(btr->isAnonymous());
  EXPECT_EQ(btr->ovEntities().size(), 2u);
  // The table form shows the first entity of the definition.
  ResBufPtr tbl(acdbTblSearch("BLOCK", "*U2", 0));
  ASSERT_NE(tbl, nullptr);
  EXPECT_EQ(ov::test::groupText(tbl.get(), 0), "BLOCK");
  EXPECT_EQ(rbFind(tbl.get(), 70)->resval.rint, 1);
  ASSERT_NE(rbFind(tbl.get(), -2), nullptr);
  // A named block with an attribute definition; an existing name is refused.
  ResBufPtr named(acutBuildList(RTDXF0, "BLOCK", 8, "0", 2, "OVAX_SSCHRAFF", 70, 2, 10, zero, 0));
  ResBufPtr attdef(
      acutBuildList(RTDXF0, "ATTDEF", 8, "0", 10, zero, 40, 1.0, 1, "", 3, "Legende", 2, "KEY", 70, 0, 0));
  ASSERT_EQ(acdbEntMake(named.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(attdef.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(endblk.get()), RTKWORD);
  EXPECT_EQ(ov::lastMadeBlockName(), "OVAX_SSCHRAFF");
  EXPECT_EQ(acdbEntMake(named.get()), RTERROR);
  ResBufPtr ssch(acdbTblSearch("block", "ovax_sschraff", 0));
  EXPECT_EQ(rbFind(ssch.get(), 70)->resval.rint, 2);  // holds attribute definitions
}

TEST(EntityList, WalkingAndHandles) {
  Working w;
  ads_name first, n;
  ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, first);
  EXPECT_EQ(id, w.s.db->ovEntitiesOf(w.s.db->modelSpaceId()).front());
  // The walk covers model space, sub-entities, then the paper spaces.
  int count = 0;
  ads_name cur = {first[0], first[1]};
  AcDbObjectId lastSeen;
  while (acdbEntNext(cur, n) == RTNORM) {
    cur[0] = n[0];
    cur[1] = n[1];
    ++count;
  }
  acdbGetObjectId(lastSeen, cur);
  EXPECT_EQ(lastSeen, w.s["viewport3"]);
  EXPECT_GT(count, 30);
  // Erased entities are skipped.
  ads_name line, before, after;
  w.name("line", line);
  ASSERT_EQ(acdbEntDel(line), RTNORM);
  ASSERT_EQ(acdbEntNext(nullptr, before), RTNORM);
  AcDbObjectId firstNow;
  acdbGetObjectId(firstNow, before);
  EXPECT_NE(firstNow, w.s["line"]);
  (void)after;
  ASSERT_EQ(acdbHandEnt(w.s["circle"].handle().text().c_str(), n), RTNORM);
  acdbGetObjectId(id, n);
  EXPECT_EQ(id, w.s["circle"]);
  EXPECT_EQ(acdbHandEnt("FFFFFF", n), RTERROR);
  EXPECT_EQ(acdbHandEnt("not hex", n), RTERROR);
  EXPECT_EQ(acdbEntUpd(line), RTNORM);
}

TEST(EntityList, AttributesFromTheDefinitionsListAndLockedLayers) {
  Working w;
  const double zero[3] = {0, 0, 0};
  // The terrain module makes each ATTRIB from its ATTDEF's list: the type
  // changed, the prompt removed.
  ads_name def;
  ASSERT_EQ(acdbGetAdsName(def, w.s["attdef.height"]), Acad::eOk);
  ResBufPtr list(acdbEntGet(def));
  ResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 66, 1, 2, "BAUM", 10, zero, 0));
  ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
  resbuf* prev = nullptr;
  for (resbuf* rb = list.get(); rb;) {
    if (rb->restype == 0) ov::rbSetString(rb, "ATTRIB");
    if (rb->restype == 3) {  // the prompt goes
      resbuf* next = rb->rbnext;
      rb->rbnext = nullptr;
      acutRelRb(rb);
      prev->rbnext = next;
      rb = next;
      continue;
    }
    prev = rb;
    rb = rb->rbnext;
  }
  ASSERT_EQ(acdbEntMake(list.get()), RTNORM) << ov::rbToString(list.get());
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
  ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
  ads_name ref, att;
  ASSERT_EQ(acdbEntLast(ref), RTNORM);
  ASSERT_EQ(acdbEntNext(ref, att), RTNORM);
  ResBufPtr made(acdbEntGet(att));
  EXPECT_EQ(ov::test::groupText(made.get(), 0), "ATTRIB");
  EXPECT_EQ(ov::test::groupText(made.get(), 2), "height");
  EXPECT_EQ(ov::test::groupText(made.get(), 1), "0.00");

  // Locked layers: no modification, no erasure through entity lists.
  {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, w.s["layer.wege"], AcDb::kForWrite), Acad::eOk);
    layer->setIsLocked(true);
    layer->close();
  }
  ads_name line;
  w.name("line", line);
  ResBufPtr lineList(acdbEntGet(line));
  EXPECT_EQ(acdbEntMod(lineList.get()), RTERROR);
  EXPECT_EQ(acdbEntDel(line), RTERROR);
  EXPECT_FALSE(w.s["line"].isErased());
}

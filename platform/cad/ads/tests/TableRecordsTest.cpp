// Symbol-table records made from entity lists: every kind the host makes
// that way, read back through the table functions and through a DXF file,
// copies of a record's table list under a new name, and the lists the host
// refuses without leaving anything behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBufSearch.h"
#include "platform/cad/ads/tests/WorkingSample.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/win/CodePage.h"

using ov::ResBufPtr;
using ov::test::objectCount;
using Working = ov::test::WorkingSample;

namespace {

using ov::rbFind;

AcDbObjectId idOf(const ads_name name) {
  AcDbObjectId id;
  acdbGetObjectId(id, name);
  return id;
}

// The table list of a record as text, without its name.
std::string withoutName(const char* table, const char* name) {
  ResBufPtr list(acdbTblSearch(table, name, 0));
  if (!list) return "<none>";
  for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 2) ov::rbSetString(rb, "");
  return ov::rbToString(list.get());
}

struct Kind {
  const char* table;
  const char* name;
  // Builds the list that makes the record.
  resbuf* (*list)();
  // A group the record must give back, as its text in a list.
  const char* expected;
};

const double kOrigin[3] = {1, 2, 3};
const double kXAxis[3] = {0, 1, 0};
const double kYAxis[3] = {-1, 0, 0};
const double kCentre[3] = {50, 60, 0};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"LAYER",
       "Gr\xC3\xBCnfl\xC3\xA4"
       "che",
       [] {
         return acutBuildList(RTDXF0, "LAYER", 2,
                              "Gr\xC3\xBCnfl\xC3\xA4"
                              "che",
                              70, 4, 62, -3, 6, "DASHED", 0);
       },
       "(62 . -3)"},
      {"LTYPE", "Punkt",
       [] {
         return acutBuildList(RTDXF0, "LTYPE", 2, "Punkt", 70, 0, 3, ". . . .", 72, 65, 73, 2, 40, 2.0, 49,
                              0.0, 74, 0, 49, -2.0, 74, 0, 0);
       },
       "(49 . -2"},
      {"STYLE", "Kote",
       [] {
         return acutBuildList(RTDXF0, "STYLE", 2, "Kote", 70, 0, 40, 0.0, 41, 0.8, 50, 0.25, 3, "arial.ttf",
                              0);
       },
       "(3 . \"arial.ttf\")"},
      {"APPID", "OV_TEST", [] { return acutBuildList(RTDXF0, "APPID", 2, "OV_TEST", 70, 0, 0); }, "(70 . 0)"},
      {"UCS", "Gedreht",
       [] {
         return acutBuildList(RTDXF0, "UCS", 2, "Gedreht", 70, 0, 10, kOrigin, 11, kXAxis, 12, kYAxis, 0);
       },
       "(11 0 1 0)"},
      {"VIEW", "Ausschnitt",
       [] {
         return acutBuildList(RTDXF0, "VIEW", 2, "Ausschnitt", 70, 0, 40, 25.0, 10, kCentre, 41, 40.0, 0);
       },
       "(41 . 40"},
      {"DIMSTYLE", "Bemassung",
       [] { return acutBuildList(RTDXF0, "DIMSTYLE", 2, "Bemassung", 70, 0, 40, 50.0, 77, 0, 0); },
       "(77 . 0)"},
  };
  return k;
}

}  // namespace

TEST(TableRecords, EveryKindIsMadeAndReadsBackThroughTablesAndFiles) {
  Working w;
  for (const Kind& k : kinds()) {
    ResBufPtr list(k.list());
    ads_name made;
    ASSERT_EQ(acdbEntMakeX(list.get(), made), RTNORM) << k.table;
    // Found in any letter case, with the given values.
    ResBufPtr found(acdbTblSearch(k.table, ov::utf8Upper(k.name).c_str(), 0));
    ASSERT_NE(found, nullptr) << k.table;
    EXPECT_STREQ(rbFind(found.get(), 2)->resval.rstring, k.name);
    EXPECT_NE(ov::rbToString(found.get()).find(k.expected), std::string::npos) << ov::rbToString(found.get());
    // The name acdbEntMakeX gave is the table's record.
    ads_name record;
    ASSERT_EQ(acdbTblObjName(k.table, k.name, record), RTNORM);
    EXPECT_EQ(idOf(record), idOf(made));
  }
  // A layer made without a linetype is Continuous.
  ResBufPtr plain(acutBuildList(RTDXF0, "LAYER", 2, "Schlicht", 0));
  ASSERT_EQ(acdbEntMake(plain.get()), RTNORM);
  EXPECT_STREQ(rbFind(ResBufPtr(acdbTblSearch("LAYER", "Schlicht", 0)).get(), 6)->resval.rstring,
               "Continuous");

  // Saved and opened again, every record is there with the same list.
  std::vector<std::string> before;
  for (const Kind& k : kinds())
    before.push_back(ov::rbToString(ResBufPtr(acdbTblSearch(k.table, k.name, 0)).get()));
  const std::string file = ov::writeDxfText(*w.s.db);
  AcDbDatabase reopened(false, true);
  ov::DxfReadReport report;
  ASSERT_TRUE(ov::readDxfText(file, reopened, report)) << report.error;
  Working::use(&reopened);
  for (std::size_t i = 0; i < kinds().size(); ++i) {
    const Kind& k = kinds()[i];
    EXPECT_EQ(ov::rbToString(ResBufPtr(acdbTblSearch(k.table, k.name, 0)).get()), before[i]) << k.table;
  }
  Working::use(w.s.db.get());
}

TEST(TableRecords, ATableListUnderANewNameMakesAnEqualRecord) {
  Working w;
  for (const Kind& k : kinds()) {
    ResBufPtr list(k.list());
    ASSERT_EQ(acdbEntMake(list.get()), RTNORM) << k.table;
    ResBufPtr copy(acdbTblSearch(k.table, k.name, 0));
    ov::rbSetString(rbFind(copy.get(), 2), "Kopie");
    ASSERT_EQ(acdbEntMake(copy.get()), RTNORM) << k.table;
    EXPECT_EQ(withoutName(k.table, "Kopie"), withoutName(k.table, k.name)) << k.table;
  }
  // So does a full entity list of a record (handle, owner and markers).
  ads_name layer;
  ASSERT_EQ(acdbTblObjName("LAYER", "Wege", layer), RTNORM);
  ResBufPtr full(acdbEntGet(layer));
  ov::rbSetString(rbFind(full.get(), 2), "Wege 2");
  ASSERT_EQ(acdbEntMake(full.get()), RTNORM);
  EXPECT_EQ(withoutName("LAYER", "Wege 2"), withoutName("LAYER", "Wege"));
  ads_name copy;
  ASSERT_EQ(acdbTblObjName("LAYER", "Wege 2", copy), RTNORM);
  EXPECT_NE(idOf(copy), idOf(layer));
}

TEST(TableRecords, RefusedListsLeaveNothingBehind) {
  Working w;
  struct Refusal {
    resbuf* list;
    int result;
    const char* why;
  };
  const double p[3] = {0, 0, 0};
  const std::vector<Refusal> refusals = {
      {acutBuildList(RTDXF0, "LAYER", 2, "WEGE", 70, 0, 62, 1, 0), RTREJ, "name of a layer in another case"},
      {acutBuildList(RTDXF0, "LAYER", 2, "0", 0), RTREJ, "layer 0"},
      {acutBuildList(RTDXF0, "LTYPE", 2, "continuous", 0), RTREJ, "existing linetype"},
      {acutBuildList(RTDXF0, "APPID", 2, "ACAD", 0), RTREJ, "registered application"},
      {acutBuildList(RTDXF0, "LAYER", 2, "Was?", 0), RTERROR, "invalid name"},
      {acutBuildList(RTDXF0, "LAYER", 2, "*Stern", 0), RTERROR, "star name"},
      {acutBuildList(RTDXF0, "STYLE", 2, "", 0), RTERROR, "empty name"},
      {acutBuildList(RTDXF0, "LAYER", 70, 0, 62, 1, 0), RTERROR, "no name"},
      {acutBuildList(RTDXF0, "LAYER", 2, "Neu", 6, "NOSUCH", 0), RTERROR, "unknown linetype"},
      {acutBuildList(RTDXF0, "LAYER", 2, "Neu", 62, 0, 0), RTERROR, "colour 0"},
      {acutBuildList(RTDXF0, "VPORT", 2, "*ACTIVE", 0), RTERROR, "viewport configuration"},
      {acutBuildList(RTDXF0, "BLOCK_RECORD", 2, "Neu", 0), RTERROR, "block record"},
      {acutBuildList(RTDXF0, "UCS", 2, "Neu", 10, p, 11, p, 12, p, -3, 1001, "NOT_REGISTERED", 1000, "x", 0),
       RTERROR, "unregistered extended data"},
  };
  const std::size_t before = objectCount(*w.s.db);
  const std::string drawing = ov::writeDxfText(*w.s.db);
  for (const Refusal& r : refusals) {
    ResBufPtr list(r.list);
    EXPECT_EQ(acdbEntMake(list.get()), r.result) << r.why;
  }
  EXPECT_EQ(objectCount(*w.s.db), before);
  EXPECT_EQ(ov::writeDxfText(*w.s.db), drawing);

  // A record is no part of a block definition: refused, the block goes on.
  ResBufPtr block(acutBuildList(RTDXF0, "BLOCK", 2, "MIT_LAYER", 10, p, 70, 0, 0));
  ASSERT_EQ(acdbEntMake(block.get()), RTNORM);
  ResBufPtr layer(acutBuildList(RTDXF0, "LAYER", 2, "Im Block", 0));
  EXPECT_EQ(acdbEntMake(layer.get()), RTERROR);
  ResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", 0));
  EXPECT_EQ(acdbEntMake(end.get()), RTKWORD);
  EXPECT_EQ(ResBufPtr(acdbTblSearch("LAYER", "Im Block", 0)), nullptr);
}

// Tables, dictionaries and Xrecords through entity lists, and selection
// sets.
#include <gtest/gtest.h>

#include <memory>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ads/tests/WorkingSample.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/win/CodePage.h"

using ov::ResBufPtr;
using Working = ov::test::WorkingSample;

TEST(Tables, SearchWalkAndNames) {
  Working w;
  ResBufPtr layer(acdbTblSearch("layer", "wege", 1));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(ov::rbToString(layer.get()),
            "((0 . \"LAYER\") (2 . \"Wege\") (70 . 0) (62 . 1) (6 . \"Continuous\"))");
  // The walk continues after the record searched with setnext.
  ResBufPtr next(acdbTblNext("LAYER", 0));
  EXPECT_EQ(ov::test::groupText(next.get(), 2), "B\xC3\xA4ume");
  std::vector<std::string> names;
  for (ResBufPtr r(acdbTblNext("LAYER", 1)); r; r.reset(acdbTblNext("LAYER", 0)))
    names.push_back(ov::test::groupText(r.get(), 2));
  EXPECT_EQ(names, (std::vector<std::string>{"0", "Gel\xC3\xA4nde", "Wege", "B\xC3\xA4ume"}));
  // Blocks: model and paper spaces are not walked.
  std::vector<std::string> blocks;
  for (ResBufPtr r(acdbTblNext("BLOCK", 1)); r; r.reset(acdbTblNext("BLOCK", 0)))
    blocks.push_back(ov::test::groupText(r.get(), 2));
  EXPECT_EQ(blocks, (std::vector<std::string>{"BAUM", "*U1"}));
  ads_name rec;
  ASSERT_EQ(acdbTblObjName("LTYPE", "dashed", rec), RTNORM);
  ResBufPtr full(acdbEntGet(rec));
  EXPECT_EQ(ov::test::groupText(full.get(), 0), "LTYPE");
  EXPECT_EQ(ov::test::groupText(full.get(), 2), "DASHED");
  EXPECT_EQ(ResBufPtr(acdbTblSearch("LAYER", "NOSUCH", 0)), nullptr);
  EXPECT_EQ(ResBufPtr(acdbTblSearch("NOTABLE", "0", 0)), nullptr);
  EXPECT_EQ(acdbTblObjName("LAYER", "NOSUCH", rec), RTERROR);
  EXPECT_EQ(acdbRegApp("bad/name"), RTERROR);
}

// The name rule a user meets when a layer is made: what acdbSNValid passes
// the layer table takes, and what it refuses the table refuses too.
TEST(Tables, SymbolNamesAreValidAsTheTablesTakeThem) {
  Working w;
  struct Case {
    const char* name;
    bool valid;
  };
  for (const Case& c : {Case{"GEL", true}, Case{"V.1", true}, Case{"K#", true}, Case{"B\xC3\xB6schung", true},
                        Case{"GEL*", false}, Case{"GEL;X", false}, Case{"GEL`X", false}, Case{" GEL", false},
                        Case{"GEL ", false}, Case{"", false}, Case{"A/B", false}, Case{"A|B", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(acdbSNValid(c.name, 1), c.valid ? RTNORM : RTERROR);
    ResBufPtr layer(acutBuildList(RTDXF0, "LAYER", 2, c.name, 70, 0, 0));
    const bool made = acdbEntMake(layer.get()) == RTNORM;
    EXPECT_EQ(made, c.valid);
  }
  EXPECT_EQ(acdbSNValid("XREF|GEL", 0), RTNORM);
  EXPECT_EQ(acdbSNValid(nullptr, 0), RTERROR);
}

TEST(Dictionaries, RowsAsTheTableDriverKeepsThem) {
  Working w;
  ads_name nod, dict;
  ASSERT_EQ(acdbNamedObjDict(nod), RTNORM);
  // A dictionary made from a list and added under the named-object dictionary.
  ResBufPtr dictList(acutBuildList(RTDXF0, "DICTIONARY", 100, "AcDbDictionary", 0));
  ASSERT_EQ(acdbEntMakeX(dictList.get(), dict), RTNORM);
  ASSERT_EQ(acdbDictAdd(nod, "DSM$ALIAS$TABLE", dict), RTNORM);
  EXPECT_EQ(acdbDictAdd(nod, "dsm$alias$table", dict), RTERROR);  // keys are unique
  for (const char* key : {"0", "1", "2"}) {
    ResBufPtr row(acutBuildList(RTDXF0, "XRECORD", 100, "AcDbXrecord", 301, "", 0));
    ads_name x;
    ASSERT_EQ(acdbEntMakeX(row.get(), x), RTNORM);
    ASSERT_EQ(acdbDictAdd(dict, key, x), RTNORM);
  }
  // The entry's list: (280 . 1) after the marker, then the data.
  ResBufPtr row(acdbDictSearch(dict, "1", 0));
  ASSERT_NE(row, nullptr);
  const std::string listed = ov::rbToString(row.get());
  EXPECT_NE(listed.find("(100 . \"AcDbXrecord\") (280 . 1) (301 . \"\"))"), std::string::npos) << listed;
  EXPECT_NE(listed.find("(102 . \"{ACAD_REACTORS\")"), std::string::npos);
  // Set a column value and make the row again from the changed list.
  resbuf* last = ov::rbLast(row.get());
  last->rbnext = acutBuildList(302, "Name", 280, 1, 0);
  ASSERT_EQ(acdbDictRemove(dict, "1"), RTNORM);
  ads_name remade;
  ASSERT_EQ(acdbEntMakeX(row.get(), remade), RTNORM);
  ASSERT_EQ(acdbDictAdd(dict, "1", remade), RTNORM);
  ResBufPtr again(acdbDictSearch(dict, "1", 0));
  AcDbObjectId xid;
  acdbGetObjectId(xid, remade);
  const auto& data = ov::db::peek<AcDbXrecord>(xid)->ovData();
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[1].text, "Name");
  EXPECT_EQ(data[2].code, 280);  // a boolean column value, not the cloning flag
  // Deleting row 1 and renumbering: 2 becomes 1.
  ASSERT_EQ(acdbDictRemove(dict, "1"), RTNORM);
  ASSERT_EQ(acdbDictRename(dict, "2", "1"), RTNORM);
  EXPECT_EQ(acdbDictRename(dict, "9", "8"), RTERROR);
  std::vector<std::string> keys;
  for (ResBufPtr r(acdbDictNext(dict, 1)); r; r.reset(acdbDictNext(dict, 0)))
    keys.push_back(ov::test::groupText(r.get(), 0));
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_NE(ResBufPtr(acdbDictSearch(dict, "1", 0)), nullptr);
  EXPECT_EQ(ResBufPtr(acdbDictSearch(dict, "2", 0)), nullptr);
  // The sample's settings are found by name in any letter case.
  ResBufPtr settings(acdbDictSearch(nod, "ovax_settings", 0));
  EXPECT_EQ(ov::test::groupText(settings.get(), 0), "DICTIONARY");
}

// What a caller checks up front is what the dictionary then takes.
TEST(Dictionaries, AKeyIsValidExactlyWhenTheDictionaryTakesIt) {
  Working w;
  ads_name nod;
  ASSERT_EQ(acdbNamedObjDict(nod), RTNORM);
  const std::string keys[] = {"A",   "Tab\tKey", "Line\nFeed", std::string(255, 'k'), std::string(256, 'k'),
                              "$+*", "Bäume",    " blank "};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key.substr(0, 20));
    ResBufPtr list(acutBuildList(RTDXF0, "XRECORD", 100, "AcDbXrecord", 0));
    ads_name x;
    ASSERT_EQ(acdbEntMakeX(list.get(), x), RTNORM);
    const bool taken = acdbDictAdd(nod, key.c_str(), x) == RTNORM;
    EXPECT_EQ(AcDbDictionary::ovIsValidKey(key), taken);
    if (!taken) acdbEntDel(x);
  }
  EXPECT_FALSE(AcDbDictionary::ovIsValidKey(""));
}

TEST(Dictionaries, WalksOutliveTheDrawingTheyWalked) {
  ads_name nod;
  for (int round = 0; round < 3; ++round) {
    auto db = std::make_unique<AcDbDatabase>();
    Working::use(db.get());
    ASSERT_EQ(acdbNamedObjDict(nod), RTNORM);
    ResBufPtr first(acdbDictNext(nod, 1));
    EXPECT_NE(first, nullptr);
    ResBufPtr next(acdbDictNext(nod, 0));  // continues from the cursor, whatever was closed before
    Working::use(nullptr);
  }
}

TEST(SelectionSets, WholeDrawingWithFiltersAndSetFunctions) {
  Working w;
  ads_name ss;
  ResBufPtr lines(acutBuildList(RTDXF0, "LINE", 0));
  ASSERT_EQ(ov::selectAll(lines.get(), ss), RTNORM);
  std::int32_t n = 0;
  ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
  EXPECT_EQ(n, 1);  // lines inside block definitions do not count
  ads_name e;
  ASSERT_EQ(acedSSName(ss, 0, e), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, e);
  EXPECT_EQ(id, w.s["line"]);
  EXPECT_EQ(acedSSName(ss, 1, e), RTERROR);
  // Extended data filters, with wildcards for applications.
  ResBufPtr dtm(acutBuildList(-3, 1001, "DTM*", 0));
  ads_name withData;
  ASSERT_EQ(ov::selectAll(dtm.get(), withData), RTNORM);
  ASSERT_EQ(acedSSLength(withData, &n), RTNORM);
  EXPECT_EQ(n, 1);
  // Paper space entities count too.
  ResBufPtr viewports(acutBuildList(RTDXF0, "VIEWPORT", 0));
  ads_name vp;
  ASSERT_EQ(ov::selectAll(viewports.get(), vp), RTNORM);
  ASSERT_EQ(acedSSLength(vp, &n), RTNORM);
  EXPECT_EQ(n, 3);
  ResBufPtr none(acutBuildList(RTDXF0, "NOTHING", 0));
  ads_name empty;
  EXPECT_EQ(ov::selectAll(none.get(), empty), RTERROR);
  ResBufPtr malformed(acutBuildList(-4, "<OR", 0, "LINE", 0));
  EXPECT_EQ(ov::selectAll(malformed.get(), empty), RTERROR);
  // Adding, removing and membership.
  ads_name circle;
  acdbGetAdsName(circle, w.s["circle"]);
  ads_name result;
  ASSERT_EQ(acedSSAdd(circle, ss, result), RTNORM);
  ASSERT_EQ(acedSSAdd(circle, ss, result), RTNORM);  // once only
  ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(acedSSMemb(circle, ss), RTNORM);
  ASSERT_EQ(acedSSDel(circle, ss), RTNORM);
  EXPECT_EQ(acedSSMemb(circle, ss), RTERROR);
  EXPECT_EQ(acedSSDel(circle, ss), RTERROR);
  ads_name fresh;
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, fresh), RTNORM);
  ASSERT_EQ(acedSSLength(fresh, &n), RTNORM);
  EXPECT_EQ(n, 0);
  const int live = ov::liveSelectionSets();
  for (ads_name* s : {&ss, &withData, &vp, &fresh}) EXPECT_EQ(acedSSFree(*s), RTNORM);
  EXPECT_EQ(ov::liveSelectionSets(), live - 4);
  EXPECT_EQ(acedSSFree(ss), RTERROR);
  EXPECT_EQ(acedSSLength(ss, &n), RTERROR);
  // An entity name is no set, and a set name no entity.
  EXPECT_EQ(acedSSLength(circle, &n), RTERROR);
  EXPECT_EQ(ResBufPtr(acdbEntGet(ss)), nullptr);
}

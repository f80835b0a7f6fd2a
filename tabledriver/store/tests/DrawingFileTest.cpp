// The item codes the driver stores survive the drawing file.
#include <gtest/gtest.h>

#include "platform/cad/ads/EntityList.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/tests/StoreFixture.h"

namespace {

using kbx::test::StoreFixture;
using ov::ResBufPtr;

// One row record and one line entity with link data are written, then compared with what is read
// after reopen(): the row item by item, the extended data as text.
TEST_F(StoreFixture, RowItemsAndLinkDataSurviveADrawingFile) {
  ads_name dict;
  ASSERT_EQ(OpenNamedDictionary(dict, "OVAX$KBX$DICT$Kataster$Tab", 1), 1);
  // 70000 needs the 32-bit code 90 and -3 a signed 60, so a lost width or sign would show; the
  // quotes and the umlaut do the same for text.
  ResBufPtr items(acutBuildList(301, "1A", 302, "Nr", 90, 70000, 302, "Art", 60, -3, 302, "Höhe", 140, 2.5,
                                302, "Ok", 280, 1, 170, 5, 1, "Text \"mit\" Zeichen", 0));
  ads_name record;
  ASSERT_EQ(MakeXrecord(items.get(), record), RTNORM);
  ASSERT_EQ(acdbDictAdd(dict, "0", record), RTNORM);
  const double from[3] = {0, 0, 0}, to[3] = {1, 1, 0};
  acdbRegApp("OVAX$KBX$LINXDEF$Baum");
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, -3, 1001, "OVAX$KBX$LINXDEF$Baum", 1000,
                               "LINX", 1040, 0.25, 1070, 7, 1071, 123456, 0));
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  ads_name lineName;
  acdbEntLast(lineName);
  ResBufPtr apps(acutBuildList(RTSTR, "OVAX$KBX$LINXDEF$*", 0));
  ResBufPtr before(acdbEntGetX(lineName, apps.get()));
  std::string xdataBefore = ov::rbToString(before.get());
  // Only the part from the -3 group on is compared, as the entity names before it hold for one
  // session only.
  xdataBefore = xdataBefore.substr(xdataBefore.find("(-3)"));

  reopen();
  ASSERT_EQ(OpenNamedDictionary(dict, "OVAX$KBX$DICT$Kataster$Tab", 0), 1);
  ResBufPtr entry(acdbDictSearch(dict, "0", 0));
  const resbuf* rb = entry.get();
  while (rb && rb->restype != 301) rb = rb->rbnext;
  ResBufPtr stored(ov::rbDuplicate(rb));
  EXPECT_TRUE(ov::rbEqual(stored.get(), items.get())) << ov::rbToString(stored.get());
  // The name fetched before reopen() belongs to the earlier session, so the entity is looked up
  // again.
  acdbEntLast(lineName);
  ResBufPtr after(acdbEntGetX(lineName, apps.get()));
  std::string xdataAfter = ov::rbToString(after.get());
  EXPECT_EQ(xdataAfter.substr(xdataAfter.find("(-3)")), xdataBefore);
}

}  // namespace

// Map templates in the drawing (49-item Xrecords under OVAX_MAP_DEF) and in
// the map template file: written, read back, shortened chains, and damaged
// files read without a crash, a hang or a record invented.
#include "frames/dialogs/MapTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frames/core/tests/FrameTestSupport.h"
#include "framework/tests/TestSupport.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/mfc/File.h"

namespace {

CKartenRahmenData sampleMap(const std::string& designation) {
  CKartenRahmenData m;
  m.designation = designation;
  m.information = "Lageplan";
  m.layoutName = "Karte";
  m.mapArea.lowerLeft = {1050, 2050};
  m.mapArea.width = 400;
  m.mapArea.height = 300;
  m.mapArea.SetAngle(0.25);
  m.viewport.scaleText = "1:500";
  m.viewport.factor = 2;
  m.viewport.sheet.layerKey = "OV_KARTE";
  m.viewport.color.code = 3;
  m.externBorder.enable = 1;
  m.externBorder.distance = 10;
  m.externBorder.color.byLayer = 1;
  m.raster.enable = 1;
  m.raster.bandStrokes = 1;
  m.raster.rasterSize = {100, 50};
  m.raster.crossSize = 5;
  m.texts.enable = 1;
  m.texts.xLeft = m.texts.yTop = m.texts.cornerTexts = 1;
  m.texts.textHeight = 2.5;
  m.texts.textStyle = "Standard";
  m.texts.color.bookName = "RAL";
  m.texts.color.colorName = "RAL 1000";
  return m;
}

class MapTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db_);
  }
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(previous_); }
  // Stores a chain of its own under the key.
  void storeChain(const std::string& key, resbuf* chain) {
    CKartenRahmenData any;
    ASSERT_TRUE(WriteMapDefXrecord(any, key));
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db_.getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    AcDbObject* found = nullptr;
    nod->getAt("OVAX_MAP_DEF", found, AcDb::kForRead);
    nod->close();
    auto* maps = AcDbDictionary::cast(found);
    AcDbObject* record = nullptr;
    maps->getAt(key.c_str(), record, AcDb::kForWrite);
    maps->close();
    ov::ResBufPtr owned(chain);
    ASSERT_EQ(AcDbXrecord::cast(record)->setFromRbChain(owned.get()), Acad::eOk);
    record->close();
  }

  AcDbDatabase db_;
  AcDbDatabase* previous_ = nullptr;
  ov::test::ScratchFolder folder_;
};

TEST_F(MapTemplatesTest, TemplateStoredAsFortyNineItemsAndReadBack) {
  const CKartenRahmenData map = sampleMap("Nord");
  ov::ResBufPtr chain(BuildMapDefChain(map));
  std::vector<int> codes;
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) codes.push_back(rb->restype);
  const std::vector<int> expected = {1,   1,   40,  40,  40, 40,  40,  1,   40,  1,   290, 420, 1,
                                     1,   290, 290, 420, 1,  1,   40,  1,   290, 290, 290, 420, 1,
                                     1,   40,  40,  40,  1,  290, 290, 290, 290, 290, 290, 290, 290,
                                     290, 290, 290, 420, 1,  1,   40,  1,   1,   1};
  EXPECT_EQ(codes, expected);

  ASSERT_TRUE(WriteMapDefXrecord(map, "MAP§3"));
  CKartenRahmenData back;
  ASSERT_TRUE(ReadMapDefXrecord("MAP§3", back));
  EXPECT_TRUE(back == map);
  // Written again under the same key: replaced, not added.
  CKartenRahmenData renamed = map;
  renamed.designation = "Süd";
  ASSERT_TRUE(WriteMapDefXrecord(renamed, "MAP§3"));
  ASSERT_TRUE(WriteMapDefXrecord(sampleMap("Ost"), "MAP§7"));
  int counter = 0;
  const std::vector<StoredMapTemplate> listed = ListMapDefs(counter);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].designation, "Süd");
  EXPECT_EQ(listed[0].number, 3);
  EXPECT_EQ(listed[1].number, 7);
  EXPECT_EQ(counter, 7);  // new keys never collide

  EXPECT_TRUE(DeleteMapDefXrecord("MAP§3"));
  EXPECT_TRUE(DeleteMapDefXrecord("MAP§3"));  // nothing left to delete
  EXPECT_FALSE(DeleteMapDefXrecord(""));
  EXPECT_FALSE(ReadMapDefXrecord("MAP§3", back));
  EXPECT_TRUE(DeleteAllMapDefs());
  EXPECT_FALSE(DeleteAllMapDefs());
  EXPECT_TRUE(ListMapDefs(counter).empty());
  EXPECT_EQ(counter, 0);
}

TEST_F(MapTemplatesTest, ShortChainsReadOnlyWithoutTheLayout) {
  const CKartenRahmenData map = sampleMap("Nord");
  const auto chainOf = [&](int items) {
    resbuf* chain = BuildMapDefChain(map);
    resbuf* rb = chain;
    for (int i = 1; i < items; ++i) rb = rb->rbnext;
    acutRelRb(rb->rbnext);
    rb->rbnext = nullptr;
    return chain;
  };
  storeChain("MAP§1", chainOf(48));
  CKartenRahmenData read;
  ASSERT_TRUE(ReadMapDefXrecord("MAP§1", read));
  EXPECT_EQ(read.layoutName, "Layout1");
  EXPECT_EQ(read.texts.textStyle, "Standard");

  storeChain("MAP§2", chainOf(47));
  CKartenRahmenData fresh;
  EXPECT_FALSE(ReadMapDefXrecord("MAP§2", fresh));

  // A wrong code among the items: unreadable; a first item that is no
  // text keeps the template out of the list.
  resbuf* wrong = BuildMapDefChain(map);
  wrong->rbnext->rbnext->restype = 70;
  storeChain("MAP§3", wrong);
  EXPECT_FALSE(ReadMapDefXrecord("MAP§3", fresh));
  int counter = 0;
  EXPECT_EQ(ListMapDefs(counter).size(), 3u);
  storeChain("MAP§4", acutBuildList(40, 1.0, 0));
  EXPECT_EQ(ListMapDefs(counter).size(), 3u);
  EXPECT_EQ(counter, 4);
}

TEST_F(MapTemplatesTest, MapFileEndsAfterItsLastRecordAndDamagedFilesNeverHang) {
  std::vector<CKartenRahmenData> maps = {sampleMap("Nord"), sampleMap("Süd"), sampleMap("Ost")};
  const std::string path = folder_ / "Karten.mvd";
  ASSERT_TRUE(writeMapTemplateFile(path, 0, maps));
  const MapFileRead whole = readMapTemplateFile(path, 0);
  ASSERT_EQ(whole.status, MapFileStatus::kOk);
  ASSERT_EQ(whole.templates.size(), 3u);
  EXPECT_TRUE(whole.templates[1] == maps[1]);
  EXPECT_EQ(readMapTemplateFile(path, 1).status, MapFileStatus::kUnitMismatch);
  EXPECT_EQ(checkMapTemplateFile(path).inch, 0);

  const std::string good = ov::test::readBytes(path);
  // Cut inside the last record: the first two are kept, the file is faulty.
  ov::test::writeBytes(path, good.substr(0, good.size() - 3));
  const MapFileRead cut = readMapTemplateFile(path, 0);
  EXPECT_EQ(cut.status, MapFileStatus::kBadRecord);
  EXPECT_EQ(cut.templates.size(), 2u);
  // Another header is no map template file.
  std::string other = good;
  other[5] = 'X';
  ov::test::writeBytes(path, other);
  EXPECT_EQ(checkMapTemplateFile(path).status, MapFileStatus::kBadHeader);

  // Where each record ends in the file: after the header, the records as
  // each stores itself.
  std::vector<std::size_t> recordEnds;
  std::size_t end = good.size();
  for (CKartenRahmenData& m : maps) end -= ov::test::storeRecord(m, folder_ / "one.bin").size();
  const std::size_t headerSize = end;
  for (CKartenRahmenData& m : maps)
    recordEnds.push_back(end += ov::test::storeRecord(m, folder_ / "one.bin").size());
  ASSERT_EQ(recordEnds.back(), good.size());

  std::mt19937 random(21);
  int bad = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    switch (round % 3) {
      case 0:
        damaged.resize(random() % good.size());
        break;
      case 1:
        for (int i = 0; i < 3; ++i)
          damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
        break;
      default:
        for (std::size_t i = 30; i < damaged.size(); ++i) damaged[i] = static_cast<char>(random());
        break;
    }
    ov::test::writeBytes(path, damaged);
    const MapFileRead r = readMapTemplateFile(path, 0);
    EXPECT_LE(r.templates.size(), 3u);
    if (r.status != MapFileStatus::kOk) ++bad;
    if (round % 3 == 0) {
      // A cut file keeps exactly the records before the cut, and the bytes
      // after them are said: as a damaged record, or (where what was read
      // of the cut record looks like an empty one) as bytes ignored. The
      // file has no count, so a cut between records reads as a whole file.
      SCOPED_TRACE("cut after " + std::to_string(damaged.size()) + " bytes");
      if (damaged.size() < headerSize) {
        EXPECT_EQ(r.status, MapFileStatus::kBadHeader);
        EXPECT_TRUE(r.templates.empty());
        continue;
      }
      std::size_t whole = 0;
      while (whole < recordEnds.size() && recordEnds[whole] <= damaged.size()) ++whole;
      const std::size_t lastEnd = whole > 0 ? recordEnds[whole - 1] : headerSize;
      EXPECT_EQ(r.ignoredBytes, damaged.size() - lastEnd);
      if (damaged.size() == lastEnd)
        EXPECT_EQ(r.status, MapFileStatus::kOk);
      else
        EXPECT_NE(r.status, MapFileStatus::kBadHeader);
      ASSERT_EQ(r.templates.size(), whole);
      for (std::size_t i = 0; i < whole; ++i) EXPECT_TRUE(r.templates[i] == maps[i]) << i;
    }
  }
  EXPECT_GT(bad, 50);
}

// Bytes after the last template are counted, whether they read as the
// start of an empty record (zeros: no fault of the file is seen) or break
// off a record; a whole file leaves none.
TEST_F(MapTemplatesTest, BytesAfterTheLastTemplateAreCounted) {
  const std::string path = folder_ / "Karten.mvd";
  std::vector<CKartenRahmenData> none;
  ASSERT_TRUE(writeMapTemplateFile(path, 0, none));
  const std::size_t header = ov::test::readBytes(path).size();
  std::vector<CKartenRahmenData> maps = {sampleMap("Nord"), sampleMap("Sued")};
  ASSERT_TRUE(writeMapTemplateFile(path, 0, maps));
  const std::string good = ov::test::readBytes(path);
  const std::size_t record = (good.size() - header) / 2;
  EXPECT_EQ(readMapTemplateFile(path, 0).ignoredBytes, 0u);
  const struct {
    std::string tail;
    MapFileStatus status;
  } cases[] = {
      {std::string(7, '\0'), MapFileStatus::kOk},
      {std::string(1, '\0'), MapFileStatus::kOk},
      {good.substr(header, record / 2), MapFileStatus::kBadRecord},  // half a record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail.size());
    ov::test::writeBytes(path, good + c.tail);
    const MapFileRead r = readMapTemplateFile(path, 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.templates.size(), 2u);
    EXPECT_EQ(r.ignoredBytes, c.tail.size());
  }
}

// Bytes after the templates that happen to read as one more record hold
// values no template holds: such a record is counted and left out, whichever
// of its values gives it away; the template before it is read as written.
// The drawing's copy of such a record is refused the same way.
TEST_F(MapTemplatesTest, ARecordWithValuesNoTemplateHoldsIsCountedAndLeftOut) {
  const std::string path = folder_ / "Karten.mvd";
  const struct {
    const char* what;
    std::function<void(CKartenRahmenData&)> damage;
  } cases[] = {
      {"a name with control characters", [](CKartenRahmenData& m) { m.designation = "\x03\x1f\x7f"; }},
      {"a layer key with a line break", [](CKartenRahmenData& m) { m.raster.layerKey = "OV\nKARTE"; }},
      {"an extent of -1.03e40", [](CKartenRahmenData& m) { m.mapArea.width = -1.03e40; }},
      {"a corner at 3.7e299", [](CKartenRahmenData& m) { m.mapArea.lowerLeft.y = 3.7e299; }},
      {"a raster of NaN", [](CKartenRahmenData& m) { m.raster.rasterSize.x = std::nan(""); }},
      {"an infinite border", [](CKartenRahmenData& m) { m.externBorder.distance = HUGE_VAL; }},
      {"a flag of 25652", [](CKartenRahmenData& m) { m.texts.xTop = 25652; }},
      {"a colour code of -991238004", [](CKartenRahmenData& m) { m.viewport.color.code = -991238004; }},
      {"a by-layer flag of 7", [](CKartenRahmenData& m) { m.raster.color.byLayer = 7; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CKartenRahmenData damaged = sampleMap("Sued");
    c.damage(damaged);
    std::vector<CKartenRahmenData> maps = {sampleMap("Nord"), damaged};
    ASSERT_TRUE(writeMapTemplateFile(path, 0, maps));
    const MapFileRead r = readMapTemplateFile(path, 0);
    EXPECT_EQ(r.status, MapFileStatus::kOk);
    ASSERT_EQ(r.templates.size(), 1u);
    EXPECT_EQ(r.templates[0], sampleMap("Nord"));
    EXPECT_EQ(r.rejectedTemplates, 1);
    EXPECT_EQ(r.ignoredBytes, 0u);
    // Kept in a drawing, the same record does not read as a template.
    CKartenRahmenData read;
    ASSERT_TRUE(WriteMapDefXrecord(damaged, "MAP§9"));
    EXPECT_FALSE(ReadMapDefXrecord("MAP§9", read));
  }
  // The undamaged pair reads whole.
  std::vector<CKartenRahmenData> maps = {sampleMap("Nord"), sampleMap("Sued")};
  ASSERT_TRUE(writeMapTemplateFile(path, 0, maps));
  const MapFileRead r = readMapTemplateFile(path, 0);
  EXPECT_EQ(r.templates.size(), 2u);
  EXPECT_EQ(r.rejectedTemplates, 0);
}

TEST_F(MapTemplatesTest, AFailedOverwriteOfTheMapFileKeepsTheOldFile) {
  std::vector<CKartenRahmenData> maps = {sampleMap("Nord")};
  const std::string path = folder_ / "Karten.mvd";
  ASSERT_TRUE(writeMapTemplateFile(path, 0, maps));
  const std::string before = ov::test::readBytes(path);
  std::vector<CKartenRahmenData> many(100, sampleMap("Ost"));
  CFileException error;
  {
    const ov::test::FileSizeLimit limit(before.size() + 10);
    EXPECT_FALSE(writeMapTemplateFile(path, 0, many, &error));
  }
  EXPECT_NE(error.m_cause, CFileException::none);
  EXPECT_EQ(ov::test::readBytes(path), before);
  EXPECT_EQ(readMapTemplateFile(path, 0).templates.size(), 1u);
}

}  // namespace

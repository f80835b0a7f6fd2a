#include "platform/cad/dxf/DxfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/db/tests/SampleDrawing.h"
#include "platform/cad/dxf/DxfObjectTags.h"
#include "platform/cad/dxf/DxfSections.h"
#include "platform/cad/dxf/DxfTagReader.h"
#include "platform/cad/dxf/DxfTagWriter.h"
#include "platform/cad/dxf/DxfUnknown.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "testing/Ezdxf.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;

// Equal texts; otherwise the first line that differs (the files are long).
::testing::AssertionResult sameText(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  std::size_t line = 1, i = 0;
  for (; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    if (a[i] == '\n') ++line;
  const std::size_t from = a.rfind('\n', i == 0 ? 0 : i - 1);
  const std::size_t start = from == std::string::npos ? 0 : from + 1;
  return ::testing::AssertionFailure() << "texts differ at line " << line << ": \"" << a.substr(start, 40)
                                       << "\" vs \"" << b.substr(start, 40) << "\"";
}

std::string fixture(const char* name) { return readBytes(ov::test::fixture(name)); }

template <class T>
T* objectAt(AcDbObjectId id) {
  auto* s = id.stub();
  return s && s->object ? T::cast(s->object.get()) : nullptr;
}

// An object in file form with references as handles: objects of two
// databases compare field by field this way.
std::vector<ov::DxfTag> fileForm(const AcDbObject& obj) {
  std::vector<ov::DxfTag> out;
  ov::DxfTag t;
  for (const ov::db::Tag& tag : ov::db::objectTags(obj, ov::db::TagTarget::File))
    if (ov::dbToDxfTag(tag, t)) out.push_back(t);
  if (const ov::DxfKeptData* kept = ov::dxfKeptData(obj))
    for (const ov::db::Tag& tag : kept->groups)
      if (ov::dbToDxfTag(tag, t)) out.push_back(t);
  return out;
}

std::string describe(const std::vector<ov::DxfTag>& tags) {
  std::string s;
  for (const ov::DxfTag& t : tags) s += t.toString() + " ";
  return s;
}

// Every live object of a has an equal one under the same handle in b.
void expectSameObjects(const AcDbDatabase& a, AcDbDatabase& b) {
  std::size_t compared = 0;
  for (const auto& stub : a.ovStubs()) {
    if (!stub->object || stub->erased) continue;
    const std::string what = AcDbHandle(stub->handle).text() + " " + stub->object->isA()->name();
    AcDbObjectId id;
    ASSERT_EQ(b.getAcDbObjectId(id, false, AcDbHandle(stub->handle)), Acad::eOk) << what;
    ASSERT_TRUE(id.stub()->object) << what;
    const auto x = fileForm(*stub->object);
    const auto y = fileForm(*id.stub()->object);
    bool same = x.size() == y.size();
    for (std::size_t i = 0; same && i < x.size(); ++i) same = x[i].sameValue(y[i]);
    EXPECT_TRUE(same) << what << "\n" << describe(x) << "\n" << describe(y);
    ++compared;
  }
  EXPECT_GT(compared, 0u);
}

std::unique_ptr<AcDbDatabase> readWithoutDocument(const std::string& text, ov::DxfReadReport& report) {
  auto db = std::make_unique<AcDbDatabase>(false, true);
  EXPECT_TRUE(ov::readDxfText(text, *db, report)) << report.error;
  return db;
}

std::string notesOf(const ov::DxfReadReport& r) {
  std::string s;
  for (const auto& n : r.notes.list()) s += ov::DxfNotes::format(n) + "\n";
  return s;
}

// Entity types per block name, from the file's own groups (the tag layers
// alone), to check that reading lost nothing.
std::map<std::string, std::map<std::string, int>> entitiesPerBlock(const std::string& text) {
  ov::DxfNotes notes;
  ov::DxfTagReader reader(text, notes);
  const ov::DxfSections sections = ov::readDxfSections(reader, notes);
  std::map<std::string, std::map<std::string, int>> out;
  std::string block;
  for (const ov::DxfTagGroup& g : sections.find("BLOCKS")->groups) {
    if (g.type() == "BLOCK") {
      for (const ov::DxfTag& t : g.tags)
        if (t.code == 2) block = t.text;
    } else if (g.type() != "ENDBLK") {
      ++out[block][g.type()];
    }
  }
  for (const ov::DxfTagGroup& g : sections.find("ENTITIES")->groups) {
    bool paper = false;
    for (const ov::DxfTag& t : g.tags)
      if (t.code == 67 && t.integer == 1) paper = true;
    ++out[paper ? "*Paper_Space" : "*Model_Space"][g.type()];
  }
  return out;
}

TEST(DxfDrawing, DrawingWithEveryClassRoundTripsObjectByObjectAndByteForByte) {
  auto sample = ov::db::test::buildSampleDrawing();
  const std::string first = ov::writeDxfText(*sample.db);
  ov::DxfReadReport report;
  auto back = readWithoutDocument(first, report);
  EXPECT_TRUE(report.notes.empty()) << notesOf(report);
  EXPECT_EQ(report.version, "AC1015");
  expectSameObjects(*sample.db, *back);
  EXPECT_TRUE(sameText(first, ov::writeDxfText(*back)));

  // Spot checks of what the comparison above cannot show by itself.
  EXPECT_NE(first.find("\n  9\n$HANDSEED\n  5\n"), std::string::npos);
  EXPECT_NE(first.find("Gel\xE4nde"), std::string::npos);  // Windows-1252 on disk
  EXPECT_FALSE(back->ovRecordId(back->layerTableId(), "Gel\xC3\xA4nde").isNull());
  EXPECT_EQ(back->paperSpaceId().handle(), sample.db->paperSpaceId().handle());
  AcDbObjectId lineId;
  back->getAcDbObjectId(lineId, false, sample["line"].handle());
  const AcDbObject* l = objectAt<AcDbObject>(lineId);
  ASSERT_TRUE(l);
  ASSERT_EQ(l->ovXData().size(), 2u);
  EXPECT_EQ(l->ovXData()[1].app, "MixedCase_App");
  EXPECT_EQ(l->extensionDictionary().handle(), sample["line.xdict"].handle());
}

// The save hands each object's groups straight to the text instead of
// making its tags first: the same lines as its tags written, for every
// object of a drawing with every class, its extended data of every kind and
// its optional fields set and at their defaults.
TEST(DxfDrawing, ObjectsWrittenWithoutTagsGiveTheLinesOfTheirTags) {
  auto sample = ov::db::test::buildSampleDrawing();
  int compared = 0;
  for (const auto& stub : sample.db->ovStubs()) {
    if (!stub->object) continue;
    const AcDbObject& obj = *stub->object;
    std::string direct, viaTags;
    ov::DxfTagWriter a(direct), b(viaTags);
    ov::DxfGroupWriter groups(a);
    ov::db::writeObjectTags(groups, obj, ov::db::tableFor(obj), ov::db::TagTarget::File);
    ov::writeDbTags(b, ov::db::objectTags(obj, ov::db::TagTarget::File));
    a.finish();
    b.finish();
    EXPECT_TRUE(sameText(direct, viaTags)) << obj.isA()->name();
    ++compared;
  }
  EXPECT_GT(compared, 60);
}

TEST(DxfDrawing, ThirdPartyFileLosesNoEntityExtendedDataOrDictionary) {
  const std::string original = fixture("ezdxf_r2000.dxf");
  ov::DxfReadReport report;
  auto db = readWithoutDocument(original, report);
  const std::string first = ov::writeDxfText(*db);
  EXPECT_EQ(entitiesPerBlock(first), entitiesPerBlock(original));

  ov::DxfReadReport again;
  auto back = readWithoutDocument(first, again);
  expectSameObjects(*db, *back);
  EXPECT_TRUE(sameText(first, ov::writeDxfText(*back)));

  // Extended data of two applications and the extension dictionary of the line.
  const AcDbObject* line = nullptr;
  for (AcDbObjectId id : objectAt<AcDbBlockTableRecord>(back->modelSpaceId())->ovEntities())
    if (AcDbLine::cast(objectAt<AcDbObject>(id))) line = line ? line : objectAt<AcDbObject>(id);
  ASSERT_TRUE(line);
  ASSERT_EQ(line->ovXData().size(), 2u);
  EXPECT_EQ(line->ovXData()[0].items.front().text,
            "Stra\xC3\x9F"
            "e");
  EXPECT_EQ(line->ovXData()[1].items.front().n, 123456);
  auto* xdict = objectAt<AcDbDictionary>(line->extensionDictionary());
  ASSERT_TRUE(xdict);
  AcDbObjectId rec;
  EXPECT_EQ(xdict->getAt("OV_DATA", rec), Acad::eOk);
  ASSERT_TRUE(objectAt<AcDbXrecord>(rec));
  EXPECT_EQ(objectAt<AcDbXrecord>(rec)->ovData().size(), 3u);

  // Dictionaries of the named-object dictionary, nested ones too; the
  // group; objects of classes the database lacks are kept.
  auto* nod = objectAt<AcDbDictionary>(back->namedObjectsDictionaryId());
  AcDbObjectId settings, nested, deep, grid;
  ASSERT_EQ(nod->getAt("OV_SETTINGS", settings), Acad::eOk);
  ASSERT_EQ(objectAt<AcDbDictionary>(settings)->getAt("NESTED", nested), Acad::eOk);
  EXPECT_EQ(objectAt<AcDbDictionary>(nested)->getAt("DEEP", deep), Acad::eOk);
  EXPECT_EQ(objectAt<AcDbDictionary>(settings)->getAt("GRID", grid), Acad::eOk);
  AcDbObjectId group;
  ASSERT_EQ(objectAt<AcDbDictionary>(back->groupDictionaryId())->getAt("TREES_AND_WALLS", group), Acad::eOk);
  EXPECT_EQ(objectAt<AcDbGroup>(group)->numEntities(), 2u);
  AcDbObjectId materials;
  ASSERT_EQ(nod->getAt("ACAD_MATERIAL", materials), Acad::eOk);
  EXPECT_EQ(objectAt<AcDbDictionary>(materials)->numEntries(), 3u);
  for (const auto& e : objectAt<AcDbDictionary>(materials)->ovEntries())
    EXPECT_TRUE(ov::DxfUnknownObject::cast(objectAt<AcDbObject>(e.id))) << e.key;
  EXPECT_NE(first.find("\n  1\nMATERIAL\n  2\nAcDbMaterial\n"), std::string::npos);  // its CLASSES entry
}

TEST(DxfDrawing, AbortedTransactionLeavesTheFileByteForByteAsBefore) {
  auto sample = ov::db::test::buildSampleDrawing();
  AcDbDatabase& db = *sample.db;
  const std::string before = ov::writeDxfText(db);
  AcDbTransactionManager* tm = db.transactionManager();
  tm->startTransaction();
  AcDbObject* obj = nullptr;
  ASSERT_EQ(tm->getObject(obj, sample["line"], AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(obj)->setEndPoint({99, 99, 0});
  ASSERT_EQ(tm->getObject(obj, sample["circle"], AcDb::kForWrite), Acad::eOk);
  obj->erase();
  ov::db::test::appendEntity(db, new AcDbPoint({1, 2, 3}));
  ov::db::test::setXData(sample["text"], {ov::db::Tag::string(1001, "OVAX_KEEP_POS_ST")});
  EXPECT_FALSE(sameText(ov::writeDxfText(db), before));
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_TRUE(sameText(ov::writeDxfText(db), before));
}

// A point's thickness, normal and rotation and an entity's linetype scale
// are kept apart from the entity unless set; whatever was set, -0
// included, stays to the bit and a copy carries it; the file reads back
// the same values and writes the same bytes.
TEST(DxfDrawing, RarelySetPropertiesRoundTripToTheBit) {
  struct Case {
    double thickness;
    AcGeVector3d normal;
    double rotation;
    double linetypeScale;
  };
  const Case cases[] = {
      {0.0, {0, 0, 1}, 0.0, 1.0},
      {-0.0, {0, 0, 1}, -0.0, 1.0},
      {2.5, {0, 0, 1}, 0.0, 1.0},
      {0.0, {-0.0, 0, 1}, 0.0, 0.5},
      {0.0, {0.6, 0, 0.8}, 1.25, 1.0},
      {0.0, {0, 0, 1}, 0.75, 3.0},
      {1e-300, {0, -0.6, -0.8}, -2.0, 1e-9},
  };
  // In memory to the bit; a file has no negative zero, so read back by value.
  bool bits = true;
  const auto same = [&](double a, double b) { return bits ? std::memcmp(&a, &b, sizeof a) == 0 : a == b; };
  const auto check = [&](const AcDbPoint& p, const Case& c, const char* where) {
    const AcGeVector3d n = c.normal.normal();
    EXPECT_TRUE(same(p.thickness(), c.thickness)) << where << " " << c.thickness;
    EXPECT_TRUE(same(p.normal().x, n.x) && same(p.normal().y, n.y) && same(p.normal().z, n.z)) << where;
    EXPECT_TRUE(same(p.ecsRotation(), c.rotation)) << where << " " << c.rotation;
    EXPECT_TRUE(same(p.linetypeScale(), c.linetypeScale)) << where << " " << c.linetypeScale;
  };
  AcDbDatabase db;
  for (const Case& c : cases) {
    auto* point = new AcDbPoint({1, 2, 3});
    point->setThickness(c.thickness);
    ASSERT_EQ(point->setNormal(c.normal), Acad::eOk);
    point->setEcsRotation(c.rotation);
    point->setLinetypeScale(c.linetypeScale);
    check(*point, c, "made");
    std::unique_ptr<AcDbObject> copy(point->ovCopy());
    check(*AcDbPoint::cast(copy.get()), c, "copied");
    ov::db::test::appendEntity(db, point);
  }
  const std::string text = ov::writeDxfText(db);
  ov::DxfReadReport report;
  auto back = readWithoutDocument(text, report);
  std::vector<const AcDbPoint*> points;
  for (const auto& s : back->ovStubs())
    if (const auto* p = s->object ? AcDbPoint::cast(s->object.get()) : nullptr) points.push_back(p);
  ASSERT_EQ(points.size(), std::size(cases));
  bits = false;
  for (std::size_t i = 0; i < points.size(); ++i) check(*points[i], cases[i], "read");
  EXPECT_TRUE(sameText(ov::writeDxfText(*back), text));
}

TEST(DxfDrawing, ReadsUtf8FilesOfLaterVersionsAndWritesWindows1252) {
  const std::string text =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nTEXT\n  5\n2A\n  8\nB\xC3\xA4ume \xE4\xB8\xAD\n 10\n1\n 20\n2\n 40\n2.5\n  1\nH\xC3\xB6he "
      "\xE2\x82\xAC 5\n"
      "  0\nENDSEC\n  0\nEOF\n";
  ov::DxfReadReport report;
  auto db = readWithoutDocument(text, report);
  EXPECT_EQ(report.encoding, ov::DxfEncoding::Utf8);
  EXPECT_FALSE(db->ovRecordId(db->layerTableId(), "B\xC3\xA4ume \xE4\xB8\xAD").isNull());
  const std::string out = ov::writeDxfText(*db);
  EXPECT_NE(out.find("\n  2\nB\xE4ume \\U+4E2D\n"), std::string::npos);
  EXPECT_NE(out.find("\n  1\nH\xF6he \x80 5\n"), std::string::npos);
  ov::DxfReadReport again;
  auto back = readWithoutDocument(out, again);
  EXPECT_EQ(again.encoding, ov::DxfEncoding::Cp1252);
  EXPECT_TRUE(sameText(out, ov::writeDxfText(*back)));
}

// Minimal files that show one damage each: a repaired drawing with a note,
// or a refusal naming the line.
TEST(DxfDrawing, DamagedFilesAreRepairedWithNotesOrRefusedWithTheirLine) {
  const std::string head = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string tail = "  0\nENDSEC\n  0\nEOF\n";
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    const char* message;  // a note when ok, else the error
    int line;             // of the note or error; -1: not checked
    bool repair = true;   // the note counts as a repair (not what a valid file may leave out)
  } cases[] = {
      {"entities only", head + "  0\nLINE\n  5\n2A\n  8\nWALL\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n" + tail, true,
       "standard records missing; made: application ACAD, linetype ByBlock", 0, false},
      {"unknown layer", head + "  0\nPOINT\n  8\nNEW\n 10\n0\n 20\n0\n" + tail, true, "layer NEW created", 5,
       false},
      {"cut off", head + "  0\nLINE\n  8\n0\n 10\n1\n 2", true, "file ends after group code 2", 11},
      {"no sequence end",
       head + "  0\nPOLYLINE\n 66\n1\n 70\n8\n  0\nVERTEX\n 10\n1\n 20\n1\n 30\n1\n 70\n32\n" + tail, true,
       "ends without SEQEND", 5},
      {"stray vertex", head + "  0\nVERTEX\n 10\n1\n 20\n1\n" + tail, true, "without its POLYLINE or INSERT",
       5},
      {"handle twice",
       head + "  0\nPOINT\n  5\n2A\n 10\n0\n 20\n0\n  0\nPOINT\n  5\n2A\n 10\n1\n 20\n1\n" + tail, true,
       "handle 2A is taken", 13},
      {"unregistered application", head + "  0\nPOINT\n 10\n0\n 20\n0\n1001\nMY_APP\n1000\nx\n" + tail, true,
       "application MY_APP", 5, false},
      {"unbalanced extended data", head + "  0\nPOINT\n 10\n0\n 20\n0\n1001\nACAD\n1002\n{\n" + tail, true,
       "extended data of POINT dropped", 5},
      {"unknown block", head + "  0\nINSERT\n  2\nNOWHERE\n 10\n0\n 20\n0\n" + tail, true, "INSERT", 5},
      {"unknown entity", head + "  0\nFANCY\n  8\n0\n100\nAcDbEntity\n100\nAcDbFancy\n 40\n1.5\n" + tail,
       true, "unknown entity FANCY kept", 5, false},
      {"misaligned", head + "  0\nLINE\n 10\n0\n 20\n" + tail, false, "group code expected, found \"ENDSEC\"",
       11},
      {"bad code", head + "  0\nLINE\n9999\n0\n" + tail, false, "invalid group code 9999", 7},
      {"not a drawing", "hello\nworld\n", false, "group code expected", 1},
      {"nothing", "", false, "no sections", 0},
  };
  for (const Case& c : cases) {
    ov::transcript().clear();
    AcDbDatabase db(false, true);
    ov::DxfReadReport report;
    const bool ok = ov::readDxfText(c.text, db, report);
    EXPECT_EQ(ok, c.ok) << c.name << ": " << report.error;
    if (c.ok) {
      bool found = false;
      for (const auto& n : report.notes.list()) {
        if (n.text.find(c.message) == std::string::npos || (c.line >= 0 && n.line != c.line)) continue;
        found = true;
        EXPECT_EQ(n.repair, c.repair) << c.name << ": " << n.text;
      }
      EXPECT_TRUE(found) << c.name << ":\n" << notesOf(report);
      EXPECT_EQ(report.notes.repairs() > 0, c.repair) << c.name << ":\n" << notesOf(report);
      EXPECT_TRUE(ov::transcript().contains(c.message)) << c.name;
      // A repaired drawing is a sound one: written, it reads back cleanly.
      ov::DxfReadReport again;
      auto back = readWithoutDocument(ov::writeDxfText(db), again);
      for (const auto& n : again.notes.list())
        EXPECT_NE(n.text.find("kept as read"), std::string::npos) << c.name << ": " << n.text;
    } else {
      EXPECT_NE(report.error.find(c.message), std::string::npos) << c.name << ": " << report.error;
      EXPECT_EQ(report.errorLine, c.line) << c.name;
    }
  }
}

// A file whose dimension-style table has the handle of a dictionary of the
// named-object dictionary: the table keeps the handle, the dictionary gets
// another, and the entry that names it by the handle must follow it (no
// dictionary holds a table). Saved, the drawing reads back with no repair
// and saves the same bytes; the dictionary keeps its entries.
TEST(DxfDrawing, AnEntryWhoseHandleATableTookFollowsItsDictionary) {
  auto sample = ov::db::test::buildSampleDrawing();
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(sample.db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto* settings = new AcDbDictionary();
  AcDbObjectId settingsId, rowId;
  ASSERT_EQ(named->setAt("OV_SETTINGS", settings, settingsId), Acad::eOk);
  named->close();
  auto* row = new AcDbXrecord();
  ASSERT_EQ(settings->setAt("ROW", row, rowId), Acad::eOk);
  row->close();
  settings->close();
  const std::string twin = settingsId.handle().text();
  const std::string table = sample.db->dimStyleTableId().handle().text();
  std::string text = ov::writeDxfText(*sample.db);
  // The table's handle, and its records' owner, become the dictionary's.
  const std::string head = "  0\nTABLE\n  2\nDIMSTYLE\n  5\n" + table + "\n";
  const std::size_t at = text.find(head);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, head.size(), "  0\nTABLE\n  2\nDIMSTYLE\n  5\n" + twin + "\n");
  const std::size_t end = text.find("ENDTAB", at);
  for (std::size_t o = text.find("330\n" + table + "\n", at); o < end;
       o = text.find("330\n" + table + "\n", o))
    text.replace(o, 4 + table.size(), "330\n" + twin);

  ov::DxfReadReport report;
  auto db = readWithoutDocument(text, report);
  EXPECT_TRUE(report.notes.contains("entry OV_SETTINGS of a dictionary named a table")) << notesOf(report);
  EXPECT_EQ(db->dimStyleTableId().handle().text(), twin);
  const std::string first = ov::writeDxfText(*db);
  ov::DxfReadReport again;
  auto back = readWithoutDocument(first, again);
  EXPECT_EQ(again.notes.repairs(), 0u) << notesOf(again);
  EXPECT_TRUE(sameText(ov::writeDxfText(*back), first));
  AcDbObjectId moved, kept;
  ASSERT_EQ(objectAt<AcDbDictionary>(back->namedObjectsDictionaryId())->getAt("OV_SETTINGS", moved),
            Acad::eOk);
  ASSERT_TRUE(objectAt<AcDbDictionary>(moved));
  EXPECT_EQ(objectAt<AcDbDictionary>(moved)->getAt("ROW", kept), Acad::eOk);
  EXPECT_NE(moved, back->dimStyleTableId());
}

// A dictionary whose owner is damaged would be left out of the next save
// while the named-object dictionary still lists it; a block that inserts
// itself has no geometry that ends. Both are mended on reading, and the
// mended drawing saves the same bytes every time.
TEST(DxfDrawing, DamagedOwnersAndBlockCyclesAreMendedSoSavesAgree) {
  auto sample = ov::db::test::buildSampleDrawing();
  AcDbObjectId layouts;
  ASSERT_EQ(ovNamedDictionary(sample.db.get(), "ACAD_LAYOUT", layouts, false), Acad::eOk);
  const std::string nod = sample.db->namedObjectsDictionaryId().handle().text();
  std::string text = ov::writeDxfText(*sample.db);
  const std::string owned = "  5\n" + layouts.handle().text() + "\n102\n{ACAD_REACTORS\n330\n" + nod +
                            "\n102\n}\n330\n" + nod + "\n";
  const std::size_t at = text.find(owned);
  ASSERT_NE(at, std::string::npos);
  text.replace(
      at, owned.size(),
      "  5\n" + layouts.handle().text() + "\n102\n{ACAD_REACTORS\n330\n" + nod + "\n102\n}\n330\nFFFFF\n");

  ov::DxfReadReport report;
  auto db = readWithoutDocument(text, report);
  EXPECT_TRUE(report.notes.contains("entry ACAD_LAYOUT of a dictionary has a damaged owner"))
      << notesOf(report);
  const std::string first = ov::writeDxfText(*db);
  ov::DxfReadReport again;
  auto back = readWithoutDocument(first, again);
  EXPECT_EQ(again.notes.repairs(), 0u) << notesOf(again);
  EXPECT_TRUE(sameText(ov::writeDxfText(*back), first));

  // Block A inserts B, B inserts A; the model inserts A.
  const std::string cycle =
      "  0\nSECTION\n  2\nBLOCKS\n"
      "  0\nBLOCK\n  2\nA\n 70\n0\n 10\n0\n 20\n0\n"
      "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
      "  0\nINSERT\n  8\n0\n  2\nB\n 10\n5\n 20\n0\n  0\nENDBLK\n"
      "  0\nBLOCK\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n"
      "  0\nINSERT\n  8\n0\n  2\nA\n 10\n0\n 20\n5\n  0\nENDBLK\n"
      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
      "  0\nINSERT\n  8\n0\n  2\nA\n 10\n100\n 20\n100\n  0\nENDSEC\n  0\nEOF\n";
  auto cyclic = readWithoutDocument(cycle, report);
  EXPECT_TRUE(report.notes.contains("reference to block A in block B closes a cycle")) << notesOf(report);
  EXPECT_EQ(report.notes.repairs(), 1u) << notesOf(report);
  AcDbExtents ext;
  const AcDbObjectIdArray& model = cyclic->ovEntitiesOf(cyclic->modelSpaceId());
  ASSERT_EQ(model.size(), 1u);
  AcDbEntity* insert = nullptr;
  ASSERT_EQ(acdbOpenObject(insert, model.front(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(insert->getGeomExtents(ext), Acad::eOk);
  insert->close();
  EXPECT_DOUBLE_EQ(ext.minPoint().x, 100.0);
  EXPECT_DOUBLE_EQ(ext.maxPoint().x, 101.0);  // A's line; B, cut off from A, is empty
}

// A layout whose object was cut inside (its own data and the block record it
// names gone, or even its owner) is repaired with a paper-space block of its
// own that names it back, owned by the layout dictionary: the saved drawing
// reads back without a repair, and an outside reader's audit finds nothing.
TEST(DxfDrawing, ALayoutCutInsideGetsABlockOfItsOwn) {
  auto sample = ov::db::test::buildSampleDrawing();
  const std::string text = ov::writeDxfText(*sample.db);
  const std::size_t named = text.find("100\nAcDbLayout\n  1\nLayout1\n");
  ASSERT_NE(named, std::string::npos);
  const std::size_t head = text.rfind("  0\nLAYOUT\n", named);
  const std::size_t end = text.find("  0\n", named);
  const std::size_t settings = text.find("100\nAcDbPlotSettings\n", head);
  const std::size_t owner = text.find("\n330\n", head);
  ASSERT_LT(settings, named);
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"layout data cut", text.substr(0, named) + text.substr(end)},
      {"settings and layout data cut", text.substr(0, settings) + text.substr(end)},
      {"cut after its handle", text.substr(0, owner + 1) + text.substr(end)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ov::DxfReadReport report;
    auto db = readWithoutDocument(c.text, report);
    ASSERT_TRUE(db);
    EXPECT_GT(report.notes.repairs(), 0u) << notesOf(report);
    const std::string saved = ov::writeDxfText(*db);
    ov::DxfReadReport again;
    auto back = readWithoutDocument(saved, again);
    EXPECT_EQ(again.notes.repairs(), 0u) << notesOf(again);
    // Every layout of the saved drawing: owned by the layout dictionary, named,
    // and naming a block record that names it back.
    AcDbObjectId layouts;
    ASSERT_EQ(ovNamedDictionary(back.get(), "ACAD_LAYOUT", layouts, false), Acad::eOk);
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(acdbOpenObject(dict, layouts, AcDb::kForRead), Acad::eOk);
    int count = 0;
    for (const AcDbDictionary::Entry& entry : dict->ovEntries()) {
      AcDbLayout* layout = nullptr;
      ASSERT_EQ(acdbOpenObject(layout, entry.id, AcDb::kForRead), Acad::eOk) << entry.key;
      ++count;
      EXPECT_EQ(layout->ownerId(), layouts) << entry.key;
      std::string name;
      layout->getLayoutName(name);
      EXPECT_EQ(name, entry.key);
      AcDbBlockTableRecord* block = nullptr;
      ASSERT_EQ(acdbOpenObject(block, layout->getBlockTableRecordId(), AcDb::kForRead), Acad::eOk)
          << entry.key;
      EXPECT_EQ(block->getLayoutId(), entry.id) << entry.key;
      block->close();
      layout->close();
    }
    dict->close();
    EXPECT_GE(count, 2);
    // The block that named the layout took it back: none was made, none lost.
    const auto records = [](const std::string& file) {
      std::size_t n = 0;
      for (std::size_t at = file.find("\nBLOCK_RECORD\n"); at != std::string::npos;
           at = file.find("\nBLOCK_RECORD\n", at + 1))
        ++n;
      return n;
    };
    EXPECT_EQ(records(saved), records(text));
    const std::string path = std::string(ov::test::binaryFolder()) + "/dxf_layout_cut_test.dxf";
    ov::test::writeBytes(path, saved);
    EXPECT_LE(ov::test::ezdxfAuditErrors(path), 0);
    std::remove(path.c_str());
  }
}

// The replacement of the line after the group code line `code` that follows
// the line `name` (a header variable's value).
std::string withHeaderValue(std::string text, const std::string& name, const std::string& code,
                            const std::string& value) {
  const std::size_t at = text.find("\n" + name + "\n" + code + "\n");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + code.size() + 3;
  return text.replace(from, text.find('\n', from) - from, value);
}

// Current lineweight and linetype scale a reader would refuse on an entity
// are not given to new entities: the drawing saved reads back whole.
TEST(DxfDrawing, HeaderDefaultsThatReadersRefuseAreNotGivenToNewEntities) {
  auto sample = ov::db::test::buildSampleDrawing();
  const std::string text = ov::writeDxfText(*sample.db);
  struct Case {
    const char* name;
    const char* code;
    const char* value;
  } cases[] = {{"$CELWEIGHT", "370", "30000"},
               {"$CELWEIGHT", "370", "-7"},
               {"$CELTSCALE", " 40", "0.0"},
               {"$CELTSCALE", " 40", "-1.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    const std::string damaged = withHeaderValue(text, c.name, c.code, c.value);
    ASSERT_FALSE(damaged.empty());
    ov::DxfReadReport report;
    auto db = readWithoutDocument(damaged, report);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
    line->setDatabaseDefaults(db.get());
    EXPECT_EQ(line->lineWeight(), AcDb::kLnWtByLayer);
    EXPECT_DOUBLE_EQ(line->linetypeScale(), 1.0);
    EXPECT_EQ(line->setLineWeight(static_cast<AcDb::LineWeight>(211)), Acad::eOk);
    EXPECT_EQ(line->setLinetypeScale(0.0), Acad::eInvalidInput);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(model->appendAcDbEntity(line), Acad::eOk);
    line->close();
    model->close();
    const std::size_t entities = db->ovEntitiesOf(db->modelSpaceId()).size();

    ov::DxfReadReport again;
    auto back = readWithoutDocument(ov::writeDxfText(*db), again);
    EXPECT_EQ(again.notes.repairs(), 0u) << notesOf(again);
    EXPECT_EQ(back->ovEntitiesOf(back->modelSpaceId()).size(), entities);
  }
}

// An entity in a file without a layer, colour, linetype, linetype scale or
// lineweight has the file's defaults for them (layer 0, BYLAYER, scale 1),
// whatever the drawing sets for the entities made next: a drawing from
// another program keeps its look when saved again.
TEST(DxfDrawing, EntitiesWithoutPropertiesReadAsTheFileDefaultsNotTheCurrentOnes) {
  auto sample = ov::db::test::buildSampleDrawing();
  std::string text = ov::writeDxfText(*sample.db);
  for (const auto& [name, code, value] :
       {std::tuple{"$CECOLOR", " 62", "1"}, std::tuple{"$CELTSCALE", " 40", "3.0"},
        std::tuple{"$CELWEIGHT", "370", "50"}}) {
    text = withHeaderValue(text, name, code, value);
    ASSERT_FALSE(text.empty()) << name;
  }
  const std::size_t entities = text.find("\nENTITIES\n");
  ASSERT_NE(entities, std::string::npos);
  text.insert(entities + 10,
              "  0\nLINE\n  5\nFFF0\n100\nAcDbEntity\n100\nAcDbLine\n"
              " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n7.0\n 21\n0.0\n 31\n0.0\n");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ov::DxfReadReport report;
    auto db = readWithoutDocument(text, report);
    AcDbObjectId id;
    ASSERT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(0xFFF0)), Acad::eOk);
    const auto* line = objectAt<AcDbLine>(id);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->layerId(), db->layerZero());
    EXPECT_EQ(line->colorIndex(), 256);
    EXPECT_EQ(line->linetypeId(), db->byLayerLinetype());
    EXPECT_DOUBLE_EQ(line->linetypeScale(), 1.0);
    EXPECT_EQ(line->lineWeight(), AcDb::kLnWtByLayer);
    // The current values stay the drawing's for what is made next.
    EXPECT_EQ(db->cecolor().colorIndex(), 1);
    EXPECT_DOUBLE_EQ(db->celtscale(), 3.0);
    text = ov::writeDxfText(*db);
  }
}

// A repair is saved: a drawing repaired and saved once reads back clean,
// and every save after gives the same bytes.
TEST(DxfDrawing, RepairsPersistInTheFirstSave) {
  auto sample = ov::db::test::buildSampleDrawing();
  const std::string text = ov::writeDxfText(*sample.db);
  const std::string nod = sample.db->namedObjectsDictionaryId().handle().text();
  const std::string model = sample.db->modelSpaceId().handle().text();
  const std::string rootHead = "  5\n" + nod + "\n330\n0\n100\nAcDbDictionary\n";
  const std::string objects = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n";
  const std::string topLine =
      "  0\nLINE\n  5\nFFFFFFFFFFFFFFFF\n330\n" + model +
      "\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n";
  ASSERT_NE(text.find(rootHead), std::string::npos);
  ASSERT_NE(text.find(objects), std::string::npos);
  struct Case {
    const char* name;
    std::string text;
    const char* note;
    std::size_t entitiesAdded;
  } cases[] = {
      {"handle at the top of the range", std::string(text).insert(text.find(objects), topLine),
       "handle FFFFFFFFFFFFFFFF is beyond", 1},
      {"dictionary entry of a missing object",
       std::string(text).insert(text.find(rootHead) + rootHead.size(), "  3\nLOST\n350\nABCDEF\n"),
       "reference to missing handle ABCDEF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ov::DxfReadReport report;
    auto db = readWithoutDocument(c.text, report);
    EXPECT_TRUE(report.notes.contains(c.note)) << notesOf(report);
    EXPECT_GT(report.notes.repairs(), 0u);
    std::string saved = ov::writeDxfText(*db);
    for (int cycle = 2; cycle <= 3; ++cycle) {
      ov::DxfReadReport again;
      auto back = readWithoutDocument(saved, again);
      EXPECT_EQ(again.notes.repairs(), 0u) << "cycle " << cycle << ":\n" << notesOf(again);
      EXPECT_EQ(back->ovEntitiesOf(back->modelSpaceId()).size(),
                sample.db->ovEntitiesOf(sample.db->modelSpaceId()).size() + c.entitiesAdded);
      const std::string next = ov::writeDxfText(*back);
      EXPECT_TRUE(sameText(next, saved)) << "cycle " << cycle;
      saved = next;
    }
  }
}

TEST(DxfDrawing, RefusesToReadIntoADrawingThatIsNotEmpty) {
  AcDbDatabase db;  // a default drawing
  ov::DxfReadReport report;
  EXPECT_FALSE(ov::readDxfText(fixture("ezdxf_r2000.dxf"), db, report));
  EXPECT_NE(report.error.find("not empty"), std::string::npos);
}

TEST(DxfDrawing, DrawingFilesOfTheDatabaseAreDxf) {
  ov::installDxfDrawingFiles();
  auto sample = ov::db::test::buildSampleDrawing();
  const std::string path = std::string(ov::test::binaryFolder()) + "/dxf_hook_test.dwg";
  ASSERT_EQ(sample.db->saveAs(path.c_str()), Acad::eOk);
  AcDbDatabase side(false, true);
  ASSERT_EQ(side.readDwgFile(path.c_str()), Acad::eOk);
  EXPECT_TRUE(sameText(ov::writeDxfText(side), readBytes(path)));
  AcDbDatabase missing(false, true);
  EXPECT_EQ(missing.readDwgFile((path + ".none").c_str()), Acad::eFileNotFound);
  // The name in any letter case finds the file, as on the host's file system.
  AcDbDatabase upper(false, true);
  const std::string shouted = path.substr(0, path.size() - 4) + ".DWG";
  EXPECT_EQ(upper.readDwgFile(shouted.c_str()), Acad::eOk);
  std::remove(path.c_str());
}

// A drawing of several megabytes is saved in pieces: the file, a stream and
// the pieces joined are the bytes of the text made whole; a piece that
// cannot be kept fails the save.
TEST(DxfDrawing, LargeDrawingsAreSavedInPiecesWithTheSameBytes) {
  auto sample = ov::db::test::buildSampleDrawing();
  AcDbDatabase& db = *sample.db;
  for (int i = 0; i < 40000; ++i) ov::db::test::appendEntity(db, new AcDbPoint({i * 0.5, i * 0.25, 1.125}));
  const std::string whole = ov::writeDxfText(db);
  ASSERT_GT(whole.size(), std::size_t{3} << 20);

  std::vector<std::size_t> sizes;
  std::string joined;
  EXPECT_TRUE(ov::streamDxfText(db, [&](std::string_view piece) {
    sizes.push_back(piece.size());
    joined.append(piece);
    return true;
  }));
  EXPECT_GE(sizes.size(), 3u);
  EXPECT_LT(*std::max_element(sizes.begin(), sizes.end()), std::size_t{2} << 20);
  EXPECT_TRUE(sameText(joined, whole));

  std::ostringstream stream;
  ov::writeDxf(db, stream);
  EXPECT_TRUE(sameText(stream.str(), whole));

  const std::string path = std::string(ov::test::binaryFolder()) + "/dxf_stream_test.dxf";
  ASSERT_TRUE(ov::writeDxf(db, path));
  EXPECT_TRUE(sameText(readBytes(path), whole));
  std::remove(path.c_str());

  int pieces = 0;
  EXPECT_FALSE(ov::streamDxfText(db, [&](std::string_view) { return ++pieces < 2; }));
  EXPECT_EQ(pieces, 2);  // nothing is offered after the failed piece
}

// A number that is not finite has no text a reader takes back (it was
// written as 0.0 and read so, silently): the save fails naming the object
// that holds it, and the file saved before stays as it was.
TEST(DxfDrawing, ASaveThatMeetsANumberThatIsNotFiniteFailsAndKeepsTheOldFile) {
  auto sample = ov::db::test::buildSampleDrawing();
  AcDbDatabase& db = *sample.db;
  const std::string path = std::string(ov::test::binaryFolder()) + "/dxf_nonfinite_test.dxf";
  ASSERT_TRUE(ov::writeDxf(db, path));
  const std::string before = readBytes(path);

  // A transformation is not a setter: a bad scale reaches the line's points.
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, sample["line"], AcDb::kForWrite), Acad::eOk);
  line->transformBy(AcGeMatrix3d::scaling(std::numeric_limits<double>::quiet_NaN()));
  line->close();
  const std::string handle = sample["line"].handle().text();

  std::string why;
  EXPECT_FALSE(ov::writeDxf(db, path, &why));
  EXPECT_NE(why.find("LINE with handle " + handle), std::string::npos) << why;
  EXPECT_NE(why.find("not finite"), std::string::npos) << why;
  EXPECT_TRUE(sameText(readBytes(path), before));
  std::string text;
  EXPECT_FALSE(ov::appendDxfText(db, text, &why));
  EXPECT_FALSE(ov::streamDxfText(db, [](std::string_view) { return true; }));

  // The drawing's own save says the same.
  ov::installDxfDrawingFiles();
  EXPECT_NE(db.saveAs(path.c_str()), Acad::eOk);
  EXPECT_TRUE(sameText(readBytes(path), before));
  std::remove(path.c_str());
}

// The objects, like the entities, are read one at a time from the file as
// they are loaded: a dictionary of many rows read from a mapped file whose
// pages are given back as they are passed, and from its bytes, and with its
// objects written before the entities, gives the same drawing.
TEST(DxfDrawing, ObjectsReadOneByOneGiveTheDrawingWhereverTheySit) {
  auto sample = ov::db::test::buildSampleDrawing();
  std::vector<AcDbObjectId> rows(40000);
  AcDbDictionary* dict = ov::db::test::makeRowDictionary(*sample.db, rows);
  ASSERT_TRUE(dict);
  dict->close();
  const std::string path = std::string(ov::test::binaryFolder()) + "/dxf_objects_test.dxf";
  ASSERT_TRUE(ov::writeDxf(*sample.db, path));
  const std::string bytes = readBytes(path);
  const std::size_t objects = bytes.find("  0\nSECTION\n  2\nOBJECTS\n");
  ASSERT_NE(objects, std::string::npos);
  ASSERT_GT(bytes.size() - objects, 2 * ov::DxfTagReader::kPassedStep);

  AcDbDatabase fromFile(false, true);
  ov::DxfReadReport fileReport;
  ASSERT_TRUE(ov::readDxf(path, fromFile, fileReport)) << fileReport.error;
  std::remove(path.c_str());
  EXPECT_TRUE(fileReport.notes.empty()) << notesOf(fileReport);
  EXPECT_TRUE(sameText(ov::writeDxfText(fromFile), bytes));

  // The OBJECTS section moved in front of the entities.
  const std::size_t entities = bytes.find("  0\nSECTION\n  2\nENTITIES\n");
  ASSERT_NE(entities, std::string::npos);
  ASSERT_LT(entities, objects);
  const std::size_t objectsEnd = bytes.find("  0\nENDSEC\n", objects) + std::strlen("  0\nENDSEC\n");
  std::string moved = bytes.substr(0, entities) + bytes.substr(objects, objectsEnd - objects) +
                      bytes.substr(entities, objects - entities) + bytes.substr(objectsEnd);
  ASSERT_EQ(moved.size(), bytes.size());
  ov::DxfReadReport movedReport;
  auto back = readWithoutDocument(moved, movedReport);
  EXPECT_TRUE(movedReport.notes.empty()) << notesOf(movedReport);
  EXPECT_EQ(movedReport.objects, fileReport.objects);
  EXPECT_TRUE(sameText(ov::writeDxfText(*back), bytes));
}

// A file is read from its mapping, whose pages are given back as the reader
// passes them (twice over the entities: once to find the sections, once to
// load them): what it reads is what the same bytes read in memory give.
TEST(DxfDrawing, AFileReadsAsItsBytesDoWhileItsPagesAreGivenBack) {
  auto sample = ov::db::test::buildSampleDrawing();
  AcDbDatabase& db = *sample.db;
  for (int i = 0; i < 110000; ++i) ov::db::test::appendEntity(db, new AcDbPoint({i * 0.5, i * 0.25, 1.125}));
  const std::string path = std::string(ov::test::binaryFolder()) + "/dxf_mapped_test.dxf";
  ASSERT_TRUE(ov::writeDxf(db, path));
  const std::string bytes = readBytes(path);
  ASSERT_GT(bytes.size(), 2 * ov::DxfTagReader::kPassedStep);

  AcDbDatabase fromFile(false, true), fromBytes(false, true);
  ov::DxfReadReport fileReport, bytesReport;
  ASSERT_TRUE(ov::readDxf(path, fromFile, fileReport));
  ASSERT_TRUE(ov::readDxfText(bytes, fromBytes, bytesReport));
  EXPECT_EQ(fileReport.objects, bytesReport.objects);
  EXPECT_TRUE(sameText(ov::writeDxfText(fromFile), bytes));
  std::remove(path.c_str());

  // The reader tells the bytes it passed in order, each piece once, never
  // the group it read last (it may be put back).
  ov::DxfNotes notes;
  ov::DxfTagReader reader(bytes, notes);
  std::vector<std::pair<std::size_t, std::size_t>> told;
  reader.setPassed([&](std::size_t from, std::size_t to) { told.emplace_back(from, to); });
  ov::DxfTag tag;
  std::size_t groups = 0;
  while (reader.next(tag)) {
    ++groups;
    if (!told.empty()) {
      EXPECT_LE(told.back().second, reader.lastGroupStart());
    }
  }
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.front().first, 0u);
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_EQ(told[i].first, told[i - 1].second);
  EXPECT_GT(groups, 110000u);

  // Bytes passed while they are kept are never told.
  ov::DxfTagReader keeping(bytes, notes);
  told.clear();
  keeping.setPassed([&](std::size_t from, std::size_t to) { told.emplace_back(from, to); });
  keeping.keepPassed(true);
  for (std::size_t i = 0; i < groups / 2 && keeping.next(tag); ++i) {
  }
  EXPECT_TRUE(told.empty());
  keeping.keepPassed(false);
  const std::size_t keptUpTo = keeping.lastGroupStart();
  while (keeping.next(tag)) {
  }
  ASSERT_FALSE(told.empty());
  EXPECT_GE(told.front().first, keptUpTo);
}

}  // namespace

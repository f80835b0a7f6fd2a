#include "platform/cad/db/Database.h"

#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/HostRelease.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/db/tests/SampleDrawing.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

TEST(Database, DefaultDrawingHasModelSpace) {
  AcDbDatabase db;
  EXPECT_FALSE(db.modelSpaceId().isNull());
}

TEST(Database, HighlightingIsRecordedForTheEntity) {
  AcDbDatabase db;
  ov::transcript().clear();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
  space->close();
  const std::string handle = line->objectId().handle().text();
  EXPECT_EQ(line->highlight(), Acad::eOk);
  EXPECT_EQ(line->unhighlight(), Acad::eOk);
  line->close();
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Graphics, "highlight " + handle));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Graphics, "unhighlight " + handle));
}

// A group highlights its members that are still there, and nothing else.
TEST(Database, GroupHighlightsItsLiveMembers) {
  AcDbDatabase db;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < 3; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    lines.push_back(id);
  }
  space->close();
  AcDbGroup group;
  ASSERT_EQ(group.append(AcDbObjectIdArray(lines.begin(), lines.end())), Acad::eOk);
  AcDbEntity* erased = nullptr;
  ASSERT_EQ(acdbOpenObject(erased, lines[2], AcDb::kForWrite), Acad::eOk);
  erased->erase();
  erased->close();
  ov::transcript().clear();
  EXPECT_EQ(group.setHighlight(true), Acad::eOk);
  EXPECT_EQ(group.setHighlight(false), Acad::eOk);
  const std::vector<std::string> expected = {
      "highlight " + lines[0].handle().text(), "highlight " + lines[1].handle().text(),
      "unhighlight " + lines[0].handle().text(), "unhighlight " + lines[1].handle().text()};
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Graphics), expected);
}

// A new entity takes the current layer, colour and linetype that hold when
// it is appended, from its own drawing, however the drawings' settings
// change between entities.
TEST(Database, NewEntitiesTakeTheCurrentPropertiesOfTheirDrawing) {
  AcDbDatabase a, b;
  auto append = [](AcDbDatabase& db) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(space->appendAcDbEntity(line), Acad::eOk);
    space->close();
    const AcCmColor c = line->color();
    const std::string got =
        line->layer() + " " + line->linetype() + " " +
        (c.isByColor() ? "rgb " + std::to_string(c.rgb()) : std::to_string(c.colorIndex()));
    line->close();
    return got;
  };
  AcCmColor red, rgb;
  red.setColorIndex(1);
  rgb.setRGB(0, 0, 255);
  ASSERT_EQ(a.setCecolor(red), Acad::eOk);
  ASSERT_EQ(b.setCecolor(rgb), Acad::eOk);
  EXPECT_EQ(append(a), "0 ByLayer 1");
  EXPECT_EQ(append(b), "0 ByLayer rgb 255");
  EXPECT_EQ(append(a), "0 ByLayer 1");
  ASSERT_EQ(b.setCecolor(red), Acad::eOk);
  ASSERT_EQ(b.setClayer(b.ovEnsureLayer("Wege")), Acad::eOk);
  ASSERT_EQ(b.setCeltype(b.continuousLinetype()), Acad::eOk);
  EXPECT_EQ(append(b), "Wege Continuous 1");
  EXPECT_EQ(append(a), "0 ByLayer 1");
}

TEST(Database, HostServicesReportTheHostRelease) {
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 17);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 0);
  ov::setHostRelease({18, 2});
  AcDbHostApplicationServices replacement;  // a host's own services report the same release
  ov::db::setHostApplicationServices(&replacement);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 18);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 2);
  ov::db::setHostApplicationServices(nullptr);
  ov::setHostRelease({});
}

// Look-ups by name go through an index; renames, erasures and many records
// must still answer as a scan would.
TEST(Database, RecordLookUpsFollowRenamesAndErasures) {
  AcDbDatabase db;
  for (int i = 0; i < 2000; ++i) ASSERT_FALSE(db.ovEnsureLayer("L" + std::to_string(i)).isNull());
  const AcDbObjectId l7 = db.ovRecordId(db.layerTableId(), "l7");
  ASSERT_FALSE(l7.isNull());
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L1999"), db.ovEnsureLayer("l1999"));
  // The same name asked again and again, as every entity of a drawing asks
  // for its layer, and then once more after the record's rename.
  for (const char* name : {"L7", "l7", "L7"}) EXPECT_EQ(db.ovRecordId(db.layerTableId(), name), l7) << name;

  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, l7, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->setName("Gelände"), Acad::eOk);
  rec->close();
  EXPECT_TRUE(db.ovRecordId(db.layerTableId(), "L7").isNull());
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "GELÄNDE"), l7);

  ASSERT_EQ(acdbOpenObject(rec, l7, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();
  EXPECT_TRUE(db.ovRecordId(db.layerTableId(), "Gelände").isNull());
  const AcDbObjectId again = db.ovEnsureLayer("Gelände");
  EXPECT_FALSE(again.isNull());
  EXPECT_NE(again, l7);
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "gelände"), again);
}

TEST(Database, ModelSpaceDrawOrderTableThroughItsBlock) {
  AcDbDatabase db;
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", space, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbObjectId first, second;
  auto* a = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  auto* b = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  space->appendAcDbEntity(first, a);
  space->appendAcDbEntity(second, b);
  a->close();
  b->close();
  AcDbSortentsTable* order = nullptr;
  EXPECT_NE(space->getSortentsTable(order, AcDb::kForWrite, false), Acad::eOk);  // none yet
  ASSERT_EQ(space->getSortentsTable(order, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(order->moveAbove(AcDbObjectIdArray{first}, second), Acad::eOk);
  EXPECT_TRUE(order->firstEntityIsDrawnBeforeSecond(second, first));
  order->close();
  space->close();
}

TEST(Database, BackupNamesReplaceTheExtension) {
  struct Case {
    const char* path;
    const char* backup;
  } cases[] = {
      {"plan.dxf", "plan.bak"},
      {"/a/b.c/plan.DXF", "/a/b.c/plan.bak"},
      {"/a/b.c/plan", "/a/b.c/plan.bak"},
      {"notes.bak", "notes.bak.bak"},
      {"C:\\Pläne\\Hang.dwg", "C:\\Pläne\\Hang.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(ov::db::backupFileName(c.path), c.backup) << c.path;
}

// Dictionaries and groups look their keys and members up by an index once
// they are large: each size answers as a small one does, keys without regard
// to case, and entries and members stay in the order they were stored.
// Records asked for one after another are found without the index; a name
// held twice (as a file may hold it) still answers the first record of it,
// and an erased record makes way for the next of its name.
TEST(Database, RecordsAskedForInOrderAnswerTheFirstOfTheirName) {
  // Enough records that a name beyond the greatest is known new unasked.
  constexpr int kLayers = 20000;
  AcDbDatabase db;
  std::vector<AcDbObjectId> layers;
  for (int i = 0; i < kLayers; ++i) layers.push_back(db.ovEnsureLayer("L" + std::to_string(i)));
  for (int i = 0; i < kLayers; ++i)
    ASSERT_EQ(db.ovRecordId(db.layerTableId(), "l" + std::to_string(i)), layers[static_cast<std::size_t>(i)]);
  // A second "L8" as a reader adds it, at the end.
  auto* twice = new AcDbLayerTableRecord();
  ASSERT_EQ(twice->setName("l8"), Acad::eOk);
  AcDbObjectId twiceId;
  ASSERT_EQ(db.ovAdd(twiceId, twice, db.layerTableId()), Acad::eOk);
  twice->close();
  auto* table = ov::db::peek<AcDbSymbolTable>(db.layerTableId());
  table->ovAppendRecord(twiceId);
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L" + std::to_string(kLayers - 1)), layers.back());
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L8"), layers[8]);
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L8"), layers[8]);
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, layers[8], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L7"), layers[7]);
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L8"), twiceId);
  EXPECT_EQ(db.ovRecordId(db.layerTableId(), "L9"), layers[9]);
  EXPECT_TRUE(db.ovRecordId(db.layerTableId(), "L" + std::to_string(kLayers)).isNull());
  EXPECT_TRUE(db.ovRecordId(db.layerTableId(), "L10 ").isNull());
}

namespace {

// Asks a table for a name; wanted is the record it must answer (null: none).
void expectFound(const AcDbSymbolTable& table, const std::string& name, AcDbObjectId wanted) {
  AcDbObjectId found;
  ASSERT_EQ(table.getAt(name.c_str(), found), wanted.isNull() ? Acad::eKeyNotFound : Acad::eOk) << name;
  ASSERT_EQ(found, wanted) << name;
}

}  // namespace

// A large table whose records come in the order of their names leaves them
// out of its name index until a look-up needs it: whatever comes in between
// (a name asked for out of order, the same name in other letters, a reader's
// second record of a name, a record renamed or erased, a name beyond ASCII),
// the table answers as a plain list of its records would.
TEST(Database, ALargeTableFilledInOrderAnswersAsAListWould) {
  AcDbDatabase db;
  AcDbRegAppTable* table = nullptr;
  ASSERT_EQ(db.getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
  // The model: every record in its order, and the positions of each name
  // upper-cased.
  std::vector<AcDbObjectId> model;
  std::unordered_map<std::string, std::vector<std::size_t>> where;
  const auto hold = [&](AcDbObjectId id) {
    where[ov::utf8Upper(db.ovRecordName(id))].push_back(model.size());
    model.push_back(id);
  };
  for (const AcDbObjectId id : table->ovRecords()) hold(id);
  const auto expected = [&](const std::string& name) {
    const auto at = where.find(ov::utf8Upper(name));
    if (at != where.end())
      for (const std::size_t i : at->second)
        if (!model[i].isErased()) return model[i];
    return AcDbObjectId();
  };
  const auto check = [&](const std::string& name) { expectFound(*table, name, expected(name)); };
  const auto add = [&](const std::string& name) {
    auto* app = new AcDbRegAppTableRecord();
    ASSERT_EQ(app->setName(name.c_str()), Acad::eOk);
    AcDbObjectId id;
    const Acad::ErrorStatus es = table->add(id, app);
    ASSERT_EQ(es, expected(name).isNull() ? Acad::eOk : Acad::eDuplicateKey) << name;
    if (es != Acad::eOk) {
      delete app;
      return;
    }
    app->close();
    hold(id);
  };
  std::mt19937 random(5);
  int counter = 0;
  // Between the other steps, long runs of records added in order (left out
  // of the index), so that every kind of step meets such a run.
  for (int step = 0; step < 24000; ++step) {
    const unsigned what = step < 17000 || random() % 8 != 0 ? 0 : random() % 8;
    const std::size_t any = random() % model.size();
    const std::size_t recent = model.size() - 1 - random() % 20;
    AcDbRegAppTableRecord* rec = nullptr;
    const bool opened = (what == 4 || what == 5) && !model[recent].isErased() &&
                        acdbOpenObject(rec, model[recent], AcDb::kForWrite) == Acad::eOk;
    switch (what) {
      case 0:
        add("APP" + std::to_string(counter++));
        break;
      case 1:  // a name held (or erased), in other letters
        add(ov::utf8Lower(db.ovRecordName(model[any])));
        break;
      case 2:  // out of order, or beyond ASCII: the greatest is no help after that
        add(step < 22000 || step % 2 ? "AP" + std::to_string(step) : "Gelände" + std::to_string(step));
        break;
      case 3: {  // a reader's second record of a name held
        auto* app = new AcDbRegAppTableRecord();
        const int of = counter - 1 - static_cast<int>(random() % 50);
        ASSERT_EQ(app->setName(("App" + std::to_string(of)).c_str()), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(db.ovAdd(id, app, db.regAppTableId()), Acad::eOk);
        app->close();
        table->ovAppendRecord(id);
        hold(id);
        break;
      }
      case 4:  // renamed
        if (opened) {
          const std::string name = "U" + std::to_string(step);  // before the greatest
          std::vector<std::size_t>& from = where[ov::utf8Upper(db.ovRecordName(model[recent]))];
          from.erase(std::find(from.begin(), from.end(), recent));
          ASSERT_EQ(rec->setName(name.c_str()), Acad::eOk);
          where[ov::utf8Upper(name)].push_back(recent);
        }
        break;
      case 5:  // erased
        if (opened) {
          ASSERT_EQ(rec->erase(), Acad::eOk);
        }
        break;
      default:  // asked for in other letters, held or not
        check("app" + std::to_string(random() % (counter + 2)));
        check(ov::utf8Lower(db.ovRecordName(model[any])));
        break;
    }
    if (opened) rec->close();
    // And what came last, after each step but an add in order.
    if (what != 0) {
      check("app" + std::to_string(counter - static_cast<int>(random() % 30)));
      check(db.ovRecordName(model[recent]));
    }
  }
  for (const AcDbObjectId id : model) check(db.ovRecordName(id));
  for (int i = 0; i < counter; ++i) check("aPp" + std::to_string(i));
  check("APP" + std::to_string(counter));
  EXPECT_EQ(table->ovRecords(), model);
  table->close();
}

// Renaming each record of a large table, the index built between renames
// (as a return of many blocks renames them one by one, asking for names in
// between): the table answers as a list would for old names, new names
// before and beyond the greatest, and a name an erased record holds.
TEST(Database, RecordsRenamedOneByOneAnswerAsAListWould) {
  AcDbDatabase db;
  AcDbRegAppTable* table = nullptr;
  ASSERT_EQ(db.getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbObjectId> ids;
  std::map<std::string, AcDbObjectId> live;  // the model: upper-cased name -> the live record
  for (int i = 0; i < 3000; ++i) {
    auto* app = new AcDbRegAppTableRecord();
    const std::string name = "B" + std::to_string(i);
    ASSERT_EQ(app->setName(name.c_str()), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, app), Acad::eOk);
    app->close();
    ids.push_back(id);
    live[ov::utf8Upper(name)] = id;
  }
  // An erased record keeps its name; no live record has it.
  AcDbRegAppTableRecord* gone = nullptr;
  ASSERT_EQ(acdbOpenObject(gone, ids[7], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(gone->erase(), Acad::eOk);
  gone->close();
  live.erase("B7");
  const auto expected = [&](const std::string& name) {
    const auto at = live.find(ov::utf8Upper(name));
    return at == live.end() ? AcDbObjectId() : at->second;
  };
  for (int i = 0; i < 3000; ++i) {
    if (i == 7) continue;
    // Before the greatest, beyond it, the erased record's name, back again.
    const std::string old = db.ovRecordName(ids[i]);
    const std::string name = i % 3 == 0   ? "A" + std::to_string(i)
                             : i % 3 == 1 ? "Z" + std::to_string(i) + "$1"
                                          : "b7";
    AcDbRegAppTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, ids[i], AcDb::kForWrite), Acad::eOk);
    const bool taken = !expected(name).isNull();
    ASSERT_EQ(rec->setName(name.c_str()), taken ? Acad::eDuplicateKey : Acad::eOk) << name;
    rec->close();
    if (!taken) {
      live.erase(ov::utf8Upper(old));
      live[ov::utf8Upper(name)] = ids[i];
    }
    expectFound(*table, old, expected(old));
    expectFound(*table, name, expected(name));
    expectFound(*table, "b" + std::to_string(i + 1), expected("b" + std::to_string(i + 1)));
  }
  for (const AcDbObjectId id : ids)
    expectFound(*table, db.ovRecordName(id), id.isErased() ? expected(db.ovRecordName(id)) : id);
  table->close();
}

// Names asked for in several runs at once, each run in the table's order (a
// writer asks for an object's old group, its new one and a flag in turn),
// answer as a list would: also when the record next in a run was erased or
// renamed, when names come in other letters, and once a name is held twice.
TEST(Database, NamesAskedInSeveralRunsAnswerAsAListWould) {
  AcDbDatabase db;
  AcDbRegAppTable* table = nullptr;
  ASSERT_EQ(db.getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
  constexpr int kRecords = 4000;
  std::vector<AcDbObjectId> model;
  std::vector<std::string> upper;  // each record's name upper-cased
  for (const AcDbObjectId id : table->ovRecords()) {
    model.push_back(id);
    upper.push_back(ov::utf8Upper(db.ovRecordName(id)));
  }
  const std::size_t first = model.size();  // the place of the first record added below
  for (int i = 0; i < kRecords; ++i) {
    auto* app = new AcDbRegAppTableRecord();
    // Names in no order of their own, so that the table indexes them all.
    const std::string name = "Grp_" + std::to_string(i * 7919 % 10007);
    ASSERT_EQ(app->setName(name.c_str()), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, app), Acad::eOk);
    app->close();
    model.push_back(id);
    upper.push_back(ov::utf8Upper(name));
  }
  const auto expected = [&](const std::string& name) {
    for (std::size_t i = 0; i < model.size(); ++i)
      if (!model[i].isErased() && upper[i] == ov::utf8Upper(name)) return model[i];
    return AcDbObjectId();
  };
  const auto check = [&](const std::string& name) { expectFound(*table, name, expected(name)); };
  const auto nameAt = [&](std::size_t i) { return "grp_" + std::to_string(i * 7919 % 10007); };
  const auto change = [&](std::size_t at, bool erase) {
    AcDbRegAppTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, model[first + at], AcDb::kForWrite), Acad::eOk);
    const std::string name = "Renamed_" + std::to_string(at);
    ASSERT_EQ(erase ? rec->erase() : rec->setName(name.c_str()), Acad::eOk);
    if (!erase) upper[first + at] = ov::utf8Upper(name);
    rec->close();
  };
  for (std::size_t step = 0; step < 900; ++step) {
    // Four runs, the last one asking each name twice.
    for (const std::size_t from : {0, 1000, 2000}) check(nameAt(from + step));
    check(nameAt(3000 + step / 2));
    check("ACAD");
    if (step % 97 == 50) change(1000 + step + 1, true);
    if (step % 131 == 60) {
      change(2000 + step + 1, false);
      check("Renamed_" + std::to_string(2000 + step + 1));
    }
    if (step == 600) {
      // A reader's second record of a name the first run asks for later.
      auto* app = new AcDbRegAppTableRecord();
      ASSERT_EQ(app->setName(ov::utf8Upper(nameAt(700)).c_str()), Acad::eOk);
      AcDbObjectId id;
      ASSERT_EQ(db.ovAdd(id, app, db.regAppTableId()), Acad::eOk);
      app->close();
      table->ovAppendRecord(id);
      model.push_back(id);
      upper.push_back(ov::utf8Upper(nameAt(700)));
    }
  }
  EXPECT_EQ(table->ovRecords(), model);
  table->close();
}

// Past the size where the key index keeps a filter and places new keys in
// batches, a dictionary still answers as a plain list of its entries would:
// keys set in order and out of order, in other letters (replacing),
// renamed, taken out, and some in letters beyond ASCII.
TEST(Database, AVeryLargeDictionaryAnswersAsAListWould) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> none;
  AcDbDictionary* dict = ov::db::test::makeRowDictionary(db, none);
  ASSERT_NE(dict, nullptr);
  // The model: entries in their order (empty key once taken out), and the
  // position of each key by its upper-case form.
  std::vector<AcDbDictionary::Entry> model;
  std::unordered_map<std::string, std::size_t> where;
  std::mt19937 random(11);
  std::vector<std::string> keys;  // every key ever set, to ask for again
  int counter = 0;
  const auto set = [&](const std::string& key) {
    auto* row = new AcDbXrecord();
    AcDbObjectId id;
    ASSERT_EQ(dict->setAt(key.c_str(), row, id), Acad::eOk) << key;
    row->close();
    const auto at = where.find(ov::utf8Upper(key));
    if (at != where.end()) {
      model[at->second] = {key, id};
    } else {
      where[ov::utf8Upper(key)] = model.size();
      model.push_back({key, id});
    }
    keys.push_back(key);
  };
  const auto any = [&]() { return keys[random() % keys.size()]; };
  for (int step = 0; step < 60000; ++step) {
    const unsigned what = random() % 20;
    if (what < 12 || keys.empty()) {
      set("Zeile " + std::to_string(counter++));
    } else if (what < 13) {
      // A key ahead of the ones set in order: met again as a replacement.
      set("zeile " + std::to_string(counter + 1 + random() % 50));
    } else if (what < 14) {
      set((step > 40000 && step % 3 == 0 ? "Gelände " : "R ") + std::to_string(random() % 100000));
    } else if (what < 15) {
      set(ov::utf8Lower(any()));
    } else if (what < 16) {
      const std::string key = any();
      const auto at = where.find(ov::utf8Upper(key));
      ASSERT_EQ(dict->remove(key.c_str()), at == where.end() ? Acad::eKeyNotFound : Acad::eOk) << key;
      if (at != where.end()) {
        model[at->second].key.clear();
        where.erase(at);
      }
    } else if (what < 17) {
      const std::string from = any();
      // Now and then a key ahead of the ones set in order, met again when
      // they get there.
      const std::string to = random() % 4 == 0 ? "Zeile " + std::to_string(counter + 1 + random() % 50)
                                               : "N " + std::to_string(random() % 5000);
      const auto at = where.find(ov::utf8Upper(from));
      const bool taken = where.count(ov::utf8Upper(to)) && ov::utf8Upper(to) != ov::utf8Upper(from);
      const Acad::ErrorStatus expected =
          at == where.end() ? Acad::eKeyNotFound : (taken ? Acad::eDuplicateKey : Acad::eOk);
      ASSERT_EQ(dict->setName(from.c_str(), to.c_str()), expected) << from << " to " << to;
      if (expected == Acad::eOk) {
        const std::size_t position = at->second;
        where.erase(at);
        where[ov::utf8Upper(to)] = position;
        model[position].key = to;
        keys.push_back(to);
      }
    } else {
      const std::string key = random() % 4 == 0 ? "Zeile " + std::to_string(counter + 1) : any();
      const auto at = where.find(ov::utf8Upper(key));
      AcDbObjectId found;
      ASSERT_EQ(dict->getAt(key.c_str(), found), at == where.end() ? Acad::eKeyNotFound : Acad::eOk) << key;
      if (at != where.end()) {
        ASSERT_EQ(found, model[at->second].id) << key;
      }
    }
  }
  ASSERT_GT(where.size(), 34000u);  // past the size of a large index
  std::erase_if(model, [](const AcDbDictionary::Entry& e) { return e.key.empty(); });
  const AcDbDictionary::EntryList& stored = dict->ovEntries();
  ASSERT_EQ(stored.size(), model.size());
  for (std::size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(stored[i].key, model[i].key) << i;
    ASSERT_EQ(stored[i].id, model[i].id) << i;
  }
  for (const AcDbDictionary::Entry& e : model) {
    AcDbObjectId found;
    ASSERT_EQ(dict->getAt(ov::utf8Lower(e.key).c_str(), found), Acad::eOk) << e.key;
    ASSERT_EQ(found, e.id);
  }
  dict->close();
}

// Keys set in their order into a large dictionary are known new without
// its index and reach it only when it is next asked. Entries taken out (by
// key and by object) and renamed while they wait, found in order on the
// way, answer afterwards as a plain list would; a key set again after that
// finds the renamed entry, not a second one.
TEST(Database, ADictionaryFilledInKeyOrderAnswersAsAListWould) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> rows(20000);
  AcDbDictionary* dict = ov::db::test::makeRowDictionary(db, rows);
  ASSERT_NE(dict, nullptr);
  std::vector<std::string> model;  // the key at each place, empty once taken out
  for (std::size_t i = 0; i < rows.size(); ++i) model.push_back("Zeile " + std::to_string(i));
  // Walked in order, so that no look-up needs the index; some entries met
  // on the way change instead of being asked for.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i == 17000) {
      ASSERT_EQ(dict->remove("ZEILE 17000"), Acad::eOk);
      model[i].clear();
    } else if (i == 17100 || i == 19999) {
      // Renamed to a key beyond every key held: it too waits.
      const std::string to = "Zeile " + std::to_string(900000 + i);
      ASSERT_EQ(dict->setName(model[i].c_str(), to.c_str()), Acad::eOk);
      model[i] = to;
    } else if (i % 97 == 0 && i > 17000) {
      ASSERT_EQ(dict->remove(rows[i]), Acad::eOk);
      model[i].clear();
    } else {
      AcDbObjectId found;
      ASSERT_EQ(dict->getAt(model[i].c_str(), found), Acad::eOk) << model[i];
      ASSERT_EQ(found, rows[i]);
    }
  }
  AcDbObjectId id;
  // The old key is free again: a new entry at the end.
  auto* row = new AcDbXrecord();
  ASSERT_EQ(dict->setAt("zeile 17100", row, id), Acad::eOk);
  row->close();
  model.push_back("zeile 17100");
  rows.push_back(id);
  // The renamed key in other letters: replaces the entry where it is.
  row = new AcDbXrecord();
  ASSERT_EQ(dict->setAt("ZEILE 917100", row, id), Acad::eOk);
  row->close();
  model[17100] = "ZEILE 917100";
  rows[17100] = id;
  std::vector<std::size_t> order(model.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  for (const std::size_t i : order) {
    const std::string key = model[i].empty() ? "Zeile " + std::to_string(i) : model[i];
    AcDbObjectId found;
    ASSERT_EQ(dict->getAt(key.c_str(), found), model[i].empty() ? Acad::eKeyNotFound : Acad::eOk) << key;
    if (!model[i].empty()) {
      ASSERT_EQ(found, rows[i]) << key;
    }
  }
  EXPECT_EQ(dict->getAt("Zeile 19999", id), Acad::eKeyNotFound);
  std::vector<std::string> stored, expected;
  for (const AcDbDictionary::Entry& e : dict->ovEntries()) stored.push_back(e.key);
  for (const std::string& key : model)
    if (!key.empty()) expected.push_back(key);
  EXPECT_EQ(stored, expected);
  dict->close();
}

TEST(Database, LargeDictionariesAndGroupsAnswerAsSmallOnes) {
  for (const int n : {6, 200}) {
    SCOPED_TRACE(n);
    AcDbDatabase db;
    std::vector<AcDbObjectId> rows(static_cast<std::size_t>(n));
    AcDbDictionary* dict = ov::db::test::makeRowDictionary(db, rows);
    ASSERT_NE(dict, nullptr);
    const auto key = [](int i) { return "Zeile " + std::to_string(i); };
    AcDbObjectId found;
    EXPECT_EQ(dict->getAt("ZEILE 4", found), Acad::eOk);
    EXPECT_EQ(found, rows[4]);
    EXPECT_EQ(dict->getAt("Zeile 9999", found), Acad::eKeyNotFound);
    // A key in other letters replaces the entry in its place; the old one is erased.
    auto* replacement = new AcDbXrecord();
    AcDbObjectId replacementId;
    ASSERT_EQ(dict->setAt("ZEILE 1", replacement, replacementId), Acad::eOk);
    replacement->close();
    EXPECT_TRUE(rows[1].isErased());
    EXPECT_EQ(dict->numEntries(), static_cast<std::uint32_t>(n));
    EXPECT_EQ(dict->ovEntries()[1].key, "ZEILE 1");
    // Taking one out moves the later ones up; each is still found.
    ASSERT_EQ(dict->remove("zeile 0"), Acad::eOk);
    EXPECT_EQ(dict->getAt("Zeile 0", found), Acad::eKeyNotFound);
    for (int i = 2; i < n; ++i) {
      ASSERT_EQ(dict->getAt(key(i).c_str(), found), Acad::eOk) << i;
      EXPECT_EQ(found, rows[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(dict->setName("zeile 3", "Zeile 2"), Acad::eDuplicateKey);
    ASSERT_EQ(dict->setName("zeile 3", "Neu"), Acad::eOk);
    EXPECT_EQ(dict->getAt("NEU", found), Acad::eOk);
    EXPECT_EQ(found, rows[3]);
    EXPECT_EQ(dict->getAt("Zeile 3", found), Acad::eKeyNotFound);
    auto* last = new AcDbXrecord();
    AcDbObjectId lastId;
    ASSERT_EQ(dict->setAt("Zeile 3", last, lastId), Acad::eOk);
    last->close();
    EXPECT_EQ(dict->getAt("zeile 3", found), Acad::eOk);
    EXPECT_EQ(found, lastId);
    std::vector<std::string> order;
    for (const AcDbDictionary::Entry& e : dict->ovEntries()) order.push_back(e.key);
    std::vector<std::string> expected = {"ZEILE 1", "Zeile 2", "Neu"};
    for (int i = 4; i < n; ++i) expected.push_back(key(i));
    expected.push_back("Zeile 3");
    EXPECT_EQ(order, expected);
    // A walk in sorted order meets every entry that is not erased once,
    // also when an entry is added on the way.
    std::vector<std::string> sorted;
    for (const AcDbDictionary::Entry& e : dict->ovSortedEntries())
      if (!e.id.isErased()) sorted.push_back(e.key);
    std::vector<std::string> walked;
    for (const AcDbDictionary::Entry* e = dict->ovNextSorted({}, true); e;
         e = dict->ovNextSorted(walked.back(), false)) {
      walked.push_back(e->key);
      if (walked.size() == 2) {
        auto* added = new AcDbXrecord();
        AcDbObjectId addedId;
        ASSERT_EQ(dict->setAt("ZZ zuletzt", added, addedId), Acad::eOk);
        added->close();
      }
    }
    sorted.push_back("ZZ zuletzt");
    EXPECT_EQ(walked, sorted);
    // An object that is the entry of two keys answers its first, also when
    // its second entry follows the one asked for before.
    AcDbObject* twice = nullptr;
    ASSERT_EQ(acdbOpenObject(twice, rows[5], AcDb::kForWrite), Acad::eOk);
    AcDbObjectId twiceId;
    ASSERT_EQ(dict->setAt("Zweimal", twice, twiceId), Acad::eOk);
    twice->close();
    const AcDbObjectId beforeTwice = dict->ovEntries()[dict->ovEntries().size() - 2].id;
    std::string name;
    ASSERT_EQ(dict->nameAt(beforeTwice, name), Acad::eOk);
    EXPECT_EQ(name, "ZZ zuletzt");
    ASSERT_EQ(dict->nameAt(rows[5], name), Acad::eOk);
    EXPECT_EQ(name, "Zeile 5");
    dict->close();

    // A group: a member appended twice is refused; one taken out may come again, at the end.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    std::vector<AcDbObjectId> lines(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
      ASSERT_EQ(space->appendAcDbEntity(lines[static_cast<std::size_t>(i)], line), Acad::eOk);
      line->close();
    }
    space->close();
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    auto* group = new AcDbGroup("Linien");
    AcDbObjectId groupId;
    ASSERT_EQ(groups->setAt("LINIEN", group, groupId), Acad::eOk);
    groups->close();
    for (const AcDbObjectId id : lines) ASSERT_EQ(group->append(id), Acad::eOk);
    EXPECT_EQ(group->append(lines[3]), Acad::eAlreadyInDb);
    EXPECT_EQ(group->numEntities(), static_cast<std::uint32_t>(n));
    ASSERT_EQ(group->remove(lines[3]), Acad::eOk);
    EXPECT_FALSE(group->has(lines[3]));
    EXPECT_EQ(group->remove(lines[3]), Acad::eKeyNotFound);
    EXPECT_TRUE(group->has(lines[4]));
    ASSERT_EQ(group->append(lines[3]), Acad::eOk);
    EXPECT_EQ(group->ovMembers().back(), lines[3]);
    ASSERT_EQ(group->clear(), Acad::eOk);
    EXPECT_EQ(group->numEntities(), 0u);
    EXPECT_FALSE(group->has(lines[4]));
    AcDbEntity* member = nullptr;
    ASSERT_EQ(acdbOpenObject(member, lines[4], AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(member->getPersistentReactors().empty());
    member->close();
    EXPECT_EQ(group->append(lines[4]), Acad::eOk);
    EXPECT_TRUE(group->has(lines[4]));
    group->close();
  }
}

// Entries and members taken out one by one, by key and by object, leave
// nothing behind that a look-up, a name, a count, a walk or the stored order
// would show, at every size; what stays keeps its order.
TEST(Database, EntriesAndMembersTakenOutLeaveNoTrace) {
  for (const int n : {6, 40, 300}) {
    SCOPED_TRACE(n);
    AcDbDatabase db;
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    std::vector<AcDbObjectId> lines(static_cast<std::size_t>(n)), named(static_cast<std::size_t>(n));
    const auto key = [](int i) { return "Gruppe " + std::to_string(i); };
    for (int i = 0; i < n; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
      ASSERT_EQ(space->appendAcDbEntity(lines[static_cast<std::size_t>(i)], line), Acad::eOk);
      line->close();
      auto* group = new AcDbGroup();
      ASSERT_EQ(groups->setAt(key(i).c_str(), group, named[static_cast<std::size_t>(i)]), Acad::eOk);
      group->close();
    }
    space->close();
    // Every third by key, every third by object; the names of the others still answer.
    for (int i = 0; i < n; i += 3) ASSERT_EQ(groups->remove(key(i).c_str()), Acad::eOk) << i;
    for (int i = 1; i < n; i += 3)
      ASSERT_EQ(groups->remove(named[static_cast<std::size_t>(i)]), Acad::eOk) << i;
    EXPECT_EQ(groups->remove(key(0).c_str()), Acad::eKeyNotFound);
    EXPECT_EQ(groups->remove(named[1]), Acad::eKeyNotFound);
    EXPECT_EQ(groups->remove(AcDbObjectId()), Acad::eKeyNotFound);
    std::vector<std::string> left;
    for (int i = 0; i < n; ++i) {
      const AcDbObjectId id = named[static_cast<std::size_t>(i)];
      AcDbObjectId found;
      std::string name;
      if (i % 3 == 2) {
        left.push_back(key(i));
        EXPECT_EQ(groups->getAt(key(i).c_str(), found), Acad::eOk) << i;
        EXPECT_EQ(found, id);
        EXPECT_EQ(groups->nameAt(id, name), Acad::eOk) << i;
        EXPECT_EQ(name, key(i));
        EXPECT_TRUE(groups->has(id));
      } else {
        EXPECT_EQ(groups->getAt(key(i).c_str(), found), Acad::eKeyNotFound) << i;
        EXPECT_EQ(groups->nameAt(id, name), Acad::eKeyNotFound) << i;
        EXPECT_FALSE(groups->has(id));
      }
    }
    // A key taken out may come again (at the end), and one left may be renamed to it.
    auto* again = new AcDbGroup();
    AcDbObjectId againId;
    ASSERT_EQ(groups->setAt(key(0).c_str(), again, againId), Acad::eOk);
    again->close();
    ASSERT_EQ(groups->setName(key(2).c_str(), key(1).c_str()), Acad::eOk);
    EXPECT_EQ(groups->setName(key(1).c_str(), key(0).c_str()), Acad::eDuplicateKey);
    AcDbObjectId found;
    ASSERT_EQ(groups->getAt(key(1).c_str(), found), Acad::eOk);
    EXPECT_EQ(found, named[2]);
    EXPECT_EQ(groups->getAt(key(2).c_str(), found), Acad::eKeyNotFound);
    left.front() = key(1);
    left.push_back(key(0));
    EXPECT_EQ(groups->numEntries(), left.size());
    std::vector<std::string> stored, walked;
    for (const AcDbDictionary::Entry& e : groups->ovEntries()) stored.push_back(e.key);
    EXPECT_EQ(stored, left);
    for (const AcDbDictionary::Entry& e : groups->ovSortedEntries()) walked.push_back(e.key);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(walked, left);
    AcDbObjectIdArray owned;
    groups->ovOwnedObjects(owned);
    EXPECT_EQ(owned.size(), stored.size());
    groups->close();

    // A group loses every other member, gets one back at the end and keeps the rest in order.
    AcDbGroup* group = nullptr;
    ASSERT_EQ(acdbOpenObject(group, againId, AcDb::kForWrite), Acad::eOk);
    for (const AcDbObjectId id : lines) ASSERT_EQ(group->append(id), Acad::eOk);
    AcDbObjectIdArray kept;
    for (int i = 0; i < n; ++i) {
      if (i % 2 == 0) {
        ASSERT_EQ(group->remove(lines[static_cast<std::size_t>(i)]), Acad::eOk) << i;
      } else {
        kept.push_back(lines[static_cast<std::size_t>(i)]);
      }
      EXPECT_FALSE(group->has(lines[0]));
    }
    EXPECT_EQ(group->remove(lines[0]), Acad::eKeyNotFound);
    EXPECT_EQ(group->remove(AcDbObjectId()), Acad::eKeyNotFound);
    ASSERT_EQ(group->append(lines[0]), Acad::eOk);
    kept.push_back(lines[0]);
    EXPECT_TRUE(group->has(lines[0]));
    EXPECT_EQ(group->numEntities(), kept.size());
    AcDbObjectIdArray all;
    group->allEntityIds(all);
    EXPECT_EQ(all, kept);
    const std::span<const AcDbObjectId> members = group->ovMembers();
    EXPECT_EQ(AcDbObjectIdArray(members.begin(), members.end()), kept);
    group->close();
    // A member taken out no longer knows the group.
    AcDbEntity* member = nullptr;
    ASSERT_EQ(acdbOpenObject(member, lines[2], AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(member->getPersistentReactors().empty());
    member->close();
  }
}

// Look-ups by object answer as a plain list of entries would: the first
// entry of an object (one set under a second key too), asked for in the
// order added or at random, named, taken out, and after the gaps close.
TEST(Database, ADictionaryAskedByObjectAnswersAsAListWould) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> rows;
  AcDbDictionary* dict = ov::db::test::makeRowDictionary(db, rows);
  ASSERT_NE(dict, nullptr);
  std::vector<AcDbDictionary::Entry> model;
  for (const AcDbDictionary::Entry& e : dict->ovEntries()) model.push_back(e);
  const auto first = [&](AcDbObjectId id) {
    return std::find_if(model.begin(), model.end(),
                        [&](const AcDbDictionary::Entry& e) { return e.id == id; });
  };
  std::mt19937 random(3);
  int counter = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 150; ++i) {
      auto* row = new AcDbXrecord();
      AcDbObjectId id;
      const std::string key = "Neu " + std::to_string(counter++);
      ASSERT_EQ(dict->setAt(key.c_str(), row, id), Acad::eOk);
      row->close();
      model.push_back({key, id});
    }
    if (round % 2 == 1) {
      // An object held already, set under a second key: it answers its first.
      const AcDbObjectId held = model[random() % model.size()].id;
      AcDbObject* object = nullptr;
      ASSERT_EQ(acdbOpenObject(object, held, AcDb::kForWrite), Acad::eOk);
      AcDbObjectId same;
      const std::string key = "Zweit " + std::to_string(counter++);
      ASSERT_EQ(dict->setAt(key.c_str(), object, same), Acad::eOk);
      object->close();
      model.push_back({key, held});
    }
    // Named in the order added, then every third taken out by its object in
    // that order, a few at random.
    for (const AcDbDictionary::Entry& e : std::vector<AcDbDictionary::Entry>(model)) {
      std::string name;
      ASSERT_EQ(dict->nameAt(e.id, name), Acad::eOk);
      ASSERT_EQ(name, first(e.id)->key);
    }
    std::vector<AcDbObjectId> out;
    for (std::size_t i = 0; i < model.size(); i += 3) out.push_back(model[i].id);
    for (int k = 0; k < 5; ++k) out.push_back(model[random() % model.size()].id);
    for (const AcDbObjectId id : out) {
      const auto at = first(id);
      ASSERT_EQ(dict->remove(id), at == model.end() ? Acad::eKeyNotFound : Acad::eOk);
      if (at != model.end()) model.erase(at);
    }
    std::vector<std::string> keys, expected;
    for (const AcDbDictionary::Entry& e : dict->ovEntries()) keys.push_back(e.key);
    for (const AcDbDictionary::Entry& e : model) expected.push_back(e.key);
    ASSERT_EQ(keys, expected);
  }
  dict->close();
}

// Every entry named in the order stored, then taken out by its object in
// that order, every other one (the walk by object starting again at the
// first, the gaps closed on the way): the entries left are those a list
// would keep, found by key; renamed and taken out in a second round, none
// is left.
TEST(Database, ADictionaryEmptiedByObjectAnswersAsAListWould) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> rows(40000);
  AcDbDictionary* dict = ov::db::test::makeRowDictionary(db, rows);
  ASSERT_NE(dict, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::string name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(dict->nameAt(rows[i], name), Acad::eOk);
      ASSERT_EQ(name, "Zeile " + std::to_string(i));
    }
    std::vector<AcDbObjectId> left;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (round == 0 && i % 2 == 1) {
        left.push_back(rows[i]);
        continue;
      }
      ASSERT_EQ(dict->remove(rows[i]), Acad::eOk) << i;
      ASSERT_EQ(dict->remove(rows[i]), Acad::eKeyNotFound) << i;
    }
    std::vector<AcDbObjectId> stored;
    for (const AcDbDictionary::Entry& e : dict->ovEntries()) stored.push_back(e.id);
    ASSERT_EQ(stored, left);
    // The rows left renamed to the names of their new places.
    for (std::size_t i = 0; i < left.size(); ++i) {
      AcDbObjectId found;
      const std::string key = "ZEILE " + std::to_string(2 * i + 1);
      ASSERT_EQ(dict->getAt(key.c_str(), found), Acad::eOk) << key;
      ASSERT_EQ(found, left[i]);
      ASSERT_EQ(dict->setName(key.c_str(), ("Zeile " + std::to_string(i)).c_str()), Acad::eOk);
    }
    rows = left;
  }
  dict->close();
}

// A group answers as a plain list of its members would, whatever the order
// its members come in: appended in the order they were made (found from
// their neighbours), out of it, or put in other places by a visitor (their
// order learnt again), and asked for in order, at random or beyond the end.
TEST(Database, AGroupAnswersAsAListWould) {
  AcDbDatabase db;
  constexpr std::size_t kEntities = 3000;
  std::vector<AcDbObjectId> made;
  for (std::size_t i = 0; i < kEntities; ++i)
    made.push_back(ov::db::test::appendEntity(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* group = new AcDbGroup();
  AcDbObjectId groupId;
  ASSERT_EQ(groups->setAt("*", group, groupId), Acad::eOk);
  groups->close();

  std::vector<AcDbObjectId> model;
  const auto held = [&](AcDbObjectId id) { return std::find(model.begin(), model.end(), id) != model.end(); };
  std::mt19937 random(5);
  // Rounds that keep the order the objects were made in, and rounds that mix it.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const bool mixed = round % 3 == 2;
    // The description shares its place with the index: each outlives the other.
    const char* description = round % 2 ? "Bäume am Rand" : "";
    ASSERT_EQ(group->setDescription(description), Acad::eOk);
    std::size_t next = random() % 200;  // the next entity appended in order
    std::size_t walk = 0;               // the next entity asked for in order
    for (int step = 0; step < 4000; ++step) {
      const unsigned what = random() % 16;
      const AcDbObjectId any = made[random() % kEntities];
      if (what < 5 && next < kEntities) {
        const AcDbObjectId id = made[next];
        next += 1 + random() % 3;
        ASSERT_EQ(group->append(id), held(id) ? Acad::eAlreadyInDb : Acad::eOk);
        if (!held(id)) model.push_back(id);
      } else if (what < 6 && mixed) {
        ASSERT_EQ(group->append(any), held(any) ? Acad::eAlreadyInDb : Acad::eOk);
        if (!held(any)) model.push_back(any);
      } else if (what < 9) {
        // Taken out in order, every other one or so, or at random.
        const AcDbObjectId id = what < 8 ? made[walk++ % kEntities] : any;
        const auto at = std::find(model.begin(), model.end(), id);
        ASSERT_EQ(group->remove(id), at == model.end() ? Acad::eKeyNotFound : Acad::eOk);
        if (at != model.end()) model.erase(at);
      } else if (what < 15) {
        const AcDbObjectId id = what < 13 ? made[walk++ % kEntities] : any;
        ASSERT_EQ(group->has(id), held(id)) << step;
      } else if (random() % 40 == 0) {
        // The members as they stand; then, now and again, put in reverse order
        // as a visitor may place other objects.
        const std::span<const AcDbObjectId> members = group->ovMembers();
        ASSERT_EQ(AcDbObjectIdArray(members.begin(), members.end()), model);
        if (random() % 2 == 0) {
          std::unordered_map<AcDbObjectId, AcDbObjectId> swapped;
          for (std::size_t i = 0; i < model.size(); ++i) swapped[model[i]] = model[model.size() - 1 - i];
          group->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
            if (const auto to = swapped.find(id); to != swapped.end()) id = to->second;
          });
          std::reverse(model.begin(), model.end());
        }
      }
    }
    for (const AcDbObjectId id : made) ASSERT_EQ(group->has(id), held(id));
    ASSERT_EQ(group->numEntities(), model.size());
    // A copy (as an undo keeps) answers alike, and goes on its own.
    std::unique_ptr<AcDbObject> copy(group->ovCopy());
    const auto* copied = static_cast<const AcDbGroup*>(copy.get());
    for (const AcDbObjectId id : made) ASSERT_EQ(copied->has(id), held(id));
    EXPECT_STREQ(group->description(), description);
    EXPECT_STREQ(copied->description(), description);
    copy.reset();
    if (round % 4 == 3) {
      ASSERT_EQ(group->clear(), Acad::eOk);
      model.clear();
    }
  }
  group->close();
}

// An object keeps its wanted handle, its stub, its extension dictionary and
// persistent reactors in shared and lazily made places: each must still
// answer on its own, through copies and the add.
TEST(Database, WantedHandlesAndRareLinksKeepTheirMeaning) {
  AcDbDatabase db;
  // Small, the largest that shares the stub's word, the smallest that does not, none.
  for (const std::uint64_t wanted :
       {0x4711ull, 0x3FFFFFFFFFFFFFFFull, 0x4000000000000000ull, 0x8000000000000001ull, 0ull}) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->ovSetWantedHandle(AcDbHandle(wanted));
    EXPECT_EQ(line->ovWantedHandle().value(), wanted);
    EXPECT_EQ(line->ovStub(), nullptr);
    EXPECT_TRUE(line->isNewObject());
    // A data copy never takes the identity along.
    std::unique_ptr<AcDbObject> copy(line->ovCopy());
    EXPECT_TRUE(copy->ovWantedHandle().isNull());
    AcDbObjectId id;
    ASSERT_EQ(db.ovAdd(id, line, db.modelSpaceId()), Acad::eOk) << wanted;
    EXPECT_EQ(line->objectId(), id);
    EXPECT_TRUE(line->ovWantedHandle().isNull());
    if (wanted) {
      EXPECT_EQ(id.handle().value(), wanted);
    }
    // Setting a wanted handle on a resident object leaves its identity alone.
    line->ovSetWantedHandle(AcDbHandle(0x99));
    EXPECT_EQ(line->objectId(), id);
    line->close();
  }

  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId lineId;
  ASSERT_EQ(db.ovAdd(lineId, line, db.modelSpaceId()), Acad::eOk);
  EXPECT_TRUE(line->extensionDictionary().isNull());
  EXPECT_TRUE(line->getPersistentReactors().empty());
  ASSERT_EQ(line->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId xdict = line->extensionDictionary();
  line->addPersistentReactor(db.modelSpaceId());
  line->addPersistentReactor(db.modelSpaceId());
  ASSERT_EQ(line->getPersistentReactors().size(), 1u);
  // The linetype scale shares the rare members' block but is data.
  EXPECT_EQ(line->linetypeScale(), 1.0);
  ASSERT_EQ(line->setLinetypeScale(2.5), Acad::eOk);
  // Data copies carry both; assigning a copy without them clears them.
  std::unique_ptr<AcDbObject> copy(line->ovCopy());
  EXPECT_EQ(copy->extensionDictionary(), xdict);
  EXPECT_TRUE(std::ranges::equal(copy->getPersistentReactors(), line->getPersistentReactors()));
  EXPECT_EQ(AcDbEntity::cast(copy.get())->linetypeScale(), 2.5);
  std::unique_ptr<AcRxObject> cloned(line->clone());
  auto* clone = static_cast<AcDbObject*>(cloned.get());
  EXPECT_TRUE(clone->extensionDictionary().isNull());
  EXPECT_TRUE(clone->getPersistentReactors().empty());
  EXPECT_EQ(AcDbEntity::cast(clone)->linetypeScale(), 2.5);
  AcDbEntity::cast(clone)->setLinetypeScale(1.0);
  copy->ovAssign(*clone);
  EXPECT_TRUE(copy->extensionDictionary().isNull());
  EXPECT_TRUE(copy->getPersistentReactors().empty());
  EXPECT_EQ(AcDbEntity::cast(copy.get())->linetypeScale(), 1.0);
  // Back to 1 on the object with links: the links stay.
  ASSERT_EQ(line->setLinetypeScale(1.0), Acad::eOk);
  EXPECT_EQ(line->extensionDictionary(), xdict);
  EXPECT_EQ(line->linetypeScale(), 1.0);
  EXPECT_EQ(line->removePersistentReactor(db.modelSpaceId()), Acad::eOk);
  EXPECT_EQ(line->removePersistentReactor(db.modelSpaceId()), Acad::eKeyNotFound);
  EXPECT_EQ(line->releaseExtensionDictionary(), Acad::eOk);
  EXPECT_TRUE(line->extensionDictionary().isNull());
  EXPECT_TRUE(xdict.isErased());
  // One reactor is kept apart from two or more: the list keeps its order
  // through both forms, also set from itself, and a reference cleared by a
  // visitor (the auditor's repair) stays in it as a null one.
  const auto reactors = [&] {
    const auto list = line->getPersistentReactors();
    return AcDbObjectIdArray(list.begin(), list.end());
  };
  const AcDbObjectId a = db.modelSpaceId(), b = db.paperSpaceId(), c = xdict;
  line->addPersistentReactor(a);
  line->addPersistentReactor(b);
  line->addPersistentReactor(c);
  line->addPersistentReactor(b);
  EXPECT_EQ(reactors(), (AcDbObjectIdArray{a, b, c}));
  EXPECT_EQ(line->removePersistentReactor(b), Acad::eOk);
  EXPECT_EQ(line->removePersistentReactor(a), Acad::eOk);
  EXPECT_EQ(reactors(), AcDbObjectIdArray{c});
  line->addPersistentReactor(a);
  EXPECT_EQ(reactors(), (AcDbObjectIdArray{c, a}));
  line->ovSetPersistentReactors(line->getPersistentReactors());
  EXPECT_EQ(reactors(), (AcDbObjectIdArray{c, a}));
  EXPECT_EQ(line->removePersistentReactor(c), Acad::eOk);
  line->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
    if (id == a) id = AcDbObjectId();
  });
  EXPECT_EQ(reactors(), AcDbObjectIdArray{AcDbObjectId()});
  line->addPersistentReactor(b);
  EXPECT_EQ(reactors(), (AcDbObjectIdArray{AcDbObjectId(), b}));
  line->ovSetPersistentReactors({});
  EXPECT_TRUE(line->getPersistentReactors().empty());
  line->close();
}

// A single reactor that is not the owner (a group's member) takes the word
// of the rare members' block itself: it must come through every other rare
// member coming and going (extension dictionary, linetype scale, a wanted
// handle of any size while read from a file), residency and copies.
TEST(Database, ALoneReactorSurvivesTheOtherRareMembers) {
  AcDbDatabase db;
  const AcDbObjectId group = db.paperSpaceId(), other = db.modelSpaceId();
  const auto reactors = [](const AcDbObject* o) {
    const auto list = o->getPersistentReactors();
    return AcDbObjectIdArray(list.begin(), list.end());
  };
  // Read from a file: the wanted handle and the reactor come before the
  // object is resident, in either order.
  for (const std::uint64_t large : {std::uint64_t{0x7000}, std::uint64_t{1} << 62}) {
    for (const bool reactorFirst : {true, false}) {
      const std::uint64_t wanted = large + (reactorFirst ? 0 : 1);
      SCOPED_TRACE(testing::Message() << std::hex << wanted << (reactorFirst ? " reactor first" : ""));
      auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
      if (reactorFirst) line->ovSetPersistentReactors(AcDbObjectIdArray{group});
      line->ovSetWantedHandle(AcDbHandle(wanted));
      if (!reactorFirst) line->ovSetPersistentReactors(AcDbObjectIdArray{group});
      EXPECT_EQ(line->ovWantedHandle(), AcDbHandle(wanted));
      EXPECT_EQ(reactors(line), AcDbObjectIdArray{group});
      line->ovSetWantedHandle(AcDbHandle());
      EXPECT_TRUE(line->ovWantedHandle().isNull());
      line->ovSetWantedHandle(AcDbHandle(wanted));
      AcDbObjectId id;
      ASSERT_EQ(db.ovAdd(id, line, db.modelSpaceId()), Acad::eOk);
      EXPECT_EQ(id.handle(), AcDbHandle(wanted));
      EXPECT_EQ(line->objectId(), id);
      EXPECT_TRUE(line->ovWantedHandle().isNull());
      EXPECT_EQ(reactors(line), AcDbObjectIdArray{group});
      line->close();
    }
  }
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId lineId;
  ASSERT_EQ(db.ovAdd(lineId, line, db.modelSpaceId()), Acad::eOk);
  line->addPersistentReactor(group);
  line->addPersistentReactor(group);
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{group});
  // The other rare members come and go; the reactor stays.
  ASSERT_EQ(line->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId xdict = line->extensionDictionary();
  ASSERT_EQ(line->setLinetypeScale(3.0), Acad::eOk);
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{group});
  std::unique_ptr<AcDbObject> copy(line->ovCopy());
  EXPECT_EQ(reactors(copy.get()), AcDbObjectIdArray{group});
  EXPECT_EQ(copy->extensionDictionary(), xdict);
  ASSERT_EQ(line->releaseExtensionDictionary(), Acad::eOk);
  ASSERT_EQ(line->setLinetypeScale(1.0), Acad::eOk);
  EXPECT_TRUE(line->extensionDictionary().isNull());
  EXPECT_EQ(line->linetypeScale(), 1.0);
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{group});
  // Copies: as data the reactor goes along, overwriting what was there;
  // a clone has none.
  copy->ovAssign(*line);
  EXPECT_EQ(reactors(copy.get()), AcDbObjectIdArray{group});
  EXPECT_TRUE(copy->extensionDictionary().isNull());
  std::unique_ptr<AcRxObject> cloned(line->clone());
  EXPECT_TRUE(static_cast<AcDbObject*>(cloned.get())->getPersistentReactors().empty());
  // The owner coming as a second reactor, and going again.
  line->addPersistentReactor(db.modelSpaceId());
  EXPECT_EQ(reactors(line), (AcDbObjectIdArray{group, other}));
  ASSERT_EQ(line->removePersistentReactor(group), Acad::eOk);
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{other});
  ASSERT_EQ(line->setOwnerId(group), Acad::eOk);
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{other});
  ASSERT_EQ(line->setOwnerId(other), Acad::eOk);
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{other});
  // A visitor moving it, clearing it; taking it out.
  line->ovSetPersistentReactors(AcDbObjectIdArray{group});
  line->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
    if (id == group) id = xdict;
  });
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{xdict});
  line->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
    if (id == xdict) id = AcDbObjectId();
  });
  EXPECT_EQ(reactors(line), AcDbObjectIdArray{AcDbObjectId()});
  line->ovSetPersistentReactors(AcDbObjectIdArray{group});
  EXPECT_EQ(line->removePersistentReactor(other), Acad::eKeyNotFound);
  ASSERT_EQ(line->removePersistentReactor(group), Acad::eOk);
  EXPECT_TRUE(line->getPersistentReactors().empty());
  line->close();
}

// A reactor that is the object's owner (a dictionary's entry, a group) is
// kept as the owner itself: the list must still answer as a list would when
// the owner changes, a visitor changes the reactor, and through copies.
TEST(Database, TheOwnerAsReactorAnswersAsAList) {
  AcDbDatabase db;
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto* rows = new AcDbDictionary();
  AcDbObjectId rowsId;
  ASSERT_EQ(named->setAt("ROWS", rows, rowsId), Acad::eOk);
  named->close();
  auto* row = new AcDbXrecord();
  AcDbObjectId rowId;
  ASSERT_EQ(rows->setAt("R0", row, rowId), Acad::eOk);
  rows->close();
  const auto reactors = [&](const AcDbObject* o) {
    const auto list = o->getPersistentReactors();
    return AcDbObjectIdArray(list.begin(), list.end());
  };
  const AcDbObjectId other = db.modelSpaceId();
  EXPECT_EQ(row->ownerId(), rowsId);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{rowsId});
  row->addPersistentReactor(rowsId);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{rowsId});
  // A second reactor comes after it; the owner taken out leaves the other.
  row->addPersistentReactor(other);
  EXPECT_EQ(reactors(row), (AcDbObjectIdArray{rowsId, other}));
  ASSERT_EQ(row->removePersistentReactor(other), Acad::eOk);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{rowsId});
  EXPECT_EQ(row->removePersistentReactor(other), Acad::eKeyNotFound);
  // A new owner is not a new reactor; back to the old one, all is as before.
  ASSERT_EQ(row->setOwnerId(other), Acad::eOk);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{rowsId});
  ASSERT_EQ(row->setOwnerId(rowsId), Acad::eOk);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{rowsId});
  // Set from its own list, and copied as data: the same list and owner.
  row->ovSetPersistentReactors(row->getPersistentReactors());
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{rowsId});
  std::unique_ptr<AcDbObject> copy(row->ovCopy());
  EXPECT_EQ(copy->ownerId(), rowsId);
  EXPECT_EQ(reactors(copy.get()), AcDbObjectIdArray{rowsId});
  copy->ovAssign(*row);
  EXPECT_EQ(reactors(copy.get()), AcDbObjectIdArray{rowsId});
  std::unique_ptr<AcRxObject> cloned(row->clone());
  EXPECT_TRUE(static_cast<AcDbObject*>(cloned.get())->getPersistentReactors().empty());
  EXPECT_TRUE(static_cast<AcDbObject*>(cloned.get())->ownerId().isNull());
  // A visitor changing the reactor leaves the owner alone, and clearing it
  // leaves a null reactor.
  row->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
    if (id == rowsId) id = other;
  });
  EXPECT_EQ(row->ownerId(), rowsId);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{other});
  row->ovSetPersistentReactors(AcDbObjectIdArray{rowsId});
  row->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
    if (id == rowsId) id = AcDbObjectId();
  });
  EXPECT_EQ(row->ownerId(), rowsId);
  EXPECT_EQ(reactors(row), AcDbObjectIdArray{AcDbObjectId()});
  ASSERT_EQ(row->removePersistentReactor(AcDbObjectId()), Acad::eOk);
  EXPECT_TRUE(row->getPersistentReactors().empty());
  // Taken out of its dictionary, it has no owner and no reactor.
  row->addPersistentReactor(rowsId);
  row->close();
  ASSERT_EQ(acdbOpenObject(rows, rowsId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rows->remove(rowId), Acad::eOk);
  rows->close();
  ASSERT_EQ(acdbOpenObject(row, rowId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(row->ownerId().isNull());
  EXPECT_TRUE(row->getPersistentReactors().empty());
  row->close();
}

namespace {

struct ErasedCount : AcDbObjectReactor {
  int count = 0;
  void erased(const AcDbObject*, bool) override { ++count; }
};

AcDbObjectId appendLine(AcDbDatabase& db) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId id;
  EXPECT_EQ(db.ovAdd(id, line, db.modelSpaceId()), Acad::eOk);
  line->close();
  return id;
}

}  // namespace

// Slots come in blocks that tell their database; the transient reactors of
// the few slots with any are kept apart. Both must hold across blocks and
// databases, and a slot made where an ended one was starts with none.
TEST(Database, SlotsKnowTheirDatabaseAndReactorsAcrossBlocks) {
  ErasedCount reactor;
  auto first = std::make_unique<AcDbDatabase>();
  AcDbDatabase second;
  std::vector<std::pair<AcDbObjectId, AcDbDatabase*>> made;
  for (int i = 0; i < 2500; ++i) {
    made.emplace_back(appendLine(*first), first.get());
    if (i % 700 == 0) made.emplace_back(appendLine(second), &second);
  }
  for (const auto& [id, db] : made) {
    EXPECT_EQ(id.database(), db);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(object->database(), db);
    EXPECT_EQ(object->objectId(), id);
    object->close();
  }
  // Entity names number the slots of their database across its blocks.
  for (const std::size_t at : {std::size_t{0}, std::size_t{1023}, std::size_t{1024}, std::size_t{2500}}) {
    const AcDbObjectId id(first->ovStubAt(at));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(id.database(), first.get());
    EXPECT_EQ(id.stub()->index, at);
  }

  // Reactors on one slot of the second block and one of the second database.
  const AcDbObjectId watched = made[1500].first;
  const AcDbObjectId other =
      std::find_if(made.rbegin(), made.rend(), [&](const auto& m) { return m.second == &second; })->first;
  for (const AcDbObjectId& id : {watched, other}) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
    object->addReactor(&reactor);
    object->close();
  }
  for (const AcDbObjectId& id : {watched, made[1501].first, other}) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    object->erase();
    object->close();
  }
  EXPECT_EQ(reactor.count, 2);
  // The first database ends with a reactor on a slot; the slots made next
  // (likely where its were) have none.
  first.reset();
  AcDbDatabase third;
  for (int i = 0; i < 2500; ++i) {
    const AcDbObjectId id = appendLine(third);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    object->erase();
    object->close();
  }
  EXPECT_EQ(reactor.count, 2);
}

namespace {

// The ids an iterator walks from where it stands to its end; after each
// step `during` may change the drawing.
template <class During>
AcDbObjectIdArray walk(AcDbBlockTableRecordIterator& it, During during) {
  AcDbObjectIdArray seen;
  for (; !it.done(); it.step()) {
    AcDbObjectId id;
    EXPECT_EQ(it.getEntityId(id), Acad::eOk);
    seen.push_back(id);
    during(seen.size());
  }
  return seen;
}

AcDbObjectIdArray walk(AcDbBlockTableRecordIterator& it) {
  return walk(it, [](std::size_t) {});
}

void eraseEntity(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(entity->erase(), Acad::eOk);
  entity->close();
}

}  // namespace

// A block's iterators walk its list in place, yet each sees the list as it
// stood when it was made: entities appended during a walk are not met,
// entities erased ahead are passed over, and an entity taken out of the
// list during a walk is still met by the walks that were under way.
TEST(Database, BlockIteratorsSeeTheListAsItStoodWhenMade) {
  AcDbDatabase db;
  using ov::db::test::appendEntity;
  AcDbObjectIdArray lines;
  for (int i = 0; i < 5; ++i) lines.push_back(appendEntity(db, new AcDbLine({0, 0, 0}, {1.0 + i, 0, 0})));
  auto* space = ov::db::peek<AcDbBlockTableRecord>(db.modelSpaceId());
  ASSERT_NE(space, nullptr);

  AcDbBlockTableRecordIterator* raw = nullptr;
  ASSERT_EQ(space->newIterator(raw), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> first(raw);
  AcDbObjectId appended;
  const AcDbObjectIdArray firstSeen = walk(*first, [&](std::size_t seen) {
    if (seen != 1) return;
    eraseEntity(lines[2]);
    appended = appendEntity(db, new AcDbLine({0, 0, 0}, {0, 9, 0}));
  });
  EXPECT_EQ(firstSeen, (AcDbObjectIdArray{lines[0], lines[1], lines[3], lines[4]}));

  // Two walks under way while an entity moves to another block: both keep
  // their part of the list, a later walk and the record do not.
  const AcDbObjectIdArray now{lines[0], lines[1], lines[3], lines[4], appended};
  ASSERT_EQ(space->newIterator(raw), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> second(raw);
  ASSERT_EQ(space->newIterator(raw, false), Acad::eOk);  // from the end, backwards
  std::unique_ptr<AcDbBlockTableRecordIterator> backwards(raw);
  second->step();
  backwards->step(false);
  space->ovRemoveEntity(lines[3]);
  EXPECT_EQ(walk(*second), (AcDbObjectIdArray{lines[1], lines[3], lines[4], appended}));
  AcDbObjectIdArray back;
  for (; !backwards->done(); backwards->step(false)) {
    AcDbObjectId id;
    ASSERT_EQ(backwards->getEntityId(id), Acad::eOk);
    back.push_back(id);
  }
  EXPECT_EQ(back, (AcDbObjectIdArray{lines[4], lines[3], lines[1], lines[0]}));
  EXPECT_EQ(second->seek(lines[3]), Acad::eOk);
  EXPECT_EQ(walk(*second), (AcDbObjectIdArray{lines[3], lines[4], appended}));
  second->start();
  EXPECT_EQ(walk(*second), now);

  ASSERT_EQ(space->newIterator(raw), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> later(raw);
  EXPECT_EQ(later->seek(lines[3]), Acad::eKeyNotFound);
  EXPECT_EQ(walk(*later), (AcDbObjectIdArray{lines[0], lines[1], lines[4], appended}));
  // Without skipping erased entities the walk meets them where they stand.
  ASSERT_EQ(space->newIterator(raw, true, false), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> all(raw);
  AcDbObjectIdArray withErased;
  for (; !all->done(); all->step(true, false)) {
    AcDbObjectId id;
    ASSERT_EQ(all->getEntityId(id), Acad::eOk);
    withErased.push_back(id);
  }
  EXPECT_EQ(withErased, (AcDbObjectIdArray{lines[0], lines[1], lines[2], lines[4], appended}));
}

// An aborted transaction puts the record's list back while a walk is under
// way; the walk goes on over the list it began with, and the record's list
// is the one before the transaction.
TEST(Database, BlockIteratorOutlivesTheListItWasMadeOn) {
  AcDbDatabase db;
  using ov::db::test::appendEntity;
  const AcDbObjectId a = appendEntity(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
  const AcDbObjectId b = appendEntity(db, new AcDbLine({0, 0, 0}, {2, 0, 0}));
  AcDbTransactionManager* tm = db.transactionManager();
  AcTransaction* tr = tm->startTransaction();
  AcDbObject* object = nullptr;
  ASSERT_EQ(tr->getObject(object, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* space = AcDbBlockTableRecord::cast(object);
  ASSERT_NE(space, nullptr);
  auto* line = new AcDbLine({0, 0, 0}, {3, 0, 0});
  AcDbObjectId c;
  ASSERT_EQ(space->appendAcDbEntity(c, line), Acad::eOk);
  line->close();
  AcDbBlockTableRecordIterator* raw = nullptr;
  ASSERT_EQ(space->newIterator(raw), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> during(raw);
  during->step();
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(walk(*during, [](std::size_t) {}).front(), b);
  EXPECT_EQ(space->ovEntities(), (AcDbObjectIdArray{a, b}));

  // The record's copy (an undo's snapshot) takes no walk along.
  std::unique_ptr<AcDbObject> copy(space->ovCopy());
  ASSERT_EQ(space->newIterator(raw), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> onCopy(raw);
  copy.reset();
  EXPECT_EQ(walk(*onCopy), (AcDbObjectIdArray{a, b}));
}

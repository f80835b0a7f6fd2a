// The per-class group-code tables: the lists they write for a few classes
// against hand-written expectations, every class of a full drawing read
// back from its own lists and files, and refusal of bad input.
#include "platform/cad/db/FieldTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/tests/SampleDrawing.h"

using namespace ov::db;
using ov::db::test::buildSampleDrawing;
using ov::db::test::makeRowDictionary;

namespace {

TagList listOf(AcDbObjectId id, TagTarget target = TagTarget::List) {
  return objectTags(*peek<AcDbObject>(id), target);
}

// The groups that hold the object's own data (derived ones left out).
TagList ownData(const ClassTable& table, const TagList& tags) {
  TagList out;
  for (const Tag& t : tags) {
    const FieldDef* f = table.findField(t.code);
    if (f && (f->flags & kNoCompare)) continue;
    out.push_back(t);
  }
  return out;
}

}  // namespace

TEST(FieldTable, LineListAsTheHostGivesIt) {
  auto s = buildSampleDrawing();
  const AcDbObjectId id = s["line"];
  // The line carries reactors (its group) and an extension dictionary, so
  // the handle comes before the 102 groups and the owner after them.
  const TagList expected = {
      Tag::ref(-1, id),
      Tag::string(0, "LINE"),
      Tag::handle(5, id.handle().value()),
      Tag::string(102, "{ACAD_REACTORS"),
      Tag::ref(330, s["group.anonymous"]),
      Tag::string(102, "}"),
      Tag::string(102, "{ACAD_XDICTIONARY"),
      Tag::ref(360, s["line.xdict"]),
      Tag::string(102, "}"),
      Tag::ref(330, s.db->modelSpaceId()),
      Tag::string(100, "AcDbEntity"),
      Tag::int16(67, 0),
      Tag::string(410, "Model"),
      Tag::string(8, "Wege"),
      Tag::string(6, "DASHED"),
      Tag::int16(62, 5),
      Tag::string(100, "AcDbLine"),
      Tag::point(10, {0, 0, 0}),
      Tag::point(11, {10, 5, 0}),
      Tag::point(210, {0, 0, 1}),
  };
  EXPECT_EQ(toString(listOf(id)), toString(expected));
}

TEST(FieldTable, ListsAndFilesOfSeveralClasses) {
  auto s = buildSampleDrawing();
  const std::string ms = "<" + s.db->modelSpaceId().handle().text() + ">";
  struct Case {
    const char* name;
    TagTarget target;
    const char* expected;  // from the first subclass marker of the class itself
  } cases[] = {
      // Angles: radians in lists, degrees in files.
      {"arc", TagTarget::List,
       "(100 . \"AcDbCircle\") (10 0 0 0) (40 . 10) (210 0 0 1) (100 . \"AcDbArc\") (50 . 0) (51 . "
       "1.5707963267948966)"},
      {"arc", TagTarget::File,
       "(100 . \"AcDbCircle\") (10 0 0 0) (40 . 10) (100 . \"AcDbArc\") (50 . 0) (51 . 90)"},
      // A true colour: 62 the nearest palette index, 420 the colour.
      {"circle", TagTarget::List, "(100 . \"AcDbCircle\") (10 20 20 0) (40 . 5) (210 0 0 1)"},
      // Bulges and widths per vertex; the list form has every group.
      {"lwpolyline", TagTarget::List,
       "(100 . \"AcDbPolyline\") (90 . 4) (70 . 1) (43 . 0) (38 . 2) (39 . 0) (10 0 0) (40 . 0) (41 . 0) (42 "
       ". 0) "
       "(91 . 0) (10 10 0) (40 . 0) (41 . 0) (42 . 1) (91 . 0) (10 10 10) (40 . 0) (41 . 0) (42 . 0) (91 . "
       "0) "
       "(10 0 10) (40 . 0) (41 . 0) (42 . 0) (91 . 0) (210 0 0 1)"},
      {"lwpolyline", TagTarget::File,
       "(100 . \"AcDbPolyline\") (90 . 4) (70 . 1) (38 . 2) (10 0 0) (10 10 0) (42 . 1) (10 10 10) (10 0 "
       "10)"},
      // The Xrecord's cloning flag, then its data as given.
      {"xrecord", TagTarget::List, nullptr},
  };
  for (const Case& c : cases) {
    if (!c.expected) continue;
    const TagList all = listOf(s[c.name], c.target);
    const ClassTable* table = tableFor(*peek<AcDbObject>(s[c.name]));
    // The part after the entity subclass.
    TagList own;
    bool started = false;
    for (const Tag& t : all) {
      if (t.code == 100 && t.text != "AcDbEntity") started = true;
      if (started) own.push_back(t);
    }
    std::string text = toString(own);
    text = text.substr(1, text.size() - 2);
    EXPECT_EQ(text, c.expected) << c.name << " (" << table->dxfName << ")";
  }
  // The circle's colour groups.
  const std::string circle = toString(listOf(s["circle"]));
  EXPECT_NE(circle.find("(420 . 706590)"), std::string::npos) << circle;
  EXPECT_NE(circle.find("(62 . "), std::string::npos);
  EXPECT_NE(circle.find("(8 . \"B\xC3\xA4ume\")"), std::string::npos);
  // An Xrecord: (100) (280 . 1) then the data with references as ids.
  const std::string xrecord = toString(listOf(s["xrecord"]));
  EXPECT_NE(
      xrecord.find(
          "(100 . \"AcDbXrecord\") (280 . 1) (1 . \"KEY\") (40 . 2.5) (1 . \"P\") (10 1 2 3) (1 . \"N\") "
          "(70 . 3) (1 . \"L\") (330 . <" +
          s["line"].handle().text() + ">)"),
      std::string::npos)
      << xrecord;
  (void)ms;
}

// Every object of the sample drawing, written as a list and as a file
// section and read into a fresh object of its class, writes the same again.
TEST(FieldTable, EveryClassReadsBackWhatItWrites) {
  auto s = buildSampleDrawing();
  int objects = 0;
  for (const auto& stub : s.db->ovStubs()) {
    AcDbObject* obj = stub->object.get();
    if (!obj) continue;
    for (TagTarget target : {TagTarget::List, TagTarget::File}) {
      XDataSelection all;
      all.all = true;
      const TagList tags = objectTags(*obj, target, &all);
      const ObjectParts parts = splitObjectTags(tags);
      const ClassTable* table = tableForDxfName(parts.type, parts.body);
      ASSERT_NE(table, nullptr) << toString(tags);
      ASSERT_EQ(table->rxClass, obj->isA()) << parts.type << " read as " << table->rxClass->name();
      std::unique_ptr<AcDbObject> copy(table->create());
      FieldContext ctx;
      ctx.database = s.db.get();
      ctx.target = target;
      ASSERT_TRUE(applyObjectTags(*copy, parts, ctx)) << toString(tags) << "\n" << ctx.problems.back();
      FieldContext out;
      out.database = s.db.get();
      out.target = target;
      TagList a, b;
      table->write(*obj, out, a);
      table->write(*copy, out, b);
      EXPECT_EQ(toString(ownData(*table, a)), toString(ownData(*table, b))) << parts.type;
      EXPECT_TRUE(ctx.problems.empty()) << parts.type << ": " << ctx.problems.front();
      ASSERT_EQ(copy->ovXData().size(), obj->ovXData().size());
      for (std::size_t i = 0; i < copy->ovXData().size(); ++i)
        EXPECT_EQ(copy->ovXData()[i].items, obj->ovXData()[i].items);
    }
    ++objects;
  }
  EXPECT_GT(objects, 60);
}

// A field that hands its value to a sink without a tag (a drawing's save)
// gives what its tag would: kind and value, and nothing at the default when
// the default is left out; for every field of every object of a full
// drawing and of a new object of every class (most fields at the default).
TEST(FieldTable, FieldsHandedToASinkAreTheirTags) {
  auto s = buildSampleDrawing();
  std::vector<const AcDbObject*> objects;
  for (const auto& stub : s.db->ovStubs())
    if (stub->object) objects.push_back(stub->object.get());
  std::vector<std::unique_ptr<AcDbObject>> fresh;
  for (const ClassTable* table : allTables())
    if (table->factory) fresh.emplace_back(table->create());
  for (const auto& obj : fresh) objects.push_back(obj.get());
  int compared = 0;
  for (const AcDbObject* obj : objects) {
    const ClassTable* table = tableFor(*obj);
    if (!table) continue;
    for (TagTarget target : {TagTarget::List, TagTarget::File}) {
      FieldContext ctx;
      ctx.database = s.db.get();
      ctx.target = target;
      for (const SubclassDef& sub : table->subclasses)
        for (const FieldDef& f : sub.fields) {
          if (!f.put) continue;
          for (bool skipDefault : {false, true}) {
            TagList put, expected;
            TagListSink sink(put);
            f.put(*obj, ctx, sink, skipDefault);
            Tag value = f.get(*obj, ctx);
            if (!(skipDefault && value == f.defaultValue)) expected.push_back(value);
            ASSERT_EQ(toString(put), toString(expected)) << table->dxfName << " " << f.name;
            // Equal kinds and values to the bit (a text shows -0.0 and 0.0 alike).
            EXPECT_TRUE(put.empty() ||
                        (put[0] == expected[0] && std::signbit(put[0].x) == std::signbit(expected[0].x)))
                << table->dxfName << " " << f.name;
            ++compared;
          }
        }
    }
  }
  EXPECT_GT(compared, 1000);
}

// An Xrecord's data of every kind of value comes back exactly as given, from
// the object and read again from a list and a file; data that no longer holds
// references no longer hands any to a walk over references.
TEST(FieldTable, XrecordDataOfEveryKindComesBackAsGiven) {
  auto s = buildSampleDrawing();
  const TagList given = {
      Tag::string(301, ""),       Tag::string(302, "a column name longer than a short text \xC3\xA4"),
      Tag::real(40, -2.5e-300),   Tag::int16(70, -5),
      Tag::int32(90, -70000),     Tag::int64(160, std::int64_t{1} << 50),
      Tag::int16(280, 1),         Tag::point(10, {1.5, -2, 3e9}),
      Tag::handle(320, 0xABCDEF), Tag::binary(310, std::string("\0\x01\xFF", 3))};
  AcDbXrecord* xr = nullptr;
  ASSERT_EQ(acdbOpenObject(xr, s["xrecord"], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(xr->ovSetData(given), Acad::eOk);
  xr->close();
  const auto* kept = peek<AcDbXrecord>(s["xrecord"]);
  EXPECT_EQ(kept->ovData(), given);
  // The result buffers are made straight from the packed bytes.
  resbuf* chain = nullptr;
  ASSERT_EQ(kept->rbChain(&chain), Acad::eOk);
  EXPECT_EQ(tagsFromResbuf(chain), given);
  acutRelRb(chain);
  for (TagTarget target : {TagTarget::List, TagTarget::File}) {
    const ObjectParts parts = splitObjectTags(objectTags(*kept, target));
    AcDbXrecord copy;
    FieldContext ctx;
    ctx.database = s.db.get();
    ctx.target = target;
    ASSERT_TRUE(applyObjectTags(copy, parts, ctx));
    EXPECT_EQ(copy.ovData(), given) << toString(copy.ovData());
  }
  ASSERT_EQ(acdbOpenObject(xr, s["xrecord"], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(xr->ovSetData({Tag::ref(330, s["line"]), Tag::int16(70, 1)}), Acad::eOk);
  int references = 0;
  xr->ovVisitReferences([&](AcDbObjectId& id, RefKind) { references += id == s["line"]; });
  EXPECT_EQ(references, 1);
  ASSERT_EQ(xr->rbChain(&chain), Acad::eOk);
  EXPECT_EQ(tagsFromResbuf(chain), (TagList{Tag::ref(330, s["line"]), Tag::int16(70, 1)}));
  acutRelRb(chain);
  ASSERT_EQ(xr->ovSetData(given), Acad::eOk);
  references = 0;
  xr->ovVisitReferences([&](AcDbObjectId& id, RefKind) { references += id == s["line"]; });
  EXPECT_EQ(references, 0);
  xr->close();
}

// A writer limited to some codes (as a selection filter asks) gives every
// object's groups of those codes exactly as the whole list does.
// A file may hold a dictionary key twice: the first entry of it answers,
// also when the look-ups walk the entries in their stored order and the
// second one comes right after the entry found before.
TEST(FieldTable, DictionaryReadWithAKeyTwiceAnswersTheFirst) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> rows(40);
  AcDbDictionary* dict = makeRowDictionary(db, rows);
  ASSERT_NE(dict, nullptr);
  TagList tags = objectTags(*dict, TagTarget::File);
  dict->close();
  // Written in key order, "Zeile 9" last: the second "Zeile 1" follows it.
  const auto lastEntry = std::find_if(tags.rbegin(), tags.rend(), [](const Tag& t) { return t.code == 350; });
  ASSERT_NE(lastEntry, tags.rend());
  tags.insert(lastEntry.base(), {Tag::string(3, "ZEILE 1"), Tag::ref(350, rows[2])});
  AcDbDictionary copy;
  FieldContext ctx;
  ctx.database = &db;
  ctx.target = TagTarget::File;
  ASSERT_TRUE(applyObjectTags(copy, splitObjectTags(tags), ctx));
  ASSERT_EQ(copy.ovEntries().size(), rows.size() + 1);
  AcDbObjectId found;
  for (const char* before : {"Zeile 9", "Zeile 0"}) {
    ASSERT_EQ(copy.getAt(before, found), Acad::eOk) << before;
    ASSERT_EQ(copy.getAt("zeile 1", found), Acad::eOk);
    EXPECT_EQ(found, rows[1]) << "after " << before;
  }
}

TEST(FieldTable, WriterLimitedToCodesKeepsTheirGroups) {
  auto s = buildSampleDrawing();
  const std::vector<std::vector<int>> codeSets = {{},
                                                  {0},
                                                  {8},
                                                  {100},
                                                  {0, 8, 62},
                                                  {6, 39, 48, 60, 67, 370, 410},
                                                  {10, 11, 12, 13, 40, 50},
                                                  {1, 2, 3, 7, 70, 71, 72},
                                                  {5, 102, 330, 360},
                                                  {90, 91, 92, 93, 210}};
  XDataSelection all;
  all.all = true;
  const auto only = [](const TagList& tags, const std::vector<int>& codes) {
    TagList out;
    for (const Tag& t : tags)
      if (std::find(codes.begin(), codes.end(), t.code) != codes.end()) out.push_back(t);
    return out;
  };
  int objects = 0;
  for (const auto& stub : s.db->ovStubs()) {
    AcDbObject* obj = stub->object.get();
    if (!obj) continue;
    for (TagTarget target : {TagTarget::List, TagTarget::File}) {
      const TagList whole = objectTags(*obj, target, &all);
      for (const std::vector<int>& codes : codeSets) {
        const TagList limited = objectTags(*obj, target, &all, [&codes](int code) {
          return std::find(codes.begin(), codes.end(), code) != codes.end();
        });
        EXPECT_EQ(toString(only(limited, codes)), toString(only(whole, codes))) << toString(whole);
        EXPECT_LE(limited.size(), whole.size());
        if (codes.empty()) {  // no markers: the limit is applied, not just survived
          EXPECT_TRUE(only(limited, {100}).empty()) << toString(limited);
        }
      }
    }
    ++objects;
  }
  EXPECT_GT(objects, 60);
}

TEST(FieldTable, RefusesBadInputWithAReason) {
  AcDbDatabase db;
  struct Case {
    const char* type;
    TagList body;
    const char* why;
  } cases[] = {
      {"CIRCLE", {Tag::point(10, {0, 0, 0}), Tag::real(40, -1.0)}, "radius"},
      {"LINE", {Tag::point(10, {0, 0, 0})}, "without group 11"},
      {"LINE", {Tag::point(10, {0, 0, 0}), Tag::point(11, {1, 0, 0}), Tag::int16(62, 300)}, "colour"},
      {"LINE", {Tag::point(10, {0, 0, 0}), Tag::point(11, {1, 0, 0}), Tag::point(210, {0, 0, 0})}, "normal"},
      {"LINE", {Tag::string(10, "not a point"), Tag::point(11, {1, 0, 0})}, "wrong kind"},
      {"LINE", {Tag::point(10, {0, 0, 0}), Tag::point(11, {1, 0, 0}), Tag::string(6, "NOSUCH")}, "linetype"},
      {"TEXT",
       {Tag::point(10, {0, 0, 0}), Tag::real(40, 1), Tag::string(1, "x"), Tag::string(7, "NOSUCH")},
       "style"},
      {"ELLIPSE", {Tag::point(10, {0, 0, 0}), Tag::point(11, {1, 0, 0}), Tag::real(40, 2.0)}, "ratio"},
      {"LWPOLYLINE", {Tag::real(42, 1.0), Tag::point2d(10, 0, 0)}, "vertices"},
      {"INSERT", {Tag::string(2, "NOSUCH"), Tag::point(10, {0, 0, 0})}, "block"},
      {"INSERT", {Tag::string(2, "*Model_Space"), Tag::point(10, {0, 0, 0})}, "cannot show"},
      {"LAYER", {Tag::string(2, "L"), Tag::int16(70, 0), Tag::int16(62, 0)}, "colour"},
      {"XRECORD",
       {Tag::string(100, "AcDbXrecord"), Tag::int16(280, 1), Tag::string(1000, "x")},
       "not allowed"},
  };
  for (const Case& c : cases) {
    const ClassTable* table = tableForDxfName(c.type, c.body);
    ASSERT_NE(table, nullptr) << c.type;
    std::unique_ptr<AcDbObject> obj(table->create());
    FieldContext ctx;
    ctx.database = &db;
    EXPECT_FALSE(table->read(*obj, c.body, ctx)) << c.type << " " << c.why;
    ASSERT_FALSE(ctx.problems.empty());
    EXPECT_NE(ctx.problems.back().find(c.why), std::string::npos) << ctx.problems.back();
  }
}

TEST(FieldTable, FileReadersRepairUnknownNamesAndSayWhat) {
  AcDbDatabase db;
  const TagList body = {Tag::string(100, "AcDbEntity"),
                        Tag::string(8, "NEU"),
                        Tag::string(6, "NOSUCH"),
                        Tag::string(100, "AcDbLine"),
                        Tag::point(10, {0, 0, 0}),
                        Tag::point(11, {1, 1, 0}),
                        Tag::int16(999, 1)};
  const ClassTable* table = tableForDxfName("line");
  std::unique_ptr<AcDbObject> obj(table->create());
  FieldContext ctx;
  ctx.database = &db;
  ctx.target = TagTarget::File;
  ctx.repairReferences = true;
  ASSERT_TRUE(table->read(*obj, body, ctx));
  auto* line = AcDbLine::cast(obj.get());
  EXPECT_EQ(line->layer(), "NEU");
  EXPECT_EQ(line->linetype(), "ByLayer");
  // A layer the file names without listing it is completed, not a fault.
  ASSERT_EQ(ctx.remarks.size(), 1u);
  EXPECT_NE(ctx.remarks[0].find("layer NEU created"), std::string::npos);
  ASSERT_EQ(ctx.problems.size(), 2u);
  EXPECT_NE(ctx.problems[0].find("NOSUCH"), std::string::npos);
  EXPECT_NE(ctx.problems[1].find("group 999"), std::string::npos);
}

TEST(FieldTable, OneGroupReadAloneIsWhatTheWholeListHolds) {
  auto s = buildSampleDrawing();
  int answered = 0;
  for (const auto& stub : s.db->ovStubs()) {
    AcDbObject* obj = stub->object.get();
    if (!obj) continue;
    const TagList whole = objectTags(*obj, TagTarget::List);
    for (int code = -5; code < 1100; ++code) {
      TagList group;
      if (!fieldGroupTags(*obj, code, group)) continue;
      ++answered;
      TagList expected;
      for (const Tag& t : whole)
        if (t.code == code) expected.push_back(t);
      EXPECT_EQ(toString(group), toString(expected)) << code << " of " << toString(whole);
    }
    TagList none;
    EXPECT_FALSE(fieldGroupTags(*obj, 5, none));     // the head
    EXPECT_FALSE(fieldGroupTags(*obj, 1001, none));  // extended data
  }
  EXPECT_GT(answered, 1000);
}

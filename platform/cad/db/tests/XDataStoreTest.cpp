#include "platform/cad/db/XDataStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <thread>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/db/XDataRefill.h"

namespace {

using ov::db::Tag;
using ov::db::TagList;
using ov::db::XDataApp;
using ov::db::XDataStore;

// Every kind of value an item can hold, at the edges of its range.
std::vector<XDataApp> everyKind() {
  // A slot of a database (only databases make them) for the reference item.
  static AcDbDatabase db(false, true);
  static const AcDbObjectId target = db.blockTableId();
  return {
      {"SURVEY",
       {Tag::string(1000, "Punkt 17"), Tag::string(1000, ""), Tag::string(1000, std::string(300, 'x')),
        Tag::string(1002, "{"), Tag::real(1040, -1.5e-300), Tag::int16(1070, -32768),
        Tag::int32(1071, 2147483647), Tag::point(1010, {1.25, -2.5, 1e9}), Tag::point(1011, {0, 0, -0.0}),
        Tag::point2d(1012, 3, 4), Tag::handle(1005, 0xFFFFFFFFFFFFull),
        Tag::binary(1004, std::string("\0\x01\xFF", 3)), Tag::string(1002, "}")}},
      {"Other_App", {Tag::int64(1071, -9'000'000'000'000ll), Tag::ref(1005, target)}},
      {"EMPTY", {}},
      {"\xC3\x84PP", {Tag::real(1041, 2.0), Tag::real(1042, 0.5)}},
  };
}

TEST(XDataStore, KeepsEveryItemAsGiven) {
  const std::vector<XDataApp> given = everyKind();
  const XDataStore store(given);
  const std::vector<XDataApp> back = store.apps();
  ASSERT_EQ(back.size(), given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    EXPECT_EQ(back[i].app, given[i].app);
    EXPECT_EQ(back[i].items, given[i].items) << ov::db::toString(back[i].items);
  }
  EXPECT_EQ(store.appNames(), (std::vector<std::string_view>{"SURVEY", "Other_App", "EMPTY", "\xC3\x84PP"}));
  EXPECT_EQ(store.tagCount(), 4u + 13u + 2u + 2u);

  const XDataStore none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.apps().empty());
  EXPECT_TRUE(XDataStore(std::vector<XDataApp>{}).empty());
}

TEST(XDataStore, CopiesCompareAndSelectByApplication) {
  XDataStore store(everyKind());
  XDataStore copy(store);
  EXPECT_TRUE(copy == store);
  copy = XDataStore();
  EXPECT_TRUE(copy.empty());
  copy = store;
  EXPECT_TRUE(copy == store);
  std::vector<XDataApp> changed = everyKind();
  changed[3].items[1].x = 0.25;
  EXPECT_FALSE(XDataStore(changed) == store);
  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_FALSE(copy.empty());  // the copy kept its own bytes

  TagList out{Tag::string(0, "POINT")};
  copy.appendTags(out, [](std::string_view app) { return app == "Other_App" || app == "EMPTY"; });
  const TagList want{Tag::string(0, "POINT"), Tag::string(1001, "Other_App"), everyKind()[1].items[0],
                     everyKind()[1].items[1], Tag::string(1001, "EMPTY")};
  EXPECT_EQ(out, want) << ov::db::toString(out);
}

// The chain made straight from the packed bytes is the one the tags give,
// buffer for buffer, for every kind of item and every choice of
// applications (a text cut at its first NUL byte as the tag's C string is).
TEST(XDataStore, ChainsFromTheBytesEqualThoseFromTheTags) {
  std::vector<XDataApp> apps = everyKind();
  apps[0].items.push_back(Tag::string(1000, std::string("vor\0nach", 8)));
  apps[0].items.push_back(Tag::string(1003, "Geländeschicht"));
  apps[0].items.push_back(Tag::int32(1071, -7));
  apps[0].items.push_back(Tag::real(1071, 12.75));   // a real given for an integer code
  apps[0].items.push_back(Tag::int16(1040, 3));      // an integer given for a real code
  apps[0].items.push_back(Tag::string(1005, "1F"));  // a handle given as text
  const XDataStore store(apps);
  using Wanted = bool (*)(std::string_view);
  const Wanted choices[] = {
      [](std::string_view) { return true; },
      [](std::string_view app) { return app == "Other_App"; },
      [](std::string_view app) { return app == "EMPTY" || app == "\xC3\x84PP"; },
      [](std::string_view) { return false; },
  };
  for (const Wanted wanted : choices) {
    TagList tags;
    store.appendTags(tags, wanted);
    std::unique_ptr<resbuf, decltype(&acutRelRb)> fromTags(ov::db::tagsToResbuf(tags), &acutRelRb);
    std::unique_ptr<resbuf, decltype(&acutRelRb)> direct(store.toResbuf(wanted), &acutRelRb);
    EXPECT_TRUE(ov::rbEqual(direct.get(), fromTags.get())) << ov::rbToString(direct.get()) << "\n"
                                                           << ov::rbToString(fromTags.get());
    EXPECT_EQ(direct == nullptr, tags.empty());
  }
  EXPECT_EQ(XDataStore().toResbuf([](std::string_view) { return true; }), nullptr);
}

// Integers and lengths are packed to the bytes their value needs: values on
// both sides of every such step, codes outside those of extended data, and
// blocks whose own size crosses a step all read back as given.
TEST(XDataStore, ValuesAndBlocksOnEitherSideOfEveryPackedSizeReadBack) {
  TagList items;
  for (const std::int64_t v : {0ll, 1ll, -1ll, 63ll, 64ll, -64ll, -65ll, 8191ll, 8192ll, -8192ll, -8193ll,
                               100001ll, -100001ll, 1048575ll, 1048576ll, -1048576ll, -1048577ll}) {
    items.push_back(Tag::int16(1070, static_cast<int>(std::clamp<std::int64_t>(v, -32768, 32767))));
    items.push_back(Tag::int32(1071, static_cast<std::int32_t>(v)));
  }
  items.push_back(Tag::int32(1071, -2147483647 - 1));
  items.push_back(Tag::int64(1071, std::numeric_limits<std::int64_t>::min()));
  items.push_back(Tag::int64(1071, std::numeric_limits<std::int64_t>::max()));
  items.push_back(Tag::handle(1005, ~0ull));
  items.push_back(Tag::int16(70, -7));  // not a code of extended data
  items.push_back(Tag::string(-3, "x"));
  const std::vector<XDataApp> values{{"VALUES", items}};
  EXPECT_EQ(XDataStore(values).apps()[0].items, items)
      << ov::db::toString(XDataStore(values).apps()[0].items);
  // The chain made from the same bytes carries the same values.
  TagList tags;
  XDataStore(values).appendTags(tags, [](std::string_view) { return true; });
  std::unique_ptr<resbuf, decltype(&acutRelRb)> fromTags(ov::db::tagsToResbuf(tags), &acutRelRb);
  std::unique_ptr<resbuf, decltype(&acutRelRb)> direct(
      XDataStore(values).toResbuf([](std::string_view) { return true; }), &acutRelRb);
  EXPECT_TRUE(ov::rbEqual(direct.get(), fromTags.get())) << ov::rbToString(direct.get());

  for (std::size_t length : {100u, 110u, 115u, 120u, 121u, 122u, 123u, 124u, 125u, 126u, 130u, 16360u, 16370u,
                             16375u, 16380u, 16390u, 20000u}) {
    const std::vector<XDataApp> apps{{"A", {Tag::string(1000, std::string(length, 'y'))}},
                                     {"B", {Tag::int16(1070, 3)}}};
    const XDataStore store(apps);
    const std::vector<XDataApp> back = store.apps();
    ASSERT_EQ(back.size(), 2u) << length;
    EXPECT_EQ(back[0].items, apps[0].items) << length;
    EXPECT_EQ(back[1].items, apps[1].items) << length;
    EXPECT_TRUE(XDataStore(store) == store) << length;
  }
}

// A set of some applications takes the others over as they stand packed:
// they come back as given, and the host's limit counts them as it counts
// the same items given as tags, to the byte.
TEST(XDataStore, ASetKeepsTheOtherApplicationsAndCountsThemAgainstTheLimit) {
  const std::vector<XDataApp> kinds = everyKind();
  const XDataStore store(kinds);
  std::vector<ov::db::XDataItems> packed;
  store.appendPacked(packed);
  ASSERT_EQ(packed.size(), kinds.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const ov::db::XDataItems asTags{kinds[i].app, kinds[i].items.data(), kinds[i].items.size()};
    EXPECT_EQ(XDataStore::limitSize(packed[i]), XDataStore::limitSize(asTags)) << kinds[i].app;
    if (!kinds[i].items.empty()) kept += XDataStore::limitSize(asTags);
  }

  AcDbLine line;
  TagList all;
  for (const XDataApp& a : kinds) {
    all.push_back(Tag::string(1001, a.app));
    all.insert(all.end(), a.items.begin(), a.items.end());
  }
  ASSERT_EQ(line.ovSetXData(all, false), Acad::eOk);
  const std::vector<XDataApp> before = line.ovXData();
  // One more application whose text brings the whole to the limit, then one
  // byte past it.
  const std::size_t room = 16383 - kept - (3 + 4) - 3;
  const auto setLast = [&](std::size_t length) {
    return line.ovSetXData({Tag::string(1001, "LAST"), Tag::string(1000, std::string(length, 'z'))}, false);
  };
  EXPECT_EQ(setLast(room + 1), Acad::eXdataSizeExceeded);
  EXPECT_EQ(line.ovXData().size(), before.size());
  ASSERT_EQ(setLast(room), Acad::eOk);
  const std::vector<XDataApp> after = line.ovXData();
  ASSERT_EQ(after.size(), before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].app, before[i].app);
    EXPECT_EQ(after[i].items, before[i].items) << before[i].app;
  }
  EXPECT_EQ(after.back().items[0].text.size(), room);
}

// One application packed alone gives the bytes and the count against the
// limit that the list of applications gives, for every kind of item and on
// either side of the block's size bytes; set on a new object it is refused
// at the limit's byte and unregistered as on an object that has data.
TEST(XDataStore, OneApplicationPackedAloneEqualsTheListOfOne) {
  std::vector<XDataApp> cases = everyKind();
  for (std::size_t length : {110u, 115u, 120u, 125u, 16360u, 16375u, 16390u})
    cases.push_back({"LONG", {Tag::string(1000, std::string(length, 'y')), Tag::int32(1071, 7)}});
  for (const XDataApp& a : cases) {
    const ov::db::XDataItems items{a.app, a.items.data(), a.items.size()};
    std::size_t limit = 0;
    const XDataStore alone = XDataStore::packOne(items, limit);
    EXPECT_TRUE(alone == XDataStore(std::vector<ov::db::XDataItems>{items}))
        << a.app << " " << a.items.size();
    EXPECT_EQ(limit, XDataStore::limitSize(items)) << a.app;
  }

  const auto withText = [](const char* app, std::size_t length) {
    return TagList{Tag::string(1001, app), Tag::string(1000, std::string(length, 'z')), Tag::int16(1070, 1)};
  };
  const std::size_t room = 16383 - (3 + 4) - 3 - 3;  // name, text's code and length, the 1070
  for (const bool hasData : {false, true}) {
    AcDbLine line;
    if (hasData) {
      ASSERT_EQ(line.ovSetXData({Tag::string(1001, "B"), Tag::int16(1070, 2)}, false), Acad::eOk);
    }
    const std::size_t left = hasData ? room - (3 + 1) - 3 : room;
    EXPECT_EQ(line.ovSetXData(withText("LAST", left + 1), false), Acad::eXdataSizeExceeded) << hasData;
    EXPECT_EQ(line.ovXData().size(), hasData ? 1u : 0u);
    ASSERT_EQ(line.ovSetXData(withText("LAST", left), false), Acad::eOk) << hasData;
    EXPECT_EQ(line.ovXData().back().items[0].text.size(), left);
    EXPECT_EQ(line.ovSetXData({Tag::string(1001, "LAST")}, false), Acad::eOk);
    EXPECT_EQ(line.ovXData().size(), hasData ? 1u : 0u) << "an application given without items is removed";
  }

  AcDbDatabase db(true, true);
  AcDbLine* added = new AcDbLine();
  AcDbObjectId id;
  ASSERT_EQ(db.ovAdd(id, added, db.modelSpaceId()), Acad::eOk);
  EXPECT_EQ(added->ovSetXData(withText("NOT_REGISTERED", 4), true), Acad::eRegappIdNotFound);
  EXPECT_TRUE(added->ovXData().empty());
  added->close();
}

// Result buffers given to an object without data are packed from the
// buffers themselves: the same data and the same answer as their tags give,
// for every kind of item, past the limit, and with markers or braces (which
// take the general way).
TEST(XDataStore, ABufferChainSetsWhatItsTagsSet) {
  std::vector<TagList> lists;
  for (const XDataApp& a : everyKind()) {
    TagList list{Tag::string(1001, a.app)};
    list.insert(list.end(), a.items.begin(), a.items.end());
    lists.push_back(list);
    // Without the braces, so that the buffers' own way packs it.
    std::erase_if(list, [](const Tag& t) { return t.code == 1002; });
    lists.push_back(list);
  }
  for (std::size_t length : {16360u, 16375u, 16390u})
    lists.push_back({Tag::string(1001, "LONG"), Tag::string(1000, std::string(length, 'y'))});
  lists.push_back({Tag::int16(-3, 0), Tag::string(1001, "MARKED"), Tag::int32(1071, 4)});
  for (const TagList& list : lists) {
    resbuf* chain = ov::db::tagsToResbuf(list);
    AcDbLine viaBuffers, viaTags;
    const Acad::ErrorStatus es = viaBuffers.setXData(chain);
    EXPECT_EQ(es, viaTags.ovSetXData(ov::db::tagsFromResbuf(chain), true)) << ov::db::toString(list);
    EXPECT_TRUE(viaBuffers.ovXDataStore() == viaTags.ovXDataStore()) << ov::db::toString(list);
    acutRelRb(chain);
  }

  AcDbDatabase db(true, true);
  AcDbLine* added = new AcDbLine();
  AcDbObjectId id;
  ASSERT_EQ(db.ovAdd(id, added, db.modelSpaceId()), Acad::eOk);
  resbuf* unregistered = acutBuildList(1001, "NOT_REGISTERED", 1070, 1, 0);
  EXPECT_EQ(added->setXData(unregistered), Acad::eRegappIdNotFound);
  EXPECT_TRUE(added->ovXData().empty());
  acutRelRb(unregistered);
  added->close();
}

// A chain refilled in place from another object's data is the chain xData
// answers for that object, and a refill is refused (the chain left to be
// released) wherever the shapes differ: an item more or less, a text, a
// point, another spelling or order of the applications, no data at all.
TEST(XDataStore, ARefilledChainIsTheChainXDataAnswers) {
  const TagList numbers = {Tag::string(1001, "DTM0001"), Tag::int32(1071, 17), Tag::int16(1070, 290),
                           Tag::real(1040, 2.5)};
  const TagList other = {Tag::string(1001, "OTHER"), Tag::int16(1070, 1)};
  const auto with = [](TagList tags, std::size_t at, const Tag& item) {
    tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(at), item);
    return tags;
  };
  const TagList numbersOther = with(numbers, numbers.size(), other[0]);
  TagList otherNumbers = other;
  otherNumbers.insert(otherNumbers.end(), numbers.begin(), numbers.end());
  struct Case {
    const char* what;
    TagList chainFrom;   // the data the chain is made of
    TagList refillFrom;  // the data refilled into it
    const char* app;
    bool refilled;
  };
  const std::vector<Case> cases = {
      {"other values",
       numbers,
       {Tag::string(1001, "DTM0001"), Tag::int32(1071, -2000000), Tag::int16(1070, -1),
        Tag::real(1040, -0.0)},
       "DTM0001",
       true},
      {"asked in another case",
       numbers,
       {Tag::string(1001, "DTM0001"), Tag::int32(1071, 1), Tag::int16(1070, 2), Tag::real(1040, 3)},
       "dtm0001",
       true},
      {"another application before it", numbers, otherNumbers, "DTM0001", true},
      {"every application", with(numbersOther, numbersOther.size(), other[1]),
       with(numbersOther, numbersOther.size(), Tag::int16(1070, 9)), "*", true},
      {"applications the other way round", with(numbersOther, numbersOther.size(), other[1]), otherNumbers,
       "*", false},
      {"an item more", numbers, with(numbers, 4, Tag::int32(1071, 5)), "DTM0001", false},
      {"an item less", numbers, TagList(numbers.begin(), numbers.end() - 1), "DTM0001", false},
      {"a text for a number", numbers,
       with(TagList(numbers.begin(), numbers.end() - 1), 3, Tag::string(1000, "7")), "DTM0001", false},
      {"a point for a number", numbers,
       with(TagList(numbers.begin(), numbers.end() - 1), 3, Tag::point(1010, {1, 2, 3})), "DTM0001", false},
      {"a number for a text", with(TagList(numbers.begin(), numbers.end() - 1), 3, Tag::string(1000, "7")),
       numbers, "DTM0001", false},
      {"spelled otherwise", numbers,
       with(TagList(numbers.begin() + 1, numbers.end()), 0, Tag::string(1001, "Dtm0001")), "DTM0001", false},
      {"no data", numbers, {}, "DTM0001", false},
      {"only another application", numbers, other, "DTM0001", false},
  };
  for (const Case& c : cases) {
    AcDbLine from, to;
    ASSERT_EQ(from.ovSetXData(c.chainFrom, false), Acad::eOk) << c.what;
    if (!c.refillFrom.empty()) {
      ASSERT_EQ(to.ovSetXData(c.refillFrom, false), Acad::eOk) << c.what;
    }
    std::unique_ptr<resbuf, decltype(&acutRelRb)> chain(from.xData(c.app), &acutRelRb);
    ASSERT_NE(chain, nullptr) << c.what;
    EXPECT_EQ(ov::db::refillXData(to, c.app, chain.get()), c.refilled) << c.what;
    if (!c.refilled) continue;
    std::unique_ptr<resbuf, decltype(&acutRelRb)> made(to.xData(c.app), &acutRelRb);
    EXPECT_TRUE(ov::rbEqual(chain.get(), made.get())) << c.what << ": " << ov::rbToString(chain.get()) << "\n"
                                                      << ov::rbToString(made.get());
  }
}

// The numbers read straight from the stored bytes are the items xData
// answers, code for code and value for value, when the object holds the
// application alone, spelled as asked, with whole numbers and reals that
// fit the room; any other data is refused, to be read as a chain.
TEST(XDataStore, NumbersReadFromTheBytesAreTheItemsXDataAnswers) {
  const TagList numbers = {Tag::string(1001, "DTM0001"), Tag::int32(1071, 17),         Tag::int16(1070, -290),
                           Tag::int32(1071, -2000000),   Tag::int32(1071, 2147483647), Tag::real(1040, 2.5),
                           Tag::real(1059, -0.0)};
  const auto with = [](TagList tags, std::size_t at, const Tag& item) {
    tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(at), item);
    return tags;
  };
  struct Case {
    const char* what;
    TagList data;
    const char* app;
    std::size_t room;
    bool read;
  };
  const std::vector<Case> cases = {
      {"numbers alone", numbers, "DTM0001", 16, true},
      {"room for them exactly", numbers, "DTM0001", numbers.size() - 1, true},
      {"one more than the room", numbers, "DTM0001", numbers.size() - 2, false},
      {"asked in another case", numbers, "dtm0001", 16, false},
      {"another application after it",
       with(with(numbers, numbers.size(), Tag::string(1001, "OTHER")), numbers.size() + 1,
            Tag::int16(1070, 1)),
       "DTM0001", 16, false},
      {"a text among them", with(numbers, 3, Tag::string(1000, "7")), "DTM0001", 16, false},
      {"a point among them", with(numbers, 3, Tag::point(1010, {1, 2, 3})), "DTM0001", 16, false},
      {"the application without items", {Tag::string(1001, "DTM0001")}, "DTM0001", 16, false},
      {"no data", {}, "DTM0001", 16, false},
  };
  for (const Case& c : cases) {
    AcDbLine line;
    if (!c.data.empty()) {
      ASSERT_EQ(line.ovSetXData(c.data, false), Acad::eOk) << c.what;
    }
    std::vector<ov::db::PlainXDataItem> read(c.room);
    ov::db::XDataItems items;
    const std::size_t count = ov::db::soleXData(line, c.app, items) ? ov::db::plainItems(items, read) : 0;
    EXPECT_EQ(count != 0, c.read) << c.what;
    if (!c.read) continue;
    std::unique_ptr<resbuf, decltype(&acutRelRb)> chain(line.xData(c.app), &acutRelRb);
    ASSERT_NE(chain, nullptr) << c.what;
    const resbuf* rb = chain->rbnext;
    for (std::size_t i = 0; i < count; ++i, rb = rb->rbnext) {
      ASSERT_NE(rb, nullptr) << c.what << " item " << i;
      const ov::db::PlainXDataItem& item = read[i];
      EXPECT_EQ(item.code, rb->restype) << c.what << " item " << i;
      if (rb->restype == 1071) {
        EXPECT_EQ(item.whole, rb->resval.rlong) << c.what << " item " << i;
      } else if (rb->restype >= 1060) {
        EXPECT_EQ(item.whole, rb->resval.rint) << c.what << " item " << i;
      } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(item.real), std::bit_cast<std::uint64_t>(rb->resval.rreal))
            << c.what << " item " << i;
      }
    }
    EXPECT_EQ(rb, nullptr) << c.what;
  }
}

// A layout of whole numbers reads exactly the data of its codes, each at
// the width its code holds (1071 a long, 1060 to 1070 a short), the same
// values xData answers; data of any other shape is refused.
TEST(XDataStore, WholeNumbersOfALayoutAreTheItemsXDataAnswers) {
  const std::array<short, 5> codes = {1071, 1070, 1071, 1071, 1071};
  const ov::db::WholeItems layout(codes);
  const TagList items = {Tag::int32(1071, 17), Tag::int16(1070, -290), Tag::int32(1071, -2000000),
                         Tag::int32(1071, 2147483647), Tag::int32(1071, 300000)};
  const auto data = [](TagList tags) {
    tags.insert(tags.begin(), Tag::string(1001, "DTM0001"));
    return tags;
  };
  const auto changed = [&](std::size_t at, const Tag& item) {
    TagList tags = items;
    tags[at] = item;
    return data(tags);
  };
  TagList fewer = items;
  fewer.pop_back();
  TagList more = items;
  more.push_back(Tag::int32(1071, 1));
  struct Case {
    const char* what;
    TagList data;
    bool read;
  };
  const std::vector<Case> cases = {
      {"as written", data(items), true},
      {"a long where a short belongs", changed(1, Tag::int32(1071, 3)), false},
      {"a short where a long belongs", changed(0, Tag::int16(1070, 3)), false},
      {"a real among them", changed(2, Tag::real(1040, 2.5)), false},
      {"a text among them", changed(3, Tag::string(1000, "7")), false},
      {"one item fewer", data(fewer), false},
      {"one item more", data(more), false},
  };
  for (const Case& c : cases) {
    AcDbLine line;
    ASSERT_EQ(line.ovSetXData(c.data, false), Acad::eOk) << c.what;
    ov::db::XDataItems packed;
    ASSERT_TRUE(line.ovXDataStore().soleApp(packed)) << c.what;
    std::array<std::int32_t, codes.size()> read{};
    EXPECT_EQ(layout.read(packed, read.data()), c.read) << c.what;
    if (!c.read) continue;
    std::unique_ptr<resbuf, decltype(&acutRelRb)> chain(line.xData("DTM0001"), &acutRelRb);
    ASSERT_NE(chain, nullptr) << c.what;
    const resbuf* rb = chain->rbnext;
    for (std::size_t i = 0; i < codes.size(); ++i, rb = rb->rbnext) {
      ASSERT_NE(rb, nullptr) << c.what << " item " << i;
      EXPECT_EQ(rb->restype, codes[i]) << c.what << " item " << i;
      EXPECT_EQ(read[i], rb->restype == 1071 ? rb->resval.rlong : rb->resval.rint) << c.what << " item " << i;
    }
    EXPECT_EQ(rb, nullptr) << c.what;
  }
}

}  // namespace

// A destructor that runs after the thread's own (as a static's does at
// program end) still gets a working list, and an inner call while an outer
// one holds the kept list gets one of its own.
TEST(ScratchTagList, WorksNestedAndAfterTheThreadsKeptListIsGone) {
  bool nestedApart = false;
  bool worksAtEnd = false;
  std::thread([&] {
    struct AtThreadEnd {
      bool* ok = nullptr;
      ~AtThreadEnd() {
        ov::db::ScratchTagList tags;
        tags->push_back(Tag::int16(70, 1));
        if (ok) *ok = tags->size() == 1;
      }
    };
    thread_local AtThreadEnd last;  // made before the kept list, so ended after it
    last.ok = &worksAtEnd;
    ov::db::ScratchTagList outer;
    outer->push_back(Tag::int16(70, 1));
    {
      ov::db::ScratchTagList inner;
      nestedApart = inner->empty() && &*inner != &*outer;
    }
    ov::db::ScratchTagList again;  // the outer one still holds the kept list
    nestedApart = nestedApart && again->empty() && outer->size() == 1;
  }).join();
  EXPECT_TRUE(nestedApart);
  EXPECT_TRUE(worksAtEnd);
}

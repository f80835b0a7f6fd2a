/*
 * Checks filter lists against four hand-built entity lists and writes the answers as one digit per
 * entity, so a whole row of results compares as a short string. The filters go through the free
 * functions validateFilter and matchesFilter, which read the raw list, and through
 * SelectionFilter, which is compiled once and then asked about entities or about a type name
 * alone. The fixture owns the entities, while the filters are built in the tests and handed to a
 * ResBufPtr. Groups left out of an entity matter as much as those present, since several cases
 * rest on the default of a missing property.
 */
#include "platform/cad/ads/SelectionFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ov::ResBufPtr;

// acutBuildList ends at a 0 type, so the lists here write the entity type
// under group kTypeStandIn and renumber it to group 0 after building.
constexpr int kTypeStandIn = 1;
// Changes the list in place and returns the same head, so it can wrap acutBuildList directly; a
// null list passes through. Every item of type 1 is renumbered, so a list built this way cannot
// also carry a real group 1.
resbuf* typed(resbuf* list) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == kTypeStandIn) rb->restype = 0;
  return list;
}

// Four entity lists as the drawing hands them out: defaults of the common
// properties are left out, extended data follows the (-3) marker.
class SelectionFilterTest : public testing::Test {
 protected:
  // The order of the four entities fixes the digit positions in the expected strings, so a new
  // entity belongs at the end and lengthens each of them.
  void SetUp() override {
    const double a[3] = {0, 0, 0}, b[3] = {10, 5, 0}, c[3] = {4, 4, 1}, v1[3] = {1, 1, 0}, v2[3] = {8, 2, 0};
    const std::int64_t owner[2] = {0x1F, 0};
    entities_.emplace_back(
        typed(acutBuildList(kTypeStandIn, "LINE", 330, owner, 5, "2A", 8, "WEG-1", 62, 1, 10, a, 11, b, -3,
                            1001, "OVAX_LTX", 1000, "LINX", 1070, 5, 0)));
    // Has no colour, line type or space group, and is the only entity with group 40. Its centre
    // (4,4,1) is the only point above (3,3,0.5) on all three axes.
    entities_.emplace_back(
        typed(acutBuildList(kTypeStandIn, "CIRCLE", 5, "2B", 8, "Baum", 10, c, 40, 2.5, 0)));
    // Carries group 10 twice, so a point test passes if either vertex does: (1,1,0) is found
    // although (8,2,0) differs.
    entities_.emplace_back(typed(acutBuildList(kTypeStandIn, "LWPOLYLINE", 5, "2C", 8, "weg-2", 6, "DASHED",
                                               62, 3, 90, 2, 70, 1, 10, v1, 10, v2, 0)));
    // The only entity in paper space (67 is 1) and the only one with two applications in its
    // extended data, which the test for several applications at once needs.
    entities_.emplace_back(typed(acutBuildList(kTypeStandIn, "INSERT", 5, "2D", 8, "0", 67, 1, 2,
                                               "OVAX_SSCHRAFF", 10, a, 41, 2.0, 50, 0.5, -3, 1001, "ACAD",
                                               1000, "HATCH", 1001, "OVAX_LTXANSI31", 1070, 5, 0)));
  }

  // A null filter is passed on as it is and lets every entity through, giving "1111".
  std::string matching(const resbuf* filter) const {
    std::string out;
    for (const auto& e : entities_) out += ov::matchesFilter(e.get(), filter) ? '1' : '0';
    return out;
  }

  std::vector<ResBufPtr> entities_;
};

// The flag cases show how the two bit operators differ: the polyline has 70 = 1, and 1 & 3 is 1,
// so "&" passes on a nonzero result while "&=" fails because the result is not 3. In the XOR case
// the LINE meets both operands and drops out; the polyline meets only the layer pattern and stays.
// A relation on a group the entity lacks, and that has no default, fails: "<" on 40 gives "0000"
// because three entities have no 40 and the circle has 2.5.
TEST_F(SelectionFilterTest, TestsAndRelations) {
  const double p0[3] = {0, 0, 0}, p1[3] = {1, 1, 0}, p3[3] = {3, 3, 0.5};
  struct Case {
    const char* what;
    resbuf* filter;
    const char* expected;  // LINE CIRCLE LWPOLYLINE INSERT
  } cases[] = {
      {"no filter", nullptr, "1111"},
      {"entity type", typed(acutBuildList(kTypeStandIn, "LINE", 0)), "1000"},
      {"type list, case ignored", typed(acutBuildList(kTypeStandIn, "line,insert", 0)), "1001"},
      {"layer pattern", acutBuildList(8, "WEG*", 0), "1010"},
      {"layer negated", acutBuildList(8, "~WEG*", 0), "0101"},
      {"implicit AND", typed(acutBuildList(kTypeStandIn, "LINE", 8, "BAUM", 0)), "0000"},
      {"missing colour is BYLAYER", acutBuildList(62, 256, 0), "0101"},
      {"missing line type is BYLAYER", acutBuildList(6, "ByLayer", 0), "1101"},
      {"missing space is model", acutBuildList(67, 0, 0), "1110"},
      {"colour not equal", acutBuildList(-4, "!=", 62, 1, 0), "0111"},
      {"colour /= form", acutBuildList(-4, "/=", 62, 256, 0), "1010"},
      {"group absent fails", acutBuildList(40, 2.5, 0), "0100"},
      {"real at least", acutBuildList(-4, ">=", 41, 2.0, 0), "0001"},
      {"real less", acutBuildList(-4, "<", 40, 2.0, 0), "0000"},
      {"exists", acutBuildList(-4, "*", 40, 0.0, 0), "0100"},
      {"bit set", acutBuildList(-4, "&", 70, 3, 0), "0010"},
      {"masked equal", acutBuildList(-4, "&=", 70, 3, 0), "0000"},
      {"point equal", acutBuildList(10, p0, 0), "1001"},
      {"any vertex", acutBuildList(10, p1, 0), "0010"},
      {"point per axis", acutBuildList(-4, "<,<,*", 10, p3, 0), "1011"},
      {"point per axis with z", acutBuildList(-4, ">,>,>", 10, p3, 0), "0100"},
      {"point all axes", acutBuildList(-4, ">=", 10, p0, 0), "1111"},
      {"string handle", acutBuildList(5, "2?", 0), "1111"},
      {"OR group", typed(acutBuildList(-4, "<OR", kTypeStandIn, "CIRCLE", 62, 3, -4, "OR>", 0)), "0110"},
      {"nested",
       typed(acutBuildList(-4, "<OR", -4, "<AND", kTypeStandIn, "LINE", 62, 1, -4, "AND>", 8, "0", -4, "OR>",
                           0)),
       "1001"},
      {"XOR", acutBuildList(-4, "<XOR", 8, "WEG*", 62, 1, -4, "XOR>", 0), "0010"},
      {"NOT", typed(acutBuildList(-4, "<NOT", kTypeStandIn, "LINE", -4, "NOT>", 0)), "0111"},
      {"operators ignore case", typed(acutBuildList(-4, "<not", kTypeStandIn, "LINE", -4, "not>", 0)),
       "0111"},
      {"xdata application", acutBuildList(-3, 1001, "OVAX_LTX", 1000, "LINX", 0), "1000"},
      {"xdata pattern", acutBuildList(-3, 1001, "ovax_*", 0), "1001"},
      {"xdata every application", acutBuildList(-3, 1001, "ACAD", 1001, "OVAX_LTX*", 0), "0001"},
      {"xdata negated", acutBuildList(-4, "<NOT", -3, 1001, "ACAD", -4, "NOT>", 0), "1110"},
  };
  // The lists are all built with the table, and each is freed at the end of its own turn. The
  // checks are EXPECT, so a failing case does not keep the later lists from being reached.
  for (auto& c : cases) {
    ResBufPtr owned(c.filter);
    EXPECT_EQ(ov::validateFilter(c.filter), "") << c.what;
    EXPECT_EQ(matching(c.filter), c.expected) << c.what;
  }
}

// One fault spoils the whole filter, even where a part of it would pass alone: LINE followed by a
// stray "AND>" must not select the LINE. The message quotes the offending item as a list would
// show it, so the texts are compared in full.
TEST_F(SelectionFilterTest, MalformedFiltersAreNamedAndMatchNothing) {
  const double p0[3] = {0, 0, 0};
  struct Case {
    resbuf* filter;
    const char* message;
  } cases[] = {
      {typed(acutBuildList(-4, "<OR", kTypeStandIn, "LINE", 0)), "(-4 . \"<OR\") is never closed"},
      {typed(acutBuildList(kTypeStandIn, "LINE", -4, "AND>", 0)),
       "(-4 . \"AND>\") closes a group that was never opened"},
      {typed(acutBuildList(-4, "<OR", kTypeStandIn, "LINE", -4, "AND>", 0)),
       "(-4 . \"AND>\") does not close (-4 . \"<OR\")"},
      {typed(acutBuildList(-4, "<XOR", kTypeStandIn, "LINE", -4, "XOR>", 0)),
       "(-4 . \"<XOR\") holds 1 operand(s); it takes exactly two"},
      {typed(acutBuildList(-4, "<NOT", kTypeStandIn, "LINE", 8, "0", -4, "NOT>", 0)),
       "(-4 . \"<NOT\") holds 2 operand(s); it takes exactly one"},
      {acutBuildList(-4, "<AND", -4, "AND>", 0), "(-4 . \"<AND\") holds 0 operand(s); it needs one or more"},
      {acutBuildList(-4, "~=", 62, 1, 0), "unknown operator (-4 . \"~=\")"},
      {acutBuildList(-4, "&", 8, "0", 0),
       "operator does not apply to this group: (-4 . \"&\") before (8 . \"0\")"},
      {acutBuildList(-4, "<", 8, "0", 0),
       "operator does not apply to this group: (-4 . \"<\") before (8 . \"0\")"},
      {acutBuildList(-4, "<,<,<,<", 10, p0, 0), "bad point relation (-4 . \"<,<,<,<\") before (10 0 0 0)"},
      {typed(acutBuildList(-4, "=", -4, "<OR", kTypeStandIn, "LINE", -4, "OR>", 0)),
       "(-4 . \"=\") must be followed by a group to test, not (-4 . \"<OR\")"},
      {typed(acutBuildList(kTypeStandIn, "LINE", -4, ">", 0)),
       "(-4 . \">\") ends the filter; a group to test must follow it"},
      {acutBuildList(-3, 0), "(-3) names no application (1001 . \"name\")"},
      {acutBuildList(1000, "LINX", 0), "extended-data item (1000 . \"LINX\") stands outside a (-3) group"},
      {acutBuildList(RTLB, 0), "item (5016) cannot be tested"},
  };
  for (auto& c : cases) {
    ResBufPtr owned(c.filter);
    EXPECT_EQ(ov::validateFilter(c.filter), c.message);
    EXPECT_EQ(matching(c.filter), "0000") << c.message;
  }
}

TEST_F(SelectionFilterTest, EntityTypeAsRtDxf0) {
  // The host's way to put group 0 into a built list.
  resbuf* type = acutNewRb(RTDXF0);
  // RTDXF0 is a different type number from the literal 0 that typed() writes, yet it has to test
  // the entity type in the same way.
  type->resval.rstring = acutNewString("CIRCLE");
  EXPECT_EQ(matching(type), "0100");
  std::free(type->resval.rstring);  // RTDXF0 carries no value the chain functions know of
  // Cleared so that the item does not go into acutRelRb with a pointer to freed memory.
  type->resval.rstring = nullptr;
  acutRelRb(type);
}

TEST_F(SelectionFilterTest, CompiledFilterKeepsItsOwnCopy) {
  ov::SelectionFilter filter;
  std::string error;
  EXPECT_TRUE(filter.matches(entities_[0].get()));  // the empty filter
  {
    // The list is released at the end of this block, before the filter is used, so the matches
    // below can only work from what compile copied.
    ResBufPtr list(typed(acutBuildList(-4, "<OR", kTypeStandIn, "CIRCLE", 8, "0", -4, "OR>", 0)));
    ASSERT_TRUE(filter.compile(list.get(), error)) << error;
  }
  EXPECT_FALSE(filter.matches(entities_[0].get()));
  EXPECT_TRUE(filter.matches(entities_[1].get()));
  EXPECT_TRUE(filter.matches(entities_[3].get()));

  ResBufPtr bad(acutBuildList(-4, "<OR", 0));
  EXPECT_FALSE(filter.compile(bad.get(), error));
  EXPECT_EQ(error, "(-4 . \"<OR\") is never closed");
  EXPECT_TRUE(filter.matches(entities_[1].get()));  // a failed compile keeps the filter it had
}

// mayMatchType may say yes too often but never no wrongly. A type test at the top level can rule a
// type out, since it is joined to the rest by AND. Inside an OR it cannot: with CIRCLE or layer
// "0", a LINE on layer "0" still passes, hence "1111".
TEST_F(SelectionFilterTest, TheEntityTypeAloneRulesOutOnlyWhatTheFilterAsAWholeWould) {
  const struct {
    const char* what;
    resbuf* filter;
    const char* mayMatch;  // LINE CIRCLE LWPOLYLINE INSERT
  } cases[] = {
      {"type", typed(acutBuildList(kTypeStandIn, "INSERT", 8, "0", 0)), "0001"},
      {"type pattern", typed(acutBuildList(kTypeStandIn, "*LINE,circle", 0)), "1110"},
      {"type negated", typed(acutBuildList(kTypeStandIn, "~LINE", 0)), "0111"},
      {"no type test", acutBuildList(8, "WEG*", 0), "1111"},
      {"type inside OR", typed(acutBuildList(-4, "<OR", kTypeStandIn, "CIRCLE", 8, "0", -4, "OR>", 0)),
       "1111"},
  };
  // Same order as entities_, because got[i] is held against entities_[i] below.
  const char* const types[] = {"LINE", "CIRCLE", "LWPOLYLINE", "INSERT"};
  for (const auto& c : cases) {
    ResBufPtr owned(c.filter);
    ov::SelectionFilter filter;
    std::string error;
    ASSERT_TRUE(filter.compile(c.filter, error)) << c.what << ": " << error;
    std::string got;
    for (const char* type : types) got += filter.mayMatchType(type) ? '1' : '0';
    EXPECT_EQ(got, c.mayMatch) << c.what;
    // Never rules out an entity the whole filter lets through.
    for (std::size_t i = 0; i < entities_.size(); ++i) {
      // Checked in this direction only: "WEG*" gives "1111" by type, though just the LINE and the
      // polyline pass the filter.
      if (filter.matches(entities_[i].get())) {
        EXPECT_EQ(got[i], '1') << c.what;
      }
    }
  }
}

}  // namespace

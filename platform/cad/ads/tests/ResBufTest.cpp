/*
 * Checks how result buffer chains are built, copied, compared, printed and released. Chains come
 * from acutBuildList or rbNewChain, and a ResBufPtr releases whatever is linked behind its first
 * buffer at that moment. The tests therefore relink buffers, swap texts and hand chains to other
 * threads before letting them go. Wrong ownership may show only as a crash or a memory checker's
 * report, not as a failed expectation.
 */
#include "platform/cad/ads/ResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(ResBuf, BuildListCarriesEveryValueKindAndCopiesDeeply) {
  const double p[3] = {1, 2, 3};
  const std::int64_t name[2] = {0x1234, 0};
  // Markers such as RTLB and RTNIL take no value, while 1004 takes a length and then the bytes, so
  // the zero inside "a\0b" does not cut it short. RTPOINT is given the same three numbers as
  // RT3DPOINT but keeps only two, hence 1 2 0 in the text below.
  ov::ResBufPtr list(acutBuildList(RTSTR, "Gelände", RTSHORT, 7, RTLONG, 70000, RTREAL, 2.5, RT3DPOINT, p,
                                   RTPOINT, p, RTENAME, name, RTLB, RTT, RTLE, RTNIL, 1004, 3, "a\0b", 0));
  ASSERT_TRUE(list);
  EXPECT_EQ(ov::rbLength(list.get()), 12);
  EXPECT_EQ(ov::rbToString(list.get()),
            "((5005 . \"Gelände\") (5003 . 7) (5010 . 70000) (5001 . 2.5) (5009 1 2 3) (5002 1 2 0) "
            "(5006 . <name 1234>) (5016) (5021) (5017) (5019) (1004 . <3 bytes>))");
  ov::ResBufPtr copy(ov::rbDuplicate(list.get()));
  EXPECT_TRUE(ov::rbEqual(list.get(), copy.get()));
  // Equal content at different addresses shows that the text was copied, so changing the copy
  // cannot reach the original.
  EXPECT_NE(copy->resval.rstring, list->resval.rstring);
  ov::rbSetString(copy.get(), "other");
  EXPECT_FALSE(ov::rbEqual(list.get(), copy.get()));
  EXPECT_EQ(ov::rbLast(copy.get())->restype, 1004);
}

TEST(ResBuf, GroupCodeRanges) {
  // Neighbouring codes can differ in kind, for example 1004 and 1005 or 1070 and 1071, so a range
  // must not be widened without checking its ends.
  struct Case {
    int code;
    RbValue kind;
  } cases[] = {
      {0, RbValue::String},    {8, RbValue::String},    {10, RbValue::Point},    {38, RbValue::Real},
      {39, RbValue::Real},     {40, RbValue::Real},     {62, RbValue::Short},    {70, RbValue::Short},
      {90, RbValue::Long},     {100, RbValue::String},  {105, RbValue::Handle},  {160, RbValue::Int64},
      {210, RbValue::Point},   {290, RbValue::Short},   {310, RbValue::Binary},  {330, RbValue::Name},
      {340, RbValue::Name},    {360, RbValue::Name},    {370, RbValue::Short},   {420, RbValue::Long},
      {1000, RbValue::String}, {1004, RbValue::Binary}, {1005, RbValue::Handle}, {1010, RbValue::Point},
      {1040, RbValue::Real},   {1070, RbValue::Short},  {1071, RbValue::Long},   {-1, RbValue::Name},
      {-3, RbValue::None},     {-4, RbValue::String},   {RTNORM, RbValue::None}};
  for (const auto& c : cases) EXPECT_EQ(rbValueKind(c.code), c.kind) << c.code;
}

TEST(ResBuf, Dxf0CarriesTheEntityTypeText) {
  // A plain 0 would end the argument list, so RTDXF0 introduces the entity type instead.
  ov::ResBufPtr list(acutBuildList(RTDXF0, "LINE", 8, "0", 0));
  ASSERT_TRUE(list);
  EXPECT_STREQ(list->resval.rstring, "LINE");
  ov::ResBufPtr copy(ov::rbDuplicate(list.get()));
  EXPECT_NE(copy->resval.rstring, list->resval.rstring);
  EXPECT_STREQ(copy->rbnext->resval.rstring, "0");
}

// Whoever made a text (the chain functions, acutNewString, a plain malloc),
// and whichever buffer it ends up in, it is released with its chain: texts
// move between buffers, are replaced, and chains go to other threads.
TEST(ResBuf, TextsOfEveryOriginAreReleasedWithTheChainThatHoldsThem) {
  // With its terminator a text of 31 characters fills 32 bytes and one of 32 needs 33, so sizes on
  // both sides of that step are covered.
  const std::string lengths[] = {
      "", "a", std::string(30, 's'), std::string(31, 't'), std::string(32, 'u'), std::string(300, 'l')};
  for (const std::string& text : lengths) {
    ov::ResBufPtr built(acutBuildList(RTSTR, text.c_str(), 1000, "kurz", 1005, "1F", 0));
    ASSERT_TRUE(built);
    resbuf* own = acutNewRb(1000);
    own->resval.rstring = acutNewString(text.c_str());
    resbuf* plain = acutNewRb(RTSTR);
    plain->resval.rstring = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(plain->resval.rstring, text.c_str(), text.size() + 1);
    own->rbnext = plain;
    // From here built owns all five buffers; own and plain are only pointers into its chain and
    // must not be released separately.
    ov::rbLast(built.get())->rbnext = own;
    // After the swaps the first buffer holds the acutNewString text and the second the malloc
    // text, while own and plain hold texts made by acutBuildList. Release can therefore not go by
    // the buffer a text sits in.
    std::swap(built->resval.rstring, own->resval.rstring);
    std::swap(built->rbnext->resval.rstring, plain->resval.rstring);
    EXPECT_EQ(built->resval.rstring, text);
    EXPECT_STREQ(plain->resval.rstring, "kurz");
    ov::rbSetString(own, text + "!");
    ov::rbSetString(built->rbnext->rbnext, text);
    ov::ResBufPtr copy(ov::rbDuplicate(built.get()));
    EXPECT_TRUE(ov::rbEqual(copy.get(), built.get())) << ov::rbToString(copy.get());
    EXPECT_EQ(std::string(ov::rbLast(copy.get())->resval.rstring), "kurz");
    EXPECT_EQ(std::string(own->resval.rstring), text + "!");

    // Built here, released on another thread, which then builds its own.
    std::thread([moved = std::move(copy), &text]() mutable {
      // The copy goes first, so the lists built next may reuse memory that came from the other
      // thread.
      moved.reset();
      for (int i = 0; i < 1000; ++i) {
        ov::ResBufPtr list(acutBuildList(RTSTR, text.c_str(), RTSHORT, i, 0));
        ASSERT_EQ(list->rbnext->resval.rint, i);
      }
    }).join();
    ov::ResBufPtr after(acutBuildList(1000, text.c_str(), 0));
    EXPECT_EQ(after->resval.rstring, text);
  }
}

// A chain taken at once is buffers of their own: every one comes zeroed
// (cells are reused), and the chain may be cut, relinked into others and
// released in parts, on any thread.
TEST(ResBuf, AChainTakenAtOnceIsReleasedInAnyParts) {
  EXPECT_EQ(ov::rbNewChain(0), nullptr);
  // The second round can receive cells that the first one filled and released, which puts the
  // zeroing to the test.
  for (int round = 0; round < 2; ++round) {
    resbuf* chain = ov::rbNewChain(5);
    ASSERT_EQ(ov::rbLength(chain), 5);
    for (resbuf* rb = chain; rb; rb = rb->rbnext) {
      EXPECT_EQ(rb->restype, 0);
      EXPECT_EQ(rb->resval.rstring, nullptr);
    }
    // Filled as a reader fills one, then taken apart.
    chain->restype = 1001;
    chain->resval.rstring = ov::rbNewText("DTM0001");
    chain->rbnext->restype = 1071;
    chain->rbnext->resval.rlong = 7;
    resbuf* third = chain->rbnext->rbnext;
    third->restype = 1000;
    third->resval.rstring = ov::rbNewText(std::string(40, 'l').c_str());
    // No value is set, so the 5003 . 0 printed below comes from the zeroed buffer.
    third->rbnext->restype = RTSHORT;
    third->rbnext->rbnext->restype = RTT;
    // Without this cut, releasing chain would also free third, which is linked into another list
    // below.
    chain->rbnext->rbnext = nullptr;
    EXPECT_EQ(ov::rbToString(chain), "((1001 . \"DTM0001\") (1071 . 7))");
    acutRelRb(chain);
    ov::ResBufPtr other(acutBuildList(RTSTR, "vorn", 0));
    other->rbnext = third;
    EXPECT_EQ(ov::rbToString(other.get()),
              "((5005 . \"vorn\") (1000 . \"" + std::string(40, 'l') + "\") (5003 . 0) (5021))");
    std::thread([moved = std::move(other)]() mutable { moved.reset(); }).join();
  }
  // Taken on a thread, part released there, the rest here.
  resbuf* rest = nullptr;
  std::thread([&rest] {
    resbuf* chain = ov::rbNewChain(1000);
    // The remainder must be saved before the cut. One buffer is released on this thread, and the
    // other 999 after the join.
    rest = chain->rbnext;
    chain->rbnext = nullptr;
    acutRelRb(chain);
  }).join();
  EXPECT_EQ(ov::rbLength(rest), 999);
  acutRelRb(rest);
}

// The text already taken before the unknown code is not returned as a partial list.
TEST(ResBuf, UnknownRtCodeGivesNoList) { EXPECT_EQ(acutBuildList(RTSTR, "a", 5999, 0), nullptr); }

}  // namespace

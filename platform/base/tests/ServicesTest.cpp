#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(Services, PinnedClockGivesLocalTimeInTheGivenZone) {
  Services s;
  // 2026-12-14 23:30:05.250 UTC, a Monday.
  s.setFixedTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(1797291005250LL)));
  s.setUtcOffsetMinutes(60);
  const LocalTime t = s.localTime();
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 15);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.second, 5);
  EXPECT_EQ(t.millisecond, 250);
  EXPECT_EQ(t.dayOfWeek, 2);
}

TEST(Services, SeededRandomRepeatsAndGuidsFormat) {
  Services a, b;
  a.seedRandom(7);
  b.seedRandom(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.random(), b.random());
  Guid g{};
  for (int i = 0; i < 16; ++i) g[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(formatGuid(g), "{03020100-0504-0706-0809-0A0B0C0D0E0F}");
  for (int i = 0; i < 16; ++i) g[i] = static_cast<std::uint8_t>(0xF0 + i - 16 * (i % 3));
  EXPECT_EQ(formatGuid(g), "{F3D2E1F0-D5E4-E7F6-D8F9-EADBFCEDDEFF}");
  for (int i = 0; i < 16; ++i) g[i] = static_cast<std::uint8_t>(i);
  a.setGuidSource([g] { return g; });
  EXPECT_EQ(a.newGuid(), g);
  const Guid r = Services().newGuid();
  EXPECT_EQ(r[7] >> 4, 4);
}

TEST(Services, FoldersAreNormalised) {
  Services s;
  s.setTempDir("/x/tmp");
  s.setHomeDir("/x/home/");
  EXPECT_EQ(s.tempDir(), "/x/tmp/");
  EXPECT_EQ(s.homeDir(), "/x/home");
}

}  // namespace
}  // namespace ov

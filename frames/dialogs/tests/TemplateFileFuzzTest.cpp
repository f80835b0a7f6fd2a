// The template-file readers' fuzz entries run as an ordinary test: a
// plan-template and a map-template file and damaged copies of them (cut,
// bytes flipped, counts and lengths replaced by extreme values), made the
// same way on every run.
#include "frames/dialogs/tests/TemplateFileFuzz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frames/core/tests/FrameTestSupport.h"
#include "frames/dialogs/MapTemplates.h"
#include "frames/dialogs/PlanTemplateFile.h"
#include "testing/TestSupport.h"

namespace {

std::vector<std::string> damagedCopies(const std::string& good, int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(rng() % n); };
  static const std::uint32_t kWords[] = {0, 1, 2, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000000u, 255, 49};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string bytes = good;
    switch (i % 3) {
      case 0:
        bytes.resize(pick(good.size()));
        break;
      case 1:
        for (int k = 0; k < 4; ++k) bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
        break;
      default: {
        const std::size_t at = pick(bytes.size() - 4);
        const std::uint32_t word = kWords[pick(std::size(kWords))];
        for (int b = 0; b < 4; ++b)
          bytes[at + static_cast<std::size_t>(b)] = static_cast<char>(word >> (8 * b));
        break;
      }
    }
    out.push_back(std::move(bytes));
  }
  return out;
}

const std::uint8_t* data(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

TEST(TemplateFileFuzz, SeedsAndDamagedCopiesNeverCrashAndWhatReadsWritesStably) {
  ov::test::ScratchFolder folder;
  std::vector<CVeroduduvuData> plans(3);
  plans[0].name = "A3 quer";
  plans[1].name = "A0";
  plans[2].name = "Bäume";
  ASSERT_TRUE(writePlanTemplateFile(folder / "seed.pvd", 0, plans));
  std::vector<CKartenRahmenData> maps(2);
  maps[0].designation = "Nord";
  maps[1].designation = "Süd";
  ASSERT_TRUE(writeMapTemplateFile(folder / "seed.mvd", 0, maps));
  const std::string plan = ov::test::readBytes(folder / "seed.pvd"),
                    map = ov::test::readBytes(folder / "seed.mvd");
  ASSERT_FALSE(plan.empty());
  ASSERT_FALSE(map.empty());

  EXPECT_TRUE(planTemplateFileFuzz(data(plan), plan.size()));
  EXPECT_TRUE(mapTemplateFileFuzz(data(map), map.size()));
  int planRead = 0, mapRead = 0;
  for (const std::string& bytes : damagedCopies(plan, 300, 7)) {
    EXPECT_TRUE(planTemplateFileFuzz(data(bytes), bytes.size()));
    ov::test::writeBytes(folder / "copy.pvd", bytes);
    if (!readPlanTemplateFile(folder / "copy.pvd", 0).templates.empty()) ++planRead;
  }
  for (const std::string& bytes : damagedCopies(map, 300, 8)) {
    EXPECT_TRUE(mapTemplateFileFuzz(data(bytes), bytes.size()));
    ov::test::writeBytes(folder / "copy.mvd", bytes);
    if (!readMapTemplateFile(folder / "copy.mvd", 0).templates.empty()) ++mapRead;
  }
  // Both kinds of copies occur: some keep records, some are refused.
  EXPECT_GT(planRead, 30);
  EXPECT_LT(planRead, 290);
  EXPECT_GT(mapRead, 30);
  EXPECT_LT(mapRead, 290);
  EXPECT_TRUE(planTemplateFileFuzz(nullptr, 0));
}

// A map-template file with bytes after its templates that read as one more
// record of impossible values (a name of control characters, extents of
// -1.03e40 and 3.7e299, a flag of 25652, a colour code of -991238004): the
// seed and damaged copies of it.
TEST(TemplateFileFuzz, AMapFileWithARecordOfGarbageAfterItsTemplates) {
  ov::test::ScratchFolder folder;
  std::vector<CKartenRahmenData> maps = ov::test::templateAndGarbage();
  ASSERT_TRUE(writeMapTemplateFile(folder / "garbage.mvd", 0, maps));
  const std::string seed = ov::test::readBytes(folder / "garbage.mvd");
  EXPECT_TRUE(mapTemplateFileFuzz(data(seed), seed.size()));
  EXPECT_EQ(readMapTemplateFile(folder / "garbage.mvd", 0).templates.size(), 1u);
  for (const std::string& bytes : damagedCopies(seed, 150, 9))
    EXPECT_TRUE(mapTemplateFileFuzz(data(bytes), bytes.size()));
}

}  // namespace

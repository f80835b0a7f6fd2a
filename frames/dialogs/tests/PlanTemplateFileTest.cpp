// The plan-template file: written field by field here as its layout says,
// read back by the dialog's reader, and damaged copies of it read without a
// crash, a hang or a record invented.
#include "frames/dialogs/PlanTemplateFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frames/core/tests/FrameTestSupport.h"
#include "framework/tests/TestSupport.h"
#include "platform/mfc/File.h"

namespace {

class PlanTemplateFileTest : public ::testing::Test {
 protected:
  // A file of two templates named by the caller, in metric or inch units.
  std::string file(int inch, const std::vector<std::string>& names) {
    std::vector<CVeroduduvuData> records;
    for (const std::string& n : names) {
      CVeroduduvuData d;
      d.name = n;
      d.paperSize.width = 420;
      d.paperSize.height = 297;
      records.push_back(d);
    }
    const std::string path = folder_ / "plan.pvd";
    EXPECT_TRUE(writePlanTemplateFile(path, inch, records));
    return ov::test::readBytes(path);
  }
  ov::test::ScratchFolder folder_;
};

TEST_F(PlanTemplateFileTest, HeaderThenRecordsInListOrder) {
  const std::string bytes = file(0, {"A3 quer", "A0"});
  // int32 inch flag, int32 count, then each record as it stores itself.
  ov::test::ArchiveBytes header;
  header.i32(0).i32(2);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), header.bytes());
  CVeroduduvuData first;
  first.name = "A3 quer";
  first.paperSize.width = 420;
  first.paperSize.height = 297;
  const std::string firstBytes = ov::test::storeRecord(first, folder_ / "one.bin");
  EXPECT_EQ(bytes.substr(8, firstBytes.size()), firstBytes);

  const std::string path = folder_ / "plan.pvd";
  const PlanFileRead metric = readPlanTemplateFile(path, 0);
  ASSERT_EQ(metric.status, PlanFileStatus::kOk);
  ASSERT_EQ(metric.templates.size(), 2u);
  EXPECT_EQ(metric.templates[0].name, "A3 quer");
  EXPECT_EQ(metric.templates[1].name, "A0");
  // In an inch drawing nothing is read.
  const PlanFileRead inch = readPlanTemplateFile(path, 1);
  EXPECT_EQ(inch.status, PlanFileStatus::kUnitMismatch);
  EXPECT_TRUE(inch.templates.empty());
  EXPECT_EQ(checkPlanTemplateFile(path).inch, 0);
}

// A record read whole whose values no template holds is left out and
// counted, whichever value gives it away; the others are read as written.
TEST_F(PlanTemplateFileTest, ARecordWithValuesNoTemplateHoldsIsCountedAndLeftOut) {
  const struct {
    const char* what;
    std::function<void(CVeroduduvuData&)> damage;
  } cases[] = {
      {"a title-block offset of 1e308", [](CVeroduduvuData& d) { d.plankopf.offset.x = 1e308; }},
      {"a north-arrow scale of 0", [](CVeroduduvuData& d) { d.nordPfeil.scale = 0; }},
      {"an inner border of NaN", [](CVeroduduvuData& d) { d.offsetInnen.top = std::nan(""); }},
      {"an infinite sheet", [](CVeroduduvuData& d) { d.paperSize.width = HUGE_VAL; }},
      {"a fold mark of -1e300", [](CVeroduduvuData& d) { d.faltMarken.strokeLength = -1e300; }},
      {"a name with a line break", [](CVeroduduvuData& d) { d.name = "A0\nquer"; }},
      {"an enable flag of 25652", [](CVeroduduvuData& d) { d.offsetInnen.enable = 25652; }},
  };
  const std::string path = folder_ / "plan.pvd";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CVeroduduvuData> records(3);
    records[0].name = "A3 quer";
    records[1].name = "kaputt";
    records[2].name = "A0";
    c.damage(records[1]);
    ASSERT_TRUE(writePlanTemplateFile(path, 0, records));
    const PlanFileRead r = readPlanTemplateFile(path, 0);
    EXPECT_EQ(r.status, PlanFileStatus::kOk);
    ASSERT_EQ(r.templates.size(), 2u);
    EXPECT_EQ(r.templates[0].name, "A3 quer");
    EXPECT_EQ(r.templates[1].name, "A0");
    EXPECT_EQ(r.rejectedTemplates, 1);
  }
}

TEST_F(PlanTemplateFileTest, DamagedFilesKeepWhatWasWholeAndNeverHang) {
  const std::string good = file(0, {"Eins", "Zwei", "Drei"});
  const std::string path = folder_ / "damaged.pvd";
  // Where each record ends: after the inch flag and the count, the records
  // as each stores itself.
  std::vector<std::size_t> recordEnds;
  std::size_t end = 8;
  for (const char* name : {"Eins", "Zwei", "Drei"}) {
    CVeroduduvuData d;
    d.name = name;
    d.paperSize.width = 420;
    d.paperSize.height = 297;
    recordEnds.push_back(end += ov::test::storeRecord(d, folder_ / "one.bin").size());
  }
  ASSERT_EQ(recordEnds.back(), good.size());
  std::mt19937 random(20);
  int bad = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    switch (round % 4) {
      case 0:  // cut anywhere
        damaged.resize(random() % good.size());
        break;
      case 1:  // a few bytes flipped
        for (int i = 0; i < 3; ++i)
          damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
        break;
      case 2:  // a huge count or string length
        damaged[4 + random() % 8] = '\xFF';
        break;
      default:  // garbage after the header
        for (std::size_t i = 8; i < damaged.size(); ++i) damaged[i] = static_cast<char>(random());
        break;
    }
    ov::test::writeBytes(path, damaged);
    const PlanFileRead r = readPlanTemplateFile(path, 0);
    // With the count intact no more records come back than were written.
    if (round % 4 != 2) {
      EXPECT_LE(r.templates.size(), 3u);
    }
    if (r.status != PlanFileStatus::kOk && r.status != PlanFileStatus::kUnitMismatch) ++bad;
    if (round % 4 == 0) {
      // A cut file keeps exactly the records before the cut, and the count
      // says it is short.
      SCOPED_TRACE("cut after " + std::to_string(damaged.size()) + " bytes");
      std::size_t whole = 0;
      while (whole < recordEnds.size() && recordEnds[whole] <= damaged.size()) ++whole;
      EXPECT_EQ(r.status, damaged.size() < 8 ? PlanFileStatus::kBadHeader : PlanFileStatus::kBadRecord);
      ASSERT_EQ(r.templates.size(), whole);
      const char* names[] = {"Eins", "Zwei", "Drei"};
      for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(r.templates[i].name, names[i]);
    }
  }
  EXPECT_GT(bad, 50);
}

// Saving the templates over the file on a full disk keeps the file as it
// was: the dialog says why, and the templates stored before are all there.
TEST_F(PlanTemplateFileTest, AFailedOverwriteKeepsTheOldFile) {
  const std::string before = file(0, {"A3 quer", "A0"});
  const std::string path = folder_ / "plan.pvd";
  std::vector<CVeroduduvuData> many(200);
  CFileException error;
  {
    const ov::test::FileSizeLimit limit(before.size() + 10);
    EXPECT_FALSE(writePlanTemplateFile(path, 0, many, &error));
  }
  EXPECT_NE(error.m_cause, CFileException::none);
  EXPECT_EQ(ov::test::readBytes(path), before);
  EXPECT_EQ(readPlanTemplateFile(path, 0).templates.size(), 2u);
}

}  // namespace

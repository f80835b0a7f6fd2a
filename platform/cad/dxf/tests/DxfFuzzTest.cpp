// The fuzz harness run as an ordinary test: the seed files and a few
// hundred damaged copies of them, made the same way on every run.
#include "platform/cad/dxf/DxfFuzz.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/tests/SampleDrawing.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/dxf/tests/DxfMutator.h"

namespace {

std::vector<std::string> seeds() {
  std::ifstream in(std::string(OV_TEST_DATA) + "/ezdxf_r2000.dxf", std::ios::binary);
  std::ostringstream third;
  third << in.rdbuf();
  return {third.str(), ov::writeDxfText(*ov::db::test::buildSampleDrawing().db),
          "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n 66\n1\n 70\n8\n  0\nVERTEX\n 10\n1\n 20\n1\n 30\n1\n "
          "70\n32\n"
          "  0\nSEQEND\n  0\nINSERT\n  2\nX\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n"};
}

bool fuzz(const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  ov::dxfFuzzTags(data, bytes.size());
  const bool sound = ov::dxfFuzzDrawing(data, bytes.size());
  ov::transcript().clear();
  return sound;
}

TEST(DxfFuzz, SeedsAndTheirDamagedCopiesNeverCrashAndWhatLoadsWritesReadably) {
  std::uint32_t seedNo = 0;
  int refused = 0, loaded = 0;
  for (const std::string& seed : seeds()) {
    EXPECT_TRUE(fuzz(seed));
    for (const std::string& damaged : ov::test::dxfMutations(seed, 160, ++seedNo)) {
      EXPECT_TRUE(fuzz(damaged)) << "a drawing read from damaged input was written unreadably";
      AcDbDatabase db(false, true);
      ov::DxfReadReport report;
      if (ov::readDxfText(damaged, db, report)) {
        ++loaded;
      } else {
        ++refused;
        EXPECT_FALSE(report.error.empty());
      }
      ov::transcript().clear();
    }
  }
  // Both outcomes occur: the corpus exercises repairs and refusals.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 20);
}

}  // namespace

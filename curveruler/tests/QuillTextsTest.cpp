// The curve ruler's texts: a missing file, a missing key and the file's
// escapes.
#include <gtest/gtest.h>

#include <string>

#include "curveruler/QuillTexts.h"
#include "platform/base/Transcript.h"
#include "testing/TestSupport.h"

namespace {

using ov::TranscriptKind;

// The transcript is shared, so it is cleared before the load. After the failed load the lookups
// still answer with the German texts.
TEST(QuillTexts, AMissingFileNamesItsFirstKeyAndCountsAllOfThem) {
  ov::test::ScratchFolder folder;
  ov::transcript().clear();
  EXPECT_FALSE(loadQuillTexts(folder / "shadowpen.msg"));
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], "message text not found: key 'SyTrace'");
  EXPECT_EQ(alerts[1], "80 message texts not found\n");
  EXPECT_EQ(qtx(qkey::DELO), "Original löschen ?");
  // The last key goes into angle brackets and the others are joined by slashes.
  EXPECT_EQ(promptOf({qkey::HELP, qkey::PARM, qkey::BAS1}), "\nHilfe/Parameter/<1. Stützpunkt wählen>: ");
  EXPECT_EQ(keywordList({qkey::HELP, qkey::PARM, qkey::BACK}), " Hilfe Parameter Zurück");
}

// Works on a copy in the scratch folder. Positions are searched again after each edit, because an
// edit shifts the text behind it.
TEST(QuillTexts, TheShippedFileLessOneKeyReportsThatKeyOnlyAndItsValuesTakeEffect) {
  ov::test::ScratchFolder folder;
  std::string shipped = ov::test::readBytes(std::string(OV_CURVERULER_DIR) + "/shadowpen.msg");
  const std::size_t at = shipped.find("SPN_TXT_PLIN=");
  ASSERT_NE(at, std::string::npos);
  shipped.erase(at, shipped.find('\n', at) + 1 - at);
  const std::size_t closed = shipped.find("SPN_TXT_closed=geschlossen");
  ASSERT_NE(closed, std::string::npos);
  // The entry has 26 characters, 15 up to the equals sign and 11 of value. The tilde does not show
  // up in the loaded text.
  shipped.replace(closed, 26, "SPN_TXT_closed=zu~");
  const std::size_t nin1 = shipped.find("SPN_TXT_NIN1=");
  ASSERT_NE(nin1, std::string::npos);
  // The file receives a backslash and an n, which load as line feed plus carriage return. The
  // entry's own line end stays.
  shipped.replace(nin1, shipped.find('\r', nin1) - nin1, "SPN_TXT_NIN1=erste\\nzweite");
  ov::test::writeBytes(folder / "shadowpen.msg", shipped);
  ov::transcript().clear();
  EXPECT_TRUE(loadQuillTexts(folder / "shadowpen.msg"));
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "message text not found: key 'SPN_TXT_PLIN'");
  EXPECT_EQ(qtx(qkey::CurveClosed), "zu");
  EXPECT_EQ(qtx(qkey::NIN1), "erste\n\rzweite");
}

}  // namespace

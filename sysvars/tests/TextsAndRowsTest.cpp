// The text table's reports of missing keys, and the rows of the four
// arrangements under the view and comparison filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/SysVarModel.h"
#include "sysvars/VariableRows.h"
#include "testing/TestSupport.h"

namespace {

using ov::TranscriptKind;

// Covers two separate parts: the loading of the message texts with its alerts, and the arranging
// and drawing of the variable rows. The text tests clear the shared transcript before each load,
// so the alerts they count belong to that load. The row tests turn the arranged rows into one
// short string, which lets a whole arrangement under a filter be compared at once. Their headings
// come from the same text table, so the texts are loaded before rows are built.
TEST(EnvReportTexts, AMissingFileNamesItsFirstKeyAndCountsAll142) {
  ov::test::ScratchFolder folder;
  ov::transcript().clear();
  EXPECT_FALSE(loadEnvReportTexts(folder / "EnvReport.msg", "EnvReport"));
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], "message text not found: key 'RsVersionTitle'");
  EXPECT_EQ(alerts[1], "142 message texts not found\n");
  EXPECT_EQ(envReportTextCount(), 142);
  EXPECT_EQ(etx("TxFileOpenFailure"), " kann nicht geladen werden!");
}

TEST(EnvReportTexts, TheShippedFileLessOneKeyReportsThatKeyOnly) {
  ov::test::ScratchFolder folder;
  std::string shipped = ov::test::readBytes(std::string(OV_SYSVARS_DIR) + "/EnvReport.msg");
  const std::size_t at = shipped.find("TxVarFound=");
  ASSERT_NE(at, std::string::npos);
  // The whole line goes, its line feed included, hence the + 1. An empty rest would otherwise stay
  // in the file.
  shipped.erase(at, shipped.find('\n', at) + 1 - at);
  const std::size_t none = shipped.find("TxWriteNone=");
  // Only the part before the carriage return is replaced, so the line keeps its ending. The file
  // then holds a backslash and an n, which the loader turns into a line feed followed by a
  // carriage return.
  shipped.replace(none, shipped.find('\r', none) - none, "TxWriteNone=erste\\nzweite");
  ov::test::writeBytes(folder / "EnvReport.msg", shipped);
  ov::transcript().clear();
  EXPECT_TRUE(loadEnvReportTexts(folder / "EnvReport.msg", "EnvReport"));
  const auto alerts = ov::transcript().texts(TranscriptKind::Alert);
  // A single missing key is named without a count after it, and the load still succeeds.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "message text not found: key 'TxVarFound'");
  // The key is gone from the file, so this is the built-in text, which stands in for a missing
  // one.
  EXPECT_EQ(etx("TxVarFound"), "passende Einträge gefunden!");
  EXPECT_EQ(etx("TxWriteNone"), "erste\n\rzweite");
  // The shipped value keeps its leading blank.
  EXPECT_EQ(etx("TxFileOpenFailure"), " kann nicht geladen werden!");
}

// Rows as "text/image" with a "*" before a variable row.
std::string rowsOf(const SysVarList& model, int arrangement, int view, int compare) {
  const auto filter = [&](const SysVarRecord& r) {
    // The comparison filter is asked first and demands the personal list itself, so the view makes
    // no difference once it is on.
    if (compare) return r.has(sysvarflag::InUserList) && r.currentText != r.newText;
    if (view) return r.has(sysvarflag::InUserList);
    return true;
  };
  std::string out;
  for (const VariableRow& row : arrangeVariableRows(model, arrangement, filter)) {
    std::string text = row.text;
    text.erase(0, text.find_first_not_of(' '));
    // The image number is carried by the leading blanks, seven for each step: a text with 14
    // blanks before it ends in "/2". Heading rows have no record and so get no "*".
    out += (out.empty() ? "" : " ") + std::string(row.record ? "*" : "") + text + "/" +
           std::to_string((row.text.size() - text.size()) / 7);
  }
  return out;
}

TEST(VariableRows, FourArrangementsUnderTheViewAndComparisonFilters) {
  ov::test::ScratchFolder folder;
  // No such file exists in the folder, so the headings below are the built-in texts and do not
  // depend on the shipped file.
  loadEnvReportTexts(folder / "none.msg", "EnvReport");
  SysVarList model;
  model.addSysVarTopic(2, "Zeichnen");
  model.addSysVarTopic(1, "Einheiten");
  model.addSysVarRecord("1", "LUPREC", "++", "", 1);     // drawing, topic Einheiten
  model.addSysVarRecord("2", "ORTHOMODE", "+-", "", 2);  // global, topic Zeichnen
  model.addSysVarRecord("7", "_VERNUM", "--", "", 3);    // global, no such topic, no letter
  model.addSysVarRecord("2", "OSMODE", "++", "", 4);     // drawing, topic Zeichnen
  // The current texts are written straight into the records, so no variable table is needed here.
  for (const auto& r : model.records()) r->currentText = "1";
  // In the personal list: LUPREC with an equal value, OSMODE with another.
  model.recordNamed("LUPREC")->set(sysvarflag::InUserList);
  model.recordNamed("LUPREC")->newText = "1";
  model.recordNamed("OSMODE")->set(sysvarflag::InUserList);
  model.recordNamed("OSMODE")->newText = "2";

  struct Case {
    int arrangement, view, compare;
    const char* rows;
  };
  // Arrangement 0 groups by first letter, 1 by topic, 2 and 3 do the same below global and
  // drawing-specific headings. _VERNUM has no letter and is left out of 0 and 2, but appears under
  // "Sonstige" in 1 and 3. A heading without rows is dropped: with the view filter on, "globale
  // Variablen" disappears. The comparison keeps only OSMODE, 1 against 2, and an unknown
  // arrangement gives no rows.
  const Case cases[] = {
      {0, 0, 0, "L/1 *LUPREC/2 O/1 *ORTHOMODE/2 *OSMODE/2"},
      {1, 0, 0, "Einheiten/1 *LUPREC/2 Zeichnen/1 *ORTHOMODE/2 *OSMODE/2 Sonstige/1 *_VERNUM/2"},
      {2, 0, 0,
       "globale Variablen/1 O/2 *ORTHOMODE/3 zeichnungsabhängige Variablen/1 L/2 *LUPREC/3 O/2 *OSMODE/3"},
      {3, 0, 0,
       "globale Variablen/1 Zeichnen/2 *ORTHOMODE/3 Sonstige/2 *_VERNUM/3 zeichnungsabhängige Variablen/1 "
       "Einheiten/2 *LUPREC/3 Zeichnen/2 *OSMODE/3"},
      {0, 1, 0, "L/1 *LUPREC/2 O/1 *OSMODE/2"},
      {1, 1, 0, "Einheiten/1 *LUPREC/2 Zeichnen/1 *OSMODE/2"},
      {2, 1, 0, "zeichnungsabhängige Variablen/1 L/2 *LUPREC/3 O/2 *OSMODE/3"},
      {3, 1, 0, "zeichnungsabhängige Variablen/1 Einheiten/2 *LUPREC/3 Zeichnen/2 *OSMODE/3"},
      {0, 0, 1, "O/1 *OSMODE/2"},
      {1, 1, 1, "Zeichnen/1 *OSMODE/2"},
      {2, 0, 1, "zeichnungsabhängige Variablen/1 O/2 *OSMODE/3"},
      {3, 1, 1, "zeichnungsabhängige Variablen/1 Zeichnen/2 *OSMODE/3"},
      {4, 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rowsOf(model, c.arrangement, c.view, c.compare), c.rows)
        << c.arrangement << " view " << c.view << " compare " << c.compare;

  // An empty topic list puts every variable under "Sonstige", once.
  SysVarList plain;
  // The topics 3 and 4 do not exist, so both records share one heading and are sorted by name, not
  // by topic number or order of adding.
  plain.addSysVarRecord("3", "B", "++", "", 1);
  plain.addSysVarRecord("4", "A", "+-", "", 2);
  EXPECT_EQ(rowsOf(plain, 1, 0, 0), "Sonstige/1 *A/2 *B/2");
}

TEST(VariableRows, ColoursAndIndentsOfDrawnRows) {
  SysVarRecord record;
  record.set(sysvarflag::ReadOnly);
  // The last argument is the number of columns drawn. With 3 the read-only grey reaches the third
  // column, index 2; with 2, as below, it does not.
  RowColours c = variableRowColours(&record, false, 3);
  EXPECT_EQ(c.background[2], RGB(192, 192, 192));
  EXPECT_EQ(c.text[0], RGB(0, 0, 255));  // global
  record.set(sysvarflag::DrawingSpecific);
  c = variableRowColours(&record, false, 2);
  EXPECT_NE(c.background[2], RGB(192, 192, 192));  // only the columns drawn
  EXPECT_NE(c.text[0], RGB(0, 0, 255));
  // Each row holds arrangement, variable or heading, image and expected indent. A variable stands
  // at 20 in arrangement 0 and at 40 in 2, which has one more level of headings. For headings the
  // image decides only in 2 and 3: image 5 gives 20 in arrangement 3 but 0 in 1.
  const int indents[][4] = {{0, 1, 4, 20}, {2, 1, 1, 40}, {2, 0, 4, 20},
                            {3, 0, 5, 20}, {3, 0, 0, 0},  {1, 0, 5, 0}};
  for (const auto& [arrangement, variable, image, indent] : indents)
    EXPECT_EQ(rowImageIndent(arrangement, variable != 0, image), indent) << arrangement << " " << image;
}

}  // namespace

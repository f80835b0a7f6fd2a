// One ovhost session through the kernel stand-in: an alias, a table with
// automatic-number, default, GUID and real columns, rows written, loaded,
// deleted and renamed with their alias; the saved DXF holds the data.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/dxf/DxfFile.h"
#include "tabledriver/exports/tests/OvhostRun.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class OvhostTablesTest : public kbx::test::StoreFixture {
 protected:
  void reopenSaved(const fs::path& drawing) {
    auto reopened = std::make_unique<AcDbDatabase>(false);
    ov::DxfReadReport report;
    ASSERT_TRUE(ov::readDxf(drawing.string(), *reopened, report)) << report.error;
    use(std::move(reopened));
  }
  // The entry's dictionary in the named-object dictionary, or a null name.
  bool namedDictionary(const char* name, ads_name out) { return OpenNamedDictionary(out, name, 0) != 0; }
  // A row's items from its 301 item on, printed.
  std::string rowItems(const ads_name dict, const char* key) {
    ov::ResBufPtr entry(acdbDictSearch(dict, key, 0));
    for (const resbuf* rb = entry.get(); rb; rb = rb->rbnext)
      if (rb->restype == 301) return ov::rbToString(rb);
    return "";
  }
  ov::test::ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

const char* kCreate =
    "(kbx \"RegisterAlias\" \"DICT\" \"Kataster\" \"kataster.mdb\" 0)\n"
    "(kbx \"CreateDBTables\" \"DICT\" \"Kataster\" '((\"Baum\" \"\" 1 (\"Nr\" \"\" 3 10 0 64)"
    " (\"Art\" \"\" 7 50 0 1 \"\" \"\" \"\" \"Linde\") (\"Id\" \"\" 7 38 0 128) (\"Hoehe\" \"\" 6 10 2 "
    "0))))\n";

TEST_F(OvhostTablesTest, RowsAreWrittenLoadedDeletedAndFollowTheirRenamedAlias) {
  const fs::path drawing = dir / "rows.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  const std::string script =
      std::string(kCreate) +
      "(setq rs (kbx-rs-make \"DICT\" \"Kataster\" \"kataster.mdb\" \"Baum\""
      " '(((\"Nr\" . \"\") (\"Art\" . \"\") (\"Id\" . \"\") (\"Hoehe\" . \"12.5\"))"
      " ((\"Nr\" . \"5\") (\"Art\" . \"Eiche\") (\"Id\" . \"\"))"
      " ((\"Nr\" . \"\") (\"Art\" . \"Ahorn\") (\"Id\" . \"\") (\"Hoehe\" . \"3\")))))\n"
      "(kbx \"UpdateTableData\" rs 8)\n"
      "(kbx \"LoadTableData\" \"DICT\" \"Kataster\" \"Baum\" \"Aufrufer\")\n"
      "(kbx-rs 2)\n"
      "(kbx \"LoadColumnData\" \"DICT\" \"Kataster\" \"Baum\" '(\"h*\" \"ART\"))\n"
      "(kbx-rs 3)\n"
      "(kbx \"DeleteTableRow\" \"DICT\" \"Kataster\" \"Baum\" 1)\n"
      "(kbx \"RenameAlias\" \"DICT\" \"Kataster\" \"Flur\")\n"
      "(kbx \"LoadRowData\" \"DICT\" \"Flur\" \"Baum\" '(\"Nr\" \"Art\"))\n"
      "(kbx-rs 4)\n";
  ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* expected : {
           "(0 1)",  // the recordset written back
           // Loaded in row form: numbers counted on from the column's 5, the
           // default only where the row was new and the text empty.
           "((0 \"\" (\"Nr\" . \"6\") (\"Art\" . \"Linde\") (\"Id\" . \"{",
           "(1 \"\" (\"Nr\" . \"5\") (\"Art\" . \"Eiche\") (\"Id\" . \"{",
           "(2 \"\" (\"Nr\" . \"7\") (\"Art\" . \"Ahorn\") (\"Id\" . \"{",
           "(\"Hoehe\" . \"3\"))",
           // Column form: the selected columns in definition order.
           "(0 3 3)",
           "((0 \"Art\" (0 . \"Linde\") (1 . \"Eiche\") (2 . \"Ahorn\")) (1 \"Hoehe\" (0 . \"12.5\") (1 . "
           "\"\") (2 . "
           "\"3\")))",
           // Row 1 deleted, the rest renumbered, found under the new alias name.
           "((0 \"\" (\"Nr\" . \"6\") (\"Art\" . \"Linde\")) (1 \"\" (\"Nr\" . \"7\") (\"Art\" . "
           "\"Ahorn\")))",
       })
    EXPECT_NE(r.output.find(expected), std::string::npos) << "missing: " << expected << "\n" << r.output;

  reopenSaved(drawing);
  ads_name rows, tables, old;
  ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Flur$Baum", rows));
  EXPECT_FALSE(namedDictionary("OVAX$KBX$DICT$Kataster$Baum", old));
  EXPECT_EQ(DictionaryKeys(rows), (std::vector<std::string>{"0", "1"}));
  const std::regex row0(
      R"(\(\(301 \. ""\) \(302 \. "Nr"\) \(90 \. 6\) \(302 \. "Art"\) \(1 \. "Linde"\) \(302 \. "Id"\) )"
      R"(\(1 \. "\{[0-9A-F-]{36}\}"\) \(302 \. "Hoehe"\) \(140 \. 12\.5\)\))");
  EXPECT_TRUE(std::regex_match(rowItems(rows, "0"), row0)) << rowItems(rows, "0");
  const std::string row1 = rowItems(rows, "1");
  EXPECT_NE(row1.find("(302 . \"Nr\") (90 . 7) (302 . \"Art\") (1 . \"Ahorn\")"), std::string::npos) << row1;
  ASSERT_TRUE(namedDictionary("OVAX$KBX$TABLEDICT", tables));
  EXPECT_EQ(DictionaryKeys(tables), (std::vector<std::string>{"DICT+Flur+Baum"}));
}

}  // namespace

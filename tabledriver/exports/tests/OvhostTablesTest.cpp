// The example session (examples/tablevault.scr) through the kernel stand-in
// in ovhost: the saved DXF holds the dictionaries, row Xrecords and link
// data it made, read back by the test itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/dxf/DxfFile.h"
#include "tabledriver/exports/tests/OvhostRun.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The alias and the tree table the row tests write to.
const std::string kParkTreeTable =
    "(kbx \"RegisterAlias\" \"DICT\" \"Park\" \"park.mdb\" 0)\n"
    "(kbx \"CreateDBTables\" \"DICT\" \"Park\" '((\"Baum\" \"\" 1 (\"Nr\" \"\" 3 10 0 0) (\"Art\" \"\" 7 20 "
    "0 "
    "0))))\n";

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

// Reads a drawing's link data of an entity as printed items.
std::string linkData(const char* handle) {
  ads_name name;
  if (acdbHandEnt(handle, name) != RTNORM) return "";
  ov::ResBufPtr apps(acutBuildList(RTSTR, "OVAX$KBX$LINXDEF$*", 0));
  ov::ResBufPtr list(acdbEntGetX(name, apps.get()));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 1001) return ov::rbToString(rb);
  return "";
}

TEST_F(OvhostTablesTest, TheExampleSessionLeavesItsTablesRowsAndLinksInTheDrawing) {
  const fs::path drawing = dir / "tablevault.dxf";
  ASSERT_EQ(ov::test::runProgram(std::string(OV_MAKE_TABLEVAULT) + " " + drawing.string()).status, 0);
  const std::string script = ov::test::readBytes(ov::test::sampleFile("tablevault.scr"));
  ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* expected : {
           // Written: numbers counted up from an empty column, the default
           // for an empty new text, a GUID each, the real as given.
           "((0 \"\" (\"Nr\" . \"1\") (\"Art\" . \"Linde\") (\"Id\" . \"{",
           "(1 \"\" (\"Nr\" . \"2\") (\"Art\" . \"Eiche\") (\"Id\" . \"{", "(\"Hoehe\" . \"12.5\"))",
           // Column form: one line per column, cells by row number.
           "((0 \"Nr\" (0 . \"1\") (1 . \"2\") (2 . \"3\")) (1 \"Art\" (0 . \"Linde\") (1 . \"Eiche\") (2 . "
           "\"Ahorn\"))",
           "(0 (\"25\" \"23\") nil)",  // the linked lines, newest first
           // Row 1 deleted; the lines' handles become the row texts of their records.
           "((0 \"23\" (\"Nr\" . \"1\") (\"Art\" . \"Linde\")",
           "(1 \"25\" (\"Nr\" . \"3\") (\"Art\" . \"Ahorn\")",
           "(0 ((\"DICT\" \"Flur\" \"kataster.mdb\" \"\" 0 0 (\"Baum\"))))",
           "(0 \"Flur\" \"Baum\" \"Nr\")",  // the link followed the rename
       })
    EXPECT_NE(r.output.find(expected), std::string::npos) << "missing: " << expected << "\n" << r.output;

  reopenSaved(drawing);
  ads_name rows, tables, links, old;
  ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Flur$Baum", rows));
  EXPECT_FALSE(namedDictionary("OVAX$KBX$DICT$Kataster$Baum", old));  // the rows moved with the alias
  EXPECT_EQ(DictionaryKeys(rows), (std::vector<std::string>{"0", "1"}));
  // Row 0 as stored, its GUID in braces of 36 upper-case hex digits and dashes.
  const std::string row0 = rowItems(rows, "0");
  const std::string before =
      R"(((301 . "23") (302 . "Nr") (90 . 1) (302 . "Art") (1 . "Linde") (302 . "Id") (1 . "{)";
  const std::string after = R"(}") (302 . "Hoehe") (140 . 12.5)))";
  ASSERT_EQ(row0.size(), before.size() + 36 + after.size()) << row0;
  EXPECT_EQ(row0.substr(0, before.size()), before) << row0;
  EXPECT_EQ(row0.substr(before.size() + 36), after) << row0;
  EXPECT_EQ(row0.substr(before.size(), 36).find_first_not_of("0123456789ABCDEF-"), std::string::npos) << row0;
  EXPECT_NE(
      rowItems(rows, "1").find("((301 . \"25\") (302 . \"Nr\") (90 . 3) (302 . \"Art\") (1 . \"Ahorn\")"),
      std::string::npos)
      << rowItems(rows, "1");
  ASSERT_TRUE(namedDictionary("OVAX$KBX$TABLEDICT", tables));
  EXPECT_EQ(DictionaryKeys(tables), (std::vector<std::string>{"DICT+Flur+Baum"}));
  ASSERT_TRUE(namedDictionary("OVAX$KBX$LINXDICT", links));
  ov::ResBufPtr link(acdbDictSearch(links, "Baeume", 0));
  EXPECT_NE(ov::rbToString(link.get())
                .find("(1 . \"Baeume\") (1 . \"DICT\") (1 . \"Flur\") (1 . \"Baum\") (1 . \"Nr\")"),
            std::string::npos)
      << ov::rbToString(link.get());
  EXPECT_EQ(linkData("23"),
            "((1001 . \"OVAX$KBX$LINXDEF$Baeume\") (1000 . \"LINX\") (1000 . \"23\") (1071 . 1))");
  EXPECT_EQ(linkData("24"), "");
  EXPECT_EQ(linkData("25"),
            "((1001 . \"OVAX$KBX$LINXDEF$Baeume\") (1000 . \"LINX\") (1000 . \"25\") (1071 . 3))");
}

TEST_F(OvhostTablesTest, TenThousandRowsOfTenColumnsAreWrittenAndLoaded) {
  const fs::path drawing = dir / "large.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  constexpr int kRows = 10000;
  std::string columns, rows;
  for (int c = 0; c < 10; ++c)
    columns += " (\"C" + std::to_string(c) + "\" \"\" " +
               (c == 0  ? "3 10 0 64)"
                : c % 2 ? "6 12 2 0)"
                        : "7 20 0 0)");
  for (int r = 0; r < kRows; ++r) {
    rows += "(";
    for (int c = 0; c < 10; ++c)
      rows += "(\"C" + std::to_string(c) + "\" . \"" + (c == 0 ? std::string() : std::to_string(r * 10 + c)) +
              "\")";
    rows += ")";
  }
  const std::string script =
      "(kbx \"RegisterAlias\" \"DICT\" \"Gross\" \"gross.mdb\" 0)\n"
      "(kbx \"CreateDBTables\" \"DICT\" \"Gross\" '((\"T\" \"\" 1" +
      columns +
      ")))\n"
      "(setq rs (kbx-rs-make \"DICT\" \"Gross\" \"gross.mdb\" \"T\" '(" +
      rows +
      ")))\n"
      "(kbx \"UpdateTableData\" rs 8)\n"
      "(kbx \"LoadColumnData\" \"DICT\" \"Gross\" \"T\" '(\"C0\"))\n"
      "(kbx \"LoadRowRecords\" nil \"DICT\" \"Gross\" \"T\" \"C0\" \"10000\" 0)\n"
      "(kbx-rs 3)\n";
  ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  // Every row written, the automatic numbers 1..10000, the last row found by its key.
  EXPECT_NE(r.output.find("(0 2 10000)\nCommand: (kbx \"LoadRowRecords\""), std::string::npos)
      << r.output.substr(r.output.size() - 2000);
  EXPECT_NE(r.output.find("(0 3 1)"), std::string::npos);
  EXPECT_NE(r.output.find("((9999 \"\" (\"C0\" . \"10000\") (\"C1\" . \"99991\")"), std::string::npos)
      << r.output.substr(r.output.size() - 2000);
  reopenSaved(drawing);
  ads_name dict;
  ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Gross$T", dict));
  EXPECT_EQ(CountDictionaryEntries(dict), kRows);
}

// A recordset written, thinned out by the kernel and written again: its rows
// are found by the entries the first write made, so the rows left move up.
TEST_F(OvhostTablesTest, ARecordsetWrittenAgainFindsTheRowsItsFirstWriteMade) {
  const fs::path drawing = dir / "again.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  const std::string script =
      kParkTreeTable +
      "(setq rs (kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"1\") (\"Art\" . "
      "\"Linde\")) "
      "((\"Nr\" . \"2\") (\"Art\" . \"Eiche\")) ((\"Nr\" . \"3\") (\"Art\" . \"Ahorn\")))))\n"
      "(kbx \"UpdateTableData\" rs 8)\n"
      "(kbx-rs-delete rs 0)\n"
      "(kbx \"UpdateTableData\" rs 8)\n"
      "(kbx \"LoadTableData\" \"DICT\" \"Park\" \"Baum\" \"Alle\")\n"
      "(kbx-rs 2)\n";
  ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("(kbx-rs 2)\n((0 \"\" (\"Nr\" . \"2\") (\"Art\" . \"Eiche\")) "
                          "(1 \"\" (\"Nr\" . \"3\") (\"Art\" . \"Ahorn\")))"),
            std::string::npos)
      << r.output;
}

// Rows loaded with a part of their columns, reordered or thinned out by the
// kernel, and written back: each stored row keeps the values of the columns
// that were not loaded.
TEST_F(OvhostTablesTest, RowsKeepTheirValuesWhenTheKernelSortsOrDeletesRowsBeforeTheyAreWritten) {
  const struct {
    const char* name;
    const char* edit;  // slot 2 holds the rows loaded with the column Nr alone
    std::vector<std::string> stored;
  } cases[] = {
      {"sorted descending", "(kbx-rs-sort 2 \"Nr\" T)\n", {"3 Ahorn", "2 Eiche", "1 Linde"}},
      {"second row deleted", "(kbx-rs-delete 2 1)\n", {"1 Linde", "3 Ahorn"}},
      {"deleted in the drawing too",
       "(kbx \"DeleteTableRow\" \"DICT\" \"Park\" \"Baum\" 1)\n(kbx-rs-delete 2 1)\n",
       {"1 Linde", "3 Ahorn"}},
      {"first row deleted, the rest sorted",
       "(kbx-rs-delete 2 0)\n(kbx-rs-sort 2 \"Nr\" T)\n",
       {"3 Ahorn", "2 Eiche"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path drawing = dir / "rows.dxf";
    use(std::make_unique<AcDbDatabase>());
    ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
    const std::string script =
        kParkTreeTable +
        "(kbx \"UpdateTableData\" (kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"1\") "
        "(\"Art\" . \"Linde\")) ((\"Nr\" . \"2\") (\"Art\" . \"Eiche\")) ((\"Nr\" . \"3\") (\"Art\" . "
        "\"Ahorn\")))) 8)\n"
        "(kbx \"LoadRowData\" \"DICT\" \"Park\" \"Baum\" '(\"Nr\"))\n" +
        std::string(c.edit) + "(kbx \"UpdateRowColData\" \"DICT\" \"Park\" \"Baum\" 2 8)\n";
    ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("(kbx \"UpdateRowColData\" \"DICT\" \"Park\" \"Baum\" 2 8)\n0"),
              std::string::npos)
        << r.output;
    reopenSaved(drawing);
    ads_name rows;
    ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Park$Baum", rows));
    std::vector<std::string> stored;
    for (const std::string& key : DictionaryKeys(rows)) {
      ov::ResBufPtr items(ReadRowItems(rows, key.c_str()));
      std::string nr = "-", art = "-";
      for (const resbuf* rb = items.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 90) nr = std::to_string(rb->resval.rlong);
        if (rb->restype == 1) art = rb->resval.rstring;
      }
      stored.push_back(key + ": " + nr + " " + art);
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      expected.push_back(std::to_string(i) + ": " + c.stored[i]);
    EXPECT_EQ(stored, expected);
  }
}

// The values of every stored row as "Nr Art Hoehe" ("-" for a column the
// row lacks), in key order.
std::vector<std::string> storedTrees(const ads_name rows) {
  std::vector<std::string> stored;
  for (const std::string& key : DictionaryKeys(rows)) {
    ov::ResBufPtr items(ReadRowItems(rows, key.c_str()));
    std::map<std::string, std::string> values;
    for (const resbuf* rb = items.get(); rb && rb->rbnext; rb = rb->rbnext)
      if (rb->restype == 302) {
        const resbuf* v = rb->rbnext;
        values[rb->resval.rstring] = v->restype == 1 ? v->resval.rstring : std::to_string(v->resval.rlong);
      }
    auto value = [&](const char* column) { return values.count(column) ? values[column] : std::string("-"); };
    stored.push_back(value("Nr") + " " + value("Art") + " " + value("Hoehe"));
  }
  return stored;
}

// Two recordsets of one table: A (the whole table) sorted and written, then
// B (the heights alone, loaded before A was written) written and one of its
// rows edited. Each writes to the rows it read, and B, never sorted, leaves
// the order A gave the rows; a row gone since B was read makes B's write
// fail with nothing changed.
TEST_F(OvhostTablesTest, TwoRecordsetsOfOneTableEachWriteToTheRowsTheyRead) {
  const struct {
    const char* name;
    const char* load;     // B's load
    const char* between;  // after A was written, before B is
    const char* codes;    // of B's two writes
    std::vector<std::string> stored;
  } cases[] = {
      {"B written after A", "LoadRowData", "", "0 0", {"3 Ahorn 30", "2 Eiche 20", "1 Linde 11"}},
      {"B in column form", "LoadColumnData", "", "0 0", {"3 Ahorn 30", "2 Eiche 20", "1 Linde 11"}},
      {"B's Linde deleted in the drawing",
       "LoadRowData",
       "(kbx \"DeleteTableRow\" \"DICT\" \"Park\" \"Baum\" 2)\n",
       "43 43",
       {"3 Ahorn 30", "2 Eiche 20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path drawing = dir / "two.dxf";
    use(std::make_unique<AcDbDatabase>());
    ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
    const std::string script =
        "(kbx \"RegisterAlias\" \"DICT\" \"Park\" \"park.mdb\" 0)\n"
        "(kbx \"CreateDBTables\" \"DICT\" \"Park\" '((\"Baum\" \"\" 1 (\"Nr\" \"\" 3 10 0 0) (\"Art\" \"\" 7 "
        "20 "
        "0 0) (\"Hoehe\" \"\" 3 10 0 0))))\n"
        "(kbx \"UpdateTableData\" (kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"1\") "
        "(\"Art\" . \"Linde\") (\"Hoehe\" . \"10\")) ((\"Nr\" . \"2\") (\"Art\" . \"Eiche\") (\"Hoehe\" . "
        "\"20\")) ((\"Nr\" . \"3\") (\"Art\" . \"Ahorn\") (\"Hoehe\" . \"30\")))) 8)\n"
        "(kbx \"LoadTableData\" \"DICT\" \"Park\" \"Baum\" \"A\")\n"
        "(kbx \"" +
        std::string(c.load) +
        "\" \"DICT\" \"Park\" \"Baum\" '(\"Hoehe\"))\n"
        "(kbx-rs-sort 2 \"Nr\" T)\n"
        "(kbx \"UpdateTableData\" 2 8)\n" +
        std::string(c.between) +
        "(setq b1 (kbx \"UpdateRowColData\" \"DICT\" \"Park\" \"Baum\" 3 8))\n"
        "(kbx-rs-set 3 0 \"Hoehe\" \"11\")\n"
        "(setq b2 (kbx \"UpdateRowColData\" \"DICT\" \"Park\" \"Baum\" 3 8))\n"
        "(list \"B\" b1 b2)\n";
    ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("(\"B\" ") + c.codes + ")"), std::string::npos) << r.output;
    reopenSaved(drawing);
    ads_name rows;
    ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Park$Baum", rows));
    EXPECT_EQ(storedTrees(rows), c.stored);
  }
}

// Recordsets 2 and 3 loaded from one table; 2 changes row "3" and is
// written; then 3, never edited (or sorted, or edited in another row), is
// written through each of the four writing exports: row "3" keeps 2's
// value, and 3 writes what it changed.
TEST_F(OvhostTablesTest, ARecordsetWrittenAfterAnotherUndoesNothingOfIt) {
  const struct {
    const char* name;
    const char* second;  // recordset 3's edits and write
    std::vector<std::string> stored;
  } cases[] = {
      {"UpdateTableData", "(kbx \"UpdateTableData\" 3 8)", {"1 Linde 10", "2 Eiche 20", "3 Ahorn 33"}},
      {"UpdateTableRecords", "(kbx \"UpdateTableRecords\" 3 8)", {"1 Linde 10", "2 Eiche 20", "3 Ahorn 33"}},
      {"UpdateRowColData",
       "(kbx \"UpdateRowColData\" \"DICT\" \"Park\" \"Baum\" 3 8)",
       {"1 Linde 10", "2 Eiche 20", "3 Ahorn 33"}},
      {"UpdateRowColRecords",
       "(kbx \"UpdateRowColRecords\" \"DICT\" \"Park\" \"Baum\" 3 8)",
       {"1 Linde 10", "2 Eiche 20", "3 Ahorn 33"}},
      {"after a sort",
       "(kbx-rs-sort 3 \"Nr\" T)\n(kbx \"UpdateTableData\" 3 8)",
       {"3 Ahorn 33", "2 Eiche 20", "1 Linde 10"}},
      {"another row edited",
       "(kbx-rs-set 3 0 \"Art\" \"Buche\")\n(kbx \"UpdateTableData\" 3 8)",
       {"1 Buche 10", "2 Eiche 20", "3 Ahorn 33"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path drawing = dir / "after.dxf";
    use(std::make_unique<AcDbDatabase>());
    ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
    const std::string script =
        "(kbx \"RegisterAlias\" \"DICT\" \"Park\" \"park.mdb\" 0)\n"
        "(kbx \"CreateDBTables\" \"DICT\" \"Park\" '((\"Baum\" \"\" 1 (\"Nr\" \"\" 3 10 0 0) (\"Art\" \"\" 7 "
        "20 0 "
        "0) (\"Hoehe\" \"\" 3 10 0 0))))\n"
        "(kbx \"UpdateTableData\" (kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"1\") "
        "(\"Art\" . \"Linde\") (\"Hoehe\" . \"10\")) ((\"Nr\" . \"2\") (\"Art\" . \"Eiche\") (\"Hoehe\" . "
        "\"20\")) ((\"Nr\" . \"3\") (\"Art\" . \"Ahorn\") (\"Hoehe\" . \"30\")))) 8)\n"
        "(kbx \"LoadTableData\" \"DICT\" \"Park\" \"Baum\" \"A\")\n"
        "(kbx \"LoadTableData\" \"DICT\" \"Park\" \"Baum\" \"B\")\n"
        "(kbx-rs-set 2 2 \"Hoehe\" \"33\")\n"
        "(kbx \"UpdateTableData\" 2 8)\n" +
        std::string(c.second) + "\n";
    ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("43"), std::string::npos) << r.output;
    reopenSaved(drawing);
    ads_name rows;
    ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Park$Baum", rows));
    EXPECT_EQ(storedTrees(rows), c.stored);
  }
}

// New rows naming a column twice (in the same or another case), a column
// the table lacks, an empty value, a value emptied before the write: each
// stored row holds a column once, the later value under the name it was
// first written by, and an emptied column not at all.
TEST_F(OvhostTablesTest, AColumnNamedTwiceInARowIsStoredOnceWithTheLaterValue) {
  const fs::path drawing = dir / "twice.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  const std::string script =
      kParkTreeTable +
      "(setq rs (kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"1\") (\"Art\" . "
      "\"Linde\")) ((\"Nr\" . \"2\") (\"Art\" . \"Eiche\") (\"art\" . \"Buche\")) ((\"Art\" . \"Ahorn\") "
      "(\"Nr\" . \"3\") (\"Art\" . \"Birke\")) ((\"Nr\" . \"4\") (\"Hoehe\" . \"12\") (\"Art\" . "
      "\"Ulme\")) ((\"Nr\" . \"5\") (\"Art\" . \"\")))))\n"
      "(kbx-rs-set rs 1 \"Art\" \"\")\n"
      "(kbx-rs-set rs 3 \"Art\" \"\")\n"
      "(kbx \"UpdateTableData\" rs 8)\n";
  ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  reopenSaved(drawing);
  ads_name rows;
  ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Park$Baum", rows));
  EXPECT_EQ(rowItems(rows, "0"), "((301 . \"\") (302 . \"Nr\") (90 . 1) (302 . \"Art\") (1 . \"Linde\"))");
  EXPECT_EQ(rowItems(rows, "1"), "((301 . \"\") (302 . \"Nr\") (90 . 2) (302 . \"art\") (1 . \"Buche\"))");
  EXPECT_EQ(rowItems(rows, "2"), "((301 . \"\") (302 . \"Art\") (1 . \"Birke\") (302 . \"Nr\") (90 . 3))");
  EXPECT_EQ(rowItems(rows, "3"), "((301 . \"\") (302 . \"Nr\") (90 . 4) (302 . \"Hoehe\") (1 . \"12\"))");
  EXPECT_EQ(rowItems(rows, "4"), "((301 . \"\") (302 . \"Nr\") (90 . 5))");
}

// A value no row can hold (an automatic number past the largest 32-bit
// integer, which would be stored clamped on every new row alike; a real
// beyond the double range, which no drawing file keeps; an integer past its
// column's range) refuses the write with a message naming the column: the
// stored row keeps its values. A large real that fits is written.
TEST_F(OvhostTablesTest, AValueNoRowCanHoldRefusesTheWriteAndChangesNothing) {
  const struct {
    const char* name;
    const char* edit;  // on slot 2, the table's one row loaded
    const char* answer;
    const char* row;  // stored after the run
  } cases[] = {
      {"automatic number past the largest",
       "(kbx-rs-set 2 0 \"Nr\" \"2147483647\")\n(kbx \"UpdateTableData\" 2 8)\n"
       "(kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"2147483647\")) ((\"Nr\" . "
       "\"\"))))\n"
       "(setq w (kbx \"UpdateTableData\" 3 8))\n",
       "Spalte Nr: der Wert 2147483648 liegt ausserhalb",
       R"(((301 . "") (302 . "Nr") (90 . 2147483647) (302 . "Hoehe") (140 . 1.5)))"},
      {"real past the double range",
       "(kbx-rs-set 2 0 \"Hoehe\" \"1e400\")\n(setq w (kbx \"UpdateTableData\" 2 8))\n",
       "Spalte Hoehe: der Wert 1e400 liegt ausserhalb",
       R"(((301 . "") (302 . "Nr") (90 . 7) (302 . "Hoehe") (140 . 1.5)))"},
      {"negative real past the double range",
       "(kbx-rs-set 2 0 \"Hoehe\" \"-2e308\")\n(setq w (kbx \"UpdateRowColRecords\" \"DICT\" \"Park\" "
       "\"Baum\" 2 8))\n",
       "Spalte Hoehe: der Wert -2e308 liegt ausserhalb",
       R"(((301 . "") (302 . "Nr") (90 . 7) (302 . "Hoehe") (140 . 1.5)))"},
      {"integer past its column's range",
       "(kbx-rs-set 2 0 \"Nr\" \"3000000000\")\n(setq w (kbx \"UpdateTableData\" 2 8))\n",
       "Spalte Nr: der Wert 3000000000 liegt ausserhalb",
       R"(((301 . "") (302 . "Nr") (90 . 7) (302 . "Hoehe") (140 . 1.5)))"},
      {"a large real that fits",
       "(kbx-rs-set 2 0 \"Hoehe\" \"1e300\")\n(setq w (kbx \"UpdateTableData\" 2 8))\n", "",
       R"(((301 . "") (302 . "Nr") (90 . 7) (302 . "Hoehe") (140 . 1.0000000000000001e+300)))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path drawing = dir / "range.dxf";
    use(std::make_unique<AcDbDatabase>());
    ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
    const std::string script =
        "(kbx \"RegisterAlias\" \"DICT\" \"Park\" \"park.mdb\" 0)\n"
        "(kbx \"CreateDBTables\" \"DICT\" \"Park\" '((\"Baum\" \"\" 1 (\"Nr\" \"\" 3 10 0 64) (\"Hoehe\" "
        "\"\" 6 10 "
        "2 0))))\n"
        "(kbx \"UpdateTableData\" (kbx-rs-make \"DICT\" \"Park\" \"park.mdb\" \"Baum\" '(((\"Nr\" . \"7\") "
        "(\"Hoehe\" . \"1.5\")))) 8)\n"
        "(kbx \"LoadTableData\" \"DICT\" \"Park\" \"Baum\" \"A\")\n" +
        std::string(c.edit) + "(list \"W\" w)\n";
    ov::test::ProgramRun r = kbx::test::runOvhost(dir, script, drawing);
    ASSERT_EQ(r.status, 0) << r.output;
    // The write's code, alone or first in a list with the recordset's slot.
    const bool refused = *c.answer;
    const std::size_t answered = r.output.find("(\"W\" ");
    ASSERT_NE(answered, std::string::npos) << r.output;
    const std::string code = r.output.substr(answered + 5, 3);
    EXPECT_TRUE(code == (refused ? "43)" : "0) ") || code == (refused ? "(43" : "(0 ")) << r.output;
    if (refused) {
      EXPECT_NE(r.output.find(c.answer), std::string::npos) << r.output;
    }
    reopenSaved(drawing);
    ads_name rows;
    ASSERT_TRUE(namedDictionary("OVAX$KBX$DICT$Park$Baum", rows));
    EXPECT_EQ(DictionaryKeys(rows), std::vector<std::string>{"0"});
    EXPECT_EQ(rowItems(rows, "0"), c.row);
  }
}

TEST_F(OvhostTablesTest, TheAliasDialogCreatesAndEditsAliasesThroughTheKernel) {
  const fs::path drawing = dir / "dialog.dxf";
  ASSERT_TRUE(ov::writeDxf(*db, drawing.string()));
  const std::string setUp =
      "(kbx \"RegisterAlias\" \"DICT\" \"Alt\" \"alt.mdb\" 0)\n"
      "(kbx \"CreateDBTables\" \"DICT\" \"Alt\" '((\"T\" \"\" 1 (\"A\" \"\" 7 10 0 0) (\"B\" \"\" 3 10 0 "
      "0))))\n";
  // Create mode: OK stays disabled until an alias is typed.
  ov::test::ProgramRun r = kbx::test::runOvhost(
      dir, setUp + "(kbx \"DLG_CreateAlias\" \"\" \"DICT\" \"neu.mdb\" \"\")\n@click OK\n", drawing);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("is disabled"), std::string::npos) << r.output;

  r = kbx::test::runOvhost(dir,
                           setUp +
                               "(kbx \"DLG_CreateAlias\" \"\" \"DICT\" \"neu.mdb\" \"\")\n"
                               "@set alias alt\n"  // an existing alias warns and is not taken
                               "@box OK\n"
                               "@set alias Neu\n"
                               "@click OK\n"
                               "(kbx \"DLG_EditAlias\" \"Alt\" \"DICT\" \"\" 0)\n"
                               "@click Cancel\n"
                               "(kbx \"DLG_CreateAlias\" \"\" \"DICT\" \"\" \"\")\n"
                               "@set alias Dritter\n"
                               "@set database alt.mdb\n"
                               "@click OK\n"
                               "(kbx \"GetModuleData\" \"DICT\")\n(kbx-calls)\n",
                           drawing);
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* expected : {
           "Den Alias",  // the warning about the existing alias
           "(0 \"Neu\")",
           "(-100 \"Alt\")",  // edit mode with flags 0: only Cancel ends it
           "(0 \"Dritter\")",
           // A new database registered as such (flag 1 dropped); a known one keeps it.
           "(\"DICT\" \"Dritter\" \"alt.mdb\" \"\" 3 0 nil) (\"DICT\" \"Neu\" \"neu.mdb\" \"\" 2 0 nil) "
           "(\"DICT\" \"Alt\"",
           "KBX$RegisterAlias \\\"DICT\\\" -> 0",
       })
    EXPECT_NE(r.output.find(expected), std::string::npos) << "missing: " << expected << "\n" << r.output;
}

}  // namespace

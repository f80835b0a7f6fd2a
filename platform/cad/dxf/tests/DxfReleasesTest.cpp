// Drawings of every release another program writes (the Python DXF library,
// R2000 to R2018, made by tests/data/make_ezdxf_versions.py when this machine
// has it): they open without a repair, and after open and save every table
// record and every layout holds each group it had, in the subclass it had
// it, with the value it had.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/dxf/DxfObjectTags.h"
#include "platform/cad/dxf/DxfSections.h"
#include "platform/cad/dxf/DxfTagReader.h"
#include "testing/TestSupport.h"

namespace {

using Groups = std::multiset<std::string>;

// Groups a save may leave out: what the table of the object's class derives
// when writing (a table's record count) and optional fields at their
// default, which every reader takes when the group is missing.
std::set<std::string> groupsTheReaderDefaults(const std::string& type) {
  std::set<std::string> out;
  // Every table shares the fields of its head: any kind stands for all.
  const ov::db::ClassTable* table =
      ov::db::tableForDxfName(type, {ov::db::Tag::string(2, type == "TABLE" ? "LAYER" : "")});
  if (!table) return out;
  for (const ov::db::SubclassDef& sub : table->subclasses)
    for (const ov::db::FieldDef& f : sub.fields) {
      if (f.kind == ov::db::FieldKind::Custom) continue;
      ov::DxfTag value;
      if (f.flags & ov::db::kReadOnly) out.insert(sub.marker + " (" + std::to_string(f.code));
      if ((f.flags & (ov::db::kOptional | ov::db::kFileOptional)) && ov::dbToDxfTag(f.defaultValue, value))
        out.insert(sub.marker + " " + value.toString());
    }
  return out;
}

bool readerDefaults(const std::set<std::string>& defaults, const std::string& group) {
  if (defaults.count(group)) return true;
  const std::size_t value = group.find(' ', group.find('(') + 1);
  return value != std::string::npos && defaults.count(group.substr(0, value));
}

// The groups of one object, each with the subclass it stands in.
Groups groupsOf(const ov::DxfTagGroup& g) {
  Groups out;
  std::string subclass;
  for (std::size_t i = 1; i < g.tags.size(); ++i) {
    const ov::DxfTag& t = g.tags[i];
    if (t.code == 100) subclass = t.text;
    out.insert(subclass + " " + t.toString());
  }
  return out;
}

std::string handleOf(const ov::DxfTagGroup& g) {
  for (const ov::DxfTag& t : g.tags)
    if (t.code == 5 || t.code == 105) return ov::dxfFormatHandle(t.handle());
  return "?";
}

// The tables' heads and records and the layouts of a file, by type and handle.
std::map<std::string, Groups> recordsOf(const std::string& text) {
  ov::DxfNotes notes;
  ov::DxfTagReader reader(text, notes);
  const ov::DxfSections sections = ov::readDxfSections(reader, notes);
  std::map<std::string, Groups> out;
  if (const ov::DxfSection* tables = sections.find("TABLES"))
    for (const ov::DxfTagGroup& g : tables->groups)
      if (g.type() != "ENDTAB") out[g.type() + " " + handleOf(g)] = groupsOf(g);
  if (const ov::DxfSection* objects = sections.find("OBJECTS"))
    for (const ov::DxfTagGroup& g : objects->groups)
      if (g.type() == "LAYOUT") out[g.type() + " " + handleOf(g)] = groupsOf(g);
  return out;
}

std::unique_ptr<AcDbDatabase> readDrawing(const std::string& text, ov::DxfReadReport& report) {
  auto db = std::make_unique<AcDbDatabase>(false);
  EXPECT_TRUE(ov::readDxfText(text, *db, report)) << report.error;
  return db;
}

std::string repairsOf(const ov::DxfReadReport& report) {
  std::string out;
  for (const ov::DxfNote& n : report.notes.list())
    if (n.repair) out += ov::DxfNotes::format(n) + "\n";
  return out;
}

class OtherWritersRelease : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ov::test::ScratchFolder();
    const ov::test::ProgramRun run = ov::test::runProgram(
        "/usr/bin/python3 '" + ov::test::fixture("make_ezdxf_versions.py") + "' '" + folder_->path() + "'");
    made_ = run.status == 0 && run.output.find("no-ezdxf") == std::string::npos;
    if (!made_) why_ = run.output;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static inline ov::test::ScratchFolder* folder_ = nullptr;
  static inline bool made_ = false;
  static inline std::string why_;
};

TEST_P(OtherWritersRelease, OpensCleanAndKeepsEveryGroupOfTablesAndLayouts) {
  if (!made_) GTEST_SKIP() << "no drawings of the Python DXF library on this machine: " << why_;
  const std::string original =
      ov::test::readBytes((*folder_) / ("ezdxf_" + std::string(GetParam()) + ".dxf"));
  ASSERT_FALSE(original.empty());

  ov::DxfReadReport report;
  auto db = readDrawing(original, report);
  EXPECT_EQ(report.notes.repairs(), 0u) << repairsOf(report);
  const std::string saved = ov::writeDxfText(*db);

  const std::map<std::string, Groups> before = recordsOf(original), after = recordsOf(saved);
  EXPECT_GT(before.size(), 20u);
  for (const auto& [object, groups] : before) {
    const auto it = after.find(object);
    if (it == after.end()) {
      ADD_FAILURE() << object << " is not in the saved drawing";
      continue;
    }
    const std::set<std::string> defaults = groupsTheReaderDefaults(object.substr(0, object.find(' ')));
    for (const std::string& group : groups) {
      if (readerDefaults(defaults, group)) continue;
      EXPECT_GE(it->second.count(group), groups.count(group)) << object << " lost " << group;
    }
  }

  // The dimension style's own settings, read back.
  ov::DxfReadReport again;
  auto back = readDrawing(saved, again);
  EXPECT_EQ(again.notes.repairs(), 0u) << repairsOf(again);
  EXPECT_EQ(ov::writeDxfText(*back), saved);
  EXPECT_NE(saved.find("\n144\n100.0\n"), std::string::npos) << "DIMLFAC";
}

INSTANTIATE_TEST_SUITE_P(DxfReleases, OtherWritersRelease,
                         ::testing::Values("R2000", "R2004", "R2007", "R2010", "R2013", "R2018"));

}  // namespace

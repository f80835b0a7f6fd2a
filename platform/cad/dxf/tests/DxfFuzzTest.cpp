// The fuzz harness run as an ordinary test: the seed files and a few
// hundred damaged copies of them, made the same way on every run.
#include "platform/cad/dxf/DxfFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/tests/SampleDrawing.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/dxf/DxfLoader.h"
#include "platform/cad/dxf/DxfSections.h"
#include "platform/cad/dxf/DxfTagReader.h"
#include "platform/cad/dxf/tests/DxfMutator.h"
#include "testing/TestSupport.h"

namespace {

std::vector<std::string> seeds() {
  std::ifstream in(ov::test::fixture("ezdxf_r2000.dxf"), std::ios::binary);
  std::ostringstream third;
  third << in.rdbuf();
  const std::string sample = ov::writeDxfText(*ov::db::test::buildSampleDrawing().db);
  // The sample cut inside a layout: the layout's own data and its block gone.
  const std::size_t layout = sample.find("100\nAcDbLayout\n  1\nLayout1\n");
  const std::string layoutCut = sample.substr(0, layout) + sample.substr(sample.find("  0\n", layout));
  return {third.str(), sample,
          "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n 66\n1\n 70\n8\n  0\nVERTEX\n 10\n1\n 20\n1\n 30\n1\n "
          "70\n32\n"
          "  0\nSEQEND\n  0\nINSERT\n  2\nX\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n",
          layoutCut};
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

// The drawing read with every section read before any is loaded, the
// sections named in later only passed over.
void readSectionsFirst(const std::string& text, AcDbDatabase& db, ov::DxfReadReport& report,
                       const std::vector<std::string>& later) {
  report = ov::DxfReadReport();
  try {
    ov::DxfTagReader reader(text, report.notes);
    ov::DxfSections sections = ov::readDxfSections(reader, report.notes, later);
    if (sections.sections.empty()) {
      report.error = "no sections: not a DXF file or an empty one";
      return;
    }
    ov::DxfLoader loader(db, report.notes);
    report.ok = loader.load(sections, report.error);
  } catch (const ov::DxfError& e) {
    report.error = e.message();
    report.errorLine = e.line();
  }
}

// The drawing read with its entities held as groups like every other
// section's, so each entity is made of its group; a drawing's read takes
// most of them straight from the file instead.
void readHeld(const std::string& text, AcDbDatabase& db, ov::DxfReadReport& report) {
  readSectionsFirst(text, db, report, {});
}

// The drawing read with the end of the entities searched for in the bytes
// before anything is loaded; a drawing's read loads the entities first and
// reads on from where they end. The objects are read later by both.
void readEntitiesEndFirst(const std::string& text, AcDbDatabase& db, ov::DxfReadReport& report) {
  readSectionsFirst(text, db, report, {"ENTITIES", "OBJECTS"});
}

std::vector<std::tuple<int, std::string, bool>> notesInOrder(const ov::DxfReadReport& report) {
  std::vector<std::tuple<int, std::string, bool>> out;
  for (const ov::DxfNote& n : report.notes.list()) out.emplace_back(n.line, n.text, n.repair);
  return out;
}

// The notes in an order of their own: held groups note their values' repairs
// before any object is made, entities read later as they come.
std::vector<std::tuple<int, std::string, bool>> sortedNotes(const ov::DxfReadReport& report) {
  std::vector<std::tuple<int, std::string, bool>> out = notesInOrder(report);
  std::sort(out.begin(), out.end());
  return out;
}

using ReadWay = void (*)(const std::string&, AcDbDatabase&, ov::DxfReadReport&);

// Each seed and its damaged copies read by the drawing's read (a) and by
// another way (b), each into a fresh database; check compares the two and
// says whether they were compared in full. Returns how many were.
template <class Check>
int compareReads(const std::vector<std::string>& seeds, std::uint32_t seedNo, ReadWay other, Check check) {
  int compared = 0;
  for (const std::string& seed : seeds) {
    std::vector<std::string> inputs = ov::test::dxfMutations(seed, 120, ++seedNo);
    inputs.push_back(seed);
    for (const std::string& input : inputs) {
      AcDbDatabase mine(false, true), theirs(false, true);
      ov::DxfReadReport a, b;
      ov::readDxfText(input, mine, a);
      other(input, theirs, b);
      ov::transcript().clear();
      if (a.ok != b.ok) {
        ADD_FAILURE() << a.error << " / " << b.error;
        continue;
      }
      if (check(a, b, mine, theirs)) ++compared;
    }
  }
  return compared;
}

// Entities as a survey and its surface leave them (points and faces with
// extended data) and in the forms other writers give them: paper space by
// group 67 alone, reactor groups, groups the class does not know, a marker
// out of its place, a group given twice.
std::string entitiesSeed() {
  return "  0\nSECTION\n  2\nENTITIES\n"
         "  0\nPOINT\n  5\n30\n330\n1F\n100\nAcDbEntity\n  8\nGELAENDE\n100\nAcDbPoint\n 10\n566.562\n"
         " 20\n745.782\n 30\n120.617\n1001\nDTM0001\n1071\n1\n1071\n1\n1070\n     0\n"
         "  0\n3DFACE\n  5\n31\n100\nAcDbEntity\n 67\n1\n  8\nTIN\n 62\n3\n100\nAcDbFace\n 10\n452.323\n"
         " 20\n0.237\n 30\n101.674\n 11\n189.983\n 21\n0.208\n 31\n104.477\n 12\n850.586\n 22\n0.064\n"
         " 32\n108.429\n 70\n2\n1001\nDTM0001\n1071\n10001\n1070\n     0\n1000\nedge\n1040\n2.5\n"
         "  0\nLINE\n  5\n32\n102\n{ACAD_REACTORS\n330\n31\n102\n}\n330\n1F\n100\nAcDbEntity\n  8\nWALL\n"
         "  6\nDASHED\n370\n25\n 48\n2.0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
         "  0\nPOINT\n  5\n33\n100\nAcDbPoint\n 10\n1\n 20\n2\n100\nAcDbEntity\n  8\nLATE\n 10\n3\n 20\n4\n"
         "999\na comment\n 77\n5\n1001\nACAD\n1002\n{\n1070\n1\n1002\n}\n"
         "  0\nTEXT\n  5\n34\n100\nAcDbEntity\n 67\n1\n  8\n0\n100\nAcDbText\n 10\n0\n 20\n0\n 40\n2.5\n"
         "  1\nH\xf6he\n 50\n30\n100\nAcDbText\n"
         "  0\nENDSEC\n  0\nEOF\n";
}

TEST(DxfFuzz, EntitiesReadStraightFromTheFileAreThoseTheirGroupsMake) {
  std::vector<std::string> all = seeds();
  all.push_back(entitiesSeed());
  const int compared = compareReads(all, 100, readHeld, [](auto& a, auto& b, auto& straight, auto& held) {
    if (!a.ok) {
      EXPECT_EQ(a.error, b.error);
      EXPECT_EQ(a.errorLine, b.errorLine);
      return false;
    }
    if (a.notes.suppressed() == 0 && b.notes.suppressed() == 0) {
      EXPECT_EQ(sortedNotes(a), sortedNotes(b));
    }
    EXPECT_EQ(a.notes.repairs(), b.notes.repairs());
    EXPECT_EQ(ov::writeDxfText(straight), ov::writeDxfText(held));
    return true;
  });
  EXPECT_GT(compared, 100);
}

// What follows the entities (objects, a section of another name, a
// section or file cut short) read after them gives the drawing, the notes
// in their order, the counts and the errors of a read that searched for
// the entities' end first.
TEST(DxfFuzz, SectionsAfterTheEntitiesReadOnFromWhereTheyEndAsIfFoundFirst) {
  std::vector<std::string> all = seeds();
  // A section after the entities, one the loader does not know, and a
  // value "ENDSEC" inside them.
  std::string extra = ov::writeDxfText(*ov::db::test::buildSampleDrawing().db);
  const std::size_t objects = extra.find("  0\nSECTION\n  2\nOBJECTS\n");
  if (objects != std::string::npos) {
    extra.insert(objects, "  0\nSECTION\n  2\nEXTRA\n  0\nTHING\n  1\nENDSEC\n  0\nENDSEC\n");
    const std::size_t entities = extra.find("  2\nENTITIES\n");
    if (entities != std::string::npos)
      extra.insert(entities + 13, "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nENDSEC\n");
  }
  all.push_back(extra);
  const int compared =
      compareReads(all, 300, readEntitiesEndFirst, [](auto& a, auto& b, auto& streamed, auto& first) {
        EXPECT_EQ(a.error, b.error);
        EXPECT_EQ(a.errorLine, b.errorLine);
        EXPECT_EQ(notesInOrder(a), notesInOrder(b));
        EXPECT_EQ(a.notes.suppressed(), b.notes.suppressed());
        EXPECT_EQ(a.notes.repairs(), b.notes.repairs());
        if (a.ok) {
          EXPECT_EQ(ov::writeDxfText(streamed), ov::writeDxfText(first));
        }
        return true;
      });
  EXPECT_GT(compared, 400);
}

}  // namespace

/*
 * Checks how a stream of DXF groups is cut into sections and object groups, on small texts written
 * inline. A DxfTagReader turns the text into tags and readDxfSections gathers them, both adding to
 * one DxfNotes that the tests inspect. Damaged structure must be repaired with a note, while
 * groups out of step must throw DxfError. A section named in the last argument of readDxfSections
 * is left unread until a DxfSectionGroups hands out its groups, and the tests hold this path to
 * the results of the direct one.
 */
#include "platform/cad/dxf/DxfSections.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cad/dxf/DxfTagReader.h"

namespace {

ov::DxfSections sectionsOf(const std::string& text, ov::DxfNotes& notes) {
  ov::DxfTagReader reader(text, notes);
  return ov::readDxfSections(reader, notes);
}

TEST(DxfSections, CutsSectionsIntoObjectGroupsAndHeaderVariables) {
  const std::string text =
      "999\ncomment\n"
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$EXTMIN\n 10\n0\n 20\n0\n 30\n0\n  "
      "0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n999\nnote\n  0\nPOINT\n  8\nA\n  0\nENDSEC\n"
      "  0\nEOF\n";
  ov::DxfNotes notes;
  const auto s = sectionsOf(text, notes);
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(s.sections.size(), 2u);
  const ov::DxfSection* header = s.find("HEADER");
  ASSERT_TRUE(header);
  ASSERT_EQ(header->groups.size(), 2u);
  EXPECT_EQ(header->groups[1].type(), "$EXTMIN");
  // Two tags, not four: the name is one, and codes 10, 20 and 30 are joined into a single point.
  EXPECT_EQ(header->groups[1].tags.size(), 2u);
  const ov::DxfSection* entities = s.find("ENTITIES");
  ASSERT_TRUE(entities);
  ASSERT_EQ(entities->groups.size(), 2u);
  // The LINE tag and its code 8: the 999 comment between the two objects is not kept as a tag.
  EXPECT_EQ(entities->groups[0].tags.size(), 2u);
  EXPECT_EQ(entities->groups[1].type(), "POINT");
  EXPECT_EQ(entities->groups[1].line(), 31);
}

TEST(DxfSections, RepairsBrokenStructureWithNotes) {
  struct Case {
    std::string text;
    const char* note;
    // Sections left after the repair: one without a name is dropped, while one that a new SECTION
    // or the end of the file cuts off is kept.
    std::size_t sections;
  } cases[] = {
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  0\nSECTION\n  2\nOBJECTS\n  0\nENDSEC\n  0\nEOF\n",
       "section ENTITIES ends without ENDSEC", 2},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", "section ENTITIES ends without ENDSEC", 1},
      {"  0\nLINE\n  8\n0\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", "outside any section", 1},
      {"  0\nSECTION\n  8\nX\n  0\nENDSEC\n  0\nEOF\n", "section without a name", 0},
      {"  0\nSECTION\n  2\nENTITIES\n  8\nX\n  0\nENDSEC\n  0\nEOF\n", "before the first object", 1},
      {"  0\nENDSEC\n  0\nEOF\n", "ENDSEC without a section", 0},
  };
  for (const Case& c : cases) {
    ov::DxfNotes notes;
    const auto s = sectionsOf(c.text, notes);
    EXPECT_TRUE(notes.contains(c.note)) << c.note;
    EXPECT_EQ(s.sections.size(), c.sections) << c.note;
  }
}

// A section read later hands out the groups, and gives the notes, that
// reading it at once gives: damaged structure around and inside it, values
// that need repairs, a file cut short, and sections after it.
TEST(DxfSections, SectionsReadLaterGiveTheSameGroupsAndNotes) {
  const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string texts[] = {
      entities +
          "  0\nLINE\n  8\n0\n 10\n1.5\n 20\n2\n 30\n3\n999\nnote\n  0\nPOINT\n 10\nx\n 20\n1\n"
          "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n  0\nENDSEC\n  0\nEOF\n",
      entities + "  8\nX\n 62\nseven\n  0\nCIRCLE\n 40\n2\n 10\n1\n  0\nENDSEC\n  0\nEOF\n",
      entities + "  0\nLINE\n 10\n1\n  0\nSECTION\n  2\nOBJECTS\n  0\nENDSEC\n  0\nEOF\n",
      entities + "  0\nLINE\n 10\n1\n 20\n2\n",
      entities + "  0\nLINE\n  8\n0\n 62\n",
      entities + "  0\nENDSEC\n  0\nEOF\n",
      entities + "  0\nTEXT\n  1\nA\n  0\nEOF\n",
      // Section names as texts and comments, ends in other forms.
      entities + "  0\nTEXT\n  1\nENDSEC\n999\nEOF\n  3\n SECTION \n  0\nTEXT\n  1\nSECTIONS\n" +
          "0\r\n ENDSEC \r\n  0\nSECTION\n  2\nOBJECTS\n  0\nENDSEC\n  0\nEOF\n",
      entities + "  0\nLINE\n+0\nENDSEC\n  0\nEOF\n",
      entities + "  0\nLINE\n  8\nSEC\n  0\nEOF",
  };
  // Notes are compared in sorted order, since those of a section read later can be added after the
  // notes of the sections that follow it in the file.
  const auto sorted = [](const ov::DxfNotes& notes) {
    std::vector<std::string> out;
    for (const ov::DxfNote& n : notes.list()) out.push_back(ov::DxfNotes::format(n));
    std::sort(out.begin(), out.end());
    return out;
  };
  for (const std::string& text : texts) {
    ov::DxfNotes atOnce;
    const ov::DxfSections held = sectionsOf(text, atOnce);
    ov::DxfNotes later;
    ov::DxfTagReader reader(text, later);
    const ov::DxfSections passed = ov::readDxfSections(reader, later, {"ENTITIES"});
    ASSERT_EQ(passed.sections.size(), held.sections.size()) << text;
    const ov::DxfSection* section = passed.find("ENTITIES");
    ASSERT_TRUE(section && section->later) << text;
    EXPECT_TRUE(section->groups.empty());
    const std::vector<ov::DxfTagGroup>& expected = held.find("ENTITIES")->groups;
    // Takes later too, so repairs inside ENTITIES are noted as the groups are pulled; the notes
    // are complete only once next() has returned null.
    ov::DxfSectionGroups groups(passed, *section, later);
    std::size_t count = 0;
    while (const ov::DxfTagGroup* g = groups.next()) {
      // Stops a surplus group before it indexes past expected; the count after the loop catches a
      // missing one.
      ASSERT_LT(count, expected.size()) << text;
      const ov::DxfTagGroup& want = expected[count++];
      ASSERT_EQ(g->tags.size(), want.tags.size()) << text;
      for (std::size_t i = 0; i < want.tags.size(); ++i) {
        EXPECT_TRUE(g->tags[i].sameValue(want.tags[i]))
            << g->tags[i].toString() << " " << want.tags[i].toString();
        EXPECT_EQ(g->tags[i].line, want.tags[i].line);
      }
    }
    EXPECT_EQ(count, expected.size()) << text;
    EXPECT_EQ(sorted(later), sorted(atOnce)) << text;
    if (const ov::DxfSection* objects = passed.find("OBJECTS")) {
      EXPECT_EQ(objects->groups.size(), held.find("OBJECTS")->groups.size());
    }
  }
}

// Groups out of step (a value missing) make an end of section where a code
// belongs: read at once or later, reading fails at that line.
TEST(DxfSections, SectionsReadLaterFailWhereTheGroupsGoOutOfStep) {
  const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string texts[] = {
      entities + "  0\nLINE\n 10\n0\n 20\n  0\nENDSEC\n  0\nEOF\n",
      entities + "  0\nLINE\n  8\n0\nENDSEC\n  0\n  0\nEOF\n",
  };
  const auto failure = [](const std::string& text, const std::vector<std::string>& later) {
    ov::DxfNotes notes;
    ov::DxfTagReader reader(text, notes);
    try {
      const ov::DxfSections s = ov::readDxfSections(reader, notes, later);
      if (const ov::DxfSection* section = s.find("ENTITIES"); section && section->later) {
        ov::DxfSectionGroups groups(s, *section, notes);
        // The groups must be drained, because an error inside a section read later may not surface
        // until next() reaches its line.
        while (groups.next()) {
        }
      }
    } catch (const ov::DxfError& e) {
      return std::to_string(e.line()) + " " + e.message();
    }
    return std::string("read");
  };
  for (const std::string& text : texts) {
    const std::string atOnce = failure(text, {});
    // Without this check, two readings that both succeed would also compare equal.
    EXPECT_NE(atOnce, "read") << text;
    EXPECT_EQ(failure(text, {"ENTITIES"}), atOnce) << text;
  }
}

}  // namespace

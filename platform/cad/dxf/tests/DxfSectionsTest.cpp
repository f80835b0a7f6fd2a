#include "platform/cad/dxf/DxfSections.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(header->groups[1].tags.size(), 2u);
  const ov::DxfSection* entities = s.find("ENTITIES");
  ASSERT_TRUE(entities);
  ASSERT_EQ(entities->groups.size(), 2u);
  EXPECT_EQ(entities->groups[0].tags.size(), 2u);
  EXPECT_EQ(entities->groups[1].type(), "POINT");
  EXPECT_EQ(entities->groups[1].line(), 31);
}

TEST(DxfSections, RepairsBrokenStructureWithNotes) {
  struct Case {
    std::string text;
    const char* note;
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

}  // namespace

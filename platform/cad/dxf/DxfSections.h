// The second layer of DXF reading: the group stream cut into sections and,
// inside each section, into tag groups, one per object (each beginning with
// its "0 TYPE" group), or one per variable in the HEADER section (each
// beginning with its "9 $NAME" group). Comments (999) are dropped. A section
// without its ENDSEC, groups outside any section and a section without a
// name are repaired and noted.
//
// Sections named to be read later (a drawing's entities and objects:
// hundreds of thousands of groups) are only passed over; their groups are
// read one at a time when the loader comes to them (DxfSectionGroups), so
// that they are never all held at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dxf/DxfError.h"
#include "platform/cad/dxf/DxfTag.h"
#include "platform/cad/dxf/DxfTagReader.h"

namespace ov {

struct DxfTagGroup {
  std::vector<DxfTag> tags;  // tags[0] is the "0 TYPE" (or "9 $NAME") group
  const std::string& type() const { return tags.front().text; }
  int line() const { return tags.front().line; }
};

struct DxfSection {
  std::string name;  // HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, ...
  int line = 0;
  std::vector<DxfTagGroup> groups;  // empty when the section is read later
  // A section read later: where its first group begins and where its
  // groups end in the bytes (kOpenEnd while that is not known yet).
  bool later = false;
  DxfTagReader::Mark start;
  std::size_t end = 0;
  static constexpr std::size_t kOpenEnd = static_cast<std::size_t>(-1);
};

struct DxfSections {
  std::vector<DxfSection> sections;
  std::string_view bytes;       // what was read (sections read later read it again)
  DxfTagReader::Passed passed;  // the reader's, told again by the readers of later sections
  // The reading stopped at the start of the first section read later
  // (its end kOpenEnd): the sections after it are not read yet.
  bool paused = false;
  // The first section of that name, or nullptr.
  const DxfSection* find(const std::string& name) const;
};

// Reads every section of the stream; the sections named in later are only
// passed over. Throws DxfError when the stream does. With pause, it stops
// at the start of the first section of the name later names first instead
// (see paused): the reader that reads that section's groups finds its end
// as it reads them, so the bytes are not searched for it first.
DxfSections readDxfSections(DxfTagReader& reader, DxfNotes& notes, const std::vector<std::string>& later = {},
                            bool pause = false);
// Reads the rest of paused sections: from where the reader stands, which
// is either where the reading paused (the paused section's end is then
// searched for) or, moved there with seek(), the group that ends it.
void resumeDxfSections(DxfTagReader& reader, DxfNotes& notes, DxfSections& sections,
                       const std::vector<std::string>& later);

// The groups of a section, one at a time: those of a section read later
// from its bytes, with the notes their values and places give; those of
// the others as they are held.
class DxfSectionGroups {
 public:
  // sections (and the bytes they were read from) must outlive this.
  DxfSectionGroups(const DxfSections& sections, const DxfSection& section, DxfNotes& notes);
  // The next group; false after the last. A group handed out stays valid
  // until the next call.
  const DxfTagGroup* next();

  // The groups of a section read later one at a time, for a reader that
  // takes them straight into an object instead of into a group: the same
  // groups with the same notes as next() gives. startObject() hands out the
  // next object's "0 TYPE" group (null after the last object), then either
  // restOfObject() the whole group as next() does, or nextOfObject() each
  // group after it in turn (null at the object's end). A group handed out
  // stays valid until the next call, and may be taken apart: it is not
  // read again.
  bool streamed() const { return section_.later; }
  DxfTag* startObject();
  DxfTag* nextOfObject();
  const DxfTagGroup* restOfObject();
  // For a section whose end was not known (kOpenEnd): once the groups are
  // all handed out, where the group that ends the section (0 ENDSEC,
  // SECTION or EOF) begins and the line before it; false when the bytes
  // ended first.
  bool boundary(std::size_t& pos, int& line) const;

 private:
  // In a section of open end: true (the boundary kept) when tag_ ends it.
  bool endsOpenSection();

  const DxfSection& section_;
  DxfNotes& notes_;
  std::size_t index_ = 0;  // of the next group held
  DxfTagReader reader_;
  DxfTagGroup group_;
  DxfTag tag_;
  bool haveTag_ = false;   // tag_ begins the next group
  bool inObject_ = false;  // groups of the object startObject() began follow
  bool open_ = false;      // the section's end is found by reading up to it
  bool ended_ = false;     // the group that ends it was met
  std::size_t boundaryPos_ = 0;
  int boundaryLine_ = 0;
};

}  // namespace ov

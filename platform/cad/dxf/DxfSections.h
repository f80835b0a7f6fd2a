// The second layer of DXF reading: the group stream cut into sections and,
// inside each section, into tag groups, one per object (each beginning with
// its "0 TYPE" group), or one per variable in the HEADER section (each
// beginning with its "9 $NAME" group). Comments (999) are dropped. A section
// without its ENDSEC, groups outside any section and a section without a
// name are repaired and noted.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/dxf/DxfError.h"
#include "platform/cad/dxf/DxfTag.h"

namespace ov {

class DxfTagReader;

struct DxfTagGroup {
  std::vector<DxfTag> tags;  // tags[0] is the "0 TYPE" (or "9 $NAME") group
  const std::string& type() const { return tags.front().text; }
  int line() const { return tags.front().line; }
};

struct DxfSection {
  std::string name;  // HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, ...
  int line = 0;
  std::vector<DxfTagGroup> groups;
};

struct DxfSections {
  std::vector<DxfSection> sections;
  // The first section of that name, or nullptr.
  const DxfSection* find(const std::string& name) const;
};

// Reads every section of the stream. Throws DxfError when the stream does.
DxfSections readDxfSections(DxfTagReader& reader, DxfNotes& notes);

}  // namespace ov

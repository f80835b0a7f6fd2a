#include "platform/cad/dxf/DxfSections.h"

#include <iterator>

#include "platform/cad/dxf/DxfTagReader.h"

namespace ov {

const DxfSection* DxfSections::find(const std::string& name) const {
  for (const DxfSection& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

bool isStructure(const DxfTag& t, const char* name) { return t.code == 0 && t.text == name; }

}  // namespace

DxfSections readDxfSections(DxfTagReader& reader, DxfNotes& notes) {
  DxfSections result;
  DxfSection* section = nullptr;
  bool header = false;
  int strayLine = 0;  // first line of groups outside any section, noted once per run
  DxfTag tag;
  // The tags of the group being read gather here and move into the group
  // once it is complete, in one allocation of the right size: a big drawing
  // has a group per entity, and growing each one tag by tag costs more than
  // reading the file.
  std::vector<DxfTag> pending;
  auto closeGroup = [&]() {
    if (pending.empty()) return;
    std::vector<DxfTag>& tags = section->groups.back().tags;
    tags.reserve(pending.size());
    std::move(pending.begin(), pending.end(), std::back_inserter(tags));
    pending.clear();
  };
  auto noteStray = [&]() {
    if (strayLine) notes.add(strayLine, "groups outside any section skipped");
    strayLine = 0;
  };
  while (reader.next(tag)) {
    if (tag.code == 999) continue;
    if (isStructure(tag, "EOF")) break;
    if (isStructure(tag, "SECTION")) {
      if (section) closeGroup();
      noteStray();
      if (section) notes.add(tag.line, "section " + section->name + " ends without ENDSEC");
      DxfSection& s = result.sections.emplace_back();
      s.line = tag.line;
      DxfTag name;
      if (reader.next(name) && name.code == 2) {
        s.name = name.text;
      } else {
        notes.add(tag.line, "section without a name skipped");
        s.name = "";
        if (name.code != 2 && name.line > tag.line) reader.pushBack(std::move(name));
      }
      section = &s;
      header = s.name == "HEADER";
      continue;
    }
    if (isStructure(tag, "ENDSEC")) {
      if (section) closeGroup();
      if (!section) notes.add(tag.line, "ENDSEC without a section");
      section = nullptr;
      continue;
    }
    if (!section) {
      if (!strayLine) strayLine = tag.line;
      continue;
    }
    const bool starts = header ? tag.code == 9 : tag.code == 0;
    if (!starts && section->groups.empty()) {
      notes.add(tag.line, "group " + std::to_string(tag.code) + " before the first object of section " +
                              section->name + " skipped");
      continue;
    }
    if (starts) {
      closeGroup();
      section->groups.emplace_back();
    }
    pending.push_back(std::move(tag));
    tag = DxfTag();
  }
  if (section) closeGroup();
  noteStray();
  if (section) notes.add(0, "section " + section->name + " ends without ENDSEC");
  // Sections with unusable names are dropped after their groups were consumed.
  std::erase_if(result.sections, [](const DxfSection& s) { return s.name.empty(); });
  return result;
}

}  // namespace ov

#include "platform/cad/dxf/DxfSections.h"

#include <algorithm>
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

void noteBeforeFirstObject(DxfNotes& notes, const DxfTag& tag, const std::string& section) {
  notes.add(tag.line, "group " + std::to_string(tag.code) + " before the first object of section " + section +
                          " skipped");
}

}  // namespace

namespace {

// Reads sections into result from where the reader stands. section is the
// section the reader is in (null: outside any), whose groups so far are
// complete. Returns early, result.paused, at the start of a section named
// in later when pause is set.
void readSections(DxfTagReader& reader, DxfNotes& notes, const std::vector<std::string>& later, bool pause,
                  DxfSections& result, DxfSection* section) {
  bool header = section && section->name == "HEADER";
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
  // A section read later ends where the group that ends it begins.
  auto endLater = [&]() {
    if (!section || !section->later) return;
    section->end = reader.lastGroupStart();
    reader.keepPassed(false);
  };
  auto noteStray = [&]() {
    if (strayLine) notes.add(strayLine, "groups outside any section skipped");
    strayLine = 0;
  };
  const auto nextTag = [&]() {
    return section && section->later ? reader.nextSectionBoundary(tag) : reader.next(tag);
  };
  while (nextTag()) {
    if (tag.code == 999) continue;
    if (isStructure(tag, "EOF")) {
      endLater();
      break;
    }
    if (isStructure(tag, "SECTION")) {
      endLater();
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
      if (std::find(later.begin(), later.end(), s.name) != later.end()) {
        s.later = true;
        s.start = reader.mark();
        // Its pages stay for the reader that reads it again (held once
        // instead of read from the file twice).
        reader.keepPassed(true);
        if (pause && !result.paused && s.name == later.front()) {
          s.end = DxfSection::kOpenEnd;
          result.paused = true;
          return;
        }
      }
      continue;
    }
    if (isStructure(tag, "ENDSEC")) {
      endLater();
      if (section) closeGroup();
      if (!section) notes.add(tag.line, "ENDSEC without a section");
      section = nullptr;
      continue;
    }
    if (!section) {
      if (!strayLine) strayLine = tag.line;
      continue;
    }
    if (section->later) continue;
    const bool starts = header ? tag.code == 9 : tag.code == 0;
    if (!starts && section->groups.empty()) {
      noteBeforeFirstObject(notes, tag, section->name);
      continue;
    }
    if (starts) {
      closeGroup();
      section->groups.emplace_back();
    }
    pending.push_back(std::move(tag));
    tag = DxfTag();
  }
  endLater();
  if (section) closeGroup();
  noteStray();
  if (section) notes.add(0, "section " + section->name + " ends without ENDSEC");
  // Sections with unusable names are dropped after their groups were consumed.
  std::erase_if(result.sections, [](const DxfSection& s) { return s.name.empty(); });
}

}  // namespace

DxfSections readDxfSections(DxfTagReader& reader, DxfNotes& notes, const std::vector<std::string>& later,
                            bool pause) {
  DxfSections result;
  result.bytes = reader.bytes();
  result.passed = reader.passed();
  readSections(reader, notes, later, pause, result, nullptr);
  return result;
}

void resumeDxfSections(DxfTagReader& reader, DxfNotes& notes, DxfSections& sections,
                       const std::vector<std::string>& later) {
  if (!sections.paused) return;
  sections.paused = false;
  readSections(reader, notes, later, false, sections, &sections.sections.back());
}

DxfSectionGroups::DxfSectionGroups(const DxfSections& sections, const DxfSection& section, DxfNotes& notes)
    : section_(section),
      notes_(notes),
      reader_(section.later ? sections.bytes : std::string_view(), notes, section.start,
              section.later && section.end != DxfSection::kOpenEnd ? section.end : sections.bytes.size()),
      open_(section.later && section.end == DxfSection::kOpenEnd) {
  if (section.later && sections.passed) reader_.setPassed(sections.passed);
}

const DxfTagGroup* DxfSectionGroups::next() {
  if (!section_.later) return index_ < section_.groups.size() ? &section_.groups[index_++] : nullptr;
  return startObject() ? restOfObject() : nullptr;
}

bool DxfSectionGroups::boundary(std::size_t& pos, int& line) const {
  if (!ended_) return false;
  pos = boundaryPos_;
  line = boundaryLine_;
  return true;
}

// The names that end a section are those a reader of the whole stream
// stops at: found here by reading every group, they are the same groups
// that a search for them would find.
bool DxfSectionGroups::endsOpenSection() {
  if (!open_ || tag_.code != 0) return false;
  if (tag_.text != "ENDSEC" && tag_.text != "SECTION" && tag_.text != "EOF") return false;
  ended_ = true;
  boundaryPos_ = reader_.lastGroupStart();
  boundaryLine_ = tag_.line - 1;
  return true;
}

// The section's groups hold no SECTION, ENDSEC or EOF (its end was found
// before them, or ends them when open), so every other group 0 begins an
// object.
DxfTag* DxfSectionGroups::startObject() {
  while (inObject_) nextOfObject();  // what the caller left of the object before
  if (ended_) return nullptr;
  while (haveTag_ || reader_.next(tag_)) {
    haveTag_ = false;
    if (tag_.code == 999) continue;
    if (tag_.code != 0) {
      noteBeforeFirstObject(notes_, tag_, section_.name);
      continue;
    }
    if (endsOpenSection()) return nullptr;
    inObject_ = true;
    return &tag_;
  }
  return nullptr;
}

DxfTag* DxfSectionGroups::nextOfObject() {
  while (inObject_ && reader_.next(tag_)) {
    if (tag_.code == 999) continue;
    if (tag_.code == 0) {
      haveTag_ = true;
      inObject_ = false;
      return nullptr;
    }
    return &tag_;
  }
  inObject_ = false;
  return nullptr;
}

const DxfTagGroup* DxfSectionGroups::restOfObject() {
  group_.tags.clear();
  group_.tags.push_back(std::move(tag_));
  while (DxfTag* tag = nextOfObject()) group_.tags.push_back(std::move(*tag));
  return &group_;
}

}  // namespace ov

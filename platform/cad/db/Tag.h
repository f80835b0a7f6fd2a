// Tags: one group code with its value, the unit of entity lists, extended
// data, Xrecord data and drawing files alike. A TagList is what the
// per-class group-code tables (FieldTable.h) produce and consume; the
// entity-list functions turn tags into result buffers and back, the DXF
// reader and writer turn them into file lines.
//
// Values are held in the units of the target they were made for (see
// FieldTable.h: angles are radians in entity lists and degrees in files);
// references to objects are ids in both (entity names in lists, handles in
// files, converted only where the bytes are formatted).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

struct resbuf;

namespace ov::db {

enum class TagKind : std::uint8_t {
  None,  // markers without value (-3 extended-data start)
  String,
  Real,
  Int16,
  Int32,
  Int64,
  Point3d,  // x y z
  Point2d,  // x y (files write no z line)
  Ref,      // an object reference (id)
  Handle,   // a handle given as such (5, 105, 320-329, 1005: text in lists)
  Binary,   // bytes in text
};

// The natural kind of a group code's value (from the host's code ranges).
TagKind tagKindForCode(int code);

struct Tag {
  short code = 0;
  TagKind kind = TagKind::None;
  std::string text;            // String, Binary
  double x = 0, y = 0, z = 0;  // Real (x), points
  std::int64_t n = 0;          // integers, Handle
  AcDbObjectId id;             // Ref

  static Tag marker(int code);
  static Tag string(int code, std::string value);
  static Tag real(int code, double value);
  static Tag int16(int code, int value);
  static Tag int32(int code, std::int32_t value);
  static Tag int64(int code, std::int64_t value);
  static Tag point(int code, const AcGePoint3d& p);
  static Tag point2d(int code, double x, double y);
  static Tag ref(int code, AcDbObjectId id);
  static Tag handle(int code, std::uint64_t value);
  static Tag binary(int code, std::string bytes);

  bool isNumber() const { return kind == TagKind::Real || isInteger(); }
  bool isInteger() const {
    return kind == TagKind::Int16 || kind == TagKind::Int32 || kind == TagKind::Int64;
  }
  bool isPoint() const { return kind == TagKind::Point3d || kind == TagKind::Point2d; }
  double asReal() const { return kind == TagKind::Real ? x : static_cast<double>(n); }
  AcGePoint3d asPoint() const { return {x, y, kind == TagKind::Point2d ? 0.0 : z}; }

  // Exact equality of code, kind and value.
  bool operator==(const Tag& other) const;
  bool operator!=(const Tag& other) const { return !(*this == other); }
};

using TagList = std::vector<Tag>;

// A tag's value where it stands, its text not copied: the packed extended
// data of an object hands its items over as result buffers through this,
// without making a tag of each.
struct TagView {
  short code = 0;
  TagKind kind = TagKind::None;
  std::string_view text;       // String, Binary
  double x = 0, y = 0, z = 0;  // Real (x), points
  std::int64_t n = 0;          // integers, Handle
  AcDbObjectId id;             // Ref
};

// The view's tag, written over t (whose text keeps its block).
void tagFromView(const TagView& view, Tag& t);

// A tag list for one call's work that keeps its block from call to call on
// this thread: a list of a few dozen tags made anew per call sends the
// allocator through its free lists each time. Once the thread's kept list is
// gone (a static's destructor at program end may still read extended data)
// or while an outer call holds it, the scratch list is one of its own.
class ScratchTagList {
 public:
  ScratchTagList();
  ~ScratchTagList();
  ScratchTagList(const ScratchTagList&) = delete;
  ScratchTagList& operator=(const ScratchTagList&) = delete;
  TagList& operator*() { return kept_ ? *kept_ : own_; }
  TagList* operator->() { return &**this; }

 private:
  TagList* kept_ = nullptr;
  TagList own_;
};

// Groups kept as read (see TableBuilder::keepUnknown) where few objects have
// any: one word while there are none, where a list takes three. Symbol
// table records come by the hundred thousand (an application registered per
// object), and almost none of them keeps a group.
class KeptTags {
 public:
  KeptTags() = default;
  KeptTags(const KeptTags& other) { *this = other; }
  KeptTags& operator=(const KeptTags& other) {
    if (this != &other) tags_ = other.tags_ ? std::make_unique<TagList>(*other.tags_) : nullptr;
    return *this;
  }
  KeptTags(KeptTags&&) noexcept = default;
  KeptTags& operator=(KeptTags&&) noexcept = default;

  const TagList& tags() const {
    static const TagList kNone;
    return tags_ ? *tags_ : kNone;
  }
  // The list to change, made empty when there is none yet.
  TagList& toChange() {
    if (!tags_) tags_ = std::make_unique<TagList>();
    return *tags_;
  }
  // The list when there is one, else null.
  TagList* held() { return tags_.get(); }
  void clear() { tags_.reset(); }

 private:
  std::unique_ptr<TagList> tags_;
};

// Readable form "(code . value)" of a tag or list, for messages and tests.
std::string toString(const Tag& tag);
std::string toString(const TagList& tags);

// Result buffers and tags. Entity-name buffers (-1, -2, 330-369, 390-399
// ...) become Ref tags through the entity-name table of the databases; a
// name that names nothing becomes a null Ref. RT* codes map to the group
// code of their kind are not converted: only group codes are.
TagList tagsFromResbuf(const resbuf* rb);
// One buffer's tag, written over t (whose text keeps its block).
void tagFromResbuf(const resbuf* rb, Tag& t);
// The same as a view of the buffer: its text (or bytes) where they stand,
// valid while the buffer is.
TagView tagViewOfResbuf(const resbuf* rb);
resbuf* tagsToResbuf(const TagList& tags);
resbuf* tagToResbuf(const Tag& tag);
resbuf* tagToResbuf(const TagView& tag);

}  // namespace ov::db

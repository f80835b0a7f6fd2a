/*
 * Carries group-code values between three forms: Tag, which owns its text, TagView, which only
 * points at it, and the host's resbuf chains. Reading goes from a buffer to a view and from there
 * into a tag, so the decoding of the buffer's union is written once; writing goes from tag to view
 * to a new buffer in the same way. The group code decides which member of the union is used, in
 * both directions, while the tag's kind says which of its own fields holds the value. A per-thread
 * scratch list at the end lets repeated calls reuse one block of memory.
 */
#include "platform/cad/db/Tag.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/EntityName.h"

namespace ov::db {

// Never yields Point2d: a buffer's point has three coordinates, so a flat point arises only from
// Tag::point2d. Sent through a buffer, such a tag comes back as Point3d with z 0.
TagKind tagKindForCode(int code) {
  switch (rbValueKind(code)) {
    case RbValue::None:
      return TagKind::None;
    case RbValue::Real:
      return TagKind::Real;
    case RbValue::Point:
      return TagKind::Point3d;
    case RbValue::Short:
      return TagKind::Int16;
    case RbValue::Long:
      return TagKind::Int32;
    case RbValue::Int64:
      return TagKind::Int64;
    case RbValue::String:
      return TagKind::String;
    case RbValue::Name:
      return TagKind::Ref;
    case RbValue::Binary:
      return TagKind::Binary;
    case RbValue::Handle:
      return TagKind::Handle;
  }
  return TagKind::None;
}

// The other factories start here, so the code is narrowed to short in one place and the fields a
// kind does not use keep their zero defaults.
Tag Tag::marker(int code) {
  Tag t;
  t.code = static_cast<short>(code);
  return t;
}

Tag Tag::string(int code, std::string value) {
  Tag t = marker(code);
  t.kind = TagKind::String;
  t.text = std::move(value);
  return t;
}

Tag Tag::real(int code, double value) {
  Tag t = marker(code);
  t.kind = TagKind::Real;
  t.x = value;
  return t;
}

Tag Tag::int16(int code, int value) {
  Tag t = marker(code);
  t.kind = TagKind::Int16;
  // Narrowed before it is widened into n, so that n holds what a 16-bit group can carry: 40000
  // becomes -25536.
  t.n = static_cast<short>(value);
  return t;
}

Tag Tag::int32(int code, std::int32_t value) {
  Tag t = marker(code);
  t.kind = TagKind::Int32;
  t.n = value;
  return t;
}

Tag Tag::int64(int code, std::int64_t value) {
  Tag t = marker(code);
  t.kind = TagKind::Int64;
  t.n = value;
  return t;
}

Tag Tag::point(int code, const AcGePoint3d& p) {
  Tag t = marker(code);
  t.kind = TagKind::Point3d;
  t.x = p.x;
  t.y = p.y;
  t.z = p.z;
  return t;
}

Tag Tag::point2d(int code, double x, double y) {
  Tag t = marker(code);
  t.kind = TagKind::Point2d;
  t.x = x;
  t.y = y;
  return t;
}

Tag Tag::ref(int code, AcDbObjectId id) {
  Tag t = marker(code);
  t.kind = TagKind::Ref;
  t.id = id;
  return t;
}

Tag Tag::handle(int code, std::uint64_t value) {
  Tag t = marker(code);
  t.kind = TagKind::Handle;
  // The 64 bits are kept as they are. A handle with its top bit set looks negative in n, and
  // readers cast it back to unsigned before using it.
  t.n = static_cast<std::int64_t>(value);
  return t;
}

Tag Tag::binary(int code, std::string bytes) {
  Tag t = marker(code);
  t.kind = TagKind::Binary;
  t.text = std::move(bytes);
  return t;
}

bool Tag::operator==(const Tag& o) const {
  // Kinds must match as well as values: an Int16 of 5 and an Int32 of 5 under the same code are
  // different tags. After this, only the fields that the kind uses are compared.
  if (code != o.code || kind != o.kind) return false;
  switch (kind) {
    case TagKind::None:
      return true;
    case TagKind::String:
    case TagKind::Binary:
      return text == o.text;
    case TagKind::Real:
      // Exact comparison without a tolerance; a NaN is unequal even to itself.
      return x == o.x;
    case TagKind::Int16:
    case TagKind::Int32:
    case TagKind::Int64:
    case TagKind::Handle:
      return n == o.n;
    case TagKind::Point3d:
      return x == o.x && y == o.y && z == o.z;
    case TagKind::Point2d:
      return x == o.x && y == o.y;
    case TagKind::Ref:
      return id == o.id;
  }
  return false;
}

std::string toString(const Tag& t) {
  // Large enough for the longest case, a 3D point: three numbers of at most 24 characters with a
  // space before each take 75 characters and the closing NUL.
  char buf[160];
  std::string out = "(" + std::to_string(t.code);
  switch (t.kind) {
    case TagKind::None:
      break;
    case TagKind::String:
      out += " . \"" + t.text + "\"";
      break;
    case TagKind::Binary:
      out += " . <" + std::to_string(t.text.size()) + " bytes>";
      break;
    case TagKind::Real:
      // Seventeen significant digits are enough to tell any two doubles apart, so tags that
      // compare unequal do not print alike through rounding. A plain value stays short: code 40
      // with 2.5 gives (40 . 2.5).
      std::snprintf(buf, sizeof buf, " . %.17g", t.x);
      out += buf;
      break;
    case TagKind::Int16:
    case TagKind::Int32:
    case TagKind::Int64:
      out += " . " + std::to_string(t.n);
      break;
    case TagKind::Handle:
      out += " . \"" + AcDbHandle(static_cast<std::uint64_t>(t.n)).text() + "\"";
      break;
    case TagKind::Point3d:
      std::snprintf(buf, sizeof buf, " %.17g %.17g %.17g", t.x, t.y, t.z);
      out += buf;
      break;
    case TagKind::Point2d:
      std::snprintf(buf, sizeof buf, " %.17g %.17g", t.x, t.y);
      out += buf;
      break;
    case TagKind::Ref:
      out += " . <" + (t.id.isNull() ? std::string("null") : t.id.handle().text()) + ">";
      break;
  }
  return out + ")";
}

std::string toString(const TagList& tags) {
  std::string out = "(";
  for (const Tag& t : tags) {
    // A size above 1 means that something follows the opening parenthesis, so the space falls only
    // between tags. An empty list prints as ().
    if (out.size() > 1) out += ' ';
    out += toString(t);
  }
  return out + ")";
}

// Here rb must not be null. The kind follows from the group code alone, as in tagKindForCode, and
// the two switches have to stay in step.
TagView tagViewOfResbuf(const resbuf* rb) {
  // Group 0 travels as RTDXF0 in built lists (0 would end them).
  const int code = rb->restype == RTDXF0 ? 0 : rb->restype;
  const auto& v = rb->resval;
  TagView t;
  t.code = static_cast<short>(code);
  switch (rbValueKind(code)) {
    case RbValue::None:
      break;
    case RbValue::Real:
      t.kind = TagKind::Real;
      t.x = v.rreal;
      break;
    case RbValue::Point:
      t.kind = TagKind::Point3d;
      t.x = v.rpoint[0];
      t.y = v.rpoint[1];
      t.z = v.rpoint[2];
      break;
    case RbValue::Short:
      t.kind = TagKind::Int16;
      t.n = static_cast<short>(v.rint);
      break;
    case RbValue::Long:
      t.kind = TagKind::Int32;
      t.n = v.rlong;
      break;
    case RbValue::Int64:
      t.kind = TagKind::Int64;
      t.n = v.mnLong;
      break;
    case RbValue::String:
      t.kind = TagKind::String;
      // A null string leaves the view's text empty, since a string_view must not be built from a
      // null pointer.
      if (v.rstring) t.text = v.rstring;
      break;
    case RbValue::Name:
      t.kind = TagKind::Ref;
      t.id = nameToId(v.rlname);
      break;
    case RbValue::Binary: {
      // A negative length or a missing buffer counts as no bytes, which also keeps the cast to
      // size_t below from turning a negative length into a huge one.
      const int len = v.rbinary.clen > 0 && v.rbinary.buf ? v.rbinary.clen : 0;
      t.kind = TagKind::Binary;
      if (len > 0) t.text = std::string_view(v.rbinary.buf, static_cast<std::size_t>(len));
      break;
    }
    case RbValue::Handle:
      t.kind = TagKind::Handle;
      t.n = static_cast<std::int64_t>(AcDbHandle(v.rstring ? v.rstring : "").value());
      break;
  }
  return t;
}

// Every field is written, including those the kind does not use, so nothing of the tag's former
// value survives when t is reused.
void tagFromView(const TagView& view, Tag& t) {
  t.code = view.code;
  t.kind = view.kind;
  t.text.assign(view.text);
  t.x = view.x;
  t.y = view.y;
  t.z = view.z;
  t.n = view.n;
  t.id = view.id;
}

void tagFromResbuf(const resbuf* rb, Tag& t) { tagFromView(tagViewOfResbuf(rb), t); }

TagList tagsFromResbuf(const resbuf* rb) {
  // Sized once: grown tag by tag, an entity list of twenty groups would
  // take six blocks, the last of them a third unused.
  std::size_t count = 0;
  // Walks with its own pointer, because rb itself is still needed at the head of the chain for the
  // filling loop. A null rb gives an empty list.
  for (const resbuf* at = rb; at; at = at->rbnext) ++count;
  TagList tags;
  tags.reserve(count);
  // Filled where they stand: an entity list's tags are made by the million.
  for (; rb; rb = rb->rbnext) tagFromResbuf(rb, tags.emplace_back());
  return tags;
}

// The view borrows the text of t, which outlives the call, so the text is copied only once, into
// the buffer.
resbuf* tagToResbuf(const Tag& t) {
  TagView view;
  view.code = t.code;
  view.kind = t.kind;
  view.text = t.text;
  view.x = t.x;
  view.y = t.y;
  view.z = t.z;
  view.n = t.n;
  view.id = t.id;
  return tagToResbuf(view);
}

resbuf* tagToResbuf(const TagView& t) {
  resbuf* rb = acutNewRb(t.code);
  if (!rb) return nullptr;
  auto& v = rb->resval;
  // A buffer's text ends at its first NUL byte, as the C string would.
  const auto cText = [](std::string_view text) {
    // When there is no NUL, find returns npos, the largest size_t, and min picks the full size.
    // For "ab", a NUL and "c" it picks 2.
    return ov::rbNewText(text.data(), std::min(text.size(), text.find('\0')));
  };
  // The switch is on the code, not on the tag's kind, because readers of the buffer choose the
  // union member by the code. Where the two disagree, the value is converted below.
  switch (rbValueKind(t.code)) {
    case RbValue::None:
      break;
    case RbValue::Real:
      // An integer tag under a real code is widened: n = 3 is stored as 3.0.
      v.rreal = t.kind == TagKind::Real ? t.x : static_cast<double>(t.n);
      break;
    case RbValue::Point:
      v.rpoint[0] = t.x;
      v.rpoint[1] = t.y;
      v.rpoint[2] = t.kind == TagKind::Point2d ? 0.0 : t.z;
      break;
    case RbValue::Short:
      // A real under an integer code is cut toward zero, 2.9 to 2, and then narrowed to the width
      // of the group.
      v.rint = static_cast<short>(t.kind == TagKind::Real ? static_cast<std::int64_t>(t.x) : t.n);
      break;
    case RbValue::Long:
      v.rlong = static_cast<std::int32_t>(t.kind == TagKind::Real ? static_cast<std::int64_t>(t.x) : t.n);
      break;
    case RbValue::Int64:
      v.mnLong = t.n;
      break;
    case RbValue::String:
      // A handle under a string code is written as its text, since its value lies in n and its
      // text field is empty.
      v.rstring = t.kind == TagKind::Handle
                      ? ov::rbNewText(AcDbHandle(static_cast<std::uint64_t>(t.n)).text().c_str())
                      : cText(t.text);
      break;
    case RbValue::Name:
      idToName(t.id, v.rlname);
      break;
    case RbValue::Binary: {
      // The length field is a short, so at most 32767 bytes are carried; of 40000 bytes the first
      // 32767 are kept.
      const int len = static_cast<int>(t.text.size() > 32767 ? 32767 : t.text.size());
      v.rbinary.clen = static_cast<short>(len);
      // One byte is requested even for empty data, because malloc(0) may return null.
      v.rbinary.buf = static_cast<char*>(std::malloc(len > 0 ? len : 1));
      if (len > 0) std::memcpy(v.rbinary.buf, t.text.data(), len);
      break;
    }
    case RbValue::Handle:
      v.rstring = t.kind == TagKind::String
                      ? cText(t.text)
                      : ov::rbNewText(AcDbHandle(static_cast<std::uint64_t>(t.n)).text().c_str());
      break;
  }
  return rb;
}

// Keeps a tail pointer so that each buffer is appended without walking the chain. Tags for which
// no buffer could be made are skipped, and an empty list gives null. The caller receives the whole
// chain through its head.
resbuf* tagsToResbuf(const TagList& tags) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const Tag& t : tags) {
    resbuf* rb = tagToResbuf(t);
    if (!rb) continue;
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  }
  return head;
}

namespace {

// Plain values stay readable after the thread's destructors ran; the owner
// frees the kept list when the thread ends and marks it gone.
thread_local TagList* t_keptTags = nullptr;
// Set while a ScratchTagList holds the kept list. A second one made meanwhile on the same thread
// finds it set and falls back to its own list, so an inner call cannot clear the outer call's
// tags.
thread_local bool t_keptInUse = false;
thread_local bool t_keptGone = false;
struct KeptTagsOwner {
  ~KeptTagsOwner() {
    delete t_keptTags;
    t_keptTags = nullptr;
    t_keptGone = true;
  }
};
thread_local KeptTagsOwner t_keptOwner;

}  // namespace

ScratchTagList::ScratchTagList() {
  // Must come before the owner or the list is touched: once t_keptGone is set the owner has been
  // destroyed, and a new list would have nobody to free it. kept_ stays null, which makes
  // operator* return own_.
  if (t_keptGone || t_keptInUse) return;
  static_cast<void>(&t_keptOwner);  // its destructor is registered on first use
  if (!t_keptTags) t_keptTags = new TagList;
  t_keptInUse = true;
  kept_ = t_keptTags;
  // Cleared on taking rather than on release. clear() drops the tags but keeps the vector's
  // capacity, which is the point of keeping the list.
  kept_->clear();
}

ScratchTagList::~ScratchTagList() {
  // Only the holder gives the list back; a scratch list that used own_ must leave the flag of the
  // outer one alone.
  if (kept_) t_keptInUse = false;
}

}  // namespace ov::db

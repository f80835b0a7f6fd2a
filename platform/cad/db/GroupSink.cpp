/*
 * Sends a ready-made tag to the sink call for its kind, so a sink that writes text need only
 * implement those calls, and builds the list's integer and point tags in place.
 */
#include "platform/cad/db/GroupSink.h"

namespace ov::db {

void GroupSink::tag(const Tag& t) {
  switch (t.kind) {
    case TagKind::None:
      marker(t.code);
      return;
    case TagKind::String:
      string(t.code, t.text);
      return;
    case TagKind::Real:
      real(t.code, t.x);
      return;
    case TagKind::Int16:
    case TagKind::Int32:
    case TagKind::Int64:
      integer(t.code, t.kind, t.n);
      return;
    case TagKind::Point3d:
    case TagKind::Point2d:
      point(t.code, t.kind, t.x, t.y, t.z);
      return;
    case TagKind::Ref:
      ref(t.code, t.id);
      return;
    case TagKind::Handle:
      handle(t.code, static_cast<std::uint64_t>(t.n));
      return;
    case TagKind::Binary:
      binary(t.code, t.text);
      return;
  }
}

void TagListSink::integer(int code, TagKind kind, std::int64_t value) {
  // The marker supplies only the code; without the kind set next, the entry would stay a group
  // without value.
  Tag& t = out_.emplace_back(Tag::marker(code));
  t.kind = kind;
  t.n = value;
}

void TagListSink::point(int code, TagKind kind, double x, double y, double z) {
  Tag& t = out_.emplace_back(Tag::marker(code));
  t.kind = kind;
  t.x = x;
  t.y = y;
  t.z = z;
}

}  // namespace ov::db

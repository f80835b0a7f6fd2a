// Where an object's groups go as a table walk makes them: into a tag list
// (entity lists, comparisons, snapshots) or straight into a file's text (a
// drawing's save, which writes tens of millions of groups and so makes no
// tag for any of them). The calls carry what a tag would: group code, kind
// and value.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cad/db/Tag.h"

namespace ov::db {

class GroupSink {
 public:
  virtual ~GroupSink() = default;

  virtual void marker(int code) = 0;  // a group without value (-3)
  virtual void string(int code, std::string_view text) = 0;
  virtual void real(int code, double value) = 0;
  // kind: Int16, Int32 or Int64.
  virtual void integer(int code, TagKind kind, std::int64_t value) = 0;
  // kind: Point3d or Point2d (z is then 0 and not written).
  virtual void point(int code, TagKind kind, double x, double y, double z) = 0;
  virtual void ref(int code, AcDbObjectId id) = 0;
  virtual void handle(int code, std::uint64_t value) = 0;
  virtual void binary(int code, std::string_view bytes) = 0;

  // A tag made elsewhere (a field's own conversion, a repeated group).
  virtual void tag(const Tag& t);
  virtual void tag(Tag&& t) { tag(static_cast<const Tag&>(t)); }
  // The list a repeated group may append its tags to directly, when this
  // sink is one; null otherwise.
  virtual TagList* list() { return nullptr; }
};

// Appends every group to a list as the tag it stands for.
class TagListSink final : public GroupSink {
 public:
  explicit TagListSink(TagList& out) : out_(out) {}

  void marker(int code) override { out_.push_back(Tag::marker(code)); }
  void string(int code, std::string_view text) override {
    out_.push_back(Tag::string(code, std::string(text)));
  }
  void real(int code, double value) override { out_.push_back(Tag::real(code, value)); }
  void integer(int code, TagKind kind, std::int64_t value) override;
  void point(int code, TagKind kind, double x, double y, double z) override;
  void ref(int code, AcDbObjectId id) override { out_.push_back(Tag::ref(code, id)); }
  void handle(int code, std::uint64_t value) override { out_.push_back(Tag::handle(code, value)); }
  void binary(int code, std::string_view bytes) override {
    out_.push_back(Tag::binary(code, std::string(bytes)));
  }
  void tag(const Tag& t) override { out_.push_back(t); }
  void tag(Tag&& t) override { out_.push_back(std::move(t)); }
  TagList* list() override { return &out_; }

 private:
  TagList& out_;
};

}  // namespace ov::db

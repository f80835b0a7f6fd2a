// Between the file's groups and the database's tags. In a file an object
// reference is a handle; in the database it is an id. Reading, a handle
// becomes the id of that handle in the database being filled, made on the
// spot when no object has claimed the handle yet (the object may come later
// in the file): references are resolved once the whole file is read, with
// no second lookup. Writing, an id becomes its object's handle, or the null
// handle when the object is gone.
#pragma once

#include <vector>

#include "platform/cad/db/GroupSink.h"
#include "platform/cad/db/Tag.h"
#include "platform/cad/dxf/DxfTag.h"

class AcDbDatabase;

namespace ov {

class DxfTagWriter;

// The database tags of an object's groups.
db::TagList dxfToDbTags(const std::vector<DxfTag>& tags, AcDbDatabase& db);
// The same in place of what out held (its room kept).
void dxfToDbTags(const std::vector<DxfTag>& tags, AcDbDatabase& db, db::TagList& out);
db::Tag dxfToDbTag(const DxfTag& tag, AcDbDatabase& db);
// The same made in place of what out held, the text taken from tag instead
// of copied (tag's text is left with out's old room): a reader that goes
// through millions of groups reuses its tags.
void dxfTakeDbTag(DxfTag& tag, AcDbDatabase& db, db::Tag& out);

// The file group of a database tag; false for a marker without a value.
bool dbToDxfTag(const db::Tag& tag, DxfTag& out);
void writeDbTags(DxfTagWriter& writer, const db::TagList& tags);

// Writes the groups a table walk hands over as file lines, the same lines
// as their tags' dbToDxfTag forms (a marker without value writes nothing).
class DxfGroupWriter final : public db::GroupSink {
 public:
  explicit DxfGroupWriter(DxfTagWriter& writer) : w_(writer) {}

  void marker(int) override {}
  void string(int code, std::string_view text) override;
  void real(int code, double value) override;
  void integer(int code, db::TagKind kind, std::int64_t value) override;
  void point(int code, db::TagKind kind, double x, double y, double z) override;
  void ref(int code, AcDbObjectId id) override;
  void handle(int code, std::uint64_t value) override;
  void binary(int code, std::string_view bytes) override;

 private:
  DxfTagWriter& w_;
};

// Hex text of bytes and back (false for text that is not hex).
std::string dxfHexOf(std::string_view bytes);
bool dxfBytesOfHex(const std::string& hex, std::string& bytes);

}  // namespace ov

/*
 * Converts values between the file's groups and the database's tags, one tag at a time. Reading
 * runs through toDbTag, which either copies a group's text or takes it, and which may make a slot
 * in the database for a handle it meets. Writing has two routes, dbToDxfTag for a tag and
 * DxfGroupWriter for loose values; both turn ids into handles with handleOf and bytes into hex
 * with dxfHexOf, so a change to one route needs the same change in the other.
 */
#include "platform/cad/dxf/DxfObjectTags.h"

#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfTagWriter.h"

namespace ov {

namespace {

// Takes either letter case; -1 marks a character that is no hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A handle that names an object in the database written (not an erased or
// missing one); 0 otherwise.
std::uint64_t handleOf(AcDbObjectId id) {
  const db::ObjectStub* s = id.stub();
  if (!s || !s->object || s->erased) return 0;
  return s->handle;
}

}  // namespace

std::string dxfHexOf(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The bytes are walked as unsigned char because a plain char may be signed, and a byte from 0x80
  // up would then give a negative index into kHex.
  for (unsigned char c : bytes) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

// An odd length leaves bytes empty, but a bad digit leaves what was decoded before it: "4FG0"
// returns false with the byte 0x4F in bytes. The two arguments must be different strings, since
// bytes is cleared first.
bool dxfBytesOfHex(const std::string& hex, std::string& bytes) {
  bytes.clear();
  if (hex.size() % 2) return false;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

namespace {

// out made the database tag of t; its text copied from t, or taken when
// kTake.
template <bool kTake, class Group>
void toDbTag(Group& t, AcDbDatabase& database, db::Tag& out) {
  out.code = static_cast<short>(t.code);
  // out may still hold an earlier tag, and each case below sets only its own fields, so the others
  // are reset here.
  out.x = out.y = out.z = 0;
  out.n = 0;
  out.id = AcDbObjectId();
  const auto takeText = [&] {
    if constexpr (kTake)
      out.text.swap(t.text);
    else
      out.text = t.text;
  };
  switch (t.kind) {
    case DxfKind::String:
      out.kind = db::TagKind::String;
      takeText();
      return;
    case DxfKind::Real:
      out.kind = db::TagKind::Real;
      out.x = t.real();
      break;
    case DxfKind::Point:
      out.kind = t.dims == 2 ? db::TagKind::Point2d : db::TagKind::Point3d;
      out.x = t.v[0];
      out.y = t.v[1];
      if (t.dims != 2) out.z = t.v[2];
      break;
    case DxfKind::Int16:
      out.kind = db::TagKind::Int16;
      // The value is cut to 16 bits: 70000 comes out as 4464.
      out.n = static_cast<short>(t.integer);
      break;
    case DxfKind::Int32:
      out.kind = db::TagKind::Int32;
      out.n = static_cast<std::int32_t>(t.integer);
      break;
    case DxfKind::Int64:
      out.kind = db::TagKind::Int64;
      out.n = t.integer;
      break;
    case DxfKind::Binary:
      out.kind = db::TagKind::Binary;
      dxfBytesOfHex(t.text, out.text);  // the tag reader checked the hex text
      // Returns past the clear at the end, which would wipe the bytes just stored.
      return;
    case DxfKind::Handle:
      // The file has one kind for handles; the group code decides whether the database keeps the
      // bare number or a reference.
      if (db::tagKindForCode(t.code) != db::TagKind::Ref) {
        out.kind = db::TagKind::Handle;
        out.n = static_cast<std::int64_t>(t.handle());
      } else {
        out.kind = db::TagKind::Ref;
        // The null handle keeps the null id and claims no slot in the database.
        if (t.handle() != 0) database.getAcDbObjectId(out.id, true, AcDbHandle(t.handle()));
      }
      break;
  }
  // Only kinds without text get here; an earlier tag's text must not stay behind.
  out.text.clear();
}

}  // namespace

db::Tag dxfToDbTag(const DxfTag& t, AcDbDatabase& database) {
  db::Tag out;
  toDbTag<false>(t, database, out);
  return out;
}

void dxfTakeDbTag(DxfTag& t, AcDbDatabase& database, db::Tag& out) { toDbTag<true>(t, database, out); }

db::TagList dxfToDbTags(const std::vector<DxfTag>& tags, AcDbDatabase& database) {
  db::TagList out;
  dxfToDbTags(tags, database, out);
  return out;
}

void dxfToDbTags(const std::vector<DxfTag>& tags, AcDbDatabase& database, db::TagList& out) {
  out.clear();
  out.reserve(tags.size());
  for (const DxfTag& t : tags) out.push_back(dxfToDbTag(t, database));
}

bool dbToDxfTag(const db::Tag& t, DxfTag& out) {
  switch (t.kind) {
    case db::TagKind::None:
      return false;
    case db::TagKind::String:
      out = DxfTag::makeString(t.code, t.text);
      return true;
    case db::TagKind::Real:
      out = DxfTag::makeReal(t.code, t.x);
      return true;
    case db::TagKind::Int16:
    case db::TagKind::Int32:
    case db::TagKind::Int64:
      out = DxfTag::makeInt(t.code, t.n);
      // makeInt picks the kind from the code and falls back to Int16, so the tag's own width is
      // put back.
      out.kind = t.kind == db::TagKind::Int16   ? DxfKind::Int16
                 : t.kind == db::TagKind::Int32 ? DxfKind::Int32
                                                : DxfKind::Int64;
      return true;
    case db::TagKind::Point3d:
      out = DxfTag::makePoint(t.code, t.x, t.y, t.z, 3);
      return true;
    case db::TagKind::Point2d:
      out = DxfTag::makePoint(t.code, t.x, t.y, 0, 2);
      return true;
    case db::TagKind::Ref:
      out = DxfTag::makeHandle(t.code, handleOf(t.id));
      return true;
    case db::TagKind::Handle:
      // Written as the number it is, with no check that an object has it, unlike a Ref.
      out = DxfTag::makeHandle(t.code, static_cast<std::uint64_t>(t.n));
      return true;
    case db::TagKind::Binary:
      out = DxfTag::makeBinary(t.code, dxfHexOf(t.text));
      return true;
  }
  return false;
}

void writeDbTags(DxfTagWriter& writer, const db::TagList& tags) {
  DxfGroupWriter groups(writer);
  for (const db::Tag& t : tags) groups.tag(t);
}

void DxfGroupWriter::string(int code, std::string_view text) { w_.writeString(code, text); }

void DxfGroupWriter::real(int code, double value) { w_.writeReal(code, value); }

void DxfGroupWriter::integer(int code, db::TagKind, std::int64_t value) { w_.writeInt(code, value); }

void DxfGroupWriter::point(int code, db::TagKind kind, double x, double y, double z) {
  // Every kind other than Point2d is written with three coordinates.
  w_.writePoint(code, x, y, z, kind == db::TagKind::Point2d ? 2 : 3);
}

void DxfGroupWriter::ref(int code, AcDbObjectId id) { w_.writeHandle(code, handleOf(id)); }

void DxfGroupWriter::handle(int code, std::uint64_t value) { w_.writeHandle(code, value); }

void DxfGroupWriter::binary(int code, std::string_view bytes) { w_.writeBinary(code, dxfHexOf(bytes)); }

}  // namespace ov

#include "platform/cad/db/ObjectTags.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Polyline2d.h"

namespace ov::db {

bool XDataSelection::wants(const std::string& app) const {
  if (all) return true;
  if (predicate) return predicate(app);
  for (const std::string& a : apps)
    if (sameName(a, app)) return true;
  return false;
}

std::string dxfTypeName(const AcDbObject& obj) {
  const ClassTable* t = tableFor(obj);
  return t ? t->dxfName : std::string();
}

TagList objectTags(const AcDbObject& obj, TagTarget target, const XDataSelection* xdata,
                   std::function<bool(int)> onlyCodes) {
  TagList out;
  appendObjectTags(out, obj, target, xdata, std::move(onlyCodes));
  return out;
}

void appendObjectTags(TagList& out, const AcDbObject& obj, TagTarget target, const XDataSelection* xdata,
                      std::function<bool(int)> onlyCodes) {
  const ClassTable* table = tableFor(obj);
  // Room for the head, one tag per field and the extended data, so the list
  // (of sizeable tags) is allocated once rather than grown step by step. A
  // list reused from object to object mostly has the room already; the
  // extended data is counted only when it may not.
  std::size_t expected = 8;
  if (table)
    for (const SubclassDef& sub : table->subclasses) expected += 1 + sub.fields.size();
  if (out.capacity() < out.size() + expected + 32) {
    expected += obj.ovXDataStore().tagCount();
    // Grown by at least half, so a list that takes many objects does not
    // grow by one object at a time.
    if (out.capacity() < out.size() + expected)
      out.reserve(std::max(out.size() + expected, out.capacity() * 3 / 2));
  }
  TagListSink sink(out);
  writeObjectTags(sink, obj, table, target, xdata, std::move(onlyCodes));
}

void writeObjectTags(GroupSink& out, const AcDbObject& obj, const ClassTable* table, TagTarget target,
                     const XDataSelection* xdata, std::function<bool(int)> onlyCodes) {
  const bool list = target == TagTarget::List;
  if (list) out.ref(-1, obj.objectId());
  out.string(0, table ? std::string_view(table->dxfName) : std::string_view());
  const std::span<const AcDbObjectId> reactors = obj.getPersistentReactors();
  const AcDbObjectId xdict = obj.extensionDictionary();
  const bool withXDict = !xdict.isNull() && !xdict.isErased();
  const auto groups = [&] {
    if (!reactors.empty()) {
      out.string(102, "{ACAD_REACTORS");
      for (AcDbObjectId r : reactors) out.ref(330, r);
      out.string(102, "}");
    }
    if (withXDict) {
      out.string(102, "{ACAD_XDICTIONARY");
      out.ref(360, xdict);
      out.string(102, "}");
    }
  };
  if (list && reactors.empty() && !withXDict) {
    out.ref(330, obj.ownerId());
    out.handle(5, obj.handle().value());
  } else {
    out.handle(5, obj.handle().value());
    groups();
    out.ref(330, obj.ownerId());
  }
  if (table) {
    FieldContext ctx;
    ctx.database = obj.database();
    ctx.target = target;
    ctx.onlyCodes = std::move(onlyCodes);
    table->write(obj, ctx, out);
  }
  if (list && AcDbSequenceEnd::cast(&obj)) out.ref(-2, obj.ownerId());
  if (!xdata && list) return;
  // In lists the applications' data follow a -3, given only when one
  // application's data is written.
  bool marked = !list;
  obj.ovXDataStore().writeTo(out, [xdata, &marked, &out](std::string_view app) {
    if (xdata && !xdata->wants(std::string(app))) return false;
    if (!marked) out.marker(-3);
    marked = true;
    return true;
  });
}

namespace {

// Looks at the numbers of an object's groups only, and keeps the first
// group code whose number is not finite.
class NonFiniteFinder final : public GroupSink {
 public:
  int found = -1;
  void marker(int) override {}
  void string(int, std::string_view) override {}
  void real(int code, double value) override { note(code, std::isfinite(value)); }
  void integer(int, TagKind, std::int64_t) override {}
  void point(int code, TagKind, double x, double y, double z) override {
    note(code, std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
  }
  void ref(int, AcDbObjectId) override {}
  void handle(int, std::uint64_t) override {}
  void binary(int, std::string_view) override {}
  void tag(const Tag& t) override {
    if (t.kind == TagKind::Real) real(t.code, t.x);
    if (t.kind == TagKind::Point3d || t.kind == TagKind::Point2d) point(t.code, t.kind, t.x, t.y, t.z);
  }

 private:
  void note(int code, bool finite) {
    if (!finite && found < 0) found = code;
  }
};

// The group codes that carry reals and points; the walk skips the others,
// which would only be formatted to be thrown away.
bool isNumberCode(int code) {
  const TagKind kind = tagKindForCode(code);
  return kind == TagKind::Real || kind == TagKind::Point3d || kind == TagKind::Point2d;
}

}  // namespace

int firstNonFiniteGroup(const AcDbObject& obj) {
  NonFiniteFinder finder;
  writeObjectTags(finder, obj, tableFor(obj), TagTarget::File, nullptr, isNumberCode);
  return finder.found;
}

bool fieldGroupTags(const AcDbObject& obj, int code, TagList& out) {
  out.clear();
  const bool head = code <= 0 || code == 5 || code == 100 || code == 102 || code == 330 || code == 360;
  if (head || code >= 1000) return false;
  const ClassTable* table = tableFor(obj);
  if (!table) return false;
  FieldContext ctx;
  ctx.database = obj.database();
  ctx.target = TagTarget::List;
  for (const SubclassDef& sub : table->subclasses) {
    for (const FieldDef& f : sub.fields) {
      if (!f.inTarget(ctx.target) || !f.claims(code)) continue;
      if (f.kind == FieldKind::Custom) return false;
      Tag value = f.get(obj, ctx);
      if ((f.flags & kOptional) && value == f.defaultValue) continue;
      out.push_back(std::move(value));
    }
  }
  return true;
}

ObjectParts splitObjectTags(const TagList& tags) { return splitObjectTags(TagList(tags)); }

ObjectParts splitObjectTags(TagList&& tags) {
  ObjectParts p;
  splitObjectTags(std::move(tags), p);
  return p;
}

ObjectTagSplitter::ObjectTagSplitter(ObjectParts& p) : parts_(p) {
  // Parts as made anew, with the room of the lists kept.
  p.type.clear();
  p.handle = AcDbHandle();
  p.self = AcDbObjectId();
  p.owner = AcDbObjectId();
  p.reactors.clear();
  p.xdict = AcDbObjectId();
  p.body.clear();
  p.xdata.clear();
  p.hasXData = false;
}

ObjectTagSplitter::Place ObjectTagSplitter::place(Tag& t) {
  ObjectParts& p = parts_;
  if (inXData_) return t.code == -3 ? Place::Dropped : Place::XData;
  if (t.code == -3 || t.code == 1001) {
    inXData_ = true;
    p.hasXData = true;
    return t.code == 1001 ? Place::XData : Place::Dropped;
  }
  if (t.code == 102) {
    group_ = (t.kind == TagKind::String && !t.text.empty() && t.text[0] == '{') ? t.text : std::string();
    return Place::Head;
  }
  if (!group_.empty()) {
    if (group_ == "{ACAD_REACTORS" && t.kind == TagKind::Ref) p.reactors.push_back(t.id);
    if (group_ == "{ACAD_XDICTIONARY" && t.kind == TagKind::Ref) p.xdict = t.id;
    return Place::Head;
  }
  switch (t.code) {
    case -1:
      p.self = t.id;
      return Place::Head;
    case -2:
      return Place::Dropped;
    case 0:
      if (!inBody_) {
        p.type = std::move(t.text);
        return Place::Head;
      }
      break;
    case 5:
      if (!inBody_) {
        p.handle = t.kind == TagKind::Handle ? AcDbHandle(static_cast<std::uint64_t>(t.n))
                                             : AcDbHandle(t.text.c_str());
        return Place::Head;
      }
      break;
    case 330:
      if (!inBody_) {
        p.owner = t.id;
        return Place::Head;
      }
      break;
    case 100:
      inBody_ = true;
      break;
    default:
      break;
  }
  return Place::Body;
}

void splitObjectTags(TagList&& tags, ObjectParts& p) {
  ObjectTagSplitter split(p);
  // Each part sized to what it takes at most: the tags before the extended
  // data, and those from it on. Small blocks of the right size come back
  // from the allocator's caches at once; blocks of the whole list's size
  // (a kilobyte and more for an entity with extended data) do not.
  const auto xdataStart =
      std::find_if(tags.begin(), tags.end(), [](const Tag& t) { return t.code == -3 || t.code == 1001; });
  p.body.reserve(static_cast<std::size_t>(xdataStart - tags.begin()));
  p.xdata.reserve(static_cast<std::size_t>(tags.end() - xdataStart));
  for (Tag& t : tags) {
    switch (split.place(t)) {
      case ObjectTagSplitter::Place::Body:
        p.body.push_back(std::move(t));
        break;
      case ObjectTagSplitter::Place::XData:
        p.xdata.push_back(std::move(t));
        break;
      case ObjectTagSplitter::Place::Head:
      case ObjectTagSplitter::Place::Dropped:
        break;
    }
  }
}

bool applyObjectTags(AcDbObject& obj, const ObjectParts& parts, FieldContext& ctx, bool checkRegistration) {
  const ClassTable* table = tableFor(obj);
  if (!table) return ctx.fail("no group-code table for " + std::string(obj.isA()->name()));
  if (!table->read(obj, parts.body, ctx)) return false;
  if (parts.hasXData) {
    Acad::ErrorStatus es = obj.ovSetXData(parts.xdata, checkRegistration);
    if (es != Acad::eOk) return ctx.fail(std::string("extended data refused: ") + Acad::errorStatusName(es));
  }
  return true;
}

}  // namespace ov::db

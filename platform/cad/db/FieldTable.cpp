#include "platform/cad/db/FieldTable.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/cad/db/Object.h"
#include "platform/cad/db/RxClass.h"

namespace ov::db {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Converts a tag read for a field to the field's kind; false with a reason
// when the value has the wrong kind.
bool convertForField(const FieldDef& f, const Tag& in, TagTarget target, Tag& out, std::string& why) {
  out = in;
  switch (f.kind) {
    case FieldKind::String:
      if (in.kind == TagKind::String) return true;
      break;
    case FieldKind::Real:
    case FieldKind::Angle:
      if (in.isNumber()) {
        out = Tag::real(in.code, in.asReal());
        if (f.kind == FieldKind::Angle && target == TagTarget::File) out.x *= kDegree;
        if (!std::isfinite(out.x)) {
          why = "not a finite number";
          return false;
        }
        return true;
      }
      break;
    case FieldKind::Int16:
      if (in.isInteger()) {
        if (in.n < -32768 || in.n > 32767) {
          why = "out of range";
          return false;
        }
        out = Tag::int16(in.code, static_cast<int>(in.n));
        return true;
      }
      break;
    case FieldKind::Int32:
      if (in.isInteger()) {
        out = Tag::int32(in.code, static_cast<std::int32_t>(in.n));
        return true;
      }
      break;
    case FieldKind::Int64:
      if (in.isInteger()) {
        out = Tag::int64(in.code, in.n);
        return true;
      }
      break;
    case FieldKind::Point3d:
    case FieldKind::Point2d:
      if (in.isPoint()) {
        if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.z)) {
          why = "not a finite point";
          return false;
        }
        return true;
      }
      break;
    case FieldKind::Ref:
      if (in.kind == TagKind::Ref) return true;
      break;
    case FieldKind::Handle:
      if (in.kind == TagKind::Handle) return true;
      if (in.kind == TagKind::String) {
        out = Tag::handle(in.code, AcDbHandle(in.text.c_str()).value());
        return true;
      }
      break;
    case FieldKind::Binary:
      if (in.kind == TagKind::Binary) return true;
      break;
    case FieldKind::Custom:
      return true;
  }
  why = "wrong kind of value";
  return false;
}

std::string describeField(const FieldDef& f) {
  return "group " + std::to_string(f.code) + " (" + f.name + ")";
}

}  // namespace

bool FieldContext::fail(std::string text) {
  problem(std::move(text));
  failed = true;
  return false;
}

bool FieldDef::claims(int c) const {
  if (kind != FieldKind::Custom) return code == c;
  if (flags & kAnyCode) return true;
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

void ClassTable::write(const AcDbObject& obj, FieldContext& ctx, TagList& out) const {
  for (const SubclassDef& sub : subclasses) {
    if (!sub.marker.empty() && ctx.wantsCode(100)) out.push_back(Tag::string(100, sub.marker));
    for (const FieldDef& f : sub.fields) {
      if (!f.inTarget(ctx.target)) continue;
      if (f.kind == FieldKind::Custom) {
        f.emit(obj, ctx, out);
        continue;
      }
      if (!ctx.wantsCode(f.code)) continue;
      Tag value = f.get(obj, ctx);
      const bool optional =
          (f.flags & kOptional) || ((f.flags & kFileOptional) && ctx.target == TagTarget::File);
      if (optional && !ctx.includeDefaults && value == f.defaultValue) continue;
      if (f.kind == FieldKind::Angle && ctx.target == TagTarget::File) value.x /= kDegree;
      out.push_back(std::move(value));
    }
  }
}

const FieldDef* ClassTable::findField(int code) const {
  for (const SubclassDef& sub : subclasses)
    for (const FieldDef& f : sub.fields)
      if (f.claims(code)) return &f;
  return nullptr;
}

bool ClassTable::read(AcDbObject& obj, const TagList& body, FieldContext& ctx) const {
  int current = -1;
  std::map<const FieldDef*, ReadState> states;
  std::vector<const FieldDef*> seen;
  auto findIn = [&](int subIndex, int code) -> const FieldDef* {
    if (subIndex < 0 || subIndex >= static_cast<int>(subclasses.size())) return nullptr;
    const FieldDef* any = nullptr;
    for (const FieldDef& f : subclasses[static_cast<std::size_t>(subIndex)].fields) {
      if (!f.claims(code) || !f.inTarget(ctx.target)) continue;
      if (!(f.flags & kAnyCode)) return &f;
      if (!any) any = &f;
    }
    return any;
  };
  for (const Tag& tag : body) {
    if (tag.code == 100) {
      // The next subclass of that name after the current one, else the first.
      int found = -1;
      for (int i = current + 1; i < static_cast<int>(subclasses.size()) && found < 0; ++i)
        if (subclasses[static_cast<std::size_t>(i)].marker == tag.text) found = i;
      for (int i = 0; i <= current && found < 0; ++i)
        if (subclasses[static_cast<std::size_t>(i)].marker == tag.text) found = i;
      if (found < 0)
        ctx.problem("unknown subclass marker \"" + tag.text + "\" for " + dxfName);
      else
        current = found;
      continue;
    }
    const FieldDef* f = findIn(current, tag.code);
    for (int i = 0; !f && i < static_cast<int>(subclasses.size()); ++i) f = findIn(i, tag.code);
    if (!f) {
      ctx.problem("group " + std::to_string(tag.code) + " is not used by " + dxfName + "; ignored");
      continue;
    }
    if (f->flags & kReadOnly) continue;
    if (f->kind == FieldKind::Custom) {
      if (!f->accept(obj, tag, states[f], ctx)) {
        if (!ctx.failed) ctx.fail("bad " + describeField(*f) + " in " + dxfName);
        return false;
      }
      seen.push_back(f);
      continue;
    }
    Tag value;
    std::string why;
    if (!convertForField(*f, tag, ctx.target, value, why))
      return ctx.fail(describeField(*f) + " of " + dxfName + ": " + why);
    if (f->set && !f->set(obj, value, ctx)) {
      if (!ctx.failed) ctx.fail("invalid value for " + describeField(*f) + " of " + dxfName);
      return false;
    }
    seen.push_back(f);
  }
  for (const SubclassDef& sub : subclasses) {
    for (const FieldDef& f : sub.fields) {
      if ((f.flags & kRequired) && f.inTarget(ctx.target) &&
          std::find(seen.begin(), seen.end(), &f) == seen.end())
        return ctx.fail(dxfName + " without " + describeField(f));
      if (f.kind == FieldKind::Custom && f.finish && !f.finish(obj, states[&f], ctx)) {
        if (!ctx.failed) ctx.fail("incomplete " + describeField(f) + " in " + dxfName);
        return false;
      }
    }
  }
  return !ctx.failed;
}

bool sameFields(const AcDbObject& a, const AcDbObject& b, std::string* what) {
  const ClassTable* ta = tableFor(a);
  const ClassTable* tb = tableFor(b);
  if (ta != tb || !ta) {
    if (what) *what = "different classes";
    return false;
  }
  FieldContext ca, cb;
  ca.target = cb.target = TagTarget::File;
  ca.includeDefaults = cb.includeDefaults = true;
  ca.database = a.database();
  cb.database = b.database();
  TagList la, lb;
  ta->write(a, ca, la);
  ta->write(b, cb, lb);
  const std::size_t n = std::min(la.size(), lb.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (la[i] == lb[i]) continue;
    const FieldDef* f = ta->findField(la[i].code);
    if (f && (f->flags & kNoCompare)) continue;
    if (what) *what = toString(la[i]) + " differs from " + toString(lb[i]);
    return false;
  }
  if (la.size() != lb.size()) {
    if (what)
      *what = "different number of groups (" + std::to_string(la.size()) + " and " +
              std::to_string(lb.size()) + ")";
    return false;
  }
  const auto xa = a.ovXData();
  const auto xb = b.ovXData();
  if (xa.size() != xb.size()) {
    if (what) *what = "different extended data";
    return false;
  }
  for (std::size_t i = 0; i < xa.size(); ++i) {
    if (xa[i].app != xb[i].app || xa[i].items != xb[i].items) {
      if (what) *what = "extended data of " + xa[i].app + " differs";
      return false;
    }
  }
  if (a.database() == b.database() &&
      (a.ownerId() != b.ownerId() || a.extensionDictionary() != b.extensionDictionary() ||
       a.getPersistentReactors() != b.getPersistentReactors())) {
    if (what) *what = "owner, extension dictionary or reactors differ";
    return false;
  }
  return true;
}

}  // namespace ov::db

/*
 * Turns database objects into group-code tags and back by walking a class's table of subclasses
 * and fields, and compares two objects through the tags they produce. Writing goes through the
 * table in order, pulling each value from the object into a sink or list. Reading goes the other
 * way: a TableReader looks up the field for each tag in an index cached per target, converts the
 * value and hands it to the field's setter or group handler. The reader carries its place (current
 * subclass, group states, required fields seen) from tag to tag, so tags must come in order, with
 * finish() after the last one and no more tags after a failure.
 */
#include "platform/cad/db/FieldTable.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/cad/db/Object.h"
#include "platform/cad/db/RxClass.h"

namespace ov::db {

namespace {

// Converts a tag read for a field to the field's kind: the tag itself when
// it has that kind already, else the converted value in scratch; null with
// a reason when the value has the wrong kind.
const Tag* convertForField(const FieldDef& f, const Tag& in, TagTarget target, Tag& scratch,
                           std::string& why) {
  // The result points either at in or at scratch, so it holds only while the tag lives and until
  // the next conversion overwrites scratch.
  switch (f.kind) {
    case FieldKind::String:
      if (in.kind == TagKind::String) return &in;
      break;
    case FieldKind::Real:
    case FieldKind::Angle:
      if (in.isNumber()) {
        scratch = Tag::real(in.code, in.asReal());
        // An angle of 180 from a file becomes pi here; a list already gives radians and passes
        // unchanged. The finite check comes after this so that it covers the value really stored.
        if (f.kind == FieldKind::Angle && target == TagTarget::File) scratch.x *= kDegree;
        if (!std::isfinite(scratch.x)) {
          why = "not a finite number";
          return nullptr;
        }
        return &scratch;
      }
      break;
    case FieldKind::Int16:
      if (in.isInteger()) {
        // The range is checked on the wide integer before narrowing: 40000 is refused instead of
        // wrapping to -25536.
        if (in.n < -32768 || in.n > 32767) {
          why = "out of range";
          return nullptr;
        }
        if (in.kind == TagKind::Int16) return &in;
        scratch = Tag::int16(in.code, static_cast<int>(in.n));
        return &scratch;
      }
      break;
    case FieldKind::Int32:
      if (in.isInteger()) {
        if (in.kind == TagKind::Int32 && in.n == static_cast<std::int32_t>(in.n)) return &in;
        scratch = Tag::int32(in.code, static_cast<std::int32_t>(in.n));
        return &scratch;
      }
      break;
    case FieldKind::Int64:
      if (in.isInteger()) {
        if (in.kind == TagKind::Int64) return &in;
        scratch = Tag::int64(in.code, in.n);
        return &scratch;
      }
      break;
    case FieldKind::Point3d:
    case FieldKind::Point2d:
      if (in.isPoint()) {
        if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.z)) {
          why = "not a finite point";
          return nullptr;
        }
        // The tag goes on with its own kind, so a 2D point stays Point2d even for a Point3d field;
        // setters that need z look at the kind, as readNormal does.
        return &in;
      }
      break;
    case FieldKind::Ref:
      if (in.kind == TagKind::Ref) return &in;
      break;
    case FieldKind::Handle:
      if (in.kind == TagKind::Handle) return &in;
      if (in.kind == TagKind::String) {
        scratch = Tag::handle(in.code, AcDbHandle(in.text.c_str()).value());
        return &scratch;
      }
      break;
    case FieldKind::Binary:
      if (in.kind == TagKind::Binary) return &in;
      break;
    case FieldKind::Custom:
      return &in;
  }
  why = "wrong kind of value";
  return nullptr;
}

std::string describeField(const FieldDef& f) {
  return "group " + std::to_string(f.code) + " (" + f.name + ")";
}

}  // namespace

// Returning false lets a caller record the reason and refuse the input in one statement.
bool FieldContext::fail(std::string text) {
  problem(std::move(text));
  failed = true;
  return false;
}

// A simple field answers to its one code and ignores kAnyCode; only a Custom group can take
// several codes or all of them.
bool FieldDef::claims(int c) const {
  if (kind != FieldKind::Custom) return code == c;
  if (flags & kAnyCode) return true;
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

void ClassTable::write(const AcDbObject& obj, FieldContext& ctx, TagList& out) const {
  TagListSink sink(out);
  write(obj, ctx, sink);
}

void ClassTable::write(const AcDbObject& obj, FieldContext& ctx, GroupSink& out) const {
  // Null when the sink does not collect into a list; the repeated groups below then have to be
  // passed on tag by tag.
  TagList* list = out.list();
  for (const SubclassDef& sub : subclasses) {
    if (!sub.marker.empty() && ctx.wantsCode(100)) out.string(100, sub.marker);
    for (const FieldDef& f : sub.fields) {
      if (!f.inTarget(ctx.target)) continue;
      if (f.kind == FieldKind::Custom) {
        // Checked before emit because streamedGroup() leaves emit empty, and calling an empty
        // std::function throws.
        if (f.stream) {
          if (list) {
            TagListSink listed(*list);
            f.stream(obj, ctx, listed);
          } else {
            f.stream(obj, ctx, out);
          }
          continue;
        }
        // A repeated group makes its tags into a list: the sink's own, or
        // one handed on tag by tag.
        if (list) {
          f.emit(obj, ctx, *list);
          continue;
        }
        ScratchTagList groups;
        f.emit(obj, ctx, *groups);
        for (Tag& t : *groups) out.tag(std::move(t));
        continue;
      }
      if (!ctx.wantsCode(f.code)) continue;
      // A kFileOptional field at its default, such as a normal of (0, 0, 1), is left out of a file
      // but still appears in an entity list. includeDefaults overrides both flags.
      const bool optional =
          (f.flags & kOptional) || ((f.flags & kFileOptional) && ctx.target == TagTarget::File);
      const bool skipDefault = optional && !ctx.includeDefaults;
      // A put writes straight to the sink and bypasses the degree conversion below, which is why
      // TableBuilder::angle() sets none. An Angle field given a put would have to convert by
      // itself.
      if (f.put) {
        f.put(obj, ctx, out, skipDefault);
        continue;
      }
      Tag value = f.get(obj, ctx);
      // The default is held in radians, so this comparison must come before the division: pi/2 is
      // compared as it is and only then written to a file as 90.
      if (skipDefault && value == f.defaultValue) continue;
      if (f.kind == FieldKind::Angle && ctx.target == TagTarget::File) value.x /= kDegree;
      out.tag(std::move(value));
    }
  }
}

// Goes by table order alone, whatever the target, and a group with kAnyCode matches every code.
// Readers use fieldForRead instead, which prefers a field that names the code.
const FieldDef* ClassTable::findField(int code) const {
  for (const SubclassDef& sub : subclasses)
    for (const FieldDef& f : sub.fields)
      if (f.claims(code)) return &f;
  return nullptr;
}

struct ClassTable::ReadIndex {
  using Entries = std::vector<std::pair<short, const FieldDef*>>;  // sorted by code
  struct Subclass {
    Entries byCode;                     // the fields that name the code
    const FieldDef* anyCode = nullptr;  // the first that takes every code
    const FieldDef* keep = nullptr;     // anyCode when it keeps unknown groups
  };
  std::vector<Subclass> subclasses;
  Subclass fallback;  // the first subclass's field that takes the code
  // In table order, the fields a finished read checks: the required ones of
  // the target and the repeated groups with a finish.
  std::vector<const FieldDef*> checkedAtFinish;

  // Needs byCode sorted by code. Falls back to the catch-all group, which is null when the
  // subclass has none.
  static const FieldDef* find(const Subclass& sub, int code) {
    const auto it = std::lower_bound(sub.byCode.begin(), sub.byCode.end(), code,
                                     [](const auto& entry, int c) { return entry.first < c; });
    return it != sub.byCode.end() && it->first == code ? it->second : sub.anyCode;
  }
  const FieldDef* field(int subclass, int code) const;
};

// Built on first use and then reused for that target. The index holds pointers into the
// subclasses' field vectors, so the table must be complete before the first read; adding a field
// later could leave them dangling.
const ClassTable::ReadIndex& ClassTable::readIndex(TagTarget target) const {
  std::shared_ptr<const ReadIndex>& slot = readIndex_[target == TagTarget::File ? 1 : 0];
  if (slot) return *slot;
  // The field of a subclass for a code, by the rule the reader follows: the
  // first that names the code, else the first that takes every code.
  const auto findIn = [&](const SubclassDef& sub, int code) -> const FieldDef* {
    const FieldDef* any = nullptr;
    for (const FieldDef& f : sub.fields) {
      if (!f.claims(code) || !f.inTarget(target)) continue;
      if (!(f.flags & kAnyCode)) return &f;
      if (!any) any = &f;
    }
    return any;
  };
  // Every code named anywhere in the table, sorted and without duplicates. Going through it in
  // this order is what leaves each byCode sorted for the binary search.
  std::vector<short> codes;
  for (const SubclassDef& sub : subclasses)
    for (const FieldDef& f : sub.fields) {
      if (f.kind != FieldKind::Custom) codes.push_back(f.code);
      if (f.kind == FieldKind::Custom && !(f.flags & kAnyCode))
        codes.insert(codes.end(), f.codes.begin(), f.codes.end());
    }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  auto index = std::make_shared<ReadIndex>();
  for (const SubclassDef& sub : subclasses) {
    ReadIndex::Subclass& entry = index->subclasses.emplace_back();
    for (const FieldDef& f : sub.fields)
      if ((f.flags & kAnyCode) && f.kind == FieldKind::Custom && f.inTarget(target) && !entry.anyCode)
        entry.anyCode = &f;
    // A code that resolves to the catch-all gets no entry, since find() returns the catch-all for
    // any code it misses.
    for (short code : codes)
      if (const FieldDef* f = findIn(sub, code); f && f != entry.anyCode) entry.byCode.emplace_back(code, f);
    if (entry.anyCode && (entry.anyCode->flags & kKeepsUnknown)) entry.keep = entry.anyCode;
    if (!index->fallback.anyCode) index->fallback.anyCode = entry.anyCode;
  }
  if (index->fallback.anyCode && (index->fallback.anyCode->flags & kKeepsUnknown))
    index->fallback.keep = index->fallback.anyCode;
  // The first subclass that takes the code wins, even if only by its catch-all. If the first
  // subclass has a catch-all and only the third names 40, a 40 that gets this far goes to the
  // first one's catch-all.
  for (short code : codes) {
    const FieldDef* f = nullptr;
    for (std::size_t i = 0; !f && i < subclasses.size(); ++i) f = findIn(subclasses[i], code);
    if (f && f != index->fallback.anyCode) index->fallback.byCode.emplace_back(code, f);
  }
  // Groups with a finish are listed whatever their target, so finish() has to test the target
  // again before it demands a required field.
  for (const SubclassDef& sub : subclasses)
    for (const FieldDef& f : sub.fields)
      if (((f.flags & kRequired) && f.inTarget(target)) || (f.kind == FieldKind::Custom && f.finish))
        index->checkedAtFinish.push_back(&f);
  // Stored only once complete, so an exception while building leaves the slot empty and the next
  // call starts over.
  slot = std::move(index);
  return *slot;
}

// With subclass -1, before any known marker, the lookup goes straight to the fallback.
const FieldDef* ClassTable::ReadIndex::field(int subclass, int code) const {
  if (subclass >= 0 && subclass < static_cast<int>(subclasses.size()))
    if (const FieldDef* f = find(subclasses[static_cast<std::size_t>(subclass)], code)) return f;
  return find(fallback, code);
}

const FieldDef* ClassTable::fieldForRead(int subclass, int code, TagTarget target) const {
  return readIndex(target).field(subclass, code);
}

// A valid subclass without a keeping group gives null, not the fallback's; the fallback serves
// only an index outside the table.
const FieldDef* ClassTable::keepField(int subclass, TagTarget target) const {
  const ReadIndex& index = readIndex(target);
  if (subclass >= 0 && subclass < static_cast<int>(index.subclasses.size()))
    return index.subclasses[static_cast<std::size_t>(subclass)].keep;
  return index.fallback.keep;
}

bool ClassTable::read(AcDbObject& obj, const TagList& body, FieldContext& ctx) const {
  TableReader reader(*this, obj, ctx);
  for (const Tag& tag : body)
    if (!reader.take(tag)) return false;
  return reader.finish();
}

// The index is chosen by ctx.target here, so the target must not change while the reader is in
// use.
TableReader::TableReader(const ClassTable& table, AcDbObject& obj, FieldContext& ctx)
    : table_(table),
      index_(&table.readIndex(ctx.target)),
      obj_(obj),
      ctx_(ctx),
      keep_(table.keepField(-1, ctx.target)) {}

// A field is noted again for each of its tags; duplicates do no harm, as the list is only
// searched.
void TableReader::noteRequired(const FieldDef* f) {
  if (requiredCount_ < requiredFirst_.size())
    requiredFirst_[requiredCount_++] = f;
  else
    requiredMore_.push_back(f);
}

// Only the filled part of the array is searched; the slots after requiredCount_ are still null.
bool TableReader::sawRequired(const FieldDef* f) const {
  const auto first = requiredFirst_.begin() + static_cast<std::ptrdiff_t>(requiredCount_);
  return std::find(requiredFirst_.begin(), first, f) != first ||
         std::find(requiredMore_.begin(), requiredMore_.end(), f) != requiredMore_.end();
}

namespace {

// The scratch state of a repeated group, made on its first tag.
ReadState& stateOf(std::vector<std::pair<const FieldDef*, ReadState>>& states, const FieldDef* f) {
  for (auto& entry : states)
    if (entry.first == f) return entry.second;
  return states.emplace_back(f, ReadState()).second;
}

}  // namespace

bool TableReader::take(const Tag& tag) {
  const std::vector<SubclassDef>& subclasses = table_.subclasses;
  if (tag.code == 100) {
    // The next subclass of that name after the current one, else the first.
    int found = -1;
    // With markers A, B, A and the first A current, another A selects the third subclass. With the
    // third current, the search starts over and finds the first.
    for (int i = current_ + 1; i < static_cast<int>(subclasses.size()) && found < 0; ++i)
      if (subclasses[static_cast<std::size_t>(i)].marker == tag.text) found = i;
    for (int i = 0; i <= current_ && found < 0; ++i)
      if (subclasses[static_cast<std::size_t>(i)].marker == tag.text) found = i;
    if (found >= 0) {
      current_ = found;
      keep_ = table_.keepField(current_, ctx_.target);
      return true;
    }
    // A class that keeps unknown groups keeps the marker with them.
    if (keep_) {
      // current_ stays as it was, so the groups after an unknown marker are still looked up in the
      // previous known subclass first.
      keep_->accept(obj_, tag, stateOf(states_, keep_), ctx_);
      return true;
    }
    ctx_.problem("unknown subclass marker \"" + tag.text + "\" for " + table_.dxfName);
    return true;
  }
  const FieldDef* f = index_->field(current_, tag.code);
  // Of two 70 groups for one simple field, the first sets the field and the second goes to the
  // kept groups. Without a keeping group this is skipped and a repeated value is set again, so the
  // last one wins.
  if (keep_ && f && f->kind != FieldKind::Custom) {
    if (std::find(seen_.begin(), seen_.end(), f) != seen_.end())
      f = keep_;
    else
      seen_.push_back(f);
  }
  if (!f) {
    ctx_.problem("group " + std::to_string(tag.code) + " is not used by " + table_.dxfName + "; ignored");
    return true;
  }
  // Dropped before any conversion, so a derived value of the wrong kind does not fail the read.
  if (f->flags & kReadOnly) return true;
  if (f->flags & kRequired) noteRequired(f);
  // Repeated groups get the tag as read: no check of its kind and no change from degrees to
  // radians, so accept has to do both where needed.
  if (f->kind == FieldKind::Custom) {
    if (!f->accept(obj_, tag, stateOf(states_, f), ctx_)) {
      // A reason already recorded by the handler is kept; this general one is added only when it
      // gave none.
      if (!ctx_.failed) ctx_.fail("bad " + describeField(*f) + " in " + table_.dxfName);
      return false;
    }
    return true;
  }
  const Tag* value = convertForField(*f, tag, ctx_.target, scratch_, why_);
  if (!value) return ctx_.fail(describeField(*f) + " of " + table_.dxfName + ": " + why_);
  // A field without a setter still has its value checked by the conversion, and the value is then
  // ignored.
  if (f->set && !f->set(obj_, *value, ctx_)) {
    if (!ctx_.failed) ctx_.fail("invalid value for " + describeField(*f) + " of " + table_.dxfName);
    return false;
  }
  return true;
}

bool TableReader::finish() {
  for (const FieldDef* checked : index_->checkedAtFinish) {
    const FieldDef& f = *checked;
    if ((f.flags & kRequired) && f.inTarget(ctx_.target) && !sawRequired(&f))
      return ctx_.fail(table_.dxfName + " without " + describeField(f));
    if (f.kind == FieldKind::Custom && f.finish) {
      // A group that had no tags is finished with an untouched state (phase 0, index -1, count 0),
      // from which its finish can tell that nothing came.
      ReadState fresh;
      ReadState* state = &fresh;
      for (auto& entry : states_)
        if (entry.first == &f) state = &entry.second;
      if (!f.finish(obj_, *state, ctx_)) {
        if (!ctx_.failed) ctx_.fail("incomplete " + describeField(f) + " in " + table_.dxfName);
        return false;
      }
    }
  }
  // Also refuses when a handler marked the context failed but returned true. A context that had
  // failed before this read gives false as well, so use a new one for each object.
  return !ctx_.failed;
}

bool sameFields(const AcDbObject& a, const AcDbObject& b, std::string* what) {
  const ClassTable* ta = tableFor(a);
  const ClassTable* tb = tableFor(b);
  // Two objects whose classes have no table also count as different, since there is nothing to
  // compare them by.
  if (ta != tb || !ta) {
    if (what) *what = "different classes";
    return false;
  }
  FieldContext ca, cb;
  ca.target = cb.target = TagTarget::File;
  // Groups are compared by position below. Were defaults left out, a field at its default in one
  // object only would shift all later groups against each other.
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
  // Checked after the common part, so that a differing group is reported before a mere count.
  // Lists of 3 and 2 groups whose first two agree end up here.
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
  // Order counts: the same applications listed in a different order make the objects differ.
  for (std::size_t i = 0; i < xa.size(); ++i) {
    if (xa[i].app != xb[i].app || xa[i].items != xb[i].items) {
      if (what) *what = "extended data of " + xa[i].app + " differs";
      return false;
    }
  }
  // Ids mean something only within one database, so owner, extension dictionary and reactors are
  // left out when the objects live in different ones. Reactors must match in order too.
  if (a.database() == b.database() &&
      (a.ownerId() != b.ownerId() || a.extensionDictionary() != b.extensionDictionary() ||
       !std::ranges::equal(a.getPersistentReactors(), b.getPersistentReactors()))) {
    if (what) *what = "owner, extension dictionary or reactors differ";
    return false;
  }
  return true;
}

}  // namespace ov::db

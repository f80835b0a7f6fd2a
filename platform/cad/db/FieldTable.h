// The per-class group-code tables: for every database class its DXF name,
// its subclass markers (group 100) and, per subclass, its fields in output
// order: group code, value kind, default, flags and the functions that get
// and set the value on an object. One table per class is the single truth
// for entity lists (acdbEntGet/Make/Mod), drawing files (the DXF reader and
// writer), transaction snapshots compared field by field and the auditor;
// no other code switches over an object's group codes.
//
// How a writer walks a table (ClassTable::write does it):
//   for each subclass in order: emit (100 . marker) unless the marker is
//   empty; for each field: skip it when its flags exclude the target
//   (kListOnly / kFileOnly) or when it is optional and its value equals the
//   default; emit get(); a repeated group (kind Custom) emits its own tags.
//   The caller adds what precedes the first marker (list: -1 name, 0 type,
//   330 owner, 5 handle; file: 0, 5, 102 groups, 330) and what follows the
//   fields (extended data): objectTags() in ObjectTags.h does both.
// How a reader walks it (ClassTable::read):
//   tags in order; (100 . marker) selects that subclass (the next one of
//   that name, so a marker repeated in one class works); any other code is
//   looked up in the current subclass first, then in all subclasses in
//   order (lists made by hand often omit the markers). A simple field
//   converts the value to its kind (reals accept integers, angles are
//   degrees in files and radians in lists) and calls set(); a repeated
//   group's accept() sees the tag with a scratch state. Codes nobody claims
//   are noted in FieldContext::problems and skipped. At the end every
//   kRequired field must have been seen and every group's finish() runs.
//
// Targets: TagTarget::List is the host's entity-list form (angles in
// radians, every field present as the host gives it); TagTarget::File the
// DXF form (angles in degrees, optional fields left out at their default).
// References are ids in both.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/cad/db/GroupSink.h"
#include "platform/cad/db/Tag.h"

class AcDbDatabase;
class AcDbObject;
class AcRxClass;

namespace ov::db {

enum class TagTarget { List, File };

// One degree in radians: objects keep angles in radians, files hold some in
// degrees.
inline constexpr double kDegree = std::numbers::pi / 180.0;

// What a table walk needs besides the object: where names resolve, the
// target form, and how a reader treats names of missing records.
struct FieldContext {
  AcDbDatabase* database = nullptr;  // names (layers, styles ...) resolve here
  TagTarget target = TagTarget::List;
  // A reader creates a layer it does not know (the host's entity make does;
  // so does the file reader, which logs it).
  bool createMissingLayers = true;
  // A trial read: names of missing layers pass when they are valid, but
  // nothing is created (run before the real read so refused input leaves
  // the database unchanged).
  bool dryRun = false;
  // A reader replaces other unknown names (linetype, text style) by the
  // default and logs it instead of refusing the object (file readers).
  bool repairReferences = false;
  // What a reader found wrong; with repairReferences the fixes too.
  std::vector<std::string> problems;
  // What a reader completed that the input may leave out (a layer made for
  // a name no table lists).
  std::vector<std::string> remarks;
  // Set by a reader that saw group 67: 1 paper space, 0 model space.
  int paperSpace = -1;
  // Set by a reader when the input cannot make a valid object.
  bool failed = false;
  // Writers: also optional fields at their default (comparisons).
  bool includeDefaults = false;
  // Writers: when set, simple fields and subclass markers (100) whose code it
  // refuses are left out, so a caller that needs a few groups (a selection
  // filter) does not compute the others. Repeated groups are always written.
  std::function<bool(int)> onlyCodes;

  bool wantsCode(int code) const { return !onlyCodes || onlyCodes(code); }

  void problem(std::string text) { problems.push_back(std::move(text)); }
  void remark(std::string text) { remarks.push_back(std::move(text)); }
  // Records a problem and marks the read as failed; returns false.
  bool fail(std::string text);
};

enum FieldFlags : unsigned {
  kOptional = 1u,      // omitted (both targets) when equal to the default
  kFileOptional = 2u,  // omitted in files when equal to the default
  kListOnly = 4u,      // never in files
  kFileOnly = 8u,      // never in entity lists
  kRequired = 16u,     // a reader refuses input without it
  kReadOnly = 32u,     // derived when written (counts ...); ignored when read
  kNoCompare = 64u,    // not part of field-by-field comparison (derived data)
  kAnyCode = 128u,     // a repeated group that takes every code (Xrecord data)
  // With kAnyCode: the groups of its subclass that no field takes, and the
  // subclass markers the table does not know, kept in order as read
  // (TableBuilder::keepUnknown).
  kKeepsUnknown = 256u,
};

enum class FieldKind {
  String,
  Real,
  Angle,
  Int16,
  Int32,
  Int64,
  Point3d,
  Point2d,
  Ref,
  Handle,
  Binary,
  Custom,  // a repeated or structured group with its own emit/accept
};

// Scratch state of one repeated group during one read.
struct ReadState {
  int phase = 0;
  int index = -1;
  int sub = -1;
  int count = 0;
  std::vector<double> values;
};

struct FieldDef {
  short code = 0;
  FieldKind kind = FieldKind::String;
  std::string name;
  Tag defaultValue;
  unsigned flags = 0;
  // Simple fields.
  std::function<Tag(const AcDbObject&, FieldContext&)> get;
  std::function<bool(AcDbObject&, const Tag&, FieldContext&)> set;
  // Simple fields of a member: the value handed to a sink as get() would
  // give it, without making the tag; left out when skipDefault and equal to
  // the default. Set by the typed helpers of TableBuilder; a writer calls
  // get() for fields without it.
  std::function<void(const AcDbObject&, FieldContext&, GroupSink&, bool skipDefault)> put;
  // Repeated groups (kind Custom): emit makes their tags, or stream hands
  // them to a sink one by one (a group of thousands, such as a dictionary's
  // entries, is then never held as a list of tags).
  std::vector<short> codes;
  std::function<void(const AcDbObject&, FieldContext&, TagList&)> emit;
  std::function<void(const AcDbObject&, FieldContext&, GroupSink&)> stream;
  std::function<bool(AcDbObject&, const Tag&, ReadState&, FieldContext&)> accept;
  std::function<bool(AcDbObject&, ReadState&, FieldContext&)> finish;

  bool claims(int c) const;
  bool inTarget(TagTarget t) const {
    return !((flags & kListOnly) && t == TagTarget::File) && !((flags & kFileOnly) && t == TagTarget::List);
  }
};

struct SubclassDef {
  std::string marker;  // "AcDbEntity"; empty for none
  std::vector<FieldDef> fields;
};

class ClassTable {
 public:
  const AcRxClass* rxClass = nullptr;
  std::string dxfName;                   // "LINE"; empty for abstract bases
  std::vector<SubclassDef> subclasses;   // the base classes' subclasses first
  std::function<AcDbObject*()> factory;  // null for abstract classes

  // Appends the object's fields (from the first marker on) for the target.
  void write(const AcDbObject& obj, FieldContext& ctx, TagList& out) const;
  // The same groups handed to a sink one by one.
  void write(const AcDbObject& obj, FieldContext& ctx, GroupSink& out) const;
  // Sets the object's fields from body (tags after the header; no extended
  // data). False when the input cannot make a valid object (ctx.failed).
  // The same as giving each tag to a TableReader and finishing it.
  bool read(AcDbObject& obj, const TagList& body, FieldContext& ctx) const;
  // A new object of the class, or null for an abstract class.
  AcDbObject* create() const { return factory ? factory() : nullptr; }
  const FieldDef* findField(int code) const;
  // The field a reader gives a group code to: the current subclass's
  // (index subclass; -1 for none) first, then the first subclass's that
  // takes the code. Null when none does.
  const FieldDef* fieldForRead(int subclass, int code, TagTarget target) const;
  // The field that keeps what a subclass (index; -1 for none) is given and
  // does not take (TableBuilder::keepUnknown), or null.
  const FieldDef* keepField(int subclass, TagTarget target) const;

 private:
  friend class TableReader;
  // The fields by group code, built on the first read of each target (a
  // reader looks up every group of every object it reads).
  struct ReadIndex;
  const ReadIndex& readIndex(TagTarget target) const;
  mutable std::shared_ptr<const ReadIndex> readIndex_[2];
};

// One object's body read tag by tag, by the rules of ClassTable::read: a
// reader that takes an object's groups straight from a file hands them over
// one at a time and makes no list of them.
class TableReader {
 public:
  // table, obj and ctx must outlive the reader.
  TableReader(const ClassTable& table, AcDbObject& obj, FieldContext& ctx);
  // Takes the next tag of the body; false when the input cannot make a
  // valid object (ctx.failed; the tags after it are not to be given).
  bool take(const Tag& tag);
  // After the last tag: every required field seen, every repeated group
  // finished. False as take.
  bool finish();

 private:
  void noteRequired(const FieldDef* f);
  bool sawRequired(const FieldDef* f) const;

  const ClassTable& table_;
  // Found once per object, not once per group.
  const ClassTable::ReadIndex* index_;
  AcDbObject& obj_;
  FieldContext& ctx_;
  int current_ = -1;  // the subclass of the last marker
  const FieldDef* keep_ = nullptr;
  std::vector<std::pair<const FieldDef*, ReadState>> states_;  // of the repeated groups met
  // The required fields seen: a class has a few, and a drawing's read asks
  // this of every object, so they are kept in place until there are many.
  std::array<const FieldDef*, 8> requiredFirst_{};
  std::size_t requiredCount_ = 0;
  std::vector<const FieldDef*> requiredMore_;
  // In a class that keeps unknown groups: the simple fields read so far. A
  // group that comes again is another writer's group of the same code (one
  // writer's dimension styles give 70 twice), not a second value of the field.
  std::vector<const FieldDef*> seen_;
  Tag scratch_;
  std::string why_;
};

// The table of an object's class (its most derived class that has one).
const ClassTable* tableFor(const AcDbObject& obj);
const ClassTable* tableForClass(const AcRxClass* cls);
// The table for a DXF type name ("LINE", case-insensitive), or null. Names
// several classes share are told apart by the body: POLYLINE and VERTEX by
// their group 70 bits (3D polyline, polygon mesh, polyface mesh, 2D),
// TABLE by its group 2 (the table's name).
const ClassTable* tableForDxfName(std::string_view dxfName, const TagList& body = {});
// True for the names whose class tableForDxfName takes from the body.
bool dxfNameNeedsBody(std::string_view dxfName);
// Every table, in registration order.
const std::vector<const ClassTable*>& allTables();

// Field-by-field comparison of two objects of one class through their
// table (file target, every field including optional ones), plus their
// extended data. On a difference, *what names the first one.
bool sameFields(const AcDbObject& a, const AcDbObject& b, std::string* what = nullptr);

// Typed construction of a class's table. Each class describes itself in a
// static member `describe(TableBuilder<Class>&)`, so the member pointers
// may name private data.
// An extrusion direction read from its group: stored of unit length, zero
// refused (false, the failure noted in c); a unit vector stays as given, so
// that reading a file again does not drift by rounding.
inline bool readNormal(const Tag& t, FieldContext& c, AcGeVector3d& out) {
  const AcGeVector3d v(t.x, t.y, t.kind == TagKind::Point2d ? 0.0 : t.z);
  const double len = v.length();
  if (len < 1e-12) return c.fail("zero-length normal");
  out = std::fabs(len - 1.0) < 1e-12 ? v : v / len;
  return true;
}

template <class T>
class TableBuilder {
 public:
  explicit TableBuilder(ClassTable& table) : table_(table) {}

  TableBuilder& subclass(const char* marker) {
    table_.subclasses.push_back(SubclassDef{marker, {}});
    return *this;
  }

  // A field with its own conversion.
  TableBuilder& field(int code, FieldKind kind, const char* name, Tag def, unsigned flags,
                      std::function<Tag(const T&, FieldContext&)> get,
                      std::function<bool(T&, const Tag&, FieldContext&)> set) {
    FieldDef f;
    f.code = static_cast<short>(code);
    f.kind = kind;
    f.name = name;
    f.defaultValue = std::move(def);
    f.flags = flags;
    f.get = [get](const AcDbObject& o, FieldContext& c) { return get(static_cast<const T&>(o), c); };
    if (set)
      f.set = [set](AcDbObject& o, const Tag& t, FieldContext& c) { return set(static_cast<T&>(o), t, c); };
    current().fields.push_back(std::move(f));
    return *this;
  }

  TableBuilder& string(int code, const char* name, std::string T::*m, const char* def = "",
                       unsigned flags = 0) {
    field(
        code, FieldKind::String, name, Tag::string(code, def), flags,
        [m, code](const T& o, FieldContext&) { return Tag::string(code, o.*m); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = t.text;
          return true;
        });
    return withPut([m, code, def = std::string(def)](const T& o, GroupSink& s, bool skipDefault) {
      const std::string& v = o.*m;
      if (!(skipDefault && v == def)) s.string(code, v);
    });
  }
  TableBuilder& real(int code, const char* name, double T::*m, double def = 0.0, unsigned flags = 0) {
    field(
        code, FieldKind::Real, name, Tag::real(code, def), flags,
        [m, code](const T& o, FieldContext&) { return Tag::real(code, o.*m); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = t.x;
          return true;
        });
    return withPut([m, code, def](const T& o, GroupSink& s, bool skipDefault) {
      const double v = o.*m;
      if (!(skipDefault && v == def)) s.real(code, v);
    });
  }
  // Radians in the object and in lists, degrees in files.
  TableBuilder& angle(int code, const char* name, double T::*m, double def = 0.0, unsigned flags = 0) {
    return field(
        code, FieldKind::Angle, name, Tag::real(code, def), flags,
        [m, code](const T& o, FieldContext&) { return Tag::real(code, o.*m); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = t.x;
          return true;
        });
  }
  template <class I, class C>
  TableBuilder& int16(int code, const char* name, I C::*m, int def = 0, unsigned flags = 0) {
    field(
        code, FieldKind::Int16, name, Tag::int16(code, def), flags,
        [m, code](const T& o, FieldContext&) { return Tag::int16(code, static_cast<int>(o.*m)); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = static_cast<I>(t.n);
          return true;
        });
    return withPut([m, code, def = static_cast<short>(def)](const T& o, GroupSink& s, bool skipDefault) {
      const auto v = static_cast<short>(static_cast<int>(o.*m));
      if (!(skipDefault && v == def)) s.integer(code, TagKind::Int16, v);
    });
  }
  template <class I, class C>
  TableBuilder& int32(int code, const char* name, I C::*m, std::int32_t def = 0, unsigned flags = 0) {
    field(
        code, FieldKind::Int32, name, Tag::int32(code, def), flags,
        [m, code](const T& o, FieldContext&) { return Tag::int32(code, static_cast<std::int32_t>(o.*m)); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = static_cast<I>(t.n);
          return true;
        });
    return withPut([m, code, def](const T& o, GroupSink& s, bool skipDefault) {
      const auto v = static_cast<std::int32_t>(o.*m);
      if (!(skipDefault && v == def)) s.integer(code, TagKind::Int32, v);
    });
  }
  TableBuilder& boolean(int code, const char* name, bool T::*m, bool def = false, unsigned flags = 0) {
    field(
        code, FieldKind::Int16, name, Tag::int16(code, def ? 1 : 0), flags,
        [m, code](const T& o, FieldContext&) { return Tag::int16(code, (o.*m) ? 1 : 0); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = t.n != 0;
          return true;
        });
    return withPut([m, code, def](const T& o, GroupSink& s, bool skipDefault) {
      const bool v = o.*m;
      if (!(skipDefault && v == def)) s.integer(code, TagKind::Int16, v ? 1 : 0);
    });
  }
  TableBuilder& point(int code, const char* name, AcGePoint3d T::*m, AcGePoint3d def = {},
                      unsigned flags = 0) {
    field(
        code, FieldKind::Point3d, name, Tag::point(code, def), flags,
        [m, code](const T& o, FieldContext&) { return Tag::point(code, o.*m); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = t.asPoint();
          return true;
        });
    return withPut([m, code, def](const T& o, GroupSink& s, bool skipDefault) {
      const AcGePoint3d& p = o.*m;
      if (!(skipDefault && p.x == def.x && p.y == def.y && p.z == def.z))
        s.point(code, TagKind::Point3d, p.x, p.y, p.z);
    });
  }
  // A vector given as a point (normals, directions).
  TableBuilder& vector(int code, const char* name, AcGeVector3d T::*m, AcGeVector3d def = {},
                       unsigned flags = 0) {
    field(
        code, FieldKind::Point3d, name, Tag::point(code, {def.x, def.y, def.z}), flags,
        [m, code](const T& o, FieldContext&) {
          const AcGeVector3d& v = o.*m;
          return Tag::point(code, {v.x, v.y, v.z});
        },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = AcGeVector3d(t.x, t.y, t.kind == TagKind::Point2d ? 0.0 : t.z);
          return true;
        });
    return withPut([m, code, def](const T& o, GroupSink& s, bool skipDefault) {
      const AcGeVector3d& v = o.*m;
      if (!(skipDefault && v.x == def.x && v.y == def.y && v.z == def.z))
        s.point(code, TagKind::Point3d, v.x, v.y, v.z);
    });
  }
  // An extrusion direction (210): stored of unit length; zero is refused.
  TableBuilder& normal(int code, AcGeVector3d T::*m, unsigned flags = kFileOptional) {
    field(
        code, FieldKind::Point3d, "normal", Tag::point(code, {0, 0, 1}), flags,
        [m, code](const T& o, FieldContext&) {
          const AcGeVector3d& v = o.*m;
          return Tag::point(code, {v.x, v.y, v.z});
        },
        [m](T& o, const Tag& t, FieldContext& c) { return readNormal(t, c, o.*m); });
    return withPut([m, code](const T& o, GroupSink& s, bool skipDefault) {
      const AcGeVector3d& v = o.*m;
      if (!(skipDefault && v.x == 0 && v.y == 0 && v.z == 1)) s.point(code, TagKind::Point3d, v.x, v.y, v.z);
    });
  }
  TableBuilder& ref(int code, const char* name, AcDbObjectId T::*m, unsigned flags = 0) {
    field(
        code, FieldKind::Ref, name, Tag::ref(code, {}), flags,
        [m, code](const T& o, FieldContext&) { return Tag::ref(code, o.*m); },
        [m](T& o, const Tag& t, FieldContext&) {
          o.*m = t.id;
          return true;
        });
    return withPut([m, code](const T& o, GroupSink& s, bool skipDefault) {
      const AcDbObjectId id = o.*m;
      if (!(skipDefault && id == AcDbObjectId())) s.ref(code, id);
    });
  }

  // Gives the field just added a way to hand its value to a sink without
  // making a tag: put(object, sink, skipDefault) gives what get() gives,
  // and nothing when skipDefault and the value equals the default.
  template <class Put>
  TableBuilder& withPut(Put put) {
    current().fields.back().put = [put](const AcDbObject& o, FieldContext&, GroupSink& s, bool skipDefault) {
      put(static_cast<const T&>(o), s, skipDefault);
    };
    return *this;
  }

  // Keeps, in the order read from a file, what a file gives the current
  // subclass that its fields do not take: groups of newer releases and other
  // writers, and subclass markers the class does not know with their groups.
  // They are written back at this place, so a drawing read and saved keeps
  // every group it had; references among them stay ids like any other.
  template <class C>
  TableBuilder& keepUnknown(TagList C::*m) {
    return group(
        "groups kept as read", {}, kAnyCode | kKeepsUnknown | kFileOnly,
        [m](const T& o, FieldContext&, TagList& out) { out.insert(out.end(), (o.*m).begin(), (o.*m).end()); },
        [m](T& o, const Tag& v, ReadState& st, FieldContext&) {
          if (st.phase == 0) (o.*m).clear(), st.phase = 1;
          (o.*m).push_back(v);
          return true;
        });
  }

  // The same for a kept list made only when a group is kept.
  template <class C>
  TableBuilder& keepUnknown(KeptTags C::*m) {
    return group(
        "groups kept as read", {}, kAnyCode | kKeepsUnknown | kFileOnly,
        [m](const T& o, FieldContext&, TagList& out) {
          const TagList& kept = (o.*m).tags();
          out.insert(out.end(), kept.begin(), kept.end());
        },
        [m](T& o, const Tag& v, ReadState& st, FieldContext&) {
          if (st.phase == 0) (o.*m).clear(), st.phase = 1;
          (o.*m).toChange().push_back(v);
          return true;
        });
  }

  // A repeated group whose groups go to a sink as they are written (see
  // FieldDef::stream); read as group() reads.
  TableBuilder& streamedGroup(const char* name, std::vector<short> codes, unsigned flags,
                              std::function<void(const T&, FieldContext&, GroupSink&)> stream,
                              std::function<bool(T&, const Tag&, ReadState&, FieldContext&)> accept,
                              std::function<bool(T&, ReadState&, FieldContext&)> finish = nullptr) {
    group(name, std::move(codes), flags, nullptr, std::move(accept), std::move(finish));
    current().fields.back().stream = [stream](const AcDbObject& o, FieldContext& c, GroupSink& out) {
      stream(static_cast<const T&>(o), c, out);
    };
    return *this;
  }

  // A repeated or structured group claiming the given codes.
  TableBuilder& group(const char* name, std::vector<short> codes, unsigned flags,
                      std::function<void(const T&, FieldContext&, TagList&)> emit,
                      std::function<bool(T&, const Tag&, ReadState&, FieldContext&)> accept,
                      std::function<bool(T&, ReadState&, FieldContext&)> finish = nullptr) {
    FieldDef f;
    f.kind = FieldKind::Custom;
    f.name = name;
    f.flags = flags;
    f.code = codes.empty() ? 0 : codes.front();
    f.codes = std::move(codes);
    if (emit)
      f.emit = [emit](const AcDbObject& o, FieldContext& c, TagList& out) {
        emit(static_cast<const T&>(o), c, out);
      };
    f.accept = [accept](AcDbObject& o, const Tag& t, ReadState& s, FieldContext& c) {
      return accept(static_cast<T&>(o), t, s, c);
    };
    if (finish)
      f.finish = [finish](AcDbObject& o, ReadState& s, FieldContext& c) {
        return finish(static_cast<T&>(o), s, c);
      };
    current().fields.push_back(std::move(f));
    return *this;
  }

 private:
  SubclassDef& current() {
    if (table_.subclasses.empty()) table_.subclasses.push_back(SubclassDef{});
    return table_.subclasses.back();
  }
  ClassTable& table_;
};

// Builds a class's table: the parent's subclasses, then T::describe().
// Used by the registry in ClassTables.cpp.
template <class T>
std::unique_ptr<ClassTable> makeTable(const char* dxfName, const ClassTable* parent) {
  auto table = std::make_unique<ClassTable>();
  table->rxClass = T::desc();
  table->dxfName = dxfName;
  if (parent) table->subclasses = parent->subclasses;
  TableBuilder<T> builder(*table);
  T::describe(builder);
  if constexpr (!std::is_abstract_v<T>) table->factory = [] { return static_cast<AcDbObject*>(new T()); };
  return table;
}

}  // namespace ov::db

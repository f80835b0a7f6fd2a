// Whole objects as tags: what precedes and follows the class table's
// fields. Entity lists (TagTarget::List) begin (-1 . name) (0 . type)
// (330 . owner) (5 . handle), or, when the object has reactors or an
// extension dictionary, (-1) (0) (5) (102 "{ACAD_REACTORS") (330 ...)
// (102 "}") (102 "{ACAD_XDICTIONARY") (360 ...) (102 "}") (330 . owner);
// then the fields from (100 . "AcDbEntity") on; then, when asked for,
// (-3) and per application (1001 . app) and its items. A SEQEND ends with
// (-2 . its owner). Files (TagTarget::File) begin (0) (5) (102 groups)
// (330 . owner) and carry extended data from (1001) on without (-3).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cad/db/FieldTable.h"

namespace ov::db {

// Which applications' extended data to include: none, all ("*") or named.
struct XDataSelection {
  bool all = false;
  std::vector<std::string> apps;  // case-insensitive, wildcards not interpreted
  // When set, decides instead of apps (wildcard patterns of the caller).
  std::function<bool(const std::string&)> predicate;
  bool wants(const std::string& app) const;
};

// The DXF type name of an object ("LINE", "POLYLINE", "VERTEX" ...).
std::string dxfTypeName(const AcDbObject& obj);

// With onlyCodes, the class table's simple fields and markers whose code it
// refuses are left out (see FieldContext::onlyCodes); the head, repeated
// groups and extended data are written as without it.
TagList objectTags(const AcDbObject& obj, TagTarget target, const XDataSelection* xdata = nullptr,
                   std::function<bool(int)> onlyCodes = nullptr);
// The same tags appended to out, so a caller going through many objects (a
// drawing's save) reuses one list instead of making one per object.
void appendObjectTags(TagList& out, const AcDbObject& obj, TagTarget target,
                      const XDataSelection* xdata = nullptr, std::function<bool(int)> onlyCodes = nullptr);

// The same groups handed to a sink one by one; table is the object's
// (tableFor), which a caller going through many objects of few classes
// finds once per class.
void writeObjectTags(GroupSink& out, const AcDbObject& obj, const ClassTable* table, TagTarget target,
                     const XDataSelection* xdata = nullptr, std::function<bool(int)> onlyCodes = nullptr);

// The group code of the first number among the object's fields and
// extended data that is not finite (NaN or infinite), or -1 when every one
// is finite. No drawing can hold such a number: the database refuses an
// entity that has one, and a save that meets one fails.
int firstNonFiniteGroup(const AcDbObject& obj);

// The tags of one group of an object's entity list, as objectTags gives them
// (an optional field at its default gives none), read from the one simple
// field of its class table that holds the group. False when the group is
// not such a field's: the head, extended data, or a repeated group that is
// computed with others.
bool fieldGroupTags(const AcDbObject& obj, int code, TagList& out);

// An object's tags taken apart: the head (type, handle, owner, reactors,
// extension dictionary), the body for the class table and the extended data
// (file form, from the first 1001 on).
struct ObjectParts {
  std::string type;
  AcDbHandle handle;   // from group 5 (105 for dimension styles)
  AcDbObjectId self;   // from group -1
  AcDbObjectId owner;  // group 330 before the first marker
  AcDbObjectIdArray reactors;
  AcDbObjectId xdict;
  TagList body;
  TagList xdata;          // (1001 ...) groups; empty when none
  bool hasXData = false;  // a -3 or 1001 was present (even empty)
};

// Takes an object's tags apart one at a time, in order, as splitObjectTags
// does: a reader that has the tags one by one gives each body tag to the
// class table at once instead of gathering a list.
class ObjectTagSplitter {
 public:
  enum class Place { Head, Body, XData, Dropped };
  // parts is made anew (its lists keep their room); the head's values go
  // there as they come.
  explicit ObjectTagSplitter(ObjectParts& parts);
  // Where t goes. Head values are taken into parts (a type's text moved
  // out of t); body and extended-data tags are left to the caller.
  Place place(Tag& t);

 private:
  ObjectParts& parts_;
  bool inBody_ = false;
  bool inXData_ = false;
  std::string group_;  // the 102 group being read
};

ObjectParts splitObjectTags(const TagList& tags);
// The same, taking the tags apart instead of copying them.
ObjectParts splitObjectTags(TagList&& tags);
// The same into parts of an object before, whose lists keep their room: a
// reader of many objects splits each into the same parts.
void splitObjectTags(TagList&& tags, ObjectParts& parts);

// Applies body and extended data to an object (not the head). The object's
// extended data is replaced by what the tags hold when they hold any.
bool applyObjectTags(AcDbObject& obj, const ObjectParts& parts, FieldContext& ctx,
                     bool checkRegistration = true);

}  // namespace ov::db

/*
 * Implements the drawing's text entities: single-line text, the attribute definitions and
 * attributes built on it, and multi-line text. Single-line text stores its points in the object
 * coordinate system given by its normal and converts them on each access, while multi-line text
 * keeps its location and direction in world coordinates. Setters check their input and leave the
 * object as it was when they refuse it. The describe methods pair each group code with a getter
 * and a setter, so one table serves both writing and reading; the three single-line classes share
 * most of theirs through ovTextFields.
 */
#include "platform/cad/db/Text.h"

#include <cmath>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/SymbolTables.h"

OV_RX_DEFINE(AcDbText, AcDbEntity, "TEXT")
OV_RX_DEFINE(AcDbAttributeDefinition, AcDbText, "ATTDEF")
OV_RX_DEFINE(AcDbAttribute, AcDbText, "ATTRIB")
OV_RX_DEFINE(AcDbMText, AcDbEntity, "MTEXT")

using ov::db::FieldContext;
using ov::db::Tag;

// ---- single-line text --------------------------------------------------------------

AcDbText::AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style, double height,
                   double rotation)
    : ocsPosition_(position), height_(height), text_(text ? text : ""), rotation_(rotation), style_(style) {}

// World coordinates are computed from the stored point and the current normal, so any code that
// replaces normal_ must also convert the stored points again, as setNormal and transformBy do.
AcGePoint3d AcDbText::position() const { return ov::db::ocsToWcs(ocsPosition_, normal_); }

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  ocsPosition_ = ov::db::wcsToOcs(p, normal_);
  return Acad::eOk;
}

AcGePoint3d AcDbText::alignmentPoint() const { return ov::db::ocsToWcs(ocsAlignment_, normal_); }

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  ocsAlignment_ = ov::db::wcsToOcs(p, normal_);
  // Records that an alignment point was given explicitly; reading group 11 sets the same flag.
  hasAlignment_ = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const char* text) {
  if (!text) return Acad::eInvalidInput;
  text_ = text;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double h) {
  if (!ov::db::allFiniteInput(h)) return Acad::eInvalidInput;
  // Zero is refused along with negative heights.
  if (!(h > 0)) return Acad::eInvalidInput;
  height_ = h;
  return Acad::eOk;
}

// Radians in the plane of the normal, stored as given without reduction to one turn; transformBy
// is what brings the angle into a single turn.
Acad::ErrorStatus AcDbText::setRotation(double r) {
  if (!ov::db::allFiniteInput(r)) return Acad::eInvalidInput;
  rotation_ = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double f) {
  if (!ov::db::allFiniteInput(f)) return Acad::eInvalidInput;
  if (!(f > 0)) return Acad::eInvalidInput;
  widthFactor_ = f;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setOblique(double a) {
  if (!ov::db::allFiniteInput(a)) return Acad::eInvalidInput;
  oblique_ = a;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
  // The id must lead to a text style record; an id of some other kind of object is refused,
  // because the style is later written by its record name.
  if (!ov::db::peek<AcDbTextStyleTableRecord>(style)) return Acad::eInvalidInput;
  style_ = style;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
  // An enum variable can hold a number outside its named values through a cast, so the range is
  // checked before storing.
  if (mode < AcDb::kTextLeft || mode > AcDb::kTextFit) return Acad::eInvalidInput;
  hmode_ = mode;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
  if (mode < AcDb::kTextBase || mode > AcDb::kTextTop) return Acad::eInvalidInput;
  vmode_ = mode;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // Both world points are taken while the old normal is still in place and stored again under the
  // new one, so the text stays where it is in space. Taken after the change, the old stored
  // numbers would be read in the wrong plane. The rotation keeps its number and is from then on
  // measured in the new plane.
  const AcGePoint3d p = position(), a = alignmentPoint();
  normal_ = n.normal();
  ocsPosition_ = ov::db::wcsToOcs(p, normal_);
  ocsAlignment_ = ov::db::wcsToOcs(a, normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setThickness(double t) {
  if (!ov::db::allFiniteInput(t)) return Acad::eInvalidInput;
  thickness_ = t;
  return Acad::eOk;
}

// Carries the text's baseline and up directions through the matrix as unit vectors and reads the
// new rotation and scales off the results. With a stretch of 2 along the baseline, dir has length
// 2 and up length 1, so a height of 2.5 stays and a width factor of 1 becomes 2. With a uniform
// scale of 3 the height becomes 7.5 and the width factor stays 1.
Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  AcGePoint3d p = position(), a = alignmentPoint();
  const AcGeVector3d dirOcs(std::cos(rotation_), std::sin(rotation_), 0);
  AcGeVector3d dir = ov::db::ocsDirToWcs(dirOcs, normal_);
  AcGeVector3d up = ov::db::ocsDirToWcs(AcGeVector3d(-dirOcs.y, dirOcs.x, 0), normal_);
  AcGeVector3d n = normal_;
  p.transformBy(xform);
  a.transformBy(xform);
  dir.transformBy(xform);
  up.transformBy(xform);
  n.transformBy(xform);
  // Up to here only local copies have changed, so a matrix that flattens the normal or the
  // baseline is refused with the text untouched.
  if (n.isZeroLength() || dir.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  normal_ = n.normal();
  ocsPosition_ = ov::db::wcsToOcs(p, normal_);
  ocsAlignment_ = ov::db::wcsToOcs(a, normal_);
  // Needs the new normal_, since the angle is measured in the new plane.
  const AcGeVector3d d = ov::db::wcsDirToOcs(dir, normal_);
  rotation_ = std::atan2(d.y, d.x);
  // atan2 returns angles from -pi to pi; a full turn is added to negative ones, so a baseline
  // pointing straight down gives 3*pi/2 rather than -pi/2.
  if (rotation_ < 0) rotation_ += 6.28318530717958647692;
  height_ *= up.length();
  // The height has already taken the scale along up, so the width factor gets only the ratio of
  // the two scales. The fallback to 1.0 avoids a division by zero when up has collapsed.
  widthFactor_ *= dir.length() / (up.length() > 0 ? up.length() : 1.0);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
  // An estimate: the glyph box of height by 0.8 height per character.
  const double w = height_ * widthFactor_ * 0.8 * static_cast<double>(text_.size());
  const AcGeVector3d dir =
      ov::db::ocsDirToWcs(AcGeVector3d(std::cos(rotation_), std::sin(rotation_), 0), normal_);
  // Normal cross baseline gives the up direction: for normal Z and baseline X it is Y.
  const AcGeVector3d up = normal_.crossProduct(dir);
  const AcGePoint3d p = position();
  extents.addPoint(p);
  extents.addPoint(p + dir * w);
  extents.addPoint(p + up * height_);
  extents.addPoint(p + dir * w + up * height_);
  return Acad::eOk;
}

// The base class reports its own references first. The style is a hard pointer, meaning that the
// text depends on the style record.
void AcDbText::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  visit(style_, ov::db::RefKind::HardPointer);
}

// A template on the final class, because a TableBuilder<T> works with members and functions of T
// itself; the derived attribute classes can therefore use the same entries. Entries with a plain
// member pointer need no checks of their own, and those with lambdas validate or convert the
// value.
template <class T>
void AcDbText::ovTextFields(ov::db::TableBuilder<T>& t) {
  using namespace ov::db;
  t.subclass("AcDbText");
  t.real(39, "thickness", &T::thickness_, 0.0, kOptional);
  t.point(10, "position", &T::ocsPosition_, {}, kRequired);
  t.field(
      40, FieldKind::Real, "height", Tag::real(40, 0.0), 0,
      [](const T& x, FieldContext&) { return Tag::real(40, x.height_); },
      [](T& x, const Tag& v, FieldContext& c) {
        // Written as a negated comparison so that NaN fails too; the test v.x <= 0 would let it
        // through.
        if (!(v.x > 0)) return c.fail("text height must be positive");
        x.height_ = v.x;
        return true;
      });
  t.string(1, "text", &T::text_, "", kRequired);
  t.angle(50, "rotation", &T::rotation_, 0.0, kFileOptional);
  t.field(
      41, FieldKind::Real, "width factor", Tag::real(41, 1.0), kFileOptional,
      [](const T& x, FieldContext&) { return Tag::real(41, x.widthFactor_); },
      [](T& x, const Tag& v, FieldContext& c) {
        if (!(v.x > 0)) return c.fail("width factor must be positive");
        x.widthFactor_ = v.x;
        return true;
      });
  t.angle(51, "oblique", &T::oblique_, 0.0, kFileOptional);
  // The object holds the style as an id but the tag carries its name, so both directions go
  // through the database. A style without a name is written as Standard.
  t.field(
      7, FieldKind::String, "style", Tag::string(7, "Standard"), kFileOptional,
      [](const T& x, FieldContext&) {
        const std::string name = AcDbDatabase::ovRecordName(x.style_);
        return Tag::string(7, name.empty() ? "Standard" : name);
      },
      [](T& x, const Tag& v, FieldContext& c) {
        // A name can be resolved only against the style table of a database, so reading this group
        // without one fails.
        if (!c.database) return c.fail("no database for text style");
        AcDbObjectId id = c.database->ovRecordId(c.database->textStyleTableId(), v.text);
        if (id.isNull()) {
          // An unknown name is an error unless the caller asked for references to be repaired; in
          // that case the replacement is reported and Standard is looked up instead.
          if (!c.repairReferences) return c.fail("unknown text style \"" + v.text + "\"");
          c.problem("text style \"" + v.text + "\" replaced by Standard");
          id = c.database->ovRecordId(c.database->textStyleTableId(), "Standard");
        }
        x.style_ = id;
        return true;
      });
  t.int16(71, "generation", &T::generation_, 0, kFileOptional);
  t.field(
      72, FieldKind::Int16, "horizontal mode", Tag::int16(72, 0), kFileOptional,
      [](const T& x, FieldContext&) { return Tag::int16(72, x.hmode_); },
      [](T& x, const Tag& v, FieldContext& c) {
        // Checked on the 64-bit n before the cast, so an out-of-range number never becomes an enum
        // value.
        if (v.n < 0 || v.n > 5) return c.fail("horizontal mode out of range");
        x.hmode_ = static_cast<AcDb::TextHorzMode>(v.n);
        return true;
      });
  // Entity lists get the point every time; other targets get it only when the alignment is not the
  // default or when defaults are asked for.
  t.group(
      "alignment point", {11}, 0,
      [](const T& x, FieldContext& c, TagList& out) {
        const bool wanted = c.target == TagTarget::List || !x.isDefaultAlignment() || c.includeDefaults;
        if (wanted) out.push_back(Tag::point(11, x.ocsAlignment_));
      },
      [](T& x, const Tag& v, ReadState&, FieldContext&) {
        if (!v.isPoint()) return false;
        // Flat and 3D points are both accepted; asPoint supplies z = 0 for a flat one.
        x.ocsAlignment_ = v.asPoint();
        x.hasAlignment_ = true;
        return true;
      });
  t.normal(210, &T::normal_);
}

// The template's body is in a .cpp file, so code elsewhere can link against it only for the
// classes instantiated here.
template void AcDbText::ovTextFields<AcDbText>(ov::db::TableBuilder<AcDbText>&);
template void AcDbText::ovTextFields<AcDbAttribute>(ov::db::TableBuilder<AcDbAttribute>&);
template void AcDbText::ovTextFields<AcDbAttributeDefinition>(ov::db::TableBuilder<AcDbAttributeDefinition>&);

namespace {

// The group code is a parameter because single-line text uses 73, while in the two attribute
// classes 73 is the field length and the vertical mode moves to 74. As a free function it reaches
// the mode through the public accessors. The getter captures the code by value, so it does not
// depend on this call's parameter staying alive.
template <class T>
void verticalModeField(ov::db::TableBuilder<T>& t, int code) {
  using namespace ov::db;
  t.field(
      code, FieldKind::Int16, "vertical mode", Tag::int16(code, 0), kFileOptional,
      [code](const T& x, FieldContext&) { return Tag::int16(code, x.verticalMode()); },
      [](T& x, const Tag& v, FieldContext& c) {
        if (v.n < 0 || v.n > 3) return c.fail("vertical mode out of range");
        x.setVerticalMode(static_cast<AcDb::TextVertMode>(v.n));
        return true;
      });
}

}  // namespace

// Names the AcDbText subclass a second time, after the shared fields, so that the vertical mode
// stands in a section of its own.
void AcDbText::describe(ov::db::TableBuilder<AcDbText>& t) {
  ovTextFields(t);
  t.subclass("AcDbText");
  verticalModeField(t, 73);
}

// ---- attribute definitions and attributes --------------------------------------------

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const char* text,
                                                 const char* tag, const char* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), prompt_(prompt ? prompt : ""), tag_(tag ? tag : "") {}

// Null clears the prompt here, whereas setTextString refuses null.
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const char* prompt) {
  prompt_ = prompt ? prompt : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const char* tag) {
  // A tag must be a non-empty word without spaces. The null test has to come first, since both
  // later tests read the string.
  if (!tag || !*tag || std::string(tag).find(' ') != std::string::npos) return Acad::eInvalidInput;
  tag_ = tag;
  return Acad::eOk;
}

// Sets or clears one bit and leaves the others: with flags 5, clearing bit 4 leaves 1 and setting
// bit 8 gives 13. BIT is pasted without parentheses, so pass a single literal; ~ applied to an
// expression such as 1 | 2 would invert only the first number.
#define OV_FLAG_SETTER(CLASS, NAME, BIT)            \
  Acad::ErrorStatus CLASS::NAME(bool on) {          \
    flags_ = on ? (flags_ | BIT) : (flags_ & ~BIT); \
    return Acad::eOk;                               \
  }

// These bit values are also what group 70 carries, since the table reads and writes flags_ as a
// whole. The mask in setAttributeFromBlock relies on them too.
OV_FLAG_SETTER(AcDbAttributeDefinition, setInvisible, 1)
OV_FLAG_SETTER(AcDbAttributeDefinition, setConstant, 2)
OV_FLAG_SETTER(AcDbAttributeDefinition, setVerifiable, 4)
OV_FLAG_SETTER(AcDbAttributeDefinition, setPreset, 8)
OV_FLAG_SETTER(AcDbAttribute, setInvisible, 1)

Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(int length) {
  fieldLength_ = length;
  return Acad::eOk;
}

void AcDbAttributeDefinition::describe(ov::db::TableBuilder<AcDbAttributeDefinition>& t) {
  using namespace ov::db;
  ovTextFields(t);
  t.subclass("AcDbAttributeDefinition");
  t.string(3, "prompt", &AcDbAttributeDefinition::prompt_);
  t.field(
      2, FieldKind::String, "tag", Tag::string(2, ""), kRequired,
      [](const AcDbAttributeDefinition& a, FieldContext&) { return Tag::string(2, a.tag_); },
      [](AcDbAttributeDefinition& a, const Tag& v, FieldContext& c) {
        // Reading demands only that the tag is not empty; the test for spaces is made in setTag
        // alone, so a tag that was read may contain one.
        if (v.text.empty()) return c.fail("attribute tag is empty");
        a.tag_ = v.text;
        return true;
      });
  t.int16(70, "flags", &AcDbAttributeDefinition::flags_, 0);
  t.int16(73, "field length", &AcDbAttributeDefinition::fieldLength_, 0, kFileOptional);
  // 74, because 73 is taken by the field length just above.
  verticalModeField(t, 74);
}

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const char* text, const char* tag,
                             AcDbObjectId style)
    : AcDbText(position, text, style), tag_(tag ? tag : "") {}

Acad::ErrorStatus AcDbAttribute::setTag(const char* tag) {
  if (!tag || !*tag || std::string(tag).find(' ') != std::string::npos) return Acad::eInvalidInput;
  tag_ = tag;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::setFieldLength(int length) {
  fieldLength_ = length;
  return Acad::eOk;
}

// Makes this attribute a copy of the definition's text, placed where the block reference puts it.
// The order matters: the copy comes first, then the removal of what it brought along, then the
// attribute's own fields, and last the transform, which works on the copied position, height and
// rotation.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* def,
                                                       const AcGeMatrix3d& blockTransform) {
  if (!def) return Acad::eNullObjectPointer;
  // The casts select the assignment of the shared AcDbText part, so the definition's prompt is not
  // involved. The tag, flags and field length lie outside that part and are copied one by one
  // below.
  static_cast<AcDbText&>(*this) = static_cast<const AcDbText&>(*def);
  // Only the definition's text data: the attribute keeps its own identity data.
  xdata_.clear();
  ovDropOwnedLinks();
  tag_ = def->tagConst();
  // Constant, verifiable and preset describe how a definition is filled in, so only the remaining
  // bits pass on: flags 9, invisible and preset, become 1.
  flags_ = def->ovAttributeFlags() & ~(2 | 4 | 8);
  fieldLength_ = def->fieldLength();
  return transformBy(blockTransform);
}

void AcDbAttribute::describe(ov::db::TableBuilder<AcDbAttribute>& t) {
  using namespace ov::db;
  ovTextFields(t);
  t.subclass("AcDbAttribute");
  t.field(
      2, FieldKind::String, "tag", Tag::string(2, ""), kRequired,
      [](const AcDbAttribute& a, FieldContext&) { return Tag::string(2, a.tag_); },
      [](AcDbAttribute& a, const Tag& v, FieldContext& c) {
        if (v.text.empty()) return c.fail("attribute tag is empty");
        a.tag_ = v.text;
        return true;
      });
  t.int16(70, "flags", &AcDbAttribute::flags_, 0);
  t.int16(73, "field length", &AcDbAttribute::fieldLength_, 0, kFileOptional);
  verticalModeField(t, 74);
}

// ---- multi-line text -----------------------------------------------------------------

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  // Kept in world coordinates, so unlike single-line text there is nothing to convert when the
  // normal changes.
  location_ = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  normal_ = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d) {
  if (!ov::db::allFiniteInput(d)) return Acad::eInvalidInput;
  if (d.isZeroLength()) return Acad::eInvalidInput;
  // Stored at unit length, because getGeomExtents multiplies the direction by the width and
  // transformBy takes its length after the transform as the scale of the width.
  direction_ = d.normal();
  return Acad::eOk;
}

// No angle is stored; it is derived from the direction as seen in the plane of the normal and
// brought into the range from 0 to one turn. With normal Z, a direction of (0, -1, 0) gives
// 3*pi/2.
double AcDbMText::rotation() const {
  const AcGeVector3d d = ov::db::wcsDirToOcs(direction_, normal_);
  double a = std::atan2(d.y, d.x);
  return a < 0 ? a + 6.28318530717958647692 : a;
}

// Turns the angle into a world direction using the current normal, so set the normal before the
// rotation. A later setNormal leaves this direction as it is.
Acad::ErrorStatus AcDbMText::setRotation(double angle) {
  if (!ov::db::allFiniteInput(angle)) return Acad::eInvalidInput;
  direction_ = ov::db::ocsDirToWcs(AcGeVector3d(std::cos(angle), std::sin(angle), 0), normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setWidth(double w) {
  if (!ov::db::allFiniteInput(w)) return Acad::eInvalidInput;
  // Zero is allowed, unlike for the text height.
  if (w < 0) return Acad::eInvalidInput;
  width_ = w;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  if (!ov::db::allFiniteInput(h)) return Acad::eInvalidInput;
  if (!(h > 0)) return Acad::eInvalidInput;
  height_ = h;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) {
  if (a < kTopLeft || a > kBottomRight) return Acad::eInvalidInput;
  attachment_ = a;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setContents(const char* text) {
  if (!text) return Acad::eInvalidInput;
  contents_ = text;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) {
  if (!ov::db::peek<AcDbTextStyleTableRecord>(style)) return Acad::eInvalidInput;
  style_ = style;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double f) {
  if (!ov::db::allFiniteInput(f)) return Acad::eInvalidInput;
  // Both limits are themselves valid factors.
  if (f < 0.25 || f > 4.0) return Acad::eInvalidInput;
  spacingFactor_ = f;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
  // Computed from the old normal and direction, so it must precede the transform of direction_.
  // Its length afterwards gives the scale of the text height.
  AcGeVector3d up = normal_.crossProduct(direction_);
  location_.transformBy(xform);
  direction_.transformBy(xform);
  up.transformBy(xform);
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  if (n.isZeroLength() || direction_.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  height_ *= up.length();
  // Uses the length of the transformed direction, so it has to come before normalize() below
  // resets that length to 1. A uniform scale of 2 turns a width of 10 into 20.
  width_ *= direction_.length();
  normal_ = n.normal();
  direction_.normalize();
  return AcDbEntity::transformBy(xform);
}

// Covers the line from the location along the direction for the reference width; the height and
// the attachment do not enter. With a width of 0 both points coincide.
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
  extents.addPoint(location_);
  extents.addPoint(location_ + direction_ * width_);
  return Acad::eOk;
}

void AcDbMText::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  visit(style_, ov::db::RefKind::HardPointer);
}

void AcDbMText::describe(ov::db::TableBuilder<AcDbMText>& t) {
  using namespace ov::db;
  t.subclass("AcDbMText");
  t.point(10, "location", &AcDbMText::location_, {}, kRequired);
  t.field(
      40, FieldKind::Real, "height", Tag::real(40, 2.5), 0,
      [](const AcDbMText& m, FieldContext&) { return Tag::real(40, m.height_); },
      [](AcDbMText& m, const Tag& v, FieldContext& c) {
        if (!(v.x > 0)) return c.fail("text height must be positive");
        m.height_ = v.x;
        return true;
      });
  t.real(41, "reference width", &AcDbMText::width_, 0.0);
  t.int16(71, "attachment", &AcDbMText::attachment_, 1);
  t.int16(72, "drawing direction", &AcDbMText::drawingDirection_, 1, kFileOptional);
  // Long contents are split over several tags: code 3 for each full chunk and code 1 for the rest.
  // 600 bytes give 250 and 250 under code 3 and 100 under code 1. Contents of up to 250 bytes,
  // empty ones included, give a single code 1 tag.
  t.group(
      "contents", {3, 1}, 0,
      [](const AcDbMText& m, FieldContext&, TagList& out) {
        // Chunks of 250 bytes, not splitting a UTF-8 sequence.
        std::size_t pos = 0;
        const std::string& s = m.contents_;
        while (s.size() - pos > 250) {
          // The loop below steps back while the byte after the cut is a UTF-8 continuation byte
          // (10xxxxxx). If a two-byte character starts at offset 249, byte 250 is its second half,
          // so the chunk ends at 249 and the character opens the next one.
          std::size_t len = 250;
          while (len > 0 && (static_cast<unsigned char>(s[pos + len]) & 0xC0) == 0x80) --len;
          out.push_back(Tag::string(3, s.substr(pos, len)));
          pos += len;
        }
        out.push_back(Tag::string(1, s.substr(pos)));
      },
      [](AcDbMText& m, const Tag& v, ReadState& st, FieldContext&) {
        if (v.kind != TagKind::String) return false;
        // The first chunk of a read replaces the old contents and later ones are appended in the
        // order they arrive. Without the phase mark each chunk would erase the one before it.
        if (st.phase == 0) {
          m.contents_.clear();
          st.phase = 1;
        }
        m.contents_ += v.text;
        return true;
      });
  t.field(
      7, FieldKind::String, "style", Tag::string(7, "Standard"), kFileOptional,
      [](const AcDbMText& m, FieldContext&) {
        const std::string name = AcDbDatabase::ovRecordName(m.style_);
        return Tag::string(7, name.empty() ? "Standard" : name);
      },
      [](AcDbMText& m, const Tag& v, FieldContext& c) {
        if (!c.database) return c.fail("no database for text style");
        AcDbObjectId id = c.database->ovRecordId(c.database->textStyleTableId(), v.text);
        if (id.isNull()) {
          if (!c.repairReferences) return c.fail("unknown text style \"" + v.text + "\"");
          id = c.database->ovRecordId(c.database->textStyleTableId(), "Standard");
        }
        m.style_ = id;
        return true;
      });
  t.normal(210, &AcDbMText::normal_);
  t.vector(11, "direction", &AcDbMText::direction_, {1, 0, 0}, kFileOptional);
  // Another way to give the direction when reading: the angle is turned into direction_ through
  // the normal the object has at that moment. The getter returns the default 0 and the entry is
  // excluded from comparison, because the direction itself is carried by group 11.
  t.field(
      50, FieldKind::Real, "rotation", Tag::real(50, 0.0), kOptional | kNoCompare,
      [](const AcDbMText&, FieldContext&) { return Tag::real(50, 0.0); },
      [](AcDbMText& m, const Tag& v, FieldContext&) {
        m.setRotation(v.x);
        return true;
      });
  t.int16(73, "line spacing style", &AcDbMText::spacingStyle_, 1, kFileOptional);
  t.real(44, "line spacing factor", &AcDbMText::spacingFactor_, 1.0, kFileOptional);
}

// Only the insertion mode yields a point, which is appended to the caller's array. For other modes
// the array stays as it was and the call still succeeds.
Acad::ErrorStatus AcDbText::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t, const AcGePoint3d&,
                                           const AcGePoint3d&, const AcGeMatrix3d&,
                                           AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  if (osnapMode == AcDb::kOsModeIns) snapPoints.push_back(position());
  return Acad::eOk;
}

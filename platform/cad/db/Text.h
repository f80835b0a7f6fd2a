// Single-line text, attribute definitions and attributes (which are texts
// with a tag), and multi-line text. Single-line texts are kept in their
// plane's coordinates (position, alignment point) like the drawing file.
#pragma once

#include "platform/cad/db/Entity.h"

// Declares the drawing's text entities: a single-line text that is also the base of the two tagged
// kinds, and an unrelated multi-line text. The single-line classes share one set of protected
// fields, to which the attribute classes add a tag, a field length and a word of bit flags. Simple
// getters read the fields directly, while changes go through setters that report an ErrorStatus.
// An attribute can also be filled in one call from a definition and a block transform.
class AcDbText : public AcDbEntity {
  OV_DB_DECLARE(AcDbText)

 public:
  AcDbText() = default;
  AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style = AcDbObjectId(),
           double height = 0.0, double rotation = 0.0);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGePoint3d alignmentPoint() const;
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& p);
  // Both modes must be at their defaults: kTextLeft with any vertical mode other than kTextBase
  // gives false.
  bool isDefaultAlignment() const { return hmode_ == AcDb::kTextLeft && vmode_ == AcDb::kTextBase; }
  // The pointer is into text_ and is good only until the string changes or the object goes away;
  // textString() gives a copy that outlives both.
  const char* textStringConst() const { return text_.c_str(); }
  std::string textString() const { return text_; }
  Acad::ErrorStatus setTextString(const char* text);
  double height() const { return height_; }
  Acad::ErrorStatus setHeight(double h);
  double rotation() const { return rotation_; }
  Acad::ErrorStatus setRotation(double r);
  double widthFactor() const { return widthFactor_; }
  Acad::ErrorStatus setWidthFactor(double f);
  double oblique() const { return oblique_; }
  Acad::ErrorStatus setOblique(double a);
  AcDbObjectId textStyle() const { return style_; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  AcDb::TextHorzMode horizontalMode() const { return hmode_; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return vmode_; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
  // generation_ is a bit set, with 2 for X and 4 for Y, so a value of 6 answers true to both
  // questions.
  bool isMirroredInX() const { return (generation_ & 2) != 0; }
  bool isMirroredInY() const { return (generation_ & 4) != 0; }
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return thickness_; }
  Acad::ErrorStatus setThickness(double t);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  // The fields every single-line text has (for the attribute classes too).
  template <class T>
  static void ovTextFields(ov::db::TableBuilder<T>& t);

 protected:
  // These numbers have a meaning only together with normal_: under another normal the same
  // coordinates denote another point in space. Code that writes normal_ directly must consider
  // this point and ocsAlignment_ as well.
  AcGePoint3d ocsPosition_;
  AcGePoint3d ocsAlignment_;
  // Kept apart from the modes: isDefaultAlignment() looks at hmode_ and vmode_ only and does not
  // consult this flag.
  bool hasAlignment_ = false;
  double height_ = 0.0;
  std::string text_;
  double rotation_ = 0.0;
  // A multiplier, so the neutral start is 1.0 and not 0.0 as for the angles.
  double widthFactor_ = 1.0;
  double oblique_ = 0.0;
  AcDbObjectId style_;
  int generation_ = 0;
  AcDb::TextHorzMode hmode_ = AcDb::kTextLeft;
  AcDb::TextVertMode vmode_ = AcDb::kTextBase;
  double thickness_ = 0.0;
  AcGeVector3d normal_{0, 0, 1};
};

// A text with a tag, a prompt and four switches packed into flags_ as bits 1, 2, 4 and 8. A value
// of 9, for example, reads as invisible and preset, but neither constant nor verifiable.
class AcDbAttributeDefinition : public AcDbText {
  OV_DB_DECLARE(AcDbAttributeDefinition)

 public:
  AcDbAttributeDefinition() = default;
  AcDbAttributeDefinition(const AcGePoint3d& position, const char* text, const char* tag, const char* prompt,
                          AcDbObjectId style = AcDbObjectId());
  const char* promptConst() const { return prompt_.c_str(); }
  std::string prompt() const { return prompt_; }
  Acad::ErrorStatus setPrompt(const char* prompt);
  const char* tagConst() const { return tag_.c_str(); }
  std::string tag() const { return tag_; }
  Acad::ErrorStatus setTag(const char* tag);
  bool isInvisible() const { return (flags_ & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool on);
  bool isConstant() const { return (flags_ & 2) != 0; }
  Acad::ErrorStatus setConstant(bool on);
  bool isVerifiable() const { return (flags_ & 4) != 0; }
  Acad::ErrorStatus setVerifiable(bool on);
  bool isPreset() const { return (flags_ & 8) != 0; }
  Acad::ErrorStatus setPreset(bool on);
  int fieldLength() const { return fieldLength_; }
  Acad::ErrorStatus setFieldLength(int length);
  // Hands out the whole word unmasked, so any bit beyond the four with named getters comes through
  // too.
  int ovAttributeFlags() const { return flags_; }

 private:
  std::string prompt_;
  std::string tag_;
  int flags_ = 0;
  int fieldLength_ = 0;
};

// Holds its own tag, flags and field length and no link to a definition, so a later change to the
// definition does not reach it by itself.
class AcDbAttribute : public AcDbText {
  OV_DB_DECLARE(AcDbAttribute)

 public:
  AcDbAttribute() = default;
  AcDbAttribute(const AcGePoint3d& position, const char* text, const char* tag,
                AcDbObjectId style = AcDbObjectId());
  const char* tagConst() const { return tag_.c_str(); }
  std::string tag() const { return tag_; }
  Acad::ErrorStatus setTag(const char* tag);
  // Bits 1 and 2 mean the same here as in AcDbAttributeDefinition; the two classes must stay in
  // step, since each declares its own flags_.
  bool isInvisible() const { return (flags_ & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool on);
  bool isConstant() const { return (flags_ & 2) != 0; }
  int fieldLength() const { return fieldLength_; }
  Acad::ErrorStatus setFieldLength(int length);
  // Takes text, tag, placement and properties from a definition, placed
  // with the block reference's transform.
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* definition,
                                          const AcGeMatrix3d& blockTransform);

 private:
  std::string tag_;
  int flags_ = 0;
  int fieldLength_ = 0;
};

// Derives straight from AcDbEntity, so it has none of AcDbText's fields, and code that handles
// AcDbText does not cover it.
class AcDbMText : public AcDbEntity {
  OV_DB_DECLARE(AcDbMText)

 public:
  // Numbered row by row from 1: (value - 1) / 3 gives the row and (value - 1) % 3 the column.
  // kMiddleRight is 6, so row 1 and column 2. Zero is not a valid attachment.
  enum AttachmentPoint {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9,
  };
  AcDbMText() = default;
  AcGePoint3d location() const { return location_; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& p);
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcGeVector3d direction() const { return direction_; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& d);
  // No angle is stored in this class; the orientation lives in direction_ and normal_, so the
  // rotation has to be worked out from them.
  double rotation() const;
  Acad::ErrorStatus setRotation(double angle);
  double width() const { return width_; }
  Acad::ErrorStatus setWidth(double w);
  double textHeight() const { return height_; }
  Acad::ErrorStatus setTextHeight(double h);
  // The cast checks nothing: a stored number outside 1 to 9 comes out as a value with no
  // enumerator.
  AttachmentPoint attachment() const { return static_cast<AttachmentPoint>(attachment_); }
  Acad::ErrorStatus setAttachment(AttachmentPoint a);
  std::string contents() const { return contents_; }
  Acad::ErrorStatus setContents(const char* text);
  AcDbObjectId textStyle() const { return style_; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  double lineSpacingFactor() const { return spacingFactor_; }
  Acad::ErrorStatus setLineSpacingFactor(double f);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  AcGePoint3d location_;
  AcGeVector3d normal_{0, 0, 1};
  AcGeVector3d direction_{1, 0, 0};
  // Unlike AcDbText, whose height starts at 0.0, a new multi-line text has a usable height from
  // the start.
  double height_ = 2.5;
  double width_ = 0.0;
  int attachment_ = kTopLeft;
  int drawingDirection_ = 1;
  std::string contents_;
  AcDbObjectId style_;
  int spacingStyle_ = 1;
  double spacingFactor_ = 1.0;
};

// Symbol tables and their records: blocks, layers, text styles, linetypes,
// registered applications, UCSs, views, viewports and dimension styles.
// A table keeps its records in the order they were added and finds them by
// name without regard to letter case (Windows-1252 rules); records are
// objects of their own, owned by the table.
#pragma once

#include <array>
#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/db/Color.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/KeyBound.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/db/PositionIndex.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"
#include "platform/win/CodePage.h"

class AcDbSymbolTableRecord;
class AcDbSymbolTableIterator;

class AcDbSymbolTable : public AcDbObject {
  OV_RX_DECLARE(AcDbSymbolTable)

 public:
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& id, bool getErased = false) const;
  Acad::ErrorStatus getAt(std::string_view name, AcDbObjectId& id, bool getErased = false) const;
  Acad::ErrorStatus getAt(const char* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                          bool openErased = false) const;
  bool has(const char* name) const;
  bool has(AcDbObjectId id) const;
  // Adds a new record (the table must be open for write); the record comes
  // out open for write. eDuplicateKey for a name the table has (erased
  // records do not count), eInvalidInput for an invalid name.
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  // ---- project extensions -------------------------------------------------
  const AcDbObjectIdArray& ovRecords() const { return records_; }
  // The class of the records this table holds.
  virtual const AcRxClass* ovRecordClass() const = 0;
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  bool ovMayBeErased() const override { return false; }
  // Appends a record id read from a file (the record is already resident).
  void ovAppendRecord(AcDbObjectId id);
  void ovRemoveRecord(AcDbObjectId id);

  static void describe(ov::db::TableBuilder<AcDbSymbolTable>& t);

 protected:
  AcDbSymbolTable() = default;
  AcDbSymbolTable(const AcDbSymbolTable&) = default;
  AcDbSymbolTable& operator=(const AcDbSymbolTable&) = default;

  AcDbObjectIdArray records_;
  // What a file gave the table that it does not describe (the dimension
  // style table's own subclass), written back as read.
  ov::db::TagList kept_;

 private:
  friend class AcDbSymbolTableRecord;
  // A record of the table took a new name: a current name index takes it at
  // the record's place, so that renaming each of thousands of records does
  // not build the index anew each time. False when the index cannot (the
  // record is not in it): the name epoch must move on.
  bool noteRenamed(AcDbObjectId id, std::string_view name) const;
  // Finds a name by scanning every record (the index's fallback).
  Acad::ErrorStatus scanFor(std::string_view name, AcDbObjectId& id, bool getErased) const;
  // Puts the record at position in the name index.
  void indexRecord(std::size_t position) const;
  // Notes the name of the record just appended at position (the greatest
  // known, kBoundFrom records or more) as the greatest and leaves it out of
  // the name index, when its name is beyond every name held; false (nothing
  // done) otherwise.
  bool leaveUnindexed(std::size_t position) const;
  // Puts the records left out of the name index before end (some) into it.
  void indexLeftOut(std::size_t end) const;
  // Finds a name held once at or right after a cursor, by its hash; the
  // cursor that found it moves to the front.
  bool findNearCursors(std::string_view name, std::uint64_t hash, AcDbObjectId& id) const;
  // Puts position at the front of the cursors, in place of cursor k.
  void noteCursor(std::size_t k, std::uint32_t position) const;
  // The position of a record in records_, or -1.
  int positionOf(AcDbObjectId id) const;
  void appendRecord(AcDbObjectId id);
  void forgetIndex() const;

  // Records by name without regard to case, in record order, so that look-ups by name
  // stay constant-time in drawings with thousands of layers or blocks. Names
  // can change behind the table's back (readers set them directly): every
  // change of any record's name moves the records' name epoch on, and an
  // index built under an older epoch is built anew before it answers. A
  // miss in a current index is therefore a miss, found without a scan.
  mutable ov::db::PositionIndex byName_;
  mutable bool indexed_ = false;
  mutable std::uint64_t indexEpoch_ = 0;
  // The greatest name the index has held: a name beyond it (records added
  // in the order of their names) is known new without a visit to the
  // index's table.
  mutable ov::db::KeyBound names_;
  // Whether the index holds a name twice (erased records keep theirs).
  mutable bool nameTwice_ = false;
  // The records from this position on are not in the name index yet. A
  // large table whose records come in the order of their names (a reader's
  // or a module's APP0, APP1 ...) knows each new name new by the greatest
  // alone, and is mostly asked for its records in that order again: an
  // index kept up on the way would grow through a table of twice the size
  // each time, in memory touched for the first time, for look-ups that may
  // never come. Those records go in at the first look-up that needs the
  // index, in one pass into a table made at its size.
  mutable std::uint32_t indexedTo_ = 0;
  // The position of the record last found by name. Callers often ask for
  // the records in the order they were added (the applications of the
  // objects' extended data, one after another), and the record after it is
  // then the one asked for: found without visiting the index.
  mutable std::uint32_t lastFound_ = 0;
  // Where the last few look-ups by name found their records, the latest
  // first. A caller often walks several runs of names in step (an object's
  // applications: its old groups, its new ones, a flag, each run registered
  // one after the other), and then a name is at or right after one of these
  // places: found there by its hash, among records close to those asked
  // before, without a visit to the index's table at a place of its own.
  static constexpr std::size_t kCursors = 8;
  mutable std::array<std::uint32_t, kCursors> cursors_{};
  // The hash of the name of each record in the name index, by position.
  mutable std::vector<std::uint64_t> hashes_;
  // Records by object, so that a reader adding n records asks n times, not
  // n squared, whether one is there already.
  mutable ov::db::PositionIndex byId_;
  mutable bool idsIndexed_ = false;
};

class AcDbSymbolTableIterator {
 public:
  AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
  virtual ~AcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                              bool openErased = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 protected:
  void skip(bool forward, bool skipDeleted);
  AcDbObjectIdArray ids_;  // a copy: adding records while iterating is safe
  long pos_ = 0;
};

class AcDbSymbolTableRecord : public AcDbObject {
  OV_RX_DECLARE(AcDbSymbolTableRecord)

 public:
  Acad::ErrorStatus getName(std::string& name) const;
  Acad::ErrorStatus getName(const char*& name) const;
  const std::string& ovName() const { return name_; }
  // Refuses invalid names (eInvalidInput) and, for a record in a table,
  // names another record has (eDuplicateKey).
  Acad::ErrorStatus setName(const char* name);
  bool isDependent() const { return (flags_ & 16) != 0; }
  bool isResolved() const { return (flags_ & 32) != 0; }

  int ovFlags() const { return flags_; }
  void ovSetFlags(int flags) { flags_ = flags; }
  // Whether a name may name a record ("*" names only where the table allows).
  static bool ovIsValidName(const std::string& name, bool allowStar);
  // Groups 2 (name) and 70 (flags) of a record class's table.
  template <class T>
  static void ovNameAndFlags(ov::db::TableBuilder<T>& t, int flagMask = 0xFFFF);
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

  static void describe(ov::db::TableBuilder<AcDbSymbolTableRecord>& t);
  // Moves on whenever a record's name changes, by any path.
  static std::uint64_t ovNameEpoch();

 protected:
  AcDbSymbolTableRecord() = default;
  AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;
  // Restoring a record (undo) may change its name: the epoch moves on.
  AcDbSymbolTableRecord& operator=(const AcDbSymbolTableRecord& other);
  static void ovNameChanged();

  std::string name_;
  int flags_ = 0;  // group 70: table-specific bits plus 16 dependent, 32 resolved, 64 referenced
  // The groups of the record's kind a file gave that its fields do not take
  // (plot styles, dimension variables, viewport settings ...), written back
  // as read.
  ov::db::KeptTags kept_;
};

// Declares a concrete table class with its typed getAt and iterator.
#define OV_DB_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                                   \
  class RECORD;                                                                                       \
  class ITERATOR : public AcDbSymbolTableIterator {                                                   \
   public:                                                                                            \
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                                           \
    using AcDbSymbolTableIterator::getRecord;                                                         \
    Acad::ErrorStatus getRecord(RECORD*& record, AcDb::OpenMode mode, bool openErased = false) const; \
  };                                                                                                  \
  class TABLE : public AcDbSymbolTable {                                                              \
    OV_DB_DECLARE(TABLE)                                                                              \
   public:                                                                                            \
    TABLE() = default;                                                                                \
    using AcDbSymbolTable::getAt;                                                                     \
    using AcDbSymbolTable::newIterator;                                                               \
    Acad::ErrorStatus getAt(const char* name, RECORD*& record, AcDb::OpenMode mode,                   \
                            bool openErased = false) const;                                           \
    Acad::ErrorStatus newIterator(ITERATOR*& iterator, bool atBeginning = true,                       \
                                  bool skipDeleted = true) const;                                     \
    const AcRxClass* ovRecordClass() const override;                                                  \
  };

OV_DB_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
OV_DB_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
OV_DB_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
OV_DB_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
OV_DB_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)
OV_DB_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
OV_DB_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
OV_DB_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator)
OV_DB_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbLayerTableRecord)

 public:
  AcDbLayerTableRecord() = default;
  bool isFrozen() const { return (flags_ & 1) != 0; }
  void setIsFrozen(bool frozen) { flags_ = frozen ? (flags_ | 1) : (flags_ & ~1); }
  bool isLocked() const { return (flags_ & 4) != 0; }
  void setIsLocked(bool locked) { flags_ = locked ? (flags_ | 4) : (flags_ & ~4); }
  bool isOff() const { return off_; }
  void setIsOff(bool off) { off_ = off; }
  bool isPlottable() const { return plottable_; }
  Acad::ErrorStatus setIsPlottable(bool plottable) {
    plottable_ = plottable;
    return Acad::eOk;
  }
  AcCmColor color() const { return color_; }
  void setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const { return linetype_; }
  void setLinetypeObjectId(AcDbObjectId id) { linetype_ = id; }
  AcDb::LineWeight lineWeight() const { return lineweight_; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight) {
    if (!ov::db::isValidLineWeight(weight)) return Acad::eInvalidInput;
    lineweight_ = weight;
    return Acad::eOk;
  }
  bool isInUse() const;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  bool ovMayBeErased() const override;

 private:
  AcCmColor color_ = [] {
    AcCmColor c;
    c.setColorIndex(7);
    return c;
  }();
  bool off_ = false;
  bool plottable_ = true;
  AcDbObjectId linetype_;
  AcDb::LineWeight lineweight_ = AcDb::kLnWtByLwDefault;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbTextStyleTableRecord)

 public:
  AcDbTextStyleTableRecord() = default;
  double textSize() const { return textSize_; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return xScale_; }
  Acad::ErrorStatus setXScale(double scale);
  double obliquingAngle() const { return oblique_; }
  Acad::ErrorStatus setObliquingAngle(double angle) {
    if (!ov::db::allFiniteInput(angle)) return Acad::eInvalidInput;
    oblique_ = angle;
    return Acad::eOk;
  }
  double priorSize() const { return priorSize_; }
  Acad::ErrorStatus setPriorSize(double size) {
    if (!ov::db::allFiniteInput(size)) return Acad::eInvalidInput;
    priorSize_ = size;
    return Acad::eOk;
  }
  Acad::ErrorStatus fileName(std::string& name) const {
    name = fileName_;
    return Acad::eOk;
  }
  Acad::ErrorStatus setFileName(const char* name) {
    fileName_ = name ? name : "";
    return Acad::eOk;
  }
  Acad::ErrorStatus bigFontFileName(std::string& name) const {
    name = bigFontFileName_;
    return Acad::eOk;
  }
  Acad::ErrorStatus setBigFontFileName(const char* name) {
    bigFontFileName_ = name ? name : "";
    return Acad::eOk;
  }
  bool isShapeFile() const { return (flags_ & 1) != 0; }
  bool isVertical() const { return (flags_ & 4) != 0; }
  int ovGenerationFlags() const { return generation_; }

 private:
  double textSize_ = 0.0;
  double xScale_ = 1.0;
  double oblique_ = 0.0;
  double priorSize_ = 2.5;
  int generation_ = 0;
  std::string fileName_ = "txt";
  std::string bigFontFileName_;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbLinetypeTableRecord)

 public:
  AcDbLinetypeTableRecord() = default;
  Acad::ErrorStatus comments(std::string& text) const {
    text = comments_;
    return Acad::eOk;
  }
  Acad::ErrorStatus setComments(const char* text) {
    comments_ = text ? text : "";
    return Acad::eOk;
  }
  int numDashes() const { return static_cast<int>(dashes_.size()); }
  void setNumDashes(int count) { dashes_.resize(count < 0 ? 0 : static_cast<std::size_t>(count), 0.0); }
  double dashLengthAt(int index) const;
  Acad::ErrorStatus setDashLengthAt(int index, double length);
  double patternLength() const { return patternLength_; }
  Acad::ErrorStatus setPatternLength(double length) {
    if (!ov::db::allFiniteInput(length)) return Acad::eInvalidInput;
    patternLength_ = length;
    return Acad::eOk;
  }

 private:
  std::string comments_;
  double patternLength_ = 0.0;
  std::vector<double> dashes_;
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbRegAppTableRecord)

 public:
  AcDbRegAppTableRecord() = default;
};

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbUCSTableRecord)

 public:
  AcDbUCSTableRecord() = default;
  AcGePoint3d origin() const { return origin_; }
  void setOrigin(const AcGePoint3d& p) { origin_ = p; }
  AcGeVector3d xAxis() const { return xAxis_; }
  void setXAxis(const AcGeVector3d& v) { xAxis_ = v; }
  AcGeVector3d yAxis() const { return yAxis_; }
  void setYAxis(const AcGeVector3d& v) { yAxis_ = v; }

 private:
  AcGePoint3d origin_;
  AcGeVector3d xAxis_{1, 0, 0};
  AcGeVector3d yAxis_{0, 1, 0};
};

// View and viewport records share the view description.
class AcDbViewTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbViewTableRecord)

 public:
  AcDbViewTableRecord() = default;
  AcGePoint2d centerPoint() const { return {center_.x, center_.y}; }
  void setCenterPoint(const AcGePoint2d& p) { center_.set(p.x, p.y, 0); }
  double height() const { return height_; }
  void setHeight(double h) { height_ = h; }
  double width() const { return width_; }
  void setWidth(double w) { width_ = w; }
  AcGeVector3d viewDirection() const { return direction_; }
  void setViewDirection(const AcGeVector3d& v) { direction_ = v; }
  AcGePoint3d target() const { return target_; }
  void setTarget(const AcGePoint3d& p) { target_ = p; }
  double viewTwist() const { return twist_; }
  void setViewTwist(double a) { twist_ = a; }

 private:
  AcGePoint3d center_;
  double height_ = 1.0;
  double width_ = 1.0;
  AcGeVector3d direction_{0, 0, 1};
  AcGePoint3d target_;
  double lensLength_ = 50.0;
  double twist_ = 0.0;
  int viewMode_ = 0;
};

class AcDbViewportTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbViewportTableRecord)

 public:
  AcDbViewportTableRecord() = default;
  AcGePoint2d centerPoint() const { return {center_.x, center_.y}; }
  void setCenterPoint(const AcGePoint2d& p) { center_.set(p.x, p.y, 0); }
  double height() const { return height_; }
  void setHeight(double h) { height_ = h; }
  double width() const { return height_ * aspect_; }
  void setWidth(double w) { aspect_ = height_ > 0 ? w / height_ : 1.0; }
  AcGeVector3d viewDirection() const { return direction_; }
  void setViewDirection(const AcGeVector3d& v) { direction_ = v; }
  AcGePoint3d target() const { return target_; }
  void setTarget(const AcGePoint3d& p) { target_ = p; }

 private:
  AcGePoint3d lowerLeft_;
  AcGePoint3d upperRight_{1, 1, 0};
  AcGePoint3d center_;
  AcGePoint3d snapBase_;
  AcGePoint3d snapSpacing_{10, 10, 0};
  AcGePoint3d gridSpacing_{10, 10, 0};
  AcGeVector3d direction_{0, 0, 1};
  AcGePoint3d target_;
  double height_ = 1.0;
  double aspect_ = 1.0;
  double lensLength_ = 50.0;
  double snapAngle_ = 0.0;
  double twist_ = 0.0;
  int viewMode_ = 0;
  int circleSides_ = 1000;
};

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
  OV_DB_DECLARE(AcDbDimStyleTableRecord)

 public:
  AcDbDimStyleTableRecord() = default;
  double dimscale() const { return dimscale_; }
  double dimasz() const { return dimasz_; }
  double dimtxt() const { return dimtxt_; }
  int dimdec() const { return dimdec_; }
  int dimdsep() const { return dimdsep_; }
  AcDbObjectId dimtxsty() const { return textStyle_; }
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  double dimscale_ = 1.0;
  double dimasz_ = 2.5;
  double dimexo_ = 0.625;
  double dimdli_ = 3.75;
  double dimexe_ = 1.25;
  double dimtxt_ = 2.5;
  double dimcen_ = 2.5;
  double dimgap_ = 0.625;
  int dimtad_ = 1;
  int dimzin_ = 8;
  int dimdec_ = 2;
  int dimdsep_ = ',';
  int dimlunit_ = 2;
  AcDbObjectId textStyle_;
};

// AcDbObject: the base of everything stored in a drawing. It keeps what
// every object has, in one place: identity (id, handle, owner), the
// open/close protocol, erasure, extended data per registered application,
// the extension dictionary and persistent and transient reactors.
//
// Ownership: an object made with new belongs to the caller until it is
// added to a database (addAcDbObject, appendAcDbEntity, a dictionary's
// setAt, a table's add); from then on the database owns it and the caller
// only opens and closes it. The object comes out of the add open for write.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/db/ObjectMemory.h"
#include "platform/cad/db/RxClass.h"
#include "platform/cad/db/Tag.h"
#include "platform/cad/db/XDataStore.h"

struct resbuf;
class AcDbDatabase;
class AcDbObject;
class AcGeMatrix3d;

// Transient reactor on one object (not saved, not copied).
class AcDbObjectReactor {
 public:
  virtual ~AcDbObjectReactor() = default;
  virtual void openedForModify(const AcDbObject*) {}
  virtual void modified(const AcDbObject*) {}
  virtual void erased(const AcDbObject*, bool /*erasing*/) {}
  virtual void copied(const AcDbObject*, const AcDbObject*) {}
  virtual void goodbye(const AcDbObject*) {}
};

namespace ov::db {

// What a reference means to copying and auditing.
enum class RefKind {
  SoftPointer,  // kept when the target is not copied along
  HardPointer,  // the target must exist (symbol records: copied or matched by name)
  SoftOwner,    // owned, copied with the owner
  HardOwner,    // owned, copied with the owner
};

template <class T>
class TableBuilder;

// Visits every reference an object holds; the visitor may change it.
using ReferenceVisitor = std::function<void(AcDbObjectId& id, RefKind kind)>;

// Visits the references among groups kept as read from a file. They are
// soft: what they mean is unknown, so copying never drags other objects
// along, and the auditor clears one whose object is missing.
void visitKeptReferences(TagList& kept, const ReferenceVisitor& visit);

// Declares the data copy (snapshots, clones) of a class whose members copy as
// values; enough for an entity that is only drawn, never filed.
#define OV_DB_COPYABLE(CLASS)                                      \
  AcDbObject* ovCopy() const override { return new CLASS(*this); } \
  void ovAssign(const AcDbObject& other) override { *this = static_cast<const CLASS&>(other); }

// Declares the members every concrete database class has: run-time class,
// data copy and its group-code table.
#define OV_DB_DECLARE(CLASS)                            \
  OV_RX_DECLARE(CLASS)                                  \
  OV_DB_COPYABLE(CLASS)                                 \
  static void describe(ov::db::TableBuilder<CLASS>& t); \
  template <class>                                      \
  friend class ov::db::TableBuilder;

}  // namespace ov::db

class AcDbObject : public AcRxObject {
  OV_RX_DECLARE(AcDbObject)

 public:
  AcDbObject() = default;
  ~AcDbObject() override;

  // Objects come by the million: their memory is cut from regions by size.
  static void* operator new(std::size_t bytes) { return ov::db::allocateSmall(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { ov::db::releaseSmall(block, bytes); }

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const { return owner_; }
  Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  void getAcDbHandle(AcDbHandle& h) const { h = handle(); }

  // Open state.
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isErased() const;
  // True while an undo restores the object (its notifications come from the undo).
  bool isUndoing() const;
  bool isNewObject() const;
  Acad::ErrorStatus close();
  Acad::ErrorStatus cancel() { return close(); }
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  void assertReadEnabled() const {}
  void assertWriteEnabled() {}

  // Erases (or unerases) a database-resident object. Objects that hold a
  // database together (tables, the named-object dictionary, model space)
  // refuse with eCannotBeErasedByCaller.
  virtual Acad::ErrorStatus erase(bool erasing = true);

  // Extended data: with app null or "*" every application's data, else the
  // named application's (case-insensitive), as (1001 . app) followed by its
  // items; null when there is none. The caller frees the chain.
  resbuf* xData(const char* app = nullptr) const;
  // Replaces the data of every application named in the chain; an
  // application given without items loses its data. Applications must be
  // registered in the object's (or the working) database.
  Acad::ErrorStatus setXData(const resbuf* xdata);
  // Every application's data, in order (a copy).
  std::vector<ov::db::XDataApp> ovXData() const { return xdata_.apps(); }
  const ov::db::XDataStore& ovXDataStore() const { return xdata_; }
  // The same replacement from tags (readers of files and entity lists).
  Acad::ErrorStatus ovSetXData(const ov::db::TagList& tags, bool checkRegistration);
  // Replaces all extended data as it stands, unchecked (copying between
  // drawings, which translates its handles).
  void ovReplaceXData(const std::vector<ov::db::XDataApp>& apps) { xdata_ = ov::db::XDataStore(apps); }

  AcDbObjectId extensionDictionary() const { return block() ? block()->xdict : AcDbObjectId(); }
  void ovSetExtensionDictionary(AcDbObjectId id);
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();

  void addReactor(AcDbObjectReactor* reactor) const;
  void removeReactor(AcDbObjectReactor* reactor) const;
  void addPersistentReactor(AcDbObjectId id);
  Acad::ErrorStatus removePersistentReactor(AcDbObjectId id);
  // The persistent reactors in the order added (valid until they change).
  std::span<const AcDbObjectId> getPersistentReactors() const;
  void ovSetPersistentReactors(std::span<const AcDbObjectId> ids);

  // A copy that belongs to no database (no owner, no extension dictionary).
  AcRxObject* clone() const override;

  // ---- project extensions (used by the database, readers and writers) -----
  // A new object of the same class with the same data.
  virtual AcDbObject* ovCopy() const = 0;
  // Takes over the other object's data (same class); identity stays.
  virtual void ovAssign(const AcDbObject& other) = 0;
  // Every reference the object holds, with its meaning. The visitor may
  // change a reference while it is visited, but must not keep its place:
  // some are handed over as a copy.
  virtual void ovVisitReferences(const ov::db::ReferenceVisitor& visit);
  // Objects this one owns and keeps by id (vertices, attributes, SEQEND,
  // table records, dictionary entries ...), in order.
  virtual void ovOwnedObjects(AcDbObjectIdArray& ids) const;
  // Called once the object has become resident: owned objects created
  // before (pending vertices, attributes) are added to the database here.
  virtual Acad::ErrorStatus ovBecameResident() { return Acad::eOk; }
  // Erasing may be refused (tables, model space).
  virtual bool ovMayBeErased() const { return true; }
  // The handle the next add should give this object (file readers); only
  // an object outside a database has one.
  void ovSetWantedHandle(AcDbHandle h);
  AcDbHandle ovWantedHandle() const {
    if (link_ & kWantedBit) return AcDbHandle(link_ >> kWantedShift);
    return block() && !ovStub() ? block()->wanted() : AcDbHandle();
  }
  ov::db::ObjectStub* ovStub() const {
    return (link_ & kWantedBit) ? nullptr : reinterpret_cast<ov::db::ObjectStub*>(link_ & ~kReactorBits);
  }
  // Making the object resident ends its wanted handle.
  void ovSetStub(ov::db::ObjectStub* stub);
  // Moves extended-data positions, displacements, distances and scales
  // along with the object (codes 1011-1013, 1041, 1042).
  void ovTransformXData(const AcGeMatrix3d& xform);

  static void describe(ov::db::TableBuilder<AcDbObject>& t);

 protected:
  // Copies are data copies: the stub (identity, open state) never travels.
  AcDbObject(const AcDbObject& other);
  AcDbObject& operator=(const AcDbObject& other);

  // Forgets the extension dictionary and persistent reactors (copies that
  // must not share them).
  void ovDropOwnedLinks() {
    link_ &= ~kOwnerReactsBit;
    dropLoneReactor();
    if (block()) block()->dropLinks();
    settleExtras();
  }

  // An entity's linetype scale, kept with the rare members when it is not 1
  // (almost every entity's is); copied with the data.
  double ovRareScale() const { return block() ? block()->scale : 1.0; }
  void ovSetRareScale(double scale);

  AcDbObjectId owner_;
  ov::db::XDataStore xdata_;

 private:
  // What few objects have, kept out of the many that have none: a drawing
  // holds objects by the million, most without an extension dictionary or
  // persistent reactors. Those that have some mostly have one reactor (the
  // dictionary or group that holds them) and nothing else: that one is not
  // kept in a block at all. A reactor that is the object's owner (a
  // dictionary's entry, a group in the group dictionary) is a bit of link_;
  // another one alone (a group's member) takes the block's word itself,
  // and another bit of link_ says so. The block, when there is one, comes
  // from the objects' regions.
  struct Extras {
    static void* operator new(std::size_t bytes) { return ov::db::allocateSmall(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
      ov::db::releaseSmall(block, bytes);
    }

    // What fewer objects still have: two or more reactors, or a single
    // null one (the auditor's repair of a missing one), in order; a wanted
    // handle too large to share the stub's word.
    struct Rarer {
      static void* operator new(std::size_t bytes) { return ov::db::allocateSmall(bytes); }
      static void operator delete(void* block, std::size_t bytes) noexcept {
        ov::db::releaseSmall(block, bytes);
      }
      AcDbObjectIdArray more;
      AcDbHandle wanted;
    };

    AcDbObjectId xdict;
    AcDbObjectId reactor;  // the one reactor when there is one and it is not null
    double scale = 1.0;    // see ovRareScale
    std::unique_ptr<Rarer> rarer;

    std::span<const AcDbObjectId> reactors() const {
      if (rarer && !rarer->more.empty()) return rarer->more;
      return reactor.isNull() ? std::span<const AcDbObjectId>() : std::span<const AcDbObjectId>(&reactor, 1);
    }
    void setReactors(std::span<const AcDbObjectId> ids);
    AcDbHandle wanted() const { return rarer ? rarer->wanted : AcDbHandle(); }
    void setWanted(AcDbHandle h);
    void dropLinks() {
      xdict = AcDbObjectId();
      setReactors({});
    }
    // Gives the rarer block back when it holds nothing.
    void trim() {
      if (rarer && rarer->more.empty() && rarer->wanted.isNull()) rarer.reset();
    }
  };
  // The block, or null when there is none (also while the word holds a
  // lone reactor).
  Extras* block() const { return loneReactor() ? nullptr : rare_.block; }
  bool loneReactor() const { return (link_ & kLoneReactorBit) != 0; }
  // The block, made when there is none; a lone reactor moves into it.
  Extras& extras();
  // The word holds id, the one reactor (no block, not the owner's bit).
  void setLoneReactor(AcDbObjectId id) {
    rare_.reactor = id;
    link_ |= kLoneReactorBit;
  }
  void dropLoneReactor() {
    if (!loneReactor()) return;
    link_ &= ~kLoneReactorBit;
    rare_.block = nullptr;
  }
  // Gives back a block that holds nothing, and turns one that holds only a
  // reactor into the lone reactor.
  void settleExtras();
  void copyLinksFrom(const AcDbObject& other);
  bool ownerReacts() const { return (link_ & kOwnerReactsBit) != 0; }
  // Keeps a single reactor that is the owner as the bit, not in the block.
  void foldOwnerReactor();
  // Puts the owner, as the one reactor, into the block or the word (the
  // owner changes or another reactor comes).
  void unfoldOwnerReactor();
  // The stub of a resident object, or (with the low bit set) the handle an
  // object outside a database wants, shifted up three bits: one word for
  // both, since an object has a wanted handle only until it has a stub.
  // The second bit says that the owner is the object's one persistent
  // reactor, the third that rare_ holds the one reactor, in either form.
  static constexpr std::uintptr_t kWantedBit = 1;
  static constexpr std::uintptr_t kOwnerReactsBit = 2;
  static constexpr std::uintptr_t kLoneReactorBit = 4;
  static constexpr std::uintptr_t kReactorBits = kOwnerReactsBit | kLoneReactorBit;
  static constexpr int kWantedShift = 3;
  std::uintptr_t link_ = 0;
  // The block of rare members (owned), or the lone reactor (see Extras).
  union Rare {
    Rare() : block(nullptr) {}
    Extras* block;
    AcDbObjectId reactor;
  } rare_;
};

// Opens the object of id. openErased lets an erased object be opened.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

// Opens the object as class T; eNotThatKindOfClass when it is not one.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  obj = nullptr;
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(o, id, mode, openErased);
  if (es != Acad::eOk) return es;
  obj = T::cast(o);
  if (!obj) {
    o->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

// Opens an object for the lifetime of the pointer and closes it after.
template <class T>
class AcDbObjectPointer {
 public:
  AcDbObjectPointer() = default;
  AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    open(id, mode, openErased);
  }
  ~AcDbObjectPointer() { close(); }
  AcDbObjectPointer(const AcDbObjectPointer&) = delete;
  AcDbObjectPointer& operator=(const AcDbObjectPointer&) = delete;

  Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    close();
    status_ = acdbOpenObject(ptr_, id, mode, openErased);
    return status_;
  }
  Acad::ErrorStatus openStatus() const { return status_; }
  Acad::ErrorStatus close() {
    if (!ptr_) return Acad::eOk;
    Acad::ErrorStatus es = ptr_->close();
    ptr_ = nullptr;
    return es;
  }
  T* object() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
  Acad::ErrorStatus status_ = Acad::eNullObjectId;
};

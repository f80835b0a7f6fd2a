#include "platform/cad/db/Object.h"

#include <algorithm>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/SymbolTables.h"

OV_RX_DEFINE(AcDbObject, AcRxObject, "")

using ov::db::ObjectStub;
using ov::db::Tag;
using ov::db::TagKind;
using ov::db::TagList;
using ov::db::XDataApp;

AcDbObject::~AcDbObject() = default;

AcDbObject::AcDbObject(const AcDbObject& o)
    : AcRxObject(o), owner_(o.owner_), xdata_(o.xdata_), xdict_(o.xdict_), reactors_(o.reactors_) {}

AcDbObject& AcDbObject::operator=(const AcDbObject& o) {
  if (this == &o) return *this;
  owner_ = o.owner_;
  xdata_ = o.xdata_;
  xdict_ = o.xdict_;
  reactors_ = o.reactors_;
  return *this;
}

AcDbObjectId AcDbObject::objectId() const { return stub_ ? AcDbObjectId(stub_) : AcDbObjectId(); }
AcDbDatabase* AcDbObject::database() const { return stub_ ? stub_->database : nullptr; }
AcDbHandle AcDbObject::handle() const { return stub_ ? AcDbHandle(stub_->handle) : AcDbHandle(); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  owner_ = owner;
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const {
  return !stub_ || stub_->readers > 0 || stub_->writer || stub_->notifiers > 0;
}
bool AcDbObject::isWriteEnabled() const { return !stub_ || stub_->writer; }
bool AcDbObject::isNotifyEnabled() const { return stub_ && stub_->notifiers > 0; }
bool AcDbObject::isErased() const { return stub_ && stub_->erased; }
bool AcDbObject::isUndoing() const { return stub_ && stub_->undoing; }
bool AcDbObject::isNewObject() const { return !stub_; }

Acad::ErrorStatus AcDbObject::close() {
  if (!stub_) return Acad::eOk;
  if (stub_->writer) {
    stub_->writer = false;
    if (stub_->database) stub_->database->ovNotifyModified(this);
    return Acad::eOk;
  }
  if (stub_->readers > 0) {
    --stub_->readers;
    return Acad::eOk;
  }
  if (stub_->notifiers > 0) {
    --stub_->notifiers;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!stub_) return Acad::eOk;
  if (stub_->writer) return Acad::eWasOpenForWrite;
  if (stub_->readers > 1) return Acad::eWasOpenForRead;
  if (stub_->readers == 0) return Acad::eNotOpenForRead;
  stub_->readers = 0;
  stub_->writer = true;
  ov::db::beforeModify(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!stub_) return Acad::eOk;
  if (!stub_->writer) return Acad::eNotOpenForWrite;
  stub_->writer = false;
  if (stub_->database) stub_->database->ovNotifyModified(this);
  stub_->readers = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!stub_) return Acad::eNotInDatabase;
  if (!stub_->writer) return Acad::eNotOpenForWrite;
  if (erasing && !ovMayBeErased()) return Acad::eCannotBeErasedByCaller;
  if (stub_->erased == erasing) return erasing ? Acad::eWasErased : Acad::eOk;
  stub_->erased = erasing;
  if (stub_->database) stub_->database->ovNotifyErased(this, erasing);
  return Acad::eOk;
}

// ---- extended data -----------------------------------------------------------

resbuf* AcDbObject::xData(const char* app) const {
  const bool all = !app || !*app || std::string_view(app) == "*";
  // Read straight off the packed block: a reader of stored surfaces asks
  // this of every face, so no list of all applications is built first, and
  // the tags go through one list kept from call to call.
  ov::db::ScratchTagList tags;
  xdata_.appendTags(*tags, [&](std::string_view name) { return all || ov::db::sameName(name, app); });
  return ov::db::tagsToResbuf(*tags);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  return ovSetXData(ov::db::tagsFromResbuf(xdata), true);
}

namespace {

std::size_t itemSize(const Tag& t) {
  switch (t.kind) {
    case TagKind::String:
    case TagKind::Binary:
      return 3 + t.text.size();
    case TagKind::Real:
      return 9;
    case TagKind::Point3d:
    case TagKind::Point2d:
      return 25;
    case TagKind::Int16:
      return 3;
    case TagKind::Int32:
      return 5;
    default:
      return 9;
  }
}

}  // namespace

Acad::ErrorStatus AcDbObject::ovSetXData(const TagList& given, bool checkRegistration) {
  if (stub_ && !stub_->writer) return Acad::eNotOpenForWrite;
  // Markers (-3) are passed over and 16-bit values of 1071 widened; lists
  // that need either are copied first, the others are read where they stand.
  const bool plain = std::none_of(given.begin(), given.end(), [](const Tag& t) {
    return t.code == -3 || (t.code == 1071 && t.kind == TagKind::Int16);
  });
  TagList normalised;
  if (!plain) {
    normalised.reserve(given.size());
    for (const Tag& t : given) {
      if (t.code == -3) continue;
      normalised.push_back(
          t.code == 1071 && t.kind == TagKind::Int16 ? Tag::int32(1071, static_cast<std::int32_t>(t.n)) : t);
    }
  }
  const TagList& input = plain ? given : normalised;
  // Each application's items, as they stand in the input.
  struct Group {
    std::string app;
    std::size_t first = 0, count = 0;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const Tag& t = input[i];
    if (t.code == 1001) {
      if (t.kind != TagKind::String || t.text.empty()) return Acad::eInvalidInput;
      groups.push_back(Group{t.text, i + 1, 0});
      continue;
    }
    if (groups.empty() || t.code < 1000 || t.code > 1071) return Acad::eInvalidInput;
    if (t.code == 1002 && t.text != "{" && t.text != "}") return Acad::eInvalidInput;
    ++groups.back().count;
  }
  AcDbDatabase* db = ov::db::databaseFor(this);
  for (Group& g : groups) {
    int depth = 0;
    for (std::size_t i = g.first; i < g.first + g.count; ++i) {
      const Tag& t = input[i];
      if (t.code != 1002) continue;
      depth += t.text == "{" ? 1 : -1;
      if (depth < 0) return Acad::eInvalidInput;
    }
    if (depth != 0) return Acad::eInvalidInput;
    if (db && checkRegistration) {
      AcDbObjectId rec = db->ovRecordId(db->regAppTableId(), g.app);
      if (rec.isNull()) return Acad::eRegappIdNotFound;
      const auto* record = ov::db::peek<AcDbSymbolTableRecord>(rec);
      if (record && record->ovName() != g.app) g.app = record->ovName();  // the registered spelling
    }
  }
  // The data as it will be: the object's applications in order, those the
  // input names replaced (an application given without items removed), new
  // ones appended. Its size is known before anything changes, so a refusal
  // leaves the object's data as it was.
  struct Merged {
    ov::db::XDataItems items;
    std::size_t size = 0;
  };
  const auto sizeOf = [](std::string_view app, const Tag* items, std::size_t count) {
    std::size_t size = 3 + app.size();
    for (std::size_t i = 0; i < count; ++i) size += itemSize(items[i]);
    return size;
  };
  const std::vector<XDataApp> kept = xdata_.apps();
  std::vector<Merged> data;
  data.reserve(kept.size() + groups.size());
  for (const XDataApp& x : kept)
    data.push_back(
        Merged{{x.app, x.items.data(), x.items.size()}, sizeOf(x.app, x.items.data(), x.items.size())});
  for (const Group& g : groups) {
    const Tag* items = input.data() + g.first;
    auto it = std::find_if(data.begin(), data.end(),
                           [&](const Merged& x) { return ov::db::sameName(x.items.app, g.app); });
    if (it == data.end()) {
      if (g.count) data.push_back(Merged{{g.app, items, g.count}, sizeOf(g.app, items, g.count)});
    } else if (!g.count) {
      data.erase(it);
    } else {
      it->items.items = items;
      it->items.count = g.count;
      it->size = sizeOf(g.app, items, g.count);
    }
  }
  std::size_t size = 0;
  for (const Merged& x : data) size += x.size;
  if (size > 16383) return Acad::eXdataSizeExceeded;
  std::vector<ov::db::XDataItems> apps;
  apps.reserve(data.size());
  for (const Merged& x : data) apps.push_back(x.items);
  xdata_ = ov::db::XDataStore(apps);
  return Acad::eOk;
}

void AcDbObject::ovTransformXData(const AcGeMatrix3d& xform) {
  if (xdata_.empty()) return;
  const double scale = xform.scale();
  std::vector<XDataApp> data = xdata_.apps();
  bool moved = false;
  for (XDataApp& x : data) {
    for (Tag& t : x.items) {
      moved = moved || (t.code >= 1011 && t.code <= 1013) || t.code == 1041 || t.code == 1042;
      if (t.code == 1011) {
        AcGePoint3d p = t.asPoint();
        p.transformBy(xform);
        t.x = p.x, t.y = p.y, t.z = p.z;
      } else if (t.code == 1012 || t.code == 1013) {
        AcGeVector3d v(t.x, t.y, t.z);
        v.transformBy(xform);
        if (t.code == 1013 && !v.isZeroLength()) v.normalize();
        t.x = v.x, t.y = v.y, t.z = v.z;
      } else if (t.code == 1041 || t.code == 1042) {
        t.x *= scale;
      }
    }
  }
  if (moved) xdata_ = ov::db::XDataStore(data);
}

// ---- extension dictionary and reactors ------------------------------------------

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!stub_ || !stub_->database) return Acad::eNotInDatabase;
  if (!xdict_.isNull() && xdict_.isValid() && !xdict_.isErased()) return Acad::eAlreadyInDb;
  auto* dict = new AcDbDictionary();
  dict->setTreatElementsAsHard(true);
  AcDbObjectId id;
  Acad::ErrorStatus es = stub_->database->ovAdd(id, dict, objectId());
  if (es != Acad::eOk) {
    delete dict;
    return es;
  }
  dict->addPersistentReactor(objectId());
  dict->close();
  xdict_ = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (xdict_.isNull()) return Acad::eOk;
  AcDbDictionary* dict = ov::db::peek<AcDbDictionary>(xdict_);
  if (dict && dict->numEntries() > 0) return Acad::eContainerNotEmpty;
  if (dict && !xdict_.isErased()) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, xdict_, AcDb::kForWrite) == Acad::eOk) {
      obj->erase();
      obj->close();
    }
  }
  xdict_ = AcDbObjectId();
  return Acad::eOk;
}

void AcDbObject::addReactor(AcDbObjectReactor* reactor) const {
  if (!stub_ || !reactor) return;
  auto& r = stub_->reactorsToChange();
  if (std::find(r.begin(), r.end(), reactor) == r.end()) r.push_back(reactor);
}

void AcDbObject::removeReactor(AcDbObjectReactor* reactor) const {
  if (!stub_ || stub_->reactors().empty()) return;
  auto& r = stub_->reactorsToChange();
  r.erase(std::remove(r.begin(), r.end(), reactor), r.end());
}

void AcDbObject::addPersistentReactor(AcDbObjectId id) {
  if (id.isNull() || std::find(reactors_.begin(), reactors_.end(), id) != reactors_.end()) return;
  reactors_.push_back(id);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId id) {
  auto it = std::find(reactors_.begin(), reactors_.end(), id);
  if (it == reactors_.end()) return Acad::eKeyNotFound;
  reactors_.erase(it);
  return Acad::eOk;
}

AcRxObject* AcDbObject::clone() const {
  AcDbObject* copy = ovCopy();
  copy->owner_ = AcDbObjectId();
  copy->xdict_ = AcDbObjectId();
  copy->reactors_.clear();
  return copy;
}

void AcDbObject::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  if (!xdict_.isNull()) visit(xdict_, ov::db::RefKind::HardOwner);
  for (AcDbObjectId& r : reactors_) visit(r, ov::db::RefKind::SoftPointer);
}

void ov::db::visitKeptReferences(TagList& kept, const ReferenceVisitor& visit) {
  for (Tag& t : kept)
    if (t.kind == TagKind::Ref) visit(t.id, RefKind::SoftPointer);
}

void AcDbObject::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  if (!xdict_.isNull()) ids.push_back(xdict_);
}

void AcDbObject::describe(ov::db::TableBuilder<AcDbObject>&) {}

// ---- opening ---------------------------------------------------------------

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  ObjectStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  if (!s->object) return s->erased ? Acad::ePermanentlyErased : Acad::eUnknownHandle;
  if (s->erased && !openErased) return Acad::eWasErased;
  switch (mode) {
    case AcDb::kForRead:
      if (s->writer) return Acad::eWasOpenForWrite;
      if (s->readers >= 256) return Acad::eAtMaxReaders;
      ++s->readers;
      break;
    case AcDb::kForWrite:
      if (s->writer) return Acad::eWasOpenForWrite;
      if (s->readers > 0) return Acad::eWasOpenForRead;
      s->writer = true;
      ov::db::beforeModify(s->object.get());
      break;
    case AcDb::kForNotify:
      ++s->notifiers;
      break;
  }
  obj = s->object.get();
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  return acdbOpenObject(obj, id, mode, openErased);
}

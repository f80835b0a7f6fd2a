#include "platform/cad/db/Object.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/XDataRefill.h"

OV_RX_DEFINE(AcDbObject, AcRxObject, "")

using ov::db::ObjectStub;
using ov::db::Tag;
using ov::db::TagKind;
using ov::db::TagList;
using ov::db::XDataApp;

// The link's low bits hold flags beside a slot's address.
static_assert(alignof(ObjectStub) >= 8);

AcDbObject::~AcDbObject() { delete block(); }

AcDbObject::Extras& AcDbObject::extras() {
  if (Extras* e = block()) return *e;
  const AcDbObjectId lone = loneReactor() ? rare_.reactor : AcDbObjectId();
  dropLoneReactor();
  rare_.block = new Extras();
  rare_.block->reactor = lone;
  return *rare_.block;
}

void AcDbObject::settleExtras() {
  Extras* e = block();
  if (!e || !e->xdict.isNull() || e->rarer || e->scale != 1.0) return;
  const AcDbObjectId reactor = e->reactor;
  delete e;
  rare_.block = nullptr;
  if (!reactor.isNull()) setLoneReactor(reactor);
}

AcDbObject::AcDbObject(const AcDbObject& o) : AcRxObject(o), owner_(o.owner_), xdata_(o.xdata_) {
  copyLinksFrom(o);
}

AcDbObject& AcDbObject::operator=(const AcDbObject& o) {
  if (this == &o) return *this;
  owner_ = o.owner_;
  xdata_ = o.xdata_;
  copyLinksFrom(o);
  return *this;
}

// The data copy takes the extension dictionary and persistent reactors
// along, never the wanted handle (identity). The owner is o's already.
void AcDbObject::copyLinksFrom(const AcDbObject& o) {
  ovSetExtensionDictionary(o.extensionDictionary());
  ovSetPersistentReactors(o.getPersistentReactors());
  ovSetRareScale(o.ovRareScale());
}

void AcDbObject::ovSetRareScale(double scale) {
  if (!block() && scale == 1.0) return;
  extras().scale = scale;
  settleExtras();
}

void AcDbObject::ovSetStub(ObjectStub* stub) {
  link_ = reinterpret_cast<std::uintptr_t>(stub) | (link_ & kReactorBits);
  if (block() && !block()->wanted().isNull()) {
    block()->setWanted(AcDbHandle());
    settleExtras();
  }
}

void AcDbObject::ovSetWantedHandle(AcDbHandle h) {
  if (ovStub()) return;  // a resident object's handle is its stub's
  if (block() && !block()->wanted().isNull()) {
    block()->setWanted(AcDbHandle());
    settleExtras();
  }
  link_ &= kReactorBits;
  if (h.isNull()) return;
  if (h.value() >> (64 - kWantedShift)) {
    extras().setWanted(h);
    return;
  }
  link_ |= (static_cast<std::uintptr_t>(h.value()) << kWantedShift) | kWantedBit;
}

void AcDbObject::ovSetExtensionDictionary(AcDbObjectId id) {
  if (id.isNull() && !block()) return;
  extras().xdict = id;
  settleExtras();
}

void AcDbObject::Extras::setReactors(std::span<const AcDbObjectId> ids) {
  // The list may be this one's own (an object's copy of itself).
  if (ids.size() == 1 && !ids.front().isNull()) {
    reactor = ids.front();
    if (rarer) rarer->more.clear();
  } else if (ids.empty()) {
    reactor = AcDbObjectId();
    if (rarer) rarer->more.clear();
  } else {
    AcDbObjectIdArray list(ids.begin(), ids.end());
    if (!rarer) rarer = std::make_unique<Rarer>();
    rarer->more = std::move(list);
    reactor = AcDbObjectId();
  }
  trim();
}

void AcDbObject::Extras::setWanted(AcDbHandle h) {
  if (h.isNull() && !rarer) return;
  if (!rarer) rarer = std::make_unique<Rarer>();
  rarer->wanted = h;
  trim();
}

void AcDbObject::foldOwnerReactor() {
  if (ownerReacts() || owner_.isNull()) return;
  if (loneReactor()) {
    if (rare_.reactor != owner_) return;
    dropLoneReactor();
    link_ |= kOwnerReactsBit;
    return;
  }
  Extras* e = block();
  if (!e || e->reactor != owner_) return;
  e->reactor = AcDbObjectId();
  link_ |= kOwnerReactsBit;
  settleExtras();
}

void AcDbObject::unfoldOwnerReactor() {
  if (!ownerReacts()) return;
  link_ &= ~kOwnerReactsBit;
  if (block())
    block()->reactor = owner_;
  else
    setLoneReactor(owner_);
}

std::span<const AcDbObjectId> AcDbObject::getPersistentReactors() const {
  if (ownerReacts()) return {&owner_, 1};
  if (loneReactor()) return {&rare_.reactor, 1};
  return block() ? block()->reactors() : std::span<const AcDbObjectId>();
}

void AcDbObject::ovSetPersistentReactors(std::span<const AcDbObjectId> ids) {
  // The list may be this object's own: a single id is taken out of it
  // before the place it lies in changes.
  const AcDbObjectId first = ids.empty() ? AcDbObjectId() : ids.front();
  if (ids.size() == 1) ids = {&first, 1};
  const bool one = ids.size() == 1 && !first.isNull();
  if (one && first == owner_) {
    dropLoneReactor();
    if (block()) block()->setReactors({});
    link_ |= kOwnerReactsBit;
    settleExtras();
    return;
  }
  link_ &= ~kOwnerReactsBit;
  if (one && !block()) {
    setLoneReactor(first);
    return;
  }
  if (ids.empty() && !block() && !loneReactor()) return;
  extras().setReactors(ids);
  settleExtras();
}
AcDbObjectId AcDbObject::objectId() const { return ovStub() ? AcDbObjectId(ovStub()) : AcDbObjectId(); }
AcDbDatabase* AcDbObject::database() const { return ovStub() ? ovStub()->database() : nullptr; }
AcDbHandle AcDbObject::handle() const { return ovStub() ? AcDbHandle(ovStub()->handle) : AcDbHandle(); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  // The reactor stays the old owner.
  if (owner != owner_) unfoldOwnerReactor();
  owner_ = owner;
  foldOwnerReactor();
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const {
  return !ovStub() || ovStub()->readers > 0 || ovStub()->writer || ovStub()->notifiers > 0;
}
bool AcDbObject::isWriteEnabled() const { return !ovStub() || ovStub()->writer; }
bool AcDbObject::isNotifyEnabled() const { return ovStub() && ovStub()->notifiers > 0; }
bool AcDbObject::isErased() const { return ovStub() && ovStub()->erased; }
bool AcDbObject::isUndoing() const { return ovStub() && ovStub()->undoing; }
bool AcDbObject::isNewObject() const { return !ovStub(); }

Acad::ErrorStatus AcDbObject::close() {
  if (!ovStub()) return Acad::eOk;
  if (ovStub()->writer) {
    ovStub()->writer = false;
    if (ovStub()->database()) ovStub()->database()->ovNotifyModified(this);
    return Acad::eOk;
  }
  if (ovStub()->readers > 0) {
    --ovStub()->readers;
    return Acad::eOk;
  }
  if (ovStub()->notifiers > 0) {
    --ovStub()->notifiers;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!ovStub()) return Acad::eOk;
  if (ovStub()->writer) return Acad::eWasOpenForWrite;
  if (ovStub()->readers > 1) return Acad::eWasOpenForRead;
  if (ovStub()->readers == 0) return Acad::eNotOpenForRead;
  ovStub()->readers = 0;
  ovStub()->writer = true;
  ov::db::beforeModify(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!ovStub()) return Acad::eOk;
  if (!ovStub()->writer) return Acad::eNotOpenForWrite;
  ovStub()->writer = false;
  if (ovStub()->database()) ovStub()->database()->ovNotifyModified(this);
  ovStub()->readers = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!ovStub()) return Acad::eNotInDatabase;
  if (!ovStub()->writer) return Acad::eNotOpenForWrite;
  if (erasing && !ovMayBeErased()) return Acad::eCannotBeErasedByCaller;
  if (ovStub()->erased == erasing) return erasing ? Acad::eWasErased : Acad::eOk;
  ovStub()->erased = erasing;
  if (ovStub()->database()) ovStub()->database()->ovNotifyErased(this, erasing);
  return Acad::eOk;
}

// ---- extended data -----------------------------------------------------------

resbuf* AcDbObject::xData(const char* app) const {
  const bool all = !app || !*app || std::string_view(app) == "*";
  const std::string_view wanted = all ? std::string_view() : std::string_view(app);
  // Read straight off the packed block into the chain: a reader of stored
  // surfaces asks this of every face, so neither a list of all applications
  // nor a tag per item is made. The name as stored is mostly spelled as
  // asked, so the exact comparison spares the case-folding one.
  return xdata_.toResbuf(
      [&](std::string_view name) { return all || name == wanted || ov::db::sameName(name, wanted); });
}

namespace ov::db {

namespace {

// True when the (1001) group's text is the name as xData spells it: the
// stored name up to a zero byte in it.
bool spelledAs(const char* text, std::string_view name) {
  if (!text) return false;
  std::size_t i = 0;
  for (; i < name.size() && name[i] != '\0'; ++i)
    if (text[i] != name[i]) return false;
  return text[i] == '\0';
}

}  // namespace

bool refillXData(const AcDbObject& object, const char* app, resbuf* chain) {
  const bool all = !app || !*app || std::string_view(app) == "*";
  const std::string_view wanted = all ? std::string_view() : std::string_view(app);
  // The applications as they stand packed, in a list the thread keeps.
  thread_local std::vector<XDataItems> apps;
  apps.clear();
  object.ovXDataStore().appendPacked(apps);
  resbuf* rb = chain;
  for (const XDataItems& items : apps) {
    if (!(all || items.app == wanted || sameName(items.app, wanted))) continue;
    if (!rb || rb->restype != 1001 || !spelledAs(rb->resval.rstring, items.app)) return false;
    if (!refillItems(items, rb)) return false;
    rb = rb->rbnext;
  }
  // Every buffer used, and at least one application found (none: xData
  // answers null, which no chain is).
  return rb == nullptr && chain != nullptr;
}

bool soleXData(const AcDbObject& object, std::string_view app, XDataItems& out) {
  if (!object.ovXDataStore().soleApp(out) || out.app.size() != app.size()) return false;
  // Told in place: an application's name is a few bytes.
  for (std::size_t i = 0; i < app.size(); ++i)
    if (out.app[i] != app[i]) return false;
  return true;
}

}  // namespace ov::db

namespace {

// The lists a set of extended data works with, kept from call to call on
// the thread: a drawing's read sets the extended data of hundreds of
// thousands of objects, and made anew each time they cost more than the
// packing.
struct XDataScratch {
  struct Group {
    std::string_view app;  // in the input, or the registered spelling in its record
    std::size_t first = 0, count = 0;
  };
  struct Merged {
    ov::db::XDataItems items;
    std::size_t size = 0;
  };
  std::vector<Group> groups;
  std::vector<ov::db::XDataItems> stored;
  std::vector<Merged> data;
  std::vector<ov::db::XDataItems> apps;
  TagList normalised;
  // A result-buffer list's tags, written over those of the call before:
  // their texts keep their blocks.
  TagList given;
};
thread_local XDataScratch t_xdata;

// The object's data with the given list applied (see ovSetXData), into
// merged; the object is not changed.
// The registered spelling of an application's name, or false when it is
// not registered.
bool registeredName(AcDbDatabase& db, std::string_view& app) {
  AcDbObjectId rec = db.ovRecordId(db.regAppTableId(), app);
  if (rec.isNull()) return false;
  const auto* record = ov::db::peek<AcDbSymbolTableRecord>(rec);
  if (record && record->ovName() != app) app = record->ovName();
  return true;
}

// What mergeXData answers for an object without extended data given one
// application's items of plain values (no markers, braces or 16-bit 1071):
// every object a drawing's read makes. False when the list is not of that
// form (or the object has data), and mergeXData takes the general way.
// The items are tags or views of tags.
template <class Item>
bool mergeIntoNone(const AcDbObject* object, const Item* given, std::size_t givenCount,
                   bool checkRegistration, ov::db::XDataStore& merged, Acad::ErrorStatus& es) {
  if (!object->ovXDataStore().empty() || givenCount == 0) return false;
  const Item& head = given[0];
  if (head.code != 1001 || head.kind != TagKind::String || head.text.empty()) return false;
  for (std::size_t i = 1; i < givenCount; ++i) {
    const Item& t = given[i];
    if (t.code < 1000 || t.code > 1071 || t.code == 1001 || t.code == 1002 ||
        (t.code == 1071 && t.kind == TagKind::Int16))
      return false;
  }
  std::string_view app = head.text;
  AcDbDatabase* db = ov::db::databaseFor(object);
  if (db && checkRegistration && !registeredName(*db, app)) {
    es = Acad::eRegappIdNotFound;
    return true;
  }
  es = Acad::eOk;
  merged = ov::db::XDataStore();
  if (givenCount == 1) return true;  // an application without items: none stored
  std::size_t limit = 0;
  ov::db::XDataStore packed;
  if constexpr (std::is_same_v<Item, Tag>)
    packed = ov::db::XDataStore::packOne({app, given + 1, givenCount - 1}, limit);
  else
    packed = ov::db::XDataStore::packOne(app, {given + 1, givenCount - 1}, limit);
  if (limit > 16383) {
    es = Acad::eXdataSizeExceeded;
    return true;
  }
  merged = std::move(packed);
  return true;
}

Acad::ErrorStatus mergeXData(const AcDbObject* object, const Tag* given, std::size_t givenCount,
                             bool checkRegistration, ov::db::XDataStore& merged) {
  if (Acad::ErrorStatus es; mergeIntoNone(object, given, givenCount, checkRegistration, merged, es))
    return es;
  XDataScratch& scratch = t_xdata;
  // Markers (-3) are passed over and 16-bit values of 1071 widened; lists
  // that need either are copied first, the others are read where they stand.
  const bool plain = std::none_of(given, given + givenCount, [](const Tag& t) {
    return t.code == -3 || (t.code == 1071 && t.kind == TagKind::Int16);
  });
  const Tag* input = given;
  std::size_t inputCount = givenCount;
  if (!plain) {
    TagList& normalised = scratch.normalised;
    normalised.clear();
    for (const Tag* t = given; t != given + givenCount; ++t) {
      if (t->code == -3) continue;
      normalised.push_back(t->code == 1071 && t->kind == TagKind::Int16
                               ? Tag::int32(1071, static_cast<std::int32_t>(t->n))
                               : *t);
    }
    input = normalised.data();
    inputCount = normalised.size();
  }
  auto& groups = scratch.groups;
  groups.clear();
  for (std::size_t i = 0; i < inputCount; ++i) {
    const Tag& t = input[i];
    if (t.code == 1001) {
      if (t.kind != TagKind::String || t.text.empty()) return Acad::eInvalidInput;
      groups.push_back(XDataScratch::Group{t.text, i + 1, 0});
      continue;
    }
    if (groups.empty() || t.code < 1000 || t.code > 1071) return Acad::eInvalidInput;
    if (t.code == 1002 && t.text != "{" && t.text != "}") return Acad::eInvalidInput;
    ++groups.back().count;
  }
  AcDbDatabase* db = ov::db::databaseFor(object);
  for (auto& g : groups) {
    int depth = 0;
    for (std::size_t i = g.first; i < g.first + g.count; ++i) {
      const Tag& t = input[i];
      if (t.code != 1002) continue;
      depth += t.text == "{" ? 1 : -1;
      if (depth < 0) return Acad::eInvalidInput;
    }
    if (depth != 0) return Acad::eInvalidInput;
    if (db && checkRegistration && !registeredName(*db, g.app)) return Acad::eRegappIdNotFound;
  }
  // The data as it will be: the object's applications in order, those the
  // input names replaced (an application given without items removed), new
  // ones appended. Its size is known before anything changes, so a refusal
  // leaves the object's data as it was. The stored applications are taken
  // as they stand packed and copied so into the new block.
  auto& stored = scratch.stored;
  stored.clear();
  object->ovXDataStore().appendPacked(stored);
  auto& data = scratch.data;
  data.clear();
  for (const ov::db::XDataItems& x : stored) data.push_back({x, ov::db::XDataStore::limitSize(x)});
  for (const auto& g : groups) {
    const ov::db::XDataItems items{g.app, input + g.first, g.count};
    auto it = std::find_if(data.begin(), data.end(), [&](const XDataScratch::Merged& x) {
      return ov::db::sameName(x.items.app, g.app);
    });
    if (it == data.end()) {
      if (g.count) data.push_back({items, ov::db::XDataStore::limitSize(items)});
    } else if (!g.count) {
      data.erase(it);
    } else {
      // The stored spelling stays.
      it->items = ov::db::XDataItems{it->items.app, items.items, items.count};
      it->size = ov::db::XDataStore::limitSize(items);
    }
  }
  std::size_t size = 0;
  for (const auto& x : data) size += x.size;
  if (size > 16383) return Acad::eXdataSizeExceeded;
  auto& apps = scratch.apps;
  apps.clear();
  for (const auto& x : data) apps.push_back(x.items);
  merged = ov::db::XDataStore(apps);
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (ovStub() && !ovStub()->writer) return Acad::eNotOpenForWrite;
  if (xdata_.empty()) {
    // An object without data given one application's plain items (the
    // faces or points a writer makes by the hundred thousand) has them
    // packed straight from the buffers, with no tag made of each.
    thread_local std::vector<ov::db::TagView> views;
    views.clear();
    for (const resbuf* rb = xdata; rb; rb = rb->rbnext) views.push_back(ov::db::tagViewOfResbuf(rb));
    ov::db::XDataStore merged;
    Acad::ErrorStatus es = Acad::eOk;
    if (mergeIntoNone(this, views.data(), views.size(), true, merged, es)) {
      if (es == Acad::eOk) xdata_ = std::move(merged);
      return es;
    }
  }
  TagList& tags = t_xdata.given;
  std::size_t count = 0;
  for (const resbuf* rb = xdata; rb; rb = rb->rbnext, ++count) {
    if (count == tags.size()) tags.emplace_back();
    ov::db::tagFromResbuf(rb, tags[count]);
  }
  ov::db::XDataStore merged;
  const Acad::ErrorStatus es = mergeXData(this, tags.data(), count, true, merged);
  if (es == Acad::eOk) xdata_ = std::move(merged);
  return es;
}

Acad::ErrorStatus AcDbObject::ovSetXData(const TagList& given, bool checkRegistration) {
  if (ovStub() && !ovStub()->writer) return Acad::eNotOpenForWrite;
  ov::db::XDataStore merged;
  const Acad::ErrorStatus es = mergeXData(this, given.data(), given.size(), checkRegistration, merged);
  if (es == Acad::eOk) xdata_ = std::move(merged);
  return es;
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
  if (!ovStub() || !ovStub()->database()) return Acad::eNotInDatabase;
  const AcDbObjectId current = extensionDictionary();
  if (!current.isNull() && current.isValid() && !current.isErased()) return Acad::eAlreadyInDb;
  auto* dict = new AcDbDictionary();
  dict->setTreatElementsAsHard(true);
  AcDbObjectId id;
  Acad::ErrorStatus es = ovStub()->database()->ovAdd(id, dict, objectId());
  if (es != Acad::eOk) {
    delete dict;
    return es;
  }
  dict->addPersistentReactor(objectId());
  dict->close();
  extras().xdict = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  const AcDbObjectId xdict = extensionDictionary();
  if (xdict.isNull()) return Acad::eOk;
  AcDbDictionary* dict = ov::db::peek<AcDbDictionary>(xdict);
  if (dict && dict->numEntries() > 0) return Acad::eContainerNotEmpty;
  if (dict && !xdict.isErased()) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, xdict, AcDb::kForWrite) == Acad::eOk) {
      obj->erase();
      obj->close();
    }
  }
  extras().xdict = AcDbObjectId();
  settleExtras();
  return Acad::eOk;
}

void AcDbObject::addReactor(AcDbObjectReactor* reactor) const {
  if (!ovStub() || !reactor) return;
  auto& r = ovStub()->reactorsToChange();
  if (std::find(r.begin(), r.end(), reactor) == r.end()) r.push_back(reactor);
}

void AcDbObject::removeReactor(AcDbObjectReactor* reactor) const {
  if (!ovStub() || ovStub()->reactors().empty()) return;
  auto& r = ovStub()->reactorsToChange();
  r.erase(std::remove(r.begin(), r.end(), reactor), r.end());
}

void AcDbObject::addPersistentReactor(AcDbObjectId id) {
  if (id.isNull()) return;
  if (ownerReacts()) {
    if (id == owner_) return;
    unfoldOwnerReactor();
  } else if (id == owner_ && getPersistentReactors().empty()) {
    link_ |= kOwnerReactsBit;
    return;
  }
  // A group's member: its one reactor, the group, takes no block.
  if (!block() && !loneReactor()) {
    setLoneReactor(id);
    return;
  }
  if (loneReactor() && rare_.reactor == id) return;
  Extras& e = extras();
  if (e.rarer && !e.rarer->more.empty()) {
    if (std::find(e.rarer->more.begin(), e.rarer->more.end(), id) == e.rarer->more.end())
      e.rarer->more.push_back(id);
    return;
  }
  if (e.reactor.isNull()) {
    e.reactor = id;
  } else if (e.reactor != id) {
    const AcDbObjectId both[] = {e.reactor, id};
    e.setReactors(both);
  }
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId id) {
  if (ownerReacts()) {
    if (id != owner_) return Acad::eKeyNotFound;
    link_ &= ~kOwnerReactsBit;
    return Acad::eOk;
  }
  if (loneReactor()) {
    if (rare_.reactor != id) return Acad::eKeyNotFound;
    dropLoneReactor();
    return Acad::eOk;
  }
  if (!block()) return Acad::eKeyNotFound;
  Extras& e = *block();
  if (!e.rarer || e.rarer->more.empty()) {
    if (e.reactor.isNull() || e.reactor != id) return Acad::eKeyNotFound;
    e.reactor = AcDbObjectId();
    settleExtras();
    return Acad::eOk;
  }
  AcDbObjectIdArray& more = e.rarer->more;
  auto it = std::find(more.begin(), more.end(), id);
  if (it == more.end()) return Acad::eKeyNotFound;
  more.erase(it);
  // The one left goes back in place.
  if (more.size() == 1) {
    const AcDbObjectId left = more.front();
    e.setReactors({&left, 1});
    foldOwnerReactor();
  }
  if (block()) block()->trim();
  settleExtras();
  return Acad::eOk;
}

AcRxObject* AcDbObject::clone() const {
  AcDbObject* copy = ovCopy();
  copy->ovDropOwnedLinks();
  copy->owner_ = AcDbObjectId();
  return copy;
}

void AcDbObject::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  if (block() && !block()->xdict.isNull()) visit(block()->xdict, ov::db::RefKind::HardOwner);
  if (ownerReacts()) {
    // The owner's word is not the reactor's: a change goes to the reactor.
    AcDbObjectId r = owner_;
    visit(r, ov::db::RefKind::SoftPointer);
    if (r != owner_) ovSetPersistentReactors({&r, 1});
    return;
  }
  if (loneReactor()) {
    AcDbObjectId r = rare_.reactor;
    visit(r, ov::db::RefKind::SoftPointer);
    // Cleared, it stays in the list as a null one.
    if (r != rare_.reactor) ovSetPersistentReactors({&r, 1});
    return;
  }
  Extras* e = block();
  if (!e) return;
  if (e->rarer && !e->rarer->more.empty()) {
    for (AcDbObjectId& r : e->rarer->more) visit(r, ov::db::RefKind::SoftPointer);
  } else if (!e->reactor.isNull()) {
    AcDbObjectId r = e->reactor;
    visit(r, ov::db::RefKind::SoftPointer);
    // Cleared, it stays in the list as a null one.
    if (r != e->reactor) ovSetPersistentReactors({&r, 1});
  }
}

void ov::db::visitKeptReferences(TagList& kept, const ReferenceVisitor& visit) {
  for (Tag& t : kept)
    if (t.kind == TagKind::Ref) visit(t.id, RefKind::SoftPointer);
}

void AcDbObject::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  if (block() && !block()->xdict.isNull()) ids.push_back(block()->xdict);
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
      if (s->readers >= ObjectStub::kMaxReaders) return Acad::eAtMaxReaders;
      ++s->readers;
      break;
    case AcDb::kForWrite:
      if (s->writer) return Acad::eWasOpenForWrite;
      if (s->readers > 0) return Acad::eWasOpenForRead;
      s->writer = true;
      ov::db::beforeModify(s->object.get());
      break;
    case AcDb::kForNotify:
      if (s->notifiers >= ObjectStub::kMaxNotifiers) return Acad::eAtMaxReaders;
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

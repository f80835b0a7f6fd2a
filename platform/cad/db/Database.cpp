/*
 * Runs a drawing database from construction to saving. Objects live in stubs, which ids point to
 * and handles index. ovAdd gives an object its stub, handle and owner, then tells the
 * transactions, the undo log and the reactors. A database starts with empty tables, either under
 * fixed handles and filled with default records, or under provisional handles that ovFinishLoading
 * replaces once a file's own objects have claimed theirs. Current settings live in the header, and
 * ovSetHeaderVar announces and logs a change to them. Reading and writing files is left to hooks
 * that must be set first.
 */
#include "platform/cad/db/Database.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/db/UndoLog.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

OV_RX_DEFINE(AcDbDatabase, AcRxObject, "")

using ov::db::ObjectStub;
using ov::db::Tag;

namespace {

// Live databases by serial. The constructor adds an entry and the destructor removes it, so a
// serial kept after its database is gone finds nothing. The map is built on first use, which lets
// a database that is itself a static register before main() runs.
std::map<std::int64_t, AcDbDatabase*>& databaseRegistry() {
  static std::map<std::int64_t, AcDbDatabase*> registry;
  return registry;
}

// The first serial is 1, which leaves 0 free to mean "no object" in idToName and nameToId. A
// number is not handed out twice in one run, so an old name cannot reach a newer database.
std::int64_t nextSerial() {
  static std::int64_t serial = 0;
  return ++serial;
}

// Never destroyed: a database kept in a static is destroyed at program end,
// possibly after a static made later, and still asks for the services.
AcDbHostApplicationServices& defaultServices() {
  static AcDbHostApplicationServices* const services = new AcDbHostApplicationServices;
  return *services;
}

// Null means that no services were set; acdbHostApplicationServices() then hands out the default
// ones.
AcDbHostApplicationServices* gServices = nullptr;

// One set of hooks for the whole program. Until setDrawingFileHooks fills it, readDwgFile and
// saveAs answer eNotImplementedYet.
ov::db::DrawingFileHooks& fileHooks() {
  static ov::db::DrawingFileHooks hooks;
  return hooks;
}

// Handles from here up are temporary numbers for objects made before a file's own handles are
// known. They must not raise handseed_, or later handles would be drawn from this range too.
constexpr std::uint64_t kProvisionalBase = 0x7FFF000000000000ull;

}  // namespace

AcDbHostApplicationServices* acdbHostApplicationServices() {
  return gServices ? gServices : &defaultServices();
}

namespace ov::db {

void setHostApplicationServices(AcDbHostApplicationServices* services) { gServices = services; }
void setDrawingFileHooks(DrawingFileHooks hooks) { fileHooks() = std::move(hooks); }

// A dot counts as the start of an extension only after the last separator and at least one more
// character. "dir/plan.dwg" gives "dir/plan.bak", while in "a.b/plan" the dot at 1 is not past the
// slash at 3, so the result is "a.b/plan.bak".
std::string backupFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  // Replacing the extension here would give the file's own name, and the backup would be the file
  // itself. "plan.bak" therefore becomes "plan.bak.bak".
  if (hasExtension && ov::utf8Upper(path.substr(dot)) == ".BAK") return path + ".bak";
  return (hasExtension ? path.substr(0, dot) : path) + ".bak";
}

AcDbDatabase* databaseBySerial(std::int64_t serial) {
  auto& r = databaseRegistry();
  auto it = r.find(serial);
  return it == r.end() ? nullptr : it->second;
}

// A name is the database's serial and the stub's index plus one, so a real object has neither part
// zero: index 0 in database 3 gives {3, 1}. A null id, or one without a database, gives {0, 0}.
void idToName(AcDbObjectId id, std::int64_t name[2]) {
  ObjectStub* s = id.stub();
  if (!s || !s->database()) {
    name[0] = name[1] = 0;
    return;
  }
  name[0] = s->database()->ovSerial();
  name[1] = static_cast<std::int64_t>(s->index) + 1;
}

// The reverse of idToName, for names that may be stale: {3, 1} looks up database 3 and asks for
// its stub 0. A closed database or an unknown index gives a null id. Whether the object is erased
// is not looked at.
AcDbObjectId nameToId(const std::int64_t name[2]) {
  if (!name || name[0] == 0 || name[1] <= 0) return {};
  AcDbDatabase* db = databaseBySerial(name[0]);
  if (!db) return {};
  ObjectStub* s = db->ovStubAt(static_cast<std::size_t>(name[1] - 1));
  return s ? AcDbObjectId(s) : AcDbObjectId();
}

// An object outside any database is treated as belonging to the working database. That may be
// unset too, so the result can be null.
AcDbDatabase* databaseFor(const AcDbObject* obj) {
  AcDbDatabase* db = obj ? obj->database() : nullptr;
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Announces a coming change in full: transaction, undo log and reactors. Must be called while the
// object still has its old state. Objects not in a database are skipped, as nobody can be watching
// them there.
void beforeModify(AcDbObject* obj) {
  if (!obj || !obj->ovStub() || !obj->database()) return;
  obj->database()->ovNotifyOpenedForModify(obj);
}

// Like beforeModify, but records the old state for the transaction and the undo log only; no
// reactor is called.
void touch(AcDbObject* obj) {
  if (!obj || !obj->ovStub() || !obj->database()) return;
  obj->database()->transactionManager()->ovBeforeModify(obj);
  if (UndoLog* log = UndoLog::find(obj->database())) log->beforeModify(obj);
}

// The comparison is exact on purpose: only for precisely (0, 0, 1) may the conversions below
// return their input unchanged. A normal that is merely close goes through the matrix.
bool isZAxis(const AcGeVector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z == 1.0; }

AcGePoint3d ocsToWcs(const AcGePoint3d& p, const AcGeVector3d& normal) {
  if (isZAxis(normal)) return p;
  return AcGeMatrix3d::planeToWorld(normal) * p;
}

AcGePoint3d wcsToOcs(const AcGePoint3d& p, const AcGeVector3d& normal) {
  if (isZAxis(normal)) return p;
  return AcGeMatrix3d::worldToPlane(normal) * p;
}

AcGeVector3d ocsDirToWcs(const AcGeVector3d& v, const AcGeVector3d& normal) {
  if (isZAxis(normal)) return v;
  return AcGeMatrix3d::planeToWorld(normal) * v;
}

AcGeVector3d wcsDirToOcs(const AcGeVector3d& v, const AcGeVector3d& normal) {
  if (isZAxis(normal)) return v;
  return AcGeMatrix3d::worldToPlane(normal) * v;
}

}  // namespace ov::db

// ---- id mapping ----------------------------------------------------------------

void AcDbIdMapping::assign(const AcDbIdPair& pair) {
  // A key that is already mapped gets its new pair in the old place, so the order of pairs_ stays
  // that of first assignment and no key occurs twice.
  auto it = index_.find(pair.key());
  if (it != index_.end()) {
    pairs_[it->second] = pair;
    return;
  }
  // The size before the push is the position the new pair is about to take. Positions, unlike
  // pointers, stay right when pairs_ grows and moves its contents.
  index_[pair.key()] = pairs_.size();
  pairs_.push_back(pair);
}

// Only the key of the given pair is read. When it is found the whole pair is overwritten with the
// stored one; otherwise the pair is left as it came.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  auto it = index_.find(pair.key());
  if (it == index_.end()) return false;
  pair = pairs_[it->second];
  return true;
}

// A null id covers both a key with no entry and an entry whose value is null; use compute() to
// tell them apart.
AcDbObjectId AcDbIdMapping::ovLookup(AcDbObjectId key) const {
  auto it = index_.find(key);
  return it == index_.end() ? AcDbObjectId() : pairs_[it->second].value();
}

// ---- construction ------------------------------------------------------------

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool /*noDocument*/)
    : serial_(nextSerial()), transactions_(std::make_unique<AcDbTransactionManager>(this)) {
  // Registration comes before any object is added, so names made from ids during the build can
  // already be resolved.
  databaseRegistry()[serial_] = this;
  // The flag is inverted: a database without default content is meant to be filled by a reader, so
  // its tables take provisional handles and leave the low numbers to the file.
  createSkeleton(!buildDefaultDrawing);
  if (buildDefaultDrawing) ovBuildDefaults();
}

AcDbDatabase::~AcDbDatabase() {
  // Set first, because the ovNotify functions return at once when it is true. Reactors hear
  // goodbye() below but no changes caused by the teardown.
  destroying_ = true;
  // The loop runs over a copy, since a reactor may well remove itself from reactors_ inside
  // goodbye().
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_)) r->goodbye(this);
  // Otherwise the services would go on handing out a pointer to a destroyed database.
  if (acdbHostApplicationServices()->workingDatabase() == this)
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  ov::db::UndoLog::forget(this);
  transactions_.reset();
  // Only the objects are destroyed here; the stubs last until stubs_ itself goes. An object
  // destroyed late can thus still hold the id of one destroyed earlier without pointing at freed
  // memory.
  for (ov::db::StubRef s : stubs_) {
    if (s->object) {
      for (AcDbObjectReactor* r : std::vector<AcDbObjectReactor*>(s->reactors())) r->goodbye(s->object.get());
    }
    s->object.reset();
  }
  // Removed last, so that reactors saying goodbye can still resolve names in this database.
  databaseRegistry().erase(serial_);
}

// Makes a stub with no object yet. Ids and byHandle_ keep its address, so stubs must not move in
// memory as more are appended. A null handle is not indexed.
ObjectStub* AcDbDatabase::newStub(AcDbHandle handle) {
  ObjectStub& stub = stubs_.append(this);
  stub.handle = handle.value();
  if (!handle.isNull()) byHandle_.set(handle.value(), &stub);
  return &stub;
}

// Gives the first free handle from the seed on and moves the seed past it. With the seed at 0x10
// and both 0x10 and 0x11 taken, it returns 0x12 and leaves the seed at 0x13.
AcDbHandle AcDbDatabase::nextHandle() {
  while (byHandle_.contains(handseed_)) ++handseed_;
  return AcDbHandle(handseed_++);
}

// Brings an object into the database. The early error returns leave the object with the caller;
// once stub->object holds it, the database owns it, and that stays so even if ovBecameResident
// reports an error. The id is set in that case as well.
Acad::ErrorStatus AcDbDatabase::ovAdd(AcDbObjectId& id, AcDbObject* obj, AcDbObjectId owner) {
  id = AcDbObjectId();
  if (!obj) return Acad::eNullObjectPointer;
  if (obj->ovStub()) return Acad::eAlreadyInDb;
  // No drawing holds a coordinate, size or scale that is not finite; a file
  // being read was checked as it was parsed.
  if (!reading_ && AcDbEntity::cast(obj) && ov::db::firstNonFiniteGroup(*obj) >= 0)
    return Acad::eInvalidInput;
  ObjectStub* stub = nullptr;
  // The handle comes from one of three sources, in this order: the one the object asks for, a
  // provisional one while loading, or the next free one.
  const AcDbHandle wanted = obj->ovWantedHandle();
  if (!wanted.isNull()) {
    if (ObjectStub* known = byHandle_.find(wanted.value())) {
      // A stub that still holds an object keeps its handle, even when that object is erased, since
      // the erased flag is not consulted.
      if (known->object) return Acad::eHandleInUse;
      stub = known;  // a handle referenced before its object arrived
      stub->erased = false;
    } else {
      stub = newStub(wanted);
    }
    // Keeps the seed above handles taken by request: 0x2F claimed with the seed at 0x10 moves it
    // to 0x30. Requested handles in the provisional range leave it alone.
    if (wanted.value() >= handseed_ && wanted.value() < kProvisionalBase) handseed_ = wanted.value() + 1;
    // References to it stay with the stub; ovFinishLoading gives it a handle.
    if (!ovIsAssignableHandle(wanted)) stub->temporaryHandle = true;
    // From here on the stub holds the handle; the request has been served and must not linger on
    // the object.
    obj->ovSetWantedHandle(AcDbHandle());
  } else if (provisionalSeed_) {
    stub = newStub(AcDbHandle(provisionalSeed_++));
    // Marks the stub for ovFinishLoading, which gives a lasting handle to the stubs carrying this
    // flag.
    stub->temporaryHandle = true;
  } else {
    stub = newStub(nextHandle());
  }
  stub->object.reset(obj);
  obj->ovSetStub(stub);
  obj->setOwnerId(owner);
  // A new object counts as open for writing until it is closed, which is why the helpers in this
  // file call close() after ovAdd.
  stub->writer = true;
  transactions_->ovAdded(obj);
  if (ov::db::UndoLog* log = ov::db::UndoLog::find(this)) log->added(obj);
  Acad::ErrorStatus es = obj->ovBecameResident();
  id = AcDbObjectId(stub);
  // Reactors are told last, when the object has its handle, owner and id and can be looked up like
  // any other.
  ovNotifyAppended(obj);
  return es;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  return ovAdd(id, obj, AcDbObjectId());
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* obj) {
  AcDbObjectId id;
  return addAcDbObject(id, obj);
}

// eOk means that a stub for the handle exists, not that there is an object in it. With
// createIfNotFound an unknown handle gets an empty stub, which ovAdd fills when an object with
// that handle arrives, so references can be read before their targets.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, std::uint32_t) {
  id = AcDbObjectId();
  if (handle.isNull()) return Acad::eNullHandle;
  if (ObjectStub* known = byHandle_.find(handle.value())) {
    id = AcDbObjectId(known);
    return Acad::eOk;
  }
  if (!createIfNotFound) return Acad::eUnknownHandle;
  id = AcDbObjectId(newStub(handle));
  return Acad::eOk;
}

namespace {

// Points every reference to `from` at `to` (owners included).
void redirect(const ov::db::StubList& stubs, AcDbObjectId from, AcDbObjectId to) {
  // One call walks the objects of the whole drawing, so its cost grows with the drawing and not
  // with the number of references. The owner is compared separately from what ovVisitReferences
  // reports, and the visitor gets ids by reference so it can rewrite them in place.
  for (const auto& s : stubs) {
    if (!s->object) continue;
    AcDbObject* o = s->object.get();
    if (o->ownerId() == from) o->setOwnerId(to);
    o->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind) {
      if (id == from) id = to;
    });
  }
}

}  // namespace

bool AcDbDatabase::ovIsAssignableHandle(AcDbHandle handle) { return handle.value() < kProvisionalBase; }

// Changes an object's handle but not its stub, so ids already held stay valid. Null handles,
// handles in the provisional range and ids of another database are refused. Giving an object the
// handle it already has succeeds and changes nothing.
Acad::ErrorStatus AcDbDatabase::ovAssignHandle(AcDbObjectId id, AcDbHandle handle) {
  ObjectStub* s = id.stub();
  if (!s || s->database() != this || handle.isNull() || !ovIsAssignableHandle(handle))
    return Acad::eInvalidInput;
  if (s->handle == handle.value()) return Acad::eOk;
  if (ObjectStub* other = byHandle_.find(handle.value())) {
    if (other->object) return Acad::eHandleInUse;
    // A forward reference to this handle: its users now mean this object.
    redirect(stubs_, AcDbObjectId(other), id);
    // The emptied stub stays in stubs_, but without a handle or an index entry, so a search by
    // handle can no longer find it.
    other->handle = 0;
    byHandle_.erase(handle.value());
  }
  // The old number is released before the new one is entered; if it stayed, two handles would lead
  // to the same stub.
  byHandle_.erase(s->handle);
  s->handle = handle.value();
  s->temporaryHandle = false;
  byHandle_.set(s->handle, s);
  // The same rule as in ovAdd: the seed must end up above a handle taken by request.
  if (handle.value() >= handseed_ && handle.value() < kProvisionalBase) handseed_ = handle.value() + 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::ovFinishLoading() {
  // Cleared first, so that objects added from now on get lasting handles. Call this only after the
  // file's objects are in: nextHandle() can avoid just those handles that are already claimed.
  provisionalSeed_ = 0;
  for (ov::db::StubRef s : stubs_) {
    if (!s->temporaryHandle) continue;
    // Example: with handles in use up to 0x2F and the seed at 0x30, two temporary stubs become
    // 0x30 and 0x31. The stubs stay the same, so references to them need no change.
    byHandle_.erase(s->handle);
    s->handle = nextHandle().value();
    s->temporaryHandle = false;
    byHandle_.set(s->handle, s.get());
  }
  while (byHandle_.contains(handseed_)) ++handseed_;
  // The seed has just been moved to a free handle, 0x32 in the example above, and the header must
  // state that same number.
  header_.set("$HANDSEED", Tag::handle(5, handseed_));
  return Acad::eOk;
}

// ---- the skeleton and the default drawing -------------------------------------

namespace {

template <class T>
AcDbObjectId addSkeleton(AcDbDatabase* db, T* obj, AcDbObjectId owner) {
  AcDbObjectId id;
  db->ovAdd(id, obj, owner);
  obj->close();
  return id;
}

}  // namespace

void AcDbDatabase::createSkeleton(bool provisional) {
  // Turns provisional numbering on for the tables below and for later objects without a handle of
  // their own, until ovFinishLoading. The first table gets kProvisionalBase itself and the next
  // ones count up, leaving 1, 2, 3 and so on free for a file.
  if (provisional) provisionalSeed_ = kProvisionalBase;
  // The standard handles of a new drawing.
  struct {
    // Pairs each new table with the member that will hold its id and with its fixed handle, which
    // goes unused when the numbering is provisional.
    AcDbObject* obj;
    AcDbObjectId* id;
    std::uint64_t handle;
  } tables[] = {
      {new AcDbBlockTable(), &blockTable_, 1},         {new AcDbLayerTable(), &layerTable_, 2},
      {new AcDbTextStyleTable(), &textStyleTable_, 3}, {new AcDbLinetypeTable(), &linetypeTable_, 5},
      {new AcDbViewTable(), &viewTable_, 6},           {new AcDbUCSTable(), &ucsTable_, 7},
      {new AcDbViewportTable(), &viewportTable_, 8},   {new AcDbRegAppTable(), &regAppTable_, 9},
      {new AcDbDimStyleTable(), &dimStyleTable_, 0xA},
  };
  for (auto& t : tables) {
    if (!provisional) t.obj->ovSetWantedHandle(AcDbHandle(t.handle));
    *t.id = addSkeleton(this, t.obj, AcDbObjectId());
  }
  auto* nod = new AcDbDictionary();
  if (!provisional) nod->ovSetWantedHandle(AcDbHandle(0xC));
  nod_ = addSkeleton(this, nod, AcDbObjectId());
  // The dictionary at 0xC leaves the seed at 0xD or higher. Raising it to at least 0x10 keeps 0xD
  // to 0xF out of use and lets default records start at 0x10.
  if (!provisional) handseed_ = std::max<std::uint64_t>(handseed_, 0x10);
}

namespace {

// The table lists its records by id, and a record has no id until ovAdd has run, so appending it
// comes last.
template <class R>
AcDbObjectId addRecord(AcDbObjectId tableId, R* record, const char* name) {
  record->setName(name);
  auto* table = ov::db::peek<AcDbSymbolTable>(tableId);
  AcDbObjectId id;
  AcDbDatabase* db = tableId.database();
  db->ovAdd(id, record, tableId);
  record->close();
  table->ovAppendRecord(id);
  return id;
}

// Ties a layout in from several sides: the dictionary owns it, lists it by name and is its
// persistent reactor, while layout and block each hold the other's id. Leaving one link out would
// make lookups from that side fail.
AcDbObjectId addLayout(AcDbDatabase* db, AcDbObjectId layoutDict, const char* name, int tab,
                       AcDbObjectId block) {
  auto* layout = new AcDbLayout();
  layout->setLayoutName(name);
  layout->setTabOrder(tab);
  layout->setBlockTableRecordId(block);
  AcDbObjectId id;
  db->ovAdd(id, layout, layoutDict);
  layout->addPersistentReactor(layoutDict);
  layout->close();
  ov::db::peek<AcDbDictionary>(layoutDict)->ovSetAtExisting(name, id);
  if (auto* btr = ov::db::peek<AcDbBlockTableRecord>(block)) btr->setLayoutId(id);
  return id;
}

}  // namespace

// The order matters because later steps use ids from earlier ones: layer 0 needs the Continuous
// linetype, the layouts need their blocks and dictionary, and the header needs the records it
// refers to. Reordering the records also changes their handles.
void AcDbDatabase::ovBuildDefaults() {
  addRecord(regAppTable_, new AcDbRegAppTableRecord(), "ACAD");
  auto* byBlock = new AcDbLinetypeTableRecord();
  addRecord(linetypeTable_, byBlock, "ByBlock");
  auto* byLayer = new AcDbLinetypeTableRecord();
  addRecord(linetypeTable_, byLayer, "ByLayer");
  auto* continuous = new AcDbLinetypeTableRecord();
  continuous->setComments("Solid line");
  AcDbObjectId continuousId = addRecord(linetypeTable_, continuous, "Continuous");
  auto* zero = new AcDbLayerTableRecord();
  zero->setLinetypeObjectId(continuousId);
  AcDbObjectId zeroId = addRecord(layerTable_, zero, "0");
  auto* standard = new AcDbTextStyleTableRecord();
  AcDbObjectId standardId = addRecord(textStyleTable_, standard, "Standard");
  auto* dimStandard = new AcDbDimStyleTableRecord();
  AcDbObjectId dimStandardId = addRecord(dimStyleTable_, dimStandard, "Standard");
  addRecord(viewportTable_, new AcDbViewportTableRecord(), "*Active");
  AcDbObjectId model = addRecord(blockTable_, new AcDbBlockTableRecord(), "*Model_Space");
  AcDbObjectId paper = addRecord(blockTable_, new AcDbBlockTableRecord(), "*Paper_Space");

  AcDbObjectId groups, layouts;
  ovNamedDictionary(this, "ACAD_GROUP", groups, true);
  ovNamedDictionary(this, "ACAD_LAYOUT", layouts, true);
  addLayout(this, layouts, "Model", 0, model);
  // Layout1 is remembered even though $TILEMODE starts at 1 and model space is current. It decides
  // which block becomes current once tile mode is switched off.
  currentLayout_ = addLayout(this, layouts, "Layout1", 1, paper);

  header_.set("$ACADVER", Tag::string(1, "AC1015"));
  header_.set("$DWGCODEPAGE", Tag::string(3, "ANSI_1252"));
  header_.set("$INSBASE", Tag::point(10, {0, 0, 0}));
  // A minimum above the maximum is an inside-out box that stands for "no extents yet"; updateExt
  // writes the same values for an empty model space.
  header_.set("$EXTMIN", Tag::point(10, {1e20, 1e20, 1e20}));
  header_.set("$EXTMAX", Tag::point(10, {-1e20, -1e20, -1e20}));
  header_.set("$LIMMIN", Tag::point2d(10, 0, 0));
  header_.set("$LIMMAX", Tag::point2d(10, 420, 297));
  header_.set("$ORTHOMODE", Tag::int16(70, 0));
  header_.set("$REGENMODE", Tag::int16(70, 1));
  header_.set("$FILLMODE", Tag::int16(70, 1));
  header_.set("$MIRRTEXT", Tag::int16(70, 0));
  header_.set("$LTSCALE", Tag::real(40, 1.0));
  header_.set("$ATTMODE", Tag::int16(70, 1));
  header_.set("$TEXTSIZE", Tag::real(40, 2.5));
  header_.set("$TRACEWID", Tag::real(40, 1.0));
  header_.set("$TEXTSTYLE", Tag::ref(7, standardId));
  header_.set("$CLAYER", Tag::ref(8, zeroId));
  header_.set("$CELTYPE", Tag::ref(6, AcDbObjectId(ovRecordId(linetypeTable_, "ByLayer"))));
  // This 256 and the -1 of $CELWEIGHT are also the fallbacks in currentProperties, so a header
  // without them yields the same new entities.
  header_.set("$CECOLOR", Tag::int16(62, 256));
  header_.set("$CELTSCALE", Tag::real(40, 1.0));
  header_.set("$CELWEIGHT", Tag::int16(370, -1));
  header_.set("$DIMSTYLE", Tag::ref(2, dimStandardId));
  header_.set("$DIMSCALE", Tag::real(40, 1.0));
  header_.set("$DIMDSEP", Tag::int16(278, ','));
  header_.set("$LUNITS", Tag::int16(70, 2));
  header_.set("$LUPREC", Tag::int16(70, 4));
  header_.set("$AUNITS", Tag::int16(70, 0));
  header_.set("$AUPREC", Tag::int16(70, 0));
  header_.set("$ANGBASE", Tag::real(50, 0.0));
  header_.set("$ANGDIR", Tag::int16(70, 0));
  header_.set("$PDMODE", Tag::int16(70, 0));
  header_.set("$PDSIZE", Tag::real(40, 0.0));
  header_.set("$PLINEWID", Tag::real(40, 0.0));
  header_.set("$ELEVATION", Tag::real(40, 0.0));
  header_.set("$THICKNESS", Tag::real(40, 0.0));
  header_.set("$SPLINETYPE", Tag::int16(70, 6));
  header_.set("$SPLINESEGS", Tag::int16(70, 8));
  header_.set("$TILEMODE", Tag::int16(70, 1));
  header_.set("$MAXACTVP", Tag::int16(70, 64));
  header_.set("$PSLTSCALE", Tag::int16(70, 1));
  header_.set("$INSUNITS", Tag::int16(70, 4));
  header_.set("$MEASUREMENT", Tag::int16(70, 1));
  header_.set("$UCSORG", Tag::point(10, {0, 0, 0}));
  header_.set("$UCSXDIR", Tag::point(10, {1, 0, 0}));
  header_.set("$UCSYDIR", Tag::point(10, {0, 1, 0}));
  // Written last because adding each default record used up a handle; an earlier value would name
  // one already taken.
  header_.set("$HANDSEED", Tag::handle(5, handseed_));
}

// Finds the highest number in use behind the prefix and adds one. With "*D3", "*D7" and "*Dx"
// present, "*D" gives "*D8": gaps are not filled, and "*Dx" is ignored. With no match, or an id
// that is neither a table nor a dictionary, the result ends in 1.
std::string AcDbDatabase::ovNextAnonymousName(const std::string& prefix, AcDbObjectId containerId) {
  long highest = 0;
  auto consider = [&](const std::string& name) {
    if (name.size() <= prefix.size() || !ov::db::sameName(name.substr(0, prefix.size()), prefix)) return;
    const std::string digits = name.substr(prefix.size());
    // The whole rest must be digits, since strtol alone would read "3a" as 3 and count a name that
    // is not one of the numbered ones.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return;
    highest = std::max(highest, std::strtol(digits.c_str(), nullptr, 10));
  };
  if (auto* table = ov::db::peek<AcDbSymbolTable>(containerId)) {
    for (AcDbObjectId r : table->ovRecords()) consider(ovRecordName(r));
  } else if (auto* dict = ov::db::peek<AcDbDictionary>(containerId)) {
    for (const auto& e : dict->ovEntries()) consider(e.key);
  }
  return prefix + std::to_string(highest + 1);
}

// ---- tables and dictionaries ------------------------------------------------

template <class T>
Acad::ErrorStatus AcDbDatabase::openTable(AcDbObjectId id, T*& table, AcDb::OpenMode mode) {
  return acdbOpenObject(table, id, mode);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) {
  return openTable(blockTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) {
  return openTable(layerTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) {
  return openTable(textStyleTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) {
  return openTable(linetypeTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) {
  return openTable(regAppTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode m) {
  return openTable(ucsTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& t, AcDb::OpenMode m) {
  return openTable(viewTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode m) {
  return openTable(viewportTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) {
  return openTable(dimStyleTable_, t, m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  return acdbOpenObject(d, nod_, m);
}
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  // Nulled first, so that a caller gets no stray pointer when the drawing lacks the dictionary and
  // eKeyNotFound is returned.
  d = nullptr;
  AcDbObjectId id = groupDictionaryId();
  if (id.isNull()) return Acad::eKeyNotFound;
  return acdbOpenObject(d, id, m);
}
Acad::ErrorStatus AcDbDatabase::getLayoutDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  d = nullptr;
  AcDbObjectId id = layoutDictionaryId();
  if (id.isNull()) return Acad::eKeyNotFound;
  return acdbOpenObject(d, id, m);
}

namespace {

AcDbObjectId nodEntry(AcDbObjectId nod, const char* key) {
  auto* dict = ov::db::peek<AcDbDictionary>(nod);
  AcDbObjectId id;
  if (dict) dict->getAt(key, id);
  return id;
}

}  // namespace

AcDbObjectId AcDbDatabase::groupDictionaryId() const { return nodEntry(nod_, "ACAD_GROUP"); }
AcDbObjectId AcDbDatabase::layoutDictionaryId() const { return nodEntry(nod_, "ACAD_LAYOUT"); }
// These ids are looked up by name at each call and not stored, so they follow the table when a
// record is replaced, at the price of a search.
AcDbObjectId AcDbDatabase::modelSpaceId() const { return ovRecordId(blockTable_, "*Model_Space"); }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return ovRecordId(blockTable_, "*Paper_Space"); }
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return ovRecordId(linetypeTable_, "ByLayer"); }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return ovRecordId(linetypeTable_, "ByBlock"); }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return ovRecordId(linetypeTable_, "Continuous"); }
AcDbObjectId AcDbDatabase::layerZero() const { return ovRecordId(layerTable_, "0"); }

// The last argument of getAt leaves erased records out. A null id means that the table is missing
// or has no live record of that name.
AcDbObjectId AcDbDatabase::ovRecordId(AcDbObjectId tableId, std::string_view name) const {
  auto* table = ov::db::peek<AcDbSymbolTable>(tableId);
  if (!table) return {};
  AcDbObjectId id;
  table->getAt(name, id, false);
  return id;
}

std::string AcDbDatabase::ovRecordName(AcDbObjectId recordId) {
  auto* rec = ov::db::peek<AcDbSymbolTableRecord>(recordId);
  return rec ? rec->ovName() : std::string();
}

// Returns the layer of that name, making it with the Continuous linetype if needed. A null id
// means that the name is not valid for a layer or that there is no layer table, so callers must
// check the result.
AcDbObjectId AcDbDatabase::ovEnsureLayer(std::string_view name) {
  AcDbObjectId id = ovRecordId(layerTable_, name);
  if (!id.isNull()) return id;
  if (!AcDbSymbolTableRecord::ovIsValidName(std::string(name), false)) return {};
  auto* table = ov::db::peek<AcDbSymbolTable>(layerTable_);
  if (!table) return {};
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(std::string(name).c_str());
  layer->setLinetypeObjectId(continuousLinetype());
  // Comes before the table changes, so that the transaction and the undo log keep the list without
  // the new layer.
  ov::db::touch(table);
  ovAdd(id, layer, layerTable_);
  layer->close();
  table->ovAppendRecord(id);
  return id;
}

const AcDbObjectIdArray& AcDbDatabase::ovEntitiesOf(AcDbObjectId blockRecordId) const {
  // The function returns a reference, so the case of an id that is not a block needs an empty
  // array that outlives the call.
  static const AcDbObjectIdArray none;
  auto* btr = ov::db::peek<AcDbBlockTableRecord>(blockRecordId);
  return btr ? btr->ovEntities() : none;
}

// In tile mode this is model space, whatever layout is remembered. Otherwise it is the current
// layout's block, with *Paper_Space as the fallback when the layout is gone or its block is null
// or erased.
AcDbObjectId AcDbDatabase::ovCurrentSpaceId() const {
  if (tilemode()) return modelSpaceId();
  if (auto* layout = ov::db::peek<AcDbLayout>(currentLayout_)) {
    AcDbObjectId block = layout->getBlockTableRecordId();
    if (!block.isNull() && !block.isErased()) return block;
  }
  return paperSpaceId();
}

Acad::ErrorStatus AcDbDatabase::ovSetCurrentLayout(AcDbObjectId layoutId) {
  auto* layout = ov::db::peek<AcDbLayout>(layoutId);
  if (!layout || layoutId.database() != this) return Acad::eInvalidInput;
  if (layout->ovIsModel()) {
    // Only the mode changes: currentLayout_ keeps the last paper layout, so switching tile mode
    // off later returns to it.
    ovSetHeaderVar("TILEMODE", Tag::int16(70, 1));
    return Acad::eOk;
  }
  // Set before the mode, so that a reactor told of the TILEMODE change already finds the new
  // layout's block as the current space.
  currentLayout_ = layoutId;
  ovSetHeaderVar("TILEMODE", Tag::int16(70, 0));
  return Acad::eOk;
}

// ---- header variables ----------------------------------------------------------

void AcDbDatabase::ovSetHeaderVar(std::string_view name, const Tag& value) {
  // Callers may write "TILEMODE" or "$TILEMODE". The canonical form with its first character is
  // the key in the header and the undo log; reactors get the name without it.
  const std::string canonical = ov::db::HeaderVariables::canonical(name);
  const std::string bare = canonical.substr(1);
  // Both loops call the reactors listed when the loop began, so one may add or remove reactors
  // during the call without disturbing it.
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_))
    r->headerSysVarWillChange(this, bare.c_str());
  // Must run before header_.set, while find() still gives the old value that an undo has to bring
  // back.
  if (ov::db::UndoLog* log = ov::db::UndoLog::find(this))
    log->beforeHeaderChange(canonical, header_.find(canonical));
  header_.set(canonical, value);
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_))
    r->headerSysVarChanged(this, bare.c_str(), true);
}

namespace {

// The header's values that every new entity takes (CLAYER, CECOLOR ...),
// read once per version of the header: an entity made asks for all of
// them, each a look-up by name.
struct CurrentProperties {
  // The database and its header version are the key of the cache; the values below hold only while
  // both still match.
  const AcDbDatabase* db = nullptr;
  std::uint64_t version = 0;
  AcDbObjectId layer;
  AcDbObjectId linetype;
  AcCmColor color;
  double scale = 1.0;
  int weight = -1;
};

const CurrentProperties& currentProperties(const AcDbDatabase& db) {
  // Each thread has its own copy, so no lock is needed for it. It holds one database at a time:
  // going back and forth between two reads the header again at each switch. The returned reference
  // changes with the next refill, so take the field needed at once.
  thread_local CurrentProperties cached;
  const ov::db::HeaderVariables& header = db.header();
  if (cached.db == &db && cached.version == header.version()) return cached;
  cached.db = &db;
  cached.version = header.version();
  cached.layer = header.id("$CLAYER");
  cached.linetype = header.id("$CELTYPE");
  // Starts from a fresh colour, so that an RGB value from an earlier fill cannot survive in a
  // colour that now has only an index.
  cached.color = AcCmColor();
  cached.color.setColorIndex(header.integer("$CECOLOR", 256));
  if (const Tag* rgb = header.find("$CECOLOR_RGB")) {
    // The casts keep the low eight bits of each shift: 0xFF8000 splits into 255, 128 and 0. Set
    // after the index, so an RGB value takes precedence over it.
    cached.color.setRGB(static_cast<std::uint8_t>(rgb->n >> 16), static_cast<std::uint8_t>(rgb->n >> 8),
                        static_cast<std::uint8_t>(rgb->n));
  }
  cached.scale = header.real("$CELTSCALE", 1.0);
  cached.weight = header.integer("$CELWEIGHT", -1);
  return cached;
}

}  // namespace

AcDbObjectId AcDbDatabase::clayer() const {
  AcDbObjectId id = currentProperties(*this).layer;
  // The header can still name a layer that has since been erased; new entities then go to layer 0.
  return id.isNull() || id.isErased() ? layerZero() : id;
}

// Refuses ids that are not layers, come from another database or are erased. A frozen layer gets
// its own error, eInvalidLayer, so callers can tell the two cases apart.
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer) {
  auto* rec = ov::db::peek<AcDbLayerTableRecord>(layer);
  if (!rec || layer.database() != this || layer.isErased()) return Acad::eInvalidInput;
  if (rec->isFrozen()) return Acad::eInvalidLayer;
  ovSetHeaderVar("$CLAYER", Tag::ref(8, layer));
  return Acad::eOk;
}

AcDbObjectId AcDbDatabase::celtype() const {
  AcDbObjectId id = currentProperties(*this).linetype;
  return id.isNull() || id.isErased() ? byLayerLinetype() : id;
}

Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId linetype) {
  if (!ov::db::peek<AcDbLinetypeTableRecord>(linetype) || linetype.database() != this)
    return Acad::eInvalidInput;
  ovSetHeaderVar("$CELTYPE", Tag::ref(6, linetype));
  return Acad::eOk;
}

AcCmColor AcDbDatabase::cecolor() const { return currentProperties(*this).color; }

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color) {
  ovSetHeaderVar("$CECOLOR", Tag::int16(62, color.colorIndex()));
  // An RGB colour needs a second variable beside the index. For other colours that variable has to
  // go, because currentProperties would let a leftover RGB value override the new index.
  if (color.isByColor())
    header_.set("$CECOLOR_RGB", Tag::int32(420, static_cast<std::int32_t>(color.rgb())));
  else
    header_.remove("$CECOLOR_RGB");
  return Acad::eOk;
}

// The header may hold anything a file or a script put there; what goes into
// new entities is checked as the file reader checks an entity's own value.
double AcDbDatabase::celtscale() const {
  const double scale = currentProperties(*this).scale;
  return ov::db::isValidLinetypeScale(scale) ? scale : 1.0;
}
AcDb::LineWeight AcDbDatabase::celweight() const {
  const int weight = currentProperties(*this).weight;
  return ov::db::isValidLineWeight(weight) ? static_cast<AcDb::LineWeight>(weight) : AcDb::kLnWtByLayer;
}
AcDbObjectId AcDbDatabase::textstyle() const {
  AcDbObjectId id = header_.id("$TEXTSTYLE");
  return id.isNull() || id.isErased() ? ovRecordId(textStyleTable_, "Standard") : id;
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId style) {
  if (!ov::db::peek<AcDbTextStyleTableRecord>(style) || style.database() != this) return Acad::eInvalidInput;
  ovSetHeaderVar("$TEXTSTYLE", Tag::ref(7, style));
  return Acad::eOk;
}
// The second argument in these getters is the answer for a header that lacks the variable, as
// after reading a sparse file. It equals the value a new drawing starts with, except for
// insunits(), which gives 0 where a new drawing has 4.
double AcDbDatabase::textsize() const { return header_.real("$TEXTSIZE", 2.5); }
double AcDbDatabase::ltscale() const { return header_.real("$LTSCALE", 1.0); }
int AcDbDatabase::lunits() const { return header_.integer("$LUNITS", 2); }
int AcDbDatabase::luprec() const { return header_.integer("$LUPREC", 4); }
int AcDbDatabase::dimdsep() const { return header_.integer("$DIMDSEP", ','); }
int AcDbDatabase::aunits() const { return header_.integer("$AUNITS", 0); }
int AcDbDatabase::auprec() const { return header_.integer("$AUPREC", 0); }
int AcDbDatabase::insunits() const { return header_.integer("$INSUNITS", 0); }
Acad::ErrorStatus AcDbDatabase::setInsunits(int units) {
  // Values outside 0 to 20 are refused here, but insunits() returns whatever the header holds,
  // which a file may have set.
  if (units < 0 || units > 20) return Acad::eInvalidInput;
  ovSetHeaderVar("$INSUNITS", Tag::int16(70, units));
  return Acad::eOk;
}
int AcDbDatabase::pdmode() const { return header_.integer("$PDMODE", 0); }
double AcDbDatabase::pdsize() const { return header_.real("$PDSIZE", 0.0); }
// A header without the variable counts as tile mode on, so model space is current.
bool AcDbDatabase::tilemode() const { return header_.integer("$TILEMODE", 1) != 0; }
Acad::ErrorStatus AcDbDatabase::setTilemode(bool tile) {
  ovSetHeaderVar("$TILEMODE", Tag::int16(70, tile ? 1 : 0));
  return Acad::eOk;
}
AcGePoint3d AcDbDatabase::insbase() const { return header_.point("$INSBASE"); }
AcGePoint3d AcDbDatabase::extmin() const { return header_.point("$EXTMIN"); }
AcGePoint3d AcDbDatabase::extmax() const { return header_.point("$EXTMAX"); }
double AcDbDatabase::elevation() const { return header_.real("$ELEVATION", 0.0); }
double AcDbDatabase::thickness() const { return header_.real("$THICKNESS", 0.0); }
double AcDbDatabase::plinewid() const { return header_.real("$PLINEWID", 0.0); }

// Recomputes the extents from model space alone. Boxes (0,0,0)-(10,5,0) and (-2,1,0)-(3,8,0) give
// (-2,0,0) and (10,8,0). Values go straight into the header, so the header-variable reactors are
// not called.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
  AcDbExtents ext;
  for (AcDbObjectId id : ovEntitiesOf(modelSpaceId())) {
    if (id.isErased()) continue;
    auto* ent = ov::db::peek<AcDbEntity>(id);
    AcDbExtents e;
    // Entities that fail to give extents, or give an empty box, are left out and do not make the
    // whole call fail.
    if (ent && ent->getGeomExtents(e) == Acad::eOk && !e.isEmpty()) ext.addExt(e);
  }
  if (ext.isEmpty()) {
    header_.set("$EXTMIN", Tag::point(10, {1e20, 1e20, 1e20}));
    header_.set("$EXTMAX", Tag::point(10, {-1e20, -1e20, -1e20}));
  } else {
    header_.set("$EXTMIN", Tag::point(10, ext.minPoint()));
    header_.set("$EXTMAX", Tag::point(10, ext.maxPoint()));
  }
  return Acad::eOk;
}

// ---- reactors and notifications ---------------------------------------------------

void AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) {
  // Null and repeated registrations are ignored, so a reactor added twice is still called once per
  // event, and one removal is enough. The database does not own its reactors.
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
    reactors_.push_back(reactor);
}

void AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) {
  reactors_.erase(std::remove(reactors_.begin(), reactors_.end(), reactor), reactors_.end());
}

AcDbTransactionManager* AcDbDatabase::transactionManager() { return transactions_.get(); }

void AcDbDatabase::ovNotifyOpenedForModify(AcDbObject* obj) {
  if (destroying_) return;
  // The old state is recorded before any reactor runs, since a reactor may itself change things in
  // response. The object must have a stub here; beforeModify checks that for its callers.
  transactions_->ovBeforeModify(obj);
  if (ov::db::UndoLog* log = ov::db::UndoLog::find(this)) log->beforeModify(obj);
  for (AcDbObjectReactor* r : std::vector<AcDbObjectReactor*>(obj->ovStub()->reactors()))
    r->openedForModify(obj);
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_))
    r->objectOpenedForModify(this, obj);
}

void AcDbDatabase::ovNotifyModified(AcDbObject* obj) {
  if (destroying_) return;
  for (AcDbObjectReactor* r : std::vector<AcDbObjectReactor*>(obj->ovStub()->reactors())) r->modified(obj);
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_)) r->objectModified(this, obj);
}

void AcDbDatabase::ovNotifyErased(AcDbObject* obj, bool erased) {
  if (destroying_) return;
  // The object's own reactors hear of it before those of the database. The flag is passed on as
  // given: true for erasing, false for bringing back.
  for (AcDbObjectReactor* r : std::vector<AcDbObjectReactor*>(obj->ovStub()->reactors()))
    r->erased(obj, erased);
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_))
    r->objectErased(this, obj, erased);
}

void AcDbDatabase::ovNotifyAppended(AcDbObject* obj) {
  if (destroying_) return;
  for (AcDbDatabaseReactor* r : std::vector<AcDbDatabaseReactor*>(reactors_)) r->objectAppended(this, obj);
}

// ---- purge ----------------------------------------------------------------------

Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  // Takes a list of candidates and strikes out those still needed; nothing is erased here. The
  // used set gathers the fixed records first, then what live objects refer to.
  std::set<AcDbObjectId> used;
  // Records a drawing always needs.
  for (AcDbObjectId id :
       {layerZero(), clayer(), byLayerLinetype(), byBlockLinetype(), continuousLinetype(), textstyle(),
        celtype(), modelSpaceId(), paperSpaceId(), ovRecordId(textStyleTable_, "Standard"),
        ovRecordId(regAppTable_, "ACAD"), header_.id("$DIMSTYLE")})
    used.insert(id);
  // Extended data names its application by text and not by id, so these uses are collected apart,
  // in upper case to make the comparison ignore case.
  std::set<std::string> usedApps;
  for (const auto& s : stubs_) {
    if (!s->object || s->erased) continue;
    AcDbObject* o = s->object.get();
    const AcDbObjectId self(s.get());
    for (std::string_view app : o->ovXDataStore().appNames()) usedApps.insert(ov::utf8Upper(app));
    o->ovVisitReferences([&](AcDbObjectId& id, ov::db::RefKind kind) {
      // Ownership is not use: if it counted, a record would be held merely by being owned. An
      // object's reference to itself is skipped below for a similar reason.
      if (kind == ov::db::RefKind::HardOwner || kind == ov::db::RefKind::SoftOwner) return;
      if (id != self) used.insert(id);
    });
  }
  // Layouts keep their blocks.
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [&](AcDbObjectId id) {
                             // A reference from another candidate counts as use as well. In a
                             // chain the inner record is released only after the outer one has
                             // been erased and purge is called again.
                             if (used.count(id)) return true;
                             auto* app = ov::db::peek<AcDbRegAppTableRecord>(id);
                             return app && usedApps.count(ov::utf8Upper(app->ovName())) > 0;
                           }),
            ids.end());
  return Acad::eOk;
}

// ---- files ---------------------------------------------------------------------

Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* fileName, int, bool, const char*) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  if (!fileHooks().read) return Acad::eNotImplementedYet;
  // Drawing paths may use either separator and any letter case, as on the
  // host's file system: "Spot.DWG" opens the file spot.dwg.
  fileError_.clear();
  // When no file matches in any letter case, the path goes to the read hook as given, and the hook
  // reports the failure.
  const std::string path = ov::findPathNoCase(ov::nativePath(fileName)).value_or(ov::nativePath(fileName));
  Acad::ErrorStatus es = fileHooks().read(*this, path, fileError_);
  // Keeps the name as the caller spelled it, not the path that was found, and only after success;
  // a failed read leaves the former name.
  if (es == Acad::eOk) fileName_ = fileName;
  return es;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const char* fileName) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  if (!fileHooks().write) return Acad::eNotImplementedYet;
  fileError_.clear();
  const std::string path = fileName;
  // A backup is asked for only at this database's first successful save to a path. A later one
  // would replace the file from before the session with a save made during it. An empty backup
  // name tells the hook to make none.
  const bool first = !backedUp_.count(path);
  Acad::ErrorStatus es =
      fileHooks().write(*this, path, first ? ov::db::backupFileName(path) : "", fileError_);
  if (es != Acad::eOk) return es;
  fileName_ = path;
  // Entered only after success, so a failed first save asks for the backup again next time. Paths
  // are compared as spelled.
  backedUp_.insert(path);
  return es;
}

Acad::ErrorStatus AcDbDatabase::getFilename(const char*& name) const {
  // The pointer leads into fileName_, so it must be copied if it is needed after the next
  // successful read or save or after the database is gone.
  name = fileName_.c_str();
  return Acad::eOk;
}

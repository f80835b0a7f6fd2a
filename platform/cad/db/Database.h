// AcDbDatabase: one drawing in memory. It owns every object through its
// slot (ObjectStub), keeps the handle map and seed, the symbol tables, the
// named-object dictionary with groups and layouts, the header variables,
// database reactors and the transaction manager, and copies objects
// within and between drawings (deep clone, insert, write-block).
//
// The working database (acdbHostApplicationServices()->workingDatabase())
// is the drawing host operations act on; the host sets it when documents
// switch. Drawing files are read and written through hooks that the DXF
// library installs (setDrawingFileHooks).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cad/db/Color.h"
#include "platform/cad/db/HandleIndex.h"
#include "platform/cad/db/HeaderVariables.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/db/StubList.h"
#include "platform/cad/ge/Matrix3d.h"

class AcDbBlockTable;
class AcDbBlockTableRecord;
class AcDbPlotSettingsValidator;
class AcDbDatabase;
class AcDbDictionary;
class AcDbDimStyleTable;
class AcDbEntity;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbRegAppTable;
class AcDbSymbolTable;
class AcDbTextStyleTable;
class AcDbTransactionManager;
class AcDbUCSTable;
class AcDbViewTable;
class AcDbViewportTable;

class AcDbDatabaseReactor {
 public:
  virtual ~AcDbDatabaseReactor() = default;
  virtual void objectAppended(const AcDbDatabase*, const AcDbObject*) {}
  virtual void objectUnAppended(const AcDbDatabase*, const AcDbObject*) {}
  virtual void objectReAppended(const AcDbDatabase*, const AcDbObject*) {}
  virtual void objectOpenedForModify(const AcDbDatabase*, const AcDbObject*) {}
  virtual void objectModified(const AcDbDatabase*, const AcDbObject*) {}
  virtual void objectErased(const AcDbDatabase*, const AcDbObject*, bool /*erased*/) {}
  virtual void headerSysVarWillChange(const AcDbDatabase*, const char* /*name*/) {}
  virtual void headerSysVarChanged(const AcDbDatabase*, const char* /*name*/, bool /*success*/) {}
  virtual void goodbye(const AcDbDatabase*) {}
};

// Old id -> new id of one clone operation.
class AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool cloned) : key_(key), value_(value), cloned_(cloned) {}
  AcDbObjectId key() const { return key_; }
  AcDbObjectId value() const { return value_; }
  bool isCloned() const { return cloned_; }
  void setValue(AcDbObjectId v) { value_ = v; }

 private:
  AcDbObjectId key_, value_;
  bool cloned_ = false;
};

class AcDbIdMapping {
 public:
  void assign(const AcDbIdPair& pair);
  bool compute(AcDbIdPair& pair) const;  // fills value for pair.key()
  bool change(const AcDbIdPair& pair) {
    assign(pair);
    return true;
  }
  AcDbDatabase* destDb() const { return dest_; }
  AcDbDatabase* origDb() const { return orig_; }
  AcDb::DeepCloneType deepCloneContext() const { return context_; }
  const std::vector<AcDbIdPair>& ovPairs() const { return pairs_; }
  // Project: set by the clone operations.
  void ovSetDatabases(AcDbDatabase* orig, AcDbDatabase* dest, AcDb::DeepCloneType context) {
    orig_ = orig;
    dest_ = dest;
    context_ = context;
  }
  AcDbObjectId ovLookup(AcDbObjectId key) const;

 private:
  std::vector<AcDbIdPair> pairs_;
  std::unordered_map<AcDbObjectId, std::size_t> index_;
  AcDbDatabase* orig_ = nullptr;
  AcDbDatabase* dest_ = nullptr;
  AcDb::DeepCloneType context_ = AcDb::kDcCopy;
};

class AcDbDatabase : public AcRxObject {
  OV_RX_DECLARE(AcDbDatabase)

 public:
  // buildDefaultDrawing: the tables get their standard records (layer "0",
  // model and paper space, "Standard" text style, the linetypes ByBlock,
  // ByLayer and Continuous, application "ACAD", dimension style
  // "Standard") and the named-object dictionary its groups, layouts
  // "Model" and "Layout1". Without it the database holds only the empty
  // tables and dictionary, with provisional handles, ready to be filled
  // from a file (see ovAssignHandle and ovFinishLoading).
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Tables and dictionaries.
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getUCSTable(AcDbUCSTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getViewTable(AcDbViewTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return getBlockTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return getLayerTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) {
    return getTextStyleTable(t, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return getLinetypeTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return getRegAppTable(t, m); }
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayoutDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  AcDbObjectId blockTableId() const { return blockTable_; }
  AcDbObjectId layerTableId() const { return layerTable_; }
  AcDbObjectId textStyleTableId() const { return textStyleTable_; }
  AcDbObjectId linetypeTableId() const { return linetypeTable_; }
  AcDbObjectId regAppTableId() const { return regAppTable_; }
  AcDbObjectId UCSTableId() const { return ucsTable_; }
  AcDbObjectId viewTableId() const { return viewTable_; }
  AcDbObjectId viewportTableId() const { return viewportTable_; }
  AcDbObjectId dimStyleTableId() const { return dimStyleTable_; }
  AcDbObjectId namedObjectsDictionaryId() const { return nod_; }
  AcDbObjectId groupDictionaryId() const;
  AcDbObjectId layoutDictionaryId() const;
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  AcDbObjectId byLayerLinetype() const;
  AcDbObjectId byBlockLinetype() const;
  AcDbObjectId continuousLinetype() const;
  AcDbObjectId layerZero() const;

  // Objects and handles.
  // Adds an object that no one owns yet (dictionaries, Xrecords ...); it
  // comes out open for write.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  Acad::ErrorStatus addAcDbObject(AcDbObject* obj);
  // The id of a handle. With createIfNotFound an id is made for a handle
  // no object has yet (a forward reference of a file being read).
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle,
                                    std::uint32_t xRefId = 0);
  AcDbHandle handseed() const { return AcDbHandle(handseed_); }

  // Header variables with typed access (the rest by name through header()).
  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layer);
  AcDbObjectId celtype() const;
  Acad::ErrorStatus setCeltype(AcDbObjectId linetype);
  AcCmColor cecolor() const;
  Acad::ErrorStatus setCecolor(const AcCmColor& color);
  double celtscale() const;
  AcDb::LineWeight celweight() const;
  AcDbObjectId textstyle() const;
  Acad::ErrorStatus setTextstyle(AcDbObjectId style);
  double textsize() const;
  double ltscale() const;
  int lunits() const;
  int luprec() const;
  // The dimension decimal separator (DIMDSEP) as its character code.
  int dimdsep() const;
  int aunits() const;
  int auprec() const;
  int insunits() const;
  Acad::ErrorStatus setInsunits(int units);
  int pdmode() const;
  double pdsize() const;
  bool tilemode() const;
  Acad::ErrorStatus setTilemode(bool tile);
  AcGePoint3d insbase() const;
  AcGePoint3d extmin() const;
  AcGePoint3d extmax() const;
  double elevation() const;
  double thickness() const;
  double plinewid() const;
  // Recomputes $EXTMIN/$EXTMAX from model space.
  Acad::ErrorStatus updateExt(bool doBestFit = false);
  ov::db::HeaderVariables& header() { return header_; }
  const ov::db::HeaderVariables& header() const { return header_; }
  // Sets a header variable and tells the database reactors.
  void ovSetHeaderVar(std::string_view name, const ov::db::Tag& value);

  // Reactors.
  void addReactor(AcDbDatabaseReactor* reactor);
  void removeReactor(AcDbDatabaseReactor* reactor);
  AcDbTransactionManager* transactionManager();

  // Copies. deepCloneObjects copies objects (and what they own) within
  // this database into owner; wblockCloneObjects copies them into owner's
  // database, bringing the records they refer to along (by name: a record
  // the destination has is used as it is, with kDrcIgnore).
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& idMap,
                                     bool deferXlation = false);
  Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& idMap,
                                       AcDb::DuplicateRecordCloning drc, bool deferXlation = false);
  // Inserts the model space of source as a new block definition of that
  // name (eDuplicateKey when this database has one).
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const char* blockName, AcDbDatabase* source,
                           bool preserveSourceDatabase = true);
  // Inserts the whole of source into this database's model space with the
  // transform; blocks and records of source come along by name.
  Acad::ErrorStatus insert(const AcGeMatrix3d& xform, AcDbDatabase* source,
                           bool preserveSourceDatabase = true);
  // Write-block: a new database (owned by the caller) holding the whole
  // drawing, a block's entities (the block's base point becomes the
  // drawing's insertion base), or the given entities with basePoint as the
  // insertion base.
  Acad::ErrorStatus wblock(AcDbDatabase*& output);
  Acad::ErrorStatus wblock(AcDbDatabase*& output, AcDbObjectId blockId);
  Acad::ErrorStatus wblock(AcDbDatabase*& output, const AcDbObjectIdArray& ids, const AcGePoint3d& basePoint);

  // Reduces ids to the objects nothing else in the database refers to.
  Acad::ErrorStatus purge(AcDbObjectIdArray& ids);

  // Files (through the installed hooks; eNotImplementedYet without).
  Acad::ErrorStatus readDwgFile(const char* fileName, int shareMode = 0, bool allowCPConversion = false,
                                const char* password = nullptr);
  // The first save of this database over an existing file keeps that file as
  // a backup (see DrawingFileHooks); later saves to the same file leave the
  // backup alone, so it holds the file as it was before this session.
  Acad::ErrorStatus saveAs(const char* fileName);
  Acad::ErrorStatus getFilename(const char*& name) const;
  const std::string& ovFileName() const { return fileName_; }
  void ovSetFileName(std::string name) { fileName_ = std::move(name); }
  // Why the last readDwgFile or saveAs failed, in words ("DXF line 12: ...",
  // "the disk is full"); empty after a success.
  const std::string& ovFileError() const { return fileError_; }
  // Set by a file reader while it fills the database: checks that need the
  // whole drawing (a block that would contain itself) wait for the audit
  // that ends the read, so a file costs one pass instead of one per object.
  bool ovReading() const { return reading_; }
  void ovSetReading(bool reading) { reading_ = reading; }
  // What the file reader mended or dropped while reading this database's
  // file: the count, and the first of them as lines for a message.
  std::size_t ovReadRepairCount() const { return readRepairCount_; }
  const std::vector<std::string>& ovReadRepairs() const { return readRepairs_; }
  void ovSetReadRepairs(std::size_t count, std::vector<std::string> lines) {
    readRepairCount_ = count;
    readRepairs_ = std::move(lines);
  }

  // ---- project extensions -------------------------------------------------
  // Serial number of the database (first word of its entity names).
  std::int64_t ovSerial() const { return serial_; }
  // Every slot in creation order (entity names index into it).
  const ov::db::StubList& ovStubs() const { return stubs_; }
  ov::db::ObjectStub* ovStubAt(std::size_t index) const { return stubs_.at(index); }
  // Gives a resident object another handle (file readers). eHandleInUse
  // when another object has it.
  Acad::ErrorStatus ovAssignHandle(AcDbObjectId id, AcDbHandle handle);
  // Whether a handle is one a drawing gives its objects. Handles above are
  // kept for objects made before a file's handles are known; a file's
  // object that has one (FFFFFFFFFFFFFFFF) would leave no room for a seed
  // above it, so it gets another handle when the file is read.
  static bool ovIsAssignableHandle(AcDbHandle handle);
  // Ends reading a file: provisional handles get real ones, the seed moves
  // past the largest handle, and references to handles no object claimed
  // are reported (and set to null by the auditor).
  Acad::ErrorStatus ovFinishLoading();
  // Makes obj resident with owner; obj comes out open for write.
  Acad::ErrorStatus ovAdd(AcDbObjectId& id, AcDbObject* obj, AcDbObjectId owner);
  // Object reactors and database reactors.
  const std::vector<AcDbDatabaseReactor*>& ovReactors() const { return reactors_; }
  // The entities of a space or block in order, sub-entities not included.
  const AcDbObjectIdArray& ovEntitiesOf(AcDbObjectId blockRecordId) const;
  // The layout whose block is the paper space in use (TILEMODE 0).
  AcDbObjectId ovCurrentSpaceId() const;
  // Sets the paper space in use (the host's layout switch).
  Acad::ErrorStatus ovSetCurrentLayout(AcDbObjectId layoutId);
  AcDbObjectId ovCurrentLayoutId() const { return currentLayout_; }
  // Finds a record by name in one of the tables (case-insensitive).
  AcDbObjectId ovRecordId(AcDbObjectId tableId, std::string_view name) const;
  // The name of a table record, empty for none.
  static std::string ovRecordName(AcDbObjectId recordId);
  // Creates a layer (like the host does for unknown names in entity lists).
  AcDbObjectId ovEnsureLayer(std::string_view name);
  // Creates the standard records of a default drawing.
  void ovBuildDefaults();
  // An unused anonymous name: prefix "*U" gives "*U1", "*U2" ...
  std::string ovNextAnonymousName(const std::string& prefix, AcDbObjectId tableOrDictId);

  // Internal notifications from AcDbObject.
  void ovNotifyOpenedForModify(AcDbObject* obj);
  void ovNotifyModified(AcDbObject* obj);
  void ovNotifyErased(AcDbObject* obj, bool erased);
  void ovNotifyAppended(AcDbObject* obj);

 private:
  ov::db::ObjectStub* newStub(AcDbHandle handle);
  AcDbHandle nextHandle();
  void createSkeleton(bool provisional);
  template <class T>
  Acad::ErrorStatus openTable(AcDbObjectId id, T*& table, AcDb::OpenMode mode);

  std::int64_t serial_ = 0;
  ov::db::StubList stubs_;
  ov::db::HandleIndex byHandle_;
  std::uint64_t handseed_ = 1;
  std::uint64_t provisionalSeed_ = 0;
  ov::db::HeaderVariables header_;
  std::vector<AcDbDatabaseReactor*> reactors_;
  std::unique_ptr<AcDbTransactionManager> transactions_;
  std::string fileName_;
  std::string fileError_;
  bool reading_ = false;
  std::set<std::string> backedUp_;  // files this database already kept a backup of
  std::size_t readRepairCount_ = 0;
  std::vector<std::string> readRepairs_;
  AcDbObjectId blockTable_, layerTable_, textStyleTable_, linetypeTable_, regAppTable_, ucsTable_, viewTable_,
      viewportTable_, dimStyleTable_, nod_;
  AcDbObjectId currentLayout_;
  bool destroying_ = false;
};

// The host's application services: the working database and how the host
// finds files. The host replaces the services object to add its own.
class AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices() = default;
  AcDbDatabase* workingDatabase() const { return working_; }
  void setWorkingDatabase(AcDbDatabase* db) { working_ = db; }
  // The host's release (see platform/cad/db/HostRelease.h).
  int releaseMajorVersion() const;
  int releaseMinorVersion() const;
  // The one validator through which plot settings change.
  AcDbPlotSettingsValidator* plotSettingsValidator() const;

 private:
  AcDbDatabase* working_ = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();

namespace ov::db {

// The working database; null while there is none.
inline AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// Installs another services object (not owned; null restores the default).
void setHostApplicationServices(AcDbHostApplicationServices* services);

// Reading and writing drawing files, provided by the file library.
// Each sets why to a message when it fails. write keeps the file it replaces
// under the name backup when that is not empty.
struct DrawingFileHooks {
  std::function<Acad::ErrorStatus(AcDbDatabase& db, const std::string& path, std::string& why)> read;
  std::function<Acad::ErrorStatus(const AcDbDatabase& db, const std::string& path, const std::string& backup,
                                  std::string& why)>
      write;
};
void setDrawingFileHooks(DrawingFileHooks hooks);

// The name the host keeps the previous version of a drawing file under: its
// extension replaced by ".bak" (a file named *.bak gets another ".bak").
std::string backupFileName(const std::string& path);

// The database with that serial number, or null.
AcDbDatabase* databaseBySerial(std::int64_t serial);

}  // namespace ov::db

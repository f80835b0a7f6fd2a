// Dictionaries, Xrecords, groups, layouts and the draw-order table: the
// non-graphical objects the named-object dictionary and extension
// dictionaries hold.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cad/db/BlockList.h"
#include "platform/cad/db/IdList.h"
#include "platform/cad/db/KeyBound.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/db/PositionIndex.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/win/CodePage.h"

struct resbuf;
class AcDbDictionaryIterator;
class AcDbEntity;

// A dictionary: entries (key -> object) with unique keys compared without
// regard to letter case; the dictionary owns its entries. Iteration is
// sorted by key (case-insensitive) by default, or in insertion order.
class AcDbDictionary : public AcDbObject {
  OV_DB_DECLARE(AcDbDictionary)

 public:
  AcDbDictionary() = default;

  Acad::ErrorStatus getAt(const char* key, AcDbObjectId& id) const;
  Acad::ErrorStatus getAt(const char* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
  bool has(const char* key) const;
  bool has(AcDbObjectId id) const;
  // The key of an entry (eKeyNotFound when id is not an entry).
  Acad::ErrorStatus nameAt(AcDbObjectId id, std::string& key) const;
  // Adds or replaces (the replaced entry is erased) the entry of key; a new
  // object becomes resident and comes out open for write. The key "*" on
  // the group dictionary makes an anonymous name "*A<n>".
  Acad::ErrorStatus setAt(const char* key, AcDbObject* obj, AcDbObjectId& id);
  // Takes an entry out (the object is no longer owned, not erased).
  Acad::ErrorStatus remove(const char* key);
  Acad::ErrorStatus remove(const char* key, AcDbObjectId& id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus setName(const char* oldKey, const char* newKey);
  std::uint32_t numEntries() const { return static_cast<std::uint32_t>(entries_.size() - gaps_); }
  AcDbDictionaryIterator* newIterator(bool sorted = true) const;
  bool isTreatElementsAsHard() const { return hardOwner_; }
  void setTreatElementsAsHard(bool hard) { hardOwner_ = hard; }
  AcDb::DuplicateRecordCloning mergeStyle() const { return mergeStyle_; }
  void setMergeStyle(AcDb::DuplicateRecordCloning style) { mergeStyle_ = style; }

  // ---- project extensions -------------------------------------------------
  struct Entry {
    std::string key;
    AcDbObjectId id;
  };
  using EntryList = ov::db::BlockList<Entry>;
  // Every entry, in the order stored (gaps left by entries taken out closed).
  const EntryList& ovEntries() const;
  // Entries sorted by key (case-insensitive), the default iteration order.
  std::vector<Entry> ovSortedEntries() const;
  // The first entry that is not erased, in that order, after the key `after`
  // (from the first when fromStart); null after the last. A walk through
  // the whole dictionary sorts it once, not at every step.
  const Entry* ovNextSorted(std::string_view after, bool fromStart) const;
  // Whether the dictionary takes the text as a key: 1 to 255 bytes, no
  // control character. Callers that store names as keys check it before
  // they promise to keep a name.
  static bool ovIsValidKey(std::string_view key);
  // Adds an entry for an object that is already resident (readers).
  Acad::ErrorStatus ovSetAtExisting(const std::string& key, AcDbObjectId id);
  // Drops the entries that name no object (the auditor's repair of entries
  // whose object is missing), so that the repair is saved.
  void ovDropEntriesWithoutObject();
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  bool ovMayBeErased() const override;

 private:
  // What findKey learnt of a key on the way, for the caller's next step in
  // the index: the key's case is folded once, and a new greatest key is
  // compared with the greatest once.
  struct KeyProbe {
    // Set by the caller when the key is to be added (mostly new).
    bool adding = false;
    std::uint64_t hash = 0;
    // The key was compared with the greatest (see keys_), and whether it is
    // beyond every key held.
    bool compared = false;
    bool beyond = false;
    // Cleared by the caller when the key is hardly the one after the entry
    // found last (a rename's new key: held by another entry only when the
    // rename fails), so that those entries are not compared with it.
    bool mayBeNext = true;
  };
  // The position of the first entry of key, or -1; probe, when given, is
  // filled in.
  int findKey(std::string_view key, KeyProbe* probe = nullptr) const;
  // The entry after the one last found by key (gaps skipped; the first
  // before any was found) when it holds key, or -1.
  int findAfterLast(std::string_view key) const;
  // The position of the first entry of id, or -1.
  int findId(AcDbObjectId id) const;
  // Notes the object of the entry at i in the index by object.
  void indexId(std::size_t i) const;
  // After an entry was pushed to the end; probe is its key's when known.
  void indexLastEntry(const KeyProbe* probe = nullptr);
  // Puts the entries from indexedTo_ up to end in the index of keys.
  void indexPending(std::size_t end) const {
    if (indexedTo_ < end) placePending(end);
  }
  void placePending(std::size_t end) const;
  // Takes the entry at i out, leaving a gap in a large dictionary.
  void takeOut(std::size_t i);
  // Puts another object (and the key in other letters) in the entry at i.
  void replaceEntry(std::size_t i, Entry entry);
  // Takes the entry at i out and lets its object go.
  void removeAt(std::size_t i);
  void closeGaps() const;
  void forgetIndex() const;
  const std::vector<std::uint32_t>& sortedPositions() const;

  // Entries taken out of a large dictionary leave a gap (an empty key, which
  // no entry has) until the gaps are half the list, so that taking n entries
  // out one by one costs n, not n squared; the entries that stay keep their
  // order. Gaps are closed before anyone outside sees the list. An entry
  // stays where it is while the list grows.
  mutable EntryList entries_;
  mutable std::size_t gaps_ = 0;
  // The position of the first entry of each key (without regard to case),
  // and of each object, made at the first look-up in a large dictionary and
  // kept as entries are added and renamed (an entry taken out keeps its
  // position there as a gap, see takeOut), so that filling a dictionary of
  // n entries costs n, not n squared. The entries stay in the order they
  // were stored and written.
  mutable ov::db::PositionIndex index_;
  mutable bool indexed_ = false;
  // The entries from this position on are not in the index yet: a key set
  // beyond the greatest (keys_) is known new without it, and waits until
  // the index is next asked. Filling a large dictionary in the order of its
  // keys (a group per entity, a table's rows) then writes none of the
  // index's slots, which lie outside the cache, and a dictionary only
  // filled, walked in order and saved never makes them.
  mutable std::uint32_t indexedTo_ = 0;
  // Whether the index met a key twice when it was made (a file may hold
  // one); entries added since are checked against the keys held.
  mutable bool keyTwice_ = false;
  // Whether every key is known to be held once: learnt when the index is
  // made, and kept when it is given up because entries were taken out (a
  // dictionary that is emptied object by object does not make it again).
  // Entries added check their keys against those held.
  mutable bool keysOnce_ = false;
  // The greatest key the index has held, so that a key set beyond it (keys
  // set in order) is known new without a visit to the index's table.
  mutable ov::db::KeyBound keys_;
  // The position after the entry last found by key (0 before any). Callers
  // often ask for the keys in the order they were stored (rows read 0, 1,
  // 2 ...), and the entry there is then the one asked for: found without
  // visiting the index, whose slots in a large dictionary lie outside the
  // cache.
  mutable std::uint32_t afterFound_ = 0;
  // Whether the last key the index found lay where that walk looks: keys
  // asked for at random skip the walk, whose entries would be one more
  // visit to memory outside the cache, until one found through the index
  // lies there again.
  mutable bool walkPays_ = true;
  mutable ov::db::PositionIndex byId_;
  mutable bool idsIndexed_ = false;
  // Whether an object is the entry of two keys (a file may say so); only
  // then is the entry after the one last found by object not known to be
  // the first of the object asked for next.
  mutable bool idTwice_ = false;
  // The entry last found by object: callers walk objects in the order they
  // were added too (a group's name asked of every group).
  mutable std::uint32_t lastFoundId_ = 0;
  // The positions of the entries sorted by key, made when first asked and
  // dropped when an entry is added, taken out or renamed.
  mutable std::vector<std::uint32_t> sortedPositions_;
  mutable bool sorted_ = false;
  bool hardOwner_ = false;
  AcDb::DuplicateRecordCloning mergeStyle_ = AcDb::kDrcIgnore;
};

class AcDbDictionaryIterator {
 public:
  explicit AcDbDictionaryIterator(std::vector<AcDbDictionary::Entry> entries)
      : entries_(std::move(entries)) {}
  const char* name() const { return done() ? "" : entries_[pos_].key.c_str(); }
  AcDbObjectId objectId() const { return done() ? AcDbObjectId() : entries_[pos_].id; }
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode) const;
  bool next() {
    if (!done()) ++pos_;
    return !done();
  }
  bool done() const { return pos_ >= entries_.size(); }

 private:
  std::vector<AcDbDictionary::Entry> entries_;
  std::size_t pos_ = 0;
};

// An Xrecord: a chain of tagged values an application stores in a
// dictionary. References (330-369) are kept as ids. The chain is held packed
// in one block, the way extended data is (as the items of one unnamed
// application): applications keep rows by the hundred thousand, one Xrecord
// each, and as a list of tags a row of twenty values took over two
// kilobytes.
class AcDbXrecord : public AcDbObject {
  OV_DB_DECLARE(AcDbXrecord)

 public:
  AcDbXrecord() = default;
  // The data as a result-buffer chain (the caller frees it).
  Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* auxDb = nullptr) const;
  // Replaces the data; codes the host does not allow in Xrecords (0, 5,
  // 100, 101, 102, 105, -1 ... and extended-data codes) give eInvalidInput.
  Acad::ErrorStatus setFromRbChain(const resbuf* chain, AcDbDatabase* auxDb = nullptr);
  bool isXlateReferences() const { return xlateReferences_; }
  void setXlateReferences(bool translate) { xlateReferences_ = translate; }
  AcDb::DuplicateRecordCloning mergeStyle() const { return mergeStyle_; }
  void setMergeStyle(AcDb::DuplicateRecordCloning style) { mergeStyle_ = style; }

  // The data as tags (a copy).
  ov::db::TagList ovData() const;
  // Appends the data's tags to out.
  void ovAppendData(ov::db::TagList& out) const;
  Acad::ErrorStatus ovSetData(ov::db::TagList data);
  static bool ovIsAllowedCode(int code);
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  // Keeps the data: packed, or as tags when it holds references.
  void keep(const ov::db::TagList& data);

  ov::db::XDataStore packed_;
  // Data that holds references stays a list of tags: the ids are visited,
  // translated and repaired in place.
  ov::db::TagList withReferences_;
  bool xlateReferences_ = true;
  AcDb::DuplicateRecordCloning mergeStyle_ = AcDb::kDrcIgnore;
};

// A named selection of entities kept in the group dictionary.
class AcDbGroup : public AcDbObject {
  OV_DB_DECLARE(AcDbGroup)

 public:
  AcDbGroup() = default;
  explicit AcDbGroup(const char* description, bool selectable = true);
  const char* description() const { return apart_.description().c_str(); }
  Acad::ErrorStatus setDescription(const char* text);
  bool isSelectable() const { return selectable_; }
  Acad::ErrorStatus setSelectable(bool selectable);
  // The group's key in the group dictionary.
  Acad::ErrorStatus getName(std::string& name) const;
  bool isAnonymous() const { return anonymous_; }
  Acad::ErrorStatus setAnonymous();
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus clear();
  bool has(const AcDbEntity* entity) const;
  bool has(AcDbObjectId id) const;
  // Members that are not erased.
  std::uint32_t numEntities() const;
  std::uint32_t allEntityIds(AcDbObjectIdArray& ids) const;
  // Highlights (or unhighlights) every member that is not erased.
  Acad::ErrorStatus setHighlight(bool on);
  Acad::ErrorStatus erase(bool erasing = true) override;

  // The members in order (valid until the group changes).
  std::span<const AcDbObjectId> ovMembers() const;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  // The position of the first place of id in the list, or -1.
  std::int64_t findMember(AcDbObjectId id) const;
  // The position of id found from the member last found (or the first), when
  // the members are in the order their objects were made, the usual case:
  // -1 when id is known not held, -2 when the walk cannot tell.
  std::int64_t findInOrder(AcDbObjectId id) const;
  // Whether the members are in the order their objects were made, learnt in
  // one pass when not known.
  bool inOrder() const;
  // Closes the gaps left by members taken out.
  void dropTakenOut() const;

  // What few groups have, kept apart in one block: a description, and the
  // index of the members of a large group that their order cannot answer.
  // Groups come by the hundred thousand (one per entity), and the many
  // without either pay one word for both.
  class Apart {
   public:
    Apart() = default;
    Apart(const Apart& other) { *this = other; }
    Apart& operator=(const Apart& other);
    Apart(Apart&&) noexcept = default;
    Apart& operator=(Apart&&) noexcept = default;
    const std::string& description() const;
    void setDescription(std::string_view text);
    // The index, made empty when there is none yet.
    ov::db::PositionIndex& positions();
    // Forgets every position and gives the index back.
    void clearPositions();

   private:
    struct Block {
      std::string description;
      std::unique_ptr<ov::db::PositionIndex> positions;
    };
    void dropWhenEmpty();
    std::unique_ptr<Block> block_;  // null when neither
  };

  mutable Apart apart_;
  bool selectable_ = true;
  bool anonymous_ = false;
  mutable bool indexed_ = false;
  // Whether the members (gaps aside) are in the order their objects were
  // made, as members appended one by one mostly are: then a member, or its
  // absence, is known from its neighbours in the list.
  enum class Order : std::uint8_t { kUnknown, kMade, kMixed };
  mutable Order order_ = Order::kMade;
  // The member last found. Callers ask for members in the order they were
  // appended (a selection walked, every other one taken out), and the one
  // asked for is then a few places on: found, or known absent, without a
  // visit to the index, whose slots in a large group lie outside the cache.
  mutable std::uint32_t lastFound_ = 0;
  // A member taken out of a large group leaves a gap (a mark no object has)
  // until the list is next walked or the gaps are half of it, so that
  // taking n members out one by one costs n, not n squared.
  mutable ov::db::IdList members_;
  mutable std::uint32_t takenOut_ = 0;
  // The position of each member in the list (apart_.positions()) is made at
  // the first look-up in a large group that the order of its members cannot
  // answer, and kept as members are appended and taken out: one flat table
  // of 8 bytes a slot, where a set of ids took a block per member.
};

class AcDbViewport;
class AcDbEntity;

// Plot settings and layout: a layout ties a paper-space block to its name,
// tab order and paper limits, and holds how it is plotted (changed through
// the plot-settings validator).
class AcDbLayout : public AcDbObject {
  OV_DB_DECLARE(AcDbLayout)

 public:
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };

  AcDbLayout() = default;
  // The plotter configuration ("none_device" when none) and the paper's
  // canonical name; the texts live as long as the open object.
  Acad::ErrorStatus getPlotCfgName(const char*& name) const;
  Acad::ErrorStatus getCanonicalMediaName(const char*& name) const;
  PlotType plotType() const { return static_cast<PlotType>(plotType_); }
  PlotRotation plotRotation() const { return static_cast<PlotRotation>(plotRotation_); }
  // The corners of the plot window (of a window plot).
  Acad::ErrorStatus getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const;
  Acad::ErrorStatus getLayoutName(std::string& name) const;
  Acad::ErrorStatus setLayoutName(const char* name);
  int getTabOrder() const { return tabOrder_; }
  void setTabOrder(int order) { tabOrder_ = order; }
  AcDbObjectId getBlockTableRecordId() const { return block_; }
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId id);
  // The viewports of the layout's paper space, in drawing order (the first
  // one is the paper-space view itself).
  AcDbObjectIdArray getViewportArray() const;
  void getLimits(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const;
  bool ovIsModel() const;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  std::string pageSetupName_;
  std::string printerName_ = "none_device";
  std::string paperSize_;
  std::string plotViewName_;
  double margins_[4] = {0, 0, 0, 0};
  double paperWidth_ = 0, paperHeight_ = 0;
  int plotFlags_ = 688;
  int paperUnits_ = 1;
  int plotRotation_ = 0;
  int plotType_ = 5;
  double window_[4] = {0, 0, 0, 0};  // lower-left x, y, upper-right x, y
  // What a file gave the plot settings and the layout that their fields do
  // not take (plot origin, scale, shading ...), written back as read.
  ov::db::TagList plotSettingsKept_, layoutKept_;
  std::string styleSheet_;
  std::string name_;
  int layoutFlags_ = 1;
  int tabOrder_ = 0;
  AcGePoint3d limMin_, limMax_{420, 297, 0};
  AcGePoint3d insBase_;
  AcGePoint3d extMin_{1e20, 1e20, 1e20}, extMax_{-1e20, -1e20, -1e20};
  double elevation_ = 0;
  AcGePoint3d ucsOrigin_;
  AcGeVector3d ucsX_{1, 0, 0}, ucsY_{0, 1, 0};
  int ucsType_ = 1;
  AcDbObjectId block_;
  AcDbObjectId lastViewport_;

  friend class AcDbPlotSettingsValidator;
};

// The draw order of one block: entities drawn later cover earlier ones.
// Kept in the block's extension dictionary under "ACAD_SORTENTS"; entities
// the table does not list are drawn in block order.
class AcDbSortentsTable : public AcDbObject {
  OV_DB_DECLARE(AcDbSortentsTable)

 public:
  AcDbSortentsTable() = default;
  AcDbObjectId blockId() const { return block_; }
  Acad::ErrorStatus setBlockId(AcDbObjectId id) {
    block_ = id;
    return Acad::eOk;
  }
  Acad::ErrorStatus moveToBottom(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveToTop(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId target);
  Acad::ErrorStatus moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId target);
  Acad::ErrorStatus swapOrder(AcDbObjectId a, AcDbObjectId b);
  // Every entity of the block, bottom first.
  Acad::ErrorStatus getFullDrawOrder(AcDbObjectIdArray& ids) const;
  bool firstEntityIsDrawnBeforeSecond(AcDbObjectId a, AcDbObjectId b) const;

  struct Entry {
    AcDbObjectId entity;
    AcDbHandle sortHandle;
  };
  // Every entry, in the order stored (gaps left by entries taken out closed).
  const std::vector<Entry>& ovEntries() const;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  // The current full order (listed entries by sort handle, then the rest).
  AcDbObjectIdArray order() const;
  void setOrder(const AcDbObjectIdArray& order);
  AcDbObjectId block_;
  std::vector<Entry> entries_;
};

// The draw-order table of a block, created when missing (block open or not).
Acad::ErrorStatus ovGetSortentsTable(AcDbObjectId blockId, AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                     bool createIfNecessary = true);

// A raster image definition (the file of one image) and its reactor.
class AcDbRasterImageDef : public AcDbObject {
  OV_DB_DECLARE(AcDbRasterImageDef)

 public:
  AcDbRasterImageDef() = default;
  const char* sourceFileName() const { return path_.c_str(); }
  Acad::ErrorStatus setSourceFileName(const char* path) {
    path_ = path ? path : "";
    active_.clear();
    return Acad::eOk;
  }
  // The file actually read: the source file unless another was set.
  const char* activeFileName() const { return active_.empty() ? path_.c_str() : active_.c_str(); }
  Acad::ErrorStatus setActiveFileName(const char* path);
  // Reads the pixel size from the active file's header (BMP, JPEG, PNG,
  // Targa, TIFF): eFileNotFound when it is missing, eInvalidInput when it
  // is no such image.
  Acad::ErrorStatus load();
  // Releases the image; the definition stays (the drawing records the change
  // when modifyDatabase).
  Acad::ErrorStatus unload(bool modifyDatabase = true);
  bool isLoaded() const { return loaded_; }
  AcGePoint2d size() const { return {sizeX_, sizeY_}; }
  void ovSetSize(double x, double y) {
    sizeX_ = x;
    sizeY_ = y;
  }

  // The drawing's image dictionary "ACAD_IMAGE_DICT" in the named-object
  // dictionary: created by the first, found (or null) by the second.
  static Acad::ErrorStatus createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictionaryId);
  static AcDbObjectId imageDictionary(AcDbDatabase* db);
  // A name for the file that the dictionary does not hold yet: its title,
  // else the title followed by "(2)", "(3)" ... Answers the length written,
  // 0 when the buffer is too small.
  static int suggestName(AcDbDictionary* dictionary, const char* path, char* name, std::size_t size);

 private:
  std::string path_;
  std::string active_;
  double sizeX_ = 1, sizeY_ = 1;
  double pixelX_ = 1, pixelY_ = 1;
  bool loaded_ = true;
  int units_ = 0;
};

class AcDbRasterImageDefReactor : public AcDbObject {
  OV_DB_DECLARE(AcDbRasterImageDefReactor)

 public:
  AcDbRasterImageDefReactor() = default;
  // Switches the notifications of every definition reactor off (while a
  // definition and its image are linked) and on again.
  static void setEnable(bool enable);
  static bool isEnabled();
};

// The drawing's raster display settings, kept under "ACAD_IMAGE_VARS" in the
// named-object dictionary.
class AcDbRasterVariables : public AcDbObject {
  OV_DB_DECLARE(AcDbRasterVariables)

 public:
  enum FrameSettings {
    kImageFrameInvalid = -1,
    kImageFrameOff = 0,
    kImageFrameAbove = 1,
    kImageFrameBelow = 2
  };
  enum ImageQuality { kImageQualityInvalid = -1, kImageQualityDraft = 0, kImageQualityHigh = 1 };

  AcDbRasterVariables() = default;
  // The drawing's settings opened in the mode, created (frames on) when the
  // drawing has none yet; null when they cannot be opened.
  static AcDbRasterVariables* openRasterVariables(AcDb::OpenMode mode, AcDbDatabase* db = nullptr);
  FrameSettings imageFrame() const { return static_cast<FrameSettings>(frame_); }
  Acad::ErrorStatus setImageFrame(FrameSettings frame);
  ImageQuality imageQuality() const { return static_cast<ImageQuality>(quality_); }

 private:
  int frame_ = kImageFrameAbove;
  int quality_ = kImageQualityHigh;
  int units_ = 0;
};

// Placeholder objects of a drawing file that are kept, not interpreted.
class AcDbPlaceHolder : public AcDbObject {
  OV_DB_DECLARE(AcDbPlaceHolder)

 public:
  AcDbPlaceHolder() = default;
};

// Returns the dictionary of a named entry of the named-object dictionary,
// creating it when asked (used for ACAD_GROUP and ACAD_LAYOUT).
Acad::ErrorStatus ovNamedDictionary(AcDbDatabase* db, const char* key, AcDbObjectId& id, bool create);

// The drawing as the store of spot heights: the extended-data layout that
// ties a point's block reference and a connection's entities together
// (groups "Ovax_Slo_" + GUID with role strings, and the flag
// applications), and the small extended-data operations the model's writer
// and reader (CSlopeModel) use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/db/ObjectId.h"

class AcDbObject;

inline constexpr const char* kGroupPrefix = "Ovax_Slo_";
inline constexpr const char* kKeepPosApp = "OVAX_KEEP_POS_ST";
inline constexpr const char* kKeepNameApp = "OVAX_KEEP_NAME_ST";
inline constexpr const char* kKeepHeightApp = "OVAX_KEEP_HEIGHT_ST";
inline constexpr const char* kXYStatusApp = "OVAX_XY_STATUS";
inline constexpr const char* kZStatusApp = "OVAX_Z_STATUS";
inline constexpr const char* kNumberApp = "OVAX_NUMBER_OF_POINT";

// "Ovax_Slo_" and at least one more character.
bool isGroupName(std::string_view app);
// A group or one of the six flag applications: the data the module writes.
bool isModuleApplication(std::string_view app);

// One application's data on an entity: its name and its string items.
struct XDataApp {
  std::string app;
  std::vector<std::string> strings;
};

// The whole extended data of an object, application by application.
std::vector<XDataApp> readXDataApps(const AcDbObject* object);
bool hasXDataApp(const std::vector<XDataApp>& apps, const char* app);

// One (application, string) of the module's data on an entity. Both are
// texts that end in a zero byte.
struct XDataPair {
  const char* app;
  const char* text;
};

// Copies of names, each followed by a zero byte, packed in blocks that
// stay where they are: a view of a copy stays valid as long as the copies.
// Thousands of group names kept one by one cost an allocation each, and as
// many scattered frees when they go.
class NameCopies {
 public:
  std::string_view keep(std::string_view name);
  // Lets go of every copy; the blocks are kept for the next ones.
  void clear();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t inUse_ = 0;  // the blocks from the first to this one hold copies
  std::size_t used_ = kBlock;
  std::vector<std::unique_ptr<char[]>> large_;  // one per name longer than a block
};

// Names numbered as they are first met. A name is found by its hash in one
// open table whose slots of 16 bytes hold the hash, the number and the name:
// a look-up reads a slot and the name it compares, where a node map read a
// bucket, the node before, the node and the name, and a search of a sorted
// list a dozen places (thousands of names lie past the caches).
class NameNumbers {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The number of name, numbering it when new. A new name is copied unless
  // lasting says that it outlives the table and is followed by a zero byte.
  std::size_t numberOf(std::string_view name, bool lasting = false);
  // The number of name, or kNone.
  std::size_t find(std::string_view name) const;
  std::size_t size() const { return count_; }
  // Forgets every name; the table and the copies' blocks are kept for the
  // next ones, so that numbering as many again touches no new memory.
  void clear();
  // Makes room for n names, so that numbering them does not move the table
  // on the way (each move reads the whole table and writes one of twice its
  // size, most of it past the caches for thousands of names).
  void reserve(std::size_t n);

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = 0;
    const char* text = nullptr;  // ends in a zero byte; null: an empty slot
  };

  static bool holds(const Slot& slot, std::uint32_t hash, std::string_view name);
  void grow();
  void rehash(std::size_t slots);

  NameCopies names_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// One write of the module's data. It registers the applications: a group
// name when the writer makes it, a flag application the first time an
// entity gets it (once per write instead of once per entity, which spares
// the table look-ups a write of many points would otherwise be made of).
// And it keeps what it left on the entities, so that the group names no
// entity carries afterwards are found without reading back every entity
// it wrote.
class XDataWrite {
 public:
  // Registers a new group name and keeps it for the write's life: the text
  // given back stays valid until the write ends.
  const char* groupMade(std::string name);
  void ensure(const char* app);
  // The entity now carries exactly the module data of pairs. Their group
  // names must live as long as the write (the names groupMade gives do).
  void written(AcDbObjectId id, std::span<const XDataPair> pairs);
  // Unregisters the "Ovax_Slo_" names no entity of the working drawing
  // carries: the group names of the entities written, and those read from
  // every other entity. An entity written twice is read back like any other.
  void unregisterUnusedGroupNames();

 private:
  std::vector<std::string> flags_;
  NameCopies made_;  // the group names of this write, where they stay
  std::vector<AcDbObjectId> written_;
  std::vector<std::string_view> carried_;  // group names on the entities written (repeats allowed)
};

// Sets an entity's module data to exactly the pairs, keeping other
// applications' data after the module's own. The same application given
// more than once gets its strings gathered under its first place.
void writeModuleXData(AcDbObjectId id, std::span<const XDataPair> pairs, XDataWrite& write);

// Removes the module's own extended data (groups and flag applications)
// from an entity; other applications' data stays. False when the entity
// cannot be opened or carries none of it.
bool removeAllXData(AcDbObjectId id);
// Appends (1000 text) to the application's data, starting it (and
// registering the application) when the entity has none of it.
bool appendXDataString(AcDbObjectId id, const char* application, const char* text);
// The last string of the application's data; false when the object has none.
bool readXDataString(const AcDbObject* object, const char* application, std::string& text);
// The first group name of the object and the string that follows it.
bool findFirstGroup(const AcDbObject* object, std::string& name, std::string& role);
// "Ovax_Slo_" + a new GUID in lower case.
std::string makeGroupName();
// The first text of a that occurs in b.
bool findFirstCommonName(const std::vector<std::string>& a, const std::vector<std::string>& b,
                         std::string& out);

// The group names on one entity, in the order of its extended data.
class CXDataGroupReader {
 public:
  explicit CXDataGroupReader(AcDbObjectId id) : id_(id) {}
  // Reads the entity's extended data and stands on its first group name.
  bool openAndRead();
  bool nextGroup();
  bool atEnd() const { return at_ >= groups_.size(); }
  std::string currentString() const { return atEnd() ? std::string() : groups_[at_]; }

 private:
  AcDbObjectId id_;
  std::vector<std::string> groups_;
  std::size_t at_ = 0;
};

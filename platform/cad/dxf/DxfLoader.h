// The object and database layers of DXF reading: turns the tag groups of a
// file's sections into objects of a fresh database. The tables and the
// named-object dictionary the database starts with take the file's handles
// first, so every later reference can be made an id at once (a handle not
// read yet gets its slot early and its object when it comes). Records are
// read before the header that names them, blocks before the entities, and
// once everything is in, standard records, dictionaries and layouts that
// are missing are made, the current layout is found and the auditor fixes
// what is left (dangling references and the like). Every repair is noted.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/dxf/DxfError.h"
#include "platform/cad/dxf/DxfSections.h"
#include "platform/cad/dxf/DxfUnknown.h"

class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbEntity;
class AcRxClass;
class AcDbSymbolTableRecord;

namespace ov {

class DxfLoader {
 public:
  DxfLoader(AcDbDatabase& db, DxfNotes& notes);
  ~DxfLoader();

  // Told where a section of open end ended (null: not found, read on to
  // find it), it reads the rest of the sections into the same DxfSections.
  using Resume = std::function<void(const DxfTagReader::Mark* boundary)>;

  // Loads the sections. False (with error set) only when the database is
  // not a fresh one; damaged content is repaired or skipped with notes.
  // Sections paused at the entities (see readDxfSections) are loaded with
  // resume: the entities are read up to their section's end, resume reads
  // the sections after it, and loading goes on with those; the notes come
  // in the order a read of all sections first gives.
  bool load(DxfSections& sections, std::string& error, const Resume& resume = {});
  std::size_t objectsRead() const { return objects_; }

 private:
  enum class Place { Table, Block, Entities, Objects };
  struct Built;

  void readClasses(const DxfSection& section);
  // The file's handles of the tables and of the named-object dictionary.
  void assignTableHandles(const DxfSections& sections);
  void assignDictionaryHandle(const DxfSections& sections);
  // Once paused sections are all read: the loader's notes as a read of all
  // sections first gives them (before: those made before the tables).
  void putPausedNotesInOrder(const DxfSections& sections, const DxfNotes& before);
  void readTables(const DxfSection& section);
  void readHeader(const DxfSection& section);
  // The record a header variable names that the file leaves to the reader:
  // the current layer, text style or dimension style, made with default
  // settings (one writer's new drawings name a dimension style they do not
  // hold). False for other variables and names that cannot name a record.
  bool makeNamedRecord(const std::string& variable, const db::Tag& value);
  void makeBlockRecords(const DxfSection& section);
  void readBlocks(const DxfSection& section);
  // The entities; with the section's end open, where that end is goes to
  // *boundary (left alone when the bytes end first).
  void readEntities(const DxfSections& sections, const DxfSection& section,
                    DxfTagReader::Mark* boundary = nullptr);
  // The sections of unknown names, as notes.
  void noteUnknownSections(const DxfSections& sections);
  // The objects, read one at a time from the file when the section is read
  // later.
  void readObjects(const DxfSections& sections, const DxfSection& section);
  // Points the dictionary entries that name a table, a table record or an
  // entity, none of which a dictionary holds, at the object of OBJECTS that
  // the file gave the same handle (it got another one): the entry meant it.
  void retargetEntriesToTwins();
  void ensureStandardRecords();
  void ensureLayouts();
  void finish();

  // An object of the group, not yet in the database; null (noted) when the
  // group cannot make one.
  std::unique_ptr<AcDbObject> build(const DxfTagGroup& group, Place place, db::ObjectParts& parts);
  // What build does once the class table has read the fields (applied: it
  // could): the notes, extended data, extension dictionary, reactors and
  // handle; null (noted) when the fields could not make the object.
  std::unique_ptr<AcDbObject> finishBuild(std::unique_ptr<AcDbObject> obj, db::ObjectParts& parts,
                                          const db::TagList& xdata, bool applied, db::FieldContext& ctx,
                                          int line);
  // Applies head, fields and extended data of a group to an object already
  // in the database (tables, the named-object dictionary, block markers).
  void applyToResident(AcDbObjectId id, const DxfTagGroup& group);
  // Entities: simple ones, complex headers and their VERTEX/ATTRIB/SEQEND.
  void readEntity(const DxfTagGroup& group, AcDbObjectId recordId, bool chooseSpaceByFile);
  // The table of the entities of a type that are read straight from their
  // groups, or null for a type read through its group: one whose class the
  // groups decide, that is no entity of its own, or that has entities of
  // its own after it (complex ones).
  const db::ClassTable* directTable(const std::string& type);
  // An entity of the ENTITIES section whose "0 TYPE" group head is read:
  // its other groups go from the file into its fields one by one, with no
  // group or split list made, and with the notes, repairs and effects
  // reading its group would have (the same class table reads them).
  void readEntityDirect(DxfSectionGroups& groups, DxfTag& head, const db::ClassTable& table);
  // Puts a free entity made of a group into its record (the record of the
  // block being read, or the space the file names: its owner when that is
  // a space, else paper space when paper).
  void placeEntity(std::unique_ptr<AcDbObject> obj, AcDbEntity* entity, AcDbObjectId recordId,
                   bool chooseSpaceByFile, AcDbObjectId owner, bool paper, bool complex,
                   const std::string& type, int line);
  void readSubEntity(const DxfTagGroup& group);
  void endComplex(bool seqendSeen);
  // Appends the entity to the record; the reason when it cannot.
  Acad::ErrorStatus append(AcDbObjectId recordId, AcDbEntity* entity, AcDbObjectId& id);
  void closeRecord();
  AcDbObjectId addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record, const std::string& name);
  // Records by name (any letter case) of the records this reader added:
  // while a file is read only the reader adds records, and a lookup must not
  // walk the whole table for every record of a big one.
  AcDbObjectId findRecord(AcDbObjectId tableId, const std::string& name) const;
  void indexRecord(AcDbObjectId tableId, const std::string& name, AcDbObjectId id);
  void ensureApps(const db::TagList& xdata, int line);
  void takeHandle(AcDbObjectId id, AcDbHandle handle, const std::string& what, int line);
  // The problems (repairs) and remarks a field read left.
  void noteProblems(int line, const std::string& type, const db::FieldContext& ctx);
  void note(int line, std::string text) { notes_.add(line, std::move(text)); }
  void remark(int line, std::string text) { notes_.remark(line, std::move(text)); }

  AcDbDatabase& db_;
  DxfNotes& notes_;
  // One object's tags and their parts while it is built, the lists reused
  // from object to object (a drawing has hundreds of thousands).
  db::TagList tags_;
  db::ObjectParts parts_;
  const AcRxClass* freeClass_ = nullptr;  // the class of the last entity that stands on its own
  // The entity types met and how they are read (see directTable).
  struct DirectClass {
    std::string type;  // as the file spells it
    const db::ClassTable* table = nullptr;
  };
  std::vector<DirectClass> directClasses_;
  // The head and body tags, and the extended data, of an entity read
  // straight from its groups: tags reused in place from entity to entity.
  db::TagList directTags_;
  db::TagList directXData_;
  AcDbObjectId byLayerLinetype_;  // while the entities are read
  std::size_t objects_ = 0;
  std::size_t withoutHandle_ = 0;
  // Objects of OBJECTS whose handle a table, a record or an entity held
  // already: that holder, and the object (with another handle now).
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> twins_;
  std::map<std::string, DxfClassInfo> classes_;  // by DXF name
  std::unordered_map<const db::ObjectStub*, std::unordered_map<std::string, AcDbObjectId>> names_;
  std::string lastApp_;  // an application of extended data known to be registered
  AcDbObjectId modelSpace_, paperSpace_;
  // The block record open for appending entities.
  AcDbObjectId openRecordId_;
  AcDbBlockTableRecord* openRecord_ = nullptr;
  // A complex entity waiting for its sub-entities and SEQEND.
  AcDbEntity* complex_ = nullptr;
  int complexLine_ = 0;
};

}  // namespace ov

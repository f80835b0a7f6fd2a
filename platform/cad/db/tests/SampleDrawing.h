// A drawing built in code with an object of every class the database
// knows: several layers, a linetype and a text style, blocks with
// attribute definitions (one anonymous), extended data of several
// applications, an extension dictionary, Xrecords in the named-object
// dictionary, groups, a draw-order table and two layouts with viewports.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/db/Database.h"

namespace ov::db::test {

struct SampleDrawing {
  std::unique_ptr<AcDbDatabase> db;
  // The entities and objects by a short name ("line", "circle", "group" ...).
  std::map<std::string, AcDbObjectId> ids;
  AcDbObjectId operator[](const std::string& name) const { return ids.at(name); }
};

SampleDrawing buildSampleDrawing();

// Every object's data and erased state, to compare with later.
struct Snapshot {
  // What may become of an object made after the snapshot: removed from its
  // slot (an aborted transaction) or left there erased (taken back by UNDO).
  enum class Later { Removed, Erased };

  std::vector<std::unique_ptr<AcDbObject>> data;
  std::vector<bool> erased;
  std::size_t stubs = 0;
  explicit Snapshot(const AcDbDatabase& db);
  // Empty when the database equals the snapshot, else what differs.
  std::string differences(const AcDbDatabase& db, Later later = Later::Removed) const;
};

// Appends an entity to a block (model space by default); closes both.
AcDbObjectId appendEntity(AcDbDatabase& db, AcDbEntity* entity, AcDbObjectId block = AcDbObjectId());
// Registers an application (no-op when registered).
void registerApp(AcDbDatabase& db, const char* name);
// Sets extended data from tags (the object must not be open).
void setXData(AcDbObjectId id, const TagList& xdata);
// Makes the dictionary "ZEILEN" in the named-object dictionary with one
// Xrecord per row keyed "Zeile 0", "Zeile 1" ... (ids in rows); returns it
// open for write, or nullptr when a step failed (the failure is reported).
AcDbDictionary* makeRowDictionary(AcDbDatabase& db, std::vector<AcDbObjectId>& rows);

}  // namespace ov::db::test

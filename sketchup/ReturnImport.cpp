/*
 * Brings a drawing returned by SketchUp into the open database and puts it in place of what was
 * sent. handOffIsOurs and readUnitsFormat read the registry entries of the return;
 * importFromSketchUp then loads the file into a side database, cleans, scales and renames there,
 * and inserts the result as one block. placeImportedBlock has to follow, since it relies on the
 * block name and the list of renames that the import left in the session. Object ids link the
 * steps, and failures come back as codes, so undoing a half-finished placement is left to the
 * caller's transaction.
 */
#include "sketchup/ReturnImport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Registry.h"
#include "sketchup/BlockTools.h"
#include "sketchup/SketchLinkTexts.h"

namespace skl {

namespace {

// Stands for failures that have shown no message of their own, in contrast to the 1 that
// importFromSketchUp returns after a warning.
constexpr int kRtError = -5001;
// Base name of the block that carries the returned model space; a suffix is added if the name is
// taken.
constexpr const char* kImportedBlock = "OVAX_FROMSKP";

// The size passed is one less than the zeroed buffer, so the text stays terminated even if the
// stored value has no final zero. A missing value, or one longer than 1023 bytes, gives an empty
// string.
std::string readHandOffText(HKEY key, const char* name) {
  char buffer[1024] = {};
  DWORD size = sizeof buffer - 1;
  if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    return {};
  return buffer;
}

// ---- lines repeating mesh edges ------------------------------------------------

struct Segment {
  AcGePoint3d start, end;
};

// Direction does not count: a line from (0,0,0) to (1,0,0) equals one from (1,0,0) to (0,0,0),
// each end compared within the global tolerance.
bool samePoints(const Segment& a, const Segment& b) {
  const AcGeTol& tol = AcGeContext::gTol;
  return (a.start.isEqualTo(b.start, tol) && a.end.isEqualTo(b.end, tol)) ||
         (a.start.isEqualTo(b.end, tol) && a.end.isEqualTo(b.start, tol));
}

// Edges found through a grid of tolerance-sized cells: each edge is filed
// under the cells of both its ends, so a line matching it in either
// direction is met among the cells around its start point.
class EdgeGrid {
 public:
  // A cell is at least as wide as the tolerance, so two equal points are at most one cell apart on
  // each axis, which find relies on. The lower limit keeps a zero tolerance from becoming a
  // division by zero in cellOf.
  EdgeGrid() : cell_(std::max(AcGeContext::gTol.equalPoint(), 1e-12)) {}
  // -1 when no equal edge is kept.
  int find(const Segment& line) const {
    // Looks at the 27 cells around the start point, because equal points can fall on both sides of
    // a border: with a cell of 0.5, x = 0.9 lies in cell 1 and x = 1.1 in cell 2. The cells only
    // supply candidates; samePoints decides.
    const Key k = keyOf(line.start);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto it = cells_.find(Key{k[0] + dx, k[1] + dy, k[2] + dz});
          if (it == cells_.end()) continue;
          for (int index : it->second)
            if (samePoints(edges_[static_cast<std::size_t>(index)], line)) return index;
        }
    return -1;
  }
  // Neighbouring faces share edges, so an edge already kept is dropped, in either direction.
  void add(const Segment& edge) {
    if (find(edge) >= 0) return;
    const int index = static_cast<int>(edges_.size());
    edges_.push_back(edge);
    cells_[keyOf(edge.start)].push_back(index);
    const Key end = keyOf(edge.end);
    // An edge so short that both ends share a cell is filed there once.
    if (end != keyOf(edge.start)) cells_[end].push_back(index);
  }
  bool empty() const { return edges_.empty(); }

 private:
  using Key = std::array<std::int64_t, 3>;
  // The standard library has no hash for std::array, so the three cell numbers are combined here.
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Mixed in unsigned arithmetic, where wrapping is meant.
      const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
      return std::hash<std::uint64_t>()(u(k[0]) * 73856093u ^ u(k[1]) * 19349663u ^ u(k[2]) * 83492791u);
    }
  };
  // Cells beyond 2^62 (and a coordinate that is no number) share the
  // outermost cell: the edges there are still compared point by point, and
  // a neighbour's index stays within range.
  static std::int64_t cellOf(double coordinate, double cell) {
    constexpr double kOutermost = 4611686018427387904.0;  // 2^62
    // Rounding down rather than towards zero keeps the cells around the origin the same width:
    // with a cell of 1, -0.5 goes to cell -1 and 0.5 to cell 0.
    const double index = std::floor(coordinate / cell);
    if (std::isnan(index)) return 0;
    return static_cast<std::int64_t>(std::clamp(index, -kOutermost, kOutermost));
  }
  Key keyOf(const AcGePoint3d& p) const {
    return {cellOf(p.x, cell_), cellOf(p.y, cell_), cellOf(p.z, cell_)};
  }
  double cell_;
  // cells_ stores positions in this vector, so edges may be appended but not removed or reordered.
  std::vector<Segment> edges_;
  std::unordered_map<Key, std::vector<int>, KeyHash> cells_;
};

// The visible edges of one polyface mesh.
void collectMeshEdges(const AcDbPolyFaceMesh& mesh, EdgeGrid& grid) {
  // Vertices and face records come out of the same iterator. Both are collected first, and edges
  // are formed only after the walk, when each vertex a face names is known.
  std::vector<AcGePoint3d> vertices;
  std::vector<std::array<short, 4>> faces;
  std::unique_ptr<AcDbObjectIterator> it(mesh.vertexIterator());
  for (it->start(); !it->done(); it->step()) {
    AcDbEntity* sub = nullptr;
    if (acdbOpenObject(sub, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (auto* vertex = AcDbPolyFaceMeshVertex::cast(sub)) {
      vertices.push_back(vertex->position());
    } else if (auto* face = AcDbFaceRecord::cast(sub)) {
      std::array<short, 4> corners{};
      for (int c = 0; c < 4; ++c) face->getVertexAt(c, corners[static_cast<std::size_t>(c)]);
      faces.push_back(corners);
    }
    sub->close();
  }
  // Face records number vertices from 1, and a negative number marks the edge starting there as
  // invisible, so the sign is dropped for the lookup. Zero and numbers beyond the vertex list are
  // refused, which skips the edge.
  const auto vertexAt = [&](short number, AcGePoint3d& p) {
    const int n = std::abs(number);
    if (n < 1 || n > static_cast<int>(vertices.size())) return false;
    p = vertices[static_cast<std::size_t>(n - 1)];
    return true;
  };
  for (const auto& corners : faces) {
    for (int j = 0; j < 4; ++j) {
      if (corners[static_cast<std::size_t>(j)] <= 0) continue;  // invisible or unused
      // The last used corner closes the face to the first. Corners {1, 2, 3, 0} give the edges
      // 1-2, 2-3 and 3-1; corners {1, -2, 3, 4} give 1-2, 3-4 and 4-1, while 2-3 is hidden.
      const int next = (j == 3 || corners[static_cast<std::size_t>(j + 1)] == 0) ? 0 : j + 1;
      Segment edge;
      if (!vertexAt(corners[static_cast<std::size_t>(j)], edge.start) ||
          !vertexAt(corners[static_cast<std::size_t>(next)], edge.end))
        continue;
      grid.add(edge);
    }
  }
}

// ---- the placement ------------------------------------------------------------

AcDbObjectId blockIdOf(AcDbDatabase& db, const std::string& name) {
  // If the block table cannot be opened, the id returned is a null one.
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name.c_str(), id);
  table->close();
  return id;
}

// The record is closed whether or not the name was accepted, and the status of setName is passed
// on.
Acad::ErrorStatus renameBlock(AcDbObjectId id, const std::string& name) {
  AcDbBlockTableRecord* record = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(record, id, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  es = record->setName(name.c_str());
  record->close();
  return es;
}

// Asks one block for its references, which suits a single lookup; for many blocks
// referencesByBlock does it in one walk. A block that cannot be opened counts as having none.
std::vector<AcDbObjectId> referencesOf(AcDbObjectId blockId) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockId, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectIdArray ids;
  record->getBlockReferenceIds(ids);
  record->close();
  return {ids.begin(), ids.end()};
}

// Every block reference of a drawing by the block it names, found in one
// walk over the block records: asking each block of a return of thousands
// for its own references would walk the whole drawing once per block.
using ReferenceMap = std::map<AcDbObjectId, std::vector<AcDbObjectId>>;

// Blocks without references get no entry, so lookups go through referencesIn, which supplies an
// empty list for them. The map is a snapshot: references added or redirected later do not show in
// it.
ReferenceMap referencesByBlock(AcDbDatabase& db) {
  ReferenceMap out;
  for (AcDbObjectId recordId : blockRecordIds(db)) {
    for (AcDbObjectId id : entityIdsOf(recordId)) {
      AcDbBlockReference* reference = nullptr;
      if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;  // no reference
      out[reference->blockTableRecord()].push_back(id);
      reference->close();
    }
  }
  return out;
}

// restoreBlockExtras with the imported block's references known.
Acad::ErrorStatus restoreExtras(AcDbObjectId existingId, AcDbObjectId importedId,
                                const std::vector<AcDbObjectId>& importedReferences);

const std::vector<AcDbObjectId>& referencesIn(const ReferenceMap& references, AcDbObjectId blockId) {
  // Static, because the function returns a reference and the empty list has to outlive the call.
  static const std::vector<AcDbObjectId> kNone;
  const auto it = references.find(blockId);
  return it == references.end() ? kNone : it->second;
}

// The classes whose entities are plain geometry (exactly these, not derived ones).
bool isPlainGeometry(const AcDbEntity& entity) {
  static const char* const kClasses[] = {
      "AcDbArc",          "AcDbCircle",      "AcDbEllipse",  "AcDbFace",       "AcDbLine",       "AcDbPoint",
      "AcDbPolyFaceMesh", "AcDbPolygonMesh", "AcDbPolyline", "AcDb2dPolyline", "AcDb3dPolyline", "AcDbRay",
      "AcDbRegion",       "AcDbSolid",       "AcDb3dSolid",  "AcDbSpline",     "AcDbTrace",      "AcDbXline"};
  // restoreExtras copies what fails this test. Adding a class to the list therefore means that its
  // entities are no longer carried over to the imported block.
  const std::string name = entity.isA()->name();
  return std::any_of(std::begin(kClasses), std::end(kClasses), [&](const char* c) { return name == c; });
}

}  // namespace

bool sameLine(const AcDbLine& a, const AcDbLine& b) {
  return samePoints({a.startPoint(), a.endPoint()}, {b.startPoint(), b.endPoint()});
}

// Erases lines that repeat a visible mesh edge, in two passes so that the order of meshes and
// lines in the list does not matter. Only whole matches count: a line from 0 to 5 along an edge
// from 0 to 10 stays.
void filterCoincidentLines(const std::vector<AcDbObjectId>& ids) {
  EdgeGrid grid;
  for (AcDbObjectId id : ids) {
    AcDbPolyFaceMesh* mesh = nullptr;
    // Opening with the wanted type doubles as the filter: ids of other classes fail and are
    // skipped.
    if (acdbOpenObject(mesh, id, AcDb::kForRead) != Acad::eOk) continue;
    collectMeshEdges(*mesh, grid);
    mesh->close();
  }
  // Without mesh edges no line can repeat one, so the second pass is spared.
  if (grid.empty()) return;
  for (AcDbObjectId id : ids) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool repeated = grid.find({line->startPoint(), line->endPoint()}) >= 0;
    // Lines are opened for reading and upgraded only when they are to go, so the others are not
    // marked as modified.
    if (repeated && line->upgradeOpen() == Acad::eOk) line->erase();
    line->close();
  }
}

// Builds the number from the first two bytes, low byte first: bytes 2C 01 give 0x012C, which is
// 300. If the key or value cannot be read, or the value is longer than four bytes, the result is
// false and session.returnedUnits keeps its old value.
bool readUnitsFormat(ExchangeSession& session) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kHandOffKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  BYTE data[4] = {};
  DWORD size = sizeof data;
  const bool ok = RegQueryValueEx(key, "UnitsFormat", nullptr, nullptr, data, &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (ok) session.returnedUnits = data[0] | data[1] << 8;
  return ok;
}

// Accepts a return only if the key holds this dialog's window handle and both file names of this
// session, and the returned file exists. A key left by another exchange fails at least one of
// these comparisons unless it matches in all of them.
bool handOffIsOurs(const ExchangeSession& session) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kHandOffKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // The handle is stored as 32 bits. Windows uses no more than that for window handles even in
  // 64-bit processes, so comparing the truncated value is enough.
  DWORD window = 0, size = sizeof window;
  const bool windowOk = RegQueryValueEx(key, "ArxWindowHandle", nullptr, nullptr,
                                        reinterpret_cast<BYTE*>(&window), &size) == ERROR_SUCCESS &&
                        window == static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(session.window));
  const bool namesOk = readHandOffText(key, "SKP2DWG_FileName") == session.skp2dwgFileName &&
                       readHandOffText(key, "DWG2SKP_FileName") == session.dwg2skpFileName;
  RegCloseKey(key);
  return windowOk && namesOk && GetFileAttributes(session.skp2dwgFileName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Returns 0 on success, 1 if the user has already been told why nothing was imported, and kRtError
// otherwise. The open database is not changed before the insert, so the exits above it leave
// nothing to undo.
int importFromSketchUp(ExchangeSession& session, AcDbDatabase& db) {
  // The first argument asks for an empty database, as readDwgFile needs one without default
  // contents; the second keeps it apart from any document.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  if (session.skp2dwgFileName.empty()) return kRtError;
  bool has = false;
  if (side->readDwgFile(session.skp2dwgFileName.c_str()) != Acad::eOk ||
      modelSpaceHasEntities(*side, has) != Acad::eOk) {
    msgBoxWarning(tx("EtReadDWGFailed"));
    return 1;
  }
  if (!has) {
    msgBoxWarning(tx("TxInsertEmptyDWG"));
    return 1;
  }
  // Each block record is filtered by itself, because coordinates are local to their block and
  // comparing across blocks would match unrelated lines.
  for (AcDbObjectId id : blockRecordIds(*side)) filterCoincidentLines(entityIdsOf(id));

  // Scaling happens while the return is still separate, so the drawing's own objects are not
  // affected.
  scaleDatabase(*side, unitFactor(session.returnedUnits, db.insunits()));

  // Names looked up by hash: a return of tens of thousands of blocks checks
  // each name once, not against every other name.
  const std::vector<std::string> currentList = listNamedBlocks(db);
  const std::unordered_set<std::string> current(currentList.begin(), currentList.end());
  const std::vector<std::string> returnedList = listNamedBlocks(*side);
  // Not const, unlike the set above: it follows the renames, so that each new name is checked
  // against the names in force at that moment.
  std::unordered_set<std::string> returned(returnedList.begin(), returnedList.end());
  const auto used = [&](const std::string& name) { return current.count(name) || returned.count(name); };
  // On insert, a block whose name already exists would be dropped in favour of the drawing's own
  // definition, so clashing ones are renamed first. If "Door" is in both drawings and "Door$1" is
  // taken in either, the returned block becomes "Door$2". The loop runs over returnedList, so
  // changing the set inside it is harmless.
  for (const std::string& name : returnedList) {
    if (!current.count(name)) continue;
    std::string renamed;
    for (int i = 1;; ++i) {
      renamed = ov::fw::formatText("%s$%d", name.c_str(), i);
      if (!used(renamed)) break;
    }
    renameBlock(blockIdOf(*side, name), renamed);
    // The two ids stay null for now; the returned block has no id in the open database until it
    // has been inserted.
    session.renames.push_back({AcDbObjectId(), AcDbObjectId(), name, renamed});
    returned.erase(name);
    returned.insert(renamed);
  }
  // The carrier block needs a name free in both drawings too, and the session keeps it so that
  // placeImportedBlock can find the block.
  session.insertedBlockName = kImportedBlock;
  for (int i = 1; used(session.insertedBlockName); ++i)
    session.insertedBlockName = ov::fw::formatText("%s$%d", kImportedBlock, i);

  AcDbObjectId inserted;
  if (db.insert(inserted, session.insertedBlockName.c_str(), side.get(), true) != Acad::eOk) return kRtError;
  // Restoring copies no references, so one map serves every block.
  const ReferenceMap references = session.renames.empty() ? ReferenceMap() : referencesByBlock(db);
  // Both definitions are now in the open database: the old name finds the drawing's own block, the
  // new name the returned one. The extras have to be copied before the placement, which may erase
  // the old definition.
  for (BlockRename& rename : session.renames) {
    rename.existingId = blockIdOf(db, rename.clashingName);
    rename.importedId = blockIdOf(db, rename.newName);
    restoreExtras(rename.existingId, rename.importedId, referencesIn(references, rename.importedId));
  }
  return 0;
}

// Clones only the attribute definitions, constant ones included, and leaves existing references
// without new attributes. With none to copy the clone call is skipped and the result is success.
Acad::ErrorStatus copyAttributeDefinitions(AcDbObjectId sourceId, AcDbObjectId targetId) {
  AcDbObjectIdArray definitions;
  for (AcDbObjectId id : entityIdsOf(sourceId)) {
    AcDbAttributeDefinition* definition = nullptr;
    if (acdbOpenObject(definition, id, AcDb::kForRead) != Acad::eOk) continue;
    definitions.push_back(id);
    definition->close();
  }
  if (definitions.empty()) return Acad::eOk;
  AcDbIdMapping map;
  return sourceId.database()->deepCloneObjects(definitions, targetId, map);
}

Acad::ErrorStatus restoreBlockExtras(AcDbObjectId existingId, AcDbObjectId importedId) {
  return restoreExtras(existingId, importedId, referencesOf(importedId));
}

namespace {

// Carries over from the existing block what is neither plain geometry nor a block reference, then
// gives each reference of the imported block its attributes. The first object that cannot be
// opened ends the work with its status, after closing what was open.
Acad::ErrorStatus restoreExtras(AcDbObjectId existingId, AcDbObjectId importedId,
                                const std::vector<AcDbObjectId>& importedReferences) {
  AcDbObjectIdArray copies;
  std::vector<AcDbObjectId> attributes;
  for (AcDbObjectId id : entityIdsOf(existingId)) {
    AcDbEntity* entity = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(entity, id, AcDb::kForRead);
    if (es != Acad::eOk) return es;
    // Attribute definitions are not plain geometry, so they are copied here as well as listed
    // below for the references.
    if (!isPlainGeometry(*entity) && !entity->isKindOf(AcDbBlockReference::desc())) copies.push_back(id);
    // A constant attribute has its value in the definition, and references hold no attribute
    // object for it.
    if (auto* definition = AcDbAttributeDefinition::cast(entity); definition && !definition->isConstant())
      attributes.push_back(id);
    entity->close();
  }
  if (!copies.empty()) {
    AcDbIdMapping map;
    const Acad::ErrorStatus es = existingId.database()->deepCloneObjects(copies, importedId, map);
    if (es != Acad::eOk) return es;
  }
  if (attributes.empty()) return Acad::eOk;
  for (AcDbObjectId referenceId : importedReferences) {
    AcDbBlockReference* reference = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(reference, referenceId, AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    for (AcDbObjectId definitionId : attributes) {
      AcDbAttributeDefinition* definition = nullptr;
      es = acdbOpenObject(definition, definitionId, AcDb::kForRead);
      if (es != Acad::eOk) {
        reference->close();
        return es;
      }
      auto* attribute = new AcDbAttribute();
      // The definition lies in block coordinates; the reference's transform moves the new
      // attribute to where that reference stands, with its scale and rotation.
      attribute->setAttributeFromBlock(definition, reference->blockTransform());
      definition->close();
      // Once appended, the attribute belongs to the database and may only be closed. If appending
      // fails, it is still ours and has to be deleted.
      if (reference->appendAttribute(attribute) == Acad::eOk)
        attribute->close();
      else
        delete attribute;
    }
    reference->close();
  }
  return Acad::eOk;
}

}  // namespace

// Erases the listed entities, then clones the contents of the imported block into the target. The
// imported block itself remains for the caller to erase. If it is empty, only the erasing takes
// place.
Acad::ErrorStatus replaceEntities(AcDbObjectId targetId, const std::vector<AcDbObjectId>& ids,
                                  AcDbObjectId importedId) {
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    // Entities that can no longer be opened, such as ones erased in the meantime, are passed over
    // rather than ending the replacement.
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (entity->upgradeOpen() == Acad::eOk) entity->erase();
    entity->close();
  }
  const std::vector<AcDbObjectId> imported = entityIdsOf(importedId);
  if (imported.empty()) return Acad::eOk;
  AcDbObjectIdArray clones(imported.begin(), imported.end());
  AcDbIdMapping map;
  return importedId.database()->deepCloneObjects(clones, targetId, map);
}

// Only the contents change. The record keeps its id and name, so existing references stay valid
// and show the new geometry.
Acad::ErrorStatus replaceBlockDefinition(AcDbObjectId definitionId, AcDbObjectId importedId) {
  return replaceEntities(definitionId, entityIdsOf(definitionId), importedId);
}

// Points the references of each existing block to its imported counterpart. They are collected in
// one walk before the first change, and the first one that cannot be opened for writing ends the
// work.
Acad::ErrorStatus redirectBlockReferences(const std::vector<BlockRename>& renames) {
  AcDbDatabase* db = nullptr;
  // The renames carry no database, so it is taken from the first existing id that has one. An
  // empty list leaves db null and counts as done.
  for (const BlockRename& rename : renames)
    if (!db) db = rename.existingId.database();
  if (!db) return Acad::eOk;
  const ReferenceMap references = referencesByBlock(*db);
  for (const BlockRename& rename : renames) {
    for (AcDbObjectId referenceId : referencesIn(references, rename.existingId)) {
      AcDbBlockReference* reference = nullptr;
      const Acad::ErrorStatus es = acdbOpenObject(reference, referenceId, AcDb::kForWrite);
      if (es != Acad::eOk) return es;
      reference->setBlockTableRecord(rename.importedId);
      reference->close();
    }
  }
  return Acad::eOk;
}

// The order is fixed: references move to the new block, the old definition is erased, and only
// then is its name free for the new one. With "Door" and "Door$1", references of "Door" move to
// "Door$1", the old "Door" goes, and "Door$1" takes the name "Door".
Acad::ErrorStatus applyBlockRenames(const std::vector<BlockRename>& renames) {
  Acad::ErrorStatus es = redirectBlockReferences(renames);
  if (es != Acad::eOk) return es;
  // Every reference of the old blocks names its new one now: the old
  // definitions go without a search for references.
  for (const BlockRename& rename : renames) {
    es = eraseBlockDefinition(rename.existingId, false);
    if (es != Acad::eOk) return es;
    es = renameBlock(rename.importedId, rename.clashingName);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// Erases a block record and, if asked, its references first. The final true also opens erased
// records, so a block that is already gone reports success instead of an open error.
Acad::ErrorStatus eraseBlockDefinition(AcDbObjectId blockId, bool withReferences) {
  AcDbBlockTableRecord* record = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(record, blockId, AcDb::kForRead, true);
  if (es != Acad::eOk) return es;
  if (record->isErased()) {
    record->close();
    return Acad::eOk;
  }
  if (withReferences) {
    AcDbObjectIdArray references;
    record->getBlockReferenceIds(references);
    for (AcDbObjectId referenceId : references) {
      AcDbBlockReference* reference = nullptr;
      es = acdbOpenObject(reference, referenceId, AcDb::kForWrite);
      if (es == Acad::eOk) {
        es = reference->erase();
        reference->close();
      }
      if (es != Acad::eOk) {
        record->close();
        return es;
      }
    }
  }
  // The record was open for reading while its references were erased; write access is requested
  // only for this last step.
  es = record->upgradeOpen();
  if (es == Acad::eOk) es = record->erase();
  record->close();
  return es;
}

// Puts the imported block where the source was, depending on what was sent. Returns 0 or a
// non-zero code, and stops at the first failing step without undoing earlier ones, which is left
// to the caller's transaction.
int placeImportedBlock(ExchangeSession& session, AcDbDatabase& db) {
  const AcDbObjectId imported = blockIdOf(db, session.insertedBlockName);
  // An empty source name means that model space was the source.
  const AcDbObjectId sourceBlock =
      blockIdOf(db, session.sourceBlockName.empty() ? std::string("*Model_Space") : session.sourceBlockName);
  const auto check = [](Acad::ErrorStatus es) { return es == Acad::eOk ? 0 : static_cast<int>(es); };
  int status = 0;
  switch (session.source) {
    case ExchangeSource::BlockReference:
      // Only the one reference sent is to change: the imported block gets a unique name derived
      // from the source block and this reference is pointed to it. The old definition and its
      // other references stay as they are.
      if (!session.replaceBlocks) {
        const std::string name = uniqueBlockName(db, session.sourceBlockName);
        if ((status = check(renameBlock(imported, name)))) return status;
        session.insertedBlockName = name;
        // The new definition takes the source block's attribute definitions too, so later
        // insertions still offer them.
        copyAttributeDefinitions(sourceBlock, imported);
        AcDbBlockReference* reference = nullptr;
        if ((status = check(acdbOpenObject(reference, session.singleReference, AcDb::kForWrite))))
          return status;
        status = check(reference->setBlockTableRecord(imported));
        reference->close();
        return status;
      }
      [[fallthrough]];
    case ExchangeSource::Block:
      // The contents are cloned before the renames are applied. Clones refer to nested blocks by
      // id, so changing those blocks' names afterwards does not affect them.
      if ((status = check(replaceBlockDefinition(sourceBlock, imported)))) return status;
      if ((status = check(applyBlockRenames(session.renames)))) return status;
      return check(eraseBlockDefinition(imported, true));
    case ExchangeSource::Drawing:
    case ExchangeSource::Objects: {
      // The list is taken before anything is cloned into model space, so the new entities cannot
      // end up among those to be erased. For a whole drawing it covers all of model space,
      // otherwise just the selected objects.
      const std::vector<AcDbObjectId> replaced =
          session.source == ExchangeSource::Drawing ? entityIdsOf(db.modelSpaceId()) : session.objects;
      if ((status = check(replaceEntities(db.modelSpaceId(), replaced, imported)))) return status;
      // Without this step the returned blocks keep their "$n" names next to the drawing's own
      // definitions, and references elsewhere go on using the old ones.
      if (session.replaceBlocks && (status = check(applyBlockRenames(session.renames)))) return status;
      return check(eraseBlockDefinition(imported, true));
    }
    default:
      return kRtError;
  }
}

}  // namespace skl

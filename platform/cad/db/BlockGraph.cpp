/*
 * Answers questions about blocks that insert other blocks: whether one leads to another, which
 * references close a cycle, and how large a reference's geometry is. The walks follow each live
 * reference to its block record and go on through that record's entities. Cycle search and
 * measuring go depth first with a stack of frames and must know which records are still in
 * progress, since meeting one of those again is what reveals a cycle. Measuring also keeps
 * finished results, so a block inserted many times is measured once.
 */
#include "platform/cad/db/BlockGraph.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Text.h"

namespace ov::db {

namespace {

// The live block reference of an entity id, or null.
const AcDbBlockReference* liveReference(AcDbObjectId id) {
  if (id.isErased()) return nullptr;
  return peek<AcDbBlockReference>(id);
}

const AcDbBlockTableRecord* record(AcDbObjectId id) { return peek<AcDbBlockTableRecord>(id); }

// Where a depth-first walk is inside one block record.
struct Frame {
  AcDbObjectId block;
  // Kept in the frame so that the walk resumes here after an inner block is finished.
  std::size_t next = 0;  // index into the record's entities
};

// Open means the record is on the current path, Done that all its entities were walked. A record
// absent from the map has not been reached.
enum class Mark { Open, Done };

}  // namespace

bool blockReaches(AcDbObjectId from, AcDbObjectId to) {
  // The starting record is not entered here, so a cycle back to it can walk it a second time, but
  // not a third.
  std::unordered_set<const ObjectStub*> seen;
  std::vector<AcDbObjectId> todo{from};
  while (!todo.empty()) {
    const AcDbBlockTableRecord* btr = record(todo.back());
    todo.pop_back();
    if (!btr) continue;
    for (AcDbObjectId id : btr->ovEntities()) {
      const AcDbBlockReference* ref = liveReference(id);
      if (!ref) continue;
      const AcDbObjectId target = ref->blockTableRecord();
      if (target.isNull()) continue;
      // Tested before the seen set, and on targets only, so from equal to to is true only if a
      // reference leads back.
      if (target == to) return true;
      if (seen.insert(target.stub()).second) todo.push_back(target);
    }
  }
  return false;
}

bool closesCycle(AcDbObjectId container, AcDbObjectId inserted) {
  if (container.isNull() || inserted.isNull()) return false;
  if (container == inserted) return true;
  // No block inserts a space, so nothing placed in one can lead back.
  const AcDbBlockTableRecord* btr = record(container);
  // The question is asked from the inserted block: if B already inserts A, placing B in A makes a
  // cycle because B reaches A.
  return btr && !btr->ovIsSpace() && blockReaches(inserted, container);
}

void forEachCycleReference(const AcDbDatabase& db,
                           const std::function<void(AcDbObjectId reference, AcDbObjectId owner)>& closes) {
  const auto* table = peek<AcDbBlockTable>(db.blockTableId());
  if (!table) return;
  std::unordered_map<const ObjectStub*, Mark> marks;
  for (AcDbObjectId start : table->ovRecords()) {
    // Records already reached from an earlier start are finished by now and need no walk of their
    // own.
    if (marks.count(start.stub()) || !record(start)) continue;
    std::vector<Frame> stack{{start}};
    marks[start.stub()] = Mark::Open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const AcDbObjectIdArray& entities = record(top.block)->ovEntities();
      if (top.next == entities.size()) {
        marks[top.block.stub()] = Mark::Done;
        stack.pop_back();
        continue;
      }
      // The index moves on before the descent, so on return the walk continues with the next
      // entity.
      const AcDbObjectId id = entities[top.next++];
      const AcDbBlockReference* ref = liveReference(id);
      if (!ref || !record(ref->blockTableRecord())) continue;
      const AcDbObjectId target = ref->blockTableRecord();
      // A new target is descended into, and a Done one is just a block used twice. An Open one
      // closes a cycle: if A inserts B and B inserts A, the walk from A reports the reference in
      // B, with B as owner.
      const auto mark = marks.find(target.stub());
      if (mark == marks.end()) {
        marks[target.stub()] = Mark::Open;
        stack.push_back({target});  // top is not used after this
      } else if (mark->second == Mark::Open) {
        // Called in mid-walk, so the callback must leave the entity lists as they are.
        closes(id, top.block);
      }
    }
  }
}

namespace {

// The extents of block records in their own coordinates, each computed once.
class BlockExtents {
 public:
  // The extents of the record's contents, or nullopt when nothing has
  // extents; a reference that leads back into a record still being
  // measured (a cycle) adds nothing.
  const std::optional<AcDbExtents>& of(AcDbObjectId block) {
    if (const auto it = done_.find(block.stub()); it != done_.end()) return it->second;
    std::vector<Frame> stack{{block}};
    // Runs parallel to stack: the last sum belongs to the record on top, and both are pushed and
    // popped together.
    std::vector<std::optional<AcDbExtents>> sums{std::nullopt};
    open_.insert(block.stub());
    while (!stack.empty()) {
      const AcDbBlockTableRecord* btr = record(stack.back().block);
      const std::size_t at = stack.back().next;
      // A missing record ends like an exhausted one, with an empty result that is remembered too.
      if (!btr || at == btr->ovEntities().size()) {
        open_.erase(stack.back().block.stub());
        done_[stack.back().block.stub()] = sums.back();
        stack.pop_back();
        sums.pop_back();
        continue;
      }
      const AcDbObjectId id = btr->ovEntities()[at];
      const AcDbBlockReference* ref = liveReference(id);
      if (ref && !done_.count(ref->blockTableRecord().stub()) &&
          !open_.count(ref->blockTableRecord().stub()) && record(ref->blockTableRecord())) {
        // Measure the inner block first; this entity is taken up again after.
        open_.insert(ref->blockTableRecord().stub());
        stack.push_back({ref->blockTableRecord()});
        sums.emplace_back();
        continue;
      }
      // Reached only when the entity is no reference, or its block is measured, still open or
      // missing, so nothing is left to wait for.
      ++stack.back().next;
      AcDbExtents inner;
      if (entityExtents(id, inner)) add(sums.back(), inner);
    }
    // The returned reference stays valid when later results are added, as unordered_map does not
    // move its elements.
    return done_[block.stub()];
  }

  // One entity of a block, in the block's coordinates.
  bool entityExtents(AcDbObjectId id, AcDbExtents& out) {
    auto* e = peek<AcDbEntity>(id);
    if (!e || id.isErased() || AcDbAttributeDefinition::cast(e)) return false;
    const AcDbBlockReference* ref = AcDbBlockReference::cast(e);
    if (!ref) return e->getGeomExtents(out) == Acad::eOk && !out.isEmpty();
    std::optional<AcDbExtents> sum;
    // Relies on of() having measured the block before. Without a finished result the contents add
    // nothing.
    if (const auto it = done_.find(ref->blockTableRecord().stub()); it != done_.end() && it->second) {
      AcDbExtents contents = *it->second;
      contents.transformBy(ref->blockTransform());
      add(sum, contents);
    }
    // Attributes are added without blockTransform: their extents already are in the coordinates
    // the reference is placed in.
    for (AcDbObjectId a : ref->ovComplex().ids) {
      auto* attribute = peek<AcDbEntity>(a);
      AcDbExtents box;
      if (attribute && !a.isErased() && attribute->getGeomExtents(box) == Acad::eOk && !box.isEmpty())
        add(sum, box);
    }
    if (!sum) return false;
    out = *sum;
    return true;
  }

 private:
  static void add(std::optional<AcDbExtents>& sum, const AcDbExtents& more) {
    if (sum)
      sum->addExt(more);
    else
      sum = more;
  }

  // A stored nullopt means measured and found empty, which differs from having no entry.
  std::unordered_map<const ObjectStub*, std::optional<AcDbExtents>> done_;
  std::unordered_set<const ObjectStub*> open_;
};

}  // namespace

bool blockReferenceExtents(const AcDbBlockReference& reference, AcDbExtents& extents) {
  const AcDbBlockTableRecord* btr = record(reference.blockTableRecord());
  if (!btr) return false;
  const AcGeMatrix3d m = reference.blockTransform();
  BlockExtents measured;
  bool any = false;
  for (AcDbObjectId id : btr->ovEntities()) {
    // Must come before entityExtents, which only looks up finished results and does not measure.
    if (const AcDbBlockReference* inner = liveReference(id)) measured.of(inner->blockTableRecord());
    AcDbExtents box;
    if (!measured.entityExtents(id, box)) continue;
    // Boxing each entity after the transform keeps the result tight. Tiny entities at (0,0) and
    // (10,10) turned by 45° both land near x = 0, while their common box turned as a whole would
    // span about -7 to 7.
    box.transformBy(m);
    // Adds to what the caller's extents already hold and does not reset them first.
    extents.addExt(box);
    any = true;
  }
  return any;
}

}  // namespace ov::db

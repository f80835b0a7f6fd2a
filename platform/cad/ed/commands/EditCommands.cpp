// MOVE, COPY, ROTATE, ERASE and DRAWORDER on the objects the user selects.
#include <cmath>
#include <vector>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace ov::cmd {

namespace {

// Runs the editing commands over a selection of existing objects. A command takes the ids from
// CommandIO, asks for its values, then changes the objects through transformEntities, erase or the
// draw order table, and notes the outcome with recordCall. Move and copy share one displacement
// dialogue, whose differences of points are turned into world vectors before they become a matrix.
// Copy and the Copy option of rotate clone first and then transform the clones, so the originals
// stay put. Entities are opened by id for a short time and closed before the next step.
AcGeMatrix3d moveBy(const input::Point3& d) { return AcGeMatrix3d::translation(AcGeVector3d(d.x, d.y, d.z)); }

// Points at the prompts are in the current user system; the difference of
// two of them moves the entities by its world vector.
input::Point3 minus(const input::Point3& a, const input::Point3& b) {
  // The last argument of acdbUcs2Wcs marks a vector, so the axes turn it but the origin of the
  // user system is not added. With a system turned 90 degrees about Z, a step of 5,0,0 becomes
  // 0,5,0.
  const ads_point ucs = {a.x - b.x, a.y - b.y, a.z - b.z};
  ads_point world = {0, 0, 0};
  acdbUcs2Wcs(ucs, world, true);
  return {world[0], world[1], world[2]};
}

// The displacement of a move or copy: base and second point, or a
// displacement given at once.
std::optional<input::Point3> displacement(CommandIO& io, bool multiple, std::vector<input::Point3>& more) {
  // Each way out returns a value, and the callers dereference the result without a test. Extra
  // steps go to more, which stays empty unless multiple is set.
  const auto first = io.pointOrKeyword(
      "Specify base point or [Displacement] <Displacement>: ", KeywordList("Displacement"), true);
  // The keyword and plain Enter both arrive here. A second Enter means no displacement at all.
  if (!first.point) {
    const auto d = io.point("Specify displacement <0,0,0>: ", true);
    return d ? minus(*d, {}) : input::Point3{};
  }
  const auto second = io.point("Specify second point or <use first point as displacement>: ", true);
  // The first point is itself the displacement, measured from the origin of the user system.
  if (!second) return minus(*first.point, {});
  if (multiple) {
    for (;;) {
      const auto next =
          io.pointOrKeyword("Specify second point or [Exit/Undo] <Exit>: ", KeywordList("Exit Undo"), true);
      if (!next.point && next.keyword == "Undo") {
        // Takes back the extra placements only; the second point is kept outside the list and
        // survives.
        if (!more.empty()) more.pop_back();
        continue;
      }
      if (!next.point) break;
      // Measured from the base point and not from the previous placement, as the copies are made
      // from the originals.
      more.push_back(minus(*next.point, *first.point));
    }
  }
  return minus(*second, *first.point);
}

// Copies of the objects in their own space (owned objects come along).
AcDbObjectIdArray copies(const AcDbObjectIdArray& ids) {
  AcDbDatabase* db = database();
  // An empty selection is turned away here because ids.front() below needs an element.
  if (!db || ids.empty()) return {};
  AcDbIdMapping map;
  AcDbObjectIdArray out;
  AcDbEntity* first = nullptr;
  if (acdbOpenObject(first, ids.front(), AcDb::kForRead) != Acad::eOk) return {};
  // The owner of the first object receives the clones of the whole selection.
  const AcDbObjectId owner = first->ownerId();
  first->close();
  // The map links source ids to clone ids and is the one way to find the new objects afterwards.
  if (db->deepCloneObjects(ids, owner, map) != Acad::eOk) return {};
  for (const AcDbObjectId& id : ids) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    // An object without a clone is left out, so the result can be shorter than ids but keeps their
    // order.
    if (map.compute(pair) && !pair.value().isNull()) out.push_back(pair.value());
  }
  return out;
}

void move(CommandIO& io) {
  const AcDbObjectIdArray ids = io.selection();
  if (ids.empty()) return;
  std::vector<input::Point3> unused;
  const auto d = displacement(io, false, unused);
  const int n = transformEntities(ids, moveBy(*d));
  // Reports the number really transformed, which can be below the number selected.
  recordCall("MOVE " + objectsText(n) + " by " + input::formatPoint(*d));
}

void copy(CommandIO& io) {
  const AcDbObjectIdArray ids = io.selection();
  if (ids.empty()) return;
  std::vector<input::Point3> more;
  // A program's copy ends after its second point; a user places more.
  const auto d = displacement(io, !io.fromProgram(), more);
  // The main displacement goes in front so that the copies are made in the order in which they
  // were placed.
  more.insert(more.begin(), *d);
  for (const input::Point3& step : more) {
    // Clones the originals anew for each step. With steps 5,0,0 and 10,0,0 the copies stand 5 and
    // 10 away from the source.
    const AcDbObjectIdArray made = copies(ids);
    transformEntities(made, moveBy(step));
    recordCall("COPY " + objectsText(made.size()) + " by " + input::formatPoint(step));
  }
}

void rotate(CommandIO& io) {
  const AcDbObjectIdArray ids = io.selection();
  if (ids.empty()) return;
  const auto base = io.point("Specify base point: ");
  bool asCopy = false;
  double angle = 0;
  for (;;) {
    const CommandToken t = io.next("Specify rotation angle or [Copy/Reference] <0>: ", InputKind::Angle);
    if (t.kind == CommandToken::Kind::Text) {
      const auto kw = KeywordList("Copy Reference").match(t.text);
      if (kw && *kw == "Copy") {
        // Sets a flag and asks for the angle again; nothing is cloned yet.
        asCopy = true;
        io.print("Rotating a copy of the selected objects.\n");
        continue;
      }
      if (kw && *kw == "Reference") {
        const auto ref = io.angle("Specify the reference angle <0>: ", nullptr, true, false);
        const auto now = io.angle("Specify the new angle <0>: ", &*base, true, false);
        // The turn is the difference of the two angles: reference 30 and new 90 rotates by 60
        // degrees.
        angle = now.value_or(0) - ref.value_or(0);
        break;
      }
      // Enter accepts the 0 shown in the prompt, which is the starting value of angle.
      if (t.text.empty()) break;
    }
    // Any other answer is the angle itself: read it again as an angle.
    std::optional<double> a;
    if (t.kind == CommandToken::Kind::Point) {
      a = std::atan2(t.point.y - base->y, t.point.x - base->x);
    } else {
      // Numbers go back to text so that they pass through the same parseAngle as typed input.
      const std::string text = t.kind == CommandToken::Kind::Real      ? input::formatReal(t.real)
                               : t.kind == CommandToken::Kind::Integer ? std::to_string(t.integer)
                                                                       : t.text;
      if (const auto typed = input::parseAngle(text)) {
        // ANGDIR 1 counts angles clockwise, so a typed 90 becomes a turn of -90 degrees.
        a = hostvars::integer("ANGDIR", 0) == 1 ? -*typed : *typed;
      } else if (const auto p = input::parsePoint(text, hostvars::point("LASTPOINT"), 0)) {
        // A coordinate means the direction from the base point: one unit right and one up gives 45
        // degrees.
        a = std::atan2(p->y - base->y, p->x - base->x);
      }
    }
    if (a) {
      angle = *a;
      break;
    }
    io.print("Requires valid numeric angle or second point.\n");
  }
  // Cloning waits until the angle is settled, so repeated prompts do not produce more copies.
  const AcDbObjectIdArray targets = asCopy ? copies(ids) : ids;
  const int n = transformEntities(targets, AcGeMatrix3d::rotation(angle, AcGeVector3d(0, 0, 1), toGe(*base)));
  recordCall("ROTATE " + objectsText(n) + " about " + input::formatPoint(*base) + " by " +
             input::formatReal(angle * 180.0 / 3.14159265358979323846) + " degrees");
}

void erase(CommandIO& io) {
  const AcDbObjectIdArray ids = io.selection();
  int n = 0;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    // Objects that cannot be opened for writing are skipped and not counted; with none erased the
    // transcript gets no entry.
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (e->erase() == Acad::eOk) ++n;
    e->close();
  }
  if (n) recordCall("ERASE " + objectsText(n));
}

// The block that holds the entity (its draw order); null when it cannot be opened.
AcDbObjectId ownerBlock(const AcDbObjectId& id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return {};
  const AcDbObjectId owner = e->ownerId();
  e->close();
  return owner;
}

// Moves the selected objects in the draw order of their block: behind or in
// front of all others, or under or above reference objects.
void drawOrder(CommandIO& io) {
  const AcDbObjectIdArray ids = io.selection();
  if (ids.empty()) return;
  const std::string option =
      io.keyword("Enter object ordering option [Above objects/Under objects/Front/Back] <Back>: ",
                 KeywordList("Above Under Front Back"), true)
          .value_or("Back");
  // Stays null for Front and Back, which do not use it.
  AcDbObjectId reference;
  if (option == "Above" || option == "Under") {
    const AcDbObjectIdArray refs = io.selection("Select reference objects: ");
    if (refs.empty()) return;
    // One object serves as the reference even when several are selected.
    reference = refs.front();
  }
  AcDbSortentsTable* table = nullptr;
  // The first object's block decides which table is opened. The table pointer is used right after,
  // so io.fail must leave the function here.
  if (ovGetSortentsTable(ownerBlock(ids.front()), table, AcDb::kForWrite) != Acad::eOk)
    io.fail("the draw order of the objects cannot be changed");
  Acad::ErrorStatus es = Acad::eOk;
  if (option == "Back") es = table->moveToBottom(ids);
  if (option == "Front") es = table->moveToTop(ids);
  if (option == "Under") es = table->moveBelow(ids, reference);
  if (option == "Above") es = table->moveAbove(ids, reference);
  // Closed before the result is looked at, since io.fail would otherwise leave the table open.
  table->close();
  if (es != Acad::eOk) io.fail("the draw order of the objects cannot be changed");
  recordCall("DRAWORDER " + objectsText(ids.size()) + " " + option);
}

}  // namespace

// Makes the editing commands known under their names and short forms.
void registerEditCommands() {
  registerHostCommand({"MOVE", {"M"}, move});
  registerHostCommand({"COPY", {"CO", "CP"}, copy});
  registerHostCommand({"ROTATE", {"RO"}, rotate});
  registerHostCommand({"ERASE", {"E"}, erase});
  registerHostCommand({"DRAWORDER", {"DR"}, drawOrder});
}

}  // namespace ov::cmd

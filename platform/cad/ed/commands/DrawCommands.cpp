// CIRCLE, 3DPOLY and INSERT.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/commands/CommandHelpers.h"
#include "platform/win/CodePage.h"

namespace ov::cmd {

namespace {

// Turns the answers at the command prompts into circles, 3D polylines and block references and
// hands the new entities to appendToSpace. The command functions take a CommandIO, ask until they
// have what they need, build one entity and note the result through recordCall when it was added.
// INSERT has the longest path: it settles a block name, finds or loads the definition, gathers
// scale, rotation and attribute values, then places the reference and reopens it to attach the
// attributes. The last radius and block name persist as defaults. Code after io.fail relies on
// that call not returning.
double g_lastRadius = 1.0;

AcGeVector3d sub(const input::Point3& a, const input::Point3& b) {
  return AcGeVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The circle through three points, or false for points on one line.
bool circleThrough(const input::Point3& p1, const input::Point3& p2, const input::Point3& p3,
                   AcGePoint3d& center, AcGeVector3d& normal, double& radius) {
  // Both edges start at p1, so n stands perpendicular to the plane of the points and its length is
  // twice the triangle's area.
  const AcGeVector3d a = sub(p2, p1), b = sub(p3, p1);
  const AcGeVector3d n = a.crossProduct(b);
  const double n2 = n.dotProduct(n);
  // n2 is a squared length, so the limit stands for a cross product shorter than 1e-10. The test
  // has to come before the division by 2 * n2.
  if (n2 < 1e-20) return false;
  // Circumcentre relative to p1: ((|a|² b − |b|² a) × n) / (2 |n|²) ... in the
  // equivalent form (|a|² (b × n) + |b|² (n × a)) / (2 |n|²).
  const AcGeVector3d c =
      (b.crossProduct(n) * a.dotProduct(a) + n.crossProduct(a) * b.dotProduct(b)) / (2 * n2);
  // c is an offset from p1, hence the addition. For (0,0), (2,0), (0,2): a = (2,0,0), b = (0,2,0),
  // n = (0,0,4), n2 = 16, and c = ((32,0,0) + (0,32,0)) / 32 = (1,1,0), with radius 1.414.
  center = AcGePoint3d(p1.x + c.x, p1.y + c.y, p1.z + c.z);
  normal = n.normal();
  // Points given clockwise seen from above yield a downward normal; turning it up makes the result
  // independent of the picking order.
  if (normal.z < 0) normal = -normal;
  radius = c.length();
  return true;
}

// A distance, or a keyword of the list; Enter gives neither.
struct DistanceOrKeyword {
  // Set for a number or a point. It stays empty for a keyword and for Enter, so the caller has to
  // supply the default.
  std::optional<double> distance;
  std::string keyword;
};

DistanceOrKeyword distanceOrKeyword(CommandIO& io, const std::string& prompt, const KeywordList& keywords,
                                    const input::Point3& base) {
  // Asks again until the answer can be used; a point is reduced to its distance from base after
  // the switch.
  for (;;) {
    const CommandToken t = io.next(prompt, InputKind::Distance);
    DistanceOrKeyword out;
    std::optional<input::Point3> p;
    switch (t.kind) {
      case CommandToken::Kind::Real:
        out.distance = t.real;
        return out;
      case CommandToken::Kind::Integer:
        out.distance = static_cast<double>(t.integer);
        return out;
      case CommandToken::Kind::Point:
        p = t.point;
        break;
      case CommandToken::Kind::Text:
        // Enter is settled before the keyword match, so an empty text cannot select an option.
        if (t.text.empty()) return out;
        if (const auto kw = keywords.match(t.text)) {
          out.keyword = *kw;
          return out;
        }
        // A plain distance is tried before a coordinate. A text that is neither leaves p empty and
        // leads to the message and a new prompt.
        if ((out.distance = input::parseDistance(t.text))) return out;
        p = input::parsePoint(t.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
        break;
      default:
        break;
    }
    if (p) {
      // With base 1,1,0 and the point 4,5,0 the distance is 5.
      out.distance = sub(*p, base).length();
      return out;
    }
    io.print("Requires numeric distance, second point, or option keyword.\n");
  }
}

// Four ways lead to the same three values, center, normal and radius; the shared tail checks,
// remembers and draws them. For 2P and a centre the normal stays at the world Z axis.
void circle(CommandIO& io) {
  const auto first = io.pointOrKeyword("Specify center point for circle or [3P/2P/Ttr (tan tan radius)]: ",
                                       KeywordList("3P 2P Ttr"));
  AcGePoint3d center;
  AcGeVector3d normal(0, 0, 1);
  double radius = 0;
  if (first.keyword == "3P") {
    const auto p1 = io.point("Specify first point on circle: ");
    const auto p2 = io.point("Specify second point on circle: ");
    const auto p3 = io.point("Specify third point on circle: ");
    if (!circleThrough(*p1, *p2, *p3, center, normal, radius)) {
      io.fail("Circle does not exist.\n");
    }
  } else if (first.keyword == "2P") {
    const auto p1 = io.point("Specify first end point of circle's diameter: ");
    const auto p2 = io.point("Specify second end point of circle's diameter: ");
    // The centre is the midpoint of the diameter, Z included: 0,0 and 6,8 give centre 3,4 and
    // radius 5.
    center = AcGePoint3d((p1->x + p2->x) / 2, (p1->y + p2->y) / 2, (p1->z + p2->z) / 2);
    radius = sub(*p2, *p1).length() / 2;
  } else if (first.keyword == "Ttr") {
    io.print("Tangent picks need a screen; no circle is drawn.\n");
    return;
  } else {
    center = toGe(*first.point);
    const auto answer = distanceOrKeyword(
        io, "Specify radius of circle or [Diameter] <" + input::formatReal(g_lastRadius) + ">: ",
        KeywordList("Diameter"), *first.point);
    if (answer.keyword == "Diameter") {
      const auto d = io.distance(
          "Specify diameter of circle <" + input::formatReal(2 * g_lastRadius) + ">: ", &*first.point, true);
      // The remembered value is a radius, so the prompt shows twice as much and a typed diameter
      // is halved. With 2.5 remembered, the prompt offers 5 and Enter gives 2.5 again.
      radius = d ? *d / 2 : g_lastRadius;
    } else {
      radius = answer.distance.value_or(g_lastRadius);
    }
  }
  // Checked after the branches join, so it also catches two equal diameter ends and a negative
  // typed radius.
  if (radius <= 0) {
    io.print("Value must be positive and nonzero.\n");
    return;
  }
  // Stored only past the check, which keeps the default for the next circle positive.
  g_lastRadius = radius;
  const AcDbObjectId id = appendToSpace(new AcDbCircle(center, normal, radius));
  if (!id.isNull())
    recordCall("CIRCLE centre " + input::formatPoint(fromGe(center)) + " radius " +
               input::formatReal(radius));
}

// Collects points until Enter or Close and builds the polyline at the end, so Undo needs no change
// to the drawing.
void poly3d(CommandIO& io) {
  std::vector<input::Point3> points;
  points.push_back(*io.point("Specify start point of polyline: "));
  bool closed = false;
  for (;;) {
    // Worked out anew on each pass: Close appears with the third point and goes away again when
    // Undo leaves two.
    const bool canClose = points.size() >= 3;
    const auto answer = io.pointOrKeyword(
        canClose ? "Specify endpoint of line or [Close/Undo]: " : "Specify endpoint of line or [Undo]: ",
        KeywordList(canClose ? "Close Undo" : "Undo"), true);
    if (answer.point) {
      points.push_back(*answer.point);
      continue;
    }
    if (answer.keyword == "Undo") {
      // The start point is kept, so the list is never empty, however often Undo is given.
      if (points.size() > 1) points.pop_back();
      continue;
    }
    // Reached by Close or by Enter; Enter leaves the polyline open.
    closed = answer.keyword == "Close";
    break;
  }
  if (points.size() < 2) return;
  AcGePoint3dArray vertices;
  for (const input::Point3& p : points) vertices.push_back(toGe(p));
  const AcDbObjectId id = appendToSpace(new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, closed));
  if (!id.isNull())
    recordCall("3DPOLY " + std::to_string(points.size()) + " vertices" + (closed ? ", closed" : ""));
}

// ---- INSERT --------------------------------------------------------------------------------

AcDbObjectId blockNamed(const std::string& name) {
  // Without a current database the answer is the null id, the same as for an unknown name.
  AcDbDatabase* db = database();
  return db ? db->ovRecordId(db->blockTableId(), name) : AcDbObjectId();
}

// Takes the folder and the last extension off: "C:\blk\door.v2.dwg" becomes "door.v2". Both kinds
// of slash count as separators.
std::string stemOf(const std::string& path) {
  std::string name = path;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A dot in first place is part of the name, so ".dwg" stays as it is instead of becoming empty.
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

// The block file of a name: "<name>.dwg" as the host looks for it, or the
// same drawing as DXF ("<name>.dxf").
std::optional<std::string> blockFile(const std::string& file) {
  // The name as given wins; the extensions are tried only when that search fails.
  if (auto found = findFile(file)) return found;
  const std::string lower = utf8Lower(file);
  const bool hasExt = lower.size() > 4 && (lower.ends_with(".dwg") || lower.ends_with(".dxf"));
  // A known extension is removed first so that the other format can stand in: "door.dwg" may be
  // answered by "door.dxf". Another ending stays, so "door.v2" is tried as "door.v2.dwg".
  const std::string stem = hasExt ? file.substr(0, file.size() - 4) : file;
  for (const char* ext : {".dwg", ".dxf", ".DWG", ".DXF"})
    if (auto found = findFile(stem + ext)) return found;
  return std::nullopt;
}

// Defines a block from a drawing file; the null id (and a message) when
// the file cannot be found or read.
AcDbObjectId defineFromFile(CommandIO& io, const std::string& blockName, const std::string& file) {
  const auto path = blockFile(file);
  if (!path) {
    io.fail("Cannot find the block file \"" + file + "\".\n");
  }
  // The drawing is read into a database of its own, created without default contents because the
  // read fills it. It is released when the function returns, after insert has made the block from
  // it.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  if (side->readDwgFile(path->c_str()) != Acad::eOk) {
    io.fail("Cannot read the block file \"" + *path + "\".\n");
  }
  AcDbObjectId id;
  if (database()->insert(id, blockName.c_str(), side.get()) != Acad::eOk) {
    io.fail("Cannot define the block \"" + blockName + "\".\n");
  }
  return id;
}

// One question to the user. The definition is kept as an id, so nothing stays open while the
// prompts wait.
struct AttributePrompt {
  AcDbObjectId definition;
  std::string prompt, value;
};

// Lists the attribute definitions that need a value, in the order of the block's entities. A block
// that cannot be opened gives an empty list, which the caller treats as a block without
// attributes.
std::vector<AttributePrompt> attributesOf(AcDbObjectId blockId) {
  std::vector<AttributePrompt> out;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return out;
  const AcDbObjectIdArray ids = block->ovEntities();
  block->close();
  for (const AcDbObjectId& id : ids) {
    AcDbAttributeDefinition* def = nullptr;
    // Entities of another class do not open as an attribute definition and are passed over here.
    if (acdbOpenObject(def, id, AcDb::kForRead) != Acad::eOk) continue;
    // Constant attributes have a fixed text and take no answer. The tag stands in for a missing
    // prompt, and the definition's text is the default value.
    if (!def->isConstant())
      out.push_back({id, def->prompt().empty() ? def->tag() : def->prompt(), def->textString()});
    def->close();
  }
  return out;
}

void insert(CommandIO& io) {
  static std::string lastBlock;
  std::string answer = io.text("Enter block name or [?] <" + lastBlock + ">: ");
  // A file name with blanks is given in double quotes.
  if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"')
    answer = answer.substr(1, answer.size() - 2);
  // Enter repeats the last block; on the first run there is none, and the command ends quietly.
  if (answer.empty()) answer = lastBlock;
  if (answer.empty()) return;
  if (answer == "?") {
    io.print("Listing blocks is not available here.\n");
    return;
  }
  std::string name = answer, file;
  // "door=d2.dwg" gives the name "door" and the file "d2.dwg". A path or a name with a drawing
  // extension serves as both: "blk/door.dwg" gives the name "door".
  if (const auto eq = answer.find('='); eq != std::string::npos) {
    name = answer.substr(0, eq);
    file = answer.substr(eq + 1);
  } else if (answer.find_first_of("/\\") != std::string::npos || utf8Lower(answer).ends_with(".dwg") ||
             utf8Lower(answer).ends_with(".dxf")) {
    name = stemOf(answer);
    file = answer;
  }
  AcDbObjectId blockId = file.empty() ? blockNamed(name) : AcDbObjectId();
  if (blockId.isNull()) blockId = blockNamed(name);
  if (blockId.isNull() || !file.empty()) {
    if (!blockId.isNull()) {
      // A file given for a block the drawing has: the drawing's definition stays.
    } else {
      // A bare name unknown to the drawing is looked up as a file of that name.
      blockId = defineFromFile(io, name, file.empty() ? name : file);
      if (blockId.isNull()) return;
    }
  }
  // Remembered once the definition exists, so a name that led nowhere does not become the default.
  lastBlock = name;

  // Empty means not yet given. That decides below which questions are still asked once the
  // insertion point is known.
  std::optional<double> sx, sy, sz, rotation;
  input::Point3 at;
  const KeywordList options("Basepoint Scale X Y Z Rotate");
  for (;;) {
    const auto p = io.pointOrKeyword("Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ", options);
    if (p.point) {
      at = *p.point;
      break;
    }
    if (p.keyword == "Scale")
      sx = sy = sz = io.real("Specify scale factor for XYZ axes <1>: ", true).value_or(1.0);
    else if (p.keyword == "X")
      sx = io.real("Specify X scale factor <1>: ", true).value_or(1.0);
    else if (p.keyword == "Y")
      sy = io.real("Specify Y scale factor <1>: ", true).value_or(1.0);
    else if (p.keyword == "Z")
      sz = io.real("Specify Z scale factor <1>: ", true).value_or(1.0);
    else if (p.keyword == "Rotate")
      rotation = io.angle("Specify rotation angle <0>: ", nullptr, true, false).value_or(0.0);
    else
      io.print("The base point of the block is used.\n");
  }
  // One factor given ahead of the point is enough to skip the scale questions.
  if (!sx && !sy && !sz) {
    for (;;) {
      const CommandToken t =
          io.next("Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: ", InputKind::Real);
      std::optional<double> v;
      if (t.kind == CommandToken::Kind::Real) v = t.real;
      if (t.kind == CommandToken::Kind::Integer) v = static_cast<double>(t.integer);
      if (t.kind == CommandToken::Kind::Text) {
        if (t.text.empty())
          v = 1.0;
        else if (const auto kw = KeywordList("Corner XYZ").match(t.text); kw && *kw == "XYZ") {
          sx = io.real("Specify X scale factor or [Corner] <1>: ", true).value_or(1.0);
          sy = io.real("Specify Y scale factor <use X scale factor>: ", true).value_or(*sx);
          sz = io.real("Specify Z scale factor <use X scale factor>: ", true).value_or(*sx);
          break;
        } else {
          v = input::parseReal(t.text);
        }
      }
      // Zero is refused and asked again. Enter has become 1 by now, and an answer that is no
      // number leaves v empty.
      if (v && *v != 0) {
        sx = *v;
        sy = io.real("Enter Y scale factor <use X scale factor>: ", true).value_or(*sx);
        // Z follows X in this form: 2 and then 3 gives the scale 2,3,2.
        sz = sx;
        break;
      }
      io.print(v ? "Value must be nonzero.\n" : "Requires numeric value.\n");
    }
  }
  // Factors left out follow X, and X itself falls back to 1. X = 2 alone gives 2,2,2, while Y = 3
  // alone gives 1,3,1.
  const double fx = sx.value_or(1.0), fy = sy.value_or(fx), fz = sz.value_or(fx);
  if (!rotation) rotation = io.angle("Specify rotation angle <0>: ", &at, true, false).value_or(0.0);

  std::vector<AttributePrompt> attributes = attributesOf(blockId);
  // With ATTREQ at 0 the questions are skipped, but the attributes are still added below with
  // their default texts.
  if (!attributes.empty() && hostvars::integer("ATTREQ", 1) != 0) {
    // The heading belongs to the first prompt: shown when the prompts are
    // (not when a program answers them with the command echo off).
    std::string heading = "Enter attribute values\n";
    for (AttributePrompt& a : attributes) {
      const std::string typed = io.text(heading + a.prompt + " <" + a.value + ">: ", true);
      if (!typed.empty()) a.value = typed;
      heading.clear();
    }
  }

  auto* ref = new AcDbBlockReference(toGe(at), blockId);
  AcGeScale3d scale(fx);
  scale.sy = fy;
  scale.sz = fz;
  // Scale and rotation must be in place before the attributes are made, because blockTransform
  // below depends on them.
  ref->setScaleFactors(scale);
  ref->setRotation(*rotation);
  const AcDbObjectId refId = appendToSpace(ref);
  if (refId.isNull()) {
    io.fail("The block reference could not be added.\n");
  }
  // appendToSpace has closed the reference, so ref is not used any more and the entity is opened
  // again through its id.
  AcDbBlockReference* placed = nullptr;
  if (!attributes.empty() && acdbOpenObject(placed, refId, AcDb::kForWrite) == Acad::eOk) {
    for (const AttributePrompt& a : attributes) {
      AcDbAttributeDefinition* def = nullptr;
      if (acdbOpenObject(def, a.definition, AcDb::kForRead) != Acad::eOk) continue;
      auto* att = new AcDbAttribute;
      att->setPropertiesFrom(def);
      // Places the attribute where the definition lies in the block, carried along by the
      // reference's position, scale and rotation. The user's value is written after this.
      att->setAttributeFromBlock(def, placed->blockTransform());
      att->setTextString(a.value.c_str());
      def->close();
      // On success the reference owns the attribute, which then only needs closing; a refused one
      // still belongs to this code and is deleted.
      if (placed->appendAttribute(att) == Acad::eOk)
        att->close();
      else
        delete att;
    }
    placed->close();
  }
  recordCall("INSERT " + name + " at " + input::formatPoint(at) + " scale " + input::formatReal(fx) + "," +
             input::formatReal(fy) + "," + input::formatReal(fz) + " rotation " +
             input::formatReal(*rotation * 180.0 / 3.14159265358979323846));
}

}  // namespace

// Ties the command names and their short forms to the functions above; the commands are unknown to
// the host until this has run.
void registerDrawCommands() {
  registerHostCommand({"CIRCLE", {"C"}, circle});
  registerHostCommand({"3DPOLY", {"3P"}, poly3d});
  registerHostCommand({"INSERT", {"I", "-INSERT", "-I"}, insert});
}

}  // namespace ov::cmd

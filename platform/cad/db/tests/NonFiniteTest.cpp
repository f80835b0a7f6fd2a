// Numbers no drawing can hold (NaN, infinite) never get into the database:
// setters refuse them, and an entity that holds one is refused when it is
// appended.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/Spline.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/db/tests/SampleDrawing.h"

using namespace ov::db;

namespace {

// NaN compares unequal even to itself, so the helper below looks for bad numbers with
// std::isfinite instead of comparing against these constants.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Checked on the object's tags as a file would hold them, value by value.
bool holdsNonFinite(const AcDbObject& obj) {
  // Only real and point tags are looked at; groups of other kinds, such as text or whole numbers,
  // are passed over.
  for (const Tag& t : objectTags(obj, TagTarget::File)) {
    if (t.kind == TagKind::Real && !std::isfinite(t.x)) return true;
    // One bad coordinate is enough: (1, inf, 2) counts although x and z are finite.
    if (t.isPoint() && !(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z))) return true;
  }
  return false;
}

// Gives 0 when the space cannot be opened, which reads the same as an empty space, so callers
// compare two counts and do not rely on one alone.
std::size_t modelSpaceCount(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return 0;
  const std::size_t n = space->ovEntities().size();
  space->close();
  return n;
}

// Decides who owns the entity afterwards: on eOk it belongs to the database and the caller must
// give up its pointer, on any other status the caller still has to delete it. The open is checked
// with EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one.
Acad::ErrorStatus appendToModelSpace(AcDbDatabase& db, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  const Acad::ErrorStatus es = space->appendAcDbEntity(entity);
  space->close();
  // A successful append leaves the new entity open, and it has to be closed before others can open
  // it. A refused one never became part of the database, so there is nothing to close.
  if (es == Acad::eOk) entity->close();
  return es;
}

}  // namespace

// Each setter that takes a coordinate, size, angle, scale or direction, with
// NaN and both infinities: refused, and the entity is as it was.
TEST(NonFiniteInput, SettersRefuseItAndKeepTheEntity) {
  using Setter = std::function<Acad::ErrorStatus(AcDbEntity&, double)>;
  // The set function casts the entity down without a check, so make and set of one row must name
  // the same class.
  struct Case {
    const char* what;
    std::function<AcDbEntity*()> make;
    Setter set;
  };
  const AcGePoint3d o(1, 2, 3);
  const std::vector<Case> cases = {
      {"line start", [&] { return new AcDbLine(o, AcGePoint3d(4, 5, 6)); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbLine&>(e).setStartPoint(AcGePoint3d(0, v, 0)); }},
      {"line normal", [&] { return new AcDbLine(o, AcGePoint3d(4, 5, 6)); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbLine&>(e).setNormal(AcGeVector3d(0, v, 1)); }},
      {"circle radius", [&] { return new AcDbCircle(o, AcGeVector3d::kZAxis, 2); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbCircle&>(e).setRadius(v); }},
      {"circle centre", [&] { return new AcDbCircle(o, AcGeVector3d::kZAxis, 2); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbCircle&>(e).setCenter(AcGePoint3d(v, 0, 0)); }},
      {"arc end angle", [&] { return new AcDbArc(o, 2, 0, 1); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbArc&>(e).setEndAngle(v); }},
      {"text height", [&] { return new AcDbText(o, "a", AcDbObjectId(), 2.5, 0); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbText&>(e).setHeight(v); }},
      {"text rotation", [&] { return new AcDbText(o, "a", AcDbObjectId(), 2.5, 0); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbText&>(e).setRotation(v); }},
      {"text position", [&] { return new AcDbText(o, "a", AcDbObjectId(), 2.5, 0); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbText&>(e).setPosition(AcGePoint3d(0, 0, v)); }},
      {"mtext height", [] { return new AcDbMText(); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbMText&>(e).setTextHeight(v); }},
      {"point position", [&] { return new AcDbPoint(o); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbPoint&>(e).setPosition(AcGePoint3d(v, v, v)); }},
      {"face vertex", [&] { return new AcDbFace(o, o + AcGeVector3d(1, 0, 0), o + AcGeVector3d(0, 1, 0)); },
       [](AcDbEntity& e, double v) {
         return static_cast<AcDbFace&>(e).setVertexAt(2, AcGePoint3d(0, v, 0));
       }},
      {"block reference scale", [&] { return new AcDbBlockReference(o, AcDbObjectId()); },
       [](AcDbEntity& e, double v) {
         // Only the middle factor is bad, so a check of the first factor alone would not pass.
         return static_cast<AcDbBlockReference&>(e).setScaleFactors(AcGeScale3d(1, v, 1));
       }},
      {"block reference rotation", [&] { return new AcDbBlockReference(o, AcDbObjectId()); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbBlockReference&>(e).setRotation(v); }},
      {"polyline vertex", [] { return new AcDbPolyline(); },
       [](AcDbEntity& e, double v) {
         // The polyline starts without vertices, so a refused call must leave it with none.
         return static_cast<AcDbPolyline&>(e).addVertexAt(0, AcGePoint2d(v, 0));
       }},
      {"polyline width", [] { return new AcDbPolyline(); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbPolyline&>(e).setConstantWidth(v); }},
      {"2D vertex bulge", [] { return new AcDb2dVertex(); },
       [](AcDbEntity& e, double v) { return static_cast<AcDb2dVertex&>(e).setBulge(v); }},
      {"hatch scale", [] { return new AcDbHatch(); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbHatch&>(e).setPatternScale(v); }},
      {"hatch loop", [] { return new AcDbHatch(); },
       [](AcDbEntity& e, double v) {
         // The loop has three vertices and three bulges, so the lengths agree and the last y is
         // the only thing to refuse. Nothing of the loop may stay behind, not even its two good
         // vertices.
         return static_cast<AcDbHatch&>(e).appendLoop(1, std::vector<AcGePoint2d>{{0, 0}, {1, 0}, {1, v}},
                                                      std::vector<double>{0, 0, 0});
       }},
      {"ellipse ratio", [&] { return new AcDbEllipse(o, AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbEllipse&>(e).setRadiusRatio(v); }},
      {"viewport height", [] { return new AcDbViewport(); },
       [](AcDbEntity& e, double v) { return static_cast<AcDbViewport&>(e).setViewHeight(v); }},
      {"linetype scale", [&] { return new AcDbLine(o, AcGePoint3d(4, 5, 6)); },
       [](AcDbEntity& e, double v) { return e.setLinetypeScale(v); }},
  };
  for (const Case& c : cases) {
    // The three values get past different range checks: NaN makes every ordered comparison false,
    // so a test like v <= 0 lets it through, +inf passes as a large positive size, and -inf is
    // stopped by a sign check only where there is one.
    for (double bad : {kNaN, kInf, -kInf}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
      std::unique_ptr<AcDbEntity> entity(c.make());
      // The copy is taken before the setter runs, as the state to compare with; each value starts
      // from a newly made entity, so no run sees traces of the one before.
      std::unique_ptr<AcDbObject> before(entity->ovCopy());
      EXPECT_EQ(c.set(*entity, bad), Acad::eInvalidInput);
      std::string what;
      EXPECT_TRUE(sameFields(*before, *entity, &what)) << what;
      // Looks at the entity by itself, without relying on the comparison with the earlier copy.
      EXPECT_FALSE(holdsNonFinite(*entity));
    }
  }
}

// Whatever way a number that is not finite got into an entity (here the
// groups of its class table, field by field, for an entity of every class),
// the database does not take the entity in; the same entity without it is
// taken.
TEST(NonFiniteInput, EveryEntityClassIsRefusedWhenItHoldsOne) {
  auto s = test::buildSampleDrawing();
  std::set<std::string> classesTried;
  int fieldsTried = 0;
  for (const auto& stub : s.db->ovStubs()) {
    // The cast gives null for objects that are not entities, such as layers and dictionaries, and
    // these are skipped.
    const auto* sample = AcDbEntity::cast(stub->object.get());
    if (!sample || stub->erased) continue;
    const ClassTable* table = tableFor(*sample);
    if (!table) continue;
    {
      // An unchanged copy has to be accepted first. Where model space refuses even that, a later
      // refusal would say nothing about the bad number, so the sample is skipped. After a
      // successful append the database owns the copy, hence the release; otherwise the unique_ptr
      // deletes it.
      std::unique_ptr<AcDbEntity> clean(static_cast<AcDbEntity*>(sample->ovCopy()));
      if (appendToModelSpace(*s.db, clean.get()) != Acad::eOk) continue;
      clean.release();
    }
    for (const SubclassDef& sub : table->subclasses) {
      for (const FieldDef& f : sub.fields) {
        const bool point = f.kind == FieldKind::Point3d || f.kind == FieldKind::Point2d;
        if (!f.set || !(point || f.kind == FieldKind::Real || f.kind == FieldKind::Angle)) continue;
        // A new copy for each field, so that the bad number in this field is the only difference
        // from the sample that was accepted.
        std::unique_ptr<AcDbEntity> copy(static_cast<AcDbEntity*>(sample->ovCopy()));
        FieldContext ctx;
        ctx.database = s.db.get();
        ctx.target = TagTarget::File;
        // Points get the infinity in y with finite values around it, so looking at x alone would
        // miss it; reals and angles get NaN.
        const Tag bad = f.kind == FieldKind::Point2d   ? Tag::point2d(f.code, 1.0, kInf)
                        : f.kind == FieldKind::Point3d ? Tag::point(f.code, AcGePoint3d(1.0, kInf, 2.0))
                                                       : Tag::real(f.code, kNaN);
        // The result is ignored on purpose: whether the field refused the value or took it is read
        // from the entity itself on the next line.
        f.set(*copy, bad, ctx);
        if (!holdsNonFinite(*copy)) continue;  // the field took nothing of it
        SCOPED_TRACE(table->dxfName + " " + f.name);
        // Counted anew for each field, because the accepted clean copies make the space grow
        // during the test.
        const std::size_t count = modelSpaceCount(*s.db);
        // The copy stays with its unique_ptr, as a refused entity is still the caller's.
        EXPECT_EQ(appendToModelSpace(*s.db, copy.get()), Acad::eInvalidInput);
        EXPECT_EQ(modelSpaceCount(*s.db), count);
        classesTried.insert(table->dxfName);
        ++fieldsTried;
      }
    }
  }
  // The loops above skip a good deal, so these minimums make the test fail if hardly anything was
  // tried. Classes are counted once by name, fields once for each sample: two lines in the drawing
  // add one class but count their fields twice.
  EXPECT_GE(classesTried.size(), 15u);
  EXPECT_GE(fieldsTried, 40);
}

// An entity made with such a number from its constructor is refused too.
TEST(NonFiniteInput, EntitiesMadeWithItAreNotAppended) {
  AcDbDatabase db;
  const std::size_t count = modelSpaceCount(db);
  std::vector<std::unique_ptr<AcDbEntity>> made;
  // A constructor has no status to return, so the append is the first call that can report the
  // number.
  made.emplace_back(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(kNaN, 1, 0)));
  made.emplace_back(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, kInf));
  made.emplace_back(new AcDbText(AcGePoint3d(0, 0, 0), "a", AcDbObjectId(), kInf, 0));
  made.emplace_back(new AcDbPoint(AcGePoint3d(-kInf, 0, 0)));
  // The vector keeps ownership, since no append is expected to succeed; being declared after the
  // database, it deletes the entities before the database goes.
  for (auto& e : made) EXPECT_EQ(appendToModelSpace(db, e.get()), Acad::eInvalidInput) << e->isA()->name();
  EXPECT_EQ(modelSpaceCount(db), count);
}

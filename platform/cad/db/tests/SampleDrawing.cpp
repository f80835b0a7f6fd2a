/*
 * Builds an in-memory drawing with a broad range of entities, table records and dictionary
 * objects, and compares a database with an earlier copy of its contents. The builder adds what
 * others refer to first, such as layers, blocks and image definitions, and files the resulting ids
 * under short text keys for tests to look up. Its helpers close what they add, so later steps open
 * an object again through its id. A snapshot holds copies by position in the database's stub list,
 * and its comparison returns a text that is empty when nothing differs.
 */
#include "platform/cad/db/tests/SampleDrawing.h"

#include <gtest/gtest.h>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/RasterImage.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/Spline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/db/Viewport.h"

namespace ov::db::test {

// A stub without an object still gets an empty entry, so that index i means the same stub here and
// in the database. The erased flag is kept separately because it lives in the stub, not in the
// copied object.
Snapshot::Snapshot(const AcDbDatabase& db) {
  stubs = db.ovStubs().size();
  for (const auto& s : db.ovStubs()) {
    data.emplace_back(s->object ? s->object->ovCopy() : nullptr);
    erased.push_back(s->erased);
  }
}

// Walks the stubs by index, which relies on stubs keeping their place and new ones coming after
// those counted in the snapshot. An empty result means no difference was found; otherwise there is
// one line for each finding.
std::string Snapshot::differences(const AcDbDatabase& db, Later later) const {
  std::string out;
  for (std::size_t i = 0; i < db.ovStubs().size(); ++i) {
    const auto& s = db.ovStubs()[i];
    if (i >= stubs) {
      // With Later::Removed the object behind a new stub has to be gone altogether; otherwise it
      // is enough that it is marked erased.
      const bool stays = later == Later::Removed ? s->object != nullptr : s->object && !s->erased;
      if (stays) out += "new object " + AcDbHandle(s->handle).text() + " still there\n";
      continue;
    }
    // There was no object here when the snapshot was taken, so there is nothing to compare with.
    if (!data[i]) continue;
    if (!s->object) {
      out += "object " + AcDbHandle(s->handle).text() + " gone\n";
      continue;
    }
    std::string what;
    if (!sameFields(*s->object, *data[i], &what)) out += AcDbHandle(s->handle).text() + ": " + what + "\n";
    if (s->erased != erased[i]) out += AcDbHandle(s->handle).text() + ": erased state differs\n";
  }
  return out;
}

// A null block id stands for model space. The entity is closed on return, so callers finish
// setting it up beforehand and use the id afterwards. The checks are EXPECT because ASSERT needs a
// function that returns nothing.
AcDbObjectId appendEntity(AcDbDatabase& db, AcDbEntity* entity, AcDbObjectId block) {
  if (block.isNull()) block = db.modelSpaceId();
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, block, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(btr->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  btr->close();
  return id;
}

// Calling it again with a registered name changes nothing, so tests may ask for an application
// without knowing whether the drawing has it.
void registerApp(AcDbDatabase& db, const char* name) {
  if (!db.ovRecordId(db.regAppTableId(), name).isNull()) return;
  AcDbRegAppTable* table = nullptr;
  ASSERT_EQ(db.getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbRegAppTableRecord();
  rec->setName(name);
  ASSERT_EQ(table->add(rec), Acad::eOk);
  rec->close();
  table->close();
}

void setXData(AcDbObjectId id, const TagList& xdata) {
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
  // A failure here is only recorded, so the object is still closed and does not stay open for
  // writing.
  EXPECT_EQ(obj->ovSetXData(xdata, true), Acad::eOk);
  obj->close();
}

// The size of rows on entry decides how many records are made, and their ids are written into it.
// On success the dictionary comes back still open, and the caller has to close it; on failure the
// result is null.
AcDbDictionary* makeRowDictionary(AcDbDatabase& db, std::vector<AcDbObjectId>& rows) {
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  if (!named) return nullptr;
  auto* dict = new AcDbDictionary();
  AcDbObjectId dictId;
  const Acad::ErrorStatus es = named->setAt("ZEILEN", dict, dictId);
  named->close();
  EXPECT_EQ(es, Acad::eOk);
  if (es != Acad::eOk) {
    // The dictionary was refused, so it has no owner in the database and has to be deleted here.
    delete dict;
    return nullptr;
  }
  // The keys count from zero: three rows give "Zeile 0", "Zeile 1" and "Zeile 2".
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* row = new AcDbXrecord();
    EXPECT_EQ(dict->setAt(("Zeile " + std::to_string(i)).c_str(), row, rows[i]), Acad::eOk);
    row->close();
  }
  return dict;
}

namespace {

// The table getter is passed as a member pointer, from which the compiler deduces the table type,
// so one function serves layers, linetypes, text styles and blocks. The record is named before it
// is added because the table files it by name.
template <class R, class T>
AcDbObjectId addRecord(AcDbDatabase& db, Acad::ErrorStatus (AcDbDatabase::*getTable)(T*&, AcDb::OpenMode),
                       R* rec, const char* name) {
  T* table = nullptr;
  EXPECT_EQ((db.*getTable)(table, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(rec->setName(name), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

AcDbObjectId addLayer(AcDbDatabase& db, const char* name, int colour) {
  auto* layer = new AcDbLayerTableRecord();
  AcCmColor c;
  c.setColorIndex(colour);
  layer->setColor(c);
  layer->setLinetypeObjectId(db.continuousLinetype());
  return addRecord(db, &AcDbDatabase::getLayerTable, layer, name);
}

// Opens the dictionary itself for writing, so the caller must not hold it open. The object is
// closed too, and further changes go through the returned id.
AcDbObjectId addDictionaryEntry(AcDbObjectId dictId, const char* key, AcDbObject* obj) {
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(dict->setAt(key, obj, id), Acad::eOk);
  obj->close();
  dict->close();
  return id;
}

// Layout and block refer to each other, which takes two passes. The block is added first so that
// the layout can point to it; once the layout has its own id, the block is opened again to point
// back. The block's id is handed out through the last parameter.
AcDbObjectId addLayout(AcDbDatabase& db, const char* name, int tab, AcDbObjectId& block) {
  auto* btr = new AcDbBlockTableRecord();
  block = addRecord(db, &AcDbDatabase::getBlockTable, btr, "*Paper_Space0");
  auto* layout = new AcDbLayout();
  layout->setLayoutName(name);
  layout->setTabOrder(tab);
  layout->setBlockTableRecordId(block);
  AcDbObjectId id = addDictionaryEntry(db.layoutDictionaryId(), name, layout);
  AcDbBlockTableRecord* open = nullptr;
  EXPECT_EQ(acdbOpenObject(open, block, AcDb::kForWrite), Acad::eOk);
  open->setLayoutId(id);
  open->close();
  return id;
}

// The first four values place the frame on the paper, while the view centre in the model is the
// same (500, 300) for all. The viewport is not yet in a database, so the caller appends it.
AcDbViewport* viewport(double cx, double cy, double w, double h, double scale) {
  auto* vp = new AcDbViewport();
  vp->setCenterPoint({cx, cy, 0});
  vp->setWidth(w);
  vp->setHeight(h);
  vp->setViewCenter({500, 300});
  vp->setCustomScale(scale);
  return vp;
}

}  // namespace

// The order of the sections matters, since many objects store the ids of earlier ones: moving one
// up could leave it with a null id, because looking up a missing key in a map creates an empty
// entry instead of failing.
SampleDrawing buildSampleDrawing() {
  SampleDrawing s;
  s.db = std::make_unique<AcDbDatabase>();
  AcDbDatabase& db = *s.db;
  auto& ids = s.ids;

  // The escapes spell the umlauts as UTF-8 bytes, so the layer names test text outside ASCII.
  ids["layer.gelaende"] = addLayer(db, "Gel\xC3\xA4nde", 3);
  ids["layer.wege"] = addLayer(db, "Wege", 1);
  ids["layer.baeume"] = addLayer(db, "B\xC3\xA4ume", 94);
  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setComments("Dashed __ __ __");
  dashed->setNumDashes(2);
  // A positive length is drawn and a negative one is a gap, so the pattern repeats after 5.0 + 2.5
  // = 7.5 units.
  dashed->setDashLengthAt(0, 5.0);
  dashed->setDashLengthAt(1, -2.5);
  dashed->setPatternLength(7.5);
  ids["ltype.dashed"] = addRecord(db, &AcDbDatabase::getLinetypeTable, dashed, "DASHED");
  auto* style = new AcDbTextStyleTableRecord();
  style->setFileName("arial.ttf");
  ids["style"] = addRecord(db, &AcDbDatabase::getTextStyleTable, style, "Beschriftung");
  // Extended data names its application, so the names used further down are registered first.
  registerApp(db, "DTM0001");
  registerApp(db, "OVAX_KEEP_POS_ST");
  registerApp(db, "MixedCase_App");

  // A block with attribute definitions, and an anonymous one.
  auto* baum = new AcDbBlockTableRecord();
  // The origin is the point that lands on a reference's insertion point. The circle below has its
  // centre there too, so a reference at (50, 50) shows it around (50, 50).
  baum->setOrigin({1, 1, 0});
  ids["block.baum"] = addRecord(db, &AcDbDatabase::getBlockTable, baum, "BAUM");
  appendEntity(db, new AcDbCircle({1, 1, 0}, {0, 0, 1}, 2.0), ids["block.baum"]);
  // The tags "height" and "name" return on the attributes of the block reference further down,
  // which is how an attribute is matched to its definition.
  auto* attHeight = new AcDbAttributeDefinition({1, 4, 0}, "0.00", "height", "Height");
  attHeight->setHeight(1.0);
  ids["attdef.height"] = appendEntity(db, attHeight, ids["block.baum"]);
  auto* attName = new AcDbAttributeDefinition({1, -2, 0}, "", "name", "Name");
  attName->setHeight(1.0);
  appendEntity(db, attName, ids["block.baum"]);
  auto* anon = new AcDbBlockTableRecord();
  anon->ovSetFlags70(1);
  // An anonymous block has no fixed name, so the database supplies the next free one with the *U
  // prefix and tests find the block by its id.
  ids["block.anonymous"] = addRecord(db, &AcDbDatabase::getBlockTable, anon,
                                     db.ovNextAnonymousName("*U", db.blockTableId()).c_str());
  appendEntity(db, new AcDbLine({0, 0, 0}, {1, 0, 0}), ids["block.anonymous"]);

  // Model space: one of each entity class.
  auto* line = new AcDbLine({0, 0, 0}, {10, 5, 0});
  line->setLayer(ids["layer.wege"]);
  line->setLinetype(ids["ltype.dashed"]);
  line->setColorIndex(5);
  ids["line"] = appendEntity(db, line);
  auto* circle = new AcDbCircle({20, 20, 0}, {0, 0, 1}, 5.0);
  circle->setLayer(ids["layer.baeume"]);
  // An RGB colour, in contrast to the line above, which has a colour index.
  AcCmColor trueColour;
  trueColour.setRGB(10, 200, 30);
  circle->setColor(trueColour);
  ids["circle"] = appendEntity(db, circle);
  ids["arc"] = appendEntity(db, new AcDbArc({0, 0, 0}, 10.0, 0.0, 1.5707963267948966));
  ids["ellipse"] = appendEntity(db, new AcDbEllipse({5, 5, 0}, {0, 0, 1}, {4, 0, 0}, 0.5));
  ids["spline.fit"] =
      appendEntity(db, new AcDbSpline(AcGePoint3dArray{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}}));
  auto* nurbs = new AcDbSpline();
  // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The control legs meet at a right
  // angle and the middle weight is about cos(45°), so the curve is close to a quarter circle, a
  // shape that is lost if the weights are dropped.
  nurbs->setNurbsData(2, true, false, false, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1},
                      {1, 0.7071, 1});
  ids["spline.nurbs"] = appendEntity(db, nurbs);
  auto* text = new AcDbText({3, 4, 0}, "Weg 1", ids["style"], 2.5, 0.5);
  // Text that is not left-aligned is placed by its alignment point, so that point is set along
  // with the mode.
  text->setHorizontalMode(AcDb::kTextCenter);
  text->setAlignmentPoint({3, 4, 0});
  ids["text"] = appendEntity(db, text);
  auto* mtext = new AcDbMText();
  mtext->setLocation({0, 50, 0});
  // At 300 characters the contents exceed the 250 that DXF puts in one piece of an MTEXT, so
  // writing them out has to split them.
  mtext->setContents(std::string(300, 'x').c_str());
  mtext->setWidth(40);
  ids["mtext"] = appendEntity(db, mtext);
  ids["point"] = appendEntity(db, new AcDbPoint({7, 8, 9}));
  auto* lw = new AcDbPolyline();
  lw->addVertexAt(0, {0, 0}, 0.0);
  // A bulge belongs to the segment that starts at its vertex and is the tangent of a quarter of
  // the arc's angle: tan(180° / 4) = 1.
  lw->addVertexAt(1, {10, 0}, 1.0);  // a half circle to (10, 10)
  lw->addVertexAt(2, {10, 10}, 0.0);
  lw->addVertexAt(3, {0, 10}, 0.0);
  lw->setClosed(true);
  lw->setElevation(2.0);
  ids["lwpolyline"] = appendEntity(db, lw);
  auto* p2 =
      new AcDb2dPolyline(AcDb::k2dSimplePoly, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, 1.0, false, 0, 0, nullptr);
  p2->setLayer(ids["layer.gelaende"]);
  ids["polyline2d"] = appendEntity(db, p2);
  ids["polyline3d"] =
      appendEntity(db, new AcDb3dPolyline(AcDb::k3dSimplePoly, {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, true));
  auto* pface = new AcDbPolyFaceMesh();
  for (const AcGePoint3d& p :
       {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 1)})
    pface->appendVertex(new AcDbPolyFaceMeshVertex(p));
  // Faces name their vertices by number, counted from 1 in the order appended. The minus sign
  // hides the edge that runs from vertex 3 back to vertex 1, and the final 0 means there is no
  // fourth corner.
  pface->appendFaceRecord(new AcDbFaceRecord(1, 2, -3, 0));
  pface->appendFaceRecord(new AcDbFaceRecord(1, 3, 4, 0));
  ids["pface"] = appendEntity(db, pface);
  ids["pmesh"] = appendEntity(
      db, new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}));
  ids["face"] = appendEntity(db, new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, true, false, true, true));
  // The last two corners run in the same direction as the first two, not around the outline, so
  // these points fill a square and not a bow tie.
  ids["solid"] = appendEntity(db, new AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}));
  ids["trace"] = appendEntity(db, new AcDbTrace({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}));
  auto* ray = new AcDbRay();
  ray->setBasePoint({1, 1, 0});
  ray->setUnitDir({0, 1, 0});
  ids["ray"] = appendEntity(db, ray);
  auto* xline = new AcDbXline();
  xline->setBasePoint({0, 0, 0});
  xline->setUnitDir({1, 1, 0});
  ids["xline"] = appendEntity(db, xline);
  ids["region"] = appendEntity(db, new AcDbRegion());
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  // The loop takes its boundary from the polyline through its id, so the polyline has to be in the
  // drawing already. The second hatch carries its own vertices instead.
  hatch->appendLoop(AcDbHatch::kExternal, AcDbObjectIdArray{ids["lwpolyline"]});
  hatch->evaluateHatch();
  ids["hatch"] = appendEntity(db, hatch);
  auto* hatch2 = new AcDbHatch();
  hatch2->setPattern(AcDbHatch::kPreDefined, "ANSI31");
  hatch2->setPatternScale(2.0);
  hatch2->setPatternAngle(0.25);
  // The bulge of 0.5 curves the edge from (4, 0) to (4, 4) into an arc of about 106 degrees, four
  // times the arctangent of 0.5, so the loop mixes straight and curved edges.
  hatch2->appendLoop(AcDbHatch::kExternal, std::vector<AcGePoint2d>{{0, 0}, {4, 0}, {4, 4}}, {0.0, 0.5, 0.0});
  ids["hatch.pattern"] = appendEntity(db, hatch2);

  // An image: definition in the named-object dictionary, a reactor, the entity.
  AcDbObjectId imageDict;
  ovNamedDictionary(&db, "ACAD_IMAGE_DICT", imageDict, true);
  auto* def = new AcDbRasterImageDef();
  def->setSourceFileName("luftbild.png");
  // The pixel size is set directly, so the sample does not depend on an image file being present.
  def->ovSetSize(640, 480);
  ids["imagedef"] = addDictionaryEntry(imageDict, "luftbild", def);
  auto* image = new AcDbRasterImage();
  image->setImageDefId(ids["imagedef"]);
  // The two vectors keep the picture's proportions: 64 to 48 is the same ratio as 640 to 480
  // pixels.
  image->setOrientation({100, 100, 0}, {64, 0, 0}, {0, 48, 0});
  ids["image"] = appendEntity(db, image);

  // A block reference with its attributes.
  auto* ref = new AcDbBlockReference({50, 50, 0}, ids["block.baum"]);
  ref->setScaleFactors(AcGeScale3d(2.0));
  ref->setRotation(0.5);
  auto* att = new AcDbAttribute({0, 0, 0}, "12.50", "height");
  att->setHeight(1.0);
  // Attributes are attached while the reference is still outside the database, so they enter it
  // together with their owner.
  ref->appendAttribute(att);
  auto* att2 = new AcDbAttribute({0, 0, 0}, "P12a", "name");
  att2->setHeight(1.0);
  ref->appendAttribute(att2);
  ids["insert"] = appendEntity(db, ref);

  // Extended data of several applications on the line.
  setXData(ids["line"], {Tag::string(1001, "DTM0001"), Tag::int32(1071, 17),
                         Tag::string(1000,
                                     "Fl\xC3\xA4"
                                     "che A"),
                         Tag::real(1040, 2.5), Tag::string(1001, "MixedCase_App"), Tag::string(1002, "{"),
                         Tag::handle(1005, ids["circle"].handle().value()), Tag::point(1011, {1, 2, 3}),
                         Tag::string(1002, "}")});
  setXData(ids["text"], {Tag::string(1001, "OVAX_KEEP_POS_ST"), Tag::string(1000, "TRUE")});

  // An extension dictionary with an Xrecord on the line.
  {
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenObject(obj, ids["line"], AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(obj->createExtensionDictionary(), Acad::eOk);
    // The dictionary's id is read while the line is still open; the Xrecord is then added through
    // that id once the line is closed.
    ids["line.xdict"] = obj->extensionDictionary();
    obj->close();
    auto* xr = new AcDbXrecord();
    xr->ovSetData({Tag::string(1, "on the line"), Tag::int16(70, 1)});
    ids["line.xrecord"] = addDictionaryEntry(ids["line.xdict"], "NOTE", xr);
  }

  // Settings in the named-object dictionary.
  auto* settings = new AcDbDictionary();
  // The dictionary has to be in the database before the section can be added, because entries are
  // added by its id.
  ids["settings"] = addDictionaryEntry(db.namedObjectsDictionaryId(), "OVAX_SETTINGS", settings);
  auto* section = new AcDbXrecord();
  // Names and values alternate: KEY holds 2.5, P a point, N the integer 3 and L a reference to the
  // line, so several value types pass through one record.
  section->ovSetData({Tag::string(1, "KEY"), Tag::real(40, 2.5), Tag::string(1, "P"),
                      Tag::point(10, {1, 2, 3}), Tag::string(1, "N"), Tag::int16(70, 3), Tag::string(1, "L"),
                      Tag::ref(330, ids["line"])});
  ids["xrecord"] = addDictionaryEntry(ids["settings"], "SECTION", section);

  // Groups: a named selectable one and an anonymous one.
  auto* group = new AcDbGroup("Bäume am Weg", true);
  ids["group"] = addDictionaryEntry(db.groupDictionaryId(), "BAEUME", group);
  {
    AcDbGroup* g = nullptr;
    EXPECT_EQ(acdbOpenObject(g, ids["group"], AcDb::kForWrite), Acad::eOk);
    // Members are added after the group has entered the database, through a second open, since
    // adding it closed it.
    g->append(AcDbObjectIdArray{ids["circle"], ids["insert"]});
    g->close();
  }
  auto* anonGroup = new AcDbGroup("", false);
  ids["group.anonymous"] = addDictionaryEntry(db.groupDictionaryId(), "*", anonGroup);
  {
    AcDbGroup* g = nullptr;
    EXPECT_EQ(acdbOpenObject(g, ids["group.anonymous"], AcDb::kForWrite), Acad::eOk);
    // The line is this group's only member, so the anonymous group shares none with the named one.
    g->append(ids["line"]);
    g->close();
  }

  // Draw order: the line above the circle.
  {
    AcDbSortentsTable* sort = nullptr;
    EXPECT_EQ(ovGetSortentsTable(db.modelSpaceId(), sort, AcDb::kForWrite), Acad::eOk);
    // The circle was appended after the line and would be drawn over it, so this order differs
    // from the order of creation and a lost table would show.
    sort->moveAbove(AcDbObjectIdArray{ids["line"]}, ids["circle"]);
    ids["sortents"] = sort->objectId();
    sort->close();
  }

  // Two layouts with viewports.
  AcDbDictionary* layouts = nullptr;
  EXPECT_EQ(db.getLayoutDictionary(layouts, AcDb::kForRead), Acad::eOk);
  // The new database already has this layout, so only its id is looked up. The dictionary is
  // closed again before addLayout opens it for writing.
  layouts->getAt("Layout1", ids["layout1"]);
  layouts->close();
  ids["viewport1"] = appendEntity(db, viewport(210, 148, 420, 297, 1.0), db.paperSpaceId());
  // At scale 0.5 this 150 by 100 frame shows 300 by 200 units of the model.
  ids["viewport2"] = appendEntity(db, viewport(100, 100, 150, 100, 0.5), db.paperSpaceId());
  AcDbObjectId block2;
  ids["layout2"] = addLayout(db, "Layout2", 2, block2);
  ids["paperspace2"] = block2;
  ids["viewport3"] = appendEntity(db, viewport(210, 148, 420, 297, 1.0), block2);
  ids["paper.text"] =
      appendEntity(db, new AcDbText({10, 10, 0}, "Plan", AcDbObjectId(), 5.0), db.paperSpaceId());
  // An object left open by a step above would make a later open in some test fail far from the
  // cause, so the builder checks here that no stub has a writer or readers left.
  for (const auto& stub : db.ovStubs())
    EXPECT_TRUE(!stub->writer && stub->readers == 0)
        << "left open: " << AcDbHandle(stub->handle).text() << " "
        << (stub->object ? stub->object->isA()->name() : "");
  return s;
}

}  // namespace ov::db::test

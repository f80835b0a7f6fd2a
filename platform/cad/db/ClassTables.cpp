// The registry of every class's group-code table, built once on first use
// (so no static initialisation order matters).
#include "platform/cad/db/FieldTable.h"

#include <string>
#include <unordered_map>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/RasterImage.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/Spline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/db/Viewport.h"

namespace ov::db {

namespace {

// The vector owned keeps the tables alive; the raw pointers in all and the two maps point into
// those heap objects, so they stay valid while the vector itself grows. Nothing is added once the
// constructor has run.
struct Registry {
  std::vector<std::unique_ptr<ClassTable>> owned;
  std::vector<const ClassTable*> all;
  std::unordered_map<const AcRxClass*, const ClassTable*> byClass;
  // The first table that makes objects of a DXF name (entity lists and files
  // name the type of every object).
  std::unordered_map<std::string, const ClassTable*> byDxfName;

  // Makes the table for T, enters it in the lookups and hands it back, so that the constructor can
  // pass it on as the parent of later tables.
  template <class T>
  const ClassTable* add(const char* dxfName, const ClassTable* parent) {
    owned.push_back(makeTable<T>(dxfName, parent));
    const ClassTable* t = owned.back().get();
    all.push_back(t);
    byClass[t->rxClass] = t;
    // emplace leaves an existing key alone, so of several classes with one DXF name the first that
    // has a factory stays. Tables with an empty name or no factory can still be found by class.
    if (!t->dxfName.empty() && t->factory) byDxfName.emplace(t->dxfName, t);
    return t;
  }

  // The order of the calls carries meaning: a parent has to be added before its children, which
  // take its pointer, and the same order decides which class wins a shared DXF name and how
  // allTables() lists them.
  Registry() {
    const ClassTable* object = add<AcDbObject>("", nullptr);
    const ClassTable* entity = add<AcDbEntity>("", object);
    add<AcDbLine>("LINE", entity);
    add<AcDbRay>("RAY", entity);
    add<AcDbXline>("XLINE", entity);
    const ClassTable* circle = add<AcDbCircle>("CIRCLE", entity);
    add<AcDbArc>("ARC", circle);
    add<AcDbEllipse>("ELLIPSE", entity);
    add<AcDbSpline>("SPLINE", entity);
    add<AcDbPolyline>("LWPOLYLINE", entity);
    // The four POLYLINE classes each get their own entry by class, while the name alone cannot
    // tell them apart; tableForDxfName chooses among them by the flags in the body. The VERTEX
    // classes below work the same way.
    add<AcDb2dPolyline>("POLYLINE", entity);
    add<AcDb3dPolyline>("POLYLINE", entity);
    add<AcDbPolyFaceMesh>("POLYLINE", entity);
    add<AcDbPolygonMesh>("POLYLINE", entity);
    const ClassTable* vertex = add<AcDbVertex>("", entity);
    add<AcDb2dVertex>("VERTEX", vertex);
    add<AcDb3dPolylineVertex>("VERTEX", vertex);
    add<AcDbPolyFaceMeshVertex>("VERTEX", vertex);
    add<AcDbFaceRecord>("VERTEX", vertex);
    add<AcDbPolygonMeshVertex>("VERTEX", vertex);
    add<AcDbSequenceEnd>("SEQEND", entity);
    add<AcDbText>("TEXT", entity);
    add<AcDbAttributeDefinition>("ATTDEF", entity);
    add<AcDbAttribute>("ATTRIB", entity);
    add<AcDbMText>("MTEXT", entity);
    add<AcDbBlockReference>("INSERT", entity);
    add<AcDbPoint>("POINT", entity);
    add<AcDbFace>("3DFACE", entity);
    const ClassTable* trace = add<AcDbTrace>("TRACE", entity);
    add<AcDbSolid>("SOLID", trace);
    add<AcDbRegion>("REGION", entity);
    add<AcDb3dSolid>("3DSOLID", entity);
    add<AcDbHatch>("HATCH", entity);
    add<AcDbViewport>("VIEWPORT", entity);
    add<AcDbRasterImage>("IMAGE", entity);
    add<AcDbBlockBegin>("BLOCK", entity);
    add<AcDbBlockEnd>("ENDBLK", entity);

    const ClassTable* record = add<AcDbSymbolTableRecord>("", object);
    add<AcDbBlockTableRecord>("BLOCK_RECORD", record);
    add<AcDbLayerTableRecord>("LAYER", record);
    add<AcDbTextStyleTableRecord>("STYLE", record);
    add<AcDbLinetypeTableRecord>("LTYPE", record);
    add<AcDbRegAppTableRecord>("APPID", record);
    add<AcDbUCSTableRecord>("UCS", record);
    add<AcDbViewTableRecord>("VIEW", record);
    add<AcDbViewportTableRecord>("VPORT", record);
    add<AcDbDimStyleTableRecord>("DIMSTYLE", record);
    // Every symbol table class shares the name TABLE, and the name in the body's code 2 tells
    // which one is meant.
    const ClassTable* table = add<AcDbSymbolTable>("TABLE", object);
    add<AcDbBlockTable>("TABLE", table);
    add<AcDbLayerTable>("TABLE", table);
    add<AcDbTextStyleTable>("TABLE", table);
    add<AcDbLinetypeTable>("TABLE", table);
    add<AcDbRegAppTable>("TABLE", table);
    add<AcDbUCSTable>("TABLE", table);
    add<AcDbViewTable>("TABLE", table);
    add<AcDbViewportTable>("TABLE", table);
    add<AcDbDimStyleTable>("TABLE", table);

    add<AcDbDictionary>("DICTIONARY", object);
    add<AcDbXrecord>("XRECORD", object);
    add<AcDbGroup>("GROUP", object);
    add<AcDbLayout>("LAYOUT", object);
    add<AcDbSortentsTable>("SORTENTSTABLE", object);
    add<AcDbRasterImageDef>("IMAGEDEF", object);
    add<AcDbRasterImageDefReactor>("IMAGEDEF_REACTOR", object);
    add<AcDbPlaceHolder>("ACDBPLACEHOLDER", object);
    add<AcDbRasterVariables>("RASTERVARIABLES", object);
  }
};

// A function-local static is built by the first call, and the language makes that construction
// thread-safe. Pointers taken from it hold until the program's statics are destroyed.
const Registry& tableRegistry() {
  static const Registry r;
  return r;
}

// The first integer tag with code 70 decides. Without one the result is 0, which the callers below
// turn into the plain 2D polyline or 2D vertex.
int flagsOf(const TagList& body) {
  for (const Tag& t : body)
    if (t.code == 70 && t.isInteger()) return static_cast<int>(t.n);
  return 0;
}

}  // namespace

const std::vector<const ClassTable*>& allTables() { return tableRegistry().all; }

// Climbs from the class through its parents, so a class with no table of its own gets that of its
// nearest registered ancestor. A null class, or a chain with no registered member, gives null.
const ClassTable* tableForClass(const AcRxClass* cls) {
  const auto& byClass = tableRegistry().byClass;
  for (; cls; cls = cls->myParent()) {
    auto it = byClass.find(cls);
    if (it != byClass.end()) return it->second;
  }
  return nullptr;
}

const ClassTable* tableFor(const AcDbObject& obj) { return tableForClass(obj.isA()); }

// These are the names for which tableForDxfName reads the body, so a caller has to have the
// object's tags at hand before asking for the table. The three names here and the branches there
// must stay in step.
bool dxfNameNeedsBody(std::string_view dxfName) {
  const std::string name = ov::utf8Upper(dxfName);
  return name == "POLYLINE" || name == "VERTEX" || name == "TABLE";
}

const ClassTable* tableForDxfName(std::string_view dxfName, const TagList& body) {
  const std::string name = ov::utf8Upper(dxfName);
  if (name == "POLYLINE") {
    const int flags = flagsOf(body);
    // The bits are tested in a fixed order and the first hit wins: 65 (64 + 1) gives the polyface
    // mesh, 17 the polygon mesh, 9 the 3D polyline, and 1 falls through to the 2D polyline.
    if (flags & 64) return tableForClass(AcDbPolyFaceMesh::desc());
    if (flags & 16) return tableForClass(AcDbPolygonMesh::desc());
    if (flags & 8) return tableForClass(AcDb3dPolyline::desc());
    return tableForClass(AcDb2dPolyline::desc());
  }
  if (name == "VERTEX") {
    const int flags = flagsOf(body);
    // The pair has to be tested before the single bits: 192 (128 + 64) is a polyface mesh vertex,
    // whereas 128 alone is a face record and 64 alone a polygon mesh vertex. Testing 128 first
    // would take every mesh vertex for a face record.
    if ((flags & 128) && (flags & 64)) return tableForClass(AcDbPolyFaceMeshVertex::desc());
    if (flags & 128) return tableForClass(AcDbFaceRecord::desc());
    if (flags & 64) return tableForClass(AcDbPolygonMeshVertex::desc());
    if (flags & 32) return tableForClass(AcDb3dPolylineVertex::desc());
    return tableForClass(AcDb2dVertex::desc());
  }
  if (name == "TABLE") {
    std::string kind;
    for (const Tag& t : body)
      if (t.code == 2 && t.kind == TagKind::String) kind = ov::utf8Upper(t.text);
    if (kind == "BLOCK_RECORD") return tableForClass(AcDbBlockTable::desc());
    if (kind == "LAYER") return tableForClass(AcDbLayerTable::desc());
    if (kind == "STYLE") return tableForClass(AcDbTextStyleTable::desc());
    if (kind == "LTYPE") return tableForClass(AcDbLinetypeTable::desc());
    if (kind == "APPID") return tableForClass(AcDbRegAppTable::desc());
    if (kind == "UCS") return tableForClass(AcDbUCSTable::desc());
    if (kind == "VIEW") return tableForClass(AcDbViewTable::desc());
    if (kind == "VPORT") return tableForClass(AcDbViewportTable::desc());
    if (kind == "DIMSTYLE") return tableForClass(AcDbDimStyleTable::desc());
    // An unknown kind, or a body without a code 2 string, ends here with null and does not go on
    // to the lookup by name below.
    return nullptr;
  }
  // The name was upper-cased above, so names given to add() must be in upper case to be found
  // here.
  const auto& byDxfName = tableRegistry().byDxfName;
  const auto it = byDxfName.find(name);
  return it == byDxfName.end() ? nullptr : it->second;
}

}  // namespace ov::db

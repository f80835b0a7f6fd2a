/*
 * Recognises entities that are followed by sub-entities, adjusts the flags of a vertex to suit its
 * header, and hands finished sub-entities to that header. The three functions hold no state and
 * choose their path by run-time casts. The flags have to be fitted while the vertex is still a
 * list of groups, before the sub-entity passed to the append step exists.
 */
#include "platform/cad/db/ComplexEntity.h"

#include <algorithm>

#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Text.h"

namespace ov::db {

namespace {

constexpr int kFaceRecord = 128;
constexpr int kPolyfaceVertex = 192;  // 128 | 64

}  // namespace

bool isComplexHeader(const AcDbEntity* entity, const TagList& body) {
  if (AcDb2dPolyline::cast(entity) || AcDb3dPolyline::cast(entity) || AcDbPolyFaceMesh::cast(entity) ||
      AcDbPolygonMesh::cast(entity))
    return true;
  if (!AcDbBlockReference::cast(entity)) return false;
  // Only an integer group 66 equal to 1 counts, so an insert with no such group, or with a 0,
  // stands alone.
  return std::any_of(body.begin(), body.end(),
                     [](const Tag& t) { return t.code == 66 && t.isInteger() && t.n == 1; });
}

void fitVertexFlags(const AcDbEntity* header, TagList& body) {
  const bool polyface = AcDbPolyFaceMesh::cast(header) != nullptr;
  int wanted = 0;
  if (AcDb3dPolyline::cast(header)) wanted = 32;
  if (AcDbPolygonMesh::cast(header)) wanted = 64;
  if (polyface) wanted = kPolyfaceVertex;
  // Vertices of a 2D polyline, and sub-entities of an insert, keep their groups untouched.
  if (!wanted) return;
  const auto flags =
      std::find_if(body.begin(), body.end(), [](const Tag& t) { return t.code == 70 && t.isInteger(); });
  if (flags == body.end()) {
    body.push_back(Tag::int16(70, wanted));
    return;
  }
  // The bits are added, so others survive: 1 under a 3D polyline becomes 33. Under a polyface mesh
  // 64 becomes 192, while 128 stays 128.
  if (!(flags->n & kFaceRecord)) flags->n |= wanted;
}

Acad::ErrorStatus appendSubEntity(AcDbEntity* header, AcDbEntity* sub) {
  if (auto* polyline = AcDb2dPolyline::cast(header)) {
    if (auto* v = AcDb2dVertex::cast(sub)) return polyline->appendVertex(v);
  } else if (auto* polyline3d = AcDb3dPolyline::cast(header)) {
    if (auto* v = AcDb3dPolylineVertex::cast(sub)) return polyline3d->appendVertex(v);
  } else if (auto* polyface = AcDbPolyFaceMesh::cast(header)) {
    if (auto* v = AcDbPolyFaceMeshVertex::cast(sub)) return polyface->appendVertex(v);
    if (auto* f = AcDbFaceRecord::cast(sub)) return polyface->appendFaceRecord(f);
  } else if (auto* mesh = AcDbPolygonMesh::cast(header)) {
    if (auto* v = AcDbPolygonMeshVertex::cast(sub)) return mesh->appendVertex(v);
  } else if (auto* insert = AcDbBlockReference::cast(header)) {
    if (auto* a = AcDbAttribute::cast(sub)) return insert->appendAttribute(a);
  }
  // Also reached when the header is known but the sub-entity fails its cast.
  return Acad::eWrongObjectType;
}

}  // namespace ov::db

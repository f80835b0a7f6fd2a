// Complex entities made the two ways a drawing gets them, through entity
// lists and read from a drawing file: the same header and VERTEX groups
// give the same vertex, and only an INSERT with (66 . 1) waits for
// attributes.
#include "platform/cad/db/ComplexEntity.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/tests/WorkingSample.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

using ov::ResBufPtr;
using Working = ov::test::WorkingSample;

// What the host gives for the first sub-entity of a complex entity: its
// group 70 and the subclass marker of its kind.
struct Vertex {
  int flags = -1;
  std::string kind;
  bool operator==(const Vertex&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Vertex& v) { return out << v.kind << " 70=" << v.flags; }

// The vertex after the header named, as its entity list shows it; no kind
// when the header has none.
Vertex vertexAfter(const ads_name header) {
  Vertex v;
  ads_name next;
  if (acdbEntNext(header, next) != RTNORM) return v;
  ResBufPtr list(acdbEntGet(next));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 70) v.flags = rb->resval.rint;
    if (rb->restype == 100) v.kind = rb->resval.rstring;  // the last marker names the kind
  }
  return v;
}

// The header's group 70 and the VERTEX's (none when negative) as entity
// lists and as DXF groups.
struct VertexCase {
  const char* why;
  int headerFlags;
  int vertexFlags;
  Vertex expected;
};

const VertexCase kCases[] = {
    {"2D polyline, no flags", 0, -1, {0, "AcDb2dVertex"}},
    {"3D polyline, no flags", 8, -1, {32, "AcDb3dPolylineVertex"}},
    {"3D polyline, flags 0", 8, 0, {32, "AcDb3dPolylineVertex"}},
    {"polygon mesh, flags 0", 16, 0, {64, "AcDbPolygonMeshVertex"}},
    {"polyface mesh, no flags", 64, -1, {192, "AcDbPolyFaceMeshVertex"}},
    {"polyface mesh, flags 0", 64, 0, {192, "AcDbPolyFaceMeshVertex"}},
    {"polyface mesh, flags 64", 64, 64, {192, "AcDbPolyFaceMeshVertex"}},
    {"polyface mesh, a face record", 64, 128, {128, "AcDbFaceRecord"}},
};

TEST(ComplexEntity, AVertexTakesItsKindFromItsHeaderInEntityListsAndFiles) {
  const double at[3] = {1, 2, 3};
  for (const VertexCase& c : kCases) {
    SCOPED_TRACE(c.why);
    // Through entity lists, into the sample drawing.
    {
      Working w;
      ResBufPtr header(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, c.headerFlags, 0));
      ResBufPtr vertex(c.vertexFlags < 0 ? acutBuildList(RTDXF0, "VERTEX", 10, at, 0)
                                         : acutBuildList(RTDXF0, "VERTEX", 10, at, 70, c.vertexFlags, 0));
      ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
      ASSERT_EQ(acdbEntMake(header.get()), RTNORM);
      ASSERT_EQ(acdbEntMake(vertex.get()), RTNORM);
      ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
      ads_name made;
      ASSERT_EQ(acdbEntLast(made), RTNORM);
      EXPECT_EQ(vertexAfter(made), c.expected) << "entity lists";
    }
    // Read from a drawing file.
    {
      std::string text = "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n 66\n1\n 70\n" +
                         std::to_string(c.headerFlags) + "\n  0\nVERTEX\n 10\n1\n 20\n2\n 30\n3\n";
      if (c.vertexFlags >= 0) text += " 70\n" + std::to_string(c.vertexFlags) + "\n";
      text += "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";
      AcDbDatabase db(false, true);
      ov::DxfReadReport report;
      ASSERT_TRUE(ov::readDxfText(text, db, report)) << report.error;
      Working::use(&db);
      ads_name first;
      ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
      EXPECT_EQ(vertexAfter(first), c.expected) << "file";
      Working::use(nullptr);
    }
  }
}

// An INSERT waits for its attributes only with (66 . 1), whichever way it
// comes: without it, an ATTRIB after it belongs to nothing.
TEST(ComplexEntity, OnlyAnInsertThatSaysSoHasAttributes) {
  EXPECT_FALSE(ov::db::isComplexHeader(nullptr, {}));
  const double zero[3] = {0, 0, 0};
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "with (66 . 1)" : "without 66");
    {
      Working w;
      ResBufPtr insert(follows ? acutBuildList(RTDXF0, "INSERT", 66, 1, 2, "BAUM", 10, zero, 0)
                               : acutBuildList(RTDXF0, "INSERT", 2, "BAUM", 10, zero, 0));
      ResBufPtr attrib(acutBuildList(RTDXF0, "ATTRIB", 10, zero, 40, 1.0, 1, "17", 2, "height", 0));
      ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
      EXPECT_EQ(acdbEntMake(attrib.get()), follows ? RTNORM : RTERROR) << "entity lists";
    }
    {
      const std::string text =
          std::string("  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nBAUM\n 70\n2\n") +
          " 10\n0\n 20\n0\n  0\nATTDEF\n 10\n0\n 20\n0\n 40\n1\n  1\n\n  2\nheight\n" +
          "  3\nH\n  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n" +
          (follows ? " 66\n1\n" : "") +
          "  2\nBAUM\n 10\n0\n 20\n0\n  0\nATTRIB\n 10\n0\n 20\n0\n 40\n1\n  1\n17\n" +
          "  2\nheight\n  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";
      AcDbDatabase db(false, true);
      ov::DxfReadReport report;
      ASSERT_TRUE(ov::readDxfText(text, db, report)) << report.error;
      Working::use(&db);
      ads_name ref, next;
      ASSERT_EQ(acdbEntNext(nullptr, ref), RTNORM);
      const bool attached = acdbEntNext(ref, next) == RTNORM && [&] {
        ResBufPtr list(acdbEntGet(next));
        for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
          if (rb->restype == 0) return std::string(rb->resval.rstring) == "ATTRIB";
        return false;
      }();
      EXPECT_EQ(attached, follows) << "file";
      bool strayNoted = false;
      for (const auto& n : report.notes.list())
        strayNoted |= n.text.find("without its POLYLINE or INSERT") != std::string::npos;
      EXPECT_EQ(strayNoted, !follows) << "file";
      Working::use(nullptr);
    }
  }
}

TEST(ComplexEntity, AWalkGoesOnAfterAnInsertWithoutAttributes) {
  Working w;
  const double zero[3] = {0, 0, 0}, one[3] = {1, 0, 0};
  ResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 2, "BAUM", 10, zero, 0));
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, zero, 11, one, 0));
  ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
  ads_name first;
  ASSERT_EQ(acdbEntLast(first), RTNORM);
  ASSERT_EQ(acdbEntMake(insert.get()), RTNORM);
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  std::string types;
  ads_name at = {first[0], first[1]};
  do {
    ResBufPtr list(acdbEntGet(at));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype == 0) types += std::string(rb->resval.rstring) + " ";
  } while (acdbEntNext(at, at) == RTNORM);
  EXPECT_EQ(types.substr(0, 19), "INSERT INSERT LINE ");  // then the sample's paper space
}

}  // namespace

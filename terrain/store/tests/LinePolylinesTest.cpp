// Lines as polylines in the drawing: a written line's entities and data, the
// parts a polyline is rebuilt from when a run of its segments goes (open and
// closed, the run through the closing segment, nothing left), and a vertex
// doubled.
#include "terrain/store/LinePolylines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain {
namespace {

class LinePolylinesTest : public test::SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    for (int i = 0; i < 5; ++i) {
      DtmPoint& p = points_.add();
      p.x = 10.0 * i;
      p.y = i % 2 ? 5.0 : 0.0;
      p.z = 100.0 + i;
      p.element_id = 11 + static_cast<std::uint32_t>(i);
    }
  }

  // A line through the points of the indexes, written on layer "L".
  DtmLine write(const std::vector<int>& at, bool closed) {
    DtmLine line;
    line.closed = closed;
    for (int i : at) {
      DtmLineVertex v;
      v.point = points_.points()[static_cast<std::size_t>(i)];
      line.vertices.push_back(v);
    }
    std::optional<DtmEntityName> name = write_line_polyline(line, "L", kBreakline, 42);
    EXPECT_TRUE(name);
    line.polyline_entity = name;
    return line;
  }

  // What the drawing holds of a polyline: its point ids, closed flag and
  // line data, as "ids|closed|id,kind".
  static std::string stored(const DtmEntityName& polyline) {
    ResBufPtr head = entget_dtm(polyline);
    if (!head) return "erased";
    std::string text;
    ads_name at;
    to_name(polyline, at);
    ads_name next;
    while (acdbEntNext(at, next) == RTNORM) {
      ResBufPtr list = entget_dtm(next);
      if (test::group_text(list.get(), 0) != "VERTEX") break;
      const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
      text += (text.empty() ? "" : ",") + std::to_string(id ? long_value(id) : 0);
      at[0] = next[0];
      at[1] = next[1];
    }
    const resbuf* data = dtm_items(head.get());
    text += (rb_find(70, head.get())->resval.rint & 1) ? "|closed|" : "|open|";
    text += std::to_string(long_value(data)) + "," + std::to_string(next_item(data)->resval.rint);
    return text;
  }

  // True when no POLYLINE of the drawing has that name any more.
  static bool erased(const DtmEntityName& name) {
    for (const ResBufPtr& list : test::entities_of("POLYLINE")) {
      const resbuf* self = rb_find(-1, list.get());
      if (self && from_name(self->resval.rlname) == name) return false;
    }
    return true;
  }

  DtmPointArray points_;
};

TEST_F(LinePolylinesTest, WritesTheLineWithItsDataAndNamesEveryVertex) {
  DtmLine line = write({0, 1, 2}, true);
  DtmLineVertex lost;  // no point: written at the origin with id 0
  line.vertices.push_back(lost);
  std::optional<DtmEntityName> name = write_line_polyline(line, "L", kBoundaryLine, 7);
  ASSERT_TRUE(name);
  EXPECT_EQ(stored(*name), "11,12,13,0|closed|7,5");
  ResBufPtr head = entget_dtm(*name);
  EXPECT_EQ(rb_find(62, head.get())->resval.rint, 5);
  EXPECT_EQ(rb_find(70, head.get())->resval.rint, 9);
  // Each vertex names its own VERTEX, at its point.
  for (std::size_t k = 0; k < line.vertices.size(); ++k) {
    ASSERT_TRUE(line.vertices[k].vertex_entity) << k;
    ResBufPtr v = entget_dtm(*line.vertices[k].vertex_entity);
    const DtmPoint* p = line.vertices[k].point;
    EXPECT_EQ(rb_find(10, v.get())->resval.rpoint[0], p ? p->x : 0.0) << k;
    EXPECT_EQ(rb_find(70, v.get())->resval.rint, 32);
    EXPECT_EQ(test::group_text(v.get(), 8), "L");
  }
}

TEST_F(LinePolylinesTest, RebuildsThePartsAroundTheRemovedRun) {
  struct Case {
    std::vector<int> line;
    bool closed;
    int a, b;  // vertex indexes
    int result;
    std::string first, second;
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, false, 1, 2, kRebuiltBefore | kRebuiltAfter, "11,12|open|42,2", "13,14|open|42,2"},
      {{0, 1, 2, 3}, false, 0, 1, kRebuiltAfter, "", "12,13,14|open|42,2"},
      {{0, 1, 2, 3}, false, 2, 3, kRebuiltBefore, "11,12,13|open|42,2", ""},
      {{0, 1, 2, 3, 4}, false, 1, 3, kRebuiltBefore | kRebuiltAfter, "11,12|open|42,2", "14,15|open|42,2"},
      // Nothing keeps two vertices: the line is gone, and says so.
      {{0, 1}, false, 0, 1, kPolylineErased, "", ""},
      {{0, 1, 2}, false, 0, 2, kPolylineErased, "", ""},
      // Closed: the part after runs on through the first vertex.
      {{0, 1, 2, 3}, true, 1, 2, kRebuiltBefore | kRebuiltAfter, "11,12|open|42,2", "13,14,11|open|42,2"},
      {{0, 1, 2, 3}, true, 0, 1, kRebuiltAfter, "", "12,13,14,11|open|42,2"},
      // A run through the closing segment leaves the stretch from b to a.
      {{0, 1, 2, 3}, true, 3, 0, kRebuiltBefore, "11,12,13,14|open|42,2", ""},
      {{0, 1, 2, 3}, true, 2, 1, kRebuiltBefore, "12,13|open|42,2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "a " << c.a << " b " << c.b << (c.closed ? " closed" : " open"));
    DtmLine line = write(c.line, c.closed);
    DtmEntityName polyline = *line.polyline_entity;
    const DtmEntityName old = polyline;
    DtmEntityName second;
    const int result = rebuild_polyline_without_segment(polyline, *line.vertices[c.a].vertex_entity,
                                                        *line.vertices[c.b].vertex_entity, second);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(erased(old));
    if (result & kRebuiltBefore)
      EXPECT_EQ(stored(polyline), c.first);
    else
      EXPECT_EQ(polyline, old);
    if (result & kRebuiltAfter)
      EXPECT_EQ(stored(second), c.second);
    else
      EXPECT_TRUE(second.none());
  }
}

TEST_F(LinePolylinesTest, ARebuildWithAForeignVertexChangesNothing) {
  DtmLine line = write({0, 1, 2}, false);
  DtmLine other = write({3, 4}, false);
  DtmEntityName polyline = *line.polyline_entity;
  DtmEntityName second;
  EXPECT_EQ(rebuild_polyline_without_segment(polyline, *line.vertices[0].vertex_entity,
                                             *other.vertices[0].vertex_entity, second),
            kRebuildNothing);
  EXPECT_EQ(polyline, *line.polyline_entity);
  EXPECT_EQ(stored(polyline), "11,12,13|open|42,2");
  // A vertex is no polyline.
  DtmEntityName vertex = *line.vertices[1].vertex_entity;
  EXPECT_EQ(rebuild_polyline_without_segment(vertex, *line.vertices[0].vertex_entity,
                                             *line.vertices[1].vertex_entity, second),
            kRebuildNothing);
}

TEST_F(LinePolylinesTest, DoublesAVertexAndNamesTheChosenCopy) {
  for (int which : {0, 1}) {
    DtmLine line = write({0, 1, 2}, true);
    DtmEntityName polyline = *line.polyline_entity;
    DtmEntityName vertex = *line.vertices[1].vertex_entity;
    ASSERT_EQ(duplicate_polyline_vertex(polyline, vertex, which), 1);
    EXPECT_TRUE(erased(*line.polyline_entity));
    EXPECT_EQ(stored(polyline), "11,12,12,13|closed|42,2");
    // The chosen copy: the second or third VERTEX after the polyline.
    ads_name at;
    to_name(polyline, at);
    ads_name next;
    for (int k = 0; k <= 1 + which; ++k) {
      ASSERT_EQ(acdbEntNext(at, next), RTNORM);
      at[0] = next[0];
      at[1] = next[1];
    }
    EXPECT_EQ(vertex, from_name(next)) << which;
  }
  DtmLine line = write({0, 1}, false);
  DtmLine other = write({2, 3}, false);
  DtmEntityName polyline = *line.polyline_entity;
  DtmEntityName vertex = *other.vertices[0].vertex_entity;
  EXPECT_EQ(duplicate_polyline_vertex(polyline, vertex, 0), 0);
  EXPECT_EQ(stored(polyline), "11,12|open|42,2");
}

}  // namespace
}  // namespace ov::terrain

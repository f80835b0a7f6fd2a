// relief-fcopy and relief-fverb on surfaces stored in a drawing, every
// choice from their dialogs: the copy as a surface of its own with the
// same ids, and a merge that replaces the base's points inside the cutting
// hull, continues its ids and releases a breakline that lost a point.
#include <gtest/gtest.h>

#include <map>

#include "platform/win/MessageBox.h"
#include "terrain/analysis/SurfaceCopy.h"
#include "terrain/analysis/SurfaceMerge.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/LinePolylines.h"

namespace ov::terrain {
namespace {

using test::group_text;

using test::plane;

class SurfaceCopyMergeTest : public test::EarthworksFixture {
 protected:
  struct Stored {
    double z;
    std::int32_t number;
    std::uint32_t id;
  };
  // The points of the surface as a reader of the saved drawing finds them,
  // by plan position.
  static std::map<std::pair<double, double>, Stored> points_of(const char* layer) {
    reopen();
    std::map<std::pair<double, double>, Stored> out;
    DtmSurface* s = find_surface_by_layer(layer);
    EXPECT_NE(s, nullptr) << layer;
    if (!s || !(load_surface_data(s, kLoadPoints) & kLoadPoints)) return out;
    for (const DtmPoint* p : s->points->points())
      out[{p->x, p->y}] = {p->z, p->integer_number(), p->element_id};
    return out;
  }
  static std::uint32_t counter_of(const char* layer) {
    DtmSurface* s = find_surface_by_layer(layer);
    return s ? surface_id(*s, 0) : 0;
  }
  // A breakline of the surface through the points at the plan positions.
  static void add_breakline(const char* layer, std::initializer_list<std::pair<double, double>> at,
                            std::uint32_t id) {
    DtmSurface* s = find_surface_by_layer(layer);
    ASSERT_TRUE(load_surface_data(s, kLoadPoints) & kLoadPoints);
    DtmLine line;
    line.kind = kBreakline;
    for (const auto& xy : at)
      for (DtmPoint* p : s->points->points())
        if (p->x == xy.first && p->y == xy.second) line.vertices.push_back({p, {}, 0, {}, {}});
    ASSERT_EQ(line.vertices.size(), at.size());
    ASSERT_TRUE(write_line_polyline(line, s->layer, kBreakline, id));
    surface_id(*s, id);
  }
  // The layers of the POLYLINEs that still carry surface data.
  static std::map<std::string, int> surface_polylines() {
    std::map<std::string, int> out;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) {
      const resbuf* name = rb_find(-1, e.get());
      ads_name ent = {name->resval.rlname[0], name->resval.rlname[1]};
      ResBufPtr with_data(ads_entgetx(ent, ResBufPtr(acutBuildList(RTSTR, "DTM0001", 0)).get()));
      const bool has = rb_find(-3, with_data.get()) != nullptr;
      out[group_text(e.get(), 8) + (has ? "" : " plain")]++;
    }
    return out;
  }
};

TEST_F(SurfaceCopyMergeTest, TheCopyIsASurfaceOfItsOwnWithTheSameIds) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  // The first OK finds the layer taken and stays open.
  driver_->set("1050", "HANG").click("OK").box(IDOK).set("1050", "KOPIE").set("1034", "Kopie").click("OK");
  EXPECT_EQ(cmd_copy_surface(), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Der Layer"));
  const auto source = points_of("HANG");
  const auto copy = points_of("KOPIE");
  ASSERT_EQ(source.size(), 16u);
  ASSERT_EQ(copy.size(), source.size());
  for (const auto& [at, p] : source) {
    ASSERT_TRUE(copy.count(at));
    EXPECT_EQ(copy.at(at).id, p.id);
    EXPECT_EQ(copy.at(at).number, p.number);
    EXPECT_EQ(copy.at(at).z, p.z);
  }
  EXPECT_EQ(find_surface_by_layer("KOPIE")->name, "Kopie");
  EXPECT_EQ(find_surface_by_layer("HANG")->name, "Hang");
  EXPECT_EQ(counter_of("KOPIE"), counter_of("HANG"));
  // The copy has its own TIN faces; the source keeps its own.
  int faces_hang = 0, faces_copy = 0;
  for (const ResBufPtr& f : test::entities_of("3DFACE")) {
    faces_hang += group_text(f.get(), 8) == "HANG";
    faces_copy += group_text(f.get(), 8) == "KOPIE";
  }
  EXPECT_GT(faces_hang, 0);
  EXPECT_EQ(faces_copy, faces_hang);
}

// A layer name the host would refuse is refused in the dialog, which stays
// open; cancelled there, the drawing is as it was. Copied without the
// dialog, nothing is written.
TEST_F(SurfaceCopyMergeTest, ACopyToALayerTheHostRefusesWritesNothing) {
  stored_surface("HANG", "Hang", 2, 20.0, plane);
  const int before = test::count_selected(nullptr);
  for (const char* layer : {"GEL*", "GEL;X", "GEL`X", " GEL"}) {
    SCOPED_TRACE(layer);
    reopen("HANG");
    driver_->set("1050", layer).click("OK").box(IDOK).click("Cancel");
    EXPECT_EQ(cmd_copy_surface(), 0);
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, ansi_to_wide("Kein gültiger Layername")));
    EXPECT_EQ(test::count_selected(nullptr), before);

    reopen("HANG");
    EXPECT_EQ(copy_surface_entities(find_surface_by_layer("HANG"), "Kopie", layer), 0);
    EXPECT_EQ(test::count_selected(nullptr), before);
    EXPECT_EQ(ResBufPtr(ads_tblsearch("LAYER", layer, 0)), nullptr);
  }
}

TEST_F(SurfaceCopyMergeTest, AMergeReplacesThePointsInsideTheCuttingHull) {
  // The base: 5 x 5 points every 10 at height 0, with a breakline through
  // the cutting hull's corner (10, 10) and one outside it.
  stored_surface("GRUND", "Grund", 4, 40.0, [](double, double) { return 0.0; });
  add_breakline("GRUND", {{0, 0}, {10, 10}, {20, 0}}, 26);
  add_breakline("GRUND", {{0, 40}, {20, 40}, {40, 40}}, 27);
  // The cutting surface: 3 x 3 points every 10 over [10, 30]^2 at height 5.
  stored_surface(
      "SCHNITT", "Schnitt", 2, 20.0, [](double, double) { return 5.0; }, true, 10.0);
  reopen("SCHNITT");
  // Both layers locked between commands, as the module keeps surface layers.
  struct Locking {
    Locking() { set_layer_locking(true); }
    ~Locking() { set_layer_locking(false); }
  } locking;
  lock_layer("GRUND");
  lock_layer("SCHNITT");
  driver_->select("1205", "Grund").click("OK").enter();
  EXPECT_EQ(cmd_merge_surfaces(), 0);
  EXPECT_TRUE(printed("\nNext-ID 2:27")) << output();
  EXPECT_EQ(find_surface_by_layer("SCHNITT"), nullptr);
  const auto merged = points_of("GRUND");
  ASSERT_EQ(merged.size(), 25u) << "16 base points outside, 9 taken over";
  std::uint32_t last = 0;
  for (const auto& [at, p] : merged) {
    const bool inside = at.first >= 10 && at.first <= 30 && at.second >= 10 && at.second <= 30;
    EXPECT_EQ(p.z, inside ? 5.0 : 0.0) << at.first << "," << at.second;
    if (inside) {
      EXPECT_GE(p.id, 28u);
      EXPECT_LE(p.id, 36u);
    }
    last = std::max(last, p.id);
  }
  EXPECT_EQ(last, 36u);
  // The new triangulation numbers its triangles after them.
  EXPECT_EQ(counter_of("GRUND"), 36u + 32u);
  const auto lines = surface_polylines();
  EXPECT_EQ(lines.count("GRUND plain"), 1u) << "the breakline that lost a point is a plain polyline";
  EXPECT_EQ(lines.at("GRUND plain"), 1);
  EXPECT_EQ(lines.at("GRUND"), 1);
}

}  // namespace
}  // namespace ov::terrain

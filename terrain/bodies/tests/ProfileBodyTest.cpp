// The profile body on a flat terrain: as 3D polylines with its slope hatch,
// cut into the terrain (its points under the body gone, the body's lines
// taken over, the TIN built again), as a new surface with the outline as
// its boundary (and nothing when that dialog is cancelled), the preview
// that writes nothing, and the checks that stop before anything is drawn.
#include "terrain/bodies/ProfileBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "terrain/bodies/tests/BodiesFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/profiles/core/tests/VertexLists.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;
using test::make_list;

using test::flat;

// Each test starts from the same flat terrain at height 100 and the same params_, and changes just
// the fields it is about. params_ holds bare pointers to the lists in axis_ and section_.
class ProfileBodyTest : public test::BodiesFixture {
 protected:
  void SetUp() override {
    BodiesFixture::SetUp();
    stored_surface("GELAENDE", "Gelände", 20, 100.0, flat);
    reopen("GELAENDE");
    terrain_ = find_surface_by_layer("GELAENDE");
    // A dam 1 to 3 above the terrain along y = 51, samples off the grid.
    axis_ = make_list({{2, 51, 100, 0}, {92, 51, 100, 0}});
    // Offset across the axis, then height above it: the edges lie 5 to either side at 101, the
    // crest 2 to either side at 103. Start and end share the one section, so the dam keeps its
    // shape along the axis.
    section_ = make_list({{-5, 1, 0, 0}, {-2, 3, 0, 0}, {2, 3, 0, 0}, {5, 1, 0, 0}});
    params_.axis = axis_.get();
    params_.start_section = section_.get();
    params_.end_section = section_.get();
    params_.terrain = terrain_;
    params_.axis_step = 10.0;
    // Fill slopes fall 1 in 2: from an edge 1 above the terrain the foot lies 2 further out, 7
    // from the axis, at y = 44 and 58. The dam stands above the terrain throughout, so these
    // angles shape it and not the cut ones.
    for (double* fill : {&params_.angles.start_left_fill, &params_.angles.end_left_fill,
                         &params_.angles.start_right_fill, &params_.angles.end_right_fill})
      *fill = -std::atan(0.5);
    for (double* cut : {&params_.angles.start_left_cut, &params_.angles.end_left_cut,
                        &params_.angles.start_right_cut, &params_.angles.end_right_cut})
      *cut = std::atan(1.0);
  }

  // The height of the surface's TIN, read again from the drawing, at (x, y).
  static double height_at(const char* layer, double x, double y) {
    // Opened again so that the stored TIN is measured. -1 stands for no hull as well as for no
    // triangle at the point; the terrain lies at 100, so it can't be mistaken for a height.
    reopen(layer);
    DtmSurface* surface = find_surface_by_layer(layer);
    load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
    if (!surface->hull) return -1.0;
    const DtmTriangle* t = find_triangle(*surface->hull, x, y);
    double z = -1.0;
    if (t) triangle_height(*t, x, y, z);
    return z;
  }
  // The flags must match exactly: 8 is an open 3D polyline, 9 a closed one (8 + 1), so the outline
  // and the longitudinal lines are counted apart.
  static int polylines_on(const char* layer, int flags) {
    int n = 0;
    for (const ResBufPtr& e : entities_of("POLYLINE"))
      if (group_text(e.get(), 8) == layer && rb_find(70, e.get())->resval.rint == flags) ++n;
    return n;
  }

  DtmSurface* terrain_ = nullptr;
  VertexList axis_;
  VertexList section_;
  ProfileBodyParams params_;
};

TEST_F(ProfileBodyTest, PolylinesWithTheirSlopeHatch) {
  params_.slope_hatch = true;
  build_profile_body(params_);
  EXPECT_EQ(polylines_on("0", 9), 1) << "the outline";
  EXPECT_EQ(polylines_on("0", 8), 4) << "the four longitudinal lines";
  EXPECT_TRUE(printed("\nZeichne Böschung..")) << output();
  int hatches = 0;
  // A hatch is an insert of an anonymous block, whose name starts with an asterisk; one for each
  // side of the dam is expected.
  for (const ResBufPtr& e : entities_of("INSERT")) hatches += group_text(e.get(), 2).rfind("*", 0) == 0;
  EXPECT_EQ(hatches, 2);
  // The outline runs over both foot lines: 7 off the axis, on the terrain.
  double min_y = 1e9, max_y = -1e9;
  for (const Point& p : all_vertices()) {
    // Beyond 6.9 from the axis only foot vertices are left, as the edges lie at 5; these must sit
    // on the terrain.
    if (std::fabs(p[1] - 51.0) > 6.9) {
      EXPECT_DOUBLE_EQ(p[2], 100.0);
    }
    min_y = std::min(min_y, p[1]);
    max_y = std::max(max_y, p[1]);
  }
  EXPECT_NEAR(min_y, 44.0, 1e-9);
  EXPECT_NEAR(max_y, 58.0, 1e-9);
  EXPECT_EQ(working_surfaces().current, terrain_);
}

TEST_F(ProfileBodyTest, CutIntoTheTerrain) {
  params_.output_mode = kBodyIntoTerrain;
  driver_->type("J");  // draw the new TIN
  build_profile_body(params_);
  EXPECT_TRUE(printed("\nSchneide in Fläche :Gelände auf Layer GELAENDE")) << output();
  EXPECT_EQ(params_.result_surface, terrain_);
  // Offset 0 gives 100 + 3. At y = 56 the offset is 5 and the height 100 + 1; at y = 57, one of
  // the two units down to the foot, half of that 1 is left.
  EXPECT_NEAR(height_at("GELAENDE", 47, 51), 103.0, 1e-9) << "on the crest";
  EXPECT_NEAR(height_at("GELAENDE", 47, 56), 101.0, 1e-9) << "on the left edge";
  EXPECT_NEAR(height_at("GELAENDE", 47, 57), 100.5, 1e-9) << "halfway down the left slope";
  EXPECT_NEAR(height_at("GELAENDE", 47, 20), 100.0, 1e-9) << "the terrain beside the dam";
  DtmSurface* surface = find_surface_by_layer("GELAENDE");
  load_surface_data(surface, kLoadPoints | kLoadLines);
  ASSERT_TRUE(surface->lines);
  EXPECT_EQ(surface->lines->lines.size(), 5u) << "the outline and the four longitudinal lines";
  // No survey point of the terrain is left under the body.
  for (const DtmPoint* p : surface->points->points())
    if (p->y > 44.5 && p->y < 57.5 && p->x > 2.5 && p->x < 91.5) {
      // The half unit of margin leaves out the foot line, which lies at 100 itself; further in, a
      // point still at 100 would be one of the terrain's.
      EXPECT_GT(p->z, 100.0) << p->x << " " << p->y;
    }
}

TEST_F(ProfileBodyTest, ANewSurfaceWithItsBoundary) {
  params_.output_mode = kBodyAsNewSurface;
  driver_->set("1028", "Damm").set("1046", "DAMM").click("OK").type("J");
  build_profile_body(params_);
  EXPECT_TRUE(printed("\nNeue Fläche :Damm auf Layer DAMM")) << output();
  EXPECT_EQ(working_surfaces().current, terrain_) << "the previous surface is current again";
  EXPECT_NEAR(height_at("DAMM", 47, 51), 103.0, 1e-9);
  DtmSurface* dam = find_surface_by_layer("DAMM");
  load_surface_data(dam, kLoadPoints | kLoadLines);
  ASSERT_TRUE(dam->lines);
  int boundaries = 0;
  for (const auto& line : dam->lines->lines) boundaries += line->kind == kBoundaryLine;
  EXPECT_EQ(boundaries, 1);
  // y = 20 is far outside the foot at 44, so height_at finds no triangle and returns its -1
  // unchanged, which allows the exact comparison.
  EXPECT_EQ(height_at("DAMM", 47, 20), -1.0) << "outside the body there is no surface";
}

TEST_F(ProfileBodyTest, CancelledNewSurfaceAndPreviewLeaveTheDrawing) {
  const std::size_t before = entities_of("*").size();
  params_.output_mode = kBodyAsNewSurface;
  driver_->click("Cancel");
  build_profile_body(params_);
  EXPECT_EQ(entities_of("*").size(), before);
  EXPECT_EQ(working_surfaces().current, terrain_);

  // The output mode still asks for a new surface, but the preview comes first: no dialog answer is
  // scripted here, just the key that ends it.
  params_.preview = true;
  driver_->type("x");
  build_profile_body(params_);
  EXPECT_TRUE(printed("\nWeiter mit beliebiger Taste"));
  EXPECT_EQ(entities_of("*").size(), before);
}

TEST_F(ProfileBodyTest, ChecksBeforeAnythingIsDrawn) {
  // Three points against the four of the start section, so they can't be joined point by point.
  // The field is set back before the next check, which leaves each refusal a single cause.
  VertexList three = make_list({{-5, 0, 0, 0}, {0, 2, 0, 0}, {5, 0, 0, 0}});
  params_.end_section = three.get();
  build_profile_body(params_);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert,
                                    test::u8s(u8"Querschnitte haben ungleiche Stützpunktzahl")));
  params_.end_section = section_.get();
  params_.axis_step = 0.0;
  build_profile_body(params_);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, test::u8s(u8"Segmentlänge zu kurz")));
  // A terrain without points stops the body, whatever surface is current.
  params_.axis_step = 10.0;
  DtmSurface* empty = new_surface("LEER", "Leer");
  params_.terrain = empty;
  build_profile_body(params_);
  EXPECT_TRUE(printed("\nKeine Punkt-Daten. Abbruch")) << output();
  EXPECT_TRUE(entities_of("POLYLINE").empty());
}

// With no terrain to run down to there are no foot lines: the outline takes the outer section
// points, 5 from the axis. Those two lines are part of it now, which leaves two open ones instead
// of four.
TEST_F(ProfileBodyTest, WithoutTerrainTheOutlineRunsAlongTheOuterEdges) {
  params_.terrain = nullptr;
  build_profile_body(params_);
  double min_y = 1e9, max_y = -1e9;
  for (const Point& p : all_vertices()) {
    min_y = std::min(min_y, p[1]);
    max_y = std::max(max_y, p[1]);
  }
  EXPECT_NEAR(min_y, 46.0, 1e-9);
  EXPECT_NEAR(max_y, 56.0, 1e-9);
  EXPECT_EQ(polylines_on("0", 9), 1);
  EXPECT_EQ(polylines_on("0", 8), 2) << "the two inner lines";
}

TEST_F(ProfileBodyTest, BreaklinesAcrossTheDamAreCutAtItsOutline) {
  // A breakline along x = 45 from y = 30 to 80 through the grid's points.
  load_surface_data(terrain_, kLoadPoints);
  DtmLine line;
  line.kind = kBreakline;
  line.element_id = surface_id(*terrain_, 0) + 1;
  for (const DtmPoint* p : terrain_->points->points())
    if (p->x == 45.0 && p->y >= 30.0 && p->y <= 80.0) {
      DtmLineVertex v;
      v.point = const_cast<DtmPoint*>(p);
      line.vertices.push_back(v);
    }
  std::sort(line.vertices.begin(), line.vertices.end(),
            [](const DtmLineVertex& a, const DtmLineVertex& b) { return a.point->y < b.point->y; });
  ASSERT_EQ(line.vertices.size(), 11u);
  ASSERT_TRUE(write_line(line, terrain_->layer));
  surface_id(*terrain_, line.element_id);
  reopen("GELAENDE");
  terrain_ = find_surface_by_layer("GELAENDE");
  params_.terrain = terrain_;
  params_.output_mode = kBodyIntoTerrain;
  driver_->type("J");
  build_profile_body(params_);
  // Cut where the foot lines cross it (y = 44 and 58): the piece between
  // lost its points under the dam and went.
  const std::string out = output();
  EXPECT_NE(out.find(" Segment herausgebrochen"), std::string::npos) << out;
  EXPECT_NE(out.find("\nBruchlinie im Damm entfernt"), std::string::npos) << out;
  reopen("GELAENDE");
  DtmSurface* surface = find_surface_by_layer("GELAENDE");
  load_surface_data(surface, kLoadPoints | kLoadLines);
  // First and last y of the lines that start and end on x = 45. The body's longitudinal lines run
  // from x = 2 to 92 and so drop out.
  std::vector<std::pair<double, double>> pieces;
  for (const auto& l : surface->lines->lines)
    if (l->vertices.front().point->x == 45.0 && l->vertices.back().point->x == 45.0)
      pieces.emplace_back(l->vertices.front().point->y, l->vertices.back().point->y);
  std::sort(pieces.begin(), pieces.end());
  // The pieces end at the last grid points outside the feet, 40 and 60, not at the cuts at 44 and
  // 58; the points at 45, 50 and 55 lay under the dam.
  EXPECT_EQ(pieces, (std::vector<std::pair<double, double>>{{30, 40}, {60, 80}}));
  EXPECT_EQ(surface->lines->lines.size(), 2u + 5u) << "the two pieces and the body's lines";
}

}  // namespace
}  // namespace ov::terrain

// relief-fschnitt on surfaces stored in a drawing, every choice from its
// dialog: the closed 3D ring round a hill cut by a level, the same plan
// line flat at 0, the checks that stop it, and the cut of two given
// surfaces without the dialog.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/analysis/SurfaceIntersection.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::group_text;

// Cuts a stored dome-shaped surface with a level one and checks the line that this leaves in the
// drawing. The tests run the command through a scripted dialog or call the cut directly, and
// polylines() then reads the result back from the drawing's entity records. The heights are chosen
// so that the cut closes on itself: 20 - 0.01 r² = 10 gives r = 31.6 about (50, 50), well inside
// the 100 x 100 square, whose edge midpoints lie at -5.
double hill(double x, double y) { return 20.0 - 0.01 * ((x - 50) * (x - 50) + (y - 50) * (y - 50)); }
double level(double, double) { return 10.0; }

class SurfaceIntersectionTest : public test::EarthworksFixture {
 protected:
  struct Polyline {
    int flags = 0;
    std::string layer;
    std::vector<std::array<double, 3>> vertices;
    std::vector<int> vertex_flags;
  };
  // Takes flags and layer from the POLYLINE record, then follows its entity name (group -1)
  // through the sub-entities up to SEQEND. Earlier lines stay in the result, so a second run's
  // line is expected behind the first one's.
  static std::vector<Polyline> polylines() {
    std::vector<Polyline> out;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) {
      Polyline line;
      line.flags = rb_find(70, e.get())->resval.rint;
      line.layer = group_text(e.get(), 8);
      const resbuf* name = rb_find(-1, e.get());
      ads_name ent = {name->resval.rlname[0], name->resval.rlname[1]};
      for (const ResBufPtr& v : entity_chain(ent, nullptr, "SEQEND")) {
        if (group_text(v.get(), 0) != "VERTEX") continue;
        const double* p = rb_find(10, v.get())->resval.rpoint;
        line.vertices.push_back({p[0], p[1], p[2]});
        line.vertex_flags.push_back(rb_find(70, v.get())->resval.rint);
      }
      out.push_back(std::move(line));
    }
    return out;
  }
  void hill_and_level() {
    stored_surface("HUEGEL", "Huegel", 12, 100.0, hill);
    stored_surface("EBENE", "Ebene", 2, 100.0, level);
    reopen("HUEGEL");
  }
};

TEST_F(SurfaceIntersectionTest, AHillCutByALevelGivesOneClosedRing) {
  hill_and_level();
  driver_->select("1221", "Huegel").select("1223", "Ebene").click("1225").click("OK");
  EXPECT_EQ(cmd_intersect_surfaces(), 0);
  EXPECT_TRUE(printed("\nVerschneide Huegel mit Ebene")) << output();
  auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].flags, 9) << "3D, closed";
  EXPECT_EQ(lines[0].layer, "0");
  ASSERT_GT(lines[0].vertices.size(), 8u);
  for (std::size_t k = 0; k < lines[0].vertices.size(); ++k) {
    const auto& v = lines[0].vertices[k];
    EXPECT_NEAR(v[2], 10.0, 1e-9);
    EXPECT_EQ(lines[0].vertex_flags[k], 32);
    // The index wraps, so the last vertex is also compared with the first: the closed flag already
    // supplies that side, and a repeated start point would give it zero length.
    const auto& next = lines[0].vertices[(k + 1) % lines[0].vertices.size()];
    EXPECT_GT(std::hypot(next[0] - v[0], next[1] - v[1]), 1e-9) << "no repeated vertex";
  }
  const auto spatial = lines[0].vertices;

  // The same plan line at 0 with the flat kind, which a new run starts with;
  // surface 2 picked in the drawing.
  driver_->select("1221", "Huegel").click("1209").entity(handle_on("3DFACE", "EBENE")).click("OK");
  cmd_intersect_surfaces();
  lines = polylines();
  ASSERT_EQ(lines.size(), 2u);
  // 129 is 1 for closed plus 128 for a linetype pattern that runs on across the vertices; without
  // the 8 it is a 2D polyline.
  EXPECT_EQ(lines[1].flags, 129);
  ASSERT_EQ(lines[1].vertices.size(), spatial.size());
  for (std::size_t k = 0; k < spatial.size(); ++k) {
    // Exact comparison holds because both runs cut the same surfaces in the same order; the kind
    // of line may change the height but not the plan position.
    EXPECT_EQ(lines[1].vertices[k][0], spatial[k][0]);
    EXPECT_EQ(lines[1].vertices[k][1], spatial[k][1]);
    EXPECT_EQ(lines[1].vertices[k][2], 0.0);
    EXPECT_EQ(lines[1].vertex_flags[k], 0);
  }
}

TEST_F(SurfaceIntersectionTest, ChecksStopBeforeAnythingIsDrawn) {
  stored_surface("PUNKTE", "Punkte", 2, 100.0, level, false);
  hill_and_level();
  struct Case {
    const char* first;
    const char* second;
    const char* alert;
  };
  // The three alerts differ in text, so one left in the transcript by an earlier case cannot
  // satisfy a later one.
  for (const Case& c : {Case{"Ebene", "Ebene", "Schnitt zwischen gleichen Flächen?.Abbruch."},
                        Case{"Punkte", "Ebene", "Erste gewählte Fläche: noch kein TIN vorhanden."},
                        Case{"Ebene", "Punkte", "Zweite gewählte Fläche: noch kein TIN vorhanden."}}) {
    driver_->select("1221", ansi_to_wide(c.first)).select("1223", ansi_to_wide(c.second)).click("OK");
    cmd_intersect_surfaces();
    EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, ansi_to_wide(c.alert))) << c.alert;
  }
  driver_->click("2");
  cmd_intersect_surfaces();
  // Covers the three refused runs and the cancelled one together.
  EXPECT_TRUE(polylines().empty());
}

// Without the dialog: the cut of two given surfaces, always in 3D.
TEST_F(SurfaceIntersectionTest, TwoGivenSurfacesAreCutWithoutTheDialog) {
  hill_and_level();
  intersect_surfaces(find_surface_by_name("Huegel"), find_surface_by_name("Ebene"));
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].flags, 9);
}

}  // namespace
}  // namespace ov::terrain

// relief-klotz, relief-fzoom and relief-wblock on a surface stored in a
// drawing: the skirt block, the view after the zoom, and the drawing file
// holding exactly the surface's entities while the drawing keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Documents.h"
#include "terrain/analysis/WholeSurfaceCommands.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"

namespace ov::terrain {
namespace {

using test::group_text;

// The plane rises along both axes, so on a grid that starts at the origin the lowest corner is (0,
// 0) with height 50, and the far corner (20, 20) stands at 50 + 2 + 4 = 56.
double tilted(double x, double y) { return 50.0 + 0.1 * x + 0.2 * y; }

class WholeSurfaceCommandsTest : public test::EarthworksFixture {};

TEST_F(WholeSurfaceCommandsTest, SkirtsHangFromTheHullToTheBaseInOneBlock) {
  stored_surface("HANG", "Hang", 2, 20.0, tilted);
  reopen("HANG");
  driver_->enter();  // the lowest hull height
  cmd_skirts();
  EXPECT_TRUE(printed("\nZmin:50")) << output();
  const auto inserts = test::entities_of("INSERT");
  std::vector<ResBufPtr> faces;
  // An anonymous block has a name that starts with "*", which tells the skirt block from named
  // inserts. If several match, the last one wins.
  for (const ResBufPtr& insert : inserts)
    if (group_text(insert.get(), 2).rfind("*", 0) == 0)
      faces = test::block_entities(group_text(insert.get(), 2));
  // Four sides of two cells each give 8 hull edges, with one face hanging from each.
  ASSERT_EQ(faces.size(), 8u) << "8 faces around a 2 x 2 grid";
  int made = 0;
  for (const ResBufPtr& face : faces) {
    // A skipped entity would leave its corners unchecked, so the count in made has to reach 8 as
    // well.
    if (group_text(face.get(), 0) != "3DFACE") continue;
    ++made;
    // The corners run round the face, so group 12 lies below 11 and group 13 below 10. That is why
    // foot2 is read before foot1.
    const double* top1 = rb_find(10, face.get())->resval.rpoint;
    const double* top2 = rb_find(11, face.get())->resval.rpoint;
    const double* foot2 = rb_find(12, face.get())->resval.rpoint;
    const double* foot1 = rb_find(13, face.get())->resval.rpoint;
    EXPECT_DOUBLE_EQ(top1[2], tilted(top1[0], top1[1]));
    EXPECT_DOUBLE_EQ(top2[2], tilted(top2[0], top2[1]));
    EXPECT_EQ(foot1[2], 50.0);
    EXPECT_EQ(foot2[2], 50.0);
    EXPECT_NEAR(std::hypot(foot1[0] - top1[0], foot1[1] - top1[1]), 0.1, 1e-12);
  }
  EXPECT_EQ(made, 8);

  driver_->type("10");
  cmd_skirts();
  EXPECT_TRUE(printed("\rStarthöhe:10.000000")) << output();
}

TEST_F(WholeSurfaceCommandsTest, ZoomShowsThePointsWithAMargin) {
  stored_surface("HANG", "Hang", 2, 20.0, tilted, false, 100.0);
  reopen("HANG");
  cmd_zoom_surface();
  resbuf centre{}, size{};
  ASSERT_EQ(acedGetVar("VIEWCTR", &centre), RTNORM);
  ASSERT_EQ(acedGetVar("VIEWSIZE", &size), RTNORM);
  EXPECT_NEAR(centre.resval.rpoint[0], 110.0, 1e-9);
  EXPECT_NEAR(centre.resval.rpoint[1], 110.0, 1e-9);
  // The points span 20 units from 100 to 120, and 24 is that span plus a fifth. The check is a
  // lower bound because the shape of the window may force a taller view.
  EXPECT_GE(size.resval.rreal, 24.0 - 1e-9);
}

TEST_F(WholeSurfaceCommandsTest, WblockWritesTheSurfaceAloneAndRestoresLockAndCurrentSurface) {
  stored_surface("A", "A", 2, 20.0, tilted);
  stored_surface("B", "B", 1, 20.0, tilted, true, 50.0);
  reopen("A");
  // Counted before the export, as the yardstick for both the drawing afterwards and the file
  // written.
  const int in_b = test::count_selected(ResBufPtr(acutBuildList(8, "B", 0)).get());
  set_layer_locking(true);
  lock_layer("B");
  const std::string file = home_ / "b.dwg";
  // A file of that name already exists and is no drawing, so opening it later succeeds only if the
  // command has replaced it.
  test::writeBytes(file, "old");
  driver_->dblclick("1071", "B").file(file);
  cmd_wblock_surface();
  EXPECT_EQ(working_surfaces().current, find_surface_by_layer("A")) << "the current surface comes back";
  // Bit 4 of the layer flags marks a locked layer.
  EXPECT_EQ(test::layer_flags("B") & 4, 4) << "the layer is locked again";
  EXPECT_EQ(test::count_selected(ResBufPtr(acutBuildList(8, "B", 0)).get()), in_b)
      << "the drawing keeps them";

  set_layer_locking(false);
  const int everything = test::count_selected(nullptr);

  ASSERT_NE(acDocManager->ovOpenDocument(file), nullptr);
  EXPECT_EQ(test::count_selected(ResBufPtr(acutBuildList(8, "B", 0)).get()), in_b);
  // The unfiltered count equals the filtered one only if nothing from another layer came along.
  EXPECT_EQ(test::count_selected(nullptr), in_b) << "of " << everything << " entities, B's alone";
}

// The drawing file of the surface on "K#" holds its entities and none of
// the surface on "K1", which the name read as a pattern would take too.
TEST_F(WholeSurfaceCommandsTest, WblockTakesTheLayerByItsNameNotAsAPattern) {
  // In the host's wildcard patterns # stands for one digit, so a filter on K# reaches K1.
  stored_surface("K#", "Raute", 1, 20.0, tilted);
  stored_surface("K1", "Eins", 2, 20.0, tilted, true, 50.0);
  reopen();
  int on_k = 0;
  for (const char* type : {"POINT", "3DFACE", "INSERT"})
    for (const ResBufPtr& e : test::entities_of(type)) on_k += group_text(e.get(), 8) == "K#";
  // The layer is compared as plain text above, since a selection filter would itself read K# as a
  // pattern.
  const std::string file = home_ / "k.dwg";
  driver_->dblclick("1071", "Raute").file(file);
  cmd_wblock_surface();

  ASSERT_NE(acDocManager->ovOpenDocument(file), nullptr);
  int written = 0, of_k1 = 0;
  for (const char* type : {"POINT", "3DFACE", "INSERT"})
    for (const ResBufPtr& e : test::entities_of(type)) {
      ++written;
      of_k1 += group_text(e.get(), 8) == "K1";
    }
  EXPECT_EQ(of_k1, 0);
  EXPECT_EQ(written, on_k);
  // The unfiltered count also catches entities of types the loop does not ask for.
  EXPECT_EQ(test::count_selected(nullptr), on_k);
}

TEST_F(WholeSurfaceCommandsTest, CancelledFileDialogWritesNothing) {
  stored_surface("A", "A", 1, 20.0, tilted);
  reopen("A");
  driver_->click("OK").cancelFile();
  cmd_wblock_surface();
  EXPECT_EQ(working_surfaces().current, find_surface_by_layer("A"));
  EXPECT_FALSE(transcript().contains(TranscriptKind::Call, "wblock"));
}

}  // namespace
}  // namespace ov::terrain

// A TIN stored in the drawing that no longer matches its points: survey
// points erased under it, and the fuzz harness over the stored form (the
// DTM0001 data of its faces cut, changed and swapped, faces and points
// erased), each followed by the location commands. A damaged TIN is read
// without the faces it cannot use and says so; no command crashes, and
// every height answered is the surface's own. The surfaces are planes, so
// any triangle of them gives the exact height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/db/Database.h"
#include "terrain/commands/LocationCommands.h"
#include "terrain/commands/PointCommands.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/relief/ReliefShell.h"
#include "terrain/relief/tests/StoredTinFixture.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain {
namespace {

using test::entities;
using test::erase;
using test::height_at;
using test::kGrid;
using test::kLayer;
using test::kSpacing;
using test::output;
using test::plane;
using test::point_near;
using test::regen;
using StoredTinTest = test::StoredTinFixture;

// Runs the location commands on the current surface over the grid and
// around it; every height answered must be the surface's own.
void locate_everywhere(ScriptedDriver& driver) {
  for (double x = -5; x <= 6 * kSpacing; x += 7.3) {
    for (double y = -5; y <= 6 * kSpacing; y += 6.1) {
      const double z = height_at(x, y);
      if (!std::isnan(z)) {
        EXPECT_NEAR(z, plane(x, y), 1e-6) << x << "," << y;
      }
    }
  }
  evaluateLisp("(relief-itpnorm '(25.0 25.0))");
  evaluateLisp("(relief-itpslope '(12.0 31.0))");
  driver.pick(25, 25).pick(3, 47).pick(60, 60).enter();
  cmd_label_interpolated_heights();
}

TEST_F(StoredTinTest, ASurveyPointErasedUnderTheTinLeavesAHoleThatIsReported) {
  add_grid_surface();
  const double centre = 2.5 * kSpacing;
  const struct {
    const char* what;
    double x, y;  // the point erased
  } cases[] = {{"inside", 2 * kSpacing, 2 * kSpacing}, {"on the hull", 0.0, 3 * kSpacing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    erase(point_near(c.x, c.y));
    regen();
    // The first call reads the TIN: the faces at the erased point are left
    // out, and the surface says its TIN is incomplete.
    EXPECT_NEAR(height_at(centre + 13, centre + 12), plane(centre + 13, centre + 12), 1e-9);
    const std::string read = output();
    EXPECT_NE(read.find(ansi_to_wide("unvollst\xE4ndig")), std::string::npos) << read;
    EXPECT_NE(read.find("Bezugspunkt"), std::string::npos) << read;
    // Where the erased point stood there is no triangle now.
    EXPECT_TRUE(std::isnan(height_at(c.x + 0.1, c.y + 0.1)));
    // Everywhere else each answer is the surface's height.
    locate_everywhere(*driver_);
  }

  // The TIN built again replaces the damaged faces: it reads whole.
  driver_->enter();
  cmd_triangulate();
  regen();
  EXPECT_NEAR(height_at(centre, centre), plane(centre, centre), 1e-9);
  EXPECT_EQ(output().find(ansi_to_wide("unvollst\xE4ndig")), std::string::npos) << output();
}

// ---- the fuzz harness ------------------------------------------------------------------

// One random change of the stored TIN: a point's or a face's entity
// erased, or the DTM0001 data of a face cut short, an item set to another
// value, two items swapped, a corner named twice, or a corner's position
// moved.
void damage_stored_tin(std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : static_cast<std::size_t>(rng() % n); };
  unlock_layer(kLayer);
  const std::size_t kind = pick(8);
  const std::vector<DtmEntityName> chosen = entities(kind == 0 ? "POINT" : "3DFACE");
  if (chosen.empty()) return;
  ads_name ent;
  to_name(chosen[pick(chosen.size())], ent);
  if (kind <= 1) {
    acdbEntDel(ent);
    return;
  }
  ResBufPtr list = entget_dtm(ent);
  std::vector<resbuf*> items;
  for (resbuf* item = dtm_items(list.get()); item; item = next_item(item)) items.push_back(item);
  if (items.empty()) return;
  resbuf* a = items[pick(items.size())];
  resbuf* b = items[pick(items.size())];
  switch (kind) {
    case 2: {  // cut short after a few items
      const std::size_t keep = pick(items.size());
      resbuf* before = list.get();
      while (before->rbnext != items[keep]) before = before->rbnext;
      before->rbnext = items.back()->rbnext;
      items.back()->rbnext = nullptr;
      acutRelRb(items[keep]);
      break;
    }
    case 3: {  // an item set to another value
      static const std::int32_t kValues[] = {0, 1, 7, 36, 37, 99, -1, 0x7fffffff};
      if (a->restype == 1071)
        a->resval.rlong =
            pick(2) ? kValues[pick(std::size(kValues))] : items[pick(items.size())]->resval.rlong;
      else
        a->resval.rint = static_cast<short>(rng());
      break;
    }
    case 4:  // two items swapped
    case 5:  // one item's value in another
      if (a->restype != b->restype) break;
      if (kind == 4) std::swap(a->resval, b->resval);
      if (kind == 5) a->resval = b->resval;
      break;
    default:  // a corner moved in the face itself
      if (resbuf* corner = const_cast<resbuf*>(rb_find(10 + static_cast<int>(pick(3)), list.get())))
        corner->resval.rpoint[pick(2)] += 5.0;
      break;
  }
  acdbEntMod(list.get());
}

// The number of damaged TINs the test goes through: OV_FUZZ_RUNS when set
// (a longer hunt), else a fixed corpus that runs in a few seconds.
int fuzz_runs() {
  const char* runs = std::getenv("OV_FUZZ_RUNS");
  return runs ? std::max(1, std::atoi(runs)) : 120;
}

TEST_F(StoredTinTest, DamagedStoredTinsAreReadWithoutTheirBadFacesAndNeverCrashTheCommands) {
  std::mt19937 rng(25);
  const int runs = fuzz_runs();
  int incomplete = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(run);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    ASSERT_NE(acDocManager->ovNewDocument(home_ / "Plan.dwg"), nullptr);
    relief_entry_point(AcRx::kLoadDwgMsg, nullptr);
    add_grid_surface(static_cast<unsigned>(run) + 1);
    for (std::size_t k = 0, n = 1 + rng() % 4; k < n; ++k) damage_stored_tin(rng);
    regen();
    locate_everywhere(*driver_);
    if (output().find(ansi_to_wide("unvollst\xE4ndig")) != std::string::npos) ++incomplete;
    // Built again on request, the TIN reads whole.
    driver_->enter();
    cmd_triangulate();
    regen();
    EXPECT_NEAR(height_at(25, 25), plane(25, 25), 1e-9);
    EXPECT_EQ(output().find(ansi_to_wide("unvollst\xE4ndig")), std::string::npos) << output();
    EXPECT_EQ(driver_->pending(), 0u);
  }
  // The corpus reaches the damage the reader must catch.
  EXPECT_GT(incomplete, runs / 3);
}

}  // namespace
}  // namespace ov::terrain

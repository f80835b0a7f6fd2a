// The profile plot as the anonymous block it draws: frame, bands, the
// profile line down to the lowest height at gaps, labels of main points,
// crossings, hull crossings and arc midpoints.
#include "terrain/profiles/ProfilePlot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/ads/SysVars.h"
#include "terrain/profiles/tests/ProfilesFixture.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;

class ProfilePlotTest : public test::ProfilesFixture {
 protected:
  // The entities of the block the last plot inserted, in order.
  static std::vector<ResBufPtr> plotted() {
    std::vector<ResBufPtr> inserts = entities_of("INSERT");
    if (inserts.empty()) return {};
    return test::block_entities(group_text(inserts.back().get(), 2));
  }
  static std::vector<std::string> texts(const std::vector<ResBufPtr>& entities) {
    std::vector<std::string> result;
    for (const ResBufPtr& e : entities)
      if (group_text(e.get(), 0) == "TEXT") result.push_back(group_text(e.get(), 1));
    return result;
  }
  static int count(const std::vector<ResBufPtr>& entities, const char* type) {
    int n = 0;
    for (const ResBufPtr& e : entities) n += group_text(e.get(), 0) == type;
    return n;
  }
};

// A profile of four vertices: a source vertex, a crossing, a gap marker
// and a hull exit, station in x and height in y.
ProfileList one_profile(DtmSurface* surface, DtmTriangle* on) {
  ProfileList list(1);
  list[0].surface = surface;
  StationVertex* tail = nullptr;
  const struct {
    double station, height;
    std::uint8_t kind;
    bool on_surface;
  } rows[] = {{0, 10, kSourceVertex, true},
              {4, 12, kEdgeCrossing, true},
              {6, 11, kHullExit, true},
              {6, 11, kGapMarker, true},
              {9, 3, kSourceVertex, false}};
  for (const auto& r : rows) {
    StationVertex* v = new_vertex();
    v->x = r.station, v->y = r.height, v->kind = r.kind, v->triangle = r.on_surface ? on : nullptr;
    if (tail)
      tail->next = v;
    else
      list[0].vertices.reset(v);
    tail = v;
  }
  return list;
}

TEST_F(ProfilePlotTest, AProfileIsDrawnAsOneAnonymousBlock) {
  DtmSurface* surface = add_plane_surface("Plan", "PLAN");
  DtmTriangle marker{};
  ProfileList list = one_profile(surface, &marker);
  resbuf precision;
  precision.restype = RTSHORT;
  precision.resval.rint = 3;  // "%7.3lf"
  ASSERT_EQ(acedSetVar("LUPREC", &precision), RTNORM);
  ProfilePlotSettings settings;
  ProfileExtents extents{0, 9, 10, 12};
  size_plot(settings, extents, 1);
  settings.insertion[0] = 50;
  plot_profiles(list, settings);
  const std::vector<ResBufPtr> block = plotted();
  ASSERT_FALSE(block.empty());
  // The frame and the separation, two bands.
  EXPECT_EQ(count(block, "POLYLINE"), 2);  // the frame, the profile line
  const std::vector<std::string> labels = texts(block);
  // Stations and heights of the four labelled vertices (not the one off
  // the surface), the surface name, the horizon.
  EXPECT_NE(std::find(labels.begin(), labels.end(), " 12.000"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "  4.000"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "  9.000"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Plan"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Horizont:    9.90"), labels.end());

  // Both label kinds off: no band lines; hull crossings are labelled even
  // with the kind mask empty, vertical lines end at 0.
  settings.distance_labels = settings.height_labels = false;
  settings.kind_mask = 0;
  settings.point_numbers = true;
  plot_profiles(list, settings);
  const std::vector<ResBufPtr> bare = plotted();
  std::vector<std::string> numbers = texts(bare);
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), "2"), numbers.end());  // the hull exit
  EXPECT_EQ(std::find(numbers.begin(), numbers.end(), "1"), numbers.end());  // the crossing
  for (const ResBufPtr& e : bare) {
    if (group_text(e.get(), 0) != "LINE") continue;
    const double* from = rb_find(10, e.get())->resval.rpoint;
    const double* to = rb_find(11, e.get())->resval.rpoint;
    if (from[0] == to[0] && from[0] != settings.total_width - settings.profile_width) {
      EXPECT_EQ(to[1], 0.0);
    }
    EXPECT_FALSE(from[1] == to[1] && from[0] == 0.0);  // no band line across
  }
}

}  // namespace
}  // namespace ov::terrain

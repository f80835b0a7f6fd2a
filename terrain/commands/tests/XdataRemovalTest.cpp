// Extended-data removal on a stored surface with points, a breakline and a
// TIN, beside a line carrying another application's data: relief-eedlösch
// strips only the chosen applications and keeps every entity;
// relief-sfeedlösch strips the surface's data by option, entity type by
// entity type, and erases the definition only with the last option.
#include "terrain/commands/XdataRemoval.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "terrain/commands/tests/PointCommandsFixture.h"

namespace ov::terrain {
namespace {

using test::entities_of;

class XdataRemovalTest : public test::PointCommandsFixture {
 protected:
  void make_drawing() {
    DtmSurface& surface = make_surface(true);
    load_surface_data(&surface, kLoadPoints);
    DtmLine line;
    line.kind = kBreakline;
    line.element_id = 8;
    for (std::size_t i : {1u, 5u, 3u}) {
      DtmLineVertex vertex;
      vertex.point = surface.points->slot(i);
      line.vertices.push_back(vertex);
    }
    ASSERT_TRUE(write_line(line, surface.layer));
    ads_regapp("FREMD");
    const double p[3] = {0, 0, 0};
    make(ResBufPtr(acutBuildList(RTDXF0, "LINE", 10, p, 11, p, -3, 1001, "FREMD", 1000, "x", 0)));
    open_surface();
  }

  // Entities of each type, and those of them that carry the application's data.
  static std::map<std::string, std::pair<int, int>> census(const char* app) {
    std::map<std::string, std::pair<int, int>> counts;
    for (const char* type : {"POINT", "POLYLINE", "VERTEX", "3DFACE", "INSERT", "LINE"}) {
      counts[type] = {0, 0};
      for (const auto& list : entities_of(type)) {
        ++counts[type].first;
        for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
          if (rb->restype == 1001 && std::string(rb->resval.rstring) == app) ++counts[type].second;
      }
    }
    return counts;
  }
};

TEST_F(XdataRemovalTest, ChosenApplicationsLoseTheirDataEverywhereAndEntitiesStay) {
  struct Case {
    const char* why;
    bool all;
    int dtm_left, other_left;
  } cases[] = {{"DTM0001 only", false, 0, 1}, {"everything", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    acDocManager->ovCloseAll();
    acDocManager->ovNewDocument(home_ / "Plan.dwg");
    DrawingContexts::instance().reset();
    make_drawing();
    const auto before = census(kDtmApp);
    if (c.all)
      driver_->click(std::to_string(RmvEEDdlg::kSelectAll)).click("OK");
    else
      driver_->select(std::to_string(RmvEEDdlg::kList), kDtmApp).click("OK");
    cmd_remove_xdata();
    const auto dtm = census(kDtmApp);
    const auto other = census("FREMD");
    int dtm_left = 0;
    for (const auto& [type, counts] : dtm) {
      EXPECT_EQ(counts.first, before.at(type).first) << type;  // every entity stays
      dtm_left += counts.second;
    }
    EXPECT_EQ(dtm_left, c.dtm_left);
    EXPECT_EQ(other.at("LINE").second, c.other_left);
    EXPECT_TRUE(printed("\nEntferne EED-Daten Applikation:DTM0001"));
    // The surface list named entities that lost their data: it was freed.
    EXPECT_TRUE(working_surfaces().surfaces.empty());
  }
}

TEST_F(XdataRemovalTest, SurfaceOptionsStripByEntityType) {
  struct Case {
    int option;
    // Entities that keep DTM0001 data, by type.
    int points, polylines, faces, inserts;
  } cases[] = {
      {0, 5, 1, 0, 1},
      {1, 5, 0, 0, 1},
      {2, 0, 0, 0, 1},
      {3, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    acDocManager->ovCloseAll();
    acDocManager->ovNewDocument(home_ / "Plan.dwg");
    DrawingContexts::instance().reset();
    make_drawing();
    const auto before = census(kDtmApp);
    driver_->set(std::to_string(CRemoveSfEED::kOptions[c.option]), "on").click("OK");
    cmd_remove_surface_xdata();
    const auto after = census(kDtmApp);
    EXPECT_EQ(after.at("POINT").second, c.points);
    EXPECT_EQ(after.at("POLYLINE").second, c.polylines);
    EXPECT_EQ(after.at("3DFACE").second, c.faces);
    EXPECT_EQ(after.at("INSERT").second, c.inserts);
    EXPECT_EQ(after.at("POINT").first, before.at("POINT").first);
    EXPECT_EQ(after.at("3DFACE").first, before.at("3DFACE").first);
    EXPECT_EQ(after.at("VERTEX").second, before.at("VERTEX").second);  // vertices are not polylines
    // With the definition gone the drawing has no surface left.
    EXPECT_EQ(working_surfaces().surfaces.size(), c.option == 3 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace ov::terrain

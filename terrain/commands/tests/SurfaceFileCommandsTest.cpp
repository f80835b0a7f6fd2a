// The surface file commands on a stored surface: relief-fdout writing the
// binary file or, by extension, the listing; relief-import drawing a second
// surface with the same points, lines and TIN, refusing a name or layer in
// use; a referenced surface read from its file when its points are asked for.
#include "terrain/commands/SurfaceFileCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "terrain/commands/SurfaceImportDialog.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/commands/tests/PointCommandsFixture.h"
#include "terrain/exchange/tests/FileSurface.h"
#include "terrain/store/SurfaceFiles.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using SurfaceFileCommandsTest = test::PointCommandsFixture;

// Faces as (id, the three corner point ids), by layer.
std::map<std::string, std::multiset<std::vector<int>>> faces_by_layer() {
  std::map<std::string, std::multiset<std::vector<int>>> faces;
  for (const auto& list : entities_of("3DFACE")) {
    test::DtmItems items = test::dtm_items_of(list.get());
    std::vector<int> corners;
    for (std::size_t i = 5; i < 8 && i < items.size(); ++i) corners.push_back(std::stoi(items[i].second));
    faces[test::group_text(list.get(), 8)].insert(corners);
  }
  return faces;
}

TEST_F(SurfaceFileCommandsTest, ExportThenImportGivesASecondSurfaceWithTheSamePointsAndTin) {
  make_surface(true);
  const std::string path = (home_ / "hang.rlf");
  driver_->file(path);
  cmd_write_surface_file();
  EXPECT_TRUE(printed("\n5 Punkte, 0 Linien , 2 Dreiecke geschrieben."));
  EXPECT_EQ(test::readBytes(path).substr(0, 8), "RLF3.000");

  driver_->click(std::to_string(CSfImportDlg::kBrowse))
      .file(path)
      .set(std::to_string(CSfImportDlg::kName), "Kopie")
      .set(std::to_string(CSfImportDlg::kLayer), "KOPIE")
      .click("OK");
  cmd_import_surface_file();
  EXPECT_TRUE(printed("\nPunkte: 5"));
  EXPECT_TRUE(printed("\nDreiecke:2"));

  save_and_reopen();
  free_surface_list();
  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 2u);
  DtmSurface* copy = find_surface_by_name("Kopie");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->layer, "KOPIE");
  // Same point numbers and ids on both layers.
  std::map<std::string, std::set<std::pair<int, std::string>>> points;
  for (const auto& list : entities_of("POINT")) {
    test::DtmItems items = test::dtm_items_of(list.get());
    points[test::group_text(list.get(), 8)].insert({std::stoi(items[0].second), items[1].second});
  }
  // A long number has no room in the file: it comes back as "-".
  points["GELAENDE"].erase({4, "ABCDEFGHI"});
  EXPECT_EQ(points["KOPIE"].erase({4, "-"}), 1u);
  EXPECT_EQ(points["KOPIE"], points["GELAENDE"]);
  EXPECT_EQ(points["KOPIE"].size(), 4u);
  // The same triangles by corners; their new ids lie above every imported id.
  const auto faces = faces_by_layer();
  EXPECT_EQ(faces.at("KOPIE"), faces.at("GELAENDE"));
  for (const auto& list : entities_of("3DFACE")) {
    if (test::group_text(list.get(), 8) != "KOPIE") continue;
    EXPECT_GT(std::stoi(test::dtm_items_of(list.get())[0].second), 5);
  }
  EXPECT_GE(surface_id(*copy, 0), 7u);
}

// The number of VERTEX entities of each 2D/3D polyline on the layer.
std::multiset<int> polyline_vertex_counts(const std::string& layer) {
  std::multiset<int> counts;
  for (const auto& list : entities_of("POLYLINE")) {
    if (test::group_text(list.get(), 8) != layer) continue;
    const resbuf* name = rb_find(-1, list.get());
    ads_name at;
    std::memcpy(at, name->resval.rlname, sizeof at);
    int vertices = 0;
    for (;;) {
      ads_name next;
      if (acdbEntNext(at, next) != RTNORM) break;
      std::memcpy(at, next, sizeof at);
      ResBufPtr sub(acdbEntGet(at));
      if (test::group_text(sub.get(), 0) != "VERTEX") break;
      ++vertices;
    }
    counts.insert(vertices);
  }
  return counts;
}

TEST_F(SurfaceFileCommandsTest, ImportedLinesLeaveOutVerticesWithoutAPoint) {
  // The boundary over four corners, the interpolation line over three points
  // and a vertex that names none.
  const std::string path = (home_ / "datei.rlf");
  test::writeBytes(path, test::file_bytes(*test::make_file_surface()));
  driver_->click(std::to_string(CSfImportDlg::kBrowse))
      .file(path)
      .set(std::to_string(CSfImportDlg::kName), "Datei")
      .set(std::to_string(CSfImportDlg::kLayer), "DATEI")
      .click("OK");
  cmd_import_surface_file();
  EXPECT_TRUE(printed("\nZeichne Linien"));
  EXPECT_EQ(polyline_vertex_counts("DATEI"), (std::multiset<int>{3, 4}));
  EXPECT_TRUE(entities_of("CIRCLE").empty());  // no line went to the error layer
}

TEST_F(SurfaceFileCommandsTest, ImportUnderANameOrLayerInUseIsRefusedAndChangesNothing) {
  make_surface(true);
  const std::string path = (home_ / "hang.rlf");
  driver_->file(path);
  cmd_write_surface_file();
  const std::size_t points_before = entities_of("POINT").size();
  // The file proposes the surface's own name and layer: refused, in any case.
  driver_->click(std::to_string(CSfImportDlg::kBrowse))
      .file(path)
      .click("OK")
      .set(std::to_string(CSfImportDlg::kLayer), "gelaende")
      .set(std::to_string(CSfImportDlg::kName), "Neu")
      .click("OK")
      .click("Cancel");
  cmd_import_surface_file();
  EXPECT_EQ(transcript().texts(TranscriptKind::Alert).size(), 2u);
  EXPECT_EQ(working_surfaces().surfaces.size(), 1u);
  EXPECT_EQ(entities_of("POINT").size(), points_before);
  EXPECT_EQ(entities_of("INSERT").size(), 1u);
}

// A file cut inside its points: the dialog reads its header, the import
// names the short section and makes nothing.
TEST_F(SurfaceFileCommandsTest, ACutFileImportsNothing) {
  const std::string path = (home_ / "kurz.rlf");
  const std::string whole = test::file_bytes(*test::make_file_surface());
  test::writeBytes(path, whole.substr(0, 1000 + 12 + 2 * 56 + 10));
  driver_->click(std::to_string(CSfImportDlg::kBrowse))
      .file(path)
      .set(std::to_string(CSfImportDlg::kName), "Kurz")
      .set(std::to_string(CSfImportDlg::kLayer), "KURZ")
      .click("OK");
  cmd_import_surface_file();
  EXPECT_TRUE(printed(test::u8s(u8"\nFehler in Dateiformat: Abschnitt Punkte beschädigt"))) << output();
  EXPECT_FALSE(printed("Kein Abschnitt"));
  save_and_reopen();
  free_surface_list();
  ensure_surfaces_read();
  EXPECT_TRUE(working_surfaces().surfaces.empty());
  EXPECT_TRUE(entities_of("INSERT").empty());
  ResBufPtr on_layer(acutBuildList(8, "KURZ", 0));
  EXPECT_EQ(test::count_selected(on_layer.get()), 0);
}

TEST_F(SurfaceFileCommandsTest, TextExtensionWritesTheListingWithLuprecDecimals) {
  make_surface(true);
  resbuf precision{};
  precision.restype = RTSHORT;
  precision.resval.rint = 3;
  ASSERT_EQ(ads_setvar("LUPREC", &precision), RTNORM);
  const std::string path = (home_ / "hang.TXT");
  driver_->file(path);
  cmd_write_surface_file();
  const std::string text = test::readBytes(path);
  EXPECT_EQ(text.rfind("SRF Urgelände\r\nPNT\r\n1001 ", 0), 0u);
  EXPECT_NE(text.find("1001 0.000 0.000 10.000 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("ENDTIN\r\nENDSRF "), std::string::npos);
}

// Over an existing file, a write that fails part-way (the disk full, here a
// file-size limit) says which file and why and leaves the old file whole,
// for the binary file and the listing alike.
TEST_F(SurfaceFileCommandsTest, AFailedOverwriteKeepsTheOldFile) {
  make_surface(true);
  for (const char* name : {"hang.rlf", "hang.txt"}) {
    const std::string path = (home_ / name);
    driver_->file(path);
    cmd_write_surface_file();
    const std::string whole = test::readBytes(path);
    ASSERT_GT(whole.size(), 150u) << name;
    transcript().clear();
    driver_->file(path).box(IDYES);
    {
      const ov::test::FileSizeLimit limit(100);
      cmd_write_surface_file();
    }
    EXPECT_TRUE(printed(path + ": the file-size limit was reached.")) << output();
    EXPECT_FALSE(printed("geschrieben.")) << output();
    EXPECT_EQ(test::readBytes(path), whole) << name;
  }
}

TEST_F(SurfaceFileCommandsTest, ReferencedSurfaceReadsItsFileWhenItsPointsAreAskedFor) {
  DtmSurface& surface = make_surface(true);
  const std::string path = (home_ / "ref.rlf");
  load_surface_data(&surface, kLoadPoints | kLoadTriangles | kLoadHull);
  ASSERT_TRUE(write_surface_file(surface, path.c_str()));
  DtmSurface* referenced = new_surface("REFERENZ", "Referenz");
  ASSERT_NE(referenced, nullptr);
  ASSERT_EQ(set_surface_file(*referenced, path.c_str()), 1);
  open_surface();
  DtmSurface* fresh = find_surface_by_name("Referenz");
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(fresh->file_reference);
  // Every part the file holds comes with it.
  EXPECT_EQ(load_surface_data(fresh, kLoadPoints | kLoadTriangles),
            static_cast<std::uint32_t>(kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull));
  EXPECT_EQ(fresh->points->count(), 5u);
  EXPECT_EQ(fresh->triangles->count(), 2u);
  EXPECT_TRUE(printed("\nDaten: (PTLB)"));

  // relief-tinzeig on the referenced surface, read afresh: the file is read
  // and its TIN shown (three edges a triangle).
  free_surface_list();
  ensure_surfaces_read();
  working_surfaces().current = find_surface_by_name("Referenz");
  transcript().clear();
  cmd_show_tin();
  EXPECT_TRUE(printed("\nDaten: (PTLB)"));
  EXPECT_EQ(transcript().texts(TranscriptKind::Graphics).size(), 6u) << transcript().dump();
}

}  // namespace
}  // namespace ov::terrain

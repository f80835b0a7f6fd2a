// The surface-file demonstration examples/surfacefile.scr run through the
// console host on a copy of the sample hillside: the surface written to a
// surface file, an import under the file's own name and layer refused, the
// import under a new name, the text listing, and a surface referencing the
// file whose TIN relief-tinzeig reads from it. The saved drawing holds a
// second surface with the same points, lines and TIN.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

// The DTM0001 integers (1071) of each entity of the type, by layer.
std::map<std::string, std::multiset<std::vector<long>>> ids_by_layer(const char* type) {
  std::map<std::string, std::multiset<std::vector<long>>> by_layer;
  for (const auto& list : test::entities_of(type)) {
    std::vector<long> ids;
    const resbuf* rb = list.get();
    while (rb && rb->restype != 1001) rb = rb->rbnext;
    for (rb = rb ? rb->rbnext : nullptr; rb && rb->restype != 1001; rb = rb->rbnext)
      if (rb->restype == 1071) ids.push_back(rb->resval.rlong);
    if (!ids.empty()) by_layer[test::group_text(list.get(), 8)].insert(ids);
  }
  return by_layer;
}

class SurfaceFileDemoTest : public test::SurfaceFixture {};

TEST_F(SurfaceFileDemoTest, ExportAndImportMakeASecondSurfaceWithTheSameData) {
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(test::sampleFile("hillside.dxf"), drawing);
  std::filesystem::create_directories(home_ / "out");
  const std::string result = home_ / "out/imported.dxf";
  const test::ProgramRun run = test::runProgram(
      "cd " + home_.path() + " && " + std::string(OVHOST_PATH) + " --home host --load relief --script " +
      test::sampleFile("surfacefile.scr") + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[Alert] Name Hang oder Layer GELAENDE bereits benutzt!"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(u8s(u8"Fläche  Name:Hang Kopie")), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Dreiecke geschrieben."), std::string::npos);
  EXPECT_EQ(test::readBytes(home_ / "out/hang.TXT").substr(0, 10), "SRF Hang\r\n");
  // The surface that references the file reads it for relief-tinzeig.
  EXPECT_NE(run.output.find("Lese Referenzierte Datei out/hang.rlf"), std::string::npos) << run.output;
  const std::size_t read = run.output.find("3956 Punkte, 6526 Dreiecke, 2 Bruchlinien");
  ASSERT_NE(read, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Daten: (PTLB)", read), std::string::npos) << run.output;

  acDocManager->ovCloseAll();
  DrawingContexts::instance().reset();
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  ensure_surfaces_read();
  ASSERT_EQ(working_surfaces().surfaces.size(), 3u);
  ASSERT_NE(find_surface_by_name("Hang Kopie"), nullptr);
  const DtmSurface* referenced = find_surface_by_name("Referenz");
  ASSERT_NE(referenced, nullptr);
  EXPECT_EQ(referenced->file_reference.value_or(""), "out/hang.rlf");

  // Points: id and number groups alike.
  const auto points = ids_by_layer("POINT");
  EXPECT_EQ(points.at("HANG_KOPIE"), points.at("GELAENDE"));
  // Faces: the same corner ids per triangle; the new ids lie above every
  // imported point and line id.
  long highest_imported = 0;
  for (const auto& ids : points.at("HANG_KOPIE")) highest_imported = std::max(highest_imported, ids[0]);
  std::map<std::string, std::multiset<std::vector<long>>> corners;
  for (const auto& [layer, faces] : ids_by_layer("3DFACE"))
    for (const auto& ids : faces) {
      corners[layer].insert({ids.begin() + 4, ids.end()});
      if (layer == "HANG_KOPIE") {
        EXPECT_GT(ids[0], highest_imported);
      }
    }
  ASSERT_FALSE(corners["GELAENDE"].empty());
  EXPECT_EQ(corners["HANG_KOPIE"], corners["GELAENDE"]);
  // Lines: the same polylines, by id and kind.
  const auto lines = ids_by_layer("POLYLINE");
  ASSERT_TRUE(lines.count("GELAENDE"));
  ASSERT_TRUE(lines.count("HANG_KOPIE")) << run.output;
  EXPECT_EQ(lines.at("HANG_KOPIE"), lines.at("GELAENDE"));
  EXPECT_NE(run.output.find("Zeichne Linien"), std::string::npos);
}

}  // namespace
}  // namespace ov::terrain

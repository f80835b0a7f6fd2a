// The REB export as a user runs it on a drawing just opened: the surface
// list, the file's line ends, and a disk that fills up while the file is
// written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/MessageBox.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/transfer/RebCommands.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

class RebCommandsTest : public test::SurfaceFixture {
 protected:
  // A surface of nine points in the drawing, then forgotten as when the
  // drawing has just been opened: nothing has read its surfaces yet.
  void SetUp() override {
    SurfaceFixture::SetUp();
    DtmSurface* surface = new_surface("GELAENDE", "Hang");
    ASSERT_NE(surface, nullptr);
    DtmPointArray points;
    std::uint32_t id = 0;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        DtmPoint& p = points.add();
        p.x = 10.0 * i;
        p.y = 10.0 * j;
        p.z = 100.0 + i + j;
        p.element_id = ++id;
        p.set_integer_number(static_cast<std::int32_t>(id));
      }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    free_surface_list();
    reb_ = home_ / "hang.reb";
  }
  // The export dialog: the first surface, one combined file.
  void export_first_surface() {
    driver_->select("1355", "#0").set("1486", "on").set("1475", reb_).click("OK");
    cmd_reb_export();
  }
  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return wide_to_ansi(all);
  }
  // The files of the scratch folder whose names start with the prefix.
  int files_named(const std::string& prefix) const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home_.path()))
      count += entry.path().filename().string().rfind(prefix, 0) == 0;
    return count;
  }
  std::string reb_;
};

TEST_F(RebCommandsTest, AFreshlyOpenedDrawingListsItsSurfacesAndTheFileHasCrLf) {
  export_first_surface();
  EXPECT_EQ(output().find("Keine Fläche gewählt"), std::string::npos) << output();
  EXPECT_NE(output().find("REB-Export abgeschlossen."), std::string::npos) << output();
  const std::string bytes = ov::test::readBytes(reb_);
  // Header, five lines of two points, end record: every line ends in CR LF.
  int lines = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    ++lines;
    ASSERT_GT(at, 0u);
    EXPECT_EQ(bytes[at - 1], '\r') << "line " << lines;
  }
  EXPECT_EQ(lines, 7);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "99\r\n");
}

TEST_F(RebCommandsTest, AFullDiskKeepsTheOldFileAndClaimsNoSuccess) {
  ov::test::writeBytes(reb_, "die alte Datei");
  {
    ov::test::FileSizeLimit full(100);
    export_first_surface();
  }
  EXPECT_EQ(ov::test::readBytes(reb_), "die alte Datei");
  EXPECT_EQ(output().find("REB-Export abgeschlossen."), std::string::npos) << output();
  // Said once, in the alert that names the cause.
  ASSERT_EQ(transcript().texts(TranscriptKind::Alert).size(), 1u);
  EXPECT_NE(transcript().texts(TranscriptKind::Alert)[0].find("kann nicht geschrieben werden"),
            std::string::npos);
  // Without an old file no file of 0 bytes is left behind either.
  std::remove(reb_.c_str());
  transcript().clear();
  {
    ov::test::FileSizeLimit full(0);
    export_first_surface();
  }
  EXPECT_FALSE(ansi_file_exists(reb_.c_str()));
  EXPECT_EQ(output().find("REB-Export abgeschlossen."), std::string::npos) << output();
}

// The three files of a separate export belong together: a disk that fills
// up after the small ones were written leaves all three old files, says
// once why and leaves no temporary file beside them.
TEST_F(RebCommandsTest, SeparateFilesAreReplacedAllOrNone) {
  const std::string d45 = home_ / "hang.d45", d49 = home_ / "hang.d49", d58 = home_ / "hang.d58";
  const auto export_separately = [&] {
    driver_->select("1355", "#0").set("1486", "off").set("1475", d45).set("1477", d49).set("1479", d58);
    driver_->click("OK");
    cmd_reb_export();
  };
  for (const std::string& path : {d45, d49, d58}) ov::test::writeBytes(path, "alt " + path);
  {
    // Enough for the header and end records of the empty line and triangle
    // files, not for the nine points.
    ov::test::FileSizeLimit full(100);
    export_separately();
  }
  for (const std::string& path : {d45, d49, d58}) EXPECT_EQ(ov::test::readBytes(path), "alt " + path);
  const std::vector<std::string> alerts = transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u) << output();
  EXPECT_NE(wide_to_ansi(alerts[0]).find("hang.d45 kann nicht geschrieben werden: the file-size limit"),
            std::string::npos)
      << wide_to_ansi(alerts[0]);
  EXPECT_EQ(wide_to_ansi(alerts[0]).find("nicht zum schreiben"), std::string::npos);
  EXPECT_EQ(output().find("REB-Export abgeschlossen."), std::string::npos) << output();
  EXPECT_EQ(files_named("hang."), 3);

  transcript().clear();
  export_separately();
  EXPECT_NE(output().find("REB-Export abgeschlossen."), std::string::npos) << output();
  EXPECT_EQ(ov::test::readBytes(d45).substr(0, 2), "00");
  for (const std::string& path : {d45, d49, d58}) {
    const std::string bytes = ov::test::readBytes(path);
    ASSERT_GE(bytes.size(), 4u) << path;
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "99\r\n") << path;
  }
  EXPECT_EQ(files_named("hang."), 3);
}

TEST_F(RebCommandsTest, ALayerPrefixTheHostRefusesIsRefusedBeforeAnythingIsRead) {
  export_first_surface();
  transcript().clear();
  // The prefix makes the layer "R;L1": the dialog says so and stays open.
  driver_->set("1475", reb_).set("1034", "Neu").set("1017", "R;L").click("OK").box(IDOK).click("Cancel");
  cmd_reb_import();
  EXPECT_EQ(driver_->pending(), 0u);
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::MessageBox, ansi_to_wide("Kein gültiger Layername: R;L1")));
  EXPECT_EQ(output().find("Der Import wurde abgeschlossen"), std::string::npos) << output();
  free_surface_list();
  ensure_surfaces_read();
  EXPECT_EQ(working_surfaces().surfaces.size(), 1u);
}

}  // namespace
}  // namespace ov::terrain

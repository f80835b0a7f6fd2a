// The REB exchange through the console host: the sample hillside's TIN out
// to one combined file and back as a surface with the same triangles
// (examples/relief/reb.scr), and files from an independent writer read
// into one surface per horizon. Judged by the saved drawings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"

namespace ov::terrain {
namespace {

class RebInOvhostTest : public test::SurfaceFixture {};

using Corner = std::array<long long, 3>;
using Face = std::set<Corner>;

// The faces of each layer as sets of their corners in millimetres.
std::map<std::string, std::multiset<Face>> faces_by_layer() {
  std::map<std::string, std::multiset<Face>> faces;
  for (const ResBufPtr& list : test::entities_of("3DFACE")) {
    Face face;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype >= 10 && rb->restype <= 13)
        face.insert({std::llround(rb->resval.rpoint[0] * 1000), std::llround(rb->resval.rpoint[1] * 1000),
                     std::llround(rb->resval.rpoint[2] * 1000)});
    faces[test::group_text(list.get(), 8)].insert(face);
  }
  return faces;
}

// The number of entities of the type on each layer, and their colours.
std::map<std::string, int> count_by_layer(const char* type, std::set<int>* colours = nullptr) {
  std::map<std::string, int> counts;
  for (const ResBufPtr& list : test::entities_of(type)) {
    ++counts[test::group_text(list.get(), 8)];
    if (colours)
      for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 62) colours->insert(rb->resval.rint);
  }
  return counts;
}

TEST_F(RebInOvhostTest, TheHillsideTinExportedAndImportedGivesTheSameTriangles) {
  const std::string result = home_ / "reb.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/reb.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("REB-Export abgeschlossen."), std::string::npos) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);
  // One combined file: a single header and a single end record, at its end.
  const std::string reb = test::readBytes(home_ / "Hang.reb");
  EXPECT_EQ(reb.compare(0, 20, "00                  "), 0);
  EXPECT_EQ(reb.find("\n00 "), std::string::npos);
  ASSERT_GT(reb.size(), 6u);
  EXPECT_EQ(reb.substr(reb.size() - 6), "\r\n99\r\n");
  EXPECT_EQ(reb.find("\n99\r\n"), reb.size() - 5);
  // CR LF line ends, as the module's other text files have them.
  for (std::size_t at = reb.find('\n'); at != std::string::npos; at = reb.find('\n', at + 1))
    ASSERT_EQ(reb[at - 1], '\r') << at;

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  const auto faces = faces_by_layer();
  ASSERT_TRUE(faces.count("GELAENDE") && faces.count("REBLAYER1"));
  EXPECT_GT(faces.at("GELAENDE").size(), 6000u);
  EXPECT_EQ(faces.at("REBLAYER1"), faces.at("GELAENDE"));
  std::set<int> colours;
  const auto lines = count_by_layer("POLYLINE", &colours);
  EXPECT_EQ(lines.at("REBLAYER1"), 2);
  EXPECT_EQ(count_by_layer("POINT").at("REBLAYER1"), count_by_layer("POINT").at("GELAENDE"));
}

TEST_F(RebInOvhostTest, FilesOfAnotherWriterGiveOneSurfacePerHorizon) {
  ASSERT_EQ(ov::test::runProgram("python3 " + ov::test::fixture("reb_writer.py") + " " + home_.path()).status,
            0);
  const std::string script = "relief-reb-import\n@click 1476\n@file " + (home_ / "p.d45") +
                             "\n@click 1478\n@file " + (home_ / "l.d49") + "\n@click 1480\n@file " +
                             (home_ / "t.d58") + "\n@set 1034 Import\n@set 1017 REB\n@click OK\n";
  ov::test::writeBytes(home_ / "import.scr", script);
  const std::string result = home_ / "import.dxf";
  const ov::test::ProgramRun run = ov::test::runProgram(
      std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
      (home_ / "import.scr") + " -o " + result + " " + (home_ / "new.dxf"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("5 Punkte, 4 Linien, 4 Dreiecke eingelesen"), std::string::npos) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  const auto faces = faces_by_layer();
  const std::multiset<Face> horizon1 = {
      {{0, 0, 1000}, {10000, 0, 2000}, {0, 10000, 3000}},
      {{10000, 0, 2000}, {0, 10000, 3000}, {10000, 10000, 4000}},
      {{10000, 10000, 4000}, {10000, 0, 2000}, {20000, 5000, 5500}},
  };
  EXPECT_EQ(faces.at("REB1"), horizon1);
  EXPECT_EQ(faces.at("REB2").size(), 1u);
  EXPECT_FALSE(faces.count("REB3"));
  std::set<int> colours;
  const auto lines = count_by_layer("POLYLINE", &colours);
  EXPECT_EQ(lines.at("REB1"), 3);
  EXPECT_EQ(lines.at("REB3"), 1);
  EXPECT_FALSE(lines.count("REB2"));
  EXPECT_EQ(colours, std::set<int>{2});
  const auto points = count_by_layer("POINT");
  for (const char* layer : {"REB1", "REB2", "REB3"}) EXPECT_EQ(points.at(layer), 5) << layer;
}

// The same file imported a second time: its surface's name is taken, which
// is said before anything is announced as made, and the drawing keeps the
// first import alone.
TEST_F(RebInOvhostTest, ASecondImportUnderATakenNameAnnouncesNothing) {
  std::string script = ov::test::readBytes(ov::test::sampleFile("relief/reb.scr"));
  for (std::size_t at = script.find("out/"); at != std::string::npos; at = script.find("out/", at))
    script.replace(at, 4, home_.path() + "/");
  script += "relief-reb-import\n@click 1476\n@file " + (home_ / "Hang.reb") + "\n@click OK\n";
  const std::string result = home_ / "twice.dxf";
  const test::ProgramRun run = test::run_on_hillside(home_, script, result);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t refused = run.output.find(ansi_to_wide("Flächenname REBIMPORT1 bereits vergeben"));
  ASSERT_NE(refused, std::string::npos) << run.output;
  const std::size_t first = run.output.find(ansi_to_wide("Erzeuge Fläche REBIMPORT1 auf Layer REBLAYER1"));
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(ansi_to_wide("Erzeuge Fläche REBIMPORT1"), first + 1), std::string::npos)
      << run.output;
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  EXPECT_EQ(faces_by_layer().at("REBLAYER1"), faces_by_layer().at("GELAENDE"));
}

// An export into three separate files on a disk too small for them, in a
// file system of its own: the old files stay, all three, and the one
// message says why; the drawing is saved elsewhere and reopens clean.
TEST_F(RebInOvhostTest, SeparateFilesOnAFullDiskKeepTheOldSet) {
  if (ov::test::runProgram("unshare -m true").status != 0) GTEST_SKIP() << "no mount namespace here";
  const std::string mnt = home_ / "mnt";
  std::filesystem::create_directories(mnt);
  const std::string script =
      "relief-tin\n@select 1071 #0\n@click OK\nJ\nrelief-reb-export\n@set 1355 #0\n"
      "@set 1486 off\n@set 1475 " +
      mnt + "/h.d45\n@set 1477 " + mnt + "/h.d49\n@set 1479 " + mnt + "/h.d58\n@click OK\n";
  ov::test::writeBytes(home_ / "script.scr", script);
  std::filesystem::copy_file(ov::test::sampleFile("hillside.dxf"), home_ / "hillside.dxf");
  const std::string result = home_ / "full.dxf";
  const std::string host = std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                           " --load relief --script " + (home_ / "script.scr") + " -o " + result + " " +
                           (home_ / "hillside.dxf");
  const ov::test::ProgramRun run = ov::test::runProgram(
      "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + mnt +
      " && for e in 45 49 58; do echo alt$e > " + mnt + "/h.d$e; done && " + host + "; echo STATUS=$?; cat " +
      mnt + "/h.d45 " + mnt + "/h.d49 " + mnt + "/h.d58; ls " + mnt + "'");
  EXPECT_NE(run.output.find("STATUS=0"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("alt45\nalt49\nalt58\nh.d45\nh.d49\nh.d58\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("kann nicht geschrieben werden: the disk is full"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("nicht zum schreiben"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("REB-Export abgeschlossen."), std::string::npos) << run.output;
  EXPECT_EQ(test::reopen_saved(home_, result).status, 0);
}

}  // namespace
}  // namespace ov::terrain

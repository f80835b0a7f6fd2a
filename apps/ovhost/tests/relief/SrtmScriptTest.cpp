// The SRTM import through the console host: a tile written by the sample's
// Python writer is opened zipped, a part selected with two clicks and drawn
// as a polygon mesh (examples/relief/srtm.scr); the mesh holds every sample
// of the part at its place and height. The user then moves, erases and
// brings the mesh back, and the saved drawing opens again. The plain tile's
// north-western corner, where the writer put its voids and the ends of the
// height band, is drawn with the voids filled and the band's ends kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

class SrtmInOvhostTest : public test::SurfaceFixture {
 protected:
  // Runs the sample script (its out/ made the scratch folder), followed by
  // the extra lines, on a new drawing.
  ov::test::ProgramRun run(const std::string& extra, const std::string& result) {
    return run_script(ov::test::readBytes(ov::test::sampleFile("relief/srtm.scr")) + extra, result);
  }
  ov::test::ProgramRun run_script(std::string script, const std::string& result) {
    const ov::test::ProgramRun writer = ov::test::runProgram(
        "/usr/bin/python3 " + ov::test::sampleFile("relief/srtm_tile.py") + " " + home_.path());
    EXPECT_EQ(writer.status, 0) << writer.output;
    for (std::size_t at = script.find("out/"); at != std::string::npos; at = script.find("out/", at))
      script.replace(at, 4, home_.path() + "/");
    const std::string file = home_ / "script.scr";
    ov::test::writeBytes(file, script);
    return ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                                " --load relief --script " + file + " -o " + result + " " +
                                (home_ / "neu.dxf"));
  }
};

TEST_F(SrtmInOvhostTest, APartOfAZippedTileBecomesAMeshOfItsSamples) {
  const std::string result = home_ / "srtm.dxf";
  const ov::test::ProgramRun run1 = run("", result);
  ASSERT_EQ(run1.status, 0) << run1.output;
  EXPECT_NE(run1.output.find("Zeichne Raster mit"), std::string::npos) << run1.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);
  const std::string check =
      ov::test::runProgram(
          "/usr/bin/python3 -c \"import ezdxf,sys\n"
          "d=ezdxf.readfile(sys.argv[1])\n"
          "for e in d.modelspace().query('POLYLINE'):\n"
          "  if not e.is_poly_face_mesh and e.is_polygon_mesh:\n"
          "    m,n=e.dxf.m_count,e.dxf.n_count\n"
          "    vs=[v.dxf.location for v in e.vertices]\n"
          "    bad=0\n"
          "    r0=round((vs[0].y-47)*1200); c0=round((vs[0].x-11)*1200)\n"
          "    for i,v in enumerate(vs):\n"
          "      r=r0+i//n; c=c0+i%n\n"
          "      if abs(v.x-(11+c/1200))>1e-9 or abs(v.y-(47+r/1200))>1e-9 or v.z!=100+r//2+c: bad+=1\n"
          "    print(m,n,len(vs),r0,c0,bad)\n\" " +
          result)
          .output;
  int m = 0, n = 0, count = 0, r0 = 0, c0 = 0, bad = -1;
  ASSERT_EQ(std::sscanf(check.c_str(), "%d %d %d %d %d %d", &m, &n, &count, &r0, &c0, &bad), 6) << check;
  EXPECT_GT(m, 5);
  EXPECT_GT(n, 5);
  EXPECT_EQ(count, m * n);
  EXPECT_EQ(bad, 0);
  // The clicks lie in the upper left of the preview: north-west of the centre.
  EXPECT_GT(r0, 600);
  EXPECT_LT(c0, 600);
}

TEST_F(SrtmInOvhostTest, TheMeshMovesErasesComesBackAndTheDrawingOpensAgain) {
  const std::string result = home_ / "srtm-edit.dxf";
  const ov::test::ProgramRun edited = run("MOVE\nL\n\n0,0\n1,2\nERASE\nL\n\nUNDO\n1\n", result);
  ASSERT_EQ(edited.status, 0) << edited.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);
  const std::string check =
      ov::test::runProgram(
          "/usr/bin/python3 -c \"import ezdxf,sys\n"
          "d=ezdxf.readfile(sys.argv[1])\n"
          "ms=[e for e in d.modelspace().query('POLYLINE') if e.is_polygon_mesh]\n"
          "v=ms[0].vertices[0].dxf.location if ms else None\n"
          "print(len(ms), round(v.x-11,6) if v else 0, round(v.y-47,6) if v else 0)\n\" " +
          result)
          .output;
  int meshCount = 0;
  double dx = 0, dy = 0;
  ASSERT_EQ(std::sscanf(check.c_str(), "%d %lf %lf", &meshCount, &dx, &dy), 3) << check;
  EXPECT_EQ(meshCount, 1);  // erased, and back with UNDO
  EXPECT_GT(dy, 2.0);       // moved by (1, 2) degrees-units before
  EXPECT_GT(dx, 1.0);
  std::string error;
  EXPECT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
}

TEST_F(SrtmInOvhostTest, ThePlainTilesCornerHoldsItsVoidsFilledAndTheBandsEndsKept) {
  const std::string result = home_ / "srtm-corner.dxf";
  const ov::test::ProgramRun corner = run_script(
      "relief-srtm-import\n@click 1222\n@file out/N47E011.hgt\n@mouse 1452 0,0\n@mouse 1452 5,3\n"
      "@set 1454 LAT-LONG\n@set 1465 on\n@click 1353\n@box OK\n@click OK\n",
      result);
  ASSERT_EQ(corner.status, 0) << corner.output;
  // The northern row in file order: a void first (0, nothing before it), 7,
  // three voids (7), -100 and 10000 kept, -101 and 10001 voids (10000).
  const std::string check =
      ov::test::runProgram(
          "/usr/bin/python3 -c \"import ezdxf,sys\n"
          "north=[0,7,7,7,7,-100,10000,10000,10000]\n"
          "d=ezdxf.readfile(sys.argv[1])\n"
          "for e in d.modelspace().query('POLYLINE'):\n"
          "  if e.is_polygon_mesh:\n"
          "    bad=0; rows=set(); cols=set()\n"
          "    for v in e.vertices:\n"
          "      p=v.dxf.location; r=round((p.y-47)*1200); c=round((p.x-11)*1200); rows.add(r); cols.add(c)\n"
          "      want=north[c] if r==1200 and c<len(north) else 100+r//2+c\n"
          "      if abs(p.x-(11+c/1200))>1e-9 or abs(p.y-(47+r/1200))>1e-9 or p.z!=want: bad+=1\n"
          "    print(len(rows),len(cols),max(rows),min(cols),bad)\n\" " +
          result)
          .output;
  int rows = 0, columns = 0, north = 0, west = -1, bad = -1;
  ASSERT_EQ(std::sscanf(check.c_str(), "%d %d %d %d %d", &rows, &columns, &north, &west, &bad), 5) << check;
  EXPECT_EQ(north, 1200) << "the northern row";
  EXPECT_EQ(west, 0) << "the western column";
  EXPECT_GT(columns, 9) << "past the written voids";
  EXPECT_GT(rows, 1);
  EXPECT_EQ(bad, 0) << check;
}

// Without a datum file (none comes with the module) the message names the
// folder where the user puts one: the folder of the loaded module's file.
TEST_F(SrtmInOvhostTest, AMissingDatumFileIsLookedForInAFolderTheMessageNames) {
  const std::string file = home_ / "rect.scr";
  ov::test::writeBytes(file, "relief-srtm-rect\n@box OK\n@click OK\n");
  const std::string result = home_ / "rect.dxf";
  const ov::test::ProgramRun run =
      ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                           " --load relief --script " + file + " -o " + result + " " + (home_ / "neu.dxf"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string lead = "Legen Sie die Datei datum.csv in den Ordner ";
  const std::size_t at = run.output.find(lead);
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::size_t start = at + lead.size();
  const std::string folder = run.output.substr(start, run.output.find(' ', start) - start);
  ASSERT_FALSE(folder.empty());
  bool module_there = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    module_there = module_there || entry.path().filename().string().find("relief") != std::string::npos;
  EXPECT_TRUE(module_there) << folder;
  EXPECT_EQ(
      ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " " + result).status,
      0);
}

}  // namespace
}  // namespace ov::terrain

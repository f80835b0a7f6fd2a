// The relief module's scripts run through the console host: the shipped
// demonstration and sample scripts, the command list, a failing command, the
// point and location commands on stored surfaces. Each run is judged by what
// the host printed and by the saved drawing the module reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "terrain/commands/tests/PointCommandsFixture.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/relief/tests/LocationFixture.h"
#include "terrain/relief/tests/StoredTinFixture.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

namespace fs = std::filesystem;
using ov::test::ProgramRun;
using ov::test::readBytes;
using ov::test::runProgram;
using ov::test::sampleFile;
using ov::test::writeBytes;
using test::u8s;

// Each test works in a scratch folder of its own that holds the host's home, the generated script
// and the drawing plan.dxf. A test first gets a script path, from script() or a shipped sample,
// and passes it to run(), which appends the drawing and returns exit status and output for the
// text checks.
class ReliefInOvhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("relief_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder name depends on the test name alone, so a second run meets the leftovers of the
    // first; they must go before the folder is made, or an old drawing would be opened in place of
    // a fresh one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The drawing goes last on the command line, behind the caller's options. The fixture never
  // creates plan.dxf itself, so the host starts without stored surfaces.
  ProgramRun run(const std::string& args) {
    return runProgram(std::string(OVHOST_PATH) + " --home " + (dir_ / "home").string() + " " + args + " " +
                      (dir_ / "plan.dxf").string());
  }
  // One file name serves every call, so a second call in the same test replaces the first script;
  // run the host before asking for another.
  std::string script(const std::string& text) {
    const fs::path file = dir_ / "script.scr";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // host process opens the file.
    std::ofstream(file) << text;
    return file.string();
  }
  fs::path dir_;
};

TEST_F(ReliefInOvhostTest, TheDemonstrationScriptRuns) {
  const ProgramRun r = run("--load relief --script " + sampleFile("relief/shell.scr"));
  EXPECT_EQ(r.status, 0) << r.output;
  // Each text is searched from the start of the output, so this list proves presence, not order.
  // The doubled backslashes stand for the host printing the value of (rlf) as a quoted string,
  // with its line breaks written as \n.
  for (const std::string& line :
       {std::string("RELIEF - Version 3.7"),
        std::string("Command: (rlf)\n\"\\n                   RELIEF 3.7  \\n\""),
        std::string("Command: relief-vrmlout\n[Dialog] open dialog 136 \"VRML-Ausgabe\" (CVrmlDlg)"),
        std::string("Command: (relief-getsflist)\nnil"), u8s(u8"Command: (relief-itp)\n"),
        u8s(u8"Keine Fläche aktiviert.nil"), std::string("Layersperre deaktivieren ? <J>/N;N")}) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n---\n" << r.output;
  }
}

TEST_F(ReliefInOvhostTest, AFailingCommandIsReportedAndTheScriptGoesOn) {
  const std::string renamed = (dir_ / "umbenannt.dxf").string();
  // shelltest-wo runs three times to show the drawing and its surface count: 0 before the failing
  // command, 1 after it, and 0 under the new name once SAVEAS has run. "@box OK" answers the
  // message box the failure raises; without it the following lines would not line up with their
  // prompts.
  const ProgramRun r = run(std::string("--load " OV_SHELLTEST_MODULE " --script ") +
                           script("shelltest-wo\nshelltest-kaputt\n@box OK\nshelltest-wo\nSAVEAS\n" +
                                  renamed + "\nshelltest-wo\nshelltest-frage\n"));
  // The failure shows in the exit status although the script was carried on to its end.
  EXPECT_EQ(r.status, 1) << r.output;
  const std::string plan = (dir_ / "plan.dxf").string();
  for (const std::string& line :
       {u8s(u8"Zeichnung ") + plan + u8s(u8": 0 Flächen"), std::string("Gleich geht es schief."),
        std::string("[Message box] RELIEF: Ausnahmefehler im Modul RELIEF !"),
        u8s(u8"Zeichnung ") + plan + u8s(u8": 1 Flächen"),
        u8s(u8"Zeichnung ") + renamed + u8s(u8": 0 Flächen"), std::string("Antwort:")}) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n---\n" << r.output;
  }
  // The script ends at the question of shelltest-frage, so the prompt appears but no reply may be
  // reported.
  EXPECT_EQ(r.output.find("Antwort war"), std::string::npos);
}

TEST_F(ReliefInOvhostTest, TheCommandListStartsTheLineChosenAfterItHasClosed) {
  const ProgramRun r =
      run("--load relief --script " + script("RELIEF?\n@select ads_app #57\n@click accept\nN\n"
                                             "RELIEF?\n@dblclick ads_app #98\n@click Cancel\n"
                                             "RELIEF?\n@select ads_app #84\n@click cancel\n(rlf)\n"));
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string opened = u8s(u8"[Dialog] open dialog ads_app \"Geländemodell      \"\n");
  // The parts below run from the closing message of the list straight into the next "Command:"
  // line, so a single match proves that the dialog was closed before the chosen command began.
  for (const std::string& part :
       {u8s(u8"Command: RELIEF?\n") + opened,
        u8s(u8"@click accept\n[Dialog] closed dialog ads_app \"Geländemodell      \" with 1\n"
            u8"Command: relief-layer\nLayereinstellung:\nLayersperre deaktivieren ? <J>/N;N\n"),
        std::string("with 1\nCommand: relief-vrmlout\n[Dialog] open dialog 136 \"VRML-Ausgabe\""),
        u8s(u8"@click cancel\n[Dialog] closed dialog ads_app \"Geländemodell      \" with 0\nCommand: "
            u8"(rlf)\n")}) {
    EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n---\n" << r.output;
  }
}

// The sample hillside triangulated by relief-tin in the console host from
// its script; the saved drawing holds the TIN the module reads back.
class HillsideInOvhostTest : public test::SurfaceFixture {
 protected:
  // The drawing saved after the commands ran on a copy of the hillside.
  std::string saved(const std::string& name, const std::string& commands) {
    const std::string drawing = home_ / (name + ".dxf");
    // copy_file without options fails when the target exists, so each call within one test needs a
    // name not used before.
    std::filesystem::copy_file(sampleFile("hillside.dxf"), drawing);
    const std::string script = home_ / (name + ".scr");
    writeBytes(script, commands);
    const std::string result = home_ / (name + "-saved.dxf");
    const ProgramRun run = runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                                      " --load relief --script " + script + " -o " + result + " " + drawing);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; after a failed run the result is still read.
    EXPECT_EQ(run.status, 0) << run.output;
    return readBytes(result);
  }
};

TEST_F(HillsideInOvhostTest, TheSampleScriptWritesTheTin) {
  // A copy: the module keeps its log file beside the drawing.
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(sampleFile("hillside.dxf"), drawing);
  const std::string result = home_ / "hillside-tin.dxf";
  const ProgramRun run =
      runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                 sampleFile("hillside.scr") + " -o " + result + " " + drawing);
  const std::string& output = run.output;
  ASSERT_EQ(run.status, 0) << output;
  const std::string count = u8s(u8"Fläche mit ");
  // The offset and count.size() are both in bytes, so the umlaut in UTF-8 does no harm. atoi then
  // reads the digits and stops at the first other character: "Fläche mit 5321 ..." would give
  // 5321.
  const std::size_t at = output.find(count);
  ASSERT_NE(at, std::string::npos) << output;
  const int triangles = std::atoi(output.c_str() + at + count.size());
  EXPECT_GT(triangles, 5000);
  EXPECT_NE(output.find("TIN Zeichnen ? <J>a /Nein :J"), std::string::npos) << output;

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  ensure_surfaces_read();
  // ensure_surfaces_read() has to come first, since it fills the list for the drawing just opened;
  // front() below relies on exactly one entry.
  ASSERT_EQ(working_surfaces().surfaces.size(), 1u);
  DtmSurface& surface = *working_surfaces().surfaces.front();
  // The returned mask tells what was really loaded. Testing the triangle bit here keeps the next
  // lines from using a triangle store that is not there.
  ASSERT_TRUE(load_surface_data(&surface, kLoadPoints | kLoadLines | kLoadTriangles) & kLoadTriangles);
  // The number the host printed must equal the number read back, so no triangle is lost or doubled
  // by saving.
  EXPECT_EQ(surface.triangles->count(), static_cast<std::size_t>(triangles));
  // Every triangle's links are mutual after the round trip.
  for (const DtmTriangle& t : surface.triangles->triangles())
    for (const DtmTriangle* n : t.neighbours) {
      // A side without an adjoining triangle has a null link and is skipped; any other link must
      // lead back to t through one of the three sides.
      if (n) {
        EXPECT_TRUE(n->neighbours[0] == &t || n->neighbours[1] == &t || n->neighbours[2] == &t);
      }
    }
}

// relief-tin is one step of the undo record: UNDO 1 takes back the faces
// and what the module stored with them, REDO brings back the very same
// drawing.
TEST_F(HillsideInOvhostTest, UndoTakesBackTheTinAndRedoBringsItBack) {
  // The dialog takes entry 0 of its list and OK; the J answers the question whether to draw the
  // TIN.
  const std::string tin = "relief-tin\n@select 1071 #0\n@click OK\nJ\n";
  const std::string drawn = saved("drawn", tin);
  ASSERT_NE(drawn.find("3DFACE"), std::string::npos);
  // Whole files are compared byte by byte. This holds only while saving writes nothing that
  // differs from run to run, such as a time or the file's own name.
  EXPECT_EQ(saved("redone", tin + "UNDO\n1\nREDO\n"), drawn);
  const std::string undone = saved("undone", tin + "UNDO\n1\n");
  EXPECT_EQ(undone.find("3DFACE"), std::string::npos);
  // The reference is the hillside loaded and saved with an empty script, not the sample file
  // itself, so differences made by saving alone cannot spoil the comparison.
  EXPECT_EQ(undone, saved("untouched", ""));
}

// relief-tin made again erases the faces of the TIN before it; a face the
// user erased in between stays erased instead of coming back beside the new
// ones.
TEST_F(HillsideInOvhostTest, AFaceErasedBeforeTheTinIsMadeAgainStaysErased) {
  // Counts the lines that consist of 3DFACE alone; the line breaks on both sides keep longer words
  // out. The search resumes one byte on, not behind the match, because the closing line break may
  // also open the next match.
  const auto faces = [&](const std::string& name, const std::string& commands) {
    const std::string bytes = saved(name, commands);
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\n3DFACE\n"); at != std::string::npos;
         at = bytes.find("\n3DFACE\n", at + 1))
      ++count;
    return count;
  };
  const std::string tin = "relief-tin\n@select 1071 #0\n@click OK\nJ\n";
  const std::size_t once = faces("once", tin);
  ASSERT_GT(once, 5000u);
  // ERASE takes the last entity, and the blank line ends its selection. The second relief-tin
  // needs no dialog answer, as the surface is already active. With n faces, one erased leaves n -
  // 1; the new run removes those and draws n. If the erased face came back, the count would be n +
  // 1.
  EXPECT_EQ(faces("again", tin + "ERASE\nL\n\nrelief-tin\nJ\n"), once);
}

// The sample contour script: contours through the settings dialog, labels
// by a pick and along a guide line, splines of the weighted approximation;
// then relief-isolö takes contours and labels away.
TEST_F(HillsideInOvhostTest, TheContourScriptDrawsLabelsAndSmoothsTheContours) {
  const std::string drawing = home_ / "hillside.dxf";
  std::filesystem::copy_file(sampleFile("hillside.dxf"), drawing);
  const std::string result = home_ / "hillside-iso.dxf";
  const std::string host =
      std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script ";
  const ProgramRun run = runProgram(host + sampleFile("contours.scr") + " -o " + result + " " + drawing);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Iso Layer:GELAENDE_ISO"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(u8s(u8"Schnittprüfung")), std::string::npos) << run.output;

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  const auto splines = test::entities_of("SPLINE");
  ASSERT_GT(splines.size(), 40u);
  for (const auto& list : splines) {
    EXPECT_EQ(test::group_text(list.get(), 8), "GELAENDE_ISO");
    // The contour's height is the first 1040 group in the entity's list. The null check must stop
    // the test before the value is read, and the limits bound the heights expected on this
    // hillside.
    const resbuf* height = rb_find(1040, list.get());
    ASSERT_NE(height, nullptr);
    EXPECT_GE(height->resval.rreal, 177.0);
    EXPECT_LE(height->resval.rreal, 217.0);
  }
  // No LWPOLYLINE may remain, or a contour would lie unsmoothed beside the splines.
  EXPECT_TRUE(test::entities_of("LWPOLYLINE").empty());
  const auto labels = test::entities_of("TEXT");
  EXPECT_EQ(labels.size(), 10u);

  const std::string script = home_ / "delete.scr";
  // The second run is a new process on the saved result, so relief-isolö must recognise contours
  // and labels from what the drawing stores, not from memory of having drawn them.
  writeBytes(script, u8s(u8"relief-isolö\n@select 1071 #0\n@click OK\n"));
  const std::string cleared = home_ / "hillside-cleared.dxf";
  const ProgramRun second = runProgram(host + script + " -o " + cleared + " " + result);
  ASSERT_EQ(second.status, 0) << second.output;
  ASSERT_NE(acDocManager->ovOpenDocument(cleared, &error), nullptr) << error;
  EXPECT_TRUE(test::entities_of("SPLINE").empty());
  EXPECT_TRUE(test::entities_of("TEXT").empty());
}

using PointCommandsInOvhostTest = test::PointCommandsFixture;

// The commands as the relief module binds them, run by the console host on
// a saved drawing with a surface: random points, renumbered, their numbers
// drawn; the saved drawing holds them.
TEST_F(PointCommandsInOvhostTest, ConsoleHostRunsThePointCommands) {
  make_surface();
  const std::string drawing = home_ / "survey.dxf";
  ASSERT_EQ(working_database()->saveAs(drawing.c_str()), Acad::eOk);
  const std::string script = home_ / "points.scr";
  // The lines after the dialog answer the prompts in turn: 20 points, then 1.5. The renumbering
  // takes 1000, and the last command asks nothing.
  writeBytes(script,
             "relief-zufall\n@select 1071 #0\n@click OK\n20\n1.5\n"
             "relief-pntrenum\n1000\n"
             "relief-pzeich\n");
  const std::string result = home_ / "survey-out.dxf";
  const ProgramRun run = runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") +
                                    " --load relief --script " + script + " -o " + result + " " + drawing);
  const std::string& out = run.output;
  ASSERT_EQ(run.status, 0) << out;
  EXPECT_NE(out.find("20 Zufallspunkte erzeugt"), std::string::npos) << out;
  // The 20 random points join the 5 that the surface had before, which gives 25.
  EXPECT_NE(out.find("25 Punkte wurden renummeriert."), std::string::npos) << out;

  // Closing the drawings and dropping their contexts removes the surface built in this process;
  // what is checked below can then come only from the saved file.
  acDocManager->ovCloseAll();
  DrawingContexts::instance().reset();
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  DtmSurface& surface = open_surface();
  ASSERT_TRUE(load_surface_data(&surface, kLoadPoints | kLoadPointNumbers) & kLoadPointNumbers);
  ASSERT_EQ(surface.points->count(), 25u);
  // The answer 1000 is the number before the first: the points carry 1001 to 1025 in stored order.
  int number = 1001;
  for (const DtmPoint* p : surface.points->points()) {
    EXPECT_EQ(p->integer_number(), number++);
    ASSERT_TRUE(p->number_text);
    // The drawn number is a text entity linked to its point; its group 1 holds the number behind
    // one blank, such as " 1001".
    ResBufPtr text = entget_dtm(*p->number_text);
    EXPECT_EQ(text_of(rb_find(1, text.get())), " " + std::to_string(p->integer_number()));
  }
}

// The location functions answered from a script, on a drawing saved with a
// plane stored as a surface.
using LocationCommandsInOvhostTest = test::LocationFixture;

TEST_F(LocationCommandsInOvhostTest, TheConsoleHostAnswersTheLispFunctionsFromAScript) {
  // The plane rises 0.5 per unit of x from 100, independent of y: x = 20 gives 110, x = 22 gives
  // 111 and x = 35 gives 117.5. Its normal is (-0.5, 0, 1) divided by the root of 1.25, hence
  // (-0.447214, 0, 0.894427).
  add_plane_surface("Ebene", "EBENE", 0.5);
  const std::string drawing = home_ / "ebene.dxf";
  ASSERT_EQ(working_database()->saveAs(drawing.c_str()), Acad::eOk);
  const std::string script = home_ / "lage.scr";
  // Only the first call answers the surface dialog; the later ones use the surface it made active.
  // The point (55,5) lies off the plane and must yield nil. relief-track gets two cursor positions
  // before the final point, each giving a height.
  std::ofstream(script)
      << "; the surface dialog chooses the only surface for the first call\n"
         "(relief-itp)\n@select 1071 #0\n@click OK\n20,5\n"
         "(relief-getsfactive)\n(relief-getsflist)\n"
         "(relief-itpnorm '(20.0 5.0))\n(relief-itpslope '(20.0 5.0))\n(relief-itpnorm '(55.0 5.0))\n"
         "relief-track\n@drag 20,5\n@drag 22,5\n35,20\n";
  const ProgramRun run =
      runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                 script + " -o " + (home_ / "out.dxf") + " " + drawing);
  const std::string& out = run.output;
  ASSERT_EQ(run.status, 0) << out;
  std::size_t at = 0;
  for (const std::string& line :
       {u8s(u8"Punkt wählen:"), std::string("(20.0 5.0 110.0)"),
        std::string("Command: (relief-getsfactive)\n(\"Ebene\" \"EBENE\")"),
        std::string("Command: (relief-getsflist)\n((\"Ebene\" \"EBENE\"))"),
        std::string("Command: (relief-itpnorm '(20.0 5.0))\n"), std::string("(-0.447214 0.0 0.894427)"),
        std::string("Command: (relief-itpslope '(20.0 5.0))\n(-0.447214 0.0 -0.223607)"),
        u8s(u8"Kein zugehöriges Dreieck gefundennil"), std::string("Command: relief-track"),
        std::string("Z      110.000"), std::string("Z      111.000"), std::string("Z      117.500")}) {
    // Every search starts where the last text was found, so the answers must appear in the order
    // of the script.
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n---\n" << out;
  }
}

// A survey point erased under a stored TIN by the user's ERASE, then the
// location commands: the damaged TIN is reported and no command fails.
using StoredTinInOvhostTest = test::StoredTinFixture;
using test::kSpacing;
using test::point_near;

TEST_F(StoredTinInOvhostTest, TheConsoleHostSurvivesAPointErasedUnderTheTin) {
  add_grid_surface();
  const std::string drawing = home_ / "hang.dxf";
  ASSERT_EQ(working_database()->saveAs(drawing.c_str()), Acad::eOk);
  const std::string script = home_ / "loeschen.scr";
  char window[128];
  const DtmEntityName inner = point_near(2 * kSpacing, 3 * kSpacing);
  ResBufPtr list = entget_dtm(inner);
  // The pointer leads into list, which must therefore live until the script has been written.
  const double* at = rb_find(10, list.get())->resval.rpoint;
  // A window of 0.01 to each side encloses this one grid point: for a coordinate of 20 it runs
  // from 19.990 to 20.010. Three decimals are fine enough, as rounding shifts a corner by at most
  // 0.0005.
  std::snprintf(window, sizeof window, "W\n%.3f,%.3f\n%.3f,%.3f\n", at[0] - 0.01, at[1] - 0.01, at[0] + 0.01,
                at[1] + 0.01);
  // The line break before relief-regen forms a blank line that ends the selection of ERASE. The
  // locations asked for are one 0.1 beside the erased point, in the damaged part of the TIN, and
  // one at 25,25; the blank line at the end finishes relief-itptext.
  std::ofstream(script) << "ERASE\n"
                        << window
                        << "\nrelief-regen\n"
                           "relief-itp\n@select 1071 #0\n@click OK\n"
                        << at[0] + 0.1 << "," << at[1] + 0.1
                        << "\nrelief-itp\n25,25\n"
                           "relief-itptext\n"
                        << at[0] + 0.1 << "," << at[1] + 0.1 << "\n25,25\n\n";
  const ProgramRun run =
      runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load relief --script " +
                 script + " -o " + (home_ / "out.dxf") + " " + drawing);
  // Status 0 means that no command failed, though the TIN refers to a point that is gone; the two
  // messages below show that the damage was noticed and reported.
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(u8s(u8"unvollständig")), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(u8s(u8"Kein zugehöriges Dreieck gefunden")), std::string::npos) << run.output;
}

}  // namespace
}  // namespace ov::terrain

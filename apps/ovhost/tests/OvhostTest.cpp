// Runs the ovhost program as a user does and checks what it prints, its
// exit status and the drawing it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using ov::test::ProgramRun;
using ov::test::readBytes;
using ov::test::runProgram;

class OvhostTest : public ::testing::Test {
 protected:
  // The command line that runs ovhost on the drawing with the script.
  std::string hostCommand(const std::string& script, const std::string& extraArgs,
                          const fs::path& drawing) const {
    const fs::path scriptFile = dir / "script.scr";
    std::ofstream(scriptFile) << script;
    return std::string(OVHOST_PATH) + " --home " + (dir / "home").string() + " --script " +
           scriptFile.string() + " " + extraArgs + " " + drawing.string();
  }

  // Runs ovhost on drawing.dxf in the test folder with the script.
  ProgramRun run(const std::string& script, const std::string& extraArgs = "") {
    return runProgram(hostCommand(script, extraArgs, dir / "drawing.dxf"));
  }

  std::string drawingText() const { return readBytes(dir / "drawing.dxf"); }

  // A drawing with a few circles, saved as drawing.dxf; its bytes.
  std::string makeDrawing() {
    const ProgramRun r = run("CIRCLE 0,0 1\nCIRCLE 10,10 2\nCIRCLE 20,0 3\n");
    EXPECT_EQ(r.status, 0) << r.output;
    fs::remove(dir / "drawing.bak");
    return drawingText();
  }

  ov::test::ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

TEST_F(OvhostTest, ModuleRunsItsCommandsThroughTheScript) {
  const ProgramRun r =
      run("; a polyline for the module to pick\n"
          "3DPOLY 0,0 10,0\n"
          "\n"
          "(arxload \"" OV_TEST_PLUGIN
          "\")\n"
          "OVTEST\n"
          "5,5\n"
          "g\n"
          "3,0\n"
          "2\n"
          "@box Yes\n"
          "OVTEST_COUNT\n"
          "3\n"
          "(setq s (ovtest-add 2 3))\n"
          "(arxunload \"ov_test_plugin\")\n");
  EXPECT_EQ(r.status, 0) << r.output;
  // The command line as the user sees it.
  for (const char* line :
       {"Command: 3DPOLY", "Specify start point of polyline: 0,0", "OV test module loaded.",
        "Command: OVTEST", "Centre point: 5,5", "Colour [Rot/Gruen] <Rot>: g", "Select the target: 3,0",
        "Target is a AcDb3dPolyline.", "Specify radius of circle or [Diameter] <1>: 2", "[Message box] ",
        "Keep the line?", "Line drawn in Green.", "How many: 3", "3 in drawing.dxf", "5.0",
        "OV test module unloaded."})
    EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
  // The drawing holds the polyline, the circle and the module's line.
  const std::string dxf = drawingText();
  EXPECT_NE(dxf.find("POLYLINE"), std::string::npos);
  EXPECT_NE(dxf.find("CIRCLE"), std::string::npos);
  EXPECT_NE(dxf.find("OVTEST"), std::string::npos);
}

TEST_F(OvhostTest, BadScriptsEndWithAClearMessageAndFailure) {
  struct Case {
    const char* script;
    int status;
    const char* message;
  } cases[] = {
      {"FOO\n", 1, "Unknown command \"FOO\".  Press F1 for help."},
      {"FOO\n", 1, "1 problem in the script"},
      {"CIRCLE\n0,0\n", 1, "Specify radius of circle"},
      {"CIRCLE\nabc\n", 1, "Point or option keyword required."},
      {"CIRCLE\nabc\n", 1, "Specify center point for circle"},
      {"(ovtest-add 1 1)\n", 1, "; error: no function definition: OVTEST-ADD"},
      {"(setq x \"open\n", 1, "malformed"},
      {"@box Maybe\n", 2, "unknown message-box answer"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run(c.script);
    EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << "\n" << r.output;
  }
}

TEST_F(OvhostTest, MissingFilesAndModules) {
  ProgramRun r = run("", "--load no_such_module");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Cannot find the module \"no_such_module\""), std::string::npos) << r.output;

  r = runProgram(std::string(OVHOST_PATH) + " --script " + (dir / "absent.scr").string() + " " +
                 (dir / "d.dxf").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("cannot read the script"), std::string::npos) << r.output;
}

// A home folder that cannot keep the settings (a file, a device, a folder
// below a file) is a bad argument: nothing runs and nothing is saved, where
// before every setting of the run was silently lost. A missing folder is made.
TEST_F(OvhostTest, AHomeThatIsNoFolderIsABadArgument) {
  ov::test::writeBytes(dir / "plain.txt", "not a folder");
  struct Case {
    std::string home;
    const char* why;
  } const cases[] = {
      {(dir / "plain.txt").string(), "is a file, not a folder"},
      {"/dev/null", "is a device or special file, not a folder"},
      {(dir / "plain.txt" / "below").string(), "cannot be made"},
  };
  const std::string script = (dir / "home.scr").string();
  ov::test::writeBytes(script, "CIRCLE 0,0 1\n");
  for (const Case& c : cases) {
    const ProgramRun r = runProgram(std::string(OVHOST_PATH) + " --home " + c.home + " --script " + script +
                                    " " + (dir / "home.dxf").string());
    EXPECT_EQ(r.status, 2) << c.home << "\n" << r.output;
    EXPECT_NE(r.output.find("the home folder \"" + c.home + "\" " + c.why), std::string::npos)
        << c.home << "\n"
        << r.output;
    EXPECT_FALSE(fs::exists(dir / "home.dxf")) << c.home;
  }
  EXPECT_EQ(readBytes(dir / "plain.txt"), "not a folder");
  // The same home given through the environment.
  ProgramRun r = runProgram("OV_HOME=" + (dir / "plain.txt").string() + " " + OVHOST_PATH + " --script " +
                            script + " " + (dir / "home.dxf").string());
  EXPECT_EQ(r.status, 2) << r.output;
  // A folder that is not there yet is made, and the run saves.
  r = runProgram(std::string(OVHOST_PATH) + " --home " + (dir / "new" / "home").string() + " --script " +
                 script + " " + (dir / "home.dxf").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::is_directory(dir / "new" / "home"));
  EXPECT_TRUE(fs::exists(dir / "home.dxf"));
}

TEST_F(OvhostTest, ReopensItsDrawingAndInsertsADrawingFileAsABlock) {
  // A drawing with one circle, saved as a block file.
  ProgramRun r = run("CIRCLE 0,0 3\n", "-o " + (dir / "mark.dxf").string());
  ASSERT_EQ(r.status, 0) << r.output;
  // A second drawing inserts it twice, then erases the last insert.
  r = run("-INSERT " + (dir / "mark.dxf").string() + " 10,10 1 1 0\n-INSERT mark 20,20 2 2 45\nERASE L\n\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The saved drawing is opened again by the next run.
  r = run("(princ \"reopened\")\nZOOM E\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string dxf = drawingText();
  EXPECT_NE(dxf.find("INSERT"), std::string::npos);
  EXPECT_NE(dxf.find("mark"), std::string::npos);
}

TEST_F(OvhostTest, ANewDrawingIsCreatedAndSavedWhereAsked) {
  const ProgramRun r = run("CIRCLE 1,1 4\n", "-o " + (dir / "out.dxf").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "out.dxf"));
  EXPECT_FALSE(fs::exists(dir / "drawing.dxf"));
}

// A script that fails part-way leaves the drawing as it was: nothing the
// script did before the failure is saved.
TEST_F(OvhostTest, AFailingScriptSavesNothingAndNamesItsLine) {
  const std::string before = makeDrawing();
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"ERASE ALL\n\nFOOBAR\n", "the first at line 3 (Unknown command \"FOOBAR\".  Press F1 for help.)"},
      {"ERASE ALL\n\n; a comment\n(nosuch 1)\n",
       "the first at line 4 (error: no function definition: NOSUCH)"},
      {"ERASE ALL\n\nCIRCLE 3P 0,0 1,0 2,0\n", "the first at line 3 (CIRCLE: Circle does not exist.)"},
      {"ERASE ALL\n\n(command \"CIRCLE\" \"3P\" \"0,0\" \"1,0\" \"2,0\")\n",
       "the first at line 3 (CIRCLE: Circle does not exist.)"},
      {"ERASE ALL\n\nCIRCLE\n", "no answer left"},
      {"ERASE ALL\n\n(command \"CIRCLE\" \"0,0\")\n", "no answer left"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run(c.script);
    EXPECT_EQ(r.status, 1) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find("the drawing is not saved"), std::string::npos) << r.output;
    EXPECT_EQ(drawingText(), before) << c.script;
  }
  // ERASE takes a window as its prompt offers.
  const ProgramRun r = run("ERASE W -2,-2 2,2\n\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 found"), std::string::npos) << r.output;
  EXPECT_EQ(readBytes(dir / "drawing.bak"), before);  // the first save over it keeps the old file
}

// A host command that a module runs itself and whose failure it handles
// fails nothing: the roundabout's circle through three points on a line is
// refused, the module says so and asks again, the user finishes, and the
// drawing is saved with the user's own line as it was.
TEST_F(OvhostTest, AFailureTheModuleHandlesIsNoFailedScript) {
  const ProgramRun r =
      run("3DPOLY 1,2 30,40\n"
          "\n"
          "Ovax_TrfRoundAbout\n"
          "@click 7011\n"
          "0,0\n"
          "10,0\n"
          "20,0\n"
          "@box OK\n"
          "@set 7105 100\n"
          "@set 7106 50\n"
          "@set 7104 20\n"
          "@set 7130 5\n"
          "@click OK\n"
          "@box Yes\n",
          "--load Traffic");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Circle does not exist."), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("problem"), std::string::npos) << r.output;
  const std::string dxf = drawingText();
  EXPECT_NE(dxf.find("AcDb3dPolyline"), std::string::npos);
  EXPECT_NE(dxf.find(" 10\n1.0\n 20\n2.0\n 30\n0.0\n"), std::string::npos) << dxf;
  EXPECT_NE(dxf.find(" 10\n30.0\n 20\n40.0\n 30\n0.0\n"), std::string::npos) << dxf;
  EXPECT_NE(dxf.find("HATCH"), std::string::npos);
}

// A drawing read with repairs: they are counted on stderr, the exit status
// says so, and the damaged original stays beside the saved drawing.
TEST_F(OvhostTest, ADamagedDrawingIsReportedAndItsOriginalKept) {
  const std::string whole = makeDrawing();
  const std::string half = whole.substr(0, whole.find("CIRCLE") + 40);
  std::ofstream(dir / "drawing.dxf", std::ios::binary) << half;
  ProgramRun r = run("");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("drawing.dxf is damaged: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("a save keeps the original as"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("file ends without an EOF group\n"), std::string::npos) << r.output;
  EXPECT_EQ(readBytes(dir / "drawing.bak"), half);
  // Saved again, the drawing is sound; the backup still holds the original.
  r = run("");
  EXPECT_EQ(r.status, 0) << r.output;

  // A file that cannot be read says why, with its line.
  std::ofstream(dir / "drawing.dxf", std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n9999\n0\n";
  r = run("");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Cannot read the drawing"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("DXF line 7: invalid group code 9999"), std::string::npos) << r.output;

  // Blocks that insert each other: the cycle is cut on reading, ZOOM E ends.
  std::ofstream(dir / "drawing.dxf", std::ios::binary)
      << "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nA\n 70\n0\n 10\n0\n 20\n0\n"
         "  0\nINSERT\n  8\n0\n  2\nB\n 10\n5\n 20\n0\n  0\nENDBLK\n"
         "  0\nBLOCK\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n"
         "  0\nINSERT\n  8\n0\n  2\nA\n 10\n0\n 20\n5\n  0\nENDBLK\n"
         "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nA\n 10\n0\n 20\n0\n"
         "  0\nENDSEC\n  0\nEOF\n";
  r = run("ZOOM E\n");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("closes a cycle"), std::string::npos) << r.output;

  // LISP nested beyond the limit is an error, not a crash.
  r = run(std::string(100000, '(') + "\n");
  EXPECT_EQ(r.status, 1) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("too deeply nested"), std::string::npos) << r.output.substr(0, 2000);
}

// A save that fails leaves the drawing byte for byte as it was and says why.
TEST_F(OvhostTest, AFailedSaveLeavesTheDrawingAndNamesTheCause) {
  const std::string before = makeDrawing();
  fs::create_directories(dir / "folder.dxf");
  struct Case {
    std::string prefix;
    std::string args;
    const char* message;
  } cases[] = {
      {"ulimit -f 8; ", "", "the file-size limit was reached"},
      {"", "-o " + (dir / "folder.dxf").string(), "a folder has that name"},
      {"", "-o " + (dir / "none/out.dxf").string(), "does not exist"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = runProgram(c.prefix + hostCommand("CIRCLE 5,5 5\n", c.args, dir / "drawing.dxf"));
    EXPECT_EQ(r.status, 1) << c.message << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string("Cannot save the drawing as")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(drawingText(), before) << c.message;
  }

  // A full or read-only file system: a small one of its own, in a mount
  // namespace of its own.
  if (runProgram("unshare -m true").status != 0) GTEST_SKIP() << "no mount namespace here";
  const fs::path mnt = dir / "mnt";
  fs::create_directories(mnt);
  const std::string size = std::to_string(before.size() * 3 / 2 / 1024) + "k";
  const std::string check = "; cmp -s " + (mnt / "drawing.dxf").string() + " " +
                            (dir / "drawing.dxf").string() + " && echo UNCHANGED";
  const std::string script = "unshare -m sh -c 'mount -t tmpfs -o size=" + size + " tmpfs " + mnt.string() +
                             " && cp " + (dir / "drawing.dxf").string() + " " + mnt.string() + " && ";
  ProgramRun r = runProgram(script + hostCommand("CIRCLE 5,5 5\n", "", mnt / "drawing.dxf") + check + "'");
  EXPECT_NE(r.output.find("the disk is full"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("UNCHANGED"), std::string::npos) << r.output;
  r = runProgram(script + "mount -o remount,ro " + mnt.string() + " && " +
                 hostCommand("CIRCLE 5,5 5\n", "", mnt / "drawing.dxf") + check + "'");
  EXPECT_NE(r.output.find("the disk is read-only"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("UNCHANGED"), std::string::npos) << r.output;
}

}  // namespace

// Runs the ovhost program as a user does and checks what it prints, its
// exit status and the drawing it writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct HostRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

class OvhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) /
          ("ovhost_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // Runs ovhost on drawing.dxf in the test folder with the script.
  HostRun run(const std::string& script, const std::string& extraArgs = "") {
    const fs::path scriptFile = dir / "script.scr";
    std::ofstream(scriptFile) << script;
    const std::string cmd = std::string(OVHOST_PATH) + " --home " + (dir / "home").string() + " --script " +
                            scriptFile.string() + " " + extraArgs + " " + (dir / "drawing.dxf").string() +
                            " 2>&1";
    HostRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  std::string drawingText() const {
    std::ifstream in(dir / "drawing.dxf");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir;
};

TEST_F(OvhostTest, ModuleRunsItsCommandsThroughTheScript) {
  const HostRun r =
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
    const HostRun r = run(c.script);
    EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << "\n" << r.output;
  }
}

TEST_F(OvhostTest, MissingFilesAndModules) {
  HostRun r = run("", "--load no_such_module");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Cannot find the module \"no_such_module\""), std::string::npos) << r.output;

  const std::string cmd = std::string(OVHOST_PATH) + " --script " + (dir / "absent.scr").string() + " " +
                          (dir / "d.dxf").string() + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  std::array<char, 512> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(out.find("cannot read the script"), std::string::npos) << out;
}

TEST_F(OvhostTest, ReopensItsDrawingAndInsertsADrawingFileAsABlock) {
  // A drawing with one circle, saved as a block file.
  HostRun r = run("CIRCLE 0,0 3\n", "-o " + (dir / "mark.dxf").string());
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
  const HostRun r = run("CIRCLE 1,1 4\n", "-o " + (dir / "out.dxf").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "out.dxf"));
  EXPECT_FALSE(fs::exists(dir / "drawing.dxf"));
}

}  // namespace

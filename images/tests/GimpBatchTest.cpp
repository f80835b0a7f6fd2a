// GIMP batch runs against a stand-in program in a scratch "bin" folder that
// records its arguments, its folder and the list file, and then writes the
// file it was asked for, ends without writing it, or never ends.
#include "images/gimp/GimpBatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "images/PictureMakerState.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/WinApp.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

// Stands in for GIMP: records its arguments, its working folder and the list
// of loaded scripts, and writes, hangs or fails as the test asks.
constexpr const char* kRecordingGimp = R"(#!/bin/sh
out="$FAKE_GIMP_RECORD"
printf '%s\n' "$@" > "$out/args.txt"
pwd > "$out/cwd.txt"
for f in "$out"/*.load; do [ -f "$f" ] && cat "$f" > "$out/list.txt"; done
[ -n "$FAKE_GIMP_WRITE" ] && printf new > "$FAKE_GIMP_WRITE"
[ -n "$FAKE_GIMP_HANG" ] && exec sleep 60
exit ${FAKE_GIMP_EXIT:-0}
)";

class GimpBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home_ / "bin");
    std::filesystem::create_directories(home_ / "share/gimp/2.10/scripts");
    exe_ = home_ / "bin/gimp-console-2.10.exe";
    test::writeBytes(exe_, kRecordingGimp);
    ::chmod(exe_.c_str(), 0755);
    ::setenv("FAKE_GIMP_RECORD", home_.path().c_str(), 1);
    ::unsetenv("FAKE_GIMP_WRITE");
    ::unsetenv("FAKE_GIMP_HANG");
    ::unsetenv("FAKE_GIMP_EXIT");
    state_.settings.gimpExecutable = exe_;
    transcript().clear();
  }
  void TearDown() override {
    ::unsetenv("FAKE_GIMP_EXIT");
    ::unsetenv("FAKE_GIMP_RECORD");
    ::unsetenv("FAKE_GIMP_WRITE");
    ::unsetenv("FAKE_GIMP_HANG");
  }
  std::string args() { return test::readBytes(home_ / "args.txt"); }

  test::ScratchFolder home_;
  std::string exe_;
  CWinApp app_;
  PictureMakerState state_{app_};
};

TEST_F(GimpBatchTest, ScriptsFolderFromTheVersionOrTheFirstFolder) {
  EXPECT_EQ(gimpScriptsFolder(exe_), home_ / "bin/..\\share\\gimp\\2.10\\scripts\\");
  // No folder of the name's version: the first folder under share/gimp.
  std::filesystem::create_directories(home_ / "share/gimp/2.0");
  EXPECT_EQ(gimpScriptsFolder(home_ / "bin/gimp-2.8.exe"), home_ / "bin/..\\share\\gimp\\2.0\\scripts\\");
  // None at all: the name's version stays.
  EXPECT_EQ(gimpScriptsFolder("C:\\Tools\\GIMP\\bin\\gimp-2.2.exe"),
            "C:\\Tools\\GIMP\\bin\\..\\share\\gimp\\2.2\\scripts\\");
  EXPECT_EQ(gimpScriptsFolder("C:\\Tools\\gimp.exe"), "C:\\Tools\\..\\share\\gimp\\gimp\\scripts\\");
}

TEST_F(GimpBatchTest, CommandLinesQuoteTheProgramAndGiveEachCallItsOwnBatch) {
  EXPECT_EQ(
      gimpBatchCommandLine("C:\\Program Files\\GIMP\\bin\\gimp.exe", {"\"(a )\"", "\"(gimp-quit 0 )\""},
                           "--no-splash"),
      "\"C:\\Program Files\\GIMP\\bin\\gimp.exe\" --no-splash --batch \"(a )\" --batch \"(gimp-quit 0 )\"");
  EXPECT_EQ(gimpBatchCommandLine("C:\\x\\gimp.exe", {"\"(a )\""}, ""),
            "\"C:\\x\\gimp.exe\" --batch \"(a )\"");
  EXPECT_EQ(gimpBatchCommandLine("C:\\x\" --y\\gimp.exe", {"\"(a )\""}, ""), "");
}

TEST_F(GimpBatchTest, AssemblyHandsGimpTheCallAndTheListAndChecksTheImage) {
  std::filesystem::create_directories(home_ / "out");
  const std::string base = home_ / "out/site";
  ::setenv("FAKE_GIMP_WRITE", (base + ".psd").c_str(), 1);
  ::setenv("FAKE_GIMP_RECORD", (home_ / "out").c_str(), 1);
  state_.settings.resolution = 10;
  state_.settings.resolutionUnit = ResolutionUnit::PixelPerCm;
  ASSERT_TRUE(assembleLayersInGimp(state_, base, "eps", {"Walls", "B\xC3\xA4ume"}));
  EXPECT_EQ(test::readBytes(home_ / "out/args.txt"),
            "--verbose\n--batch\n(Ovax-Imgcreate \"" + base + "\" \"eps\" \"" + base +
                "(Layers).load\" 25.400000 )\n--batch\n(gimp-quit 0 )\n");
  EXPECT_EQ(test::readBytes(home_ / "out/cwd.txt"), home_ / "bin\n");
  EXPECT_EQ(test::readBytes(home_ / "out/list.txt"), "(set! layers '(\"Walls\" \"B\xC3\xA4ume\" ))");
  EXPECT_FALSE(std::filesystem::exists(base + "(Layers).load"));

  // A raster plot passes no resolution.
  ASSERT_TRUE(assembleLayersInGimp(state_, base, "png", {"Walls"}));
  EXPECT_NE(test::readBytes(home_ / "out/args.txt").find("\"png\" \"" + base + "(Layers).load\" 0.000000 )"),
            std::string::npos);
}

TEST_F(GimpBatchTest, MissingImageHungGimpAndMissingProgramAreReported) {
  const std::string base = home_ / "site";
  ScopedScriptedDriver driver;
  driver->box(kIdOk).box(kIdOk).box(kIdOk).box(kIdOk);

  // GIMP ended but wrote nothing (a script error): reported, not success.
  EXPECT_FALSE(convertImageWithGimp(state_, base, "tif"));
  EXPECT_EQ(args(),
            "--no-splash\n--batch\n(Ovax-Imgconvert \"" + base + "\" \"tif\" )\n--batch\n(gimp-quit 0 )\n");

  // GIMP that never ends is stopped after the time limit.
  ::setenv("FAKE_GIMP_HANG", "1", 1);
  state_.gimpBatchTimeLimit = std::chrono::milliseconds(300);
  EXPECT_FALSE(convertImageWithGimp(state_, base, "tif"));
  ::unsetenv("FAKE_GIMP_HANG");

  state_.settings.gimpExecutable = home_ / "bin/none.exe";
  EXPECT_FALSE(assembleLayersInGimp(state_, base, "png", {"A"}));
  EXPECT_FALSE(std::filesystem::exists(base + "(Layers).load"));

  // The list file cannot be created.
  state_.settings.gimpExecutable = exe_;
  EXPECT_FALSE(assembleLayersInGimp(state_, home_ / "missing/site", "png", {"A"}));

  const auto boxes = transcript().texts(TranscriptKind::MessageBox);
  ASSERT_EQ(boxes.size(), 8u);
  EXPECT_EQ(boxes[0], "Picturesmith: Gimp did not write the file:\n" + base + ".tif [OK]");
  EXPECT_EQ(boxes[2], "Picturesmith: Gimp did not end in time and was stopped:\n" + base + ".tif [OK]");
  EXPECT_EQ(boxes[4], "Picturesmith: Gimp is not available [OK]");
  EXPECT_EQ(boxes[6],
            "Picturesmith: Can not create temporary file!\n" + home_ / "missing/site(Layers).load [OK]");
}

// With the files of an earlier run in the output folder, a run's result
// counts only when GIMP ended well and wrote the file anew; otherwise the
// earlier file stays as it was and the run fails.
TEST_F(GimpBatchTest, AnEarlierRunsFileIsNoResultOfAFailingRun) {
  std::filesystem::create_directories(home_ / "out");
  const std::string base = home_ / "out/site";
  ScopedScriptedDriver driver;
  const struct {
    const char* name;
    const char* exitCode;
    bool writes;
    bool result;
    const char* box;
  } cases[] = {
      {"ends with an error, writes nothing", "1", false, false,
       "Gimp ended with an error; its result is not used:"},
      {"ends with an error after writing", "3", true, false,
       "Gimp ended with an error; its result is not used:"},
      {"ends well, writes nothing", "0", false, false, "Gimp did not write the file:"},
      {"ends well and writes", "0", true, true, nullptr},
  };
  for (const auto& c : cases) {
    for (const char* type : {"psd", "tif"}) {
      SCOPED_TRACE(std::string(c.name) + " " + type);
      const std::string file = base + "." + type;
      test::writeBytes(file, "old");
      ::setenv("FAKE_GIMP_EXIT", c.exitCode, 1);
      if (c.writes)
        ::setenv("FAKE_GIMP_WRITE", file.c_str(), 1);
      else
        ::unsetenv("FAKE_GIMP_WRITE");
      transcript().clear();
      if (c.box) driver->box(kIdOk);
      const bool done = std::string(type) == "psd" ? assembleLayersInGimp(state_, base, "png", {"Walls"})
                                                   : convertImageWithGimp(state_, base, "tif");
      EXPECT_EQ(done, c.result);
      EXPECT_EQ(test::readBytes(file), c.result ? "new" : "old");
      const auto boxes = transcript().texts(TranscriptKind::MessageBox);
      if (c.box) {
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], std::string("Picturesmith: ") + c.box + "\n" + file + " [OK]");
      } else {
        EXPECT_TRUE(boxes.empty());
      }
      // Nothing else is left in the folder.
      std::size_t files = 0;
      for (const auto& entry : std::filesystem::directory_iterator(home_ / "out"))
        files += entry.is_regular_file();
      EXPECT_EQ(files, 1u);
      std::filesystem::remove(file);
    }
  }
}

}  // namespace
}  // namespace ov::images

// The exchange with the simulated SketchUp run as the README shows it: a
// prepared home, the sample millimetre drawing, the provider installed on
// the way, the model returned and put back where the drawing was.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The first POINT's x of a DXF file.
double firstPointX(const std::string& path) {
  const std::string text = ov::test::readBytes(path);
  const std::size_t point = text.find("\nPOINT");
  const std::size_t x = text.find("\n 10\n", point);
  if (point == std::string::npos || x == std::string::npos) return -1;
  return std::stod(text.substr(x + 5, 32));
}

TEST(SketchLinkScript, TheSampleGoesToSketchUpAndComesBackInPlace) {
  ov::test::ScratchFolder out;
  const std::string home = out / "home";
  ASSERT_EQ(
      ov::test::runProgram(ov::test::sampleFile("sketchlink/prepare_home.sh") + " \"" + home + "\"").status,
      0);
  const auto run =
      ov::test::runProgram("TMPDIR=\"" + home + "/temp\" \"" OVHOST_PATH "\" --home \"" + home +
                           "\" --calls --load SketchLink --script " + ov::test::sampleFile("sketchlink.scr") +
                           " -o \"" + (out / "skp.dxf") + "\" " + ov::test::sampleFile("plain.dxf"));
  ASSERT_EQ(run.status, 0) << run.output;
  // Alt+F, I typed into SketchUp; the export in metres.
  EXPECT_NE(
      run.output.find("SendInput Alt down\n[Call] SendInput F down\n[Call] SendInput F up\n[Call] SendInput "
                      "Alt up\n[Call] SendInput I down"),
      std::string::npos)
      << run.output;
  EXPECT_DOUBLE_EQ(firstPointX(home + "/temp/to_skp.dwg") * 1000,
                   firstPointX(ov::test::sampleFile("plain.dxf")));
  // Back in place, nothing of the exchange left but the settings.
  EXPECT_DOUBLE_EQ(firstPointX(out / "skp.dxf"), firstPointX(ov::test::sampleFile("plain.dxf")));
  EXPECT_EQ(ov::test::readBytes(out / "skp.dxf").find("OVAX_FROMSKP"), std::string::npos);
  EXPECT_EQ(ov::test::readBytes(home + "/registry.dat").find("Skp2Ovhv"), std::string::npos);
  EXPECT_NE(ov::test::readBytes(home + "/registry.dat").find("OVHV Tools"), std::string::npos);
  bool settings = false;
  for (const auto& entry : fs::recursive_directory_iterator(home))
    settings = settings || entry.path().filename() == "SketchLink.ini";
  EXPECT_TRUE(settings);
}

}  // namespace

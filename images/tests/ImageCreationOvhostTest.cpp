// OVAX_IMGCREATE run by the console host on the sample drawing with GIMP as
// Debian ships it: the layout's window plotted once per layer, the plots
// assembled into a layered image, the raster and its world file written and
// the image inserted on the chosen layer, as the files and the saved drawing
// show them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using ov::test::readBytes;
using ov::test::writeBytes;

// GIMP under the name the module expects, with the scripts folder beside it
// ("bin/../share/gimp/2.10/scripts") handed to GIMP as a profile of its own.
constexpr const char* kGimpWrapper = R"sh(#!/bin/sh
here=$(cd "$(dirname "$0")" && pwd)
export GIMP2_DIRECTORY="$here/../profile"
mkdir -p "$GIMP2_DIRECTORY/scripts"
cp "$here/../share/gimp/2.10/scripts/"*.scm "$GIMP2_DIRECTORY/scripts/" 2>/dev/null
exec gimp-console-2.10 "$@"
)sh";

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

int run(const std::string& command, std::string& output, const std::string& logFile) {
  const int status = std::system((command + " > '" + logFile + "' 2>&1").c_str());
  output = readBytes(logFile);
  return status;
}

TEST(ImageCreationInOvhost, GimpAssemblesThePlotsAndTheImageIsInserted) {
  ov::test::ScratchFolder dir;
  const std::string drawing = dir / "site.dxf";
  std::string output;
  ASSERT_EQ(run(std::string("'") + OV_MAKE_SITE + "' '" + drawing + "'", output, dir / "make.txt"), 0)
      << output;

  fs::create_directories(dir / "gimp/bin");
  fs::create_directories(dir / "gimp/share/gimp/2.10/scripts");
  const std::string gimp = dir / "gimp/bin/gimp-console-2.10.exe";
  writeBytes(gimp, kGimpWrapper);
  ::chmod(gimp.c_str(), 0755);
  fs::create_directories(dir / "out");
  const std::string base = dir / "out/site";
  writeBytes(dir / "run.scr",
             "-LAYER\nM\nBild\n\n"
             "OVAX_IMGCREATE\n"
             "@expect dialog 12000\n"
             "@set plotFile " +
                 base +
                 "\n"
                 "@set editor #1\n"
                 "@set fileType TIF\n"
                 "@click 12032\n"
                 "@set path " +
                 gimp +
                 "\n"
                 "@click 14036\n"
                 "@box Yes\n");
  ASSERT_EQ(run(std::string("'") + OVHOST_PATH + "' --home '" + dir.path() +
                    "/home' --load PictureMaker --script '" + dir / "run.scr" + "' -o '" + dir / "out.dxf" +
                    "' '" + drawing + "'",
                output, dir / "ovhost.txt"),
            0)
      << output;

  // The per-layer plots are gone, the layered image and the raster are there.
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(fs::exists(base + "(Layer" + std::to_string(i) + ").png")) << output;
  ASSERT_TRUE(fs::exists(base + ".psd")) << output;
  ASSERT_TRUE(fs::exists(base + ".tif")) << output;
  EXPECT_TRUE(fs::exists(dir / "gimp/share/gimp/2.10/scripts/Picturemaker.scm")) << "installed on Yes";
  // One layer per drawing layer, named as the layer, read back by another reader.
  std::string layers;
  ASSERT_EQ(run("/usr/bin/python3 -c \"from psd_tools import PSDImage; "
                "print(','.join(sorted(l.name for l in PSDImage.open('" +
                    base + ".psd'))))\"",
                layers, dir / "psd.txt"),
            0)
      << layers;
  EXPECT_NE(layers.find("Baeume,Gebaeude,Wege"), std::string::npos) << layers;

  // 200 by 150 units over 800 by 600 pixels: a quarter unit per pixel. The
  // world file is named from the plot file type.
  EXPECT_EQ(readBytes(base + ".pgw"),
            "0.25000000000000\r\n0.00000000000000\r\n0.00000000000000\r\n-0.25000000000000\r\n"
            "0.00000000000000\r\n150.00000000000000\r\n");

  const std::string dxf = readBytes(dir / "out.dxf");
  const std::size_t image = dxf.find("\nIMAGE\n");
  ASSERT_NE(image, std::string::npos);
  EXPECT_NE(dxf.find("\n  8\nBild\n", image), std::string::npos);
  EXPECT_EQ(countOf(dxf, "\n  0\nIMAGEDEF\n"), 1u);
  EXPECT_NE(dxf.find(base + ".tif"), std::string::npos);

  // The settings written after the run, nine keys.
  std::string ini;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "home"))
    if (entry.path().filename() == "Picturemaker.ini") ini = readBytes(entry.path().string());
  for (const char* key : {"Program=Gimp", "GimpFilePath=", "LayerKey=", "Transparency=", "Frame=",
                          "Background=", "Format=TIF", "ResolutionXY=", "ResolutionUnits="})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

// The sample drawing and GIMP as in the test above, and the script's lines
// that make an image with a fresh home (the GIMP location dialog opens; the
// script is installed unless an earlier run did).
struct GimpDrawing {
  std::string drawing, gimp;
  std::string createLines(const std::string& base) const {
    return "-LAYER\nM\nBild\n\nOVAX_IMGCREATE\n@expect dialog 12000\n@set plotFile " + base +
           "\n@set editor #1\n@set fileType TIF\n@click 12032\n@set path " + gimp +
           "\n@click 14036\n@maybe box Yes\n";
  }
};

GimpDrawing prepareGimpRun(const ov::test::ScratchFolder& dir) {
  GimpDrawing g;
  g.drawing = dir / "site.dxf";
  std::string output;
  EXPECT_EQ(run(std::string("'") + OV_MAKE_SITE + "' '" + g.drawing + "'", output, dir / "make.txt"), 0)
      << output;
  fs::create_directories(dir / "gimp/bin");
  fs::create_directories(dir / "gimp/share/gimp/2.10/scripts");
  g.gimp = dir / "gimp/bin/gimp-console-2.10.exe";
  writeBytes(g.gimp, kGimpWrapper);
  ::chmod(g.gimp.c_str(), 0755);
  return g;
}

int runOvhost(const ov::test::ScratchFolder& dir, const std::string& home, const std::string& script,
              const std::string& in, const std::string& out, std::string& output) {
  writeBytes(dir / "run.scr", script);
  return run(std::string("'") + OVHOST_PATH + "' --home '" + dir / home + "' --load PictureMaker --script '" +
                 dir / "run.scr" + "' -o '" + out + "' '" + in + "'",
             output, dir / "ovhost.txt");
}

// What an independent reader finds in a saved drawing: its auditor's errors
// and fixes, the images, and per reactor an image definition lists whether
// it is the reactor of a live image that owns it, or names no object.
std::string readWithEzdxf(const ov::test::ScratchFolder& dir, const std::string& file) {
  writeBytes(dir / "check.py", R"py(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors), "fixes", len(auditor.fixes))
print("images", len(doc.modelspace().query("IMAGE")))
for d in doc.objects.query("IMAGEDEF"):
    for h in d.reactors.get() if d.reactors else []:
        r = doc.entitydb.get(h)
        if r is None:
            print("missing", h)
        elif r.dxftype() == "IMAGEDEF_REACTOR":
            image = doc.entitydb.get(r.dxf.image_handle)
            ok = image is not None and image.dxftype() == "IMAGE" and r.dxf.owner == image.dxf.handle
            print("reactor", "of its image" if ok else "of " + str(r.dxf.image_handle))
)py");
  std::string output;
  EXPECT_EQ(run("/usr/bin/python3 '" + dir / "check.py" + "' '" + file + "'", output, dir / "ezdxf.txt"), 0)
      << output;
  return output;
}

// The host opens a saved drawing again without a repair.
void expectReopensClean(const ov::test::ScratchFolder& dir, const std::string& file) {
  std::string output;
  EXPECT_EQ(runOvhost(dir, "home", "(princ)\n", file, dir / "reopened.dxf", output), 0) << output;
  EXPECT_EQ(output.find("repair"), std::string::npos) << output;
}

TEST(ImageCreationInOvhost, AnErasedImageLeavesADrawingThatReopensAndUndoBringsItBack) {
  ov::test::ScratchFolder dir;
  const GimpDrawing g = prepareGimpRun(dir);
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "out2");
  std::string output;
  // Made and erased in one session: the definition stays (as the host keeps
  // it) and lists no reactor of the erased image.
  ASSERT_EQ(runOvhost(dir, "home", g.createLines(dir / "out/site") + "ERASE\nL\n\n", g.drawing,
                      dir / "erased.dxf", output),
            0)
      << output;
  std::string found = readWithEzdxf(dir, dir / "erased.dxf");
  EXPECT_NE(found.find("errors 0 fixes 0\nimages 0\n"), std::string::npos) << found;
  EXPECT_EQ(found.find("reactor"), std::string::npos) << found;
  EXPECT_EQ(found.find("missing"), std::string::npos) << found;
  expectReopensClean(dir, dir / "erased.dxf");

  // Made, erased and brought back: the image, its definition and its reactor
  // are as the run made them.
  ASSERT_EQ(runOvhost(dir, "home2", g.createLines(dir / "out2/site") + "ERASE\nL\n\nUNDO\n1\n", g.drawing,
                      dir / "undone.dxf", output),
            0)
      << output;
  found = readWithEzdxf(dir, dir / "undone.dxf");
  EXPECT_NE(found.find("errors 0 fixes 0\nimages 1\nreactor of its image\n"), std::string::npos) << found;
  expectReopensClean(dir, dir / "undone.dxf");

  // Erased after reopening.
  ASSERT_EQ(runOvhost(dir, "home", "ERASE\nL\n\n", dir / "undone.dxf", dir / "erased-later.dxf", output), 0)
      << output;
  found = readWithEzdxf(dir, dir / "erased-later.dxf");
  EXPECT_NE(found.find("errors 0 fixes 0\nimages 0\n"), std::string::npos) << found;
  EXPECT_EQ(found.find("reactor"), std::string::npos) << found;
  EXPECT_EQ(found.find("missing"), std::string::npos) << found;
  expectReopensClean(dir, dir / "erased-later.dxf");
}

// With the layered image and the raster of an earlier run in the output
// folder, a GIMP that ends with an error and writes nothing leaves the run
// without a result: nothing is inserted, the plots stay, the settings are
// not written, the dialog stays open and the earlier files are as they were.
TEST(ImageCreationInOvhost, AFailingGimpRunAfterAnEarlierOneInsertsNothing) {
  ov::test::ScratchFolder dir;
  const GimpDrawing g = prepareGimpRun(dir);
  const std::string failing = dir / "gimp/bin/gimp-2.10.exe";
  writeBytes(failing, "#!/bin/sh\nexit 1\n");
  ::chmod(failing.c_str(), 0755);
  fs::create_directories(dir / "out");
  const std::string base = dir / "out/site";
  writeBytes(base + ".psd", "earlier layered image");
  writeBytes(base + ".tif", "earlier raster");
  std::string output;
  ASSERT_EQ(
      runOvhost(dir, "home",
                "-LAYER\nM\nBild\n\nOVAX_IMGCREATE\n@expect dialog 12000\n@set plotFile " + base +
                    "\n@set editor #1\n@set fileType TIF\n@click 12032\n@expect box overwright\n@box Yes\n"
                    "@set path " +
                    failing +
                    "\n@click 14036\n@box Yes\n@expect box Gimp ended with an error\n@box OK\n@click 14033\n",
                g.drawing, dir / "out.dxf", output),
      0)
      << output;
  EXPECT_EQ(readBytes(base + ".psd"), "earlier layered image");
  EXPECT_EQ(readBytes(base + ".tif"), "earlier raster");
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(fs::exists(base + "(Layer" + std::to_string(i) + ").png")) << "kept for another try";
  EXPECT_EQ(readBytes(dir / "out.dxf").find("\nIMAGE\n"), std::string::npos);
  for (const auto& entry : fs::recursive_directory_iterator(dir / "home"))
    EXPECT_NE(entry.path().filename(), "Picturemaker.ini") << "no settings written";
  expectReopensClean(dir, dir / "out.dxf");
}

// The same run with Photoshop, simulated by the server library the home's
// registry names for the model's class ids. The user closes the document
// when the run waits for it.
struct PhotoshopRun {
  const char* name;
  const char* classId;  // the application class the registry names
  const char* environment;
  const char* answers;
  bool inserted;
};

class PhotoshopInOvhost : public ::testing::TestWithParam<PhotoshopRun> {};

TEST_P(PhotoshopInOvhost, TheLayeredImageIsAssembledExportedAndInserted) {
  const PhotoshopRun& p = GetParam();
  ov::test::ScratchFolder dir;
  const std::string drawing = dir / "site.dxf";
  std::string output;
  ASSERT_EQ(run(std::string("'") + OV_MAKE_SITE + "' '" + drawing + "'", output, dir / "make.txt"), 0)
      << output;
  fs::create_directories(dir / "home");
  std::string registry;
  for (const char* id :
       {p.classId, "{817C4CED-C2E7-4CE6-839B-812940E412B4}", "{A7C190CF-534E-4D85-A844-726762F0FAFC}"})
    registry += std::string("[HKEY_CLASSES_ROOT\\CLSID\\") + id + "\\InprocServer32]\n@=sz:\"" +
                OV_MODULE_DIR + "/PhotoshopServer.so\"\n";
  writeBytes(dir / "home/registry.dat", registry);
  fs::create_directories(dir / "out");
  const std::string base = dir / "out/site";
  writeBytes(dir / "run.scr", "-LAYER\nM\nBild\n\nOVAX_IMGCREATE\n@expect dialog 12000\n@set plotFile " +
                                  base + "\n@set editor #0\n@set fileType TIF\n@click 12032\n" + p.answers);
  ASSERT_EQ(run(std::string(p.environment) + " '" + OVHOST_PATH + "' --home '" + dir.path() +
                    "/home' --load PictureMaker --script '" + dir / "run.scr" + "' -o '" + dir / "out.dxf" +
                    "' '" + drawing + "'",
                output, dir / "ovhost.txt"),
            p.inserted ? 0 : 256)
      << output;
  // A run that failed ends, says why (the script expected its box) and
  // saves nothing.
  if (!p.inserted) {
    EXPECT_FALSE(fs::exists(dir / "out.dxf"));
    EXPECT_EQ(output.find("Unknown exception"), std::string::npos) << output;
    return;
  }
  const std::string dxf = readBytes(dir / "out.dxf");
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(fs::exists(base + "(Layer" + std::to_string(i) + ").png")) << output;
  ASSERT_TRUE(fs::exists(base + ".tif")) << output;
  EXPECT_EQ(readBytes(base + ".tif").substr(0, 3), "II*");
  // The layered document read back by another reader: a white background
  // and one layer per drawing layer, named ACAD_<layer>.
  std::string layers;
  ASSERT_EQ(run("/usr/bin/python3 -c \"from psd_tools import PSDImage; "
                "print(','.join(l.name for l in PSDImage.open('" +
                    base + ".psd')))\"",
                layers, dir / "psd.txt"),
            0)
      << layers;
  EXPECT_NE(layers.find("Background,"), std::string::npos) << layers;
  for (const char* name : {"ACAD_Baeume", "ACAD_Gebaeude", "ACAD_Wege"})
    EXPECT_NE(layers.find(name), std::string::npos) << layers;
  const std::size_t image = dxf.find("\nIMAGE\n");
  ASSERT_NE(image, std::string::npos);
  EXPECT_NE(dxf.find("\n  8\nBild\n", image), std::string::npos);
  EXPECT_NE(dxf.find(base + ".tif"), std::string::npos);
  // The host opens the saved drawing again without a repair and saves it.
  writeBytes(dir / "reopen.scr", "(princ)\n");
  EXPECT_EQ(run(std::string("'") + OVHOST_PATH + "' --home '" + dir.path() + "/home' --script '" +
                    dir / "reopen.scr" + "' -o '" + dir / "again.dxf" + "' '" + dir / "out.dxf" + "'",
                output, dir / "reopen.txt"),
            0)
      << output;
  EXPECT_EQ(output.find("repair"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Models, PhotoshopInOvhost,
    ::testing::Values(
        PhotoshopRun{"DispatchModel", "{16AA0B9E-79AC-43B5-86CA-AB961FBEED5F}", "", "@answer close\n", true},
        PhotoshopRun{"ControlModel", "{6DECC242-87EF-11CF-86B4-444553540000}", "", "@answer close\n", true},
        // A failing call is reported with its code and the connection
        // abandoned; nothing is inserted.
        PhotoshopRun{"AFailingCall", "{16AA0B9E-79AC-43B5-86CA-AB961FBEED5F}",
                     "OV_PHOTOSHOP_FAIL=Dplc:80004003", "@expect box Error 80004003\n@box OK\n", false},
        // A script whose answer does not fit the run's question stops the
        // script: the host says so and saves nothing.
        PhotoshopRun{"AWrongScriptAnswer", "{16AA0B9E-79AC-43B5-86CA-AB961FBEED5F}", "", "@box OK\n", false},
        // The user quits the program instead of closing the document: the
        // wait ends, the export's call fails and is reported.
        PhotoshopRun{"QuitDuringTheWait", "{16AA0B9E-79AC-43B5-86CA-AB961FBEED5F}", "",
                     "@answer go on\n@answer quit\n@expect box Error 80010108\n@box OK\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

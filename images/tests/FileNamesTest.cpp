/*
 * Checks the name helpers as tables of inputs and expected results, and the existence test and the
 * world file against real files in a scratch folder. The expected strings are exact, down to line
 * ends and decimals, because other programs read these names and files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "images/ImageFileNames.h"
#include "images/run/PlotFileNames.h"
#include "images/run/WorldFile.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

// The three parts are found independently. Without a separator the folder is the whole path, and
// without a dot so is the extension. The extension starts after the last dot anywhere, so a dot in
// a folder name gives "x\site", while the title looks only at the part behind the folder.
TEST(FileNamesTest, FolderTitleAndExtension) {
  const struct {
    const char* path;
    const char* folder;
    const char* title;
    const char* ext;
  } cases[] = {
      {"C:\\plans\\site.v2.tif", "C:\\plans\\", "site.v2", "tif"},
      {"/tmp/plans/site.psd", "/tmp/plans/", "site", "psd"},
      {"site", "site", "site", "site"},
      {"C:\\dir.x\\site", "C:\\dir.x\\", "site", "x\\site"},
      {"C:\\plans\\", "C:\\plans\\", "", "C:\\plans\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(titleOf(c.path), c.title) << c.path;
    EXPECT_EQ(extensionOf(c.path), c.ext) << c.path;
  }
}

TEST(FileNamesTest, FileExistsAlsoForNamesThatCannotBeRead) {
  test::ScratchFolder home;
  test::writeBytes(home / "a.tif", "x");
  EXPECT_TRUE(fileExists(home / "a.tif"));
  EXPECT_TRUE(fileExists(home / "A.TIF"));  // names differ in case only, as on the drawings' file system
  EXPECT_TRUE(fileExists(home.path()));     // a folder: the name is taken
  EXPECT_FALSE(fileExists(home / "b.tif"));
  // A plain file used as a folder is simply a name that does not exist.
  EXPECT_FALSE(fileExists(home / "a.tif/b"));
  EXPECT_FALSE(fileExists(""));
  // Root may read a file whatever its mode, so the case of an unreadable file would prove nothing
  // there.
  if (::geteuid() != 0) {
    test::writeBytes(home / "locked.tif", "x");
    ::chmod((home / "locked.tif").c_str(), 0);
    EXPECT_TRUE(fileExists(home / "locked.tif"));
  }
}

// The second column is the type held before the call. It shows that a match replaces an earlier
// type and that a name without a match keeps it.
TEST(FileNamesTest, PlotFileKindFromTheConfigurationName) {
  const struct {
    const char* configuration;
    const char* before;
    const char* type;
  } cases[] = {
      {"PublishToWeb PNG.pc3", "", "png"},
      {"jpg-plotter", "eps", "jpg"},
      {"TIFF Version 6 (Uncompressed).pc3", "", "tif"},
      {"PostScript Level 2.pc3", "", "eps"},
      {"png and postscript", "", "png"},  // first in the search order wins
      {"DWF6 ePlot.pc3", "", ""},         // none of the four keeps the type
      {"DWF6 ePlot.pc3", "tif", "tif"},
  };
  for (const auto& c : cases) {
    std::string type = c.before;
    plotFileKind(c.configuration, type);
    EXPECT_EQ(type, c.type) << c.configuration;
  }
}

// The type starts empty in each case. For "DWF6" it stays empty, so the lone dot of "site." must
// survive; "site.PNG" stays whole because the comparison minds case.
TEST(FileNamesTest, StripPlotFileTypeOnlyForTheExactType) {
  const struct {
    const char* configuration;
    const char* path;
    const char* stripped;
  } cases[] = {
      {"PostScript Level 2", "C:\\plans\\site.eps", "C:\\plans\\site"},
      {"PNG", "C:\\plans\\site.eps", "C:\\plans\\site.eps"},
      {"PNG", "C:\\plans\\site.PNG", "C:\\plans\\site.PNG"},
      {"PNG", "C:\\plans\\site.png", "C:\\plans\\site"},
      {"DWF6", "C:\\plans\\site.", "C:\\plans\\site."},
  };
  for (const auto& c : cases) {
    std::string path = c.path, type;
    stripPlotFileType(c.configuration, path, type);
    EXPECT_EQ(path, c.stripped) << c.configuration << " " << c.path;
  }
}

// An empty type is included because it has no second character to drop and must give an empty
// extension.
TEST(FileNamesTest, WorldFileExtensionsAndRunFileNames) {
  EXPECT_EQ(worldFileExtension("tif"), "tfw");
  EXPECT_EQ(worldFileExtension("png"), "pgw");
  EXPECT_EQ(worldFileExtension("jpg"), "jgw");
  EXPECT_EQ(worldFileExtension("eps"), "esw");
  EXPECT_EQ(worldFileExtension(""), "");
  EXPECT_EQ(layerPlotFile("C:\\x\\site", 2, "png"), "C:\\x\\site(Layer2).png");
  EXPECT_EQ(gimpListFile("C:\\x\\site"), "C:\\x\\site(Layers).load");
  EXPECT_EQ(layeredImageFile("C:\\x\\site"), "C:\\x\\site.psd");
}

// Scales of 0.5 and 0.0625 are exact in binary, so the fourteen decimals show no rounding. The
// second case has a negative left edge, which keeps its sign, while only the fourth line gets the
// added minus.
TEST(FileNamesTest, WorldFileLines) {
  EXPECT_EQ(worldFileText(0.5, 100, 260),
            "0.50000000000000\r\n0.00000000000000\r\n0.00000000000000\r\n-0.50000000000000\r\n"
            "100.00000000000000\r\n260.00000000000000\r\n");
  test::ScratchFolder home;
  ASSERT_TRUE(writeWorldFile(home / "site", "tfw", -12.25, 7, 0.0625));
  EXPECT_EQ(test::readBytes(home / "site.tfw"),
            "0.06250000000000\r\n0.00000000000000\r\n0.00000000000000\r\n-0.06250000000000\r\n"
            "-12.25000000000000\r\n7.00000000000000\r\n");
  // The folder does not exist, so the write has to report failure and not create it.
  EXPECT_FALSE(writeWorldFile(home / "missing/site", "tfw", 0, 0, 1));
}

}  // namespace
}  // namespace ov::images

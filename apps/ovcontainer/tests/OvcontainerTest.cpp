// The container with the favourites control, run as a user runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

// Runs the real program in a child process, with a scratch folder as its home and for its data,
// then checks the printed text and the files left behind. A second run() within one test sees the
// files of the first but replaces output.
class OvcontainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "daten");
    // Captions for the control, which the scripts rely on: the menu answer Favorit and the dialog
    // title Eigenschaften match entries here.
    writeBytes(dir / "texte.msg",
               "[PathShelf]\r\nX_Propertys_Form=Eigenschaften\r\nX_Favor=Favorit\r\nX_FavorGroup=Gruppe\r\n");
    // A stored place for the properties dialog; the transcript prints it left first, as "at
    // 50,100".
    writeBytes(dir / "container.ini", "[Favoriten]\r\nPropertyTop=100\r\nPropertyLeft=50\r\n");
  }
  // Runs the container with the control's files set and the script's lines after.
  int run(const std::string& lines) {
    // The paths are put before the test's own lines, so they are in place when a script calls
    // Init. The / of the folder binds tighter than +, so each path is joined before the text
    // around it.
    writeBytes(dir / "run.txt", "put SaveFile " + dir / "fav.fav" + "\nput MsgFile " + dir / "texte.msg" +
                                    "\nput MsgFileSection PathShelf\nput IniFile " + dir / "container.ini" +
                                    "\nput IniFileSection Favoriten\n" + lines);
    // The single quotes keep the shell from splitting paths at blanks, and 2>&1 puts errors into
    // the same file, so a failed run shows its reason in output.
    const std::string command = std::string("'") + OVCONTAINER_PATH + "' --home '" + dir.path() +
                                "' --script '" + dir / "run.txt" + "' > '" + dir / "out.txt" + "' 2>&1";
    const int status = std::system(command.c_str());
    output = readBytes(dir / "out.txt");
    return status;
  }
  bool printed(const std::string& text) const { return output.find(text) != std::string::npos; }

  ov::test::ScratchFolder dir;
  std::string output;
};

// The two files pair up line by line: 11 with the root Favorits, C:\Daten with Daten, 10 with
// Projekte. The tabs give the depth in the tree. Loading and saving must give back the same bytes,
// line ends included.
TEST_F(OvcontainerTest, RegistersCreatesByProgIdAndSavesTheFilesBack) {
  const std::string data = "11\r\nC:\\Daten\r\n10\r\n";
  const std::string tree = "Favorits\r\n\tDaten\r\n\tProjekte\r\n";
  writeBytes(dir / "fav.fav", data);
  writeBytes(dir / "fav_tree.fav", tree);
  ASSERT_EQ(run("call Init\nget CurFavor\ncall SaveFavorits\n"), 0) << output;
  EXPECT_TRUE(printed("registered PathShelf.PathShelf {64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}")) << output;
  EXPECT_TRUE(printed("CurFavor = 0"));
  EXPECT_EQ(readBytes(dir / "fav.fav"), data);
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), tree);
  // The registry is a file in the home folder, so registering the control here writes to the
  // scratch folder.
  const std::string registry = readBytes(dir / "registry.dat");
  for (const char* entry :
       {"[HKEY_CLASSES_ROOT\\PathShelf.PathShelf\\CLSID]", "@=sz:\"{64BAC698-CAD7-47B2-8CA6-0DEBF473EE4C}\"",
        "\"ThreadingModel\"=sz:\"Apartment\"", "@=sz:\"73728\"", "PathShelf.so"})
    EXPECT_NE(registry.find(entry), std::string::npos) << entry << "\n" << registry;
}

// Only fav.fav exists at first, without a tree file, so the captions have to come from the paths
// themselves.
TEST_F(OvcontainerTest, OldFormatExternalFavouriteAndSelections) {
  writeBytes(dir / "fav.fav", "11\r\n" + dir / "daten" + "\r\n\\\\srv\\share\\x\r\n");
  // Node 1 is a folder that exists and node 2 a share; the two @answer lines and the @box answer
  // what selecting the share opens. After that the selection has to be back on node 1.
  ASSERT_EQ(run("call Init\n"
                "@select FavorTreeView #1\n"
                "@select FavorTreeView #2\n"
                "@answer 53\n@answer 1223\n@box OK\n"
                "get ActFilePath\n"
                "put CurFavor 0\n"
                "get ActFilePath\n"
                "call ExternAddFavorit " +
                dir / "daten" + "\n"),
            0)
      << output;
  // The file appears without a call of SaveFavorits, with a blank before each caption instead of a
  // tab. The favourite added last is not in it.
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), "Favorits\r\n " + dir / "daten" + "\r\n \\\\srv\\share\\x\r\n");
  EXPECT_TRUE(printed("event OnChange ActFilePath=" + dir / "daten")) << output;
  // The share that could not be selected must raise no OnChange with its path.
  EXPECT_EQ(output.find("event OnChange ActFilePath=\\\\srv"), std::string::npos) << output;
  EXPECT_TRUE(printed("ActFilePath = " + dir / "daten\n")) << "back on the previous node\n" << output;
  EXPECT_TRUE(printed("ActFilePath = \n"));
  EXPECT_TRUE(printed("call ExternAddFavorit: ok"));
}

TEST_F(OvcontainerTest, ImportPasteAndThePropertiesDialog) {
  writeBytes(dir / "fav.fav", "11\r\n11\r\n11\r\n");
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\tG\r\n\t\tS\r\n");
  writeBytes(dir / "andere.fav", "11\r\n10\r\nC:\\A\r\n");
  writeBytes(dir / "andere_tree.fav", "Fremd\r\n\tGruppe\r\n\tA\r\n");
  // The cut group G is pasted onto S, its own child, which would put it inside itself. The script
  // then imports at the root, and opens the properties only to cancel them.
  ASSERT_EQ(run("call Init\n"
                "@select FavorTreeView #1\n@click FavorTreeView\n@answer Cut\n"
                "@select FavorTreeView #2\n@click FavorTreeView\n@answer Paste\n"
                "@select FavorTreeView #0\n@click FavorTreeView\n@answer Favoriten importieren\n"
                "@file " +
                dir / "andere.fav" +
                "\n@box OK\n"
                "@select FavorTreeView #1\n@click FavorTreeView\n@answer Properties\n"
                "@expect dialog Eigenschaften\n@click Button_Cancel\n"),
            0)
      << output;
  EXPECT_TRUE(printed("1 Gruppen und 1 Favoriten wurden importiert.")) << output;
  // The root Fremd of the imported file is dropped, and its two nodes hang under Favorits after G.
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), "Favorits\r\n\tG\r\n\t\tS\r\n\tGruppe\r\n\tA\r\n")
      << "the cut group stayed where it was";
  EXPECT_EQ(readBytes(dir / "container.ini"), "[Favoriten]\r\nPropertyTop=100\r\nPropertyLeft=50\r\n");
}

TEST_F(OvcontainerTest, AnEmptyControlAndThePropertiesDialogInItsThreeModes) {
  const std::string daten = dir / "daten";
  ASSERT_EQ(run("call Init\n"
                "call ExternAddFavorit " +
                daten +
                "\n"
                // Mode 2, the root: only its name shows and it stays.
                "@select FavorTreeView #0\n@click FavorTreeView\n@answer Properties\n"
                "@expect dialog Eigenschaften\n@click Button_OK\n"
                // Mode 1, a new favourite with a name and a folder.
                "@click FavorTreeView\n@answer Favorit\n"
                "@set Edit_FavorName Neu\n@set Edit_ConnectPath " +
                daten +
                "\n@click Button_TakeIt\n@click Button_OK\n"
                // Mode 0 on that favourite: renamed.
                "@click FavorTreeView\n@answer Properties\n"
                "@set Edit_FavorName Umbenannt\n@click Button_TakeIt\n@click Button_OK\n"
                "call SaveFavorits\n"),
            0)
      << output;
  // Both favourites hold the same folder, and the duplicate is kept. The first is captioned with
  // its path, the second with its new name.
  EXPECT_EQ(readBytes(dir / "fav.fav"), "11\r\n" + daten + "\r\n" + daten + "\r\n");
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), "Favorits\r\n\t" + daten + "\r\n\tUmbenannt\r\n");
  EXPECT_TRUE(printed("form Propertys_Form \"Eigenschaften\" at 50,100")) << output;

  // Without stored places the dialog is centred.
  writeBytes(dir / "container.ini", "[Favoriten]\r\nPropertyTop=-1\r\n");
  // This second run loads the files the first one saved. output now holds this run only, so the
  // old place is looked for in it alone.
  ASSERT_EQ(run("call Init\n@select FavorTreeView #0\n@click FavorTreeView\n@answer Properties\n@click "
                "Button_Cancel\n"),
            0)
      << output;
  EXPECT_EQ(output.find("at 50,100"), std::string::npos) << output;
  EXPECT_TRUE(printed("form Propertys_Form \"Eigenschaften\" at ")) << output;
}

// The documented script lines: a caption edited by typing and ended with
// Return or Escape, the properties dialog's close box, a favourite whose
// caption would not read back, and fonts the form cannot show.
TEST_F(OvcontainerTest, CaptionEditsByKeysTheCloseBoxAndRefusedValues) {
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\tDaten\r\n");
  writeBytes(dir / "fav.fav", "11\r\n" + dir / "daten" + "\r\n");
  // Return keeps Neu and Escape drops Anders. The two blanks after ExternAddFavorit make its
  // argument start with a blank, which is refused, as are size 0 and an empty font name. The
  // status is still 0, because the container only prints such failures.
  ASSERT_EQ(run("call Init\n"
                "@select FavorTreeView #1\n"
                "@click FavorTreeView\n@answer Rename\n"
                "@type FavorTreeView Neu\n"
                "@key FavorTreeView Return\n"
                "@click FavorTreeView\n@answer Rename\n"
                "@type FavorTreeView Anders\n"
                "@key FavorTreeView Escape\n"
                "@click FavorTreeView\n@answer Properties\n"
                "@close\n"
                "call ExternAddFavorit  C:\\Blank\n"
                "put Font.Size 0\n"
                "put Font.Name \n"
                "get Font.Size\n"
                "call SaveFavorits\n"),
            0)
      << output;
  // Both edits ended with OnEdited: the Return and the Escape one.
  std::size_t edits = 0;
  // The search resumes one character past each hit, so each event is counted once.
  for (std::size_t at = output.find("event OnEdited\n"); at != std::string::npos;
       at = output.find("event OnEdited\n", at + 1))
    ++edits;
  EXPECT_EQ(edits, 2u) << output;
  EXPECT_TRUE(printed("@key FavorTreeView Return\nevent OnEdited\n")) << output;
  EXPECT_TRUE(printed("@key FavorTreeView Escape\nevent OnEdited\n")) << output;
  EXPECT_TRUE(printed("closed with 2")) << output;
  EXPECT_TRUE(printed("ExternAddFavorit: failed")) << output;
  EXPECT_TRUE(printed("Size: failed 0x80070057")) << output;
  EXPECT_TRUE(printed("Name: failed 0x80070057")) << output;
  // The refused 0 must not have become the font's size.
  EXPECT_TRUE(printed("Font.Size = 8\n")) << output;
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), "Favorits\r\n\tNeu\r\n");
  EXPECT_EQ(readBytes(dir / "fav.fav"), "11\r\n" + dir / "daten" + "\r\n");
}

TEST_F(OvcontainerTest, KeysWithKeyPreviewTheFontObjectAndTheFormsProperties) {
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\tDaten\r\n");
  writeBytes(dir / "fav.fav", "11\r\n" + dir / "daten" + "\r\n");
  // The first a is sent before KeyPreview is on and must give no event; b, # and Return come after
  // it and must each give one.
  ASSERT_EQ(run("call Init\n"
                "@key FavorTreeView a\n"
                "put KeyPreview True\n"
                "@type FavorTreeView b#\n"
                "@key FavorTreeView Return\n"
                "put Font.Name Arial\n"
                "put Font.Size 12\n"
                "get Font.Name\n"
                "get Font.Size\n"
                "get Font.Bold\n"
                "put AxBorderStyle 7\n"
                "put HelpFile fav.hlp\n"
                "get HelpFile\n"),
            0)
      << output;
  EXPECT_EQ(output.find("key=a"), std::string::npos) << "the form did not preview keys yet\n" << output;
  EXPECT_TRUE(printed("event OnKeyPress key=b\nevent OnKeyPress key=#35\n")) << output;
  EXPECT_TRUE(printed("event OnKeyPress key=#13\n")) << output;
  EXPECT_TRUE(printed("Font.Name = Arial\nFont.Size = 12\nFont.Bold = False\n")) << output;
  EXPECT_TRUE(printed("AxBorderStyle: failed 0x80070057")) << output;
  EXPECT_TRUE(printed("HelpFile = fav.hlp\n")) << output;
}

}  // namespace

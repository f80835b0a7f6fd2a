#include <filesystem>

#include "favorites/tests/FavorFixture.h"
#include "platform/vcl/Menu.h"
#include "platform/win/MessageBox.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

class FavorFilesTest : public ov::test::FavorFixture {};

TEST_F(FavorFilesTest, LoadsAndSavesBothFilesByteForByte) {
  const std::string data = "11\r\nC:\\Daten\r\n10\r\n";
  const std::string tree = "Favorits\r\n\tDaten\r\n\tProjekte\r\n";
  files(data, tree);
  form->Init();
  EXPECT_EQ(shape(), "+Favorits .-Daten .+Projekte ");
  EXPECT_TRUE(node(0)->Expanded());
  EXPECT_FALSE(node(2)->Expanded());
  EXPECT_EQ(static_cast<TFavorData*>(node(1)->Data)->Path, "C:\\Daten");
  EXPECT_EQ(form->FavorTreeView->Selected(), node(0));
  EXPECT_EQ(node(1)->ImageIndex, 2);
  EXPECT_EQ(node(1)->SelectedIndex, 3);
  std::filesystem::remove(dir / "favoriten.fav");
  form->SaveFavorits();
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
}

TEST_F(FavorFilesTest, DataLinesMakeGroupsOrFavourites) {
  struct Case {
    const char* data;
    const char* tree;
    const char* shape;
  };
  const Case cases[] = {
      {"11\r\n10\r\n", "R\r\n\tZehn\r\n", "+R .+Zehn "},          // "10" is a collapsed group
      {"", "R\r\n", "+R "},                                       // an empty data file is "11"
      {"11\r\nC:\\A\r\n", "R\r\n\tA\r\n\tB\r\n", "?R .?A .?B "},  // counts differ: no data
      {"11\r\n11\r\nC:\\x\r\nC:\\y\r\nD:\\z\r\n", "R\r\n\t\r\n\t\tx\r\n\t\ty\r\n\tz\r\n", "+R .-z "},
      {"11\r\nC:\\x\r\n", "\r\n\tx\r\n", "+Favorits "},  // a root without caption goes with its tree
  };
  for (const Case& c : cases) {
    files(c.data, c.tree);
    form->Init();
    EXPECT_EQ(shape(), c.shape) << c.tree;
  }
  // The group without caption took its lines with it: z keeps its own path.
  files("11\r\n11\r\nC:\\x\r\nC:\\y\r\nD:\\z\r\n", "R\r\n\t\r\n\t\tx\r\n\t\ty\r\n\tz\r\n");
  form->Init();
  EXPECT_EQ(static_cast<TFavorData*>(node(1)->Data)->Path, "D:\\z");
}

TEST_F(FavorFilesTest, NodesWithoutDataAreNotSavedAndTheFilesStay) {
  const std::string data = "11\r\nC:\\A\r\n";
  const std::string tree = "R\r\n\tA\r\n\tB\r\n";
  files(data, tree);
  form->Init();
  EXPECT_THROW(form->SaveFavorits(), Exception);
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
}

TEST_F(FavorFilesTest, NewRootOldFormatAndExternalFavourites) {
  // Without files: one root, captioned by the text file.
  writeBytes(dir / "texte.msg", "[PathShelf]\r\nHeaderFavoriten= Meine Favoriten \r\n");
  form->Init();
  EXPECT_EQ(shape(), "+Meine Favoriten ");
  EXPECT_FALSE(std::filesystem::exists(dir / "favoriten_tree.fav"));

  // The older single-file format becomes a root with the favourites
  // captioned by their paths; without a text file the root is "Favorits".
  std::filesystem::remove(dir / "texte.msg");
  auto* other = new TOVAX_FavorForm(Application);
  other->SaveFile = dir / "alt.fav";
  writeBytes(dir / "alt.fav", "11\r\nC:\\A\r\nD:\\B\r\n");
  other->Init();
  TTreeNode* root = other->FavorTreeView->Items().GetFirstNode();
  ASSERT_EQ(other->FavorTreeView->Items().Count(), 3);
  EXPECT_EQ(root->Text, "Favorits");
  EXPECT_EQ(root->Item(1)->Text, "D:\\B");
  EXPECT_EQ(static_cast<TFavorData*>(root->Item(1)->Data)->Path, "D:\\B");
  EXPECT_EQ(readBytes(dir / "alt_tree.fav"), "Favorits\r\n C:\\A\r\n D:\\B\r\n");
  EXPECT_EQ(other->Text("X_KM_Cut"), "") << "without a text file the texts stay empty";
  EXPECT_EQ(other->KM_Cut->Caption, "X_KM_Cut");

  // ExternAddFavorit on an empty control makes the root first.
  auto* empty = new TOVAX_FavorForm(Application);
  empty->ExternAddFavorit("C:\\Neu");
  ASSERT_EQ(empty->FavorTreeView->Items().Count(), 2);
  EXPECT_EQ(empty->FavorTreeView->Items().Item(1)->Text, "C:\\Neu");
  EXPECT_EQ(empty->FavorTreeView->Selected(), nullptr);
}

// Captions a user may give: what the files can hold is written so that it
// reads back the same, byte for byte; a caption they cannot hold (a blank
// or tab first, a line break, a character outside their code page) is
// refused where it is given.
TEST_F(FavorFilesTest, OddCaptionsReadBackOrAreRefused) {
  files("11\r\nC:\\A\r\n", "R\r\n\tA\r\n");
  form->Init();
  const struct {
    std::string caption;
    bool stored;
  } cases[] = {
      {"C:\\Trailing blank ", true},
      {"C:\\Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC", true},  // ü, ß and € are in the code page
      {"C:\\in\tside", true},
      {" C:\\Leading blank", false},
      {"\tC:\\Leading tab", false},
      {"C:\\line\r\nbreak", false},
      {"C:\\\xCE\xA9mega", false},  // Ω is not
  };
  for (const auto& c : cases) {
    if (c.stored)
      form->ExternAddFavorit(c.caption);
    else
      EXPECT_THROW(form->ExternAddFavorit(c.caption), Exception) << c.caption;
  }
  form->SaveFavorits();
  const std::string tree =
      "R\r\n\tA\r\n\tC:\\Trailing blank \r\n\tC:\\Gr\xFC\xDF\x65 \x80\r\n\tC:\\in\tside\r\n";
  const std::string data =
      "11\r\nC:\\A\r\nC:\\Trailing blank \r\nC:\\Gr\xFC\xDF\x65 \x80\r\nC:\\in\tside\r\n";
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  // Read back and written again: the same bytes.
  form->Init();
  EXPECT_EQ(node(3)->Text, "C:\\Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");
  form->SaveFavorits();
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);

  // A caption edited in the tree that the files cannot hold: the node
  // keeps its caption, the user is told why, and the edit ends as any other.
  driver->box(IDOK);  // A's folder is not on this machine
  form->FavorTreeView->SetSelected(node(1));
  std::string error;
  ASSERT_TRUE(form->FavorTreeView->Items().Item(1)->EditText());
  driver->box(IDOK);
  ASSERT_TRUE(
      form->FavorTreeView->UserAction({ov::DialogAction::Kind::Set, "FavorTreeView", "", "  A"}, error));
  EXPECT_EQ(node(1)->Text, "A");
  EXPECT_EQ(events.back(), pathshelf::kOnEdited);
}

// Captions given by renaming in the tree that the files cannot hold: empty
// (the node and everything below it would be dropped at the next load), a
// blank or tab first, a character outside the code page. Each is refused
// with a box that says why; saved, both files are what they were, byte for
// byte, and read back they hold the whole tree.
TEST_F(FavorFilesTest, ARenameTheFilesCannotHoldIsRefusedWithItsReason) {
  const std::string data = "11\r\n11\r\nC:\\A\r\n";
  const std::string tree = "R\r\n\tG\r\n\t\tA\r\n";
  const struct {
    const char* caption;
    const char* reason;
  } cases[] = {
      {"", "Ein Name darf nicht leer sein."},
      {" G", "darf nicht mit einem Leerzeichen oder Tabulator beginnen"},
      {"\tG", "darf nicht mit einem Leerzeichen oder Tabulator beginnen"},
      {"G \xCE\xA9", "(Windows-1252)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    files(data, tree);
    form->Init();
    form->FavorTreeView->SetSelected(node(1));
    ov::transcript().clear();
    std::string error;
    ASSERT_TRUE(node(1)->EditText());
    driver->box(IDOK);
    ASSERT_TRUE(form->FavorTreeView->UserAction({ov::DialogAction::Kind::Set, "FavorTreeView", "", c.caption},
                                                error));
    EXPECT_EQ(node(1)->Text, "G");
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, c.reason))
        << ov::transcript().dump();
    form->SaveFavorits();
    EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
    EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
    form->Init();
    EXPECT_EQ(shape(), "+R .+G ..-A ");
  }
}

// Without a text file the texts are empty: a new group and a new favourite
// still get captions the files hold, and read back after a save they stand
// with what they hold.
TEST_F(FavorFilesTest, NewEntriesWithoutATextFileKeepTheirCaptions) {
  std::filesystem::remove(dir / "texte.msg");
  std::filesystem::create_directories(dir / "da");
  form->Init();
  form->FavorTreeView->SetSelected(node(0));
  driver->outside("X_KM_FavoritGroup");  // the menu's items are their keys
  form->PopupMenuFavorits->Popup(0, 0);
  form->ActFilePath = dir / "da";
  driver->outside("X_KM_AddActPath");
  form->PopupMenuFavorits->Popup(0, 0);
  form->SaveFavorits();
  form->Init();
  ASSERT_EQ(shape(), "+Favorits .+New Group ..-New Favorit ");
  EXPECT_EQ(static_cast<TFavorData*>(node(2)->Data)->Path, dir / "da");
}

// A favourite's folder that looks like a group's line in the data file
// ("10": "1" and a second character) is written so that it reads back as
// that favourite; every other line, and the files of the older form, read
// as before.
TEST_F(FavorFilesTest, AFavouriteWhoseFolderLooksLikeAGroupLineReadsBackAsIt) {
  files("11\r\n", "R\r\n");
  form->Init();
  const struct {
    const char* path;
    const char* line;  // in the data file
  } cases[] = {
      {"10", ".\\10"},       {"11", ".\\11"},  {"1Projekte", ".\\1Projekte"}, {"1", "1"},
      {".\\10", ".\\.\\10"}, {".\\x", ".\\x"}, {"C:\\10", "C:\\10"},
  };
  std::string data = "11\r\n", tree = "R\r\n";
  for (const auto& c : cases) {
    form->ExternAddFavorit(c.path);
    data += std::string(c.line) + "\r\n";
    tree += std::string("\t") + c.path + "\r\n";
  }
  form->SaveFavorits();
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
  form->Init();
  ASSERT_EQ(form->FavorTreeView->Items().Count(), 8);
  for (int i = 1; i < 8; ++i) {
    const auto* favourite = static_cast<TFavorData*>(node(i)->Data);
    ASSERT_TRUE(favourite);
    EXPECT_FALSE(favourite->IsGroup) << cases[i - 1].path;
    EXPECT_EQ(favourite->Path, cases[i - 1].path);
  }
  form->SaveFavorits();
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  // A file of the older form: "10" is a collapsed group, as it always was.
  files("11\r\n10\r\n", "R\r\n\tZehn\r\n");
  form->Init();
  EXPECT_EQ(shape(), "+R .+Zehn ");
}

// Files the control could not read are never replaced with the part it
// read: every later save fails and leaves them for the user to mend.
TEST_F(FavorFilesTest, ASaveNeverReplacesFilesThatCouldNotBeRead) {
  const std::string data = "11\r\nC:\\A\r\nC:\\B\r\nC:\\C\r\n";
  const std::string tree = "R\r\n\tA\r\n\t  B\r\n\tC\r\n";  // B's caption begins with blanks
  files(data, tree);
  EXPECT_THROW(form->Init(), Exception);
  form->ExternAddFavorit("C:\\D");
  EXPECT_THROW(form->SaveFavorits(), Exception);
  EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
  EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
}

// The two files are written both or neither: whichever write fails (here on
// a full disk, the larger file of the two), both keep what they held, and
// the next save writes both.
TEST_F(FavorFilesTest, BothFilesAreWrittenOrNeither) {
  const std::string data = "11\r\nC:\\A\r\n";
  const std::string tree = "R\r\n\tA\r\n";
  const std::string longText = "C:\\" + std::string(200, 'p');
  for (const bool longCaption : {true, false}) {
    SCOPED_TRACE(longCaption ? "the tree file is the larger" : "the data file is the larger");
    files(data, tree);
    form->Init();
    form->ExternAddFavorit("C:\\B");
    (longCaption ? node(2)->Text : static_cast<TFavorData*>(node(2)->Data)->Path) = longText;
    {
      ov::test::FileSizeLimit full(100);
      EXPECT_THROW(form->SaveFavorits(), Exception);
    }
    EXPECT_EQ(readBytes(dir / "favoriten.fav"), data);
    EXPECT_EQ(readBytes(dir / "favoriten_tree.fav"), tree);
    form->SaveFavorits();
    form->Init();
    EXPECT_EQ(shape(), longCaption ? "+R .-A .-" + longText + " " : "+R .-A .-C:\\B ");
    EXPECT_EQ(static_cast<TFavorData*>(node(2)->Data)->Path, longCaption ? "C:\\B" : longText);
  }
}

TEST_F(FavorFilesTest, ALevelJumpFailsInitAndActivationKeepsUnsavedEdits) {
  files("11\r\nC:\\A\r\n", "R\r\n\t\tA\r\n");
  EXPECT_THROW(form->Init(), Exception);

  files("11\r\nC:\\A\r\n", "R\r\n\tA\r\n");
  form->Init();
  form->ExternAddFavorit("C:\\B");
  form->ActivateControl();
  EXPECT_EQ(shape(), "+R .-A .-C:\\B ") << "an unsaved edit survives the activation";
  form->SaveFavorits();
  files("11\r\nC:\\A\r\n", "R\r\n\tA\r\n");
  form->ActivateControl();
  EXPECT_EQ(shape(), "+R .-A ") << "saved and unchanged: the files are read again";
  EXPECT_EQ(events.front(), pathshelf::kOnActivate);
}

}  // namespace
